/*
 * Gives the article frame its commands: it creates the named actions, turns them on and off for
 * the list being shown, and carries them out. Menus, keys and double-clicks end in the same
 * command methods, which read displayKind_ to learn what the selected keys mean and take the
 * selection from the frame's own getters. Actions live in actions_ under their object names, so
 * BuildActions has to run before UpdateActions looks them up. Deleting, publishing, printing and
 * outbox work are handed to data modules and helper objects, and many commands check that these
 * exist before using them.
 */
#include "CoreLog.h"
#include "DataSetModel.h"
#include "KibDataArticleCategory.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataArticleMonthView.h"
#include "KibDataArticleStatusView.h"
#include "KibDataArticleTag.h"
#include "KibDataBlogPost.h"
#include "KibDataBloggingDB.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibDataTemplate.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibDlgDeleteArticleConfirmation.h"
#include "KibDlgDeleteBlogConfirmation.h"
#include "KibDlgSelectTemplate.h"
#include "KibFrameMyArticle.h"
#include "KibFrameMyArticle_p.h"
#include "KibLibDlg.h"
#include "KibPublishRecords.h"
#include "KibThreadPrint.h"
#include "KibWaitCursor.h"
#include "LannixArticleIntf.h"
#include "dmApplicationMain.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

namespace {

// A linear search through a short literal list, used to ask whether a list kind belongs to a set,
// for example In(displayKind_, {11, 12}) for the two kinds whose rows are posts.
bool In(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Names the list kinds that bar editing, browsing and sharing in UpdateActions. Kind 10, the
// outbox, is not among them, so callers that must treat the outbox differently test for 10
// themselves.
bool NoArticleRows(int kind) {
    return In(kind, {3, 5, 7, 9, 13, 14, 15, 16});
}

}  // namespace

// Creates an action owned by the frame and files it under its name. The hint serves as both tool
// tip and status tip. An empty run connects nothing, which suits checkable actions that get a
// toggled handler afterwards, yet the action is still registered and can be found by name.
QAction* TframMyArticle::AddAction(const QString& name, const QString& caption, const QString& hint,
                                   std::function<void()> run) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    if (run)
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    actions_[name] = action;
    return action;
}

