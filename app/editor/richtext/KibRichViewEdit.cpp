/*
 * Loads a stored document into a hidden QTextDocument, swaps fonts if asked, and writes it out as
 * HTML with its pictures and an optional style sheet. ExportHTML runs the whole path: LoadContent
 * fills the document, the HTML writer walks it, and PictureAddress answers for each picture,
 * writing a file where one is needed and noting the picture in collected_. UpgradeTags works on
 * the document already held and gives untagged or link-tagged pictures a picture tag. Extensions,
 * new names and emoticon addresses come from the host's events, so these must be connected before
 * the calls that use them.
 */
#include "KibRichViewEdit.h"

#include "Exception.h"
#include "JovContentMarkers.h"
#include "JovEditorTagUtils.h"
#include "JovRVHtmlExport.h"
#include "JovRVHtmlWriter.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "RichTextLog.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace M = JovContentMarkers;

namespace {

// QSaveFile writes to a temporary file and replaces the target at commit, so a failure leaves an
// earlier file as it was. Failures throw, unlike in WritePicture.
void WriteText(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(
            QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, file.errorString()));
}

// Takes red from the high byte: 0xFF8000 gives 255, 128, 0.
QColor FromRgb(int32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Every picture item of the document, table cells included, by position.
QList<int> PicturePositions(const QTextDocument& document) {
    // Neighbouring pictures with equal formats share one fragment, so each of its characters
    // counts: a fragment at 10 of length 3 gives 10, 11 and 12.
    QList<int> positions;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (JovRVItems::IsPicture(it.fragment().charFormat()))
                for (int i = 0; i < it.fragment().length(); ++i)
                    positions.append(it.fragment().position() + i);
    return positions;
}

QString PictureSource(const QTextCharFormat& item) {
    TJovEditorTagUtilsClass tag;
    tag.ParsePictureTag(item.stringProperty(JovRVItems::PropItemText));
    return tag.GetValue(QStringLiteral("src"));
}

// Selects the single character that stands for the item, so a format set through the cursor
// touches nothing else.
QTextCursor ItemAt(QTextDocument& document, int position) {
    QTextCursor at(&document);
    at.setPosition(position);
    at.setPosition(position + 1, QTextCursor::KeepAnchor);
    return at;
}

}  // namespace

TKibRichViewEdit::TKibRichViewEdit() = default;
TKibRichViewEdit::~TKibRichViewEdit() = default;

// Creates the document on first use; it stays owned by this object and later loads reuse it.
QTextDocument& TKibRichViewEdit::GetControl() {
    if (!document_)
        document_ = std::make_unique<QTextDocument>();
    return *document_;
}

// Only stores the pair; the change is made by the next successful LoadContent.
void TKibRichViewEdit::SetFontReplacement(const TKibFontReplacement& from,
                                          const TKibFontReplacement& to) {
    from_ = from;
    to_ = to;
    replaceFonts_ = true;
}

bool TKibRichViewEdit::LoadContent(QIODevice& stream) {
    QTextDocument& document = GetControl();
    // Reads from the start, wherever the caller left the stream.
    stream.seek(0);
    QString error;
    const bool ok = JovRVNative::Read(
        document, stream,
        [](const QTextCharFormat& item, const QByteArray& body) {
            // The picture data stored with the item comes first; if it does not decode, the file
            // named by the tag's src is tried.
            QImage image = QImage::fromData(body);
            if (image.isNull())
                image = QImage(PictureSource(item));
            return image;
        },
        error);
    if (!ok) {
        qCDebug(lcRichText) << "The hidden document could not load:" << error;
        return false;
    }
    ReplaceFonts();
    return true;
}

