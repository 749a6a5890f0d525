/*
 * Turns a stored article into files and records a blog task can post, and takes HTML files the
 * other way into new article tasks. Both posting calls go through Convert, which has the host
 * write three HTML files, points picture placeholders at local files and then fills in properties,
 * dates, tags and photos. An article manager must be handed over first, as Manager raises without
 * one. The host's tasks are called with the lock released, on counted references copied under it.
 */
#include "VeyArticleInfo.h"

#include "Exception.h"
#include "JovArticleManagerIntf.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "LannixArticleIntf.h"
#include "LannixPhotoIntf.h"
#include "OskelleLog.h"
#include "VeyBlogSystemInfo.h"
#include "VeyDBTaskInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <cmath>

namespace {

constexpr uint8_t kDateKindUTC = 4;

// A missing date: the record's "none", or the floor of the date controls,
// which is where a missing date lands once an editor has shown it.
bool NoDate(TDateTime value) {
    // The floor itself counts as missing: 14 September 1752 is no date, 15 September is one.
    static const TDateTime floor = EncodeDateTime(1752, 9, 14);
    return IsNoDateTime(value) || value <= floor;
}

TDateTime OrNow(TDateTime value, TDateTime now) {
    return NoDate(value) ? now : value;
}

// The export names a local picture by its key ("jebhttp://P:7"), one not yet
// keyed by 0; the upload's body rewrite finds pictures by their file. Keyed
// ones take the picture of that key, the others the next unkeyed picture.
class TPicturePlaceholders {
public:
    explicit TPicturePlaceholders(const TJovArticlePictureArray& pictures) {
        for (const TJovArticlePictureRec& picture : pictures) {
            // When two pictures share a key, the later one replaces the earlier. Unkeyed ones stay
            // in array order, because FileOf hands them out by position.
            if (picture.ItemId > 0)
                keyed_.insert(picture.ItemId, picture.Picture.LocalFile);
            else
                unkeyed_.append(picture.Picture.LocalFile);
        }
    }

    void Rewrite(const QString& fileName) {
        QFile file(fileName);
        // A part with no file name, or one that cannot be opened, is passed over without an error,
        // so an article without more text still converts.
        if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
            return;
        QByteArray bytes = file.readAll();
        file.close();
        const QByteArray bom("\xEF\xBB\xBF");
        // The byte order mark is kept out of the text and written back in front of it at the end,
        // so a marked file stays marked.
        const bool marked = bytes.startsWith(bom);
        if (marked)
            bytes.remove(0, bom.size());
        QString html = QString::fromUtf8(bytes);
        static const QRegularExpression placeholder(QStringLiteral("jebhttp://P:(-?\\d+)"));
        QString out;
        qsizetype from = 0;
        bool changed = false;
        for (auto it = placeholder.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString local = FileOf(match.captured(1).toInt());
            // A placeholder without a picture stays in the text. Since from does not move here, it
            // is copied along with the next piece.
            if (local.isEmpty())
                continue;
            out += html.mid(from, match.capturedStart() - from);
            out += QUrl::fromLocalFile(local).toString();
            from = match.capturedEnd();
            changed = true;
        }
        // Without a replacement the file is not written at all and keeps its exact bytes.
        if (!changed)
            return;
        out += html.mid(from);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write raises and leaves the old file whole.
        QSaveFile target(fileName);
        if (!target.open(QIODevice::WriteOnly) || (marked && target.write(bom) < 0) ||
            target.write(out.toUtf8()) < 0 || !target.commit())
            throw Exception(QStringLiteral("Cannot write the file \"%1\"").arg(fileName));
    }

    // The next file starts again at the first unkeyed picture.
    void Restart() { next_ = 0; }

private:
    // Taking an unkeyed picture moves next_ on, so this must be called once per placeholder, in
    // document order. An unknown key, or more unkeyed placeholders than pictures, gives an empty
    // string.
    QString FileOf(int key) {
        if (key > 0)
            return keyed_.value(key);
        return next_ < unkeyed_.size() ? unkeyed_.at(next_++) : QString();
    }

