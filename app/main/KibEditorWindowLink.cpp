/*
 * Supplies the article editor window with parts from other areas: side frames, the template blog
 * tree, shared emoticon and symbol grids, the hyperlink dialog and the list of publish jobs.
 * LinkKibEditorWindow hands them over as hooks, so the window asks for a frame by kind and gets
 * null when none can be made. A frame wraps a child widget: AttachTask or LoadProperties brings
 * the article in, SaveProperties writes it back, and OnChange reports edits. Publish jobs pass
 * through one program-wide adapter to the network task manager's list, which is looked up at each
 * call because it can vanish.
 */
#include "KibEditorWindowLink.h"

#include "EditorWindowLog.h"
#include "FbDatabase.h"
#include "HarrowinIntf.h"
#include "JebImageGridViewClass.h"
#include "JebSymbolGridView.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibAppPathController.h"
#include "KibComposition.h"
#include "KibDataArticle.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataArticleTag.h"
#include "KibDataBlogArchive.h"
#include "KibDataHTMLProperty.h"
#include "KibDataMainFunction.h"
#include "KibDataMyArticle.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibDataType.h"
#include "KibDlgHTMLPropertyEditor.h"
#include "KibDlgHyperlinkEditor.h"
#include "KibDummyMain.h"
#include "KibFrameArticleTag.h"
#include "KibFrameArticleWPPageProperties.h"
#include "KibFrameBlogArchive.h"
#include "KibFrameBlogArchiveBrowser.h"
#include "KibFrameMyComment.h"
#include "KibFrameRecentArticle.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibFrameVisitorComment.h"
#include "KibFrameWebSearchTextBox.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibPostArchiveJobs.h"
#include "KibProgramPublishing.h"
#include "KibRoTaskManager.h"
#include "KibSearchTypes.h"
#include "KibWizardLinkArchive.h"
#include "LannixBlogListIntf.h"
#include "LannixIntf.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <mutex>

namespace {

// The information pane's tag view: the article's tags ticked in the
// library's tag tree.
class TKibEditorTagFrame final : public IKibEditorPaneFrame {
public:
    explicit TKibEditorTagFrame(QWidget* parent) : view_(new TframArticleTagView(parent, true)) {
        view_->SetShowRoot(false);
        view_->SetShowHeaders(false);
        view_->SetShowDeleteColumn(false);
        view_->SetShowSelection(true);
        view_->BindFields();
        view_->ShowUserTagsOnly();
        view_->OnSelectionChanged = [this](bool) {
            // The window can set OnChange only after it has the frame, so the callback is read at
            // each change and may still be empty.
            if (OnChange)
                OnChange();
        };
    }
    // The widget belongs to its Qt parent as well as to this frame, so it is held in a QPointer:
    // if the parent goes first, the pointer is null and nothing is deleted twice. The other frames
    // here follow the same pattern.
    ~TKibEditorTagFrame() override { delete view_.data(); }

    QWidget* Widget() override { return view_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties& properties) override {
        view_->SetSelectedTags(properties.GetTags());
    }
    void SaveProperties(IJovArticleTaskProperties& properties) override {
        // The whole ticked set replaces the article's tags, so a tag unticked since the load is
        // removed by the save.
        TVeyTagInfoArray tags;
        view_->GetSelectedTags(tags);
        properties.SetTags(tags);
    }
    void SetNameFilter(const QString& text) override { view_->SetNameFilter(text); }
    int AddTag(const QString& name) override { return view_->AddTag(name); }

    [[nodiscard]] TframArticleTagView* View() const { return view_; }

private:
    QPointer<TframArticleTagView> view_;
};

// The web search box at the right of the title: Enter or the search button
// searches with the engine the box shows; the engine button asks for the
// engine menu.
class TKibTitleSearchBox final : public IKibEditorPaneFrame {
public:
    explicit TKibTitleSearchBox(QWidget* parent) : box_(new TframWebSearchTextBox(parent)) {
        box_->TextBox()->setMinimumWidth(180);
        box_->OnEngineMenu = [this](int x, int y) {
            if (OnEngineMenu)
                OnEngineMenu(QPoint(x, y));
        };
        box_->OnSearch = [this](const QString& text, const TKibSearchEngineInfoRec& engine) {
            if (OnSearchRequest)
                OnSearchRequest(text, static_cast<int16_t>(engine.Index));
        };
    }
    ~TKibTitleSearchBox() override { delete box_.data(); }

