/*
 * Downloads a page and picks single attribute values out of it, among them the pingback and
 * trackback addresses of a blog post. The public queries reset the cancel flag, then go through
 * Fetch, which publishes the downloader it uses so that Cancel can reach it from another thread.
 * The bytes are then decoded, checked for a refusal and searched by tag or, for the trackback
 * marker, as plain text. Failures of a query are reported in Status, with the result texts left
 * empty.
 */
#include "DunmereParser.h"

#include "DunmereLog.h"
#include "DunmereTasks.h"
#include "HtmlTokenizer.h"
#include "KibLibraryGetters.h"

#include <QBuffer>

// Names are lowered first because the comparison with a piece's tag name is case-sensitive. The
// first matching tag decides: if it lacks the wanted attribute, no later tag is tried.
QString FindTagAttribute(const QString& page, const TVeyHtmlParserInfoRec& info) {
    THtmlDocument document;
    document.LoadText(page);
    const QString element = info.ElementName.toLower();
    const QString attribute = info.AttributeName.toLower();
    const QString wanted = info.WantedAttribute.toLower();
    for (const THtmlPiece& piece : document.Pieces()) {
        if (piece.Kind != THtmlPieceKind::StartTag || piece.TagName != element)
            continue;
        // Only the page's value is trimmed; the caller's value must come without blanks around it.
        if (!piece.HasAttribute(attribute) || piece.Attribute(attribute).trimmed().compare(
                                                  info.AttributeValue, Qt::CaseInsensitive) != 0)
            continue;
        return piece.Attribute(wanted);
    }
    return {};
}

void TDunmereHTMLParser::FindElementAttribute(const TVeyHtmlParserInfoRec& Info,
                                              TVeyExecutionStatusRec& Status, QString& Text) {
    Find(Info, Status, Text);
}

void TDunmereHTMLParser::FindMetaContent(const TVeyHtmlParserInfoRec& Info,
                                         TVeyExecutionStatusRec& Status, QString& Text) {
    // Works on a copy because Info is const; an element name the caller did give is kept.
    TVeyHtmlParserInfoRec meta = Info;
    if (meta.ElementName.isEmpty())
        meta.ElementName = QStringLiteral("meta");
    Find(meta, Status, Text);
}

void TDunmereHTMLParser::Find(const TVeyHtmlParserInfoRec& Info, TVeyExecutionStatusRec& Status,
                              QString& Text) {
    Status = TVeyExecutionStatusRec{};
    Text.clear();
    // Clears what an earlier Cancel left behind, so a cancel counts only once the query has begun.
    cancelled_ = false;
    QByteArray page;
    if (!Fetch(Info.URL, page, Status))
        return;
    const QString text = DecodeHTMLPage(page);
    if (const QString refusal = HtmlPageRefusal(text.toUtf8()); !refusal.isEmpty()) {
        Status = {false, 0, QStringLiteral("Exception"), refusal};
        return;
    }
    Text = FindTagAttribute(text, Info);
}

// Answers Status.Success, so callers can return at once on false with Status already filled in.
bool TDunmereHTMLParser::Fetch(const QString& url, QByteArray& page, TVeyExecutionStatusRec& Status,
                               QString* pingbackHeader) {
    IPtr<IJebDownloadSourceCode> downloader;
    try {
        GetSourceCode(downloader);
    } catch (const std::exception& e) {
        qCWarning(lcDunmere, "no page downloader: %s", e.what());
        Status = {false, 0, QStringLiteral("Exception"), QString::fromUtf8(e.what())};
        return false;
    }
    if (!downloader) {
        Status = {false, 0, QStringLiteral("Exception"),
                  QStringLiteral("The page downloader is not available.")};
        return false;
    }
    {
        // Published before the flag is tested below: a Cancel that came too early to find the
        // downloader has already set the flag, and the download is not started.
        const std::lock_guard guard(lock_);
        downloader_ = downloader;
    }
    QBuffer buffer(&page);
    buffer.open(QIODevice::WriteOnly);
    if (!cancelled_)
        downloader->DownloadToStream(url, &buffer, Status, 1);
    // Asked for only after a successful download, while this downloader still holds the answer.
    if (pingbackHeader && Status.Success)
        downloader->GetResponseHeader(QStringLiteral("X-Pingback"), *pingbackHeader);
    {
        const std::lock_guard guard(lock_);
        downloader_ = nullptr;
    }
    // Tested after the download too, so a query cancelled at the last moment is reported as
    // cancelled even if all bytes arrived.
    if (cancelled_) {
        // The cancel code, which no other failure of the query replaces.
        Status.Success = false;
        Status.ErrorCode = 4;
        Status.ErrorClass = QStringLiteral("EJebAbortException");
    }
    return Status.Success;
}

