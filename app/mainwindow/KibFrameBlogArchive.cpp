/*
 * Shows where one article has been posted, as a tree of blogs and their posts, and keeps it in
 * step with running jobs. Reload builds the tree from the article's stored records; after that,
 * job rows reach an observer, wait in a locked queue and are applied on the frame's thread through
 * a message window. ApplyJobRow turns a row into a status code, ApplyStatusCode turns the code
 * into a node state and posts it back to the window, and StoreStatus then writes it into the
 * article's record. The codes are therefore shared by these methods and by StateOfStoredStatus,
 * which reads them at the next load.
 */
#include "KibFrameBlogArchive.h"

#include "CoreLog.h"
#include "DataSetTreeModel.h"
#include "Exception.h"
#include "JebDBTreeList.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibCommentTaskManager.h"
#include "KibDataBlogArchive.h"
#include "KibPublishRecords.h"
#include "KibTreeNodes.h"
#include "MessageWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <mutex>
#include <vector>

// Job rows arrive on any thread while the job list changes; they wait here
// until the frame's window takes them on the UI thread.
struct TframBlogArchive::TQueue {
    // Guards rows, and is held just for a push_back or a swap, so no row is applied under it.
    std::mutex lock;
    std::vector<TKibArchiveJobRowRec> rows;
};

namespace {

// Each kind of work has two task types, three apart: 100 and 103 create, 101 and 104 update, 102
// and 105 delete. ApplyJobRow ignores a row of any other type.
bool IsNewPost(int type) {
    return type == 100 || type == 103;
}
bool IsUpdate(int type) {
    return type == 101 || type == 104;
}
bool IsDelete(int type) {
    return type == 102 || type == 105;
}

}  // namespace