// Returns null for an unknown name, unlike the actions_.at lookups in UpdateActions, which throw.
QAction* TframMyArticle::Action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// Fills actions_ once for the frame. The lambdas look at displayKind_ and outboxJobs_ when they
// are triggered, not when they are built, so the same action can follow the list that is shown at
// that moment.
void TframMyArticle::BuildActions() {
    for (const char* name : {"acNewArticle", "acNewArticleOnMenu"})
        AddAction(QString::fromLatin1(name), tr("New"), tr("New Entry"), [this] { NewArticle(); });
    AddAction(QStringLiteral("acNewArticleRVEditor"), tr("Word Processor"), tr("New Entry"),
              [this] { NewArticle(); });
    // The HTML Editor command makes an entry of the HTML editor, not of the
    // word processor that the other New commands open.
    AddAction(QStringLiteral("acNewArticleHTMLEditor"), tr("HTML Editor"), tr("New Entry"),
              [this] { NewArticle(1); });
    AddAction(QStringLiteral("acOpenArticles"), tr("Edit"), tr("Edit Entry"),
              [this] { EditArticles(); });
    AddAction(QStringLiteral("acBrowseArticle"), tr("Browse"), tr("Browse Entry"),
              [this] { Browse(0); });
    AddAction(QStringLiteral("acDeleteArticle"), tr("Delete"), tr("Delete Entry"),
              [this] { DeleteArticles(); });
    AddAction(QStringLiteral("acPublishBlog"), tr("Share"), tr("Share A Pennolo Entry"), [this] {
        // In the outbox this action resumes jobs instead of publishing. UpdateActions changes its
        // caption to "Resume All" under the same test for kind 10, so the two places must agree.
        if (displayKind_ != 10)
            Publish();
        else if (outboxJobs_)
            outboxJobs_->Resume(false);
    });
    // The kind numbers are the codes that the switch in LockOrDraft reads: 0 to 2 for locking, 3
    // to 5 for drafts. A number changed here has to change there too.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        int kind;
    } lockDraft[] = {
        {"acLockArticle", "&Lock", "Lock entry to prevent from posting", 0},
        {"acUnlockArticle", "&Unlock", "Unlock entry to allow posting", 1},
        {"acToggleLockArticle", "&Toggle Lock", "Toggle Lock", 2},
        {"acDraftArticle", "&Set Draft", "Set Draft", 3},
        {"acUnDraftArticle", "&Unset Draft", "Unset Draft", 4},
        {"acToggleDraftArticle", "T&oggle Draft", "Toggle Draft", 5},
    };
    // The kind is copied into the lambda because the table is a local array that is gone when
    // BuildActions returns, long before the action is triggered.
    for (const auto& a : lockDraft)
        AddAction(QString::fromLatin1(a.name), tr(a.caption), tr(a.hint),
                  [this, kind = a.kind] { LockOrDraft(kind); });
    AddAction(QStringLiteral("acChangeArticleCollection"), tr("&Change Collection..."), QString(),
              [this] { ChangeCollection(); });
    AddAction(QStringLiteral("acNewWithTemplate"), tr("&Select Template..."), QString(), [this] {
        if (!dmTemplate())
            return;
        // Puts the template dataset on its first record before the dialog opens, so the dialog
        // does not start from wherever an earlier use left the cursor.
        dmTemplate()->cdsTemplateClone.First();
        TfrmKibDlgSelectTemplate dialog(this);
        // The dialog is a local object that is destroyed at the end of the lambda, so it is told
        // not to free itself on closing.
        dialog.SetFreeOnClose(false);
        (void)dialog.Execute(false, 1);
    });
    AddAction(QStringLiteral("acPrintAll"), tr("Print All"), QString(), [this] { Print(true); });
    AddAction(QStringLiteral("acPrintSelected"), tr("Print Selected"), QString(),
              [this] { Print(false); });
    AddAction(QStringLiteral("acPrintDefault"), tr("Print"), QString(), [this] { Print(false); });
    AddAction(QStringLiteral("acPrintPreview"), tr("Print Preview"), QString(),
              [this] { PrintPreview(); });
    AddAction(QStringLiteral("acBrowseBlog"), tr("Browse Post"), tr("Browse Diary Post"),
              [this] { BrowsePosts(); });
    AddAction(QStringLiteral("acCopyPostPermalink"), tr("&Copy URL to clipboard"), QString(),
              [this] { CopyPostPermalinks(); });
    AddAction(QStringLiteral("acDeleteBlog"), tr("Delete Diary Post"), tr("Delete Diary Post"),
              [this] { DeletePosts(); });
    using TCancel = IOutboxJobs::TCancel;
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        TCancel which;
    } cancels[] = {
        {"acCancelAllTask", "Cancel All", "Cancel All Task", TCancel::All},
        {"acCancelSelectedTask", "Cancel", "Cancel Selected Task", TCancel::Selected},
        {"acCancelScheduledTask", "Cancel Scheduled Task", "Cancel Scheduled Task",
         TCancel::Scheduled},
        {"acCancelRunningTask", "Cancel Running Task", "Cancel Running Task", TCancel::Running},
    };
    for (const auto& a : cancels)
        AddAction(QString::fromLatin1(a.name), tr(a.caption), tr(a.hint), [this, which = a.which] {
            if (outboxJobs_)
                outboxJobs_->Cancel(which);
        });
    // The face of the cancel drop-down cancels the selected jobs; the
    // drop-down offers the others.
    AddAction(
        QStringLiteral("acCancelTask"), tr("Cancel Task"), tr("Cancel Selected Task"), [this] {
            if (!outboxJobs_)
                return;
            // The cancel actions are enabled whenever the outbox holds any job, selected or not,
            // so an empty selection can reach this point and is answered with a hint instead of a
            // cancel that has nothing to work on.
            if (outboxJobs_->SelectedCount() == 0) {
                ShowInfoMessage(tr("Select the task to cancel in the Task List first; the arrow "
                                   "beside the button offers the other ways to cancel."),
                                this);
                return;
            }
            outboxJobs_->Cancel(IOutboxJobs::TCancel::Selected);
        });
    AddAction(QStringLiteral("acDeleteSelectedTask"), tr("Delete Task"),
              tr("Delete the selected failed or cancelled task"), [this] { DeleteTasks(); });
    AddAction(QStringLiteral("acResumeSelectedTask"), tr("Resume"), QString(), [this] {
        // True resumes the selected jobs, while the share action passes false to resume all of
        // them. The kind is tested here because UpdateActions enables this action for any
        // selection, in whatever list.
        if (displayKind_ == 10 && outboxJobs_)
            outboxJobs_->Resume(true);
    });
    AddAction(QStringLiteral("acRemoveArticleCategory"), tr("&Delete Category"), QString(),
              [this] { RemoveCategory(); });
    AddAction(QStringLiteral("acOpenCategory"), tr("&Open Category"), QString(),
              [this] { OpenCategory(); });
    QAction* preview =
        AddAction(QStringLiteral("acDateViewShowPreview"), tr("Show Preview"), QString(), {});
    preview->setCheckable(true);
    // Applies the switch to every view at once and keeps it in previewShown_. A view without an
    // ArticlePreview field gives index -1 and is passed over.
    connect(preview, &QAction::toggled, this, [this](bool on) {
        previewShown_ = on;
        for (auto& [name, view] : views_) {
            const int column = view->Fields.indexOf(QStringLiteral("ArticlePreview"));
            if (column >= 0)
                view->Widget->setColumnHidden(column, !on);
        }
    });
    const struct {
        const char* name;
        const char* view;
        const char* field;
    } columns[] = {
        {"acDateViewColumnCollection", "cxgdbbtblArticleDateView", "CollectionName"},
        {"acDateViewColumnDateModified", "cxgdbbtblArticleDateView", "LastModified"},
        {"acDateViewColumnTimeModified", "cxgdbbtblArticleDateView", "LastModified"},
        {"acCollectionViewColumnArticleDate", "cxgdbbtblArticleDateCollectionView",
         "ArticleDateTime"},
        {"acCollectionViewColumnDateModified", "cxgdbbtblArticleDateCollectionView",
         "LastModified"},
        {"acCollectionViewColumnTimeModified", "cxgdbbtblArticleDateCollectionView",
         "LastModified"},
    };
    // Each entry ties one check mark to one column, found by field name at the time of toggling,
    // so the table does not depend on the column order of the view.
    for (const auto& c : columns) {
        QAction* action =
            AddAction(QString::fromLatin1(c.name), QString::fromLatin1(c.field), QString(), {});
        action->setCheckable(true);
        const QString view = QString::fromLatin1(c.view);
        const QString field = QString::fromLatin1(c.field);
        // The check mark is set before the toggled handler is connected, so setting it here does
        // not touch the grid. Only the article date entry starts out checked.
        action->setChecked(field == u"ArticleDateTime");
        connect(action, &QAction::toggled, this, [this, view, field](bool on) {
            const TGridView& grid = View(view);
            const int column = grid.Fields.indexOf(field);
            if (column >= 0)
                grid.Widget->setColumnHidden(column, !on);
        });
    }
    for (const char* name : {"acDateViewArticleClearSort", "acCollectionViewClearSort"})
        AddAction(QString::fromLatin1(name), tr("C&lear Sort"), QString(), [this] {
            // Column -1 is Qt's way to drop the sort indicator and ask the model for its natural
            // order; the sort direction has no meaning then.
            if (QTableView* view = ShownGridView())
                view->sortByColumn(-1, Qt::AscendingOrder);
        });
    // A move of 1 or -1 is a step from the current row, while 2 and -2 stand for the last and the
    // first row.
    const struct {
        const char* name;
        int move;
    } moves[] = {{"acNextArticleRecord", 1},
                 {"acPreviousArticleRecord", -1},
                 {"acFirstArticleRecord", -2},
                 {"acLastArticleRecord", 2}};
    for (const auto& m : moves)
        AddAction(QString::fromLatin1(m.name), QString::fromLatin1(m.name), QString(),
                  [this, move = m.move] {
                      // These moves act on the date view by name, whichever view is on screen. The
                      // test for an empty model matters because with no rows last would be -1, and
                      // std::clamp must not get an upper bound below its lower one.
                      QTableView* view = GridView(QStringLiteral("cxgdbbtblArticleDateView"));
                      if (!view->model() || view->model()->rowCount() == 0)
                          return;
                      const int last = view->model()->rowCount() - 1;
                      const int current =
                          view->currentIndex().isValid() ? view->currentIndex().row() : 0;
                      // With 5 rows, last is 4: a step of 1 from row 4 gives 5, which is clamped
                      // back to 4, so moving past either end stays there. Without a current row
                      // the count starts from 0, and the next record is then row 1.
                      const int row = move == -2  ? 0
                                      : move == 2 ? last
                                                  : std::clamp(current + move, 0, last);
                      SelectOnlyRow(*view, row);
                  });
    AddAction(QStringLiteral("acRetryAllPost"), tr("Retry All"), QString(), [this] { RetryAll(); });
    AddAction(QStringLiteral("acRetryPost"), tr("&Retry"), QString(), [this] {
        if (GetSelectedCount() == 0)
            ShowInfoMessage(tr("Please select at least one entry to post."), this);
    });
    AddAction(QStringLiteral("acShowHideBlogCalendar"), tr("Blog Calendar"), QString(), {});
    // These commands have no handler connected here, but they are registered so that a lookup by
    // name finds them.
    for (const char* name :
         {"acArticlePreviewOnRight", "acArticlePreviewOnBottom", "acArticlePreviewFull",
          "acArticlePreviewHide", "acOpenUnsaveArticle", "acSaveSelectedPost", "acDeleteBlogPost",
          "acUpdateSelectedBlog", "acEditBlogPost", "acEditPageProperties", "acNewBlogPost",
          "acSendPost", "acOpenBlog"})
        AddAction(QString::fromLatin1(name), QString::fromLatin1(name), QString(), {});
    for (auto& [name, action] : actions_)
        addAction(action);
}

