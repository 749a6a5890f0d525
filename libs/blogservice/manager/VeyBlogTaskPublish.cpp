// The publishing operations of the blog task: a new post, an edited post
// and one media file.

#include "Exception.h"
#include "JebLibUtils.h"
#include "KibTesterClass.h"
#include "OskelleLog.h"
#include "VeyBlogTask.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace {

constexpr uint8_t kErrorNotAvailable = 128;
constexpr int32_t kEngineKindMail = 106;
// A host whose rule 37 is 0 is not asked for the post's categories after publishing, so
// ReadPostCategories leaves the record's list as it is.
constexpr int kRuleNewCategory = 37;

void Trace(int32_t taskID, const QString& text) {
    TKibTesterClass::Instance().AddTrace(taskID, KibTraceKindBlog, text);
}

// The body files are written by the host in UTF-8; a missing file is an
// empty part (an article without an intro split has none).
QString ReadBody(const QString& path) {
    // Only an empty path stands for an empty part. A path to a file that cannot be opened throws,
    // so the post is not sent with part of its text missing.
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The post's file \"%1\" cannot be read").arg(path));
    const QString text = QString::fromUtf8(file.readAll());
    // A whole page (the rich-text export writes one) goes as its body: the
    // page's doctype, head and title are no part of the post.
    static const QRegularExpression open(QStringLiteral("<body\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = open.match(text);
    if (!start.hasMatch())
        return text;
    const qsizetype from = start.capturedEnd();
    // If the opening tag ends at 6 and the last closing tag starts at 8, mid(6, 2) is taken.
    // Without a closing tag end is -1, the length becomes -1 and mid returns the rest. Searching
    // from the back keeps a closing tag quoted within the text from cutting the post short.
    const qsizetype end = text.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    return text.mid(from, end >= from ? end - from : -1).trimmed();
}

template <class Info>
void FillBody(const TVeyArticleInfoRec& article, Info& info) {
    // The intro's path decides the split: without one, the full file becomes Description and
    // MoreTextFile is not read, even if it is set.
    if (!article.IntroFile.isEmpty()) {
        info.Description = ReadBody(article.IntroFile);
        info.MoreText = ReadBody(article.MoreTextFile);
    } else {
        info.Description = ReadBody(article.FullContentFile);
    }
    // The whole body: the site providers and the Atom, Blogger 1.0, Douban and
    // Facebook conversions send this one.
    info.Content = info.Description + info.MoreText;
}

template <class Info>
void FillCommon(const TVeyTaskNewPostInfoRec& request, Info& info) {
    const TVeyArticleInfoRec& article = request.Article;
    const TVeyPostPropertyRec& property = request.Property;
    info.BlogId = request.Blog.Text1;
    info.Title = article.Title;
    FillBody(article, info);
    info.Excerpt = article.Excerpt;
    info.DateCreated = article.CreationDate;
    info.AllowComments = article.AllowComments;
    info.AllowPings = article.AllowPings;
    info.PostStatus = property.Draft ? 1 : 0;
    // The article's tags win over the property's keywords; the two are not merged. A tag list of
    // empty names counts as no tags, since JoinKeywords then returns an empty string.
    info.Keywords = TVeyBlogTask::JoinKeywords(article.TagNames);
    if (info.Keywords.isEmpty())
        info.Keywords = property.Keywords;
    info.Slug = property.Slug;
    info.PostPassword = property.PostPassword;
    info.Number1 = request.Signature.Value1;
    info.Text1 = request.Signature.Text1;
    info.Text2 = request.Signature.Text2;
    // Categories and CategoryIds are parallel: an id belongs to the name at the same index.
    // SetNewPost and SetEditPost append new names with an empty id and fill it in by index later,
    // so both lists must grow together.
    for (const TVeyCategoryRec& category : property.Categories) {
        info.Categories.append(category.Name);
        info.CategoryIds.append(category.ID);
    }
}

// The custom field that carries the host's mark of a new post.
const QString kPublishKeyField = QStringLiteral("tarnwick_publish_key");

// A recent post of the blog that carries the mark: one the blog made before
// the program stopped and never heard of.
bool FindMarkedPost(IVeyBlogApiMapper& mapper, uint8_t pageFlag, const QString& blogId,
                    const QString& key, TVeyUINewPostResultRec& found) {
    TVeyUIGetRecentPostsInfoRec recent;
    recent.BlogId = blogId;
    // A post is dated by its article, so the one sought may sort behind
    // newer-dated ones: the search reaches well past the latest few.
    recent.Count = 100;
    TVeyUIGetRecentPostsResultRec posts;
    mapper.GetRecentPosts(recent, pageFlag, posts, 0);
    // A list that cannot be read counts as no match, and SetNewPost goes on to make the post.
    if (!posts.Status.Success)
        return false;
    for (const TVeyUIGetRecentPostItemResultRec& post : posts.Items)
        for (const TJebWPCustomFieldRec& field : post.CustomFields)
            if (field.Key == kPublishKeyField && field.Value == key) {
                // The result is filled in as a successful NewPost would fill it, so SetNewPost
                // treats the found post like one just made: categories, publishing, read-back and
                // pings follow.
                found.Status.Success = true;
                found.PostId = post.PostId;
                found.Permalink = post.Permalink;
                found.DatePublished = post.DateCreated;
                return true;
            }
    return false;
}

// A refused post leaves no picture behind on a blog that can remove media:
// the next try uploads them again. True when every one went.
bool RemoveUploadedMedia(IVeyBlogApiMapper& mapper, int32_t taskID, const QString& blogId,
                         const TVeyStringArray& media) {
    if (media.isEmpty())
        return false;
    bool all = true;
    for (const QString& id : media) {
        TVeyExecutionStatusRec status;
        // One item that will not go does not stop the others; it is traced and turns the answer to
        // false, even if the rest were removed.
        if (mapper.DeleteMedia(blogId, id, status))
            continue;
        all = false;
        Trace(
            taskID,
            QStringLiteral("The media item %1 stays on the blog: %2").arg(id, status.ErrorMessage));
    }
    return all;
}

QString PingMessage(const TVeyExecutionStatusRec& status, const QString& message) {
    // A message from the server comes first, and a success without one stays empty. A failure
    // without one gives the error class and text, or the text alone when the class is empty.
    if (!message.isEmpty() || status.Success)
        return message;
    if (status.ErrorClass.isEmpty())
        return status.ErrorMessage;
    return status.ErrorClass + QStringLiteral(": ") + status.ErrorMessage;
}

}  // namespace

QString TVeyBlogTask::JoinKeywords(const TVeyStringArray& names) {
    QStringList parts;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        // A name with a comma is quoted so that it does not read as two keywords: tea, an empty
        // name and salt, fine become tea,"salt, fine". A name that already has a quote is added as
        // it is.
        if (name.contains(QLatin1Char(',')) && !name.contains(QLatin1Char('"')))
            parts.append(QLatin1Char('"') + name + QLatin1Char('"'));
        else
            parts.append(name);
    }
    return parts.join(QLatin1Char(','));
}

