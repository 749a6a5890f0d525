// The blog template: a draft post carrying two markers is published, its page
// is cut around them, and the draft goes again (or becomes a notice).
#include "OskelleLog.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTaskOps.h"

#include <QElapsedTimer>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The values 70, 94, 3020 and 3021 are compared with a host's HostId, while the kEngine numbers
// below are compared with its HostKind. The two fields must not be mixed up in a switch.
constexpr int32_t kExtractorVariant = 78;
constexpr int32_t kBlogTypeDirect = 94;
constexpr int32_t kBlogTypeBlogURLPage = 70;
constexpr int32_t kBlogTypeRoundBrackets = 3020;
constexpr int32_t kBlogTypeProductMark = 3021;
constexpr int32_t kEngineMail = 106;
constexpr int32_t kEnginePolled = 90;
constexpr int32_t kEngineColumns = 2033;
constexpr uint8_t kErrorBusy = 13;
constexpr int kPollIntervalMs = 10000;
constexpr int kPollLimitMs = 300000;
// Server wording for a column that takes no documents. Publish searches the error message for this
// exact text to decide whether another column is worth trying, so a changed character would end
// the retries.
const QString kColumnRefused = QStringLiteral("栏目本身不允许发布文档");

// The mutex and the settings slot are function-local statics, so they are built on first use, even
// when a static initializer elsewhere asks for them early.
std::mutex& SettingsLock() {
    static std::mutex lock;
    return lock;
}
TVeyTemplateSettings& SettingsSlot() {
    static TVeyTemplateSettings settings;
    return settings;
}

bool ReadsCategoriesFirst(int32_t engine) {
    return engine == 110 || engine == 149 || engine == kEngineColumns;
}

