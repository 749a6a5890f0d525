#include "LannixNote.h"

#include "LannixRoot.h"

void TLannix::GetNote(ILannixNote** result) {
    const auto session = Session();
    HandOutDomain<ILannixNote>(session ? MakeInterfaced<TLannixNote>(session) : nullptr, result);
}