// Recomputes the enabled state from the list kind, the selection and the helpers at hand, so it
// has to be called again after any of them changes. Several commands repeat their own checks, as
// keys and double-clicks reach them without passing through an action.
void TframMyArticle::UpdateActions() {
    const int kind = displayKind_;
    const int n = GetSelectedCount();
    const bool editors = EditorsAvailable();
    // The lookup throws if a name is not in actions_, so a misspelt name, or a call before
    // BuildActions, fails at once instead of being ignored.
    const auto set = [this](const char* name, bool enabled) {
        actions_.at(QString::fromLatin1(name))->setEnabled(enabled);
    };
    for (const char* name :
         {"acNewArticle", "acNewArticleOnMenu", "acNewArticleRVEditor", "acNewArticleHTMLEditor"})
        set(name, editors);
    // True while the outbox has any job at all. It governs Resume All and the cancel actions,
    // which do not all need a selection.
    const bool jobs = outboxJobs_ && !outboxJobs_->IsEmpty();
    // Comment jobs have no article to edit.
    set("acOpenArticles", editors && n > 0 &&
                              (kind == 10 ? outboxJobs_ && outboxJobs_->SelectionHasNoCommentTasks()
                                          : !NoArticleRows(kind)));
    set("acBrowseArticle", kind != 10 && n > 0 && !NoArticleRows(kind));
    set("acDeleteArticle", n > 0 && !In(kind, {3, 5, 7, 9, 10, 11, 14, 15}));
    // The text and tool tip are set in both branches because the same action object is used again
    // when the user moves from the outbox to another list; without the second branch it would keep
    // the outbox wording.
    QAction* share = actions_.at(QStringLiteral("acPublishBlog"));
    if (kind == 10) {
        share->setText(tr("Resume All"));
        share->setToolTip(tr("Resume All Task"));
        share->setEnabled(jobs);
    } else {
        share->setText(tr("Share"));
        share->setToolTip(tr("Share A Pennolo Entry"));
        share->setEnabled(n > 0 && !NoArticleRows(kind));
    }
    // Only a selection is asked for here. Whether the list holds articles is decided by
    // LockOrDraft, which returns without doing anything for other lists.
    for (const char* name : {"acLockArticle", "acUnlockArticle", "acToggleLockArticle",
                             "acDraftArticle", "acUnDraftArticle", "acToggleDraftArticle"})
        set(name, n > 0);
    set("acChangeArticleCollection", editorWindows_ != nullptr);
    set("acNewWithTemplate", dmTemplate() != nullptr);
    const bool printing = dmArticleManagerUtils() && dmArticleManagerUtils()->CanPrint();
    set("acPrintAll", printing);
    set("acPrintSelected", printing && kind != 10 && HasArticleRows());
    set("acPrintDefault", printing && n > 0 && In(kind, {0, 1, 6, 11, 12}));
    // The preview lays out a word-processor entry; an HTML one prints only.
    TKibArticleTitleInfoArray selected;
    // Titles are read only where the rows are articles. Otherwise the array stays empty, and the
    // isEmpty test below keeps first() from being called on it.
    if (n > 0 && kind != 10 && HasArticleRows())
        GetSelectedTitleInfos(selected);
    set("acPrintPreview",
        dmArticleManagerUtils() && !selected.isEmpty() && selected.first().Format == 0);
    const bool posts = n > 0 && In(kind, {11, 12});
    set("acBrowseBlog", posts);
    set("acCopyPostPermalink", posts);
    // Whether a host deletes posts is the network task manager's to say.
    set("acDeleteBlog", posts && bool(HostSupportsDeletePost));
    // All five follow the presence of jobs, not the selection, so that the drop-down stays usable
    // with nothing selected.
    for (const char* name : {"acCancelAllTask", "acCancelRunningTask", "acCancelScheduledTask",
                             "acCancelSelectedTask", "acCancelTask"})
        set(name, jobs);
    set("acResumeSelectedTask", n > 0);
    set("acDeleteSelectedTask", kind == 10 && outboxJobs_ && outboxJobs_->SelectionDeletable());
    set("acRemoveArticleCategory", kind == 3 && categories_ && !categories_->View().IsEmpty() &&
                                       categories_->GetFocusedType() == 3);
    // Re-sending has nothing to send it through yet.
    set("acRetryAllPost", dmBloggingDB() && bool(dmBloggingDB()->ResendPost));
}