    QWidget* Widget() override { return box_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties&) override {}
    void SaveProperties(IJovArticleTaskProperties&) override {}
    void SetSearchEngine(int16_t engine) override { box_->SetSearchEngine(engine); }
    int16_t SearchEngine() override { return static_cast<int16_t>(box_->GetSearchEngine().Index); }

private:
    QPointer<TframWebSearchTextBox> box_;
};

// The backstage "Recent" page: the recently edited entries; a double click
// opens one.
class TKibRecentFrame final : public IKibEditorPaneFrame {
public:
    explicit TKibRecentFrame(QWidget* parent) : frame_(new TframRecentArticle(parent)) {}
    ~TKibRecentFrame() override { delete frame_.data(); }

    QWidget* Widget() override { return frame_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties&) override {}
    void SaveProperties(IJovArticleTaskProperties&) override {}

private:
    QPointer<TframRecentArticle> frame_;
};

// Gives null for no task or for one without IJovArticleTask. The pointer is borrowed: the
// reference taken here ends with the function, so callers store the task first and keep it alive
// while a frame uses the result.
IJovArticleTask* ArticleTaskOf(const IPtr<IJovArticleTaskUI>& task) {
    IPtr<IJovArticleTask> article;
    if (task)
        (void)Supports<IJovArticleTask>(task, article);
    return article.get();
}

// The "Comment" group's ping servers of the entry ("My Comment").
class TKibMyCommentFrame final : public IKibEditorPaneFrame {
public:
    explicit TKibMyCommentFrame(QWidget* parent) : frame_(new TframMyComment(parent)) {
        frame_->OnChanged = [this] {
            if (OnChange)
                OnChange();
        };
    }
    ~TKibMyCommentFrame() override { delete frame_.data(); }

    QWidget* Widget() override { return frame_; }
    void AttachTask(IJovArticleTaskUI& task) override {
        task_ = IPtr<IJovArticleTaskUI>(&task);
        frame_->LoadFromArticle(ArticleTaskOf(task_));
    }
    void LoadProperties(IJovArticleTaskProperties&) override {}
    void SaveProperties(IJovArticleTaskProperties& properties) override {
        // With no task attached the frame was never filled, and saving would replace the entry's
        // ping servers with whatever the unfilled frame gives.
        if (!task_)
            return;
        TVeyArticlePingServerInfoArray servers;
        frame_->GetPingServers(servers);
        properties.SetPingServers(servers);
    }

private:
    QPointer<TframMyComment> frame_;
    IPtr<IJovArticleTaskUI> task_;
};

// "Visitor Comment": may visitors comment and ping; 255 in the entry keeps
// the blog's own setting.
class TKibVisitorCommentFrame final : public IKibEditorPaneFrame {
public:
    explicit TKibVisitorCommentFrame(QWidget* parent) : frame_(new TframVisitorComment(parent)) {
        frame_->OnChange = [this] {
            if (OnChange && !loading_)
                OnChange();
        };
    }
    ~TKibVisitorCommentFrame() override { delete frame_.data(); }

    QWidget* Widget() override { return frame_; }
    void AttachTask(IJovArticleTaskUI&) override {}
    void LoadProperties(IJovArticleTaskProperties& properties) override {
        // Setting the two choices can make the frame report a change; the flag holds those reports
        // back, so that opening an entry does not count as an edit.
        loading_ = true;
        frame_->SetAllowComment(CodeOf(properties.GetAllowComment()));
        frame_->SetAllowPing(CodeOf(properties.GetAllowPing()));
        loading_ = false;
    }
    void SaveProperties(IJovArticleTaskProperties& properties) override {
        properties.SetAllowComment(ValueOf(frame_->GetAllowComment()));
        properties.SetAllowPing(ValueOf(frame_->GetAllowPing()));
    }

private:
    // 255 is the stored byte for the blog's own setting and -1 is the frame's code for it. Loading
    // 255 gives -1 and saving -1 gives 255 again, while 0 or 1 passes unchanged both ways.
    static int16_t CodeOf(uint8_t value) { return value == 255 ? -1 : value; }
    static uint8_t ValueOf(int16_t code) { return code < 0 ? 255 : static_cast<uint8_t>(code); }

    QPointer<TframVisitorComment> frame_;
    bool loading_ = false;
};

// The "WordPress" group's page properties of the entry.
class TKibPagePropertiesFrame final : public IKibEditorPaneFrame {
public:
    explicit TKibPagePropertiesFrame(QWidget* parent)
        : frame_(new TframArticleWPPageProperties(parent)) {
        frame_->SetPublishing(&KibProgramPublishing());
        frame_->OnChanged = [this] {
            if (OnChange)
                OnChange();
        };
    }
    ~TKibPagePropertiesFrame() override { delete frame_.data(); }