TframBlogArchive::TframBlogArchive(QWidget* owner)
    : QWidget(owner),
      module_(std::make_unique<TdmBlogArchive>()),
      queue_(std::make_shared<TQueue>()) {
    setObjectName(QStringLiteral("framBlogArchive"));
    // Made before any observer is registered, because the callbacks need its handle to reach this
    // frame.
    window_ = std::make_unique<TMessageWindow>(
        [this](UINT msg, WPARAM w, LPARAM l) { return WndProc(msg, w, l); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new TJebDBTreeList(this);
    tree_->setObjectName(QStringLiteral("cxdbtlBlogArchive"));
    tree_->Bind(&module_->cdsBlogArchive, QStringLiteral("Id"), QStringLiteral("Pid"),
                {QStringLiteral("NodeTitle"), QStringLiteral("NodeImage")});
    tree_->Model()->SetRootValue(0);
    tree_->SetImages(
        [](const QVariant& image) {
            return image.isNull() ? QVariant() : TreeNodeIcon(image.toInt());
        },
        QStringLiteral("NodeImage"));
    tree_->setColumnHidden(1, true);
    tree_->SetShowHeaders(false);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->header()->setStretchLastSection(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(tree_);

    emptyPanel_ = new QWidget(this);
    emptyPanel_->setObjectName(QStringLiteral("lmdpnfNoBlogPost"));
    auto* panelLayout = new QVBoxLayout(emptyPanel_);
    emptyLabel_ = new QLabel(QStringLiteral("Not shared yet."), emptyPanel_);
    emptyLabel_->setObjectName(QStringLiteral("lblNoBlogPost"));
    emptyLabel_->setAlignment(Qt::AlignCenter);
    publish_ = new QPushButton(QStringLiteral("Share"), emptyPanel_);
    publish_->setObjectName(QStringLiteral("btnPublish"));
    panelLayout->addWidget(emptyLabel_);
    panelLayout->addWidget(publish_, 0, Qt::AlignHCenter);
    emptyPanel_->adjustSize();

    auto action = [this](QAction*& field, const char* name, const QString& caption,
                         const QString& hint) {
        field = new QAction(caption, this);
        field->setObjectName(QString::fromLatin1(name));
        field->setToolTip(hint);
        addAction(field);
    };
    action(acBrowseArchiveLink, "acBrowseArchiveLink", QStringLiteral("Browse"),
           QStringLiteral("Browse"));
    action(acCopyArhieveLink, "acCopyArhieveLink", QStringLiteral("&Copy URL to clipboard"),
           QStringLiteral("Copy URL to clipboard"));
    action(acDeleteBlog, "acDeleteBlog", QStringLiteral("Delete Diary Post"),
           QStringLiteral("Delete Diary Post"));
    action(acCancelTask, "acCancelTask", QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    action(acCancelAllTask, "acCancelAllTask", QStringLiteral("Cancel All"),
           QStringLiteral("Cancel All Task"));
    action(acRetryFailedTask, "acRetryFailedTask", QStringLiteral("Resume"),
           QStringLiteral("Resume"));
    action(acViewErrorDetails, "acViewErrorDetails", QStringLiteral("View Error Details"),
           QStringLiteral("View Error Details"));

    connect(acBrowseArchiveLink, &QAction::triggered, this, [this] { module_->ActivateFocused(); });
    connect(acCopyArhieveLink, &QAction::triggered, this, [this] { module_->CopyLink(); });
    connect(acDeleteBlog, &QAction::triggered, this, [this] { module_->DeleteFocused(); });
    connect(acCancelTask, &QAction::triggered, this, [this] { CancelFocused(); });
    connect(acRetryFailedTask, &QAction::triggered, this, [this] { RetryFocused(); });
    // The button passes 0 and no blog, while OnPublishDraft below passes 1 with the blog of the
    // draft.
    connect(publish_, &QPushButton::clicked, this, [this] {
        if (OnPublish)
            OnPublish(0, 0);
    });
    connect(tree_, &QTreeView::doubleClicked, this, [this] { module_->ActivateFocused(); });
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ContextMenuAt(at); });
    tree_->OnFocusedNodeChanged = [this] { UpdateActions(); };

    module_->OnPublishDraft = [this](int32_t blogId) {
        if (OnPublish)
            OnPublish(1, blogId);
    };
    // The title is fetched from the article when module_ asks, so a title changed since loading is
    // picked up; with no article it is empty.
    module_->GetArticleTitle = [this](QString& title) {
        title.clear();
        if (!article_)
            return;
        IPtr<IJovArticleTaskProperties> properties;
        article_->GetProperties(properties);
        if (properties)
            title = properties->GetTitle();
    };
    // The count is ignored, since UpdateEmptyPanel asks module_ itself whether it is empty.
    module_->OnCountChanged = [this](int) { UpdateEmptyPanel(); };
    UpdateEmptyPanel();
}

// The order matters. The window goes first, so that no waiting message runs WndProc on a frame
// that is coming apart; then the observer is removed. The tree is unbound last of the users of the
// dataset, because module_ is destroyed before the QWidget base deletes the child tree.
TframBlogArchive::~TframBlogArchive() {
    window_.reset();
    if (observing_ && KibPostArchiveJobs())
        KibPostArchiveJobs()->RemoveObserver(observer_);
    tree_->Bind(nullptr, {}, {}, {});
    article_.reset();
}

void TframBlogArchive::ShowArticleTask(IJovArticleTask* Article) {
    article_ = IPtr<IJovArticleTask>(Article);
    IPtr<IJovArticleTaskProperties> properties;
    if (article_)
        article_->GetProperties(properties);
    // Has to precede Reload, which looks up running tasks by module_'s article id.
    module_->SetArticleId(properties ? properties->GetArticleId() : 0);
    Reload();
    IKibPostArchiveJobs* jobs = KibPostArchiveJobs();
    // The observer is registered at most once per frame, with the article id of that moment; later
    // calls end here after reloading.
    if (!jobs || observing_)
        return;
    const HWND handle = window_->Handle();
    // The callbacks may run on other threads, so they capture the window handle and a weak
    // reference to the queue, not the frame. Once the frame has released the queue, lock() gives
    // null and the row is dropped.
    std::weak_ptr<TQueue> queue = queue_;
    auto enqueue = [queue, handle](const TKibArchiveJobRowRec& row) {
        const auto rows = queue.lock();
        if (!rows)
            return;
        {
            std::lock_guard lock(rows->lock);
            rows->rows.push_back(row);
        }
        // Posted after the inner scope has released the lock, so the UI thread does not wake up
        // just to wait for it.
        PostMessage(handle, WM_KIB_ARCHIVE_TASK_ROW);
    };
    IKibPostArchiveJobs::TCallbacks callbacks;
    callbacks.RowAdded = enqueue;
    callbacks.RowChanged = enqueue;
    // A single number fits into the message itself, so counts bypass the queue.
    callbacks.CountsChanged = [handle](int32_t count) {
        PostMessage(handle, WM_KIB_ARCHIVE_TASK_COUNTS, static_cast<WPARAM>(count));
    };
    observer_ = jobs->AddObserver(QStringLiteral("Post Archive"), module_->ArticleId(),
                                  std::move(callbacks));
    observing_ = true;
}

// Maps a status stored in the article's record to a node state, or to -1 for a status that gets no
// node. An unfinished status depends on the running task: 61 gives Updating with one and
// UpdateIncomplete without, and 60 gives Publishing or PublishIncomplete in the same way.
int TframBlogArchive::StateOfStoredStatus(int16_t Status, bool HasTask) {
    switch (Status) {
        case 0:
        case 10:
        case 11:
        case 13:
            return ArchiveState::Published;
        case 1:
        case 61:
        case 111:
            return HasTask ? ArchiveState::Updating : ArchiveState::UpdateIncomplete;
        case 4:
        case 60:
        case 110:
            return HasTask ? ArchiveState::Publishing : ArchiveState::PublishIncomplete;
        case 3:
        case 161:
        case 163:
            return ArchiveState::UpdateFailed;
        case 6:
        case 160:
            return ArchiveState::PublishFailed;
        default:
            return -1;
    }
}

bool TframBlogArchive::HasTask(int32_t BlogId) const {
    TKibBlogPostTaskInfoRec info;
    try {
        return module_->Publishing().GetPostInfo(module_->ArticleId(), BlogId, info);
    } catch (const EKibNotAvailable&) {
        // Without the blog service nothing is running for the article.
        qCDebug(lcCore) << "no blog task bookkeeping; blog" << BlogId << "has no task";
        return false;
    }
}

// Rebuilds the tree from the stored records. The nodes are gathered before the old ones are
// cleared, so an exception while reading leaves the shown tree as it was.
void TframBlogArchive::Reload() {
    TVeyBlogArchiveArray nodes;
    IPtr<IJovArticleTaskProperties> properties;
    if (article_)
        article_->GetProperties(properties);
    TJovPostPropertiesArray records;
    if (properties) {
        if (IPtr<IVeyBlogPostList> list = properties->GetBlogPostList())
            list->GetRecords(records);
    }
    for (const TJovPostPropertyInfoRec& record : records) {
        const int status = record.PostStatus;
        // These six codes are the ones for which StateOfStoredStatus looks at HasTask; the others
        // skip the lookup. A code added there with such a choice must be added here too, or it
        // will count as having no task.
        const bool asks = status == 1 || status == 61 || status == 111 || status == 4 ||
                          status == 60 || status == 110;
        const int state = StateOfStoredStatus(record.PostStatus, asks && HasTask(record.BlogId));
        if (state < 0)
            continue;
        TVeyBlogArchiveRec node;
        node.Id = module_->NextNegativeId();
        // A post hangs directly under its blog, so Pid is the blog id; FocusedPost reads it back
        // from there.
        node.Pid = record.BlogId;
        node.BlogId = record.BlogId;
        node.TaskType = record.PostType == 1 ? ArchiveNode::Page : ArchiveNode::Post;
        node.IsDraft = !record.PublishFlag;
        node.ValueLink = record.Permalink;
        node.State = static_cast<uint8_t>(state);
        if (state == ArchiveState::PublishFailed || state == ArchiveState::UpdateFailed) {
            // A reloaded failure gets this fixed text as message and details, whereas a live job
            // row brings its own error.
            node.Error.IsKnown = true;
            node.Error.Message = QStringLiteral("Unable to publish post");
            node.Error.Details = node.Error.Message;
        }
        nodes.append(node);
    }
    // Holds back the tree while the dataset is emptied and refilled, so it does not follow each
    // single change.
    tree_->BeginUpdate();
    module_->Clear();
    module_->AddNodes(nodes);
    UpdateEmptyPanel();
    tree_->EndUpdate();
    tree_->expandAll();
    UpdateActions();
}

// Shows the code on the blog's node and has it stored. A code without a case, such as 60 for a
// pending post, changes no node here but is still posted to StoreStatus, and a later Reload shows
// it as Publishing or PublishIncomplete.
void TframBlogArchive::ApplyStatusCode(int32_t BlogId, const QString& Link, TDateTime ScheduleTime,
                                       const TKibErrorInfoRec& Error, bool IsDraft, int16_t Code) {
    TdmBlogArchive& m = *module_;
    switch (Code) {
        case 10:
            m.SetPostState(BlogId, ArchiveState::PublishedNow, Link, IsDraft);
            break;
        case 11:
            m.SetPostState(BlogId, ArchiveState::Updated, Link, IsDraft);
            break;
        case 12:
            m.SetPostState(BlogId, ArchiveState::Deleted, QString(), false);
            break;
        case 110:
            m.SetPostState(BlogId, ArchiveState::Publishing, QString(), false);
            break;
        case 111:
            m.SetPostState(BlogId, ArchiveState::Updating, QString(), false);
            break;
        case 112:
            m.SetPostState(BlogId, ArchiveState::Deleting, QString(), false);
            break;
        case 160:
        case 161:
        case 162: {
            // Indexed by the code's distance from 160, so the order must follow the codes: 161
            // gives index 1, UpdateFailed. The two tables below work the same way from 300 and
            // 350.
            static const uint8_t states[] = {ArchiveState::PublishFailed,
                                             ArchiveState::UpdateFailed,
                                             ArchiveState::DeleteFailed};
            m.SetPostStateEx(BlogId, states[Code - 160], NoDateTime, Error, QString(), false);
            break;
        }
        case 211:
            // The one case that hands on ScheduleTime; the other calls of SetPostStateEx pass
            // NoDateTime.
            m.SetPostStateEx(BlogId, ArchiveState::Scheduled, ScheduleTime, Error, QString(),
                             false);
            break;
        case 300:
        case 301:
        case 302: {
            static const uint8_t states[] = {ArchiveState::PublishRemoved,
                                             ArchiveState::UpdateRemoved,
                                             ArchiveState::DeleteRemoved};
            m.SetPostStateEx(BlogId, states[Code - 300], NoDateTime, Error, QString(), false);
            break;
        }
        case 350:
        case 351:
        case 352: {
            // Cancelling an update, 351, leads back to Published, because the earlier post is
            // still there.
            static const uint8_t states[] = {ArchiveState::PublishCancelled,
                                             ArchiveState::Published,
                                             ArchiveState::DeleteCancelled};
            m.SetPostStateEx(BlogId, states[Code - 350], NoDateTime, Error, QString(), false);
            break;
        }
        default:
            break;
    }
    // Storing is put off to the window's procedure and so happens after this call has returned.
    // The code goes through uint16_t to keep its sign bits out of the upper half of LPARAM;
    // WndProc masks the low 16 bits and casts them back.
    PostMessage(window_->Handle(), WM_KIB_ARCHIVE_POST_STATUS, static_cast<WPARAM>(BlogId),
                static_cast<LPARAM>(static_cast<uint16_t>(Code)));
    // A node that a job brought may hang under a branch that was closed.
    tree_->expandAll();
    tree_->viewport()->update();
    UpdateEmptyPanel();
}

void TframBlogArchive::ApplyStatusCodeSimple(int32_t BlogId, const QString& Link, bool IsDraft,
                                             int16_t Code) {
    ApplyStatusCode(BlogId, Link, NoDateTime, {}, IsDraft, Code);
}

void TframBlogArchive::MarkPingsSending(int32_t BlogId) {
    module_->SetPingsSending(BlogId);
}

int TframBlogArchive::GetHalfRowCount() const {
    return module_->GetHalfRowCount();
}

int TframBlogArchive::GetPublishedBlogCount() const {
    return module_->PublishedBlogCount();
}

// Turns one job row into a status code and adjusts the pings node on the way. A code left at -1
// means that the post's state is neither changed nor stored through ApplyStatusCode.
void TframBlogArchive::ApplyJobRow(const TKibArchiveJobRowRec& Row) {
    const int type = Row.TaskType;
    const int32_t blog = Row.TargetId;
    const bool create = IsNewPost(type);
    const bool update = IsUpdate(type);
    const bool remove = IsDelete(type);
    if (!create && !update && !remove)
        return;
    TdmBlogArchive& m = *module_;
    int code = -1;
    switch (Row.Status) {
        case KibJobStatus::InProgress:
            // A delete has no pings to show, so it skips UpdatePings.
            if (remove) {
                code = 112;
                break;
            }
            m.UpdatePings(blog, ArchiveState::PingsWaiting, Row.Pings);
            code = create ? 110 : 111;
            break;
        case KibJobStatus::Failed:
            // The pings node goes when a create or update fails, as it does on cancelling below.
            if (!remove)
                m.RemoveNode(m.FindChild(blog, ArchiveNode::Pings), false);
            code = create ? 160 : update ? 161 : 162;
            break;
        case KibJobStatus::Done:
            code = create ? 10 : update ? 11 : 12;
            break;
        case KibJobStatus::Pending:
            // 60 and 61 have no case in ApplyStatusCode: they leave the node alone and are just
            // stored.
            code = create ? 60 : update ? 61 : 62;
            break;
        case KibJobStatus::Scheduled:
            code = remove ? -1 : 211;
            break;
        case KibJobStatus::Cancelled:
            if (!remove)
                m.RemoveNode(m.FindChild(blog, ArchiveNode::Pings), false);
            code = create ? 350 : update ? 351 : 352;
            break;
        case KibJobStatus::Removed:
            code = create ? 300 : update ? 301 : 302;
            break;
        case KibJobStatus::PublishedSubTasksFollow:
            // The post itself is done while its pings are still to be sent, so a create already
            // counts as published with code 10 and its pings show as sending. An update reports 11
            // and leaves the pings as they are.
            if (create) {
                m.SetPingsSending(blog);
                code = 10;
            } else if (update) {
                code = 11;
            }
            break;
        case KibJobStatus::Completed:
            // The post's state was set by an earlier row; here the pings are marked as sent and
            // code stays at -1.
            if (!remove)
                m.SetPingsSent(blog);
            break;
        case KibJobStatus::Aborted:
            // An aborted create takes its whole branch out of the tree and stores nothing, as code
            // stays at -1. An aborted update falls back to the published post with code 11 and
            // loses its pings node.
            if (create) {
                m.SetPostStatus(blog, -1);
                m.RemoveBlogBranch(blog);
            } else if (update) {
                m.SetPostStatus(blog, 11);
                m.RemoveNode(m.FindChild(blog, ArchiveNode::Pings), false);
                code = 11;
            }
            break;
        default:
            break;
    }
    // Comes before the check of code, because cases that leave it at -1 may have removed nodes,
    // and the tree may now be empty.
    UpdateEmptyPanel();
    if (code < 0)
        return;
    if (remove) {
        ApplyStatusCode(blog, QString(), NoDateTime, Row.Error, false, static_cast<int16_t>(code));
        return;
    }
    // The record holds a publish flag, while the node wants the opposite, a draft flag.
    ApplyStatusCode(blog, Row.Permalink, Row.StartTime, Row.Error, !Row.PublishFlag,
                    static_cast<int16_t>(code));
}

// Writes a status into the article's record for the blog, making the record when there is none.
// step notes how far the work got: if DeleteByBlogId or FindByBlogId throws for blog 7, the
// message ends in "(Failed at: 3; DBBlogListId: 7)".
void TframBlogArchive::StoreStatus(int32_t BlogId, int16_t Code) {
    int step = 1;
    try {
        IPtr<IJovArticleTaskProperties> properties;
        if (article_)
            article_->GetProperties(properties);
        step = 2;
        if (!properties)
            return;
        IPtr<IVeyBlogPostList> list = properties->GetBlogPostList();
        step = 3;
        if (!list)
            return;
        // Code 12 means deleted: the record is removed instead of marked, so the next Reload has
        // no node to build for it.
        if (Code == 12) {
            list->DeleteByBlogId(BlogId);
            return;
        }
        IPtr<IVeyBlogPostInfo> record = list->FindByBlogId(BlogId);
        step = 4;
        if (!record) {
            const int32_t index = list->AddNew(module_->ArticleId(), BlogId);
            step = 5;
            record = list->GetItem(index);
        }
        step = 6;
        record->SetPostStatus(Code);
    } catch (const std::exception& e) {
        // Thrown again under the original class name, so the kind of error is kept while step and
        // blog are added to its text.
        throw Exception(
            ExceptionMessage(e) +
                QStringLiteral("(Failed at: %1; DBBlogListId: %2)").arg(step).arg(BlogId),
            ExceptionClassName(e));
    }
}

intptr_t TframBlogArchive::WndProc(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    switch (Msg) {
        case WM_KIB_ARCHIVE_POST_STATUS:
            StoreStatus(static_cast<int32_t>(WParam),
                        static_cast<int16_t>(static_cast<uint16_t>(LParam & 0xFFFF)));
            return 0;
        case WM_KIB_ARCHIVE_TASK_ROW:
            DrainRows();
            return 0;
        case WM_KIB_ARCHIVE_TASK_COUNTS:
            if (OnActiveTaskCount)
                OnActiveTaskCount(static_cast<int32_t>(WParam));
            return 0;
        default:
            return 0;
    }
}

// Takes all waiting rows in one swap and applies them in order of arrival, without the lock, so
// other threads can go on adding. Three rows post three messages; if the first drains all three,
// the other two find an empty queue and do nothing.
void TframBlogArchive::DrainRows() {
    std::vector<TKibArchiveJobRowRec> rows;
    {
        std::lock_guard lock(queue_->lock);
        rows.swap(queue_->rows);
    }
    for (const TKibArchiveJobRowRec& row : rows)
        ApplyJobRow(row);
}

// Gives the blog of the focused post or page. For an empty tree or another kind of node it returns
// false and leaves BlogId unchanged.
bool TframBlogArchive::FocusedPost(int32_t& BlogId) {
    TVeyBlogArchiveRec node;
    module_->GetFocusedNode(node);
    if (module_->IsEmpty() ||
        (node.TaskType != ArchiveNode::Post && node.TaskType != ArchiveNode::Page))
        return false;
    BlogId = node.Pid;
    return true;
}

void TframBlogArchive::CancelFocused() {
    int32_t blogId = 0;
    if (!FocusedPost(blogId))
        return;
    IKibPostArchiveJobs* jobs = KibPostArchiveJobs();
    // If there is no job service, or it reports that it cancelled nothing, the branch is removed
    // directly. After a successful cancel the tree is left as it is here.
    if (!jobs || !jobs->CancelJob(module_->ArticleId(), blogId))
        module_->RemoveBlogBranch(blogId);
}

void TframBlogArchive::RetryFocused() {
    int32_t blogId = 0;
    if (!FocusedPost(blogId))
        return;
    if (IKibPostArchiveJobs* jobs = KibPostArchiveJobs())
        (void)jobs->RetryJob(module_->ArticleId(), blogId);
}

void TframBlogArchive::ContextMenuAt(const QPoint& viewportPoint) {
    if (!OnContextMenu)
        return;
    const QModelIndex index = tree_->indexAt(viewportPoint);
    if (!index.isValid())
        return;
    // Focus must move to the clicked node first, because GetFocusedNode and the menu's actions
    // work on the focused node, not on the clicked point.
    tree_->setCurrentIndex(index);
    TVeyBlogArchiveRec node;
    module_->GetFocusedNode(node);
    // Relies on the order of the ArchiveNode values: nodes below Post get no menu, and from Post
    // on the state chooses it.
    const int kind = node.TaskType >= ArchiveNode::Post
                         ? TdmBlogArchive::MenuKindOfState(node.State)
                         : kArchiveMenuNone;
    if (kind != kArchiveMenuNone)
        OnContextMenu(static_cast<uint8_t>(kind));
}

// Runs when the focus moves and after each update of the panel, since a job can give the focused
// post a link or change its state without moving the focus.
void TframBlogArchive::UpdateActions() {
    const bool link = module_->HasLink();
    acBrowseArchiveLink->setEnabled(link);
    acCopyArhieveLink->setEnabled(link);
    acDeleteBlog->setEnabled(module_->CanDeleteFocused());
}

void TframBlogArchive::UpdateEmptyPanel() {
    const bool empty = module_->IsEmpty();
    emptyPanel_->setVisible(empty);
    if (empty) {
        emptyPanel_->adjustSize();
        // The panel is in no layout, so it is centred by hand, after adjustSize has settled the
        // size the sum uses. A resize has to come through here again, as resizeEvent sees to.
        emptyPanel_->move((width() - emptyPanel_->width()) / 2,
                          (height() - emptyPanel_->height()) / 2);
        emptyPanel_->raise();
    }
    UpdateActions();
}

void TframBlogArchive::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateEmptyPanel();
}
