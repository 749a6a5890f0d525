#include "VeyMSNLiveClass.h"

#include "JebLibUtils.h"
#include "VeySiteRegistration.h"

namespace {

constexpr uint8_t kMsnRecentPage = 4;
constexpr uint8_t kMsnPostPage = 5;
constexpr uint8_t kMsnListTitle = 14;
constexpr uint8_t kMsnPostTitle = 1;
constexpr uint8_t kMsnBody = 7;
constexpr uint8_t kMsnSubject = 20;
constexpr uint8_t kMsnDate = 21;
constexpr int32_t kMsnPageSize = 20;

const QByteArray kMsnNextHidden = R"(id="actionToolbarNext" style="display:none")";

bool IsMsn(const QString& text, const char* name) {
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

TVeyMSNLiveClass::TVeyMSNLiveClass() {
    providerId_ = Id;
}

bool TVeyMSNLiveClass::IsAccessDenied(const QByteArray& page) {
    return page.contains(R"(<div id="RequestAccess")") &&
           page.contains("function SignInClicked()") &&
           page.contains("You need to have permission to view this space.") &&
           page.contains("To see if you have permission, sign in.");
}

void TVeyMSNLiveClass::GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBAGetRecentPostsInfoRec& request,
                                      TVeyCBAGetRecentPostsResultRec& result) {
    posts_.clear();
    parseState_ = 0;
    const int32_t wanted = std::max(request.Count, 0);
    Progress(10);
    morePages_ = false;
    QByteArray page;
    const bool ok = HttpGetText(
        host.BlogURL + QStringLiteral("/?_c11_BlogPart_pagedir=Next&_c11_BlogPart_BlogPart="
                                      "summary&_c=BlogPart"),
        page);
    if (ok && IsAccessDenied(page)) {
        SetFailure(CodeNotPublic, QStringLiteral("EJebServerError"),
                   QStringLiteral("You need to have permission to access this space. Please "
                                  "allow public access to this space."));
    } else if (ok) {
        Progress(20);
        parseMode_ = kMsnRecentPage;
        ParseHTMLRaw(page);
        if (!posts_.isEmpty()) {
            morePages_ = !page.contains(kMsnNextHidden);
            if (posts_.size() >= wanted) {
                posts_ = posts_.mid(0, wanted);
                morePages_ = false;
            }
        }
        while (!posts_.isEmpty() && posts_.size() % kMsnPageSize == 0 && morePages_) {
            if (TrimPosts(wanted))
                break;
            morePages_ = false;
            const QString next =
                host.BlogURL + QStringLiteral(
                                   "/?_c11_BlogPart_pagedir=Next&_c11_BlogPart_handle=cns!%1"
                                   "&_c11_BlogPart_BlogPart=summary&_c=BlogPart")
                                   .arg(posts_.last().PostId);
            parseState_ = 0;
            if (!HttpGetText(next, page))
                break;
            ParseHTMLRaw(page);
            morePages_ = !page.contains(kMsnNextHidden);
            Progress((progressValue_ + 5) % 100);
        }
    }
    Progress(100);
    result.Posts = posts_;
}

void TVeyMSNLiveClass::GetPost(const TVeyCBACustomHostInfoRec&,
                               const TVeyCBAGetPostInfoRec& request,
                               TVeyCBAGetPostResultRec& result) {
    post_ = TVeyCBAGetPostResultRec{};
    post_.Post.PostStatus = request.PostStatus;
    parseMode_ = kMsnPostPage;
    parseState_ = 0;
    collector_.clear();
    dateText_.clear();
    insideEntry_ = false;
    QByteArray page;
    if (HttpGetText(request.Permalink, page)) {
        ParseHTMLRaw(page);
        const QString& link = request.Permalink;
        post_.Post.Link = link;
        post_.Post.PostId =
            TextBetween(link, QStringLiteral("blog/"), QStringLiteral(".entry"), false);
        post_.Post.DateCreated =
            ParseLiveDate(QString(dateText_).replace(QLatin1Char(' '), QLatin1Char('+')));
        QString body = collector_;
        const qsizetype lt = body.indexOf(QLatin1Char('<'));
        const qsizetype gt = body.indexOf(QLatin1Char('>'));
        if (lt >= 0 && gt >= 0)
            body.remove(lt, gt + 1);
        if (body.size() >= 7)
            body.remove(body.size() - 7, 6);
        post_.Post.Content = body;
    }
    result = post_;
}

TDateTime TVeyMSNLiveClass::ParseLiveDate(const QString& source) {
    static const char* const kMonths[] = {"anuary",   "ebruary", "arch",    "pril",
                                          "ay",       "une",     "uly",     "ugust",
                                          "eptember", "ctober",  "ovember", "ecember"};
    const QStringList f = source.mid(1).split(QLatin1Char('+'), Qt::SkipEmptyParts);
    const auto monthOf = [](const QString& name) {
        for (int i = 0; i < 12; ++i)
            if (name.contains(QLatin1String(kMonths[i]), Qt::CaseInsensitive))
                return i + 1;
        return 0;
    };
    int year = QDateTime::currentDateTime().date().year();
    int month = 0, day = 0;
    QString time, marker;
    bool ok = true;
    if (source.contains(QLatin1Char('/'))) {
        const QStringList mdy = f.value(0).split(QLatin1Char('/'));
        bool a = false, b = false, c = false;
        month = mdy.value(0).toInt(&a);
        day = mdy.value(1).toInt(&b);
        year = mdy.value(2).toInt(&c);
        ok = a && b && c;
        time = f.value(1);
        marker = f.value(2);
    } else if (!source.contains(QLatin1Char(','))) {
        month = monthOf(f.value(0));
        day = f.value(1).toInt(&ok);
        time = f.value(2);
        marker = f.value(3);
    } else {
        month = monthOf(f.value(0));
        year = QString(f.value(1)).remove(QLatin1Char(',')).toInt(&ok);
        day = 1;
        time = f.value(2);
        marker = f.value(3);
    }
    const QStringList hms = time.split(QLatin1Char(':'));
    bool h = false, m = false, s = true;
    int hours = hms.value(0).toInt(&h);
    const int minutes = hms.value(1).toInt(&m);
    const int seconds = hms.size() > 2 ? hms[2].toInt(&s) : 0;
    const QString lower = marker.toLower();
    if (lower.contains(QLatin1String("pm")) && hours >= 1 && hours <= 11)
        hours += 12;
    else if (lower.contains(QLatin1String("am")) && hours == 12)
        hours = 0;
    const QDate date(year, month, day);
    const QTime clock(hours, minutes, seconds);
    if (!ok || !h || !m || !s || !date.isValid() || !clock.isValid())
        return NowValue();
    return DateTimeFromQDateTime(QDateTime(date, clock));
}

void TVeyMSNLiveClass::DoHTMLTag(const QString& tagName, int32_t, const QString& attrName,
                                 QString& attrValue, bool& wantText, bool&, bool& wantRaw) {
    if (parseMode_ == kMsnRecentPage) {
        if (IsMsn(tagName, "td") && IsMsn(attrName, "class") &&
            attrValue == QLatin1String("sp_bmtitlelarge")) {
            parseState_ = kMsnListTitle;
        } else if (parseState_ == kMsnListTitle && IsMsn(tagName, "a") && IsMsn(attrName, "href")) {
            TVeyCBAPostInfoRec post;
            post.Link = TJebLibUtils::DecodeHTMLEntities(attrValue, false);
            post.PostId =
                TextBetween(attrValue, QStringLiteral("blog/cns!"), QStringLiteral(".entry"), false)
                    .toUpper();
            posts_.append(post);
            parseState_ = kMsnPostTitle;
            wantText = true;
        }
        return;
    }
    if (parseMode_ != kMsnPostPage)
        return;
    if (IsMsn(tagName, "div") && IsMsn(attrName, "class") &&
        attrValue == QLatin1String("containerpadding")) {
        insideArticle_ = true;
        return;
    }
    if (!insideArticle_)
        return;
    if (IsMsn(tagName, "h4") && IsMsn(attrName, "id") &&
        attrValue.contains(QLatin1String("subjcns"))) {
        parseState_ = kMsnSubject;
        wantText = true;
    } else if (IsMsn(tagName, "div") && IsMsn(attrName, "class") &&
               attrValue == QLatin1String("bvmsg")) {
        wantRaw = true;
        parseState_ = kMsnBody;
    } else if (IsMsn(tagName, "div") && IsMsn(attrName, "class") &&
               attrValue == QLatin1String("footerlinks")) {
        wantRaw = false;
        parseState_ = 0;
    } else if ((IsMsn(tagName, "div") && IsMsn(attrName, "id") &&
                attrValue.contains(QLatin1String("lastmdatecns"))) ||
               (IsMsn(tagName, "nobr") && IsMsn(attrName, "id") &&
                attrValue == QLatin1String("blogdt"))) {
        parseState_ = kMsnDate;
        wantText = true;
    } else if (IsMsn(tagName, "div") && IsMsn(attrName, "class") &&
               attrValue == QLatin1String("bventry")) {
        insideEntry_ = true;
    } else if (insideEntry_ && IsMsn(tagName, "div") && IsMsn(attrName, "bv:cat")) {
        post_.Post.FirstCategory = attrValue;
    }
}

void TVeyMSNLiveClass::DoHTMLText(const QString&, const QString&, const QString&, QString& text) {
    if (parseMode_ == kMsnRecentPage && parseState_ == kMsnPostTitle && !posts_.isEmpty()) {
        posts_.last().Title = TJebLibUtils::DecodeHTMLEntities(text.trimmed(), false);
        parseState_ = 0;
    } else if (parseMode_ == kMsnPostPage && parseState_ == kMsnSubject) {
        post_.Post.Title = TJebLibUtils::XMLUnescape(text.trimmed());
        parseState_ = 0;
    } else if (parseMode_ == kMsnPostPage && parseState_ == kMsnDate) {
        dateText_ += QLatin1Char('+') + text.trimmed();
        parseState_ = 0;
    }
}

void TVeyMSNLiveClass::DoHTMLRaw(const QString& raw) {
    if (parseMode_ == kMsnPostPage && parseState_ == kMsnBody)
        collector_ += raw;
}

constexpr int32_t kMSNLiveHostIds[] = {12, 10003};

VEY_SITE_PROVIDER(TVeyMSNLiveClass, .HostIds = kMSNLiveHostIds);