// Waits unless the task ends first.
void Pause(const TVeyTaskContext& task, int ms, double factor) {
    // The factor stretches or shortens the wait: 10000 ms with a factor of 0.5 becomes 5000 ms,
    // and a factor of 0 returns at once. Sleeping in 10 ms slices lets an ended task leave soon
    // instead of after the full wait.
    const auto total = std::chrono::milliseconds(static_cast<int64_t>(ms * factor));
    QElapsedTimer clock;
    clock.start();
    while (!task.Terminated() && std::chrono::milliseconds(clock.elapsed()) < total)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Wait between publishing the draft and fetching its page, before WaitFactor is applied. Kind 117
// with a factor of 2 therefore waits 30 seconds.
int SettleMs(int32_t engine) {
    switch (engine) {
        case 117:
            return 15000;
        case 118:
            return 5000;
        default:
            return 2000;
    }
}

// Both ways of getting a template build their request here. The address is empty when no draft was
// posted.
TVeyUIGetTemplateInfoRec ExtractorRequest(const TVeyHostRec& host,
                                          const TVeyTemplateSettings& settings,
                                          const QString& address, const QString& folder) {
    TVeyUIGetTemplateInfoRec info;
    info.BlogId = host.BlogText;
    info.Text1 = address;
    info.Text2 = settings.TitleMarker;
    info.Text3 = settings.ContentMarker;
    info.Text4 = folder;
    return info;
}

// One run of publish, extract and clean-up. It keeps references to the caller's task, mapper,
// request and record, so it must not outlive the GetTemplate call that creates it.
class TDraftRun {
public:
    TDraftRun(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
              const TVeyTaskGetTemplateRec& request, TVeyTaskGetTemplateCompleteRec& record)
        : task_(task),
          mapper_(mapper),
          request_(request),
          record_(record),
          settings_(::TemplateSettings()) {}

    // Progress reaches 100 on success, failure and exception alike. On an exception the draft is
    // cleaned up first and the exception then goes on to the caller.
    void Run() {
        try {
            Publish();
            if (posted_.Status.Success)
                Download();
        } catch (...) {
            RemoveDraft();
            task_.TemplateProgress(100);
            throw;
        }
        task_.TemplateProgress(100);
    }

private:
    const TVeyHostRec& Host() const { return task_.Host; }

    void Publish() {
        TVeyCategoryArray categories;
        if (ReadsCategoriesFirst(Host().HostKind) && !task_.Terminated()) {
            categories =
                VeyTaskOps::ReadCategories(mapper_, task_, Host().BlogText, request_.Blog.BlogURL)
                    .Categories;
        }
        task_.RelayMapperProgress(false);
        // Hosts whose categories were not read, or that have none, get an empty record here, and
        // TemplateDraft then falls back on the default name where it needs one.
        draft_ = VeyTaskOps::TemplateDraft(
            Host(), settings_, categories.isEmpty() ? TVeyCategoryRec{} : categories.first());
        task_.TemplateProgress(0);
        if (task_.Terminated())
            return;
        Send();
        // One host refuses drafts in some columns: try the others, last first.
        for (qsizetype i = categories.size() - 1;
             Host().HostKind == kEngineColumns && !posted_.Status.Success &&
             posted_.Status.ErrorMessage.contains(kColumnRefused) && i >= 1;
             --i) {
            // Index 0 was used by the first Send, so the loop stops at 1: four columns are tried
            // in the order 0, 3, 2, 1. Success or a different error message ends it early. Each
            // try needs a new draft because the column is part of it.
            draft_ = VeyTaskOps::TemplateDraft(Host(), settings_, categories[i]);
            Send();
        }
    }

    void Send() {
        // Cleared so that nothing from a refused attempt survives into the next. The status is
        // copied to the record each time, as Download does not run after a failure and the last
        // refusal is then the result.
        posted_ = {};
        mapper_.NewPost(draft_, 0, posted_, 0);
        record_.Header.Status = posted_.Status;
    }

    void Download() {
        // Set before any call that can throw, because the handler in Run relies on it to know that
        // a post has to be removed.
        draftExists_ = true;
        record_.DraftLeft = 0;
        task_.TemplateProgress(10);
        if (!task_.Terminated())
            task_.TemplateProgress(15);
        // The address is looked for in steps: the permalink from posting, then a read-back of the
        // post, then the blog's own address. Hosts with the HostId 70 start from the blog address.
        QString address =
            Host().HostId == kBlogTypeBlogURLPage ? request_.Blog.BlogURL : posted_.Permalink;
        if (address.isEmpty() && !task_.Terminated())
            address = ReadBackAddress();
        if (address.isEmpty())
            address = request_.Blog.BlogURL;
        // Kept for the clean-up, which passes it to the delete request and to the notice. It may
        // still be empty here.
        permalink_ = address;
        if (!task_.Terminated())
            task_.TemplateProgress(20);
        // Without an address there is nothing to extract, but the draft was published, so control
        // still runs on to RemoveDraft.
        if (address.isEmpty()) {
            record_.Header.Status = {false, 101, QStringLiteral("EJebUnknownServerError"),
                                     QStringLiteral("Cant not give Permalink from Server!")};
        } else {
            task_.RelayMapperProgress(true);
            Pause(task_, SettleMs(Host().HostKind), settings_.WaitFactor);
            Extract(address);
            record_.PageURL = address;
        }
        task_.RelayMapperProgress(false);
        RemoveDraft();
    }

    // For the mail engine the post is searched by its id among the 30 most recent ones. If it is
    // not there, or GetPost fails, the result is empty and Download uses the blog address.
    QString ReadBackAddress() {
        if (Host().HostKind == kEngineMail) {
            TVeyUIGetRecentPostsInfoRec recent;
            recent.BlogId = Host().BlogText;
            recent.Count = 30;
            TVeyUIGetRecentPostsResultRec posts;
            mapper_.GetRecentPosts(recent, 0, posts, 0);
            for (const TVeyUIGetRecentPostItemResultRec& post : posts.Items)
                if (post.PostId == posted_.PostId)
                    return post.Permalink;
            return {};
        }
        TVeyUIGetPostInfoRec read;
        read.BlogId = Host().BlogText;
        read.PostId = posted_.PostId;
        TVeyUIGetPostResultRec post;
        mapper_.GetPost(read, 0, post, 0);
        if (!post.Status.Success)
            return {};
        return post.Permalink.isEmpty() ? post.Link : post.Permalink;
    }

    void Extract(const QString& address) {
        const TVeyUIGetTemplateInfoRec info =
            ExtractorRequest(Host(), settings_, address, request_.Template);
        TVeyUIGetTemplateResultRec result;
        mapper_.GetTemplate(info, 0, result, kExtractorVariant);
        // One host publishes late: it answers busy until the page is there.
        int waited = 0;
        // The limit counts nominal time, not the time really waited: 300000 / 10000 allows at most
        // 30 further attempts whatever WaitFactor is. Another error code ends the loop at once.
        while (Host().HostKind == kEnginePolled && !result.Status.Success &&
               result.Status.ErrorCode == kErrorBusy && waited < kPollLimitMs &&
               !task_.Terminated()) {
            Pause(task_, kPollIntervalMs, settings_.WaitFactor);
            waited += kPollIntervalMs;
            // A fresh record for each attempt keeps the busy answer from mixing with the next one.
            result = {};
            mapper_.GetTemplate(info, 0, result, kExtractorVariant);
        }
        // The last answer decides the status of the whole task. The template text is set only on
        // success, so the record's earlier value stays otherwise.
        record_.Header.Status = result.Status;
        if (result.Status.Success)
            record_.Template = result.Text;
    }

    // The draft goes, or stays as a notice; the task's status is not touched.
    void RemoveDraft() {
        if (!draftExists_)
            return;
        // Cleared before the calls below. If something other than a std::exception escapes, the
        // handler in Run comes here again and returns at once instead of deleting twice.
        draftExists_ = false;
        try {
            if (Host().Rule(VeyOp::DeletePost) != 0) {
                // An ended task skips this wait but still deletes, so cancelling does not leave
                // the draft on the blog by itself.
                Pause(task_, 5000, settings_.WaitFactor);
                TVeyUIDeletePostInfoRec remove;
                remove.BlogId = Host().BlogText;
                remove.PostId = posted_.PostId;
                remove.Publish = true;
                remove.ExtraText = permalink_;
                TVeyUIDeletePostResultRec removed;
                mapper_.DeletePost(remove, 0, removed, 0);
                // Both the status and Done must confirm the deletion. Otherwise the post is taken
                // to be still there and is turned into a notice.
                if (removed.Status.Success && removed.Done) {
                    EmptyTrash(remove);
                    return;
                }
            }
            LeaveNotice();
        } catch (const std::exception& e) {
            qCWarning(lcOskelle, "The template draft %s stays: %s", qPrintable(posted_.PostId),
                      e.what());
        }
    }

    // WordPress's delete only trashes a post; deleting the trashed post removes it.
    // A draft left in the trash is off the blog, so a failure here is only logged.
    void EmptyTrash(const TVeyUIDeletePostInfoRec& remove) {
        if (!VeyIsWordPressHost(Host()))
            return;
        TVeyUIDeletePostResultRec removed;
        mapper_.DeletePost(remove, 0, removed, 0);
        if (!removed.Status.Success || !removed.Done)
            qCWarning(lcOskelle, "The template draft %s stays in the blog's trash: %s",
                      qPrintable(posted_.PostId), qPrintable(removed.Status.ErrorMessage));
    }

    // Edits the post in place: title and body are replaced by texts without the markers, while
    // slug, date and categories are repeated from the draft that was sent.
    void LeaveNotice() {
        TVeyUIEditPostInfoRec notice;
        notice.BlogId = draft_.BlogId;
        notice.PostId = posted_.PostId;
        notice.Permalink = permalink_;
        notice.Title = settings_.DraftTitle;
        notice.Description = settings_.DraftNotice;
        notice.Content = notice.Description;
        notice.Slug = draft_.Slug;
        notice.DateCreated = draft_.DateCreated;
        notice.AllowPings = draft_.AllowPings;
        notice.AllowComments = draft_.AllowComments;
        notice.Categories = draft_.Categories;
        notice.CategoryIds = draft_.CategoryIds;
        notice.Keywords = draft_.Keywords;
        notice.PostStatus = 1;
        TVeyUIEditPostResultRec edited;
        mapper_.EditPost(notice, 0, edited, 0);
        if (!edited.Status.Success)
            qCWarning(lcOskelle, "The template draft %s could not become a notice: %s",
                      qPrintable(posted_.PostId), qPrintable(edited.Status.ErrorMessage));
        record_.PageURL = permalink_;
        // Set even when the edit was refused, since the post is on the blog either way.
        record_.DraftLeft = 1;
    }

    const TVeyTaskContext& task_;
    IVeyBlogApiMapper& mapper_;
    const TVeyTaskGetTemplateRec& request_;
    TVeyTaskGetTemplateCompleteRec& record_;
    // A copy taken once for the run. The markers written into the draft and those given to the
    // extractor must be the same, even if SetTemplateSettings is called in between.
    const TVeyTemplateSettings settings_;
    TVeyUINewPostInfoRec draft_;
    TVeyUINewPostResultRec posted_;
    QString permalink_;
    bool draftExists_ = false;
};

}  // namespace