// Gestures and keys

void TframMyArticle::InstallGestures() {
    // The filter goes on both objects because key presses arrive at the view while mouse events
    // arrive at its viewport. Just the views present in views_ at this moment are covered; one
    // added later gets no gestures.
    for (auto& [name, view] : views_) {
        view->Widget->installEventFilter(this);
        view->Widget->viewport()->installEventFilter(this);
    }
    pages_->installEventFilter(this);
    pages_->viewport()->installEventFilter(this);
}

// Returning true consumes the event, so the view's own handling does not run; false lets it
// through. The first step is to find which view the event belongs to, since what follows depends
// on that view's name.
bool TframMyArticle::eventFilter(QObject* watched, QEvent* event) {
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QWidget::eventFilter(watched, event);
    // Mouse events come to a view's viewport, which has a name of its own.
    QWidget* owner =
        widget->objectName().isEmpty() && widget != outboxGrid_ ? widget->parentWidget() : widget;
    // If the widget is the viewport of a scroll area, that area is the owner, whatever the earlier
    // guess by name was. This is what makes a click in the viewport and a key in the view resolve
    // to the same owner.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
        area && area->viewport() == widget)
        owner = area;
    const QString name = owner ? owner->objectName() : QString();
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        bool onRow = false;
        // indexAt expects viewport coordinates, which is what the event carries when it was
        // delivered to the viewport. An invalid index means that blank space below or beside the
        // rows was hit.
        if (auto* view = qobject_cast<QAbstractItemView*>(owner))
            onRow = view->indexAt(mouse->position().toPoint()).isValid();
        // In the outbox a double-click on a job is swallowed without any action, and one on blank
        // space starts a new entry.
        if (owner == outboxGrid_) {
            if (!onRow)
                NewArticle();
            return true;
        }
        GridDoubleClicked(name, onRow);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && owner == pages_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The handler is told whether a page lies under the pointer, so it can offer a different
        // menu for blank space. The event is then passed on, and the tree still sees the release.
        if (mouse->button() == Qt::RightButton && OnPageContextMenu) {
            const QPoint p = mouse->position().toPoint();
            OnPageContextMenu(p.x(), p.y(), pages_->indexAt(p).isValid());
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The Enter key of the number pad carries the keypad modifier. Without masking it out, the
    // tests for no modifier below would fail and that key would not open entries.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool articleGrid =
        name == u"cxgdbbtblArticleDateView" || name == u"cxgdbbtblArticleDateCollectionView";
    if (owner == outboxGrid_) {
        // DeletePosts sees kind 10 and turns to StopSelectedJobs, so Delete here stops jobs and
        // leaves published posts alone. With nothing selected the key is passed on to the grid.
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete && GetSelectedCount() > 0) {
            DeletePosts();
            return true;
        }
        // Ctrl+C is consumed without copying anything, which keeps the grid's built-in copy of the
        // current cell from replacing the clipboard.
        return mods == Qt::ControlModifier && key->key() == Qt::Key_C;
    }
    // In the post list the copy key puts the permalinks of the selected posts on the clipboard, in
    // place of the cell text.
    if (name == u"cxgdbbtblArticleBlogPost") {
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_C) {
            CopyPostPermalinks();
            return true;
        }
        if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete && GetSelectedCount() > 0) {
            DeletePosts();
            return true;
        }
        return false;
    }
    // In the remaining views Ctrl+C is swallowed too, so the clipboard keeps what it held.
    if (mods == Qt::ControlModifier && key->key() == Qt::Key_C)
        return true;
    if (!articleGrid || mods != Qt::NoModifier)
        return false;
    // Insert works on an empty list, so this test guards just the keys that need an entry. Delete,
    // Return and Enter are consumed even when it is false, so the grid does not act on them
    // either.
    const bool rows = GetCount() > 0 && GetSelectedCount() > 0;
    switch (key->key()) {
        case Qt::Key_Insert:
            NewArticle();
            return true;
        case Qt::Key_Delete:
            if (rows)
                DeleteArticles();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (rows)
                EditArticles();
            return true;
        default:
            return false;
    }
}

