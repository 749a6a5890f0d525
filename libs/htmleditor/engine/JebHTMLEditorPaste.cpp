// The engine's own paste: the browser's paste never runs in the editor.
#include "FenwyrLog.h"
#include "HolvaneIntf.h"
#include "JebHTMLEditor.h"
#include "JebHTMLEditorUtils.h"
#include "JebLibUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

// A source address that the copying program offers beside its HTML.
QString OfferedSourceURL(const QMimeData& data) {
    // Mozilla's format is tried before Chromium's, and the first one that holds any bytes decides.
    // If that value is blank once cleaned, the result is empty and the other format is not
    // consulted.
    for (const char* format : {"text/x-moz-url-priv", "chromium/x-source-url"}) {
        const QByteArray value = data.data(QLatin1StringView(format));
        if (value.isEmpty())
            continue;
        // Mozilla writes UTF-16 here.
        const QString text =
            value.size() > 1 && value.at(1) == '\0'
                ? QString::fromUtf16(reinterpret_cast<const char16_t*>(value.constData()),
                                     value.size() / 2)
                : QString::fromUtf8(value);
        // Only the text before the first line feed is kept. The NULs go as well, because trimmed()
        // does not count a terminating NUL as white space.
        return text.section(u'\n', 0, 0).trimmed().remove(QChar(0));
    }
    return {};
}

}  // namespace

// HTML is preferred, then text into a list item, then plain text over the selection. A clipboard
// picture is tried after whichever of these ran.
void TJebHTMLEditor::Paste() {
    if (!loaded_)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    try {
        // Outside design mode the document is left alone: a clipboard picture is stored and its
        // path goes to the handler, and the return skips RefreshState.
        if (!designMode_) {
            if (data->hasImage()) {
                const QString file = StoreClipboardBitmap(qvariant_cast<QImage>(data->imageData()));
                if (!file.isEmpty() && onPasteBitmapFile_)
                    onPasteBitmapFile_(file);
            }
            return;
        }
        if (data->hasHtml()) {
            PasteClipboardHTML(data->html());
        } else if (!PasteTextIntoListItem() && data->hasText()) {
            // PasteTextIntoListItem returns false when it inserted nothing, for instance with the
            // caret outside an LI, so the text still lands here and is not inserted twice.
            CallKit("setSelectionText", {data->text()});
        }
        // PasteBitmapAtCursor answers true whenever the clipboard holds a picture, so markers are
        // looked for only when it holds none. The search of the body avoids a walk over the
        // addresses when no marker is there.
        if (!PasteBitmapAtCursor() && GetBodyHTML().contains(QLatin1StringView("!x-usc:")))
            RewriteAddresses(StripUscMarker);
    } catch (const std::exception& e) {
        qCWarning(lcFenwyr, "The paste ended early: %s", e.what());
    }
    // This stands outside the try block, so it also runs after a caught exception, when part of
    // the paste may already be in the page.
    RefreshState();
}

void TJebHTMLEditor::PasteClipboardHTML(const QString& html) {
    const TJebClipboardHTML parsed = ParseClipboardHTML(html);
    QString source = parsed.SourceURL;
    if (source.isEmpty())
        source = OfferedSourceURL(*QApplication::clipboard()->mimeData());
    // Without the CF_HTML header the whole text is the fragment.
    QString fragment = parsed.Fragment;
    // The whole text is used only when it carries no StartFragment marker. With a marker, pasting
    // everything would also insert whatever surrounds the marked part.
    if (fragment.isEmpty() &&
        !html.contains(QLatin1StringView("StartFragment"), Qt::CaseInsensitive))
        fragment = html;
    // With a known source the addresses are repaired after the paste, and the return skips the VML
    // step, which applies to HTML that names no source.
    if (!source.isEmpty()) {
        CallKit("pasteHTML", {fragment, true});
        RepairAddresses(html, source);
        return;
    }
    if (fragment.contains(QLatin1StringView("<!--[if gte vml 1]>"), Qt::CaseInsensitive))
        fragment = RemoveVMLBlocks(fragment);
    CallKit("pasteHTML", {fragment, true});
}