    QWidget* Widget() override { return frame_; }
    void AttachTask(IJovArticleTaskUI& task) override {
        task_ = IPtr<IJovArticleTaskUI>(&task);
        frame_->ShowArticleTask(ArticleTaskOf(task_));
    }
    void LoadProperties(IJovArticleTaskProperties&) override {}
    void SaveProperties(IJovArticleTaskProperties&) override {
        // The frame writes to the article it was shown in AttachTask, not to the properties passed
        // here, so without a task there is nothing to apply.
        if (task_)
            frame_->ApplyToArticle();
    }

private:
    QPointer<TframArticleWPPageProperties> frame_;
    IPtr<IJovArticleTaskUI> task_;
};

// The information pane's "Web Diary Archive": the blogs the entry is posted
// to, following the entry's jobs. A new entry gets its id on its first save;
// the list is then made again for that id, since it follows one entry.
class TKibArchiveFrame final : public IKibEditorPaneFrame {
public:
    // The window gets the holder as the frame's widget, so the archive inside can be deleted and
    // made again while the window's pointer stays valid.
    explicit TKibArchiveFrame(QWidget* parent) : holder_(new QWidget(parent)) {
        holder_->setObjectName(QStringLiteral("pnlBlogArchive"));
        auto* layout = new QVBoxLayout(holder_);
        layout->setContentsMargins(0, 0, 0, 0);
        MakeArchive();
    }
    ~TKibArchiveFrame() override { delete holder_.data(); }

    QWidget* Widget() override { return holder_; }
    void AttachTask(IJovArticleTaskUI& task) override {
        task_ = IPtr<IJovArticleTaskUI>(&task);
        articleId_ = ArticleIdOf(task);
        archive_->ShowArticleTask(ArticleTask());
    }
    void LoadProperties(IJovArticleTaskProperties&) override {}
    void SaveProperties(IJovArticleTaskProperties&) override {}
    void ArticleSaved() override {
        // If a new entry is attached with id 0 and its first save gives it 42, the two differ and
        // the list is rebuilt. Later saves find 42 on both sides and leave the list as it is.
        if (!task_ || ArticleIdOf(*task_) == articleId_)
            return;
        articleId_ = ArticleIdOf(*task_);
        // Deleting the widget also takes it out of the holder's layout and clears the QPointer;
        // MakeArchive then adds the new one to the same layout.
        delete archive_.data();
        MakeArchive();
        archive_->ShowArticleTask(ArticleTask());
    }
    void ReloadPosts() override {
        if (archive_)
            archive_->Reload();
    }
    int Count() override { return archive_ ? archive_->GetPublishedBlogCount() : 0; }
    // The caption is the whole key, compared exactly and with its ampersand, so a renamed menu
    // entry stops matching; an unknown caption does nothing.
    void RunArchiveAction(const QString& caption) override {
        if (!archive_)
            return;
        QAction* action = nullptr;
        if (caption == QLatin1String("Browse"))
            action = archive_->acBrowseArchiveLink;
        else if (caption == QLatin1String("Delete Post"))
            action = archive_->acDeleteBlog;
        else if (caption == QLatin1String("&Copy link to clipboard"))
            action = archive_->acCopyArhieveLink;
        else if (caption == QLatin1String("Retry"))
            action = archive_->acRetryFailedTask;
        else if (caption == QLatin1String("Cancel Task"))
            action = archive_->acCancelTask;
        if (action && action->isEnabled())
            action->trigger();
    }

    [[nodiscard]] TframBlogArchive* Archive() const { return archive_; }

private:
    static int32_t ArticleIdOf(IJovArticleTaskUI& task) {
        IPtr<IJovArticleTaskProperties> properties;
        task.GetProperties(properties);
        return properties ? properties->GetArticleId() : 0;
    }
    [[nodiscard]] IJovArticleTask* ArticleTask() const {
        IPtr<IJovArticleTask> article;
        if (task_)
            (void)Supports<IJovArticleTask>(task_, article);
        return article.get();
    }
    // Called by the constructor and again after the first save, so what the archive needs is wired
    // here; a callback set elsewhere would be lost with the old widget.
    void MakeArchive() {
        archive_ = new TframBlogArchive(holder_);
        archive_->Module().SetPublishing(&KibProgramPublishing());
        holder_->layout()->addWidget(archive_);
        archive_->OnPublish = [this](uint8_t kind, int32_t blogId) {
            if (OnPublishRequest)
                OnPublishRequest(kind == 1, blogId);
        };
        archive_->OnContextMenu = [this](uint8_t kind) {
            if (OnMenuRequest)
                OnMenuRequest(kind);
        };
        archive_->OnActiveTaskCount = [this](int32_t count) {
            if (OnRunningTasks)
                OnRunningTasks(count);
        };
    }

