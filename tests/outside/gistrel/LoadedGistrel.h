#pragma once

#include "GistrelIntf.h"
#include "Library.h"
#include "TestPaths.h"

// The Gistrel.so beside the test program, loaded once, as Oskelle binds it.
inline IPtr<IGistrel> LoadGistrel() {
    static const HMODULE module = LoadLibraryW(TestOutputDir() + QStringLiteral("/Gistrel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(module, "GetSystemRes"));
    if (!getter)
        return {};
    IInterface* raw = nullptr;
    getter(&raw);
    return IPtr<IGistrel>::Attach(static_cast<IGistrel*>(raw));
}
