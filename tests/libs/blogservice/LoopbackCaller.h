#pragma once

// The HTTP caller the blog-service tests hand to their clients: Brackel's,
// loaded from the output folder, as the application has it.

#include "Exception.h"
#include "JebHTTPIntf.h"
#include "Library.h"
#include "TestPaths.h"
#include "VeyGeneral.h"

inline IPtr<IJebHTTPCaller> LoopbackCaller() {
    static const HMODULE brackel = LoadLibraryW(TestOutputDir() + QStringLiteral("/Brackel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(brackel, "GetHTTPCaller"));
    if (!getter)
        throw Exception(QStringLiteral("Brackel.so cannot be loaded: ") + LastLibraryError());
    IInterface* raw = nullptr;
    getter(&raw);
    return IntfCast<IJebHTTPCaller>(IPtr<IInterface>::Attach(raw));
}

inline TVeyExecutionStatusRec StatusOf(const TVeyGeneral& client) {
    TVeyExecutionStatusRec status;
    client.GetExecutionStatus(status);
    return status;
}