    QPointer<QWidget> holder_;
    QPointer<TframBlogArchive> archive_;
    IPtr<IJovArticleTaskUI> task_;
    int32_t articleId_ = 0;
};

// The task manager's job list as the archives see it. The list is looked up
// on every call: it comes and goes with the task manager.
class TKibArchiveJobList final : public IKibPostArchiveJobs {
public:
    // Zero is the answer for no observer, either because no list exists or because the entry has
    // no id yet; real keys start at 1, as lastKey_ is raised before use.
    int AddObserver(const QString& Name, int32_t ArticleId, TCallbacks Callbacks) override {
        TdmRoTaskTaskMaintenance* list = List();
        if (!list || ArticleId <= 0)
            return 0;
        TKibRoTaskStatusUpdateObserver* observer = list->AddStatusObserver();
        observer->Name = Name;
        observer->SetFilter(ArticleId, 1);
        // The callbacks are copied into the observer, which outlives this call, and each may be
        // empty.
        observer->OnTaskAdded = [added = Callbacks.RowAdded](const TKibRoTaskTaskInfoRec& job) {
            if (added)
                added(RowOf(job));
        };
        observer->OnTaskChanged = [changed =
                                       Callbacks.RowChanged](const TKibRoTaskTaskInfoRec& job) {
            if (changed)
                changed(RowOf(job));
        };
        observer->OnCountsChanged = [counts =
                                         Callbacks.CountsChanged](const TKibRoTaskCountRec& c) {
            if (counts)
                counts(c.InProgress);
        };
        std::lock_guard lock(lock_);
        const int key = ++lastKey_;
        observers_[key] = {observer, list, ArticleId};
        return key;
    }
    void RemoveObserver(int Key) override {
        // The entry is copied out and erased under the lock, and the list is called after the lock
        // is released, so the list's own code does not run while it is held. A key that is 0,
        // unknown or already removed returns at once, so a second removal does nothing.
        TEntry entry;
        {
            std::lock_guard lock(lock_);
            const auto found = observers_.find(Key);
            if (found == observers_.end())
                return;
            entry = found->second;
            observers_.erase(found);
        }
        // A list that went away took its observers with it.
        if (entry.List == List())
            entry.List->RemoveStatusObserver(entry.Observer);
    }
    // False means that the list is gone or that the observer did not cancel a job.
    bool CancelJob(int32_t ArticleId, int32_t BlogId) override {
        bool done = false;
        WithObserver(ArticleId, [&](TKibRoTaskStatusUpdateObserver& observer) {
            done = observer.CancelTask(ArticleId, BlogId);
        });
        return done;
    }
    bool RetryJob(int32_t ArticleId, int32_t BlogId) override {
        bool done = false;
        WithObserver(ArticleId, [&](TKibRoTaskStatusUpdateObserver& observer) {
            observer.RetryTask(ArticleId, BlogId);
            // True says only that a list was there to take the request; whether the job really
            // starts again is not known here.
            done = true;
        });
        return done;
    }

private:
    struct TEntry {
        // Made and removed by List; not to be deleted here.
        TKibRoTaskStatusUpdateObserver* Observer = nullptr;
        // Compared with the current list before use, because it may point to a list that has been
        // destroyed.
        TdmRoTaskTaskMaintenance* List = nullptr;
        int32_t ArticleId = 0;
    };

    static TdmRoTaskTaskMaintenance* List() {
        TdmRoTaskManager* manager = dmRoTaskManager();
        return manager ? manager->TaskList() : nullptr;
    }

    // Copies what the archive needs out of the job, so the row does not hold on to the job's data.
    static TKibArchiveJobRowRec RowOf(const TKibRoTaskTaskInfoRec& job) {
        TKibArchiveJobRowRec row;
        row.TaskType = job.TaskType;
        row.Status = job.Status;
        row.TargetId = job.TargetID;
        row.SourceId = job.SourceID;
        row.StartTime = job.StartTime;
        if (const TKibRoTaskSpecializeDataInfo* data = job.SpecializeData) {
            row.Error.ErrorType = data->ErrorType;
            row.Error.IsKnown = data->ErrorKnown;
            row.Error.Message = data->BriefMessage;
            row.Error.Details = data->DetailedMessage;
        }
        // A job without special data, or of another kind than publishing, makes the cast give
        // null; the publish fields then keep their defaults.
        if (const auto* post =
                dynamic_cast<const TKibRoTaskPublishBlogPostDataInfo*>(job.SpecializeData)) {
            row.PublishFlag = post->Publish;
            row.Permalink = post->Permalink;
            // value(i) gives an empty name when the names run short: with three ids and two names
            // the third ping keeps its id and gets an empty name, where a plain index would run
            // past the end.
            for (int i = 0; i < post->PingProviderIds.size(); ++i)
                row.Pings.append({post->PingProviderIds[i], post->PingProviderNames.value(i)});
        }
        return row;
    }

