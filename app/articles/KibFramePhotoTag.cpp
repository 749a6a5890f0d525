/*
 * Connects the generic tag tree view to photo tags: it picks the node pictures, takes a controller
 * from the photo tag module and gives it back at the end. The public constructor resolves the
 * module and creates the controller first, because the base view needs the controller as a
 * constructor argument. Later calls go either to the base class's delete routine or straight to
 * the controller.
 */
#include "KibFramePhotoTag.h"

#include "JovTagDragObjects.h"
#include "KibDataPhotoTag.h"
#include "KibDlgRename.h"
#include "KibTreeNodes.h"

namespace {

// Types 0, 5, 13, 14 and 15 share a picture; 1, 8, 11 and 12 have their own.
QVariant TagNodeImage(const QVariant& type) {
    if (type.isNull())
        return {};
    switch (type.toInt()) {
        case 0:
        case 5:
        case 13:
        case 14:
        case 15:
            return TreeNodeIcon(30);
        case 1:
            return TreeNodeIcon(83);
        case 8:
            return TreeNodeIcon(117);
        case 11:
            return TreeNodeIcon(87);
        case 12:
            return TreeNodeIcon(31);
        default:
            return {};
    }
}

// Kind 0 of the name dialog refuses only an empty name: photo tags differ by
// letter case.
const TKibTagFrameLook kLook = {
    QStringLiteral("framPhotoTag"), "Photo Tag Name", 0, nullptr, TagNodeImage, false,
};

// A module passed in wins over the shared one; with neither, the throw comes before the base view
// is built.
TdmPhotoTag* RequireModule(TdmPhotoTag* module) {
    TdmPhotoTag* found = module ? module : dmPhotoTag();
    if (!found)
        throw Exception(QStringLiteral("The photo tag module does not exist."));
    return found;
}

}  // namespace

TframPhotoTag::TframPhotoTag(QWidget* owner, bool bound, TdmPhotoTag* module)
    : TframPhotoTag(owner, [&] {
          TdmPhotoTag* found = RequireModule(module);
          return TParts{found, found->CreateController(bound)};
      }()) {}

TframPhotoTag::TframPhotoTag(QWidget* owner, TParts parts)
    : TKibFrameTagView(owner, parts.Controller, kLook),
      module_(parts.Module),
      controller_(parts.Controller) {}

TframPhotoTag::~TframPhotoTag() {
    // ReleaseTree goes first because the base view was built on this controller, and the base
    // destructor runs only after the controller has been removed.
    ReleaseTree();
    module_->RemoveController(controller_);
}

void TframPhotoTag::DeleteButtonClick() {
    AskAndDeleteFocused();
}

void TframPhotoTag::DeleteFocusedTag() {
    DeleteButtonClick();
    UpdateEmptyPanel();
}

void TframPhotoTag::FocusRoot() {
    controller_->FocusItem(0, QString());
}

void TframPhotoTag::SetTypeMask(uint16_t mask) {
    controller_->SetTypeMask(mask);
}

void TframPhotoTag::NodeClickedOutsideDelete() {
    if (OnNodeClick)
        OnNodeClick();
}

const TJovTagDragRecordControlObject* TframPhotoTag::OwnDrag(const QMimeData* data) const {
    return dynamic_cast<const TJovPhotoTagDragRecordControlObject*>(data);
}