bool TVeyBlogTask::Stopping() {
    // Asked between calls to the blog, to skip the remaining ones; it does not end a call already
    // running.
    return Terminated() || aborted_;
}

// Splits the ping list: with separate trackbacks, kind 1 goes with the post.
void TVeyBlogTask::SplitPings(const TVeyPostPropertyRec& property, TVeyStringArray& trackbacks) {
    // Each ping goes one way: those put in trackbacks travel with the post, those left in pingSet_
    // are sent by SendPings after publishing. With trackBackSeparate_ set, kinds 0, 1 and 1 leave
    // one ping here and two in trackbacks.
    pingSet_.Pings.clear();
    for (const TVeyPingURLItemRec& ping : property.Pings) {
        if (trackBackSeparate_ && ping.Value == 1)
            trackbacks.append(ping.Text1);
        else
            pingSet_.Pings.append(ping);
    }
}

void TVeyBlogTask::CreateCategories(const QString& blogID, const TVeyCategoryArray& toCreate) {
    // Cleared before the empty check, so that no ids from an earlier call are left when there is
    // nothing to make.
    created_.clear();
    if (toCreate.isEmpty())
        return;
    TVeyMTSetPostCategoriesItemArray added;
    bool lookup = false;
    for (const TVeyCategoryRec& category : toCreate) {
        TVeyUINewCategoryInfoRec info;
        info.BlogId = blogID;
        info.Category.Name = category.Name;
        info.Category.ParentId = QStringLiteral("0");
        TVeyUINewCategoryResultRec result;
        mapper_->NewCategory(info, 0, result, 0);
        TakeStatus(result.Status);
        // Leaving here skips the lookup and the append to assignments_ below; created_ keeps what
        // was made so far.
        if (Stopping() || (!result.Status.Success && result.Status.ErrorCode == kErrorNotAvailable))
            return;
        if (!result.Status.Success)
            continue;
        // A category may be accepted without an id in the answer. It is noted with an empty id,
        // and a single listing after the loop serves all such items.
        if (result.CategoryId.isEmpty())
            lookup = true;
        else
            created_.append({result.CategoryId, category.Name, QStringLiteral("0"), 1});
        added.append({result.CategoryId, category.Name, true});
    }
    if (lookup) {
        TVeyUIGetBlogListCategoriesResultRec list;
        mapper_->GetBlogListCategories({blogID, {}}, 0, list, 0);
        if (list.Status.Success)
            for (TVeyMTSetPostCategoriesItemRec& item : added) {
                if (!item.CategoryId.isEmpty())
                    continue;
                // If Tea was made without an id and the listing has tea under parent 0 with id 12,
                // the item takes 12 and created_ gains Tea with 12. Case is ignored, but the same
                // name under another parent is passed over, because the new ones are made under 0.
                for (const TJebWPCategoryInfoRec& known : list.Categories)
                    if (known.ParentId == QStringLiteral("0") &&
                        known.CategoryName.compare(item.CategoryName, Qt::CaseInsensitive) == 0) {
                        item.CategoryId = known.CategoryId;
                        created_.append({known.CategoryId, item.CategoryName, known.ParentId, 1});
                        break;
                    }
            }
    }
    // These join the categories PrepareNewPost put there, so that SetPostCategories gets the
    // chosen and the new ones in one list. An item the listing did not match keeps its empty id.
    assignments_.append(added);
}