void TKibRichViewEdit::ReplaceFonts() {
    if (!replaceFonts_)
        return;
    QTextDocument& document = GetControl();
    struct TChange {
        int From, To;
        QTextCharFormat Format;
    };
    // Changes are collected first and applied afterwards, because setting a format can split or
    // merge the fragments being walked. The positions stay valid, as formats do not alter the text
    // length.
    QList<TChange> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat format = it.fragment().charFormat();
            bool changed = false;
            const QStringList families = format.fontFamilies().toStringList();
            // Only the first family is compared, and a match drops the fallback families with it.
            // An empty new name turns this replacement off.
            if (!families.isEmpty() && families.first() == from_.Name && !to_.Name.isEmpty()) {
                format.setFontFamilies({to_.Name});
                changed = true;
            }
            // Sizes are compared rounded, so 11.6 matches a wanted 12. A size of zero or less on
            // either side switches the size rule off.
            if (format.hasProperty(QTextFormat::FontPointSize) && from_.Size > 0 &&
                qRound(format.fontPointSize()) == from_.Size && to_.Size > 0) {
                format.setFontPointSize(to_.Size);
                changed = true;
            }
            // Negative colours mean no replacement; black, being 0, is a valid colour on both
            // sides. Text without a colour of its own is not touched.
            if (format.hasProperty(QTextFormat::ForegroundBrush) && from_.Color >= 0 &&
                format.foreground().color().rgb() == FromRgb(from_.Color).rgb() && to_.Color >= 0) {
                format.setForeground(FromRgb(to_.Color));
                changed = true;
            }
            if (changed)
                changes.append({it.fragment().position(),
                                it.fragment().position() + it.fragment().length(), format});
        }
    for (const TChange& change : changes) {
        QTextCursor range(&document);
        range.setPosition(change.From);
        range.setPosition(change.To, QTextCursor::KeepAnchor);
        range.setCharFormat(change.Format);
    }
}

QString TKibRichViewEdit::PictureFolderOf(const QString& fileName) {
    const QFileInfo info(fileName);
    // Only the last suffix is cut: report.v2.html gets the folder report.v2_files beside it. A
    // failed mkpath is not reported here but shows when a file is written into the folder.
    const QString folder =
        info.absoluteDir().filePath(QStringLiteral("%1_files").arg(info.completeBaseName()));
    QDir().mkpath(folder);
    return folder;
}

// Encodes the image as PNG, asks the host for the extension and writes the file. Returns the path,
// or an empty string if writing fails; a missing handler or an empty extension throws.
QString TKibRichViewEdit::WritePicture(const QImage& image, const QString& folder,
                                       const QString& name) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    if (!OnGetImageExtension)
        throw Exception(
            QStringLiteral("Unable to identify image extension due to event not connected!"));
    QString extension;
    OnGetImageExtension(bytes, extension);
    if (extension.isEmpty())
        throw Exception(QStringLiteral("Image extension cannot be empty!"));
    // The host may answer "png" or ".png"; both give the same file name.
    if (!extension.startsWith(QLatin1Char('.')))
        extension.prepend(QLatin1Char('.'));
    QString base = name;
    if (base.isEmpty()) {
        if (!OnGenerateGUID)
            throw Exception(
                QStringLiteral("Unable to generate new GUID due to event not connected!"));
        OnGenerateGUID(1, base);
    }
    // Sources that share a base name get files of their own.
    QString path = QDir(folder).filePath(base + extension);
    // With photo.png already there, the next one becomes photo1.png, then photo2.png. Files left
    // by an earlier export count as well. Generated names skip this check.
    for (int number = 1; !name.isEmpty() && QFileInfo::exists(path); ++number)
        path = QDir(folder).filePath(base + QString::number(number) + extension);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    return path;
}

void TKibRichViewEdit::UpgradeTags() {
    QTextDocument& document = GetControl();
    for (const int position : PicturePositions(document)) {
        QTextCursor item = ItemAt(document, position);
        QTextCharFormat format = item.charFormat();
        QTextCursor inside(&document);
        // A cursor reports the format of the character before it, so it must stand just after the
        // item to read the item's own format.
        inside.setPosition(position + 1);
        format = inside.charFormat();
        const QString text = format.stringProperty(JovRVItems::PropItemText);
        // Passes over pictures whose tag already belongs to a group other than links; an empty tag
        // or a link tag goes on to be rebuilt.
        if (!text.isEmpty() && TJovEditorTagUtilsClass().GetItemGroup(text) != M::ItemGroupLink)
            continue;
        if (!OnVerifyUnknownLinkPicture)
            throw Exception(
                QStringLiteral("OnVerifyUnknownLinkPicture event handler not assigned!"));
        const QString file =
            WritePicture(JovRVNative::ImageOf(document, format), pictureFolder_, QString());
        // Without a file there is nothing to hand to the host, so the picture keeps its old tag.
        if (file.isEmpty())
            continue;
        bool handled = false;
        TJovArticlePictureRec record;
        OnVerifyUnknownLinkPicture(file, handled, 2, record);
        // Only the tag text in the format changes, so the picture itself stays and the positions
        // gathered before the loop remain right.
        format.setProperty(JovRVItems::PropItemText,
                           TJovEditorTagUtilsClass().BuildPictureTag(record));
        item.setCharFormat(format);
    }
}

