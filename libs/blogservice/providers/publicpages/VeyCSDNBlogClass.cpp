#include "VeyCSDNBlogClass.h"

#include "VeyProviderHosts.h"
#include "VeySiteRegistration.h"

namespace {

constexpr uint8_t kCsdnRecentPage = 4;
constexpr uint8_t kCsdnPostPage = 5;
constexpr uint8_t kCsdnPageList = 16;
constexpr uint8_t kCsdnArticleLink = 14;
constexpr uint8_t kCsdnTitle = 1;
constexpr uint8_t kCsdnDate = 2;
constexpr uint8_t kCsdnBody = 7;

bool IsCsdn(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

TVeyCSDNBlogClass::TVeyCSDNBlogClass() {
    providerId_ = Id;
    root_ = ProviderHost(VeyProviderRole::CSDNBlog);
}

QString TVeyCSDNBlogClass::PostIdOf(const QString& link) {
    const QString lower = link.toLower();
    const qsizetype archive = lower.indexOf(QLatin1String("archive"));
    if (archive < 0)
        return {};
    const qsizetype start = archive + 19;
    const qsizetype end = lower.indexOf(QLatin1String(".aspx"), start);
    if (end < 0)
        return {};
    return link.mid(start, end - start);
}

TDateTime TVeyCSDNBlogClass::ParseCSDNDate(const QString& text) {
    const QStringList fields = text.trimmed()
                                   .replace(QLatin1Char(' '), QLatin1Char('+'))
                                   .split(QLatin1Char('+'), Qt::SkipEmptyParts);
    if (fields.size() >= 2 && fields[0].size() >= 10) {
        bool y = false, m = false, d = false;
        const QDate date(fields[0].mid(0, 4).toInt(&y), fields[0].mid(5, 2).toInt(&m),
                         fields[0].mid(8, 2).toInt(&d));
        const QStringList parts = fields[1].split(QLatin1Char(':'));
        bool h = false, n = false, s = true;
        const int hours = parts.value(0).toInt(&h);
        const int minutes = parts.value(1).toInt(&n);
        const int seconds = parts.size() > 2 ? parts[2].toInt(&s) : 0;
        const QTime time(hours, minutes, seconds);
        if (y && m && d && h && n && s && date.isValid() && time.isValid())
            return DateTimeFromQDateTime(QDateTime(date, time));
    }
    return NowValue();
}

void TVeyCSDNBlogClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                       const TVeyCBAGetRecentPostsInfoRec& request,
                                       TVeyCBAGetRecentPostsResultRec& result) {
    posts_.clear();
    workIndex_ = 0;
    parseState_ = 0;
    const int32_t wanted = request.Count;
    const QString blog = root_ + QLatin1Char('/') + host.UserName + QLatin1Char('/');
    QByteArray page;
    if (HttpGetText(blog, page)) {
        parseMode_ = kCsdnRecentPage;
        ParseHTMLRaw(page);
        if (posts_.size() >= wanted) {
            posts_ = posts_.mid(0, wanted);
            workIndex_ = 1;
        }
        Progress(10);
        for (int32_t p = 2; p <= std::min(workIndex_, kMaxListPages); ++p) {
            if (posts_.size() >= wanted)
                break;
            Progress(p * 90 / std::min(workIndex_, kMaxListPages));
            parseState_ = 0;
            const qsizetype before = posts_.size();
            if (!HttpGetText(blog + QStringLiteral("default.aspx?PageNumber=%1").arg(p), page))
                break;
            ParseHTMLRaw(page);
            if (posts_.size() == before)
                break;
        }
    }
    posts_ = posts_.mid(0, std::max(wanted, 0));
    Progress(100);
    result.Posts = posts_;
}

void TVeyCSDNBlogClass::GetPost(const TVeyCBACustomHostInfoRec&,
                                const TVeyCBAGetPostInfoRec& request,
                                TVeyCBAGetPostResultRec& result) {
    post_ = TVeyCBAGetPostResultRec{};
    post_.Post.PostStatus = request.PostStatus;
    collector_.clear();
    dateText_.clear();
    insideArticle_ = false;
    firstImagePending_ = false;
    parseState_ = 0;
    QByteArray page;
    if (HttpGetText(request.Permalink, page)) {
        parseMode_ = kCsdnPostPage;
        ParseHTMLRaw(page);
        post_.Post.DateCreated = ParseCSDNDate(dateText_);
        QString body = collector_;
        const qsizetype script = body.indexOf(QLatin1String("</script>"));
        body = script >= 0 ? body.mid(script + 9) : body.mid(8);
        body.chop(std::min<qsizetype>(35, body.size()));
        post_.Post.Content = body;
        post_.Post.Link = request.Permalink;
        post_.Post.PostId = PostIdOf(request.Permalink);
    }
    result = post_;
}

void TVeyCSDNBlogClass::DoHTMLTag(const QString& tagName, int32_t, const QString& attrName,
                                  QString& attrValue, bool& wantText, bool& wantTextAlways,
                                  bool& wantRaw) {
    if (parseMode_ == kCsdnRecentPage) {
        if (parseState_ == kCsdnPageList && (IsCsdn(tagName, "a") || IsCsdn(tagName, "select"))) {
            wantTextAlways = false;
            parseState_ = 0;
        }
        if (IsCsdn(tagName, "div") && IsCsdn(attrName, "class")) {
            if (workIndex_ == 0 && attrValue == QLatin1String("pagelist")) {
                parseState_ = kCsdnPageList;
                wantTextAlways = true;
            } else if (attrValue == QLatin1String("user_article")) {
                parseState_ = kCsdnArticleLink;
            }
        } else if (parseState_ == kCsdnArticleLink && IsCsdn(tagName, "a") &&
                   IsCsdn(attrName, "href")) {
            TVeyCBAPostInfoRec post;
            post.Link = root_ + attrValue;
            post.PostId = PostIdOf(post.Link);
            post.PostStatus = 0;
            posts_.append(post);
            parseState_ = 0;
        }
        return;
    }
    if (parseMode_ != kCsdnPostPage)
        return;
    if (IsCsdn(tagName, "div") && IsCsdn(attrName, "class") &&
        attrValue == QLatin1String("user_article")) {
        insideArticle_ = true;
        firstImagePending_ = true;
        return;
    }
    if (!insideArticle_)
        return;
    if (firstImagePending_ && IsCsdn(tagName, "img") && IsCsdn(attrName, "src")) {
        parseState_ = kCsdnTitle;
        firstImagePending_ = false;
        wantText = true;
    } else if (IsCsdn(tagName, "div") && IsCsdn(attrName, "class") &&
               attrValue == QLatin1String("blogstory")) {
        wantText = true;
        wantRaw = true;
        parseState_ = kCsdnBody;
    } else if (IsCsdn(tagName, "p") && IsCsdn(attrName, "class") &&
               attrValue.contains(QLatin1String("articalinfo"))) {
        wantRaw = false;
        parseState_ = kCsdnDate;
        wantText = true;
        insideArticle_ = false;
    }
}

void TVeyCSDNBlogClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kCsdnRecentPage) {
        if (workIndex_ == 0 && parseState_ == kCsdnPageList &&
            text.contains(QStringLiteral("共")) && text.contains(QStringLiteral("页"))) {
            bool ok = false;
            const int32_t pages =
                TextBetween(text, QStringLiteral("共"), QStringLiteral("页"), false)
                    .trimmed()
                    .toInt(&ok);
            workIndex_ = ok ? pages : 1;
        }
        return;
    }
    if (parseMode_ != kCsdnPostPage)
        return;
    if (parseState_ == kCsdnTitle) {
        post_.Post.Title = text.trimmed();
        parseState_ = 0;
    } else if (parseState_ == kCsdnDate) {
        dateText_ = text.trimmed();
        parseState_ = 0;
    }
}

void TVeyCSDNBlogClass::DoHTMLRaw(const QString& raw) {
    if (parseMode_ == kCsdnPostPage && parseState_ == kCsdnBody)
        collector_ += raw;
}

constexpr int32_t kCSDNBlogHostIds[] = {78};
constexpr TProviderHostDefault kCSDNBlogHosts[] = {
    {VeyProviderRole::CSDNBlog, "http://blog.csdn.net"},
};

VEY_SITE_PROVIDER(TVeyCSDNBlogClass, .HostIds = kCSDNBlogHostIds, .Hosts = kCSDNBlogHosts);