    template <class Work>
    void WithObserver(int32_t ArticleId, Work work) {
        TdmRoTaskTaskMaintenance* list = List();
        if (!list)
            return;
        // Cancel and retry are offered by an observer, so one is borrowed for the length of the
        // call and removed again. Without the list the work is not run, and the caller's result
        // stays false.
        TKibRoTaskStatusUpdateObserver* observer = list->AddStatusObserver();
        observer->SetFilter(ArticleId, 1);
        work(*observer);
        list->RemoveStatusObserver(observer);
    }

    std::mutex lock_;
    int lastKey_ = 0;
    std::map<int, TEntry> observers_;
};

TKibArchiveJobList& ArchiveJobList() {
    // Static, because SetKibPostArchiveJobs is given its address, which must stay valid after the
    // linking function returns.
    static TKibArchiveJobList jobs;
    return jobs;
}

// ---- the shared mood, weather and symbol grids ----

struct TKibEmoticonEntry {
    // Also the key of the emoticon's row in the store's emotion-icon table.
    int32_t Id = 0;
    QString Name;
    QString Shortcut;
    QByteArray Picture;  // PNG
};

// The moods are the built-in group (type 1), the weather the second one
// (type 2).
QList<TKibEmoticonEntry> EmoticonEntries(bool weather) {
    // A failure to get the pictures is only logged and leaves images null; the result is then an
    // empty list, and so an empty grid.
    IPtr<IHarrowinIntf> images;
    try {
        GetImageRes(images);
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "No emoticon pictures:" << error.what();
    }
    QList<TKibEmoticonEntry> entries;
    if (!images)
        return entries;
    THarrowinEmoticonArray group;
    if (weather)
        images->GetSecondEmoticons(0, group);
    else
        images->GetBuiltInEmoticons(0, group);
    for (const IPtr<IHarrowinEmoticon>& entry : group) {
        if (!entry)
            continue;
        TKibEmoticonEntry item;
        item.Id = entry->GetId();
        item.Name = entry->GetNames().value(0);
        item.Shortcut = entry->GetShortcut();
        // The buffer writes straight into item.Picture, so the picture has to be fetched before
        // the item is appended.
        QBuffer picture(&item.Picture);
        picture.open(QIODevice::WriteOnly);
        entry->GetPicture(&picture);
        entries.append(item);
    }
    return entries;
}

// An article's mood and weather refer to the store's emotion-icon rows:
// every emoticon of the grids gets its row, once per store.
void EnsureEmotionIconRows(bool weather) {
    TdmTavrickDB* database = dmTavrickDB();
    // Returns before the key is remembered, so a later request tries again once a store is
    // connected.
    if (!database || !database->Connection().Connected())
        return;
    const int16_t type = weather ? 2 : 1;
    static QSet<QString> filled;
    // The key joins the database path and the type, so in one program run a store is filled once
    // for moods and once for weather, and a switch to another store fills that one too.
    const QString key = database->Connection().DatabasePath() + QString::number(type);
    if (filled.contains(key))
        return;
    const QList<TKibEmoticonEntry> entries = EmoticonEntries(weather);
    try {
        TFbConnection& connection = database->Connection();
        TFbQuery file(connection);
        file.SetSQL(
            QStringLiteral("select CVKDFT_ID from JEB_VKD_FILE_TYPE where "
                           "lower(CVKDFT_FILE_EXT) = 'png'"));
        file.Open();
        // An invalid value stands for no png row; the insert then falls back to file type 4.
        const QVariant png = file.Eof() ? QVariant() : file.Field(0);
        for (const TKibEmoticonEntry& entry : entries) {
            TFbQuery exists(connection);
            exists.SetSQL(QStringLiteral(
                "select count(*) from JEB_VKD_EMOTION_ICON where CVKDEI_ID = :CVKDEI_ID"));
            exists.SetParam(QStringLiteral("CVKDEI_ID"), entry.Id);
            exists.Open();
            // Rows that exist are left as they are, so a new program run adds just what is missing
            // and does not insert an id that is already there.
            if (!exists.Eof() && exists.Field(0).toInt() > 0)
                continue;
            // The whole shortcut is turned round before it is cut below. A shortcut "abcdefghi" is
            // stored whole, being under 14 characters, while its reverse "ihgfedcba" is cut to
            // "ihgfedc", the last seven characters read backwards.
            QString reverse = entry.Shortcut;
            std::reverse(reverse.begin(), reverse.end());
            TFbQuery insert(connection);
            insert.SetSQL(QStringLiteral(
                "insert into JEB_VKD_EMOTION_ICON (CVKDEI_ID, CVKDEI_ICON, CVKDEI_NAME, "
                "CVKDEI_TYPE, CVKDEI_SHORTCUT, CVKDEI_REVERSE_SHORTCUT, CVKDEI_IMAGE_THUMBNAIL, "
                "CVKDEI_IMAGE_GUID, CVKDEI_CVKDFT_ID) values (:CVKDEI_ID, :CVKDEI_ICON, "
                ":CVKDEI_NAME, :CVKDEI_TYPE, :CVKDEI_SHORTCUT, :CVKDEI_REVERSE_SHORTCUT, "
                ":CVKDEI_ICON, :CVKDEI_IMAGE_GUID, :CVKDEI_CVKDFT_ID)"));
            insert.SetParam(QStringLiteral("CVKDEI_ID"), entry.Id);
            // Bound once but used twice: the statement puts the same picture into the icon and the
            // thumbnail column.
            insert.SetParam(QStringLiteral("CVKDEI_ICON"), entry.Picture);
            insert.SetParam(QStringLiteral("CVKDEI_NAME"), entry.Name.left(50));
            insert.SetParam(QStringLiteral("CVKDEI_TYPE"), int(type));
            insert.SetParam(QStringLiteral("CVKDEI_SHORTCUT"), entry.Shortcut.left(14));
            insert.SetParam(QStringLiteral("CVKDEI_REVERSE_SHORTCUT"), reverse.left(7));
            // Id128 writes the 32 hex digits without braces or hyphens.
            insert.SetParam(QStringLiteral("CVKDEI_IMAGE_GUID"),
                            QUuid::createUuid().toString(QUuid::Id128).toUpper());
            insert.SetParam(QStringLiteral("CVKDEI_CVKDFT_ID"), png.isValid() ? png : QVariant(4));
            insert.Execute();
        }
        // The rows go in as one group: the commit follows the last insert, and the key is
        // remembered only after the commit, so an error in a query or in the commit means another
        // try at the next request.
        connection.Transaction().CommitRetaining();
        filled.insert(key);
    } catch (const std::exception& error) {
        // The grid still works; only a mood or weather cannot be stored.
        qCWarning(lcEditorWindow) << "The emotion icons were not stored:" << error.what();
        try {
            // Takes back rows inserted before the failure. The rollback can raise as well, for
            // instance on a lost connection, hence its own try: the caller still has a grid to
            // return.
            database->Connection().Transaction().RollbackRetaining();
        } catch (const std::exception& again) {
            qCWarning(lcEditorWindow) << "No rollback:" << again.what();
        }
    }
}

TframEmoticonGrid* MakeEmoticonGrid(bool weather) {
    auto* grid = new TframEmoticonGrid;
    grid->setObjectName(weather ? QStringLiteral("framWeatherGrid")
                                : QStringLiteral("framMoodGrid"));
    TJebImageGridView* view = grid->Grid();
    view->SetCellWidth(28);
    view->SetCellHeight(28);
    view->SetHorzImageType(forHorzImageCount);
    // Eight columns of cells 28 wide take 224 across, whatever the number of emoticons.
    view->SetHorzImageCount(8);
    view->SetAutoSize(true);
    TJebIGVImagesArray images;
    for (const TKibEmoticonEntry& entry : EmoticonEntries(weather)) {
        TJebIGVImagesRec image;
        image.Info.Id = entry.Id;
        image.Info.Caption = entry.Name;
        image.Info.Description = entry.Shortcut;
        image.Picture = entry.Picture;
        images.append(image);
    }
    // The grid counts from 0, with mood 0 and weather 1, while the store's types for the same two
    // are 1 and 2.
    grid->SetEmoticons(weather ? 1 : 0, images);
    return grid;
}

// Widgets go before the application object does.
template <class Widget>
Widget* UntilQuit(Widget* widget) {
    // The widget is also the connection's context, so if it is deleted earlier the connection goes
    // with it and it is not deleted twice.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, widget, [widget] { delete widget; });
    return widget;
}

// The grids live as long as the program and are lent to every window.
TframEmoticonGrid* SharedEmoticonGrid(bool weather) {
    static QPointer<TframEmoticonGrid> grids[2];
    // Slot 0 holds the moods, slot 1 the weather. If a grid was deleted meanwhile, for example
    // along with a parent that had adopted it, its QPointer is null and a new one is made.
    QPointer<TframEmoticonGrid>& grid = grids[weather ? 1 : 0];
    if (!grid)
        grid = UntilQuit(MakeEmoticonGrid(weather));
    // Runs at every request, not only when the grid is made: the store may have been closed then
    // or be another one now. The remembered keys let repeats return early.
    EnsureEmotionIconRows(weather);
    return grid;
}

TframSymbols* SharedSymbolGrid() {
    static QPointer<TframSymbols> symbols;
    if (!symbols)
        symbols = UntilQuit(new TframSymbols);
    return symbols;
}

// Blog list types: 5 is the built-in page, whose template ships with the
// program.
constexpr uint8_t kBuiltInPageType = 5;
constexpr uint8_t kTemplateListKind = 15;

// The preview page's blog list; a blog's template is its folder's
// "index.htm" once downloaded.
class TKibTemplateBlogTree final : public IKibTemplateBlogTree {
public:
    TKibTemplateBlogTree(QWidget* parent, QString templateRoot)
        : tree_(new TframSelectBlogListTree(parent)), root_(std::move(templateRoot)) {
        TKibBlogListTreeViewOptions options;
        options.ColumnHeaders = false;
        options.Border = false;
        tree_->SetViewOptions(options);
        tree_->SetSelectionColumnVisible(false);
        tree_->SetListKind(kTemplateListKind);
        tree_->SetPublishing(&KibProgramPublishing());
        tree_->setFixedHeight(180);
        tree_->OnBlogClick = [this](const TVeyFocusedBlogList& blog) {
            // Clicks on nodes that IsBlogType rejects are not passed on as a pick.
            if (IsBlogType(blog.NodeType) && OnPick)
                OnPick();
        };
    }
    ~TKibTemplateBlogTree() override { delete tree_.data(); }