// Returns the address the HTML gives a picture, or an empty string if it has none. As a side
// effect it records the picture in collected_ and, for local kinds in files mode, writes its file.
QString TKibRichViewEdit::PictureAddress(const QTextCharFormat& item, bool filesMode,
                                         const QString& folder) {
    TJovEditorTagUtilsClass tag;
    tag.ParsePictureTag(item.stringProperty(JovRVItems::PropItemText));
    if (tag.GetCount() == 0)
        return {};
    const int key = tag.GetInteger(QString::fromLatin1(M::TagKeyPictureId), 0);
    bool listed = false;
    // A picture used several times is recorded once, by its id. Tags without a readable id all
    // have the key 0 and so share one record.
    for (const TJovArticlePictureRec& picture : collected_)
        listed |= picture.ItemId == key;
    const QString source = tag.GetValue(QStringLiteral("src"));
    const uint8_t kind = tag.GetPictureSourceKind();
    if (!listed) {
        TJovArticlePictureRec record;
        record.ItemId = key;
        record.Picture.PictureKind = kind;
        record.Picture.Source = source;
        record.Picture.Name = tag.GetValue(QString::fromLatin1(M::TagKeyName));
        collected_.append(record);
    }
    switch (kind) {
        case 1:
        case 2:
            return source;
        case 0:
        case 4: {
            // Outside files mode a local picture gets an address built from its id, and no file is
            // written.
            if (!filesMode)
                return M::LocalPicturePublishAddress(key);
            const QString written = WritePicture(JovRVNative::ImageOf(*document_, item), folder,
                                                 QFileInfo(source).completeBaseName());
            // The address is relative to the folder that holds the page: page_files/photo.png, so
            // page and folder can be moved together.
            return written.isEmpty()
                       ? QString()
                       : QDir(QFileInfo(folder).absolutePath()).relativeFilePath(written);
        }
        case 5:
        case 6: {
            const QString name = tag.GetValue(QString::fromLatin1(M::TagKeyName));
            if (!OnGetEmoticonAddress)
                return {};
            QString address;
            OnGetEmoticonAddress(name, address);
            // If the host knows no address, the emoticon's name stands in for it.
            return address.isEmpty() ? name : address;
        }
        default:
            return {};
    }
}

// Returns false only when the document cannot be loaded; a failed write of the page or the style
// sheet throws. Files written before that stay on disk.
bool TKibRichViewEdit::ExportHTML(QIODevice& stream, const QString& fileName, uint32_t flags,
                                  const QString& title) {
    if (!LoadContent(stream))
        return false;
    // The list describes one export, so entries of the previous one must go before the writer
    // starts asking for addresses.
    collected_.clear();
    // The lowest byte of flags asks for a style sheet, the next one for picture files: 0x0001 is
    // the sheet alone, 0x0100 the files alone, 0x0101 both.
    const bool styleSheet = (flags & 0xFF) != 0;
    const bool filesMode = ((flags >> 8) & 0xFF) != 0;
    // Either option needs the folder, as the sheet is stored there too. With neither set, no
    // folder is made.
    const QString folder = filesMode || styleSheet ? PictureFolderOf(fileName) : QString();
    JovRVHtml::TWriteOptions options;
    options.Title = title;
    options.StyleSheet = styleSheet;
    options.PlainLinks = true;
    JovRVHtml::TCallbacks callbacks;
    callbacks.PictureAddress = [&](const QTextCursor& item) {
        QTextCursor inside(item);
        // The selection may run either way, so the smaller end is the item's start; one step
        // further the cursor reads the item's format.
        inside.setPosition(qMin(item.anchor(), item.position()) + 1);
        return PictureAddress(inside.charFormat(), filesMode, folder);
    };
    JovRVHtml::TResult result = JovRVHtml::Write(*document_, options, callbacks);
    if (styleSheet) {
        const QString sheet = QDir(folder).filePath(QStringLiteral("style.css"));
        WriteText(sheet, result.Css.toUtf8());
        // The sheet is linked just before the head closes, by a relative address such as
        // page_files/style.css. The folder name comes from the file name, so it is escaped for the
        // attribute.
        result.Html.replace(
            QLatin1String("</head>"),
            QLatin1String("<link rel=\"stylesheet\" type=\"text/css\" href=\"") +
                JovRVHtml::Escape(QFileInfo(folder).fileName() + QStringLiteral("/style.css")) +
                QLatin1String("\">\n</head>"));
    }
    // Written last, so the page appears only after its pictures and style sheet have been handled.
    WriteText(fileName, result.Html.toUtf8());
    return true;
}
