#include "JovArticleTaskProperties.h"

#include "Exception.h"
#include "JebLibUtils.h"
#include "JovArticleLimits.h"
#include "KibLibraryGetters.h"
#include "LannixArticleIntf.h"
#include "LannixBlogPostIntf.h"
#include "LannixOptionsIntf.h"
#include "TaskLog.h"
#include "VeyBlogPostList.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace {

std::unique_ptr<QIODevice> NewStream() {
    auto stream = std::make_unique<QBuffer>();
    stream->open(QIODevice::ReadWrite);
    return stream;
}

// Empties the stream in place where it can, so that whoever holds it keeps
// a valid object.
void Empty(std::unique_ptr<QIODevice>& stream) {
    if (auto* buffer = dynamic_cast<QBuffer*>(stream.get())) {
        buffer->close();
        buffer->setData(QByteArray());
        buffer->open(QIODevice::ReadWrite);
        return;
    }
    stream = NewStream();
}

QByteArray BytesOf(QIODevice* stream) {
    if (!stream)
        return {};
    if (auto* buffer = dynamic_cast<QBuffer*>(stream))
        return buffer->data();
    const qint64 at = stream->pos();
    stream->seek(0);
    QByteArray bytes = stream->readAll();
    stream->seek(at);
    return bytes;
}

void Fill(std::unique_ptr<QIODevice>& stream, const QByteArray& bytes) {
    Empty(stream);
    stream->write(bytes);
    stream->seek(0);
}

TDateTime TimePart(TDateTime value) {
    return value - std::floor(value);
}

[[noreturn]] void RaiseResult(const TJovExecResultRec& result) {
    throw Exception(result.Error.ErrorMessage);
}

}  // namespace

TJovArticleTaskProperties::TJovArticleTaskProperties(const TJovDBAuthenticateToken& token) {
    GetDBTask(root_);
    TJovDBAuthenticateToken copy = token;
    if (root_->AttachToken(copy) != 0)
        qCWarning(lcEditorTask) << "The database task layer refused the sign-in token";
    posts_ = MakeInterfaced<TVeyBlogPostList>();
    Reset();
}

TJovArticleTaskProperties::TJovArticleTaskProperties(IPtr<ILannix> root) : root_(std::move(root)) {
    posts_ = MakeInterfaced<TVeyBlogPostList>();
    Reset();
}

TJovArticleTaskProperties::~TJovArticleTaskProperties() = default;

IPtr<ILannixArticle> TJovArticleTaskProperties::Articles() {
    IPtr<ILannixArticle> articles;
    root_->GetArticle(articles.put());
    if (!articles)
        throw Exception(QStringLiteral("The database offers no articles."));
    return articles;
}

IPtr<ILannixBlogPost> TJovArticleTaskProperties::Posts() {
    IPtr<ILannixBlogPost> posts;
    root_->GetBlogPost(posts.put());
    if (!posts)
        throw Exception(QStringLiteral("The database offers no blog posts."));
    return posts;
}

void TJovArticleTaskProperties::Reset() {
    TJovArticleInfoRec fresh;
    fresh.Collection = article_.Collection;
    fresh.TaskPurpose = article_.TaskPurpose;
    const TDateTime now = Now();
    fresh.EntryDate = std::floor(now);
    fresh.ModifiedDate = std::floor(now);
    fresh.ModifiedTime = TimePart(now);
    fresh.PublishTime = {1, now};
    article_ = std::move(fresh);
    Empty(content_);
    Empty(extra_);
    posts_->Clear();
}

void TJovArticleTaskProperties::SetArticleId(int32_t Value) {
    article_.ArticleId = Value;
    isNew_ = Value == 0;
}

QString TJovArticleTaskProperties::GetTitleEscaped() {
    return TJebLibUtils::XMLEscape(article_.Title);
}

int32_t TJovArticleTaskProperties::GetPictureStoreId(int32_t Key) {
    for (const TJovArticlePictureRec& picture : article_.Pictures) {
        if (picture.ItemId == Key)
            return picture.Picture.PhotoId;
    }
    return 0;
}

void TJovArticleTaskProperties::GetPicture(int32_t Key, TJovArticlePictureRec& Picture) {
    for (const TJovArticlePictureRec& picture : article_.Pictures) {
        if (picture.ItemId == Key) {
            Picture = picture;
            return;
        }
    }
    Picture = TJovArticlePictureRec{};
    Picture.ItemId = -1;
}

