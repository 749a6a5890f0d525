#include "JebAtompubApi.h"

#include "JebLibUtils.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

const QString kAtomContentType = QStringLiteral("application/atom+xml; charset=UTF-8");
const QString kNotModified = QStringLiteral("HTTP/1.1 304 Not Modified");

QString Scheme(const QString& url) {
    return url.contains(QLatin1String("https://")) ? QStringLiteral("https://")
                                                   : QStringLiteral("http://");
}

// One of the comment-address rules over the whole URL, behind the scheme
// and Blogger's API host; empty without a match.
QString BloggerRewrite(const QString& url, const QString& pattern, const QString& replacement) {
    const QString host = AtomSettings().BloggerAPIHost;
    const QRegularExpression rule(QStringLiteral("^https?://") + QRegularExpression::escape(host) +
                                  pattern + QLatin1Char('$'));
    const QRegularExpressionMatch match = rule.match(url);
    if (!match.hasMatch())
        return {};
    QString path = replacement;
    for (int i = match.lastCapturedIndex(); i >= 1; --i)
        path.replace(QLatin1Char('$') + QString::number(i), match.captured(i));
    return Scheme(url) + host + path;
}

// RFC 5023 carries the slug percent-encoded; it also keeps a line break in
// a file name from starting a header of its own.
QString EncodeSlug(const QString& slug) {
    QString out;
    for (const char c : slug.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '%')
            out += QLatin1Char(c);
        else
            out += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

}  // namespace

TJebAtompubApi::TJebAtompubApi() : TJebIndyClientOf<IJebAtomApi>(3) {
    headers_.HeaderLines = &lines_;
}

TJebAtompubApi::~TJebAtompubApi() {
    lines_.clear();
    xml_.Clear();
}

// ------------------------------------------------------------------ helpers

TDateTime TJebAtompubApi::ParseAtomDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Now();
    QDateTime value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!value.isValid()) {
        // The fixed positions of the date and time, read as local time.
        const auto field = [&trimmed](int from, int length, bool& ok) {
            return trimmed.mid(from - 1, length).toInt(&ok, 10);
        };
        bool ok[6] = {};
        const QDate date(field(1, 4, ok[0]), field(6, 2, ok[1]), field(9, 2, ok[2]));
        const QTime time(field(12, 2, ok[3]), field(15, 2, ok[4]), field(18, 2, ok[5]));
        for (const bool each : ok)
            if (!each)
                return Now();
        value = QDateTime(date, time);
        if (!value.isValid())
            return Now();
    }
    return DateTimeFromQDateTime(value.toLocalTime());
}

