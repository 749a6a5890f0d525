#include "JebClipboardUtils.h"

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

const QMimeData* ClipboardData() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData();
}

// The value after a header name: "-1" or a run of decimal digits.
qsizetype HeaderValue(const QByteArray& data, const char* name) {
    const qsizetype at = data.indexOf(name);
    if (at < 0)
        Abort();
    qsizetype i = at + qstrlen(name);
    const qsizetype start = i;
    if (i < data.size() && data[i] == '-')
        ++i;
    while (i < data.size() && data[i] >= '0' && data[i] <= '9')
        ++i;
    const QByteArray text = data.mid(start, i - start);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
    return static_cast<qsizetype>(value);
}

QString SourceBase(const QByteArray& data) {
    const QByteArray name = "SourceURL:";
    const qsizetype at = data.indexOf(name);
    if (at < 0)
        return {};
    qsizetype end = at + name.size();
    while (end < data.size() && data[end] != '\r' && data[end] != '\n')
        ++end;
    QString url = QString::fromUtf8(data.mid(at + name.size(), end - at - name.size()));
    if (url.startsWith(QStringLiteral("file://")))
        url.remove(0, 7);
    const qsizetype cut =
        std::max({url.lastIndexOf(u'/'), url.lastIndexOf(u'\\'), url.lastIndexOf(u':')});
    return cut < 0 ? QString() : url.left(cut + 1);
}

// HTML put on the clipboard as plain text/html by the programs of this
// desktop: the fragment markers split it when present.
void ParseRawHTML(const QByteArray& html, const QString& sourceUrl, TJebClipboardHTMLRec& Result) {
    Result = {};
    if (!sourceUrl.isEmpty())
        Result.SourceBase = SourceBase("SourceURL:" + sourceUrl.toUtf8() + "\r\n");
    const QByteArray startMarker = "<!--StartFragment-->";
    const QByteArray endMarker = "<!--EndFragment-->";
    const qsizetype start = html.indexOf(startMarker);
    const qsizetype end = start < 0 ? -1 : html.indexOf(endMarker, start);
    if (end < 0) {
        Result.Fragment = html;
        return;
    }
    Result.Before = html.left(start + startMarker.size());
    Result.Fragment = html.mid(start + startMarker.size(), end - start - startMarker.size());
    Result.After = html.mid(end);
}

}  // namespace

void ParseHTMLClipboardData(const QByteArray& data, TJebClipboardHTMLRec& Result) {
    if (!data.startsWith("Version:"))
        Abort();
    const qsizetype startHTML = HeaderValue(data, "StartHTML:");
    const qsizetype endHTML = HeaderValue(data, "EndHTML:");
    const qsizetype startFragment = HeaderValue(data, "StartFragment:");
    const qsizetype endFragment = HeaderValue(data, "EndFragment:");
    const qsizetype start = startHTML == -1 ? startFragment : startHTML;
    qsizetype end = endHTML == -1 ? endFragment : endHTML;
    // Programs that pad the block leave End beyond the data; the offsets
    // are otherwise taken only when they lie inside it in order.
    end = std::min(end, data.size());
    if (start < 0 || start > startFragment || startFragment > endFragment || endFragment > end)
        Abort();
    Result = {};
    Result.SourceBase = SourceBase(data);
    Result.Before = data.mid(start, startFragment - start);
    Result.Fragment = data.mid(startFragment, endFragment - startFragment);
    Result.After = data.mid(endFragment, end - endFragment);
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
    if (FormatName == HTMLFormatName && mime->hasHtml())
        return true;
    return mime->hasFormat(FormatName) || mime->hasFormat(WindowsMimeType(FormatName));
}

bool TJebManageClipboard::IsFormatAvailable(const QString& FormatName) {
    if (!utils_)
        utils_ = MakeInterfaced<TJebClipboardUtils>();
    return utils_->IsFormatAvailable(FormatName);
}