    QHash<int, QString> keyed_;
    QStringList unkeyed_;
    // Kept between Rewrite calls, so that the more text goes on with the picture after the intro's
    // last one.
    qsizetype next_ = 0;
};

// The picture's own name with the suffix of what is sent (the store may
// have converted it); empty when the picture has no name of its own.
QString UploadName(const TJovPictureInfoRec& picture) {
    const QFileInfo own(QFileInfo(picture.Name).fileName());
    // Only the last suffix is cut: "my.trip.png" stored as "12.jpg" has the base "my.trip" and
    // goes out as "my.trip.jpg". A name such as ".png" has no base and counts as no name.
    const QString base = own.completeBaseName().trimmed();
    if (base.isEmpty())
        return {};
    const QString suffix = QFileInfo(picture.LocalFile).suffix();
    return suffix.isEmpty() ? own.fileName() : base + u'.' + suffix;
}

}  // namespace

// Takes the whole days from date and only the fraction from time: 45000.25 with 2.5 gives 45000.5,
// noon of that day. Without a time the date is returned unchanged, with any time of day it
// carries.
TDateTime TVeyArticleInfo::EntryDateTime(TDateTime date, TDateTime time, TDateTime now) {
    if (NoDate(date))
        return now;
    if (IsNoDateTime(time))
        return date;
    return std::floor(date) + (time - std::floor(time));
}

// The store is held as a plain pointer and the system info as a reference, so both must outlive
// this object. The store may be null: Convert then uses the options held here and the picture ids
// the host reports.
TVeyArticleInfo::TVeyArticleInfo(TVeySystemInfo& systemInfo, IVeyDBTaskInfo* store)
    : systemInfo_(systemInfo), store_(store) {}

TVeyArticleInfo::~TVeyArticleInfo() = default;

void TVeyArticleInfo::SetArticleManager(IJovArticleManager* manager) {
    std::lock_guard guard(lock_);
    if (!manager_)
        manager_ = IPtr<IJovArticleManager>(manager);
}

void TVeyArticleInfo::ReleaseArticleManager() {
    std::lock_guard guard(lock_);
    sharedTask_ = nullptr;
    manager_ = nullptr;
}

// The cast is checked before anything is stored, so a wrong interface leaves the token and manager
// as they were. With a manager already held, a second call replaces the token alone; a change of
// manager needs ReleaseArticleManager first.
void TVeyArticleInfo::Initialize(const TJovDBAuthenticateToken& token, IInterface* manager) {
    const IPtr<IJovArticleManager> articles = IntfCast<IJovArticleManager>(manager);
    if (!articles)
        throw Exception(QStringLiteral("The article manager is not an IJovArticleManager"));
    {
        std::lock_guard guard(lock_);
        token_ = token;
    }
    SetArticleManager(articles.get());
}

// Takes the lock through Manager, so callers must not hold it: a std::mutex cannot be locked twice
// by one thread.
IPtr<IJovArticleTaskBlog> TVeyArticleInfo::NewSharedTask() {
    IPtr<IJovArticleTaskBlog> task;
    Manager()->NewBlogRichTextArticle(task);
    if (!task)
        throw Exception(QStringLiteral("The article manager made no blog task"));
    return task;
}

void TVeyArticleInfo::KeepSharedTask() {
    // Made before the lock is taken, for that reason. If making it raises, the task held so far
    // stays in place.
    IPtr<IJovArticleTaskBlog> task = NewSharedTask();
    std::lock_guard guard(lock_);
    sharedTask_ = std::move(task);
}

void TVeyArticleInfo::ForwardToSharedTask(int32_t a, int32_t b) {
    // The local reference keeps the task alive for this call, even if another thread releases the
    // shared one meanwhile.
    IPtr<IJovArticleTaskBlog> task;
    {
        std::lock_guard guard(lock_);
        task = sharedTask_;
    }
    if (!task)
        task = NewSharedTask();
    // The host's blog task has no editor of its own to take the two values.
    qCDebug(lcOskelle, "Editor values %d, %d for the shared blog task: not taken", a, b);
}

void TVeyArticleInfo::ReleaseSharedTask() {
    // Declared before the guard and so destroyed after it: the last reference goes with the lock
    // already free, and a task that calls back into this object while it dies does not deadlock.
    IPtr<IJovArticleTaskBlog> task;
    std::lock_guard guard(lock_);
    task = std::move(sharedTask_);
}