QString TJebAtompubApi::FormatAtomDate(TDateTime value) {
    const QDateTime local = QDateTimeFromDateTime(value);
    const int offset = local.offsetFromUtc() / 60;
    const QChar sign = offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int minutes = std::abs(offset);
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + sign +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString TJebAtompubApi::SiteRoot(const QString& url) {
    QString text = url;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto hostOf = [](const QString& rest) { return rest.section(QLatin1Char('/'), 0, 0); };
    const qsizetype plain = text.indexOf(QLatin1String("http://"));
    if (plain >= 0)
        return QStringLiteral("http://") + hostOf(text.mid(plain + 7));
    if (text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        text = text.mid(8);
    return QStringLiteral("https://") + hostOf(text);
}

QString TJebAtompubApi::JoinTerms(const QStringList& texts) {
    QStringList terms;
    for (const QString& each : texts) {
        const QString term = each.trimmed();
        if (term.isEmpty())
            continue;
        terms << (term.contains(QLatin1Char(',')) ? QLatin1Char('"') + term + QLatin1Char('"')
                                                  : term);
    }
    return terms.join(QLatin1Char(','));
}

QString TJebAtompubApi::CommentsFeedURL(const QString& postsFeedURL) {
    return BloggerRewrite(postsFeedURL, QStringLiteral("/feeds/(.+)/posts/default"),
                          QStringLiteral("/feeds/$1/comments/default"));
}

QString TJebAtompubApi::PostCommentsFeedURL(const QString& postURL) {
    return BloggerRewrite(postURL, QStringLiteral("/feeds/(.+)/posts/default/(.+)"),
                          QStringLiteral("/feeds/$1/$2/comments/default"));
}

QString TJebAtompubApi::PostURLFromComment(const QString& commentURL) {
    return BloggerRewrite(commentURL, QStringLiteral("/feeds/(.+)/(.+)/comments/default/(.+)"),
                          QStringLiteral("/feeds/$1/posts/default/$2"));
}

QString TJebAtompubApi::WithMaxResults(const QString& url, int32_t count) {
    if (count == 0)
        return url;
    const QChar glue = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return url + glue + QStringLiteral("max-results=") + QString::number(count);
}

bool TJebAtompubApi::IsBloggerSite(const QString& url, bool hostingDomainToo) {
    const TJebAtomSettings settings = AtomSettings();
    if (url.contains(QLatin1Char('.') + settings.BloggerDomain, Qt::CaseInsensitive))
        return true;
    return hostingDomainToo &&
           url.contains(QLatin1Char('.') + settings.BloggerHostingDomain, Qt::CaseInsensitive);
}

void TJebAtompubApi::ReadPost(const TJebAtomEntry& entry, bool withEditURL,
                              TVeyAtomPostInfoRec& post) {
    post.Published = ParseAtomDate(entry.Published()->Text());
    post.Updated = ParseAtomDate(entry.Updated()->Text());
    // Decoded once, as every title in the program is plain text: the
    // escaped form would gain a level of escaping on every edit.
    post.Title = entry.Title()->Text();
    post.Content = entry.Content()->Text();
    post.Summary = entry.Summary()->Text();
    post.AuthorName = entry.Author()->Name();
    post.Categories.clear();
    for (const auto& category : entry.Categories())
        post.Categories << category->Term();
    post.IsPublished = !entry.Control()->IsDraft();
    bool havePermalink = false;
    bool haveEdit = false;
    for (const auto& link : entry.GetLinks()) {
        const QString rel = link->Rel();
        if (!havePermalink && (rel.isEmpty() || rel == QLatin1String("alternate"))) {
            post.Permalink = link->Href();
            havePermalink = true;
        }
        if (withEditURL && !haveEdit &&
            (rel == QLatin1String("self") || rel == QLatin1String("edit"))) {
            post.EditURL = link->Href();
            haveEdit = true;
        }
    }
}

void TJebAtompubApi::ReadComment(const TJebAtomEntry& entry, TVeyAtomCommentInfoRec& comment) {
    comment.Published = ParseAtomDate(entry.Published()->Text());
    comment.Updated = ParseAtomDate(entry.Updated()->Text());
    comment.Title = entry.Title()->Text();
    comment.Content = entry.Content()->Text();
    comment.AuthorName = entry.Author()->Name();
    for (const auto& link : entry.GetLinks()) {
        const QString rel = link->Rel();
        if (rel == QLatin1String("edit")) {
            comment.CommentURL = link->Href();
            comment.PostURL = PostURLFromComment(comment.CommentURL);
        } else if (rel == QLatin1String("alternate")) {
            comment.Permalink = link->Href();
        }
    }
}

QString TJebAtompubApi::BuildEntry(const TVeyAtomPostInfoRec& post, const QString& siteRoot) {
    xml_.Clear();
    xml_.CreateNew(QStringLiteral("entry"));
    TJebAtomEntry* entry = xml_.GetEntry();
    if (!post.Title.isEmpty()) {
        TJebAtomText title;
        entry->AddTitle(title);
        title.SetText(post.Title);
    }
    if (!post.Content.isEmpty()) {
        TJebAtomText content;
        entry->AddContent(content);
        content.SetText(post.Content);
    }
    if (!post.Summary.isEmpty()) {
        TJebAtomText summary;
        entry->AddSummary(summary);
        summary.SetText(post.Summary);
    }
    if (post.Published > 0) {
        TJebAtomNode published;
        entry->AddPublished(published);
        published.SetValue(FormatAtomDate(post.Published));
    }
    if (!post.Categories.isEmpty()) {
        TJebCategories categories;
        if (IsBloggerSite(siteRoot, true)) {
            categories.push_back(std::make_unique<TJebCategory>());
            entry->AddCategories(categories);
            categories.front()->SetTerm(JoinTerms(post.Categories));
            categories.front()->SetScheme(AtomSettings().BloggerLabelScheme);
        } else {
            for (qsizetype i = 0; i < post.Categories.size(); ++i)
                categories.push_back(std::make_unique<TJebCategory>());
            entry->AddCategories(categories);
            for (qsizetype i = 0; i < post.Categories.size(); ++i) {
                categories[size_t(i)]->SetTerm(post.Categories.at(i));
                categories[size_t(i)]->SetScheme(siteRoot);
            }
        }
    }
    if (!post.IsPublished) {
        TJebDraft draft;
        entry->AddControl(draft);
    }
    TJebAtomGenerator generator;
    entry->AddGenerator(generator);
    const QString text = xml_.SaveToString();
    TraceRequest(text);
    return text;
}

// ------------------------------------------------------------------ frame

void TJebAtompubApi::PrepareHeaders() {
    headers_.UserAgent = AtomSettings().UserAgent;
    headers_.ContentType = kAtomContentType;
    headers_.Accept.clear();
    headers_.Date = NoDateTime;
    headers_.OptionA = true;
    headers_.OptionB = true;
    lines_ = {QStringLiteral("Connection: Keep-Alive"), QStringLiteral("Expect: 100-continue")};
}

void TJebAtompubApi::Begin(const QString& authLine) {
    ResetStatus();
    PrepareHeaders();
    if (!authLine.isEmpty())
        lines_ << authLine;
}

void TJebAtompubApi::Send(const QString& url) {
    caller_.SetURL(url);
    caller_.SetCustomHeader(headers_);
}

void TJebAtompubApi::Load(const QByteArray& raw) {
    TraceResponse(QString::fromUtf8(raw));
    xml_.LoadFromString(DecodeText(raw, GetEncoding()));
}

const TJebAtomEntry& TJebAtompubApi::LoadEntry(const QByteArray& raw) {
    Load(raw);
    const TJebAtomEntry* entry = xml_.GetEntry();
    if (!entry)
        throw Exception(QStringLiteral("The answer holds no Atom entry"),
                        QStringLiteral("EJebServerError"));
    return *entry;
}

// ------------------------------------------------------------------ operations

void TJebAtompubApi::GetBlogList(TVeyAtomGetBlogListRec request,
                                 TVeyAtomGetBlogListCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        Send(QStringLiteral("https://") + AtomSettings().BloggerAPIHost +
             QStringLiteral("/feeds/default/blogs?max-results=1000"));
        caller_.GetText(result.RawResponse);
        Load(result.RawResponse);
        if (const TJebAtomFeed* feed = xml_.GetFeed()) {
            for (const auto& entry : feed->GetEntries()) {
                TVeyAtomBlogListInfoRec blog;
                blog.Title = entry->Title()->Text();
                blog.Summary = entry->Summary()->Text();
                blog.AuthorName = entry->Author()->Name();
                for (const auto& category : entry->Categories())
                    blog.Categories << category->Term();
                for (const auto& link : entry->GetLinks()) {
                    const QString rel = link->Rel();
                    if (rel == QLatin1String("alternate"))
                        blog.BlogURL = link->Href();
                    else if (rel.endsWith(QLatin1String("/g/2005#post")))
                        blog.PostFeedURL = link->Href();
                }
                result.Blogs << blog;
            }
        }
        xml_.Clear();
    });
}

