/*
 * Adapts the shared tag view to article tags by supplying the controller, the texts, the pictures
 * and the drag type. The module's data is loaded before the fields are bound, and the tree is
 * released before the controller goes back to the module.
 */
#include "KibFrameArticleTag.h"

#include "JovTagDragObjects.h"
#include "KibDataArticleTag.h"
#include "KibDlgRename.h"
#include "KibTreeNodes.h"

namespace {

// Types 0, 5, 14 and 15 share a picture; 2, 3, 4, 6, 9 and 12 have their own.
QVariant TagNodeImage(const QVariant& type) {
    if (type.isNull())
        return {};
    switch (type.toInt()) {
        case 0:
        case 5:
        case 14:
        case 15:
            return TreeNodeIcon(30);
        case 2:
            return TreeNodeIcon(83);
        case 3:
            return TreeNodeIcon(87);
        case 4:
            return TreeNodeIcon(102);
        case 6:
            return TreeNodeIcon(117);
        case 9:
            return TreeNodeIcon(132);
        case 12:
            return TreeNodeIcon(31);
        default:
            return {};
    }
}

const TKibTagFrameLook kLook = {
    QStringLiteral("framArticleTagView"),
    "Pennolo Tag Name",
    KibRenameTag,
    "Delete tag",
    TagNodeImage,
    true,
};

// Takes the given module or else the shared one, and throws when there is neither, so callers
// never get null.
TdmArticleTag* RequireModule(TdmArticleTag* module) {
    TdmArticleTag* found = module ? module : dmArticleTag();
    if (!found)
        throw Exception(QStringLiteral("The article tag module does not exist."));
    return found;
}

}  // namespace

TframArticleTagView::TframArticleTagView(QWidget* owner, bool bound, TdmArticleTag* module)
    : TframArticleTagView(owner, [&] {
          TdmArticleTag* found = RequireModule(module);
          return TParts{found, found->CreateController(bound)};
      }()) {}

TframArticleTagView::TframArticleTagView(QWidget* owner, TParts parts)
    : TKibFrameTagView(owner, parts.Controller, kLook),
      module_(parts.Module),
      controller_(parts.Controller) {}

TframArticleTagView::~TframArticleTagView() {
    ReleaseTree();
    module_->RemoveController(controller_);
}

void TframArticleTagView::BindFields() {
    // Loads only once; a module that is already loaded keeps its data.
    if (!module_->Loaded())
        module_->Reload();
    TKibFrameTagView::BindFields();
}

void TframArticleTagView::SelectionEdited() {
    controller_->CommitEdit();
}

void TframArticleTagView::DeleteFocusedTag() {
    AskAndDeleteFocused();
}

void TframArticleTagView::DeleteButtonClick() {
    DeleteFocusedTag();
    // The deletion may have removed the last tag, so the empty panel is checked again.
    UpdateEmptyPanel();
}

void TframArticleTagView::FocusTagId(int id) {
    controller_->FocusId(id);
}

void TframArticleTagView::HideUserTags() {
    // 0xC000 has bits 14 and 15 set and all others clear.
    controller_->SetTypeMask(0xC000);
}

const TJovTagDragRecordControlObject* TframArticleTagView::OwnDrag(const QMimeData* data) const {
    // Gives null for drag data of any other class.
    return dynamic_cast<const TJovArticleTagDragRecordControlObject*>(data);
}
