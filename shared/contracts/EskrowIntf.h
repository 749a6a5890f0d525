#pragma once

// Root of the picture library, handed out by its export "GetPhotoEditorTask".

#include "Interfaces.h"

struct IVeyGraphics;
struct IVeyPhotoEditor;

// Any thread; no events. A getter hands out a new reference or nil.
struct IEskrow : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{FBA57BF1-5FA2-4476-94F2-811052E94CA6}");

    // The thumbnail and picture tools.
    virtual void GetGraphics(IVeyGraphics** result) = 0;
    // A new picture view (UI thread).
    virtual void GetPhotoEditor(IVeyPhotoEditor** result) = 0;

protected:
    ~IEskrow() = default;
};