void TVeyBlogTask::SendPings(const QString& permalink, TVeyPingBackResultArray& results) {
    if (permalink.isEmpty())
        return;
    for (const TVeyPingURLItemRec& ping : pingSet_.Pings) {
        if (Stopping())
            return;
        TVeyPingBackResultRec result;
        result.Ping = ping;
        // Kind 0 is sent as a pingback, kind 1 as a trackback, which also carries the blog name,
        // excerpt and title that PrepareNewPost stored. Another kind is passed over and leaves no
        // result.
        if (ping.Value == 0) {
            TVeyUIPostPingBackResultRec answer;
            mapper_->PostPingBack({permalink, ping.Text1, ping.Text2}, answer);
            result.Success = answer.Accepted ? 1 : 0;
            result.Message = PingMessage(answer.Status, answer.Message);
        } else if (ping.Value == 1) {
            TVeyUIPostTrackBackResultRec answer;
            mapper_->PostTrackBack(
                {ping.Text1, permalink, pingSet_.BlogName, pingSet_.Excerpt, pingSet_.Title},
                answer);
            result.Success = answer.Done ? 1 : 0;
            result.Message = PingMessage(answer.Status, {});
        } else {
            continue;
        }
        results.append(result);
    }
}

// The read-back: the server's permalink, date and categories.
template <class Rec>
void TVeyBlogTask::ReadBack(const QString& blogID, const QString& postID, uint8_t draft,
                            TDateTime date, bool takeArticle, Rec& record) {
    TVeyUIGetPostInfoRec info;
    info.BlogId = blogID;
    info.PostId = postID;
    info.Permalink = record.Permalink;
    info.PostStatus = draft;
    TVeyUIGetPostResultRec post;
    mapper_->GetPost(info, pageFlag_, post, 0);
    // A failed read leaves the record as the publishing operation filled it; the failure is not
    // reported, because the post itself exists.
    if (!post.Status.Success)
        return;
    if (takeArticle) {
        record.AllowComments = post.AllowComments;
        record.AllowPings = post.AllowPings;
    }
    record.PostDate =
        post.DateCreated != 0 && post.DateCreated != NoDateTime ? post.DateCreated : date;
    // The address is sought in the order Permalink, Link, blog address. A successful read thus
    // replaces the permalink from the publishing call, with the blog's own address when the server
    // names neither.
    if (!post.Permalink.isEmpty())
        record.Permalink = post.Permalink;
    else if (!post.Link.isEmpty())
        record.Permalink = post.Link;
    else
        record.Permalink = host_.BlogURL;
    // These entries have names without ids; ReadPostCategories, called next by FinishPublished,
    // puts a list with ids in their place when the host's rule allows it and the read succeeds.
    record.Categories.clear();
    for (const QString& name : post.Categories)
        record.Categories.append({QString(), name, QString(), 0});
}

