// The root hands out the picture tools and a picture view per photo window;
// the preview export hands out a preview pane.
#include "EskrowGraphics.h"
#include "EskrowIntf.h"
#include "EskrowLog.h"
#include "EskrowPhotoEditor.h"
#include "Export.h"
#include "Interfaces.h"

namespace {

class TEskrow final : public TInterfacedObjectOf<IEskrow> {
public:
    void GetGraphics(IVeyGraphics** result) override {
        if (result)
            *result = NewVeyGraphics().Detach();
    }
    void GetPhotoEditor(IVeyPhotoEditor** result) override {
        if (result)
            *result = NewVeyPhotoEditor().Detach();
    }
};

}  // namespace

TARNWICK_EXPORT void GetPhotoEditorTask(IInterface** result) {
    HandOut<IEskrow>(
        result, "GetPhotoEditorTask", [] { return MakeInterfaced<TEskrow>(); }, &lcEskrow);
}

TARNWICK_EXPORT void GetPhotoEditorTaskPreview(IInterface** result) {
    HandOut<IVeyPhotoEditorPreview>(
        result, "GetPhotoEditorTaskPreview", [] { return NewVeyPhotoEditorPreview(); }, &lcEskrow);
}