// Chooses the command by view name. For the first views, blank space means a new entry; the same
// double-click on a row browses in the date and post lists but edits in the collection list.
void TframMyArticle::GridDoubleClicked(const QString& viewName, bool onRow) {
    if (viewName == u"cxgdbbtblArticleDateView" || viewName == u"cxgdbbtblArticleBlogPost") {
        onRow ? Browse(0) : NewArticle();
    } else if (viewName == u"cxgdbbtblArticleDateCollectionView") {
        onRow ? EditArticles() : NewArticle();
    } else if (viewName == u"cxgdbbtblArticleBlogSummary") {
        if (!onRow || !OnOpenBlogNode || !blogList_)
            return;
        const QList<int> rows = SelectedRows();
        if (rows.isEmpty())
            return;
        const int type = ShownValue(rows.first(), QStringLiteral("BlogListType")).toInt();
        // The task list has no blog of its own to open, so it is passed as -2; any other row
        // passes its own key.
        OnOpenBlogNode(type == BlogListType::TaskList ? -2 : GetSelectedKey(0));
    } else if (!onRow) {
        // The views tested after this point react to rows alone, so blank space in them ends here.
        return;
    } else if (viewName == u"cxgdbbtvArticleStatusRootView") {
        if (dmArticleStatusView())
            dmArticleStatusView()->SyncFromSummary();
    } else if (viewName == u"cxgdbtvArticleCategoryRootView") {
        OpenCategory();
    } else if (viewName == u"cxgdbtvArticleTagRootView") {
        if (GetSelectedCount() > 0)
            SendToMain(WM_KIB_MAIN_TAG_SELECT, WPARAM(GetSelectedKey(0)));
    } else if (viewName == u"cxgdbtvMonthViewRoot") {
        if (OnMonthOpen && GetSelectedCount() > 0)
            OnMonthOpen(GetSelectedKey(0));
    } else if (viewName == u"cxdbtlPages") {
        Browse(0);
    }
}

// Commands

void TframMyArticle::NewArticle(uint8_t editorKind) {
    TdmArticleManagerUtils* utils = dmArticleManagerUtils();
    if (!utils || !utils->CanOpenEditors())
        return;
    // The new entry takes its place from the list: kind 0 passes the active date, kind 2 the
    // active collection id, and any other kind leaves the placing to NewArticle of the utilities.
    if (displayKind_ == 0)
        utils->NewArticleOnDate(active_.Date, editorKind);  // the calendar's day, else today
    else if (displayKind_ == 2)
        utils->NewArticleInCollection(active_.Id, editorKind);
    else
        utils->NewArticle(editorKind);
}

void TframMyArticle::EditArticles() {
    TdmArticleManagerUtils* utils = dmArticleManagerUtils();
    if (displayKind_ == 9 || !utils || !utils->CanOpenEditors())
        return;
    TKibWaitCursor cursor;
    const int n = GetSelectedCount();
    for (int i = 0; i < n; ++i) {
        int32_t articleId = GetSelectedKey(i);
        // In these kinds the selected key is that of a post, not of an article. The variable goes
        // in as the post key and comes back as the article id; blogId is required by the call but
        // not used afterwards.
        if (In(displayKind_, {10, 11, 12})) {
            int32_t blogId = 0;
            dmBloggingDB()->GetPostArticleAndBlog(articleId, articleId, blogId);
        }
        // Keys that do not lead to an article, such as 0 or a negative number, are skipped, and
        // the loop goes on with the rest of the selection.
        if (articleId > 0)
            utils->OpenArticle(articleId);
    }
}