    QWidget* Widget() override { return tree_; }
    int32_t FocusedBlogId() override { return Focused().Id; }
    QString FocusedBlogName() override { return Focused().Name; }
    int32_t FocusedAccountId() override { return Focused().Pid; }
    void FocusBlog(int32_t blogId) override { tree_->FocusBlogByKey(blogId); }

    // On false the file stays empty, but builtInPage is set on every path.
    bool LocalTemplate(QString& file, bool& builtInPage) override {
        file.clear();
        const TVeyFocusedBlogList blog = Focused();
        builtInPage = blog.NodeType == kBuiltInPageType;
        const QString root = Root();
        if (root.isEmpty())
            return false;
        if (builtInPage) {
            // The built-in page answers with a folder and a closing slash, not a file: the root
            // "C:/T" gives "C:/T/Default/". Whether the folder exists is not tested here.
            file = QDir(root).filePath(QStringLiteral("Default")) + u'/';
            return true;
        }
        IPtr<ILannixBlogList> blogs;
        if (IPtr<ILannix>& lannix = LannixRoot())
            lannix->GetBlogList(blogs.put());
        QString folder;
        // The folder's name comes from the store's blog list, so without an open list a blog has
        // no local template.
        if (!blogs || !blogs->GetBlogTemplateFolder(blog.Id, root, folder))
            return false;
        const QString index = QDir(folder).filePath(QStringLiteral("index.htm"));
        if (!QFileInfo::exists(index))
            return false;
        file = index;
        return true;
    }

private:
    [[nodiscard]] TVeyFocusedBlogList Focused() const {
        TVeyFocusedBlogList blog;
        tree_->GetFocusedBlog(blog);
        return blog;
    }
    [[nodiscard]] QString Root() const {
        // A root given by the caller wins; otherwise the program's folder is asked for at each
        // call, and is empty while there is no path controller.
        if (!root_.isEmpty())
            return root_;
        TKibAppPathController* paths = KibAppPathController();
        return paths ? paths->GetBlogTemplateFolder() : QString();
    }