template <class Rec>
void TVeyBlogTask::ReadPostCategories(const QString& postID, Rec& record) {
    if (Stopping() || host_.Rule(kRuleNewCategory) == 0)
        return;
    TVeyUIGetPostCategoriesResultRec result;
    mapper_->GetPostCategories({postID}, 0, result, 0);
    if (!result.Status.Success)
        return;
    record.Categories.clear();
    for (const TVeyMTGetPostCategoriesItemResultRec& item : result.Categories)
        record.Categories.append(
            {item.CategoryId, item.CategoryName, QString(), item.IsPrimary ? 1 : 0});
}

namespace {

// The categories a site provider made for the post, so that the store keeps
// their ids and the next publish does not make them again.
template <class Rec>
void KeepProviderCategories(const TJebWPCategoryInfoArray& made, Rec& record) {
    for (const TJebWPCategoryInfoRec& category : made) {
        if (category.CategoryId.isEmpty())
            continue;
        // Ids alone are compared, so an id the list already holds is not added twice. The entries
        // without ids from ReadBack never match, since empty ids are skipped above.
        const bool known =
            std::any_of(record.Categories.begin(), record.Categories.end(),
                        [&](const TVeyCategoryRec& c) { return c.ID == category.CategoryId; });
        if (!known)
            record.Categories.append(
                {category.CategoryId, category.CategoryName, category.ParentId, 1});
    }
}

}  // namespace

// Completes the record of a post that now exists; the order matters. ReadBack and
// ReadPostCategories may each empty the category list, so the provider's categories are added
// after both. SendPings needs the permalink, which ReadBack may replace, so it follows; pages send
// no pings. The final status is that of the publishing call, so a failed read-back or ping does
// not make the post look unpublished.
template <class Rec, class Result>
void TVeyBlogTask::FinishPublished(const QString& blogID, const QString& postID, uint8_t draft,
                                   TDateTime readDate, bool takeArticle, bool page,
                                   const Result& result, Rec& record) {
    if (!Stopping())
        ReadBack(blogID, postID, draft, readDate, takeArticle, record);
    ReadPostCategories(postID, record);
    KeepProviderCategories(result.ProviderCategories, record);
    record.CreatedCategories = created_;
    if (!Stopping() && !page)
        SendPings(record.Permalink, record.PingResults);
    record.Header.Status = result.Status;
}

// Sets up what the publishing operations read from members: the page flag, the category list that
// CreateCategories adds to, and the texts for trackbacks. It has to run before the operation
// handed to Prepare does, or that would work on stale values.
void TVeyBlogTask::PrepareNewPost(const TVeyTaskNewPostInfoRec& request, bool edit) {
    pageFlag_ = request.Property.ItemKind == 1 ? 1 : 0;
    assignments_.clear();
    for (const TVeyCategoryRec& category : request.Property.Categories)
        assignments_.append({category.ID, category.Name, true});
    pingSet_.BlogName = request.Blog.DisplayText;
    pingSet_.Title = request.Article.Title;
    pingSet_.Excerpt = request.Article.Excerpt;
    std::lock_guard guard(lock_);
    header_.InfoText = QStringLiteral("%1 %2 : ")
                           .arg(edit ? QStringLiteral("EditPost") : QStringLiteral("NewPost"),
                                request.Article.Title);
}

