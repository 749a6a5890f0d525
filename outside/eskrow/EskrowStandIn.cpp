// The root hands out the picture tools; the photo editor and its preview are
// not built yet, and their factories hand back nil, which callers take as
// "not available" rather than as an error.
#include "EskrowGraphics.h"
#include "EskrowIntf.h"
#include "EskrowLog.h"
#include "Export.h"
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

TARNWICK_EXPORT void GetPhotoEditorTask(IInterface** result) {
    HandOut<IEskrow>(
        result, "GetPhotoEditorTask", [] { return MakeInterfaced<TEskrow>(); }, &lcEskrow);
}

TARNWICK_NIL_FACTORY(GetPhotoEditorTaskPreview)
