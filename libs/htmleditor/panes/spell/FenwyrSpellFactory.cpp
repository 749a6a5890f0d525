#include "FenwyrFactories.h"
#include "KibAddictSpellCheck.h"

IPtr<IKibSpellCheck> NewHTMLSpellCheck() {
    auto service = MakeInterfaced<TKibHTMLAddictSpellCheck>();
    return IPtr<IKibSpellCheck>(static_cast<IKibSpellCheck*>(service.get()));
}