    QPointer<TframSelectBlogListTree> tree_;
    QString root_;
};

}  // namespace

// Answers 0 for an accepted link, 1 when its removal was requested and 2 for a dialog that was not
// accepted. The lambdas capture by reference, which holds because the dialog that keeps them is
// itself local and ends with this call.
uint8_t EditKibHyperlink(IJovArticleTaskUI& task, TJovHyperlinkInfoRec& link, QWidget* owner) {
    TfrmKibDlgHyperlinkEditor dialog(owner);
    dialog.SetFreeOnClose(false);
    dialog.OnGetBookmarks = [&task](QStringList& names) { task.GetBookmarks(names); };
    dialog.OnPickLink = [&dialog](QString& address, QString& title) {
        TfrmKibWizardLinkArchive library(&dialog);
        library.SetFreeOnClose(false);
        library.Browser()->SetPublishing(&KibProgramPublishing());
        // Cancelling returns false before address and title are touched.
        if (library.ShowModal() != mrOk)
            return false;
        library.GetPermalink(address);
        library.GetTitle(title);
        // Nothing chosen: the dialog keeps what it shows.
        return !address.isEmpty();
    };
    dialog.OnEditProperties = [&dialog](TJovHTMLPropertiesArray& attributes) {
        TfrmKibDlgHTMLPropertyEditor editor(&dialog);
        editor.SetFreeOnClose(false);
        return editor.Execute(kJovTagAnchor, attributes) == mrOk;
    };
    if (dialog.Execute(link) != mrOk)
        return 2;
    return dialog.RemoveRequested() ? 1 : 0;
}

