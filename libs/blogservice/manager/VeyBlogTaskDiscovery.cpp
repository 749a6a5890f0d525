// Pings of single pages: pingbacks and trackbacks, and the trackback
// addresses that hosted services give by the form of a post's address (which
// services and their fixed address parts are data).
#include "Exception.h"
#include "JebDownloadIntf.h"
#include "KibLibraryGetters.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTaskOps.h"
#include "VeyHTMLParserIntf.h"

#include <QBuffer>

#include <mutex>

namespace VeyTaskOps {

namespace {

// Guards the slot below; both public accessors take it before they touch the settings. A
// function-local static is built on first use, in a thread-safe way, so start-up order does not
// matter.
std::mutex& SettingsLock() {
    static std::mutex lock;
    return lock;
}

// The order of the rules counts, since the first one with a matching host decides. The endpoint
// stays empty for the kinds that build the address from the page's own address.
TVeyPingDiscoverySettings BuiltInRules() {
    using K = TVeyPingRuleKind;
    TVeyPingDiscoverySettings settings;
    settings.Rules = {
        {QStringLiteral("Spaces"),
         K::EntryToTrak,
         {QStringLiteral("spaces.live.com"), QStringLiteral("spaces.msn.com")},
         {}},
        {QStringLiteral("Bokee"), K::DiaryId, {QStringLiteral("bokee.com")}, {}},
        {QStringLiteral("BlogBus"),
         K::FetchedPage,
         {QStringLiteral("blogbus.com")},
         QStringLiteral("http://www.blogbus.com/public/tb.php/")},
        {QStringLiteral("Sina"),
         K::Quote,
         {QStringLiteral("blog.sina.com.cn")},
         QStringLiteral("http://blog.sina.com.cn/s/quote_")},
        {QStringLiteral("i170"),
         K::Article,
         {QStringLiteral("i170.com")},
         QStringLiteral("http://www.i170.com/article/")},
        {QStringLiteral("Wretch"), K::Anchor, {QStringLiteral("wretch.cc")}, {}},
        {QStringLiteral("BlogCN"),
         K::Diary,
         {QStringLiteral("blogcn.com")},
         QStringLiteral("http://www.blogcn.com/trackback.asp?id=")},
    };
    return settings;
}

// Callers hold the lock for as long as they use the reference, because it leads straight to the
// shared settings.
TVeyPingDiscoverySettings& SettingsSlot() {
    static TVeyPingDiscoverySettings settings = BuiltInRules();
    return settings;
}

// The text after the first marker up to the next stop ("" for the end); the
// marker must be there.
bool After(const QString& text, const QString& marker, const QString& stop, QString& part) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return false;
    // An empty stop, or one that does not occur, keeps the text to the end. With marker "blog_"
    // and stop ".", "s/blog_4a1.html" gives "4a1".
    part = text.mid(at + marker.size());
    if (!stop.isEmpty()) {
        const qsizetype end = part.indexOf(stop);
        if (end >= 0)
            part = part.left(end);
    }
    return true;
}

}  // namespace

// The copy is made before the guard lets go, so a caller can walk the rules while another thread
// replaces them.
TVeyPingDiscoverySettings PingDiscoverySettings() {
    std::lock_guard guard(SettingsLock());
    return SettingsSlot();
}

void SetPingDiscoverySettings(const TVeyPingDiscoverySettings& settings) {
    std::lock_guard guard(SettingsLock());
    SettingsSlot() = settings;
}