// Every picture and link is visited, not only those up to the first that
// needs no change.
void TJebHTMLEditor::RepairAddresses(const QString& clipboardHTML, const QString& sourceURL) {
    RewriteAddresses(
        [&](const QString& address) { return RebaseURL(address, clipboardHTML, sourceURL); });
}

// An empty result from rewrite means "leave this address as it is". The changed entries are
// collected first and go back in one call, or in none when nothing changed.
void TJebHTMLEditor::RewriteAddresses(
    const std::function<QString(const QString& address)>& rewrite) {
    QVariantList changes;
    for (const QVariant& entry : CallKit("addresses").toList()) {
        QVariantMap address = entry.toMap();
        const QString value = rewrite(address.value(QStringLiteral("value")).toString());
        if (value.isEmpty())
            continue;
        // Only "value" is replaced, so the entry's other keys travel back to the kit as they came.
        address.insert(QStringLiteral("value"), value);
        changes.append(address);
    }
    if (!changes.isEmpty())
        CallKit("setAddresses", {QVariant(changes)});
}

bool TJebHTMLEditor::PasteTextIntoListItem() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText() || !HasTextRange())
        return false;
    if (StateElement().value(QStringLiteral("tag")).toString() != QLatin1StringView("LI"))
        return false;
    // Escaping has to come before the line breaks are added, or the "<br />" tags would be escaped
    // too.
    QString text = TJebLibUtils::XMLEscape(data->text());
    // CR LF is replaced before the lone LF: "a\r\nb" becomes "a<br />b". In the other order a
    // stray CR would stay before the break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br />"));
    text.replace(QStringLiteral("\n"), QStringLiteral("<br />"));
    const bool pasted = CallKit("pasteTextIntoListItem", {text}).toBool();
    RefreshState();
    return pasted;
}

// The result tells whether the clipboard holds a picture, not whether one was inserted: a picture
// that could not be stored still gives true.
bool TJebHTMLEditor::PasteBitmapAtCursor() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return false;
    QString file = StoreClipboardBitmap(qvariant_cast<QImage>(data->imageData()));
    if (file.isEmpty())
        return true;
    // The conversion is optional; without a handler, or with an empty answer from it, the stored
    // BMP is used.
    if (OnConvertPicture) {
        const QString converted = OnConvertPicture(file, QStringLiteral(".png"));
        if (!converted.isEmpty())
            file = converted;
    }
    const QString src = QUrl::fromLocalFile(file).toString();
    // This is the mouse position in the widget's coordinates, not the caret.
    const QPoint at = mapFromGlobal(QCursor::pos());
    // A new picture is inserted only when none at that point took the source and the clipboard has
    // no HTML, since the HTML has already been pasted by then.
    if (!CallKit("setPictureAtPoint", {at.x(), at.y(), src}).toBool() && !data->hasHtml())
        CallKit("insertPicture", {src});
    return true;
}

// The file is named after a digest of its BMP bytes, so the same picture gives the same path and
// overwrites its own file instead of adding another.
QString TJebHTMLEditor::StoreClipboardBitmap(const QImage& picture) {
    IHolvane* system = System();
    if (picture.isNull() || !system)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        return {};
    buffer.close();
    // Reopening puts the read position back at 0, so the digest covers the whole picture and not
    // the empty rest after the write.
    buffer.open(QIODevice::ReadOnly);
    QString folder;
    QString digest;
    system->GetPictureCacheFolder(folder);
    system->GetStreamDigest(&buffer, 2, digest);
    if (folder.isEmpty() || digest.isEmpty())
        return {};
    const QString fileName = QStringLiteral("%1/%2.bmp").arg(folder, digest);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        qCWarning(lcFenwyr, "The clipboard picture cannot be stored in %s", qPrintable(fileName));
        return {};
    }
    return fileName;
}
