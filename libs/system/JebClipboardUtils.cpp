/*
 * Reads HTML from the clipboard and splits it into the text before the copied fragment, the
 * fragment and the text after it, plus the base of the source address. GetHTMLClipboard prefers a
 * block with a version head, which JebClipboardHTML splits by its offsets, and falls back to plain
 * HTML, split by markers. Both ways end in TakeParts, which fills the record.
 */
#include "JebClipboardUtils.h"

#include "JebClipboardUtilsHTML.h"

#include "Exception.h"
#include "SilentAbort.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString HTMLFormatName = QStringLiteral("HTML Format");
const QString HTMLMimeType = QStringLiteral("text/html");

// How Qt names a clipboard format registered by name on Windows.
QString WindowsMimeType(const QString& formatName) {
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(formatName);
}

// Null without a QGuiApplication, as in a console program, where there is no clipboard to ask.
// Callers must check for it.
const QMimeData* ClipboardData() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData();
}

// Up to and including the last "/", "\\" or ":" of the source address.
QString SourceBase(QString url) {
    if (url.startsWith(QStringLiteral("file://")))
        url.remove(0, 7);
    const qsizetype cut =
        std::max({url.lastIndexOf(u'/'), url.lastIndexOf(u'\\'), url.lastIndexOf(u':')});
    return cut < 0 ? QString() : url.left(cut + 1);
}

void TakeParts(const TJebClipboardHTMLParts& parts, TJebClipboardHTMLRec& Result) {
    Result = {};
    Result.SourceBase = SourceBase(parts.SourceURL);
    Result.Before = parts.Before;
    Result.Fragment = parts.Fragment;
    Result.After = parts.After;
}

// HTML put on the clipboard as plain text/html by the programs of this
// desktop: the fragment markers split it when present.
void ParseRawHTML(const QByteArray& html, const QString& sourceUrl, TJebClipboardHTMLRec& Result) {
    TJebClipboardHTMLParts parts = JebClipboardHTML::ByMarkers(html);
    parts.SourceURL = sourceUrl;
    // Without fragment markers the whole text counts as the fragment, and the parts around it stay
    // as ByMarkers left them.
    if (!parts.Found)
        parts.Fragment = html;
    TakeParts(parts, Result);
}

}  // namespace

void ParseHTMLClipboardData(const QByteArray& data, TJebClipboardHTMLRec& Result) {
    using JebClipboardHTML::TOffsets;
    TJebClipboardHTMLParts parts;
    QByteArray badText;
    switch (JebClipboardHTML::ByOffsets(data, parts, &badText)) {
        case TOffsets::Taken:
            TakeParts(parts, Result);
            return;
        case TOffsets::NotANumber:
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value")
                                    .arg(QString::fromLatin1(badText)));
        default:
            Abort();
    }
}

void TJebClipboardUtils::GetHTMLClipboard(TJebClipboardHTMLRec& Result) {
    const QMimeData* mime = ClipboardData();
    const QString windowsType = WindowsMimeType(HTMLFormatName);
    if (!mime || !(mime->hasFormat(windowsType) || mime->hasHtml()))
        throw Exception(QStringLiteral("Invalid HTML clipboard."));
    if (mime->hasFormat(windowsType)) {
        ParseHTMLClipboardData(mime->data(windowsType), Result);
        return;
    }
    const QByteArray html = mime->data(HTMLMimeType);
    // A block with a version head can also arrive under the plain type; its offsets must then be
    // used, or the head would end up in the fragment.
    if (html.startsWith("Version:")) {
        ParseHTMLClipboardData(html, Result);
        return;
    }
    const QByteArray source = mime->data(QStringLiteral("text/x-moz-url-priv"));
    ParseRawHTML(html, QString::fromUtf8(source).section(u'\n', 0, 0).trimmed(), Result);
}

bool TJebClipboardUtils::IsFormatAvailable(const QString& FormatName) {
    const QMimeData* mime = ClipboardData();
    if (!mime || FormatName.isEmpty())
        return false;
    // Plain HTML also counts as "HTML Format", in line with what GetHTMLClipboard accepts.
    if (FormatName == HTMLFormatName && mime->hasHtml())
        return true;
    return mime->hasFormat(FormatName) || mime->hasFormat(WindowsMimeType(FormatName));
}

bool TJebManageClipboard::IsFormatAvailable(const QString& FormatName) {
    // The helper is made on the first question and kept for later ones.
    if (!utils_)
        utils_ = MakeInterfaced<TJebClipboardUtils>();
    return utils_->IsFormatAvailable(FormatName);
}