// Both publishing operations call this before they send anything to the blog, so a completion that
// ends early, by a stop or a refusal, still tells which article and blog it was for.
template <class Rec>
void TVeyBlogTask::FillPostRecord(const TVeyTaskNewPostInfoRec& request, Rec& record) {
    record.Article = request.Article;
    record.BlogID = request.Blog.BlogID;
    record.BlogName = request.Blog.DisplayText;
    record.BlogURL = request.Blog.BlogURL;
    record.ItemKind = request.Property.ItemKind;
    record.JobType = request.Property.JobType;
    record.PingServerIDs = request.Property.PingServerIDs;
    record.Pings = request.Property.Pings;
    record.PostID = request.Property.PostID;
    record.Draft = request.Property.Draft;
}

// Works in stages: make the missing categories, send the post or find the one sent before, assign
// categories, publish, and leave the rest to FinishPublished. The last stop check here comes
// before the post is sent; afterwards the post is assigned and published without one, and
// FinishPublished makes its own checks.
void TVeyBlogTask::SetNewPost(const TVeyTaskNewPostInfoRec& request) {
    Prepare<TVeyTaskNewPostInfoRec, TVeyTaskNewPostCompleteRec>(
        2, request, &TKibBlogTaskEventRec::OnNewPostComplete,
        [this](IVeyBlogApiMapper& mapper, const TVeyTaskNewPostInfoRec& request,
               TVeyTaskNewPostCompleteRec& record) {
            const int32_t taskID = request.Header.TaskID;
            Trace(taskID, QStringLiteral("BlogTaskClass 907 NewPost"));
            FillPostRecord(request, record);
            TVeyUINewPostInfoRec info;
            FillCommon(request, info);
            SplitPings(request.Property, info.TrackbackURLs);
            const bool page = pageFlag_ == 1;
            const bool provider = mapper.IsProviderEditPost(host_);
            TVeyCategoryArray toCreate;
            for (const TVeyCategoryRec& category : request.Property.NewCategories) {
                if (provider) {
                    info.ProviderCategoryNames.append(category.Name);
                    info.ProviderCategoryIds.append(category.ParentID);
                } else {
                    info.Categories.append(category.Name);
                    info.CategoryIds.append(QString());
                    toCreate.append(category);
                }
            }
            if (!page)
                CreateCategories(info.BlogId, toCreate);
            // Set before the stop check, so a task stopped here reports no date.
            record.PostDate = NoDateTime;
            if (Stopping())
                return;
            if (!created_.isEmpty()) {
                info.ProviderCategoryNames.clear();
                info.ProviderCategoryIds.clear();
                // The created ones now have their ids.
                for (const TVeyCategoryRec& category : created_) {
                    // If Tea was appended at index 2 with an empty id and created_ holds Tea with
                    // 12, index 2 gets 12. Of two entries with the same name, indexOf finds the
                    // first.
                    const qsizetype at = info.Categories.indexOf(category.Name);
                    if (at >= 0)
                        info.CategoryIds[at] = category.ID;
                }
            }
            // The time is taken before the post is sent and is not put into info, so an undated
            // article goes to the blog undated while the record gets the current time.
            const TDateTime date = info.DateCreated == NoDateTime ? Now() : info.DateCreated;
            // The mark goes into each new post that has a key, even when no search is made now,
            // since FindMarkedPost recognises the post by this field alone on a later try.
            const QString& key = request.Property.PublishKey;
            if (!key.isEmpty())
                info.CustomFields.append({QString(), kPublishKeyField, key});
            TVeyUINewPostResultRec result;
            // The search asks for up to 100 posts, so it is made just when there is a key and
            // SeekPublished is 1. The tests run from left to right: an empty key leads straight to
            // NewPost.
            if (key.isEmpty() || request.Property.SeekPublished != 1 ||
                !FindMarkedPost(mapper, pageFlag_, info.BlogId, key, result)) {
                Trace(taskID, QStringLiteral("BlogTaskClass 3503 CallNewPost Before"));
                mapper.NewPost(info, pageFlag_, result, 0);
                Trace(taskID, QStringLiteral("BlogTaskClass 3504 CallNewPost End"));
            } else {
                Trace(taskID, QStringLiteral("NewPost: the blog has the post already: %1")
                                  .arg(result.PostId));
            }
            record.Header.Status = result.Status;
            TakeStatus(result.Status);
            if (!result.Status.Success) {
                record.MediaRemoved =
                    RemoveUploadedMedia(mapper, taskID, info.BlogId, request.Property.UploadedMedia)
                        ? 1
                        : 0;
                return;
            }
            // From here on the post exists: whatever follows, the completion
            // carries its id, so that a retry edits it.
            record.PostKey = result.PostId;
            record.Permalink = result.Permalink;
            record.PostDate = date;
            if (!page) {
                // The answers of SetPostCategories and PublishPost are not looked at: the post is
                // already there, and a failure here does not change the status. Categories are
                // assigned first, so that the request for them precedes the publishing.
                if (!assignments_.isEmpty()) {
                    TVeyUISetPostCategoriesResultRec assigned;
                    mapper.SetPostCategories({info.BlogId, result.PostId, assignments_}, 0,
                                             assigned, 0);
                }
                if (request.Property.Draft == 0) {
                    TVeyUIPublishPostResultRec published;
                    mapper.PublishPost({result.PostId, info.BlogId}, 0, published, 0);
                }
            }
            // The first known date wins: the article's, then the server's, then the time taken
            // before sending. ReadBack falls back on it when the post it reads has no date.
            const TDateTime readDate = request.Article.CreationDate != NoDateTime
                                           ? request.Article.CreationDate
                                       : result.DatePublished != NoDateTime ? result.DatePublished
                                                                            : date;
            FinishPublished(info.BlogId, result.PostId, request.Property.Draft, readDate, true,
                            page, result, record);
        });
    PrepareNewPost(request, false);
}

