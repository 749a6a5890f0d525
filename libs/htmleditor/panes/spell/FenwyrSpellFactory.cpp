/*
 * Makes HTML spell check services and keeps one shared slot, a function-local static that starts
 * empty.
 */
#include "FenwyrFactories.h"
#include "KibAddictSpellCheck.h"

IPtr<IKibSpellCheck>& HTMLSpellCheckSlot() {
    static IPtr<IKibSpellCheck> instance;
    return instance;
}

IPtr<IKibSpellCheck> NewHTMLSpellCheck() {
    auto service = MakeInterfaced<TKibHTMLAddictSpellCheck>();
    return IPtr<IKibSpellCheck>(static_cast<IKibSpellCheck*>(service.get()));
}
