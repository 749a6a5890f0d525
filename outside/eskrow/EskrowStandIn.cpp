// The root hands out the picture tools; the photo editor and its preview are
// not built yet, and their factories hand back nil, which callers take as
// "not available" rather than as an error.
#include "EskrowGraphics.h"
#include "EskrowIntf.h"
#include "Interfaces.h"

namespace {

class TEskrow final : public TInterfacedObjectOf<IEskrow> {
public:
    void GetGraphics(IVeyGraphics** result) override {
        if (result)
            *result = NewVeyGraphics().Detach();
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void GetPhotoEditorTask(IInterface** result) {
    if (result)
        *result = static_cast<IEskrow*>(MakeInterfaced<TEskrow>().Detach());
}

extern "C" __attribute__((visibility("default"))) void GetPhotoEditorTaskPreview(
    IInterface** result) {
    if (result)
        *result = nullptr;
}
