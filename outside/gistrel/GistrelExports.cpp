#include "GistrelTables.h"

extern "C" __attribute__((visibility("default"))) void GetSystemRes(IInterface** result) {
    if (!result)
        return;
    IPtr<TGistrel> root = MakeInterfaced<TGistrel>();
    *result = static_cast<IGistrel*>(root.Detach());
}
