#include "Exception.h"
#include "Library.h"
#include "TestPaths.h"
#include "WordPressPeer.h"

IPtr<IJebHTTPCaller> NewPeerHTTPCaller() {
    // The tests do not run from the program's folder, so the library is
    // opened by its full path and its export bound directly.
    static const HMODULE brackel = LoadLibraryW(TestOutputDir() + QStringLiteral("/Brackel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(brackel, "GetHTTPCaller"));
    if (!getter)
        throw Exception(QStringLiteral("Brackel.so cannot be loaded: ") + LastLibraryError());
    IInterface* raw = nullptr;
    getter(&raw);
    return IntfCast<IJebHTTPCaller>(IPtr<IInterface>::Attach(raw));
}