// Returns a copy made under the lock, so a caller's settings do not change while it works with
// them.
TVeyTemplateSettings TemplateSettings() {
    std::lock_guard guard(SettingsLock());
    return SettingsSlot();
}

void SetTemplateSettings(const TVeyTemplateSettings& settings) {
    std::lock_guard guard(SettingsLock());
    SettingsSlot() = settings;
}

namespace VeyTaskOps {

// Builds the post from two independent choices: HostId decides the form of the title, HostKind the
// categories and keywords.
TVeyUINewPostInfoRec TemplateDraft(const TVeyHostRec& host, const TVeyTemplateSettings& settings,
                                   const TVeyCategoryRec& category) {
    TVeyUINewPostInfoRec draft;
    draft.BlogId = host.BlogText;
    switch (host.HostId) {
        case kBlogTypeRoundBrackets:
            // With the title Test and the marker T1 this gives Test(T1), where the default form
            // gives Test{T1}. Both texts go through one arg call, so a %1 or %2 inside the title
            // is not replaced again.
            draft.Title = QStringLiteral("%1(%2)").arg(settings.DraftTitle, settings.TitleMarker);
            break;
        case kBlogTypeProductMark:
            draft.Title = QStringLiteral("%1{%2}").arg(settings.ProductMark, settings.TitleMarker);
            break;
        default:
            draft.Title = QStringLiteral("%1{%2}").arg(settings.DraftTitle, settings.TitleMarker);
    }
    draft.Description = QStringLiteral("%1{%2}").arg(settings.DraftNotice, settings.ContentMarker);
    // Site providers read the whole body; the markers must be in it.
    draft.Content = draft.Description;
    draft.Slug = settings.DraftSlug;
    draft.PostStatus = 0;
    draft.DateCreated = NoDateTime;
    draft.AllowPings = 255;
    draft.AllowComments = 255;
    draft.Number1 = 0;
    switch (host.HostKind) {
        case kEngineMail:
            draft.Categories = {QStringLiteral("默认分类")};
            draft.Keywords = settings.DraftKeyword;
            break;
        case 110:
        case 114:
        case 2028:
        case kEngineColumns:
            // Kinds 114 and 2028 are not among those that read categories first, so they arrive
            // with an empty record and use DefaultCategory.
            draft.Categories = {category.Name.isEmpty() ? settings.DefaultCategory : category.Name};
            draft.CategoryIds = {category.ID};
            draft.Keywords = settings.DraftKeyword;
            break;
        case 113:
            // This kind always gets the same names and ids, and the category passed in is ignored.
            draft.Categories = {QStringLiteral("【创作类型:原创】"),
                                QStringLiteral("开发技术-软件工程&测试")};
            draft.CategoryIds = {QStringLiteral("100"), QStringLiteral("19")};
            break;
        default:
            break;
    }
    return draft;
}

// Hosts with the HostId 94 are asked for the template directly. The others go through a draft run,
// whose exceptions reach the caller after its clean-up.
void GetTemplate(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                 const TVeyTaskGetTemplateRec& request, TVeyTaskGetTemplateCompleteRec& record) {
    record.BlogID = request.BlogID;
    if (task.Host.HostId != kBlogTypeDirect) {
        TDraftRun(task, mapper, request, record).Run();
        return;
    }
    const TVeyTemplateSettings settings = TemplateSettings();
    TVeyUIGetTemplateResultRec result;
    mapper.GetTemplate(ExtractorRequest(task.Host, settings, {}, request.Template), 0, result,
                       kExtractorVariant);
    record.Header.Status = result.Status;
    // On failure only the status changes; template, page address and DraftLeft keep what the
    // record held before.
    if (result.Status.Success) {
        record.Template = result.Text;
        record.PageURL = settings.DirectTemplateHome;
        record.DraftLeft = 0;
    }
    task.TemplateProgress(100);
}

}  // namespace VeyTaskOps