void TJebAtompubApi::GetPost(TVeyAtomGetPostRec request, TVeyAtomGetPostCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        Send(request.PostURL);
        caller_.GetText(result.RawResponse);
        ReadPost(LoadEntry(result.RawResponse), false, result.Post);
        xml_.Clear();
    });
}

void TJebAtompubApi::GetRecentPosts(TVeyAtomGetRecentPostsRec request,
                                    TVeyAtomGetRecentPostsCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        Send(WithMaxResults(request.PostsFeedURL, request.MaxCount));
        caller_.GetText(result.RawResponse);
        Load(result.RawResponse);
        const TJebAtomFeed* feed = xml_.GetFeed();
        if (!feed)
            throw Exception(QStringLiteral("The answer holds no Atom feed"),
                            QStringLiteral("EJebServerError"));
        for (const auto& entry : feed->GetEntries()) {
            TVeyAtomPostInfoRec post;
            ReadPost(*entry, true, post);
            result.Posts << post;
        }
        xml_.Clear();
    });
}

void TJebAtompubApi::NewPost(TVeyAtomNewPostRec request, TVeyAtomNewPostCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        const QByteArray body = BuildEntry(request.Post, SiteRoot(request.PostsFeedURL)).toUtf8();
        Send(request.PostsFeedURL);
        caller_.PostText(body, result.RawResponse);
        ReadPost(LoadEntry(result.RawResponse), true, result.Post);
        xml_.Clear();
    });
}

