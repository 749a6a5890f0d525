/*
 * Declares the photo tag tree, a thin layer over the shared tag view that keeps plain pointers to
 * a module and to the controller the module created for it.
 */
#pragma once

#include "KibFrameTagView.h"

class TdmPhotoTag;
class TVeyPhotoTagDataController;

// The tree list of one photo tag controller, with an empty-state panel.
class TframPhotoTag : public TKibFrameTagView {
public:
    TframPhotoTag(QWidget* owner, bool bound, TdmPhotoTag* module = nullptr);
    ~TframPhotoTag() override;

    void DeleteFocusedTag() override;
    void DeleteButtonClick() override;
    void FocusRoot();
    void SetTypeMask(uint16_t mask);

    [[nodiscard]] TVeyPhotoTagDataController* Controller() const { return controller_; }

    std::function<void()> OnNodeClick;

protected:
    void NodeClickedOutsideDelete() override;
    [[nodiscard]] const TJovTagDragRecordControlObject* OwnDrag(
        const QMimeData* data) const override;

private:
    struct TParts {
        TdmPhotoTag* Module;
        TVeyPhotoTagDataController* Controller;
    };
    TframPhotoTag(QWidget* owner, TParts parts);

    // Must outlive the frame, whose destructor calls it to remove the controller.
    TdmPhotoTag* module_;
    TVeyPhotoTagDataController* controller_;
};