bool TDunmereHTMLParser::Cancel() {
    // The flag goes up before the downloader is looked up; in the other order, a Fetch starting in
    // between could miss the cancel.
    cancelled_ = true;
    IPtr<IJebDownloadSourceCode> downloader;
    {
        const std::lock_guard guard(lock_);
        // Takes its own reference under the lock and calls outside it, so Fetch can drop the
        // member meanwhile without waiting for the cancel call.
        downloader = downloader_;
    }
    if (downloader)
        downloader->CancelDownload();
    return true;
}

namespace {

constexpr qsizetype kLongestPingURL = 500;

// An address of 500 characters passes and one of 501 becomes empty; it is not cut, as a shortened
// address would name something else.
QString Bounded(const QString& url) {
    const QString trimmed = url.trimmed();
    return trimmed.size() > kLongestPingURL ? QString() : trimmed;
}

}  // namespace

// Searches the raw text, so the marker is found inside an HTML comment as well. In
// trackback:ping="abc" at position 0 the opening quote is at 15 and the closing one at 19, which
// gives the three characters from 16. A marker without a quote right after it, or without a
// closing one, is passed over.
QString TDunmereHTMLParser::TrackBackMarkerURL(const QString& page) {
    static const QString marker = QStringLiteral("trackback:ping=");
    for (qsizetype at = page.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0;
         at = page.indexOf(marker, at + 1, Qt::CaseInsensitive)) {
        const qsizetype open = at + marker.size();
        if (open >= page.size() || page[open] != QLatin1Char('"'))
            continue;
        const qsizetype close = page.indexOf(QLatin1Char('"'), open + 1);
        if (close > open)
            return page.mid(open + 1, close - open - 1);
    }
    return {};
}

void TDunmereHTMLParser::FindRelLink(const QString& Page, const QString& ElementName,
                                     const QString& Rel, QString& Href) {
    TVeyHtmlParserInfoRec info;
    info.ElementName = ElementName;
    info.AttributeName = QStringLiteral("rel");
    info.AttributeValue = Rel;
    info.WantedAttribute = QStringLiteral("href");
    Href = FindTagAttribute(Page, info);
}

void TDunmereHTMLParser::DiscoverPingURLs(const QString& URL, TVeyExecutionStatusRec& Status,
                                          QString& PingBackURL, QString& TrackBackURL) {
    Status = TVeyExecutionStatusRec{};
    PingBackURL.clear();
    TrackBackURL.clear();
    cancelled_ = false;
    QByteArray bytes;
    QString header;
    if (!Fetch(URL, bytes, Status, &header))
        return;
    const QString page = DecodeHTMLPage(bytes);
    // The header goes first; a missing or overlong one leaves this empty and lets the page's link
    // element be tried.
    PingBackURL = Bounded(header);
    if (const QString refusal = HtmlPageRefusal(page.toUtf8()); !refusal.isEmpty()) {
        // The header's address needs no page; without one the page is all there is.
        if (PingBackURL.isEmpty())
            Status = {false, 0, QStringLiteral("Exception"), refusal};
        return;
    }
    if (PingBackURL.isEmpty()) {
        FindRelLink(page, QStringLiteral("link"), QStringLiteral("pingback"), PingBackURL);
        PingBackURL = Bounded(PingBackURL);
    }
    TrackBackURL = TrackBackMarkerURL(page);
    if (TrackBackURL.isEmpty())
        FindRelLink(page, QStringLiteral("a"), QStringLiteral("trackback"), TrackBackURL);
    TrackBackURL = Bounded(TrackBackURL);
}