// Follows the path of SetNewPost with the post's key known from the start: there is no mark, no
// search and no separate publishing call. Key and permalink go into the record first and are
// replaced when the blog answers with others, so a stopped edit still names its post.
void TVeyBlogTask::SetEditPost(const TVeyTaskEditPostInfoRec& request) {
    Prepare<TVeyTaskEditPostInfoRec, TVeyTaskEditPostCompleteRec>(
        3, request, &TKibBlogTaskEventRec::OnEditPostComplete,
        [this](IVeyBlogApiMapper& mapper, const TVeyTaskEditPostInfoRec& request,
               TVeyTaskEditPostCompleteRec& record) {
            const int32_t taskID = request.Header.TaskID;
            Trace(taskID, QStringLiteral("BlogTaskClass 907 EditPost"));
            FillPostRecord(request, record);
            record.PostKey = request.Property.PostKey;
            record.Permalink = request.Property.Permalink;
            TVeyUIEditPostInfoRec info;
            FillCommon(request, info);
            info.PostId = request.Property.PostKey;
            info.Permalink = request.Property.Permalink;
            SplitPings(request.Property, info.TrackbackURLs);
            const bool page = pageFlag_ == 1;
            const bool provider = mapper.IsProviderNewPost(host_);
            TVeyCategoryArray toCreate;
            for (const TVeyCategoryRec& category : request.Property.NewCategories) {
                if (provider) {
                    info.ProviderCategoryNames.append(category.Name);
                    info.ProviderCategoryIds.append(category.ParentID);
                } else {
                    info.Categories.append(category.Name);
                    info.CategoryIds.append(QString());
                    toCreate.append(category);
                }
            }
            if (!page)
                CreateCategories(info.BlogId, toCreate);
            if (Stopping())
                return;
            for (const TVeyCategoryRec& category : created_) {
                const qsizetype at = info.Categories.indexOf(category.Name);
                if (at >= 0)
                    info.CategoryIds[at] = category.ID;
            }
            Trace(taskID, QStringLiteral("BlogTaskClass 3503 CallEditPost Before"));
            TVeyUIEditPostResultRec result;
            mapper.EditPost(info, pageFlag_, result, 0);
            Trace(taskID, QStringLiteral("BlogTaskClass 3503 CallEditPost End"));
            record.Header.Status = result.Status;
            TakeStatus(result.Status);
            record.Result = result.Done ? 1 : 0;
            // The blog may answer with another id. The record takes it before SetPostCategories
            // and FinishPublished, which work on record.PostKey; an empty answer keeps the
            // requested one.
            if (!result.PostId.isEmpty())
                record.PostKey = result.PostId;
            if (!result.Permalink.isEmpty())
                record.Permalink = result.Permalink;
            if (!page && !assignments_.isEmpty()) {
                TVeyUISetPostCategoriesResultRec assigned;
                mapper.SetPostCategories({info.BlogId, record.PostKey, assignments_}, 0, assigned,
                                         0);
            }
            if (!result.Status.Success) {
                record.MediaRemoved =
                    RemoveUploadedMedia(mapper, taskID, info.BlogId, request.Property.UploadedMedia)
                        ? 1
                        : 0;
                return;
            }
            // An edit does not fall back on the current time: if the article has no date, the
            // result's DatePublished goes on as it is, even when that is NoDateTime.
            const TDateTime readDate = request.Article.CreationDate != NoDateTime
                                           ? request.Article.CreationDate
                                           : result.DatePublished;
            FinishPublished(info.BlogId, record.PostKey, request.Property.Draft, readDate, false,
                            page, result, record);
        });
    PrepareNewPost(request, true);
}

