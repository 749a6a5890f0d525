/*
 * Declares the tag view for article tags, which extends the shared tag view with a module, a
 * controller and its own ways to delete, focus and filter tags.
 */
#pragma once

#include "KibFrameTagView.h"

class TdmArticleTag;
class TVeyTagDataController;

// The tree list of one article tag controller, with an empty-state panel.
class TframArticleTagView : public TKibFrameTagView {
public:
    TframArticleTagView(QWidget* owner, bool bound, TdmArticleTag* module = nullptr);
    ~TframArticleTagView() override;

    void BindFields() override;
    void DeleteFocusedTag() override;
    void DeleteButtonClick() override;
    void FocusTagId(int id);
    void HideUserTags();

    [[nodiscard]] TVeyTagDataController* Controller() const { return controller_; }

protected:
    void SelectionEdited() override;
    [[nodiscard]] const TJovTagDragRecordControlObject* OwnDrag(
        const QMimeData* data) const override;

private:
    // Carries both pointers from the public constructor to the private one, so that a single
    // CreateController call serves the base class and the members.
    struct TParts {
        TdmArticleTag* Module;
        TVeyTagDataController* Controller;
    };
    TframArticleTagView(QWidget* owner, TParts parts);

    // Not owned; the destructor gives controller_ back to it.
    TdmArticleTag* module_;
    TVeyTagDataController* controller_;
};