void TJebAtompubApi::EditPost(TVeyAtomEditPostRec request, TVeyAtomEditPostCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        const QString target = request.Post.EditURL;
        const QByteArray body = BuildEntry(request.Post, SiteRoot(target)).toUtf8();
        Send(target);
        const bool blogger = IsBloggerSite(target, false);
        caller_.PutText(body, blogger, result.RawResponse);
        TraceResponse(QString::fromUtf8(result.RawResponse));
        if (!blogger)
            return;
        Load(result.RawResponse);
        if (const TJebAtomEntry* entry = xml_.GetEntry())
            ReadPost(*entry, false, result.Post);
        xml_.Clear();
    });
}

void TJebAtompubApi::DeletePost(TVeyAtomDeletePostRec request, bool& result) {
    result = false;
    Begin(request.AuthLine);
    Guarded([&] {
        Send(request.EditURL);
        result = caller_.Delete();
    });
}

void TJebAtompubApi::DeleteComment(TVeyAtomDeleteCommentRec request, bool& result) {
    result = false;
    Begin(request.AuthLine);
    Guarded([&] {
        Send(request.CommentURL);
        result = caller_.Delete();
    });
}

template <class Complete>
void TJebAtompubApi::ReadComments(const QString& url, TDateTime date, Complete& result) {
    headers_.Date = date;
    Guarded([&] {
        Send(url);
        TDateTime responseDate = NoDateTime;
        try {
            caller_.GetStreamWithDate(responseDate, result.RawResponse);
        } catch (...) {
            result.ResponseDate = responseDate;
            throw;
        }
        result.ResponseDate = responseDate;
        // Our HTTP layer answers a 304 as an empty success; a dated request
        // with no body is that answer.
        if (date >= 0 && result.RawResponse.isEmpty() && !IsCancelled())
            throw Exception(kNotModified, QStringLiteral("EJebHTTPError"));
        Load(result.RawResponse);
        const TJebAtomFeed* feed = xml_.GetFeed();
        if (!feed)
            throw Exception(QStringLiteral("The answer holds no Atom feed"),
                            QStringLiteral("EJebServerError"));
        for (const auto& link : feed->GetLinks())
            if (link->Rel() == QLatin1String("alternate")) {
                result.BlogURL = link->Href();
                break;
            }
        for (const auto& entry : feed->GetEntries()) {
            TVeyAtomCommentInfoRec comment;
            ReadComment(*entry, comment);
            result.Comments << comment;
        }
        xml_.Clear();
    });
}

void TJebAtompubApi::GetComments(TVeyAtomGetCommentsRec request,
                                 TVeyAtomGetCommentsCompleteRec& result) {
    Begin(request.AuthLine);
    ReadComments(WithMaxResults(CommentsFeedURL(request.PostsFeedURL), request.MaxCount),
                 request.Date, result);
}

void TJebAtompubApi::GetPostComments(TVeyAtomGetPostCommentsRec request,
                                     TVeyAtomGetPostCommentsCompleteRec& result) {
    Begin(request.AuthLine);
    ReadComments(WithMaxResults(PostCommentsFeedURL(request.PostURL), request.MaxCount),
                 request.Date, result);
}

void TJebAtompubApi::GetComment(TVeyAtomGetCommentRec request,
                                TVeyAtomGetCommentCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        Send(request.CommentURL);
        caller_.GetText(result.RawResponse);
        ReadComment(LoadEntry(result.RawResponse), result.Comment);
        xml_.Clear();
    });
}

void TJebAtompubApi::NewComment(TVeyAtomNewCommentRec request,
                                TVeyAtomNewCommentCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        const QString body =
            QStringLiteral(
                "<entry xmlns='%1'><title type=\"text\">%2</title>"
                "<content type=\"html\">%3</content></entry>")
                .arg(QString::fromLatin1(AtomNamespace), TJebLibUtils::EscapeXMLText(request.Title),
                     TJebLibUtils::EscapeXMLText(request.Content));
        TraceRequest(body);
        Send(PostCommentsFeedURL(request.PostURL));
        caller_.PostText(body.toUtf8(), result.RawResponse);
        ReadComment(LoadEntry(result.RawResponse), result.Comment);
        xml_.Clear();
    });
}