std::unique_ptr<IKibEditorPaneFrame> MakeKibEditorPaneFrame(TKibEditorFrameKind kind,
                                                            QWidget* parent) {
    // An area that is not there leaves its group hidden; the window goes on.
    try {
        // Null has two meanings: the area behind the frame is not there, or the kind is not served
        // here. Either way the factory in LinkKibEditorWindow goes on to the earlier one, which is
        // how the category page is reached.
        switch (kind) {
            case TKibEditorFrameKind::TagView:
                if (!dmArticleTag())
                    return nullptr;
                return std::make_unique<TKibEditorTagFrame>(parent);
            case TKibEditorFrameKind::WebSearch:
                return std::make_unique<TKibTitleSearchBox>(parent);
            case TKibEditorFrameKind::RecentArticles:
                if (!dmArticle())
                    return nullptr;
                return std::make_unique<TKibRecentFrame>(parent);
            case TKibEditorFrameKind::Archive:
                return std::make_unique<TKibArchiveFrame>(parent);
            case TKibEditorFrameKind::MyComment:
                return std::make_unique<TKibMyCommentFrame>(parent);
            case TKibEditorFrameKind::VisitorComment:
                return std::make_unique<TKibVisitorCommentFrame>(parent);
            case TKibEditorFrameKind::WordPressPages:
                return std::make_unique<TKibPagePropertiesFrame>(parent);
            default:
                return nullptr;
        }
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "No editor frame of kind" << int(kind) << error.what();
        return nullptr;
    }
}

std::unique_ptr<IKibTemplateBlogTree> MakeKibTemplateBlogTree(QWidget* parent,
                                                              const QString& templateRoot) {
    if (!dmMyArticle())
        return nullptr;
    return std::make_unique<TKibTemplateBlogTree>(parent, templateRoot);
}

int DownloadKibBlogTemplate(QWidget* owner, int32_t accountId, int32_t blogId) {
    TdmRoTaskManager* manager = dmRoTaskManager();
    if (!manager) {
        ShowErrorMessage(QStringLiteral("The blog account set-up is not available."), owner);
        return 0;
    }
    return RunKibBlogAccountWizard(*manager, owner, 5, accountId, blogId);
}

void LinkKibEditorWindow() {
    // Taking the hooks out with an empty set and putting them back at the end keeps the entries
    // made by earlier links; filling a fresh set instead would lose the category page.
    TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
    // The category page was linked with the data modules, before this.
    hooks.MakeFrame = [previous = hooks.MakeFrame](
                          TKibEditorFrameKind kind,
                          QWidget* parent) -> std::unique_ptr<IKibEditorPaneFrame> {
        // The frames made here come first; the previous factory is asked only after a null answer.
        if (std::unique_ptr<IKibEditorPaneFrame> frame = MakeKibEditorPaneFrame(kind, parent))
            return frame;
        return previous ? previous(kind, parent) : nullptr;
    };
    hooks.MakeTemplateBlogTree = [](QWidget* parent) { return MakeKibTemplateBlogTree(parent); };
    hooks.EditHyperlink = EditKibHyperlink;
    // This hook and the ones for a new article and the main window look their module up at each
    // call and do nothing while it is missing, so they can be set before the modules exist.
    hooks.OpenArticle = [](int32_t articleId) {
        if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
            utils->OpenArticle(articleId);
    };
    hooks.NewArticle = [] {
        if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
            utils->NewArticle();
    };
    hooks.MainWindowVisible = [] {
        return KibDummyMain() && KibDummyMain()->MainWindow() &&
               KibDummyMain()->MainWindow()->isVisible();
    };
    hooks.ShowMainWindow = [] {
        if (TdmMainFunction* main = dmMainFunction())
            main->acGoMainFormExecute();
    };
    hooks.DownloadTemplate = DownloadKibBlogTemplate;
    hooks.EmoticonGrid = SharedEmoticonGrid;
    hooks.SymbolGrid = SharedSymbolGrid;
    (void)SetKibEditorWindowHooks(std::move(hooks));
    SetKibPostArchiveJobs(&ArchiveJobList());
}
