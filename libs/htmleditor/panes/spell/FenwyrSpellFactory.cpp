#include "FenwyrFactories.h"
#include "KibSpellCheckIntf.h"

IPtr<IKibSpellCheck> NewHTMLSpellCheck() {
    return {};
}