void TframMyArticle::Browse(int Mode) {
    TdmArticleManagerUtils* utils = dmArticleManagerUtils();
    if (displayKind_ == 9 || !utils)
        return;
    TKibWaitCursor cursor;
    TKibArticleTitleInfoArray titles;
    const QString text = In(displayKind_, {11, 12}) ? QString::number(active_.Id) : QString();
    // With at most one entry selected, the whole list is handed over together with the selected
    // article as the starting point, so the reader can move through its neighbours. For example,
    // one selected row out of 20 passes 20 titles, while three selected rows pass just those three
    // and a starting id of 0.
    if (Mode == 0 && GetSelectedCount() < 2) {
        GetAllTitleInfos(titles);
        utils->OpenInBrowser(titles, GetSelectedArticleId(0), text);
        return;
    }
    GetSelectedTitleInfos(titles);
    utils->OpenInBrowser(titles, 0, text);
}

void TframMyArticle::DeleteArticles() {
    if (!IsArticleList())
        return;
    TKibWaitCursor cursor;
    TfrmKibDlgDeleteArticleConfirmation dialog(this);
    GetSelectedTitleInfos(lastDelete_);
    if (lastDelete_.isEmpty())
        return;
    // The texts use %s and %d, which QString::arg does not fill in, so the placeholders are
    // replaced by hand.
    const QString message =
        lastDelete_.size() == 1
            ? tr("Do you want to delete \"%s\"?")
                  .replace(QStringLiteral("%s"), lastDelete_.first().Title)
            : tr("Are you sure you want to delete these %d entries?")
                  .replace(QStringLiteral("%d"), QString::number(lastDelete_.size()));
    // The destructor sends the refresh on every way out from here on, including a No in the
    // dialog. Being declared after the test for an empty selection, it sends nothing when there
    // was nothing to delete.
    struct TRefresh {
        const TframMyArticle& frame;
        ~TRefresh() { frame.SendToMain(WM_KIB_MAIN_ACTIVE_VIEW_REFRESH); }
    } refresh{*this};
    if (dialog.Execute(message) != mrYes)
        return;
    if (dialog.GetDeletePostArchives())
        dmArticle()->RemoveArticles(lastDelete_);
    else
        Publishing().DeleteArticlesWithPosts(lastDelete_);
}

void TframMyArticle::Publish() {
    if (!dmMyArticle() || !dmMyArticle()->HasWebDiaryAccount()) {
        (void)AskSetUpWebDiaryAccount(Publishing(), this);
        return;
    }
    const int n = GetSelectedCount();
    if (n == 0) {
        ShowInfoMessage(tr("Please select at least one entry to post."), this);
        return;
    }
    // Clears the list left by an earlier publish before a new one is put together.
    dmArticle()->ClearArticlesToPublish();
    const QList<int> rows = SelectedRows();
    TVeyArticleToPostArray articles;
    bool anyLocked = false;
    for (int i = 0; i < n; ++i) {
        TVeyArticleToPostRec article;
        // In the post lists the key names a post, so the article behind it is looked up first; in
        // other lists the key is the article id already.
        article.ArticleId = In(displayKind_, {11, 12})
                                ? dmBloggingDB()->GetArticleIdOfPost(GetSelectedKey(i))
                                : GetSelectedKey(i);
        const int row = rows[i];
        article.Title = ShownValue(row, QStringLiteral("CVKDAR_ARTICLE_TITLE")).toString();
        article.Format = ShownValue(row, QStringLiteral("ArticleFormat")).toInt();
        article.DraftFlag = uint8_t(ShownValue(row, QStringLiteral("DraftIconIndex")).toInt());
        article.LockFlag = uint8_t(ShownValue(row, QStringLiteral("LockIconIndex")).toInt());
        anyLocked = anyLocked || article.LockFlag != 0;
        articles.append(article);
    }

    // The targets are the blogs proposed for publishing. They come from the blog being viewed, or
    // else from the earlier posts of a single article; with several articles outside a blog view
    // the list stays empty.
    TKibPublishTargetInfoArray targets;
    const bool blogView =
        active_.ViewKind == 3 && ((active_.SubKind >= 10 && active_.SubKind <= 13) ||
                                  active_.SubKind == 15 || active_.SubKind == 16);
    if (blogView) {
        targets.append({active_.Id, NoDateTime});
    } else if (articles.size() == 1) {
        IPtr<ILannixArticle> domain;
        if (LannixRoot())
            LannixRoot()->GetArticle(domain.put());
        TJovArticlePostListInfoArray posts;
        if (domain)
            domain->GetArticlePostList(0, articles.first().ArticleId, posts);
        // A blog is proposed again if the post is wanted, is used for ping, or has a status from
        // 60 to 164, both ends included. A status of 59 or 165 counts only if one of the other two
        // conditions holds.
        for (const TJovArticlePostListInfoRec& post : posts)
            if (post.WantPublish != 0 || (post.PostStatus >= 60 && post.PostStatus <= 164) ||
                post.UseForPing == 1)
                targets.append({post.BlogListId, NoDateTime});
    }

    if (anyLocked) {
        TfrmKibDlgArticleModeNotForPost dialog(this);
        dialog.SetFreeOnClose(false);
        if (dialog.Execute(articles) != mrOk)
            return;
        // The dialog returns the articles that may go on, which can be fewer than were selected or
        // none. The emptiness test after this block is therefore needed before first() is called.
        TVeyArticleToPostArray unlocked;
        dialog.GetArticlesToPost(unlocked);
        articles = unlocked;
    }
    if (articles.isEmpty())
        return;

    // The mode sums up the draft flags: 0 if all articles are drafts, 1 if none is, 2 if they
    // differ. Flags 1 and 1 give 0, a single 0 gives 1, and 1 with 0 gives 2. Comparing each
    // article with the first is enough to find a difference.
    uint8_t draftMode = 0;
    const bool firstDraft = articles.first().DraftFlag != 0;
    const bool mixed = std::any_of(articles.begin(), articles.end(),
                                   [&](const auto& a) { return (a.DraftFlag != 0) != firstDraft; });
    if (articles.size() > 1 && mixed)
        draftMode = 2;
    else
        draftMode = firstDraft ? 0 : 1;
    TKibPublishBlogListInfoArray blogs;
    int value = 0;
    (void)Publishing().PrepareAndPublish(this, articles, 1, blogs, targets, value, draftMode);
}