void TJovArticleTaskProperties::StorePicture(const TJovArticlePictureRec& Picture) {
    for (TJovArticlePictureRec& stored : article_.Pictures) {
        if (stored.ItemId != Picture.ItemId)
            continue;
        TJovArticlePictureRec replacement = Picture;
        TJovPictureInfoRec& info = replacement.Picture;
        if (info.DisplayHeight == info.Height && info.DisplayWidth == info.Width)
            info.SecondByte = 0;
        else if (info.DisplayHeight < info.Height || info.DisplayWidth < info.Width)
            info.SecondByte = 2;
        else
            info.SecondByte = 1;
        info.PhotoId = stored.Picture.PhotoId;
        stored = std::move(replacement);
        return;
    }
    article_.Pictures.append(Picture);
}

QIODevice* TJovArticleTaskProperties::GetContentStream() {
    content_->seek(0);
    return content_.get();
}

void TJovArticleTaskProperties::SetContentStream(std::unique_ptr<QIODevice> Stream) {
    content_ = Stream ? std::move(Stream) : NewStream();
}

void TJovArticleTaskProperties::SetExtraStream(std::unique_ptr<QIODevice> Stream) {
    extra_ = Stream ? std::move(Stream) : NewStream();
}

TDateTime TJovArticleTaskProperties::GetModifiedTime() {
    return article_.ModifiedDate + article_.ModifiedTime;
}

void TJovArticleTaskProperties::SetModifiedTime(TDateTime Value) {
    article_.ModifiedDate = std::floor(Value);
    article_.ModifiedTime = TimePart(Value);
    modifiedGiven_ = true;
}

TJovArticleInfoRec TJovArticleTaskProperties::GetArticleInfo() {
    TJovArticleInfoRec info = article_;
    info.Content = BytesOf(content_.get());
    info.ExtraContent = BytesOf(extra_.get());
    return info;
}

void TJovArticleTaskProperties::TakeContent(const TJovArticleInfoRec& article) {
    article_ = article;
    Fill(content_, article.Content);
    Fill(extra_, article.ExtraContent);
    article_.Content.clear();
    article_.ExtraContent.clear();
}

int32_t TJovArticleTaskProperties::AddBlogPost(int32_t BlogId) {
    return posts_->AddNew(article_.ArticleId, BlogId);
}

void TJovArticleTaskProperties::LoadBlogPost(int32_t PostPropertyId) {
    TJovPostPropertyInfoRec record;
    TJovExecResultRec result;
    Posts()->LoadPostProperty(PostPropertyId, record, result);
    if (result.Result != 0) {
        qCWarning(lcEditorTask) << "A post record could not be read:" << result.Error.ErrorMessage;
        return;
    }
    if (const auto entry = posts_->FindByPostPropertyId(PostPropertyId))
        entry->SetRecord(record);
    else
        posts_->Add(record);
}

void TJovArticleTaskProperties::ReloadPostProperties() {
    TJovPostPropertiesArray records;
    TJovExecResultRec result;
    Posts()->LoadPostProperties(article_.ArticleId, records, result);
    if (result.Result != 0) {
        // The records in hand stay; they are what the next save stores.
        qCWarning(lcEditorTask) << "The post records could not be read:"
                                << result.Error.ErrorMessage;
        return;
    }
    posts_->SetRecords(records);
}

void TJovArticleTaskProperties::GetPropertiesRecord(TJovArticleTaskPropertiesRec& Record) {
    Record.Article = GetArticleInfo();
    posts_->GetRecords(Record.PostProperties);
}

void TJovArticleTaskProperties::SetPropertiesRecord(const TJovArticleTaskPropertiesRec& Record) {
    TakeContent(Record.Article);
}