void TVeyBlogTask::SetUploadMediaFile(const TVeyTaskUploadMediaInfoRec& request) {
    Prepare<TVeyTaskUploadMediaInfoRec, TVeyTaskUploadMediaFileCompleteRec>(
        8, request, &TKibBlogTaskEventRec::OnUploadMediaFileComplete,
        [this](IVeyBlogApiMapper& mapper, const TVeyTaskUploadMediaInfoRec& request,
               TVeyTaskUploadMediaFileCompleteRec& record) {
            record.Value1 = request.Photo.Value1;
            record.Byte1 = request.Photo.Byte1;
            record.Value2 = request.Photo.Value2;
            record.Value3 = request.Value1;
            record.Value4 = request.Value2;
            record.Byte2 = request.Photo.Byte2;
            record.Text = request.Photo.Text1;
            TVeyUIUploadMediaInfoRec info;
            info.BlogId = request.Blog.Text1;
            info.Media.Name = request.FileName;
            // A type named in the request wins; otherwise Qt works it out from the file's name and
            // content, so the file has to be on disk at this point.
            info.Media.MimeType = request.MimeType.isEmpty()
                                      ? QMimeDatabase().mimeTypeForFile(request.FilePath).name()
                                      : request.MimeType;
            info.Media.FilePath = request.FilePath;
            info.Media.Extra = request.Blog.Text2;
            TVeyUIUploadMediaResultRec result;
            mapper.UploadMedia(info, 0, result, 0);
            record.Header.Status = result.Status;
            if (result.Status.Success) {
                record.URL = result.URL;
                record.MediaId = result.MediaId;
            }
            // Has to come after UploadMedia, which gets the file as a path and not as data.
            RemoveConvertedCopy(request.FilePath);
        });
}

// Converted copies of pictures live in a folder of their own; it goes with
// the file once the file is sent.
void TVeyBlogTask::RemoveConvertedCopy(const QString& path) {
    // The folder test below is written with forward slashes, which a Windows path with backslashes
    // would fail. Paths outside the folder of converted copies end there, so a picture sent from
    // another place is kept.
    const QString normal = QDir::fromNativeSeparators(path);
    if (!normal.contains(QStringLiteral("/Lumivo/JEB")) || !QFileInfo::exists(normal))
        return;
    const QFileInfo info(normal);
    // rmdir removes an empty folder alone, so the thumbnail cache file is deleted before it, and a
    // folder that still holds another picture stays.
    QDir folder = info.absoluteDir();
    if (!QFile::remove(normal))
        qCDebug(lcOskelle, "The converted copy %s stays", qPrintable(normal));
    (void)QFile::remove(folder.filePath(QStringLiteral("Thumbs.db")));
    (void)folder.rmdir(folder.absolutePath());
}