void TframMyArticle::LockOrDraft(int Kind) {
    if (!IsArticleList() || !dmArticle())
        return;
    TKibWaitCursor cursor;
    TClientDataSet& list = dmArticle()->cdsArticleClone;
    // Lists that hold only locked articles (status 5) or only drafts (4).
    const bool lockedList = displayKind_ == 4 && shownStatus_ == 5;
    // These two flags tell the unlock and unmark calls that the article no longer belongs in the
    // list on screen once its lock or draft mark is gone.
    const bool draftList = displayKind_ == 4 && shownStatus_ == 4;
    // The keys are copied before anything changes. In a list of locked articles or drafts alone,
    // entries can drop out as they are changed, and reading the selection by index during that
    // would skip some of them.
    QList<int32_t> ids;
    for (int i = 0; i < GetSelectedCount(); ++i)
        ids.append(GetSelectedKey(i));
    for (const int32_t id : ids) {
        switch (Kind) {
            case 0:
                dmArticle()->LockArticle(list, id);
                break;
            case 1:
                dmArticle()->UnlockArticle(list, id, lockedList);
                break;
            case 2:
                (void)dmArticle()->ToggleLock(list, id, lockedList);
                break;
            case 3:
                dmArticle()->MarkDraft(list, id);
                break;
            case 4:
                dmArticle()->UnmarkDraft(list, id, draftList);
                break;
            // Covers code 5, the draft toggle, and would take any other number as well, so a new
            // code needs a case of its own above.
            default:
                (void)dmArticle()->ToggleDraft(list, id, draftList);
                break;
        }
    }
}

void TframMyArticle::ChangeCollection() {
    if (!editorWindows_ || !dmArticle())
        return;
    TClientDataSet& collections = dmArticle()->cdsArticleCategory;
    // The collection on the current record is offered as the starting choice, with 0 standing for
    // none when the dataset is empty.
    const int32_t current =
        collections.IsEmpty() ? 0 : collections.FieldValue(QStringLiteral("CVKDAG_ID")).toInt();
    int32_t chosen = 0;
    // Any result other than 1 leaves the articles where they are, and chosen is not used.
    if (editorWindows_->ChangeCollection(collections, current, chosen, this) != 1)
        return;
    for (int i = 0; i < GetSelectedCount(); ++i)
        dmArticle()->MoveArticleToGroup(chosen, GetSelectedArticleId(i));
    (void)collections.Locate(QStringLiteral("CVKDAG_ID"), chosen);
}

void TframMyArticle::Print(bool All) {
    TdmArticleManagerUtils* utils = dmArticleManagerUtils();
    if (displayKind_ == 9 || !utils)
        return;
    TKibWaitCursor cursor;
    TKibArticleTitleInfoArray titles;
    if (All)
        GetAllTitleInfos(titles);
    else
        GetSelectedTitleInfos(titles);
    utils->PrintArticles(titles, false);
}

// The first entry chosen is the one the preview shows.
void TframMyArticle::PrintPreview() {
    TdmArticleManagerUtils* utils = dmArticleManagerUtils();
    TKibArticleTitleInfoArray titles;
    GetSelectedTitleInfos(titles);
    if (utils && !titles.isEmpty())
        utils->PreviewArticle(titles.first(), this);
}

void TframMyArticle::BrowsePosts() {
    if (!In(displayKind_, {11, 12}) || !dmBloggingDB())
        return;
    for (int i = 0; i < GetSelectedCount(); ++i) {
        QString link;
        dmBloggingDB()->GetPostPermalink(GetSelectedKey(i), link);
        // A post without a permalink is passed over, so no empty address is sent to the browser.
        if (!link.isEmpty())
            QDesktopServices::openUrl(QUrl(link));
    }
}

// In the outbox, Delete stops the selected jobs: a waiting or failed job
// goes from the list, a running one is cancelled.
void TframMyArticle::StopSelectedJobs() {
    if (!outboxJobs_)
        return;
    TKibWaitCursor cursor;
    GetSelectedTitleInfos(lastPostDelete_);
    if (lastPostDelete_.isEmpty())
        return;
    // The ampersand is doubled because message texts may take a single one as the mark of a
    // shortcut letter: "Q&A" goes in as "Q&&A". The title is copied first, since replace changes
    // the string it is called on and lastPostDelete_ must keep the real title.
    const QString message =
        lastPostDelete_.size() == 1
            ? tr("Do you want to stop processing \"%s\"?")
                  .replace(
                      QStringLiteral("%s"),
                      QString(lastPostDelete_.first().Title).replace(u'&', QStringLiteral("&&")))
            : tr("Do you want to stop processing these %d posts?")
                  .replace(QStringLiteral("%d"), QString::number(lastPostDelete_.size()));
    if (AskYesNo(message, this) != IDYES)
        return;
    outboxJobs_->Cancel(IOutboxJobs::TCancel::Selected);
}