void TVeyArticleInfo::SetPublishOptions(const std::array<uint8_t, 5>& options) {
    std::lock_guard guard(lock_);
    options_ = options;
    optionsSet_ = true;
}

// Returns a counted reference, so a caller's manager stays alive even when ReleaseArticleManager
// runs before the caller is done with it.
IPtr<IJovArticleManager> TVeyArticleInfo::Manager() {
    std::lock_guard guard(lock_);
    if (!manager_)
        throw Exception(QStringLiteral("No article manager has been handed over"));
    return manager_;
}

uint8_t TVeyArticleInfo::NormalEditorKind(uint8_t kind) {
    return kind == 0 || kind == 1 || kind == 50 ? kind : uint8_t(51);
}

// Meant for pictures that have a link. Kind 0 maps to an address link, so Convert checks HasLink
// itself before asking.
uint8_t TVeyArticleInfo::LinkKindOf(uint8_t hyperlinkKind) {
    if (hyperlinkKind <= 3)
        return kVeyPictureLinkAddress;
    if (hyperlinkKind == 4)
        return kVeyPictureLinkSelf;
    return kVeyPictureLinkNone;
}

// The offset is a fraction of a day, positive where local time is ahead of UTC. With options[1]
// and options[3] set, flag 1, an offset of 0.25 and now at 45000.5, the publish date becomes
// 45000.25 and the date kind 2 + 4 = 6.
void TVeyArticleInfo::Dates(const TDateInput& input, const std::array<uint8_t, 5>& options,
                            double offset, TVeyArticleInfoRec& article) {
    // A date that is missing where one is taken goes out as now, never as
    // the "none" value read as a date.
    article.DateKind = 0;
    // Flag 0 takes the date from the article's own setting for both fields; options[2] and
    // options[3] are not looked at and the kind stays 0.
    if (input.SettingFlag == 0) {
        article.CreationDate = OrNow(input.SettingDate, input.Now);
        article.PublishDate = article.CreationDate;
    } else {
        article.CreationDate = NoDateTime;
        article.PublishDate = NoDateTime;
        // With options[2] set the creation date stays "none", which tells it apart from a date
        // that was merely missing and became now.
        if (options[2] == 0)
            article.CreationDate = OrNow(input.ArticleDate, input.Now);
        // Publishing now wins over a date stored for the blog.
        if (options[3] != 0) {
            article.PublishDate = input.Now;
            article.DateKind = 2;
        } else {
            article.PublishDate =
                input.HasBlogEntry ? OrNow(input.BlogEntryDate, input.Now) : input.Now;
            article.DateKind = 1;
        }
    }
    if (options[1] == 0)
        return;
    article.DateKind += kDateKindUTC;
    // "None" must not be shifted: less the offset it would no longer compare equal to NoDateTime
    // and would read as a real date.
    if (article.CreationDate != NoDateTime)
        article.CreationDate -= offset;
    if (article.PublishDate != NoDateTime)
        article.PublishDate -= offset;
}

void TVeyArticleInfo::GetPostArticle(int32_t articleID, uint8_t editorKind,
                                     const TKibPostBlogListInfoRec& blog, uint8_t exportMode,
                                     const QString& folderName, TKibPostArticleRec& out) {
    Convert(articleID, editorKind, blog.BlogID, exportMode, folderName, out.Article, out.Photos,
            out.Footnote, out.PassThroughA, out.PassThroughB);
}

void TVeyArticleInfo::GetArticleList(int32_t articleID, uint8_t editorKind,
                                     const QList<TKibPostBlogListInfoRec>& blogs,
                                     uint8_t exportMode, const QString& folderName,
                                     QList<TVeyPostPropertyRec>& properties, TVeyArticleRec& out) {
    // One record serves the whole list of blogs. An empty list looks up blog id 0, and an id
    // without an entry in the article's post list counts as having no per-blog date.
    out.Articles.resize(1);
    // Takes the second pass-through byte, which is not handed on from here.
    uint8_t unused = 0;
    Convert(articleID, editorKind, blogs.isEmpty() ? 0 : blogs.first().BlogID, exportMode,
            folderName, out.Articles.first(), out.Photos, out.Footnote, out.PassThroughA, unused);
    properties.clear();
}

