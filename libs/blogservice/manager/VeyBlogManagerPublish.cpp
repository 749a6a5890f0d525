// The dispatcher's publishing: a publish step (one article, one blog) is
// converted, its pictures are uploaded, the body is rewritten with their
// addresses and the post task sends it. Each step ends with one report.

#include "Exception.h"
#include "KibTesterClass.h"
#include "LannixOnlineStorageIntf.h"
#include "OskelleLog.h"
#include "VeyArticleInfo.h"
#include "VeyBlogInfo.h"
#include "VeyBlogManagerQueue.h"
#include "VeyBlogTask.h"
#include "VeyBlogUploadQueue.h"
#include "VeyDBTaskInfo.h"
#include "VeyFailure.h"
#include "VeyNetTask.h"
#include "VeyParserHTML.h"
#include "VeyUploadPhoto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

#include <cmath>

#include <list>

namespace {

constexpr uint8_t kTaskTypePublish = 2;
// An imported post published again by its import step.
constexpr uint8_t kTaskTypeRePublish = 5;
constexpr uint8_t kTaskTypeMediaUpload = 8;

void Trace(int32_t taskID, const QString& text) {
    TKibTesterClass::Instance().AddTrace(taskID, KibTraceKindBlog, text);
}

// The pictures that did not reach the blog, one line each, with the reason.
QString FailedPictures(const TVeyPhotoArray& photos, TVeyExecutionStatusRec& first) {
    // An empty text means that no picture failed, which also holds for an empty list. The argument
    // first is written only for the first failure, so it has a meaning only when the text is not
    // empty.
    QStringList lines;
    for (const TVeyPhotoRec& photo : photos) {
        if (photo.Uploaded)
            continue;
        if (lines.isEmpty())
            first = photo.Status;
        // A picture a.jpg without an error message gives the line "a.jpg: not uploaded".
        const QString reason = photo.Status.ErrorMessage.isEmpty() ? QStringLiteral("not uploaded")
                                                                   : photo.Status.ErrorMessage;
        lines.append(QStringLiteral("%1: %2").arg(QFileInfo(photo.FilePath).fileName(), reason));
    }
    return lines.join(QLatin1Char('\n'));
}

// The digest of a picture's content, as the photo library keys its photos.
QString ContentDigest(const QString& path) {
    // The file is read through the hash in pieces and the digest returned as 40 upper-case hex
    // digits. An empty path, a file that cannot be opened and a read error all give an empty text,
    // which the callers take as a reason to skip the picture.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

// A picture shown smaller and linked to its full size has two addresses;
// the second is kept under a digest of its own.
bool HasFullSizeCopy(const TVeyPhotoRec& photo) {
    return photo.LinkKind == kVeyPictureLinkSelf && photo.Variant == kVeyPhotoVariantFullSize;
}

QString FullSizeDigest(const QString& digest) {
    // The hash runs over the text of the digest, not over the picture again: 40 hex digits and
    // "/full" make 45 characters, hashed to 40 new digits. The same picture and blog can so hold
    // two addresses. Changing the suffix or the letter case would make stored full-size copies
    // impossible to find.
    return QString::fromLatin1(
        QCryptographicHash::hash((digest + QStringLiteral("/full")).toLatin1(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .toUpper());
}

// The store of the blog's copies, when the blog keeps its pictures in its
// own media library; an FTP folder or a web album given to the blog keeps
// its copies itself, and a picture goes there even when the blog has one.
IPtr<ILannixOnlineStorage> BlogPictureStore(IVeyDBTaskInfo* store, int32_t blogID) {
    // A null result tells the callers to neither look up nor keep copies. It is returned without a
    // store, root or storage, when the blog's setting cannot be read, and when its kind is not 0.
    IPtr<ILannixOnlineStorage> storage;
    if (!store)
        return storage;
    IPtr<ILannix> root;
    store->GetRoot(root);
    if (root)
        root->GetOnlineStorage(storage.put());
    if (!storage)
        return storage;
    int32_t id = 0;
    uint8_t kind = 0;
    TJovExecResultRec read;
    storage->ReadBlogPhotoStorage(blogID, id, kind, read);
    if (read.Result != 0 || kind != 0)
        storage = nullptr;
    return storage;
}

// An edit keeps the post's first date (it sends none) unless the user gave
// the entry a publish time other than the date the post has: the entry's
// own date, or a schedule the post went out at, is no new date for it.
bool ChoseAPublishTime(const TVeyArticleInfoRec& article) {
    // Both low bits of DateKind must be clear, while the bit 4 does not matter: DateKind 4 passes,
    // since 4 & 3 is 0, and DateKind 5 does not, since 5 & 3 is 1.
    return article.DateSetting == 0 && (article.DateKind & 3) == 0;
}

bool SameMinute(TDateTime a, TDateTime b) {
    // A TDateTime counts days, so 1/1440 is one minute. The test is for a distance below a minute
    // and not for the same clock minute: 10:00:50 and 10:01:10 match, 10:00:00 and 10:01:30 do
    // not. A missing date matches nothing, not even another missing one.
    return !IsNoDateTime(a) && !IsNoDateTime(b) && std::abs(a - b) < 1.0 / 1440.0;
}

}  // namespace

// What publishing needs beside the queue itself. It is held by shared pointer, so a step that
// fetched it through Publishing can go on using it after SetPublishing has put another in its
// place.
struct TVeyBlogManagerQueue::TPublishState {
    IPtr<IVeyArticleInfo> Articles;
    // A plain pointer: the upload queue is not kept alive by this state and has to outlast its use
    // here.
    TVeyBlogUploadQueue* Uploads = nullptr;
    // Guards the list of trackers. It is a lock of its own, so looking for a tracker does not hold
    // up users of lock_.
    std::mutex TrackerLock;
    // One tracker for each step that waits for its pictures; it is taken out when the result
    // arrives or the step fails.
    std::list<std::unique_ptr<TVeyUploadPhoto>> Trackers;
    // The media items the blogs named for the pictures sent, by address,
    // until a post takes them.
    std::mutex MediaLock;
    // Filled by NoteUploadedMedia and emptied by TakeUploadedMedia, both under MediaLock.
    QHash<QString, QString> UploadedMedia;
};

void TVeyBlogManagerQueue::SetUseUTC(uint8_t flag) {
    useUTC_ = flag;
    // The state is fetched under lock_ but told of the flag after the lock is released, so the
    // article object is not called with the lock held.
    std::shared_ptr<TPublishState> state;
    {
        std::lock_guard guard(lock_);
        state = publish_;
    }
    if (state && state->Articles)
        state->Articles->SetUseUTC(flag);
}

void TVeyBlogManagerQueue::SetPublishing(IVeyArticleInfo* articles, TVeyBlogUploadQueue* uploads) {
    // The state is filled completely before it is put in place under lock_, so Publishing returns
    // either the old state or a finished new one.
    auto state = std::make_shared<TPublishState>();
    state->Articles = IPtr<IVeyArticleInfo>(articles);
    state->Uploads = uploads;
    if (uploads)
        uploads->SetOnPhotosUploaded(
            [this](TVeyBlogArticleUploadInfoRec& job) { PhotosUploaded(job); });
    std::lock_guard guard(lock_);
    publish_ = std::move(state);
}

std::shared_ptr<TVeyBlogManagerQueue::TPublishState> TVeyBlogManagerQueue::Publishing() {
    // The caller gets its own reference; none is returned before SetPublishing was called, and
    // callers have to test for that.
    std::lock_guard guard(lock_);
    return publish_;
}

int TVeyBlogManagerQueue::UploadTrackers() {
    const auto state = Publishing();
    if (!state)
        return 0;
    std::lock_guard guard(state->TrackerLock);
    return static_cast<int>(state->Trackers.size());
}

// ------------------------------------------------------------ the step

TVeyRequestCompletion::TReport TVeyBlogManagerQueue::PublishReport(
    const TKibPostPublishRec& request, const TVeyTaskActionRec& header) {
    // Makes the report of a step from its request alone. The reference is set to the job's ID
    // because ReportPost unregisters the job under that number.
    TVeyTaskNewPostCompleteRec record;
    record.Header = header;
    record.Header.ReferenceID = request.Blog.JobID;
    record.Article.ArticleID = request.ArticleID;
    record.BlogID = request.Blog.BlogID;
    record.JobType = request.Blog.JobType;
    // The record is copied into the function, and mutable is needed because ReportPost takes it by
    // a changeable reference. The false sends it down the branch for a new post.
    return [this, record]() mutable { ReportPost(record, false); };
}

void TVeyBlogManagerQueue::FailPublishStep(const TKibPostUploadPhotoCompleteRec& step,
                                           const TVeyCompletionPtr& done) {
    // The post's key and link are carried over from the step, so that ReportPost can store them
    // again and a failed edit does not lose its tie to the post on the server.
    TVeyTaskNewPostCompleteRec record;
    record.Header = step.Header;
    record.Article = step.Post.Article;
    record.BlogID = step.Blog.BlogID;
    record.BlogName = step.Blog.DisplayText;
    record.JobType = step.Property.JobType;
    record.PostID = step.Property.PostID;
    record.PostKey = step.Property.PostKey;
    record.Permalink = step.Property.Permalink;
    record.ItemKind = step.Property.ItemKind;
    record.PictureFailures = step.Text;
    record.BlogURL = step.Blog.BlogURL;
    // A post key means that the server already has the post. StartPostTask decides between edit
    // and new post by the same test, and the two must agree.
    const bool edit = !step.Property.PostKey.isEmpty();
    done->Fire([this, record, edit]() mutable { ReportPost(record, edit); });
}

void TVeyBlogManagerQueue::StartPostPublish(const TKibPostPublishRec& request,
                                            const TVeyCompletionPtr& done) {
    // The step collects all that the later stages need, since the request itself is not handed on
    // to the post task.
    TKibPostUploadPhotoCompleteRec step;
    step.Header = request.Header;
    step.Header.ReferenceID = request.Blog.JobID;
    step.Property.JobType = request.Blog.JobType;
    step.Blog.BlogID = request.Blog.BlogID;
    step.Signature = request.Blog.Signature;
    step.HasSignature = request.Blog.HasSignature;
    step.Property.PublishKey = request.Blog.PublishKey;
    step.Property.SeekPublished = request.Blog.SeekPublished;
    step.Post.Article.ArticleID = request.ArticleID;
    const int32_t taskID = step.Header.TaskID;
    Trace(taskID, QStringLiteral("BlogMangerQueue 2132 TaskID: %1").arg(step.Header.ReferenceID));
    // A failure of the conversion or of the store fails this step only.
    try {
        const auto state = Publishing();
        if (!state || !state->Articles)
            throw Exception(QStringLiteral("Publishing is not set up"));
        if (!store_)
            throw Exception(QStringLiteral("The blog manager has no store"));
        TVeyPublishPostInfoRec info;
        store_->GetPublishPostInfo(request.ArticleID, request.Blog.BlogID, info);
        // The known post is entered before the check for a cancel, so an aborted step also reports
        // its key and link.
        step.Property.PostKey = info.PostKey;
        step.Property.Permalink = info.Permalink;
        step.Property.PostID = info.PostId;
        // The cancel is checked before the article is converted, which spares a cancelled step
        // that work.
        if (step.Header.Status.ErrorCode == VeyErrorCodeAborted || IsCancelled(taskID)) {
            MarkTaskActionAborted(step.Header);
            FailPublishStep(step, done);
            return;
        }
        state->Articles->GetPostArticle(request.ArticleID, request.EditorKind, request.Blog,
                                        store_->IsPublishExportModeSet() ? 1 : 0,
                                        QStringLiteral("PublishPost"), step.Post);
        TVeyBlogInfoRec blog;
        blog.BlogType = info.Account.Kind;
        blog.BlogURL = info.BlogList.URL;
        blog.BlogID = request.Blog.BlogID;
        blog.Text1 = info.BlogList.ServerBlogId;
        // The API link: the home page is no endpoint.
        blog.Text2 = info.BlogList.APILink;
        blog.Text3 = info.BlogList.ServerBlogId;
        blog.Account.Kind = info.Account.Kind;
        blog.Account.UserName = info.Account.UserName;
        blog.Account.Password = info.Account.Password;
        blog.Account.AccessToken = info.Account.Token;
        blog.Account.TokenSecret = info.Account.TokenSecret;
        if (!blogInfo_.GetTaskBlogInfo(blog, step.Blog, step.Header)) {
            FailPublishStep(step, done);
            return;
        }
        // A missing display name, or one that is just the account's user name, is replaced by the
        // name the blog has in the store.
        if (step.Blog.DisplayText.isEmpty() || step.Blog.DisplayText == blog.Account.UserName)
            step.Blog.DisplayText = info.BlogList.Name;
        const bool edit = !info.PostKey.isEmpty();
        // A scheduled post is dated at the moment the user chose, also when
        // it goes out late (the program was not running then), and when an
        // earlier try made the post and it goes out now at a new time.
        const bool scheduled = !IsNoDateTime(request.Blog.ScheduledAt);
        // With the bit 4 in DateKind the creation date is held without the zone offset, so the
        // offset is taken off the chosen time: 12:00 with an offset of two hours is stored as
        // 10:00. Without the bit it stays 12:00.
        if (scheduled) {
            TVeyArticleInfoRec& article = step.Post.Article;
            article.CreationDate = (article.DateKind & 4) != 0
                                       ? request.Blog.ScheduledAt - article.TimeZoneOffset
                                       : request.Blog.ScheduledAt;
        }
        // This is read after a schedule has set the creation date, so a new post carries the
        // scheduled time. For an edit the publish date is used.
        step.Property.PostDate =
            edit ? step.Post.Article.PublishDate : step.Post.Article.CreationDate;
        step.Property.Draft = 0;

        // The host is handed a copy, so what its handler does to the record leaves the request as
        // it was. Its choices come back in detail, which keeps its defaults if no handler fills it
        // in.
        TKibPostPublishRec asked = request;
        TKibPublishPostDetailRec detail;
        FireHost(host_.GetOnPostProcess(), asked, detail);
        step.Property.PingServerIDs = detail.PingServerIDs;
        step.Property.Categories = detail.Categories;
        // Without the host's choice the post goes with the categories stored for it.
        // A first publish: a category added here and never made on the blog
        // has no id there yet, and is made first. (An edit's categories
        // without ids are the ones its read-back named.)
        TVeyCategoryArray unmade;
        // On a first publish with the stored ids "12" and "" and the names News and Travel, News
        // goes to the post's categories and Travel to those to be made. On an edit both go to the
        // post's categories.
        if (detail.Categories.isEmpty()) {
            for (qsizetype i = 0; i < info.CategoryIds.size(); ++i) {
                TVeyCategoryRec category;
                category.ID = info.CategoryIds[i];
                // A list of names shorter than the list of ids gives an empty name here and no
                // access past its end.
                category.Name = info.CategoryNames.value(i);
                (!edit && category.ID.trimmed().isEmpty() ? unmade : step.Property.Categories)
                    .append(category);
            }
        }
        step.Property.NewCategories = detail.NewCategories;
        // The stored categories that are still to be made come after the ones the host named, and
        // neither list replaces the other.
        step.Property.NewCategories.append(unmade);
        step.Property.ItemKind = detail.ItemKind;
        step.Property.Draft = detail.Draft;
        Trace(taskID,
              QStringLiteral("BlogMangerQueue 2186 TaskID: %1").arg(step.Header.ReferenceID));

        if (edit) {
            TVeyArticleInfoRec& article = step.Post.Article;
            // Undoes the shift of the zone offset, so that the date can be compared in either form
            // with the one the store has for the post.
            const TDateTime asStored = (article.DateKind & 4) != 0
                                           ? article.CreationDate + article.TimeZoneOffset
                                           : article.CreationDate;
            // The date is dropped if the user chose none, or if it is the post's own date in
            // either form. With a post date of 12:00, a creation date of 10:00, the bit 4 and an
            // offset of two hours, asStored is 12:00, so no date is sent. A choice of 15:00 in the
            // same zone is held as 13:00, matches neither way and is kept.
            if (!(scheduled || ChoseAPublishTime(article)) ||
                SameMinute(article.CreationDate, info.PostDate) ||
                SameMinute(asStored, info.PostDate))
                article.CreationDate = NoDateTime;
        }

        // Pictures the blog already has are marked as uploaded here, which is why this comes
        // before the test that decides whether an upload is needed.
        ReuseBlogPictures(request.Blog.BlogID, step.Post.Photos);
        // For an empty list all_of is true, so a post without pictures goes on at once like one
        // whose pictures are all there.
        const bool allThere =
            std::all_of(step.Post.Photos.cbegin(), step.Post.Photos.cend(),
                        [](const TVeyPhotoRec& photo) { return photo.Uploaded != 0; });
        if (allThere) {
            step.PhotosDone = 1;
            PublishPostProcess(step, done);
            return;
        }
        Trace(taskID, QStringLiteral("BlogMangerQueue 2194 TaskID: %1 include pic")
                          .arg(step.Header.ReferenceID));
        TVeyPMBlogPostUploadPhotoRec upload;
        upload.Header = step.Header;
        upload.ArticleId = request.ArticleID;
        upload.BlogListId = request.Blog.BlogID;
        upload.Blog = {blog.BlogType, blog.BlogURL, blog.BlogID, blog.Text1,
                       blog.Text2,    blog.Text3,   blog.Account};
        // Photos and Varieties get one entry each in the same pass, so the entries at one index
        // belong to the same picture. Pictures found on the blog are in neither.
        for (const TVeyPhotoRec& photo : step.Post.Photos) {
            if (photo.Uploaded != 0)
                continue;
            upload.Photos.append(
                {photo.StoredPictureID, photo.FilePath, photo.Variant, photo.FileName});
            upload.Varieties.append({photo.PictureID, photo.StoredPictureID, photo.Width,
                                     photo.Height, photo.LinkKind, photo.Variant});
        }
        auto tracker = std::make_unique<TVeyUploadPhoto>();
        tracker->SetArticleId(request.ArticleID);
        tracker->InitSinglePost(step);
        // The handler holds the completion, and with it the step's slot, for as long as the
        // tracker waits for the upload.
        tracker->SetOnSinglePostUploaded([this, done](TKibPostUploadPhotoCompleteRec& uploaded) {
            PublishPostProcess(uploaded, done);
        });
        {
            std::lock_guard guard(state->TrackerLock);
            // The tracker is listed before the upload is asked for. The other way round, a quick
            // result could reach PhotosUploaded while no step was waiting for it, and would be
            // dropped there.
            state->Trackers.push_back(std::move(tracker));
        }
        if (!state->Uploads)
            throw Exception(QStringLiteral("No upload queue"));
        state->Uploads->UploadPostPhotos(upload);
    } catch (...) {
        step.Header.Status = FailureOfCurrent();
        qCDebug(lcOskelle, "Publish step %d failed: %s", taskID,
                qPrintable(step.Header.Status.ErrorMessage));
        // The tracker may already be listed when the failure comes. It is taken out before the
        // report, so that a late upload result cannot carry on a step that has ended.
        RemoveTracker(request.ArticleID, step.Header.ReferenceID, request.Blog.BlogID);
        FailPublishStep(step, done);
    }
}

void TVeyBlogManagerQueue::RemoveTracker(int32_t articleID, int32_t referenceID, int32_t blogID) {
    const auto state = Publishing();
    if (!state)
        return;
    std::lock_guard guard(state->TrackerLock);
    // Article, reference and blog must all match, since the same article can be on its way to
    // several blogs. Only a tracker that still waits for pictures is removed; if there is none,
    // nothing happens.
    state->Trackers.remove_if([&](const std::unique_ptr<TVeyUploadPhoto>& tracker) {
        return tracker->GetArticleId() == articleID && tracker->GetPendingCount() > 0 &&
               tracker->Matches(referenceID, blogID);
    });
}

void TVeyBlogManagerQueue::PhotosUploaded(TVeyBlogArticleUploadInfoRec& job) {
    const auto state = Publishing();
    if (!state)
        return;
    // The tracker leaves the list before its step goes on: the step may
    // end, and the dispatcher go, inside the handler.
    std::unique_ptr<TVeyUploadPhoto> mine;
    {
        std::lock_guard guard(state->TrackerLock);
        // The first match is taken and the loop left at once, as erasing makes the iterator
        // invalid.
        for (auto at = state->Trackers.begin(); at != state->Trackers.end(); ++at)
            if ((*at)->GetArticleId() == job.ArticleID &&
                (*at)->Matches(job.Header.ReferenceID, job.BlogListID)) {
                mine = std::move(*at);
                state->Trackers.erase(at);
                break;
            }
    }
    // No tracker is left when the step has failed and removed it, so the result is logged and
    // dropped.
    if (!mine) {
        qCDebug(lcOskelle, "An upload result of article %d has no step waiting", job.ArticleID);
        return;
    }
    (void)mine->MergeUploadResult(job);
}

// The second half of a step, reached straight from StartPostPublish when no upload is needed, or
// through the tracker after one. The step is passed by value because its status and its body files
// are changed on the way.
void TVeyBlogManagerQueue::PublishPostProcess(TKibPostUploadPhotoCompleteRec step,
                                              const TVeyCompletionPtr& done) {
    const int32_t taskID = step.Header.TaskID;
    Trace(taskID, QStringLiteral("BlogMangerClass 2062 TaskID: %1").arg(step.Header.ReferenceID));
    try {
        // The cancel is checked again because the upload may have taken long, and before the
        // status, so that a cancelled step is reported as aborted and not as failed.
        if (IsCancelled(taskID)) {
            MarkTaskActionAborted(step.Header);
            FailPublishStep(step, done);
            return;
        }
        if (!step.Header.Status.Success) {
            FailPublishStep(step, done);
            return;
        }
        TVeyExecutionStatusRec first;
        // One missing picture stops the whole post, as its body would otherwise be sent without an
        // address for it.
        const QString failed = FailedPictures(step.Post.Photos, first);
        if (!failed.isEmpty()) {
            // The ones that went are kept, so a retry does not send them again.
            KeepBlogPictures(step.Blog.BlogID, step.Post.Photos);
            // The error class and code come from the first picture that failed. Success is cleared
            // on its own, since a picture can lack its upload without its status saying so, and
            // the message is replaced by the list of all failed pictures.
            step.Header.Status = first;
            step.Header.Status.Success = false;
            step.Header.Status.ErrorMessage =
                QStringLiteral("These pictures could not be uploaded:\n") + failed;
            step.Text = failed;
            FailPublishStep(step, done);
            return;
        }
        // The body is rewritten if there are pictures to address or a signature to add. A post
        // with neither is sent with the files the conversion made.
        if (!step.Post.Photos.isEmpty()) {
            Trace(taskID, QStringLiteral("BlogMangerClass 2101 TaskID: %1 Before ParserHTML")
                              .arg(step.Header.ReferenceID));
            RewritePostBody(step);
            Trace(taskID, QStringLiteral("BlogMangerClass 2104 TaskID: %1 After ParserHTML")
                              .arg(step.Header.ReferenceID));
        } else if (step.HasSignature) {
            RewritePostBody(step);
        }
        StartPostTask(step, done);
    } catch (...) {
        step.Header.Status = FailureOfCurrent();
        // Pictures may have been sent before the failure, and keeping their addresses lets the
        // next try reuse them.
        KeepBlogPictures(step.Blog.BlogID, step.Post.Photos);
        FailPublishStep(step, done);
    }
}

void TVeyBlogManagerQueue::NoteUploadedMedia(const QString& url, const QString& mediaId) {
    const auto state = Publishing();
    // Without an address there is no key to find the item by, and without an id there is nothing
    // to hand to the post, so either one missing means nothing is noted.
    if (!state || url.isEmpty() || mediaId.isEmpty())
        return;
    std::lock_guard guard(state->MediaLock);
    // A second upload with the same address replaces the earlier id.
    state->UploadedMedia.insert(url, mediaId);
}

// The media items sent for these pictures in this step; a picture found on
// the blog from before has none here and stays whatever the post does.
TVeyStringArray TVeyBlogManagerQueue::TakeUploadedMedia(const TVeyPhotoArray& photos) {
    TVeyStringArray media;
    const auto state = Publishing();
    if (!state)
        return media;
    std::lock_guard guard(state->MediaLock);
    for (const TVeyPhotoRec& photo : photos)
        for (const QString& url : {photo.Link1.URL, photo.Link2.URL}) {
            // Taking an entry also removes it, so an item goes to one post only. An address
            // without an entry gives an empty id. When both links are the same address, the second
            // take finds nothing; when two addresses share an id, the test below lists it once.
            const QString id = state->UploadedMedia.take(url);
            if (!id.isEmpty() && !media.contains(id))
                media.append(id);
        }
    return media;
}

void TVeyBlogManagerQueue::ReuseBlogPictures(int32_t blogID, TVeyPhotoArray& photos) {
    // Only pictures with an ID of their own in the photo library can have a stored copy, so the
    // storage is not opened when there are none.
    const bool any = std::any_of(photos.cbegin(), photos.cend(),
                                 [](const TVeyPhotoRec& p) { return p.StoredPictureID > 0; });
    const IPtr<ILannixOnlineStorage> storage = any ? BlogPictureStore(store_, blogID) : nullptr;
    if (!storage)
        return;
    for (TVeyPhotoRec& photo : photos) {
        if (photo.StoredPictureID <= 0 || photo.Uploaded != 0)
            continue;
        // The digest is made from the file as it is now, so a picture changed since its last
        // upload does not match the stored copy and is sent again.
        const QString digest = ContentDigest(photo.FilePath);
        if (digest.isEmpty())
            continue;
        TJovExecResultRec read;
        QString shown;
        storage->ReadBlogPictureCopy(photo.StoredPictureID, blogID, digest, shown, read);
        if (read.Result != 0 || shown.isEmpty())
            continue;
        QString full;
        // Such a picture needs both addresses. If the full-size one is not stored, the picture
        // stays unmarked and is uploaded again, although the smaller one is known.
        if (HasFullSizeCopy(photo)) {
            storage->ReadBlogPictureCopy(photo.StoredPictureID, blogID, FullSizeDigest(digest),
                                         full, read);
            if (read.Result != 0 || full.isEmpty())
                continue;
        } else if (photo.LinkKind == kVeyPictureLinkSelf) {
            // The picture links to itself and has no separate full-size copy, so the shown address
            // serves as the target of the link too.
            full = shown;
        }
        // The number beside each address is 1 when there is one. A picture without a link gets an
        // empty Link2 marked 0.
        photo.Link1 = {shown, 1};
        photo.Link2 = {full, uint8_t(full.isEmpty() ? 0 : 1)};
        // Set only when each address the picture needs was found, because StartPostPublish leaves
        // marked pictures out of the upload.
        photo.Uploaded = 1;
    }
}

void TVeyBlogManagerQueue::KeepBlogPictures(int32_t blogID, const TVeyPhotoArray& photos) {
    IPtr<ILannixOnlineStorage> storage;
    for (const TVeyPhotoRec& photo : photos) {
        // Pictures that did not go, are not in the photo library or have no address are passed
        // over, so the whole list can be given here after a partial failure.
        if (photo.Uploaded == 0 || photo.StoredPictureID <= 0 || photo.Link1.URL.isEmpty())
            continue;
        // The storage is opened at the first picture that needs it and then used for the rest. If
        // this blog keeps no copies in the store, the first such picture ends the work.
        if (!storage)
            storage = BlogPictureStore(store_, blogID);
        if (!storage)
            return;
        const QString digest = ContentDigest(photo.FilePath);
        if (digest.isEmpty())
            continue;
        TJovExecResultRec saved;
        storage->SaveBlogPictureCopy(photo.StoredPictureID, blogID, digest, photo.Link1.URL, saved);
        // The full-size address is saved only after the shown one went in, since ReuseBlogPictures
        // cannot use it alone. The result tested below is that of the last save made.
        if (saved.Result == 0 && HasFullSizeCopy(photo) && !photo.Link2.URL.isEmpty())
            storage->SaveBlogPictureCopy(photo.StoredPictureID, blogID, FullSizeDigest(digest),
                                         photo.Link2.URL, saved);
        // Only the next publish loses by it: it sends the picture again.
        if (saved.Result != 0)
            qCDebug(lcOskelle, "The blog copy of picture %d is not kept: %s", photo.StoredPictureID,
                    qPrintable(saved.Error.ErrorMessage));
    }
}

void TVeyBlogManagerQueue::RewritePostBody(TKibPostUploadPhotoCompleteRec& step) {
    // Puts the uploaded addresses, the tags and the signature into the body by way of the parser.
    // The parser names the files it produced, and the article is pointed at them, so this must run
    // before StartPostTask copies the article.
    TVeyUploadParseInputRec input;
    TVeyArticleInfoRec& article = step.Post.Article;
    input.FullContentFile = article.FullContentFile;
    input.IntroFile = article.IntroFile;
    input.MoreTextFile = article.MoreTextFile;
    input.EditorKind = article.EditorKind;
    input.EngineKind = step.Blog.Host.HostKind;
    input.Tags = step.Post.Footnote.Tags;
    input.FootnoteOption = step.Post.Footnote.FootnoteOption;
    if (step.HasSignature)
        input.Signature = step.Signature.Text1;
    // Each picture is given by its local path together with its two addresses, so the list must
    // hold the final links by now, whether they were uploaded or reused.
    for (const TVeyPhotoRec& photo : step.Post.Photos)
        input.Pictures.append({photo.FilePath, photo.Link1.URL, photo.Link2.URL, photo.LinkKind});
    step.Header.Action = 3;
    // The host is told of the new stage before the parsing begins.
    FireTaskAction(step.Header);
    TVeyUploadParseResultRec result;
    TVeyParserHTML parser;
    parser.ParseForUpload(store_ && store_->IsPublishExportModeSet() ? 1 : 0, input, result);
    article.FullContentFile = result.FullContentFile;
    article.IntroFile = result.IntroFile;
    article.MoreTextFile = result.MoreTextFile;
}

void TVeyBlogManagerQueue::StartPostTask(const TKibPostUploadPhotoCompleteRec& step,
                                         const TVeyCompletionPtr& done) {
    TVeyTaskEditPostInfoRec task;
    task.Header = step.Header;
    // A step without a task type counts as a publish; one with a type keeps it. ReportPost picks
    // its way by this number, so a 5 set by an import step has to arrive there unchanged.
    task.Header.TaskType = step.Header.TaskType == 0 ? kTaskTypePublish : step.Header.TaskType;
    task.Blog = step.Blog;
    task.Property = step.Property;
    task.Article = step.Post.Article;
    task.Signature = step.Signature;
    // The items are taken out of the shared table here and travel with the task, which then knows
    // which media were sent for this very post.
    task.Property.UploadedMedia = TakeUploadedMedia(step.Post.Photos);
    const bool edit = !step.Property.PostKey.isEmpty();
    // The blog's copies are kept unless the refused post took them with it.
    const auto keep = [this, blogID = step.Blog.BlogID,
                       photos = step.Post.Photos](const TVeyTaskNewPostCompleteRec& record) {
        // With success the copies are kept. After a failure they are kept only if MediaRemoved is
        // 0; otherwise the stored addresses would lead to pictures no longer on the blog, and a
        // later publish would reuse them.
        if (record.Header.Status.Success || record.MediaRemoved == 0)
            KeepBlogPictures(blogID, photos);
    };
    TKibBlogTaskEventRec events = Bundle(done);
    if (edit) {
        Trace(task.Header.TaskID, QStringLiteral("BlogMangerQueue 2928 TaskID: %1 EditPost")
                                      .arg(task.Header.ReferenceID));
        if (Terminated())
            return;  // the keeper reports the step aborted
        // The store marks the post as being edited before the task starts, so that the result
        // saved by ReportPost comes after the mark and not before it.
        if (store_)
            store_->UpdatePostRecord(task.Article.ArticleID, task.Blog.BlogID, kPostStatusEditing);
        events.OnEditPostComplete = [this, done, keep](TVeyTaskEditPostCompleteRec& record) {
            keep(record);
            // ReportPost takes a changeable reference, so it is given a copy. The copy is used
            // inside this call only, as the lambda refers to it.
            TVeyTaskEditPostCompleteRec copy = record;
            done->Fire([this, &copy] { ReportPost(copy, true); });
        };
        StartBlogTask(task, events);
        return;
    }
    Trace(task.Header.TaskID,
          QStringLiteral("BlogMangerQueue 3197 TaskID: %1 NewPost").arg(task.Header.ReferenceID));
    if (store_)
        store_->UpdatePostRecord(task.Article.ArticleID, task.Blog.BlogID, kPostStatusPublishing);
    events.OnNewPostComplete = [this, done, keep](TVeyTaskNewPostCompleteRec& record) {
        // The addresses are kept before the step is reported, so a publish the host starts on
        // hearing of it finds them.
        keep(record);
        TVeyTaskNewPostCompleteRec copy = record;
        done->Fire([this, &copy] { ReportPost(copy, false); });
    };
    // The record is filled the same way for both kinds of post; the cast hands it over as a
    // request for a new one.
    StartBlogTask(static_cast<const TVeyTaskNewPostInfoRec&>(task), events);
}

// ------------------------------------------------------------ the report

void TVeyBlogManagerQueue::ReportPost(TVeyTaskNewPostCompleteRec& record, bool edit) {
    // The one exit of publish steps, failed and aborted ones included. The job is unregistered
    // first, then the result is stored, then the host is told, so that the host finds the store up
    // to date when it is called.
    TVeyTaskActionRec& header = record.Header;
    const int32_t jobID = header.ReferenceID;
    Trace(header.TaskID,
          edit ? QStringLiteral("BlogMangerClass 2375 TaskID: %1 EditPostComplete").arg(jobID)
               : QStringLiteral("BlogMangerClass 2650 TaskID: %1 NewPostComplete").arg(jobID));
    (void)registry_.Unregister(jobID);
    const bool success = header.Status.Success;
    const int32_t articleID = record.Article.ArticleID;
    try {
        if (store_ && success && !record.Categories.isEmpty()) {
            TVeyCategorySaveResultRec saved;
            store_->SaveBlogListCategories(record.BlogID, record.Categories, saved, 0);
        }
        // A post the server has (also after a late cancel) keeps its id, so
        // that the next publish edits it.
        if (store_ && articleID != 0) {
            TJovPostResultRec result;
            result.ArticleId = articleID;
            result.BlogId = record.BlogID;
            // A failed step with a key still stores the key and link, but no date. A failed step
            // without one stores a result with only the article and the blog in it.
            if (success || !record.PostKey.isEmpty()) {
                result.PostKey = record.PostKey;
                result.Permalink = record.Permalink;
                result.PostDate = success ? record.PostDate : NoDateTime;
            }
            if (edit)
                store_->SaveEditPostResult(result);
            else
                store_->SaveNewPostResult(result);
        }
    } catch (...) {
        // A failure to store is only logged. The post may already be on the server, and the host
        // has to hear of the step in either case.
        const TVeyExecutionStatusRec failure = FailureOfCurrent();
        qCWarning(lcOskelle, "Storing the result of article %d failed: %s", articleID,
                  qPrintable(failure.ErrorMessage));
    }
    TVeyPublishPostCompleteRec complete;
    complete.Header = header;
    // An aborted step keeps the action it came with. A step that succeeded in spite of a late
    // cancel has Success set, so it counts as finished here.
    if (!(header.Status.ErrorCode == VeyErrorCodeAborted && !header.Status.Success))
        complete.Header.Action = VeyActionFinished;
    complete.NewPost = edit ? 0 : 1;
    complete.Result = success ? 1 : 0;
    complete.PostKey = record.PostID;
    complete.BlogID = record.BlogID;
    complete.ArticleID = articleID;
    complete.Flag = record.ItemKind;
    complete.Permalink = record.Permalink;
    complete.Categories = record.Categories;
    complete.PostDate = record.PostDate;
    complete.JobType = record.JobType;
    complete.ServerPostKey = record.PostKey;
    complete.PictureFailures = record.PictureFailures;
    FireTaskAction(complete.Header);
    // A post published again by an import step is only counted. It raises neither the publish
    // report nor any pings.
    if (header.TaskType == kTaskTypeRePublish) {
        TRePublishedEvent counted;
        {
            std::lock_guard guard(lock_);
            counted = onRePublished_;
        }
        if (counted)
            counted(success);
        return;
    }
    // Steps of other types end with the task action sent above.
    if (header.TaskType != 1 && header.TaskType != kTaskTypePublish)
        return;
    // A success without a job number or job type is reported to the host as a failure. The result
    // has been stored by then, and as the status in complete is replaced, the test below lets no
    // pings follow.
    if (success && (jobID == 0 || record.JobType == 0)) {
        complete.Header.Status = {
            false, 0, QStringLiteral("KibTaskIDNotFound"),
            QStringLiteral("任务ID: %1; 任务类型：%2; AID: %3; BID: %4; %5")
                .arg(jobID)
                .arg(record.JobType)
                .arg(articleID)
                .arg(record.BlogID)
                .arg(edit ? QStringLiteral("aftereditorpost") : QStringLiteral("afternewpost"))};
        complete.Result = 0;
    }
    // The status tested is the one the host is given, not the one of the record. The flag is set
    // before the report goes out, so the host knows from it whether a ping request follows.
    const bool pings = complete.Header.Status.Success && !record.PingServerIDs.isEmpty();
    complete.PingsFollow = pings ? 1 : 0;
    FireHost(host_.GetOnPublishPostComplete(), complete);
    if (!pings)
        return;
    TVeyPingServiceRec ping;
    // The step's own header goes along, and its task type of 1 or 2 is what makes the ping code
    // report per server.
    ping.Header = header;
    // Despite its name the field takes ping server IDs here; StartPingService looks each of them
    // up as a ping host.
    ping.BlogIDs = record.PingServerIDs;
    TVeyPingServiceItemRec item;
    item.Kind = edit ? 0 : 1;
    item.BlogID = record.BlogID;
    item.ArticleID = articleID;
    item.BlogURL = record.BlogURL;
    item.PostURL = record.Permalink;
    ping.Items.append(item);
    // The publish report is out already, so a failure to queue the pings is reported as an error
    // of its own and does not change the result of the post.
    try {
        (void)host_.PingService(ping);
    } catch (...) {
        const TVeyExecutionStatusRec failure = FailureOfCurrent();
        ReportError(failure.ErrorClass, failure.ErrorMessage);
    }
}

// ------------------------------------------------------------ media files

void TVeyBlogManagerQueue::StartUploadMedia(const TVeyTaskUploadMediaFileRec& request,
                                            TVeySlotGuard slot) {
    // The aborted report is made up front, while the request is at hand, and given to the
    // completion below for the case that the upload ends without a report.
    TVeyTaskUploadMediaFileCompleteRec aborted;
    aborted.Header = request.Header;
    MarkTaskActionAborted(aborted.Header);
    aborted.Value1 = request.Photo.Value1;
    aborted.Value3 = request.Value1;
    const auto fire = [this](const TVeyTaskUploadMediaFileCompleteRec& record) {
        FireHost(host_.GetOnUploadMediaFileComplete(), record);
    };
    // The slot moves into the completion. The blog task's events hold the completion, so the slot
    // stays taken until the upload is over.
    const auto done = std::make_shared<TVeyRequestCompletion>(
        std::move(slot), QStringLiteral("BlogManager PhotoThread"),
        [fire, aborted] { fire(aborted); });
    // Starts from the aborted record for the values that tell the host which upload is meant, then
    // puts the request's own header back.
    TVeyTaskUploadMediaFileCompleteRec record = aborted;
    record.Header = request.Header;
    try {
        TVeyTaskUploadMediaInfoRec task;
        task.Header = request.Header;
        task.FilePath = request.FilePath;
        task.FileName = request.FileName;
        task.Photo = request.Photo;
        task.Value1 = request.Value1;
        task.Value2 = request.Value2;
        task.Option = request.Option;
        if (!blogInfo_.GetTaskBlogInfo(request.Blog, task.Blog, record.Header)) {
            done->Fire([&] { fire(record); });
            return;
        }
        TKibBlogTaskEventRec events = Bundle(done);
        events.OnUploadMediaFileComplete = [this, done,
                                            fire](TVeyTaskUploadMediaFileCompleteRec& r) {
            // The item is noted before the report goes out, so that a post which waits for this
            // picture finds the id when it asks for it. A failed upload leaves nothing to note.
            if (r.Header.Status.Success)
                NoteUploadedMedia(r.URL, r.MediaId);
            const TVeyTaskUploadMediaFileCompleteRec copy = r;
            done->Fire([&] { fire(copy); });
        };
        StartBlogTask(task, events);
    } catch (...) {
        // What fails while the upload is set up is reported under the request's header and values,
        // through the same completion as a normal end.
        record.Header.Status = FailureOfCurrent();
        done->Fire([&] { fire(record); });
    }
}

void TVeyBlogManagerQueue::CancelPublishUploads(int32_t taskID, bool all) {
    // Nothing is done while publishing is not set up or has no upload queue. The state is held for
    // the length of the call, so a change by SetPublishing does not pull it away.
    const auto state = Publishing();
    if (state && state->Uploads)
        (void)state->Uploads->CancelUploadsOfTask(taskID, all);
}