void TframMyArticle::DeleteTasks() {
    // Repeats the test that enables the action, because the selected jobs may have changed state
    // since the last UpdateActions.
    if (displayKind_ != 10 || !outboxJobs_ || !outboxJobs_->SelectionDeletable())
        return;
    const int count = outboxJobs_->SelectedCount();
    const QString message =
        count == 1
            ? tr("Do you want to delete the task \"%1\" from the Task List?")
                  .arg(outboxJobs_->SelectedDescription(0).replace(u'&', QStringLiteral("&&")))
            : tr("Do you want to delete these %1 tasks from the Task List?").arg(count);
    if (AskYesNo(message, this) != IDYES)
        return;
    outboxJobs_->DeleteSelected();
    // The deleted jobs are gone from the selection, so the actions that depended on them are
    // brought up to date at once.
    UpdateActions();
}

void TframMyArticle::CopyPostPermalinks() {
    if (!In(displayKind_, {11, 12}) || !dmBloggingDB())
        return;
    QStringList links;
    for (int i = 0; i < GetSelectedCount(); ++i) {
        QString link;
        dmBloggingDB()->GetPostPermalink(GetSelectedKey(i), link);
        links.append(link);
    }
    // Links are separated by a blank line, so two posts give the first link, an empty line and the
    // second link. With no post selected the clipboard is left as it was.
    if (!links.isEmpty())
        QApplication::clipboard()->setText(links.join(QStringLiteral("\r\n\r\n")));
}

void TframMyArticle::DeletePosts() {
    if (displayKind_ == 10) {
        StopSelectedJobs();
        return;
    }
    if (!In(displayKind_, {11, 12}) || !dmBloggingDB())
        return;
    TKibWaitCursor cursor;
    GetSelectedTitleInfos(lastPostDelete_);
    if (lastPostDelete_.isEmpty())
        return;
    // HostSupportsDeletePost is a callback that may not be set. It has to be tested before the
    // call below, and UpdateActions makes the same test before it enables the command.
    if (!HostSupportsDeletePost)
        return;
    // The question is put once, for the blog on display, and the answer holds for all the selected
    // posts.
    if (!HostSupportsDeletePost(active_.Id)) {
        ShowInfoMessage(tr("Delete post is not supported by the server."), this);
        return;
    }
    const QString message =
        lastPostDelete_.size() == 1
            ? tr("Do you want to delete \"%s\"?")
                  .replace(QStringLiteral("%s"), lastPostDelete_.first().Title)
            : tr("Are you sure you want to delete these %d posts?")
                  .replace(QStringLiteral("%d"), QString::number(lastPostDelete_.size()));
    TfrmKibDlgDeleteBlogConfirmation dialog(this);
    dialog.SetFreeOnClose(false);
    if (dialog.Execute(message) != mrYes)
        return;
    for (int i = 0; i < GetSelectedCount(); ++i) {
        const int32_t post = GetSelectedKey(i);
        // The archive-only choice just clears the post id in the local database and moves on to
        // the next row; the publishing object is not asked to delete anything.
        if (dialog.IsArchiveOnly()) {
            dmBloggingDB()->ClearPostId(post);
            continue;
        }
        int32_t articleId = 0;
        int32_t blogId = 0;
        // Publishing deletes by article and blog, not by post key, so the key is first translated
        // into that pair.
        dmBloggingDB()->GetPostArticleAndBlog(post, articleId, blogId);
        Publishing().DeletePosts(articleId, blogId);
    }
}

void TframMyArticle::OpenCategory() {
    if (categories_ && !categories_->View().IsEmpty())
        SendToMain(WM_KIB_MAIN_CATEGORY_SELECT, WPARAM(categories_->GetFocusedId()));
}

void TframMyArticle::RemoveCategory() {
    // Only a category of type 3 can be removed. UpdateActions applies the same condition to the
    // action, and the check here also covers a focus that has moved since then.
    if (!categories_ || categories_->View().IsEmpty() || categories_->GetFocusedType() != 3)
        return;
    const QString question = tr("Are you sure you want to remove \"%s\" ?")
                                 .replace(QStringLiteral("%s"), categories_->GetFocusedName());
    if (AskYesNo(question, this) == mrYes)
        categories_->DeleteFocused();
}

void TframMyArticle::RetryAll() {
    TdmBloggingDB* blogging = dmBloggingDB();
    // ResendPost is the callback that does the sending; as long as it is not set there is nothing
    // to retry with, and the action stays disabled for the same reason.
    if (!blogging || !blogging->ResendPost)
        return;
    TClientDataSet& posts = blogging->OutboxPostClone();
    // Walks all the outbox posts, whatever is selected. The result of each resend is ignored, so
    // one that reports failure does not keep the following posts from being tried. The last
    // argument is true only for a ping field of exactly "Y"; an empty field counts as no.
    for (posts.First(); !posts.Eof(); posts.Next())
        (void)blogging->ResendOutboxPost(
            posts.FieldValue(QStringLiteral("CVKDPP_CVKDAR_ID")).toInt(),
            posts.FieldValue(QStringLiteral("CVKDPP_CVKDBL_ID")).toInt(),
            posts.FieldValue(QStringLiteral("CVKDPP_USE_FOR_PING")).toString() == u"Y");
}
