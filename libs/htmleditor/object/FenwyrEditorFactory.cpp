#include "FenwyrFactories.h"
#include "VeyEditor.h"

IPtr<IJovEditor> NewHTMLEditor() {
    // Views made after the host enabled spelling check through the service.
    IPtr<IKibHTMLSpellCheck> spell;
    if (const IPtr<IKibSpellCheck>& service = HTMLSpellCheckSlot())
        Supports<IKibHTMLSpellCheck>(service, spell);
    return IPtr<IJovEditor>(MakeInterfaced<TVeyEditor>(std::move(spell)));
}