QString TJovArticleTaskProperties::DefaultTitle() {
    IPtr<ILannixOptions> options;
    root_->GetOptions(options.put());
    if (!options)
        throw Exception(QStringLiteral("The database offers no options."));
    TJovExecResultRec result;
    int32_t kind = 0;
    options->ReadInteger(QStringLiteral("DEF_ARTICLE_TITLE"), kind, result, false);
    if (result.Result != 0)
        RaiseResult(result);
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    switch (kind & 0xFF) {
        case 1: {
            bool withTime = false;
            options->ReadBoolean(QStringLiteral("USE_TIME_IN_DATE"), withTime, result, false);
            if (result.Result != 0)
                RaiseResult(result);
            QString title = locale.toString(now.date(), QLocale::ShortFormat);
            if (withTime && now.time() != QTime(0, 0))
                title += u' ' + locale.toString(now.time(), QLocale::LongFormat);
            return title;
        }
        case 2: {
            QString text;
            options->ReadText(QStringLiteral("DIARYINITIAL"), text, result, false);
            if (result.Result != 0)
                RaiseResult(result);
            return text;
        }
        default:
            return {};
    }
}

void TJovArticleTaskProperties::NewArticle(int32_t collectionId, TDateTime date) {
    isNew_ = true;
    Reset();
    article_.Title = DefaultTitle();
    article_.EntryDate = date;
    article_.EntryTime = NoDateTime;
    const IPtr<ILannixArticle> articles = Articles();
    TJovExecResultRec result;
    articles->GetCollectionInfo(collectionId, article_.Collection, result);
    if (result.Result != 0)
        qCDebug(lcEditorTask) << "The new article's collection is not stored:"
                              << result.Error.ErrorMessage;
    articles->GetNewArticleId(article_.ArticleId, result);
    if (result.Result != 0)
        qCWarning(lcEditorTask) << "No id for the new article:" << result.Error.ErrorMessage;
}

void TJovArticleTaskProperties::NewArticle(int32_t CollectionId) {
    NewArticle(CollectionId, std::floor(Now()));
}

void TJovArticleTaskProperties::NewArticleOnDate(TDateTime Date) {
    NewArticle(-2, Date);
}

void TJovArticleTaskProperties::LoadArticle(int32_t ArticleId) {
    Reset();
    TJovArticleInfoRec loaded = article_;
    TJovExecResultRec result;
    Articles()->LoadArticle(ArticleId, loaded, result);
    if (result.Result != 0)
        RaiseResult(result);
    loaded.TaskPurpose = article_.TaskPurpose;
    TakeContent(loaded);
    ReloadPostProperties();
}

bool TJovArticleTaskProperties::Save(QString& ErrorText) {
    ErrorText = ArticleFieldTooLong(GetArticleInfo());
    if (!ErrorText.isEmpty())
        return false;
    if (!modifiedGiven_) {
        const TDateTime now = Now();
        article_.ModifiedDate = std::floor(now);
        article_.ModifiedTime = TimePart(now);
    }
    TJovExecResultRec result;
    TJovArticleInfoRec stored;
    Articles()->SaveArticle(isNew_ ? 1 : 0, GetArticleInfo(), result, stored);
    if (result.Result != 0) {
        ErrorText = result.Error.ErrorMessage;
        return false;
    }
    modifiedGiven_ = false;
    isNew_ = false;
    article_.ArticleId = stored.ArticleId;
    const IPtr<ILannixBlogPost> posts = Posts();
    ErrorText.clear();
    for (int32_t i = 0; i < posts_->GetCount(); ++i) {
        const IPtr<IVeyBlogPostInfo> entry = posts_->GetItem(i);
        entry->SetArticleId(article_.ArticleId);
        int32_t id = entry->GetPostPropertyId();
        posts->SavePostProperty(kPostPropertySaveStore, entry->GetRecord(), result, id);
        if (result.Result != 0) {
            // The other blogs' records are still stored; the first failure
            // is the one reported.
            if (ErrorText.isEmpty())
                ErrorText = result.Error.ErrorMessage;
            continue;
        }
        entry->SetPostPropertyId(id);
    }
    return ErrorText.isEmpty();
}

void TJovArticleTaskProperties::SaveAsImported() {
    TJovSaveImportedArticleRec imported;
    imported.IsNew = isNew_;
    imported.ArticleId = article_.ArticleId;
    imported.ReservedText = article_.ReservedText;
    imported.Title = article_.Title;
    imported.Excerpt = article_.Excerpt;
    imported.Tags = article_.Tags;
    imported.Content = BytesOf(content_.get());
    imported.PlainText = article_.PlainText;
    int32_t id = 0;
    TJovExecResultRec result;
    Articles()->SaveImportedArticle(imported, id, result);
    if (result.Result != 0)
        qCWarning(lcEditorTask) << "The imported article was not stored:"
                                << result.Error.ErrorMessage;
}