IPtr<IJovArticleTaskBlog> TVeyArticleInfo::NewHTMLTask() {
    IPtr<IJovArticleTaskBlog> task;
    Manager()->NewBlogHTMLArticle(task);
    if (!task)
        throw Exception(QStringLiteral("The article manager made no HTML article"));
    return task;
}

void TVeyArticleInfo::ConvertImportFiles(const TJovHTMLFilesRec& files, uint8_t editorKind,
                                         QString& text, QIODevice* stream) {
    // Copied because the caller's record is const; its own Kind is replaced by the normalised
    // editor kind, so 7 arrives at the host as 51.
    TJovHTMLFilesRec normal = files;
    normal.Kind = NormalEditorKind(editorKind);
    NewHTMLTask()->LoadHTMLFiles(normal, text, stream);
}

void TVeyArticleInfo::SaveArticleFromFiles(const TJovHTMLFilesRec& files,
                                           const TVeyArticlePropertyInfoRec& given) {
    // Properties and posts go onto the same task that imports the files, and before the import, so
    // they are in place when the host takes the files in.
    const IPtr<IJovArticleTaskBlog> task = NewHTMLTask();
    IPtr<IJovArticleTaskProperties> properties;
    task->GetProperties(properties);
    if (!properties)
        throw Exception(QStringLiteral("The article task has no properties"));
    properties->SetTitle(given.Title);
    properties->SetExcerpt(given.Excerpt);
    properties->SetAllowPing(given.AllowPings);
    properties->SetAllowComment(given.AllowComments);
    properties->SetDraft(given.Draft != 0);
    properties->SetTags(given.Tags);
    // The post list is asked for only when there are posts, so a task without one raises only if
    // something has to be added.
    if (!given.Posts.isEmpty()) {
        const IPtr<IVeyBlogPostList> posts = properties->GetBlogPostList();
        if (!posts)
            throw Exception(QStringLiteral("The article task has no post list"));
        for (const TJovPostPropertyInfoRec& post : given.Posts)
            (void)posts->Add(post);
    }
    task->ImportHTMLFiles(files);
}