// Only the first rule with a matching host is worked, and its result is final even when no address
// comes out of it: true means decided, not found. On false neither status nor trackBack has been
// touched.
bool ApplyPingDiscoveryRule(const TVeyPingDiscoverySettings& settings, const QString& page,
                            const TVeyPageFetch& fetch, TVeyExecutionStatusRec& status,
                            QString& trackBack) {
    const QString lower = page.toLower();
    for (const TVeyPingDiscoveryRule& rule : settings.Rules) {
        bool hosted = false;
        // An empty host is passed over because every text contains the empty string, so the rule
        // would match all pages.
        for (const QString& host : rule.Hosts)
            hosted = hosted || (!host.isEmpty() && lower.contains(host.toLower()));
        if (!hosted)
            continue;
        trackBack.clear();
        QString part;
        bool found = false;
        switch (rule.Kind) {
            case TVeyPingRuleKind::EntryToTrak: {
                // This kind counts as found even when ".entry" does not occur; the result is then
                // the lower-cased page address.
                trackBack = lower;
                const qsizetype at = trackBack.indexOf(QLatin1String(".entry"));
                if (at >= 0)
                    trackBack.replace(at, 6, QStringLiteral(".trak"));
                found = true;
                break;
            }
            case TVeyPingRuleKind::DiaryId:
                found = After(lower, QStringLiteral("viewdiary."), QStringLiteral("."), part);
                // Both searches run on the lower-cased text, so their positions agree:
                // "/viewdiary.123.html" becomes "/tb.b?diaryId=123".
                if (found)
                    trackBack = lower.left(lower.indexOf(QLatin1String("viewdiary."))) +
                                QStringLiteral("tb.b?diaryId=") + part;
                break;
            case TVeyPingRuleKind::FetchedPage: {
                const qsizetype at = lower.indexOf(QLatin1String("logs"));
                // Without "logs" nothing is fetched, and the rule ends as decided without an
                // address.
                if (at < 0)
                    break;
                QString address = lower;
                // The letter goes in behind "logs" and the character after it: "/logs/123.html"
                // becomes "/logs/t123.html". The bound matters for an address that ends in "logs",
                // where an insert past the end would pad the string with a space.
                address.insert(std::min(at + 5, address.size()), QLatin1Char('t'));
                QByteArray bytes;
                TVeyExecutionStatusRec fetched;
                if (fetch)
                    fetch(address, bytes, fetched);
                // The whole download status is handed on here, error code and text included, while
                // the other kinds touch only the success byte.
                status = fetched;
                if (!fetched.Success)
                    return true;
                const QString text = QString::fromUtf8(bytes);
                // An empty endpoint would be found at position 0 and turn the start of the page
                // text into an address, so it counts as not found.
                found = !rule.Endpoint.isEmpty() &&
                        After(text, rule.Endpoint, QStringLiteral("&"), part);
                if (found)
                    trackBack = rule.Endpoint + part;
                break;
            }
            case TVeyPingRuleKind::Quote:
                found = After(lower, QStringLiteral("blog_"), QStringLiteral("."), part);
                if (found)
                    trackBack = rule.Endpoint + part;
                break;
            case TVeyPingRuleKind::Article:
                // With no stop, everything after the marker is taken: "article_12" gives the
                // endpoint, "12" and "/trackback".
                found = After(lower, QStringLiteral("article_"), {}, part);
                if (found)
                    trackBack = rule.Endpoint + part + QStringLiteral("/trackback");
                break;
            case TVeyPingRuleKind::Anchor:
                found = lower.contains(QLatin1String("&article_id=")) &&
                        !lower.contains(QLatin1String("#trackbacks"));
                if (found)
                    trackBack = page + QStringLiteral("#trackbacks");
                break;
            case TVeyPingRuleKind::Diary:
                found = After(lower, QStringLiteral("diary,"), {}, part);
                if (found)
                    trackBack = rule.Endpoint + part;
                break;
        }
        // The other status fields keep what the caller or the fetch put there, so the caller has
        // to set them beforehand.
        status.Success = found;
        if (!found)
            trackBack.clear();
        return true;
    }
    return false;
}

void DiscoverPingURLs(IVeyHTMLParser& parser, const QString& page, TVeyExecutionStatusRec& status,
                      QString& pingBack, QString& trackBack) {
    // A rule may write no more than the success byte, so the status has to start as a plain
    // success with no error code or text.
    status = {true, 0, {}, {}};
    pingBack.clear();
    trackBack.clear();
    // The library is asked for only when a rule really fetches, so the other rules work without
    // it. The exception passes through ApplyPingDiscoveryRule to the caller of DiscoverPingURLs.
    const TVeyPageFetch fetch = [](const QString& url, QByteArray& bytes,
                                   TVeyExecutionStatusRec& fetched) {
        IPtr<IJebDownloadSourceCode> source;
        GetSourceCode(source);
        if (!source)
            throw Exception(QStringLiteral("The page-source library is not available"));
        QBuffer stream(&bytes);
        (void)stream.open(QIODevice::WriteOnly);
        source->DownloadToStream(url, &stream, fetched, 1);
    };
    // A rule that decided ends the search even when it found nothing: the parser is not asked, and
    // pingBack stays empty.
    if (ApplyPingDiscoveryRule(PingDiscoverySettings(), page, fetch, status, trackBack))
        return;
    parser.DiscoverPingURLs(page, status, pingBack, trackBack);
}

void PostPingBack(const TVeyTaskContext&, IVeyBlogApiMapper& mapper,
                  const TVeyTaskPostPingBackRec& request, TVeyTaskPostPingBackCompleteRec& record) {
    TVeyUIPostPingBackResultRec result;
    mapper.PostPingBack({request.Permalink, request.Target, request.Server}, result);
    // The status tells whether the call worked, Accepted whether the ping was taken: a call that
    // worked but was turned down gives a success status with Result 0. After a failed call Result
    // and Message stay as they were.
    record.Header.Status = result.Status;
    if (!result.Status.Success)
        return;
    record.Result = result.Accepted ? 1 : 0;
    record.Message = result.Message;
}

void PostTrackBack(const TVeyTaskContext&, IVeyBlogApiMapper& mapper,
                   const TVeyTaskPostTrackBackRec& request,
                   TVeyTaskPostTrackBackCompleteRec& record) {
    TVeyUIPostTrackBackResultRec result;
    mapper.PostTrackBack(
        {request.TrackBackURL, request.PostURL, request.BlogName, request.Excerpt, request.Title},
        result);
    record.Header.Status = result.Status;
    // Done is read only after a call that worked; otherwise Result keeps the value it came with.
    if (result.Status.Success)
        record.Result = result.Done ? 1 : 0;
}

}  // namespace VeyTaskOps