void TJebAtompubApi::GetAtompubBlogList(TVeyAtompubGetBlogListRec request,
                                        TVeyAtompubGetBlogListCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        Send(request.ServiceURL);
        caller_.GetText(result.RawResponse);
        Load(result.RawResponse);
        if (const TJebAtomService* service = xml_.GetService()) {
            for (const auto& workspace : service->GetWorkspaces()) {
                TVeyAtompubBlogListInfoRec blog;
                blog.Title = workspace->Title()->Text();
                bool haveCategories = false;
                for (const auto& collection : workspace->GetCollections()) {
                    for (const auto& accept : collection->GetAccepts()) {
                        const QString type = accept->Text();
                        if (type == QLatin1String("image/*"))
                            blog.MediaCollectionURL = collection->Href();
                        else if (type == QLatin1String("application/atom+xml;type=entry"))
                            blog.EntryCollectionURL = collection->Href();
                    }
                    const auto link = collection->CategoriesLink();
                    if (!haveCategories && link && link->HasNode()) {
                        blog.CategoriesURL = link->Href();
                        haveCategories = true;
                    }
                }
                result.Blogs << blog;
            }
        } else if (const TJebAtomFeed* feed = xml_.GetFeed()) {
            TVeyAtompubBlogListInfoRec blog;
            bool havePost = false, haveUpload = false, haveAlternate = false;
            for (const auto& link : feed->GetLinks()) {
                const QString rel = link->Rel();
                if (!havePost && rel == QLatin1String("service.post")) {
                    blog.EntryCollectionURL = link->Href();
                    havePost = true;
                } else if (!haveUpload && rel == QLatin1String("service.upload")) {
                    blog.MediaCollectionURL = link->Href();
                    haveUpload = true;
                } else if (!haveAlternate && rel == QLatin1String("alternate")) {
                    blog.Title = link->Title();
                    blog.BlogURL = link->Href();
                    haveAlternate = true;
                }
            }
            result.Blogs << blog;
        }
        xml_.Clear();
    });
}

void TJebAtompubApi::UploadMedia(TVeyAtompubUplodaMediaRec request,
                                 TVeyAtompubUploadMediaCompleteRec& result) {
    ResetStatus();
    lines_.clear();
    if (!request.AuthLine.isEmpty())
        lines_ << request.AuthLine;
    lines_ << QStringLiteral("Content-Type: ") + request.ContentType
           << QStringLiteral("Slug: ") + EncodeSlug(request.Slug);
    Guarded([&] {
        if (!request.Stream)
            throw Exception(QStringLiteral("No media to upload"), QStringLiteral("EJebError"));
        Send(request.MediaCollectionURL);
        caller_.PostStream(request.Stream, result.RawResponse);
        TraceResponse(QString::fromUtf8(result.RawResponse));
        xml_.LoadFromUtf8(result.RawResponse);
        const TJebAtomEntry* entry = xml_.GetEntry();
        if (!entry)
            throw Exception(QStringLiteral("The answer holds no media link entry"),
                            QStringLiteral("EJebServerError"));
        result.URL = entry->Content()->Src();
        xml_.Clear();
    });
}

void TJebAtompubApi::GetCategories(TVeyAtompubGetCategoriesRec request,
                                   TVeyAtompubGetCategoriesCompleteRec& result) {
    Begin(request.AuthLine);
    Guarded([&] {
        Send(request.CategoriesURL);
        caller_.GetText(result.RawResponse);
        Load(result.RawResponse);
        // A category document writes its categories with or without the
        // Atom prefix (RFC 5023 has the prefixed form).
        for (pugi::xml_node child = xml_.Node().first_child(); child; child = child.next_sibling())
            if (TJebAtomBase::NameIs(child, "category") ||
                TJebAtomBase::NameIs(child, "atom:category"))
                result.Terms << TJebAtomBase::GetAttribute(child, "term");
        xml_.Clear();
    });
}