void TVeyArticleInfo::Convert(int32_t articleID, uint8_t editorKind, int32_t blogID,
                              uint8_t exportMode, const QString& folderName,
                              TVeyArticleInfoRec& article, TVeyPhotoArray& photos,
                              TVeyTagFootnoteInfoRec& footnote, uint8_t& passA, uint8_t& passB) {
    // Emptied first, because both are appended to below and a reused output record would otherwise
    // keep its old photos and tags.
    photos.clear();
    footnote = {};
    IPtr<IJovArticleTaskBlog> task;
    Manager()->GetBlogArticle(articleID, editorKind, task);
    if (!task)
        throw Exception(QStringLiteral("Article %1 cannot be published with editor kind %2")
                            .arg(articleID)
                            .arg(editorKind));
    QString base;
    systemInfo_.GetTempWorkFolder(base);
    base = QDir(base).filePath(folderName);
    QString folder;
    // The file names below are fixed; the unique folder is what keeps two conversions of one
    // article from writing over each other.
    systemInfo_.CreateUniqueTempFolder(base, folder);
    const QDir dir(folder);
    TJovHTMLFilesRec files;
    files.IntroPart = dir.filePath(QStringLiteral("intro.html"));
    files.MorePart = dir.filePath(QStringLiteral("moretext.html"));
    files.Whole = dir.filePath(QStringLiteral("fullcontent.html"));
    // Always the plain form with inline formatting: a blog's filter drops a
    // style block (its text then shows as the first paragraph) and class
    // names of two posts on one page restyle each other.
    (void)exportMode;
    // Must come before the placeholders and the property block: files.Pictures and files.Kind are
    // read after it, and the three files are expected on disk.
    task->LoadForPublish(true, files);
    TPicturePlaceholders placeholders(files.Pictures);
    // Intro and more text together hold the pictures of the whole.
    placeholders.Rewrite(files.IntroPart);
    placeholders.Rewrite(files.MorePart);
    // With unkeyed picture A in the intro and B in the more text, next_ has reached 2 by now. Back
    // at 0, the full content gets A and then B again.
    placeholders.Restart();
    placeholders.Rewrite(files.Whole);

    std::array<uint8_t, 5> options;
    {
        std::lock_guard guard(lock_);
        options = options_;
    }
    // Without a store and without options set here, the zeros of options_ apply: no shift to UTC,
    // a creation date is sent, and the blog's own date is used.
    if (store_ && !optionsSet_) {
        TVeyPublishOptionsRec stored;
        store_->GetPublishOptions(stored);
        // The order matters, because Dates and the lines below read the options by position: 1 is
        // the shift to UTC, 2 no creation date, 3 publish now.
        options = {stored.PassThroughA, stored.ConvertToUTC, stored.NoCreationDate,
                   stored.PublishNow, stored.PassThroughB};
    }
    passA = options[0];
    // Only 0 and 1 are passed on; with another value the caller's byte keeps what it held.
    if (options[4] == 0 || options[4] == 1)
        passB = options[4];

    IPtr<IJovArticleTaskProperties> properties;
    task->GetProperties(properties);
    if (!properties)
        throw Exception(QStringLiteral("The article task has no properties"));
    article.RecordKind = 0;
    article.ArticleID = articleID;
    article.Title = properties->GetTitle();
    article.IntroFile = files.IntroPart;
    article.MoreTextFile = files.MorePart;
    article.FullContentFile = files.Whole;
    article.Excerpt = properties->GetExcerpt();
    article.AllowPings = properties->GetAllowPing();
    article.AllowComments = properties->GetAllowComment();
    // Taken from the record the host has worked on, not from the editorKind argument.
    article.EditorKind = NormalEditorKind(files.Kind);
    article.Text3.clear();
    article.Text8.clear();
    article.UTCOption = options[1];
    // Filled in whether or not the dates are shifted; UTCOption tells the two cases apart.
    article.TimeZoneOffset = offset_;
    article.Byte = 0;

    const TJovPublishTimeRec setting = properties->GetPublishTime();
    article.DateSetting = setting.PublishNow;
    TDateInput dates;
    dates.SettingFlag = setting.PublishNow;
    dates.SettingDate = setting.PublishAt;
    // Read once, so that creation and publish dates that both fall back to now are exactly equal.
    dates.Now = Now();
    dates.ArticleDate =
        EntryDateTime(properties->GetEntryDate(), properties->GetEntryTime(), dates.Now);
    if (const IPtr<IVeyBlogPostList> posts = properties->GetBlogPostList())
        if (const IPtr<IVeyBlogPostInfo> entry = posts->FindByBlogId(blogID)) {
            // An entry whose date is missing still counts as an entry; Dates then puts now in its
            // place.
            dates.HasBlogEntry = true;
            dates.BlogEntryDate = entry->GetPostDateTime();
        }
    Dates(dates, options, offset_, article);

    article.TagNames.clear();
    for (const TVeyTagInfoRec& tag : properties->GetTags()) {
        article.TagNames.append(tag.Name);
        footnote.Tags.append(tag.Name);
    }

    IPtr<ILannix> root;
    // The store is not asked for its root when the article has no pictures.
    if (store_ && !files.Pictures.isEmpty())
        store_->GetRoot(root);
    IPtr<ILannixArticle> articles;
    if (root)
        root->GetArticle(articles.put());
    for (const TJovArticlePictureRec& picture : files.Pictures) {
        TVeyPhotoRec photo;
        photo.PictureID = picture.ItemId;
        photo.StoredPictureID = picture.Picture.PhotoId;
        int32_t stored = 0;
        uint8_t kind = 0;
        // The store's answer wins over the id the host reported, which stays when there is no
        // store or it does not know the picture.
        if (articles && articles->GetArticlePicture(picture.ItemId, stored, kind))
            photo.StoredPictureID = stored;
        // The store keeps its copy under a name of its own; the blog gets the user's.
        photo.FilePath = picture.Picture.LocalFile;
        photo.FileName = UploadName(picture.Picture);
        photo.Width = picture.Picture.Width;
        photo.Height = picture.Picture.Height;
        photo.LinkKind = picture.Picture.Link.HasLink ? LinkKindOf(picture.Picture.Link.LinkKind)
                                                      : kVeyPictureLinkNone;
        photo.Variant = picture.Picture.SecondByte;
        photos.append(photo);
    }
}
