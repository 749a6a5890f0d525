#include "KibComposition.h"

#include "JovMyArticles.h"
#include "JovMyNotes.h"
#include "KibCommentFilterMenu.h"
#include "KibCommentMenu.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataMyArticle.h"
#include "KibDlgChangeCollection.h"
#include "KibEditorWindowLink.h"
#include "KibFormMain.h"
#include "KibFrameDataFilterPanel.h"
#include "KibFrameMyArticle.h"
#include "KibFramePostComment.h"
#include "KibFrameSearch.h"
#include "KibProgramPublishing.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskRegistration.h"
#include "KibSessionEnd.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

namespace {

// The library pane's frame while it exists: new articles follow its view.
QPointer<TframMyArticle>& ArticleFrame() {
    static QPointer<TframMyArticle> frame;
    return frame;
}

}  // namespace

void KibNewArticle() {
    if (TframMyArticle* frame = ArticleFrame()) {
        frame->NewArticle();
        return;
    }
    if (TdmArticleManagerUtils* utils = dmArticleManagerUtils(); utils && utils->CanOpenEditors())
        utils->NewArticle();
}

namespace {

// The main window's article module over the library pane.
class TKibArticlePane final : public TJovArticleDataPane {
public:
    explicit TKibArticlePane(QWidget* parent)
        : frame_(new TframMyArticle(parent, &KibProgramPublishing(), &KibEditorWindows())) {
        frame_->setObjectName(QStringLiteral("framMyArticle"));
        ArticleFrame() = frame_;
        frame_->MainMessageWindow = [] { return KibMainMessageWindow(); };
        frame_->SetOutboxFrameFactory(MakeRoTaskOutboxJobs);
        // Delete Post asks the blog-service support information of the
        // shown blog's host.
        frame_->HostSupportsDeletePost = [](int32_t blogId) {
            TdmRoTaskManager* tasks = dmRoTaskManager();
            return tasks && dmMyArticle() &&
                   tasks->HostSupportsDeletePost(dmMyArticle()->GetAccountHostId(blogId));
        };
        auto* menu = new TKibCommentFilterMenu(frame_);
        menu->OnStatus = [frame = frame_](int status) { frame->ShowCommentsWithStatus(status); };
        menu->OnClosed = [frame = frame_] { frame->FilterPanel()->RearmStatusMenu(); };
        frame_->OnFilterPanelNotify = [menu](const QPoint& point, uint16_t statuses) {
            menu->Popup(point, statuses);
        };
        auto* commentMenu = new TKibCommentMenu(frame_->CommentsFrame(), frame_);
        frame_->OnCommentNotify = [commentMenu](uint8_t kind, uint16_t flags, bool authorSite) {
            commentMenu->Popup(QCursor::pos(), kind, flags, authorSite);
        };
    }

    void SetOnMenuRequest(TMenuRequest request) override {
        if (!request) {
            frame_->OnPageContextMenu = nullptr;
            frame_->OnTaskNotify = nullptr;
            return;
        }
        frame_->OnPageContextMenu = [request](int, int, bool) {
            request(QStringLiteral("dxbpmenuBlogPostGrid"), QCursor::pos());
        };
        frame_->OnTaskNotify = [request](int, int) {
            request(QStringLiteral("dxbpmenuOutboxGrid"), QCursor::pos());
        };
    }
    QWidget* Frame() override { return frame_; }
    void ShowView(const TJovArticleShowViewRec& view) override {
        frame_->ShowView(view.Kind, view.Name, view.Date, view.SubKind, view.Id);
    }
    int GetCount() override { return frame_->GetCount(); }
    bool AddArticleRow(const TJovArticleInfoRec& info) override {
        return frame_->AddArticleRow(info);
    }
    void RemoveArticleRow(int32_t articleId) override { (void)frame_->RemoveArticleRow(articleId); }
    int FocusDate(TDateTime date) override { return frame_->FocusDate(date); }
    void SetCheckedIds(const TJovIntArray& blogIds) override { frame_->SetCheckedIds(blogIds); }
    bool SelectAllComments() override {
        if (frame_->PageIndex() != kCommentsPage)
            return false;
        frame_->CommentsFrame()->SelectAll();
        return true;
    }

private:
    static constexpr int kCommentsPage = 2;

    TframMyArticle* frame_;  // owned by its parent widget
};

// New and stored articles open each in an editor window of its own.
class TKibEditorWindows final : public IKibEditorWindows {
public:
    void OpenEditor(IJovArticleTaskUI* task, int32_t blogKey, const QString& titleFont) override {
        auto* window = new TfrmKibRichTextEditor(&KibProgramPublishing());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->SetTitleFontName(titleFont);
        window->ShowArticleTask(task, blogKey);
        window->show();
    }

    int ChangeCollection(TClientDataSet& collections, int32_t current, int32_t& chosen,
                         QWidget* owner) override {
        TfrmKibDlgChangeCollection dialog(collections, owner);
        const int result = dialog.Execute(current);
        chosen = dialog.ChosenId();
        return result;
    }
};

// At a session end each open editor keeps what the user typed.
void KeepUnsavedEditorText() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(widget);
            editor && editor->IsModified())
            (void)editor->SaveArticle();
}

}  // namespace

IKibEditorWindows& KibEditorWindows() {
    static TKibEditorWindows windows;
    return windows;
}

void LinkKibArticlePane() {
    SetJovArticlePaneFactory(
        [](QWidget* parent) { return std::make_unique<TKibArticlePane>(parent); });
    // Entries and notes found by the search open in their editors, one
    // window per note, raised; photos have no editor window to open in.
    TKibSearchResultOpeners openers;
    openers.OpenNote = [](qint64 id) {
        if (TJovMyNotes* notes = JovMyNotes())
            notes->OpenNote(static_cast<int32_t>(id), 0, 0);
    };
    openers.OpenArticle = [](int32_t id) {
        if (TdmArticleManagerUtils* utils = dmArticleManagerUtils();
            utils && utils->CanOpenEditors())
            utils->OpenArticle(id);
    };
    SetSearchResultOpeners(std::move(openers));
    SetKibKeepUnsavedTextHook(KeepUnsavedEditorText);
    LinkKibEditorWindow();
}
