#include "JovRVImport.h"

#include "CodePage.h"
#include "HtmlTokenizer.h"
#include "JovContentMarkers.h"
#include "JovEditorTagUtils.h"
#include "JovRVEditor.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "JovRVRtfReader.h"
#include "RichTextLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUuid>

namespace M = JovContentMarkers;
using JovRVItems::Kind;

namespace JovRVImport {

namespace {

bool IsWebAddress(const QString& location) {
    return location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Qt's HTML reader asks here for every picture; a picture that cannot be
// read shows the failure placeholder and the import goes on.
class THtmlReadDocument final : public QTextDocument {
public:
    THtmlReadDocument(TJovRVEditor& editor, const QString& folder)
        : editor_(editor), folder_(folder) {}

    [[nodiscard]] bool Failed(const QString& location) const { return failed_.contains(location); }
    [[nodiscard]] QString FileOf(const QString& location) const { return files_.value(location); }

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource)
            return QTextDocument::loadResource(type, name);
        const QString location = name.toString();
        const QString file = LocalFile(location);
        QImage image(file);
        if (image.isNull()) {
            qCDebug(lcRichText) << "An imported picture could not be read:" << location;
            failed_.insert(location);
            image = Placeholder();
        } else {
            files_.insert(location, file);
        }
        return image;
    }

private:
    QString LocalFile(const QString& location) const {
        if (IsWebAddress(location)) {
            TJovOnGetPictureBySourceEvent handler;
            editor_.GetOnGetPictureBySource(handler);
            bool found = false;
            TJovArticlePictureRec picture;
            if (handler)
                handler(location, 1, picture, found);
            return found ? picture.Picture.LocalFile : QString();
        }
        const QUrl url(location);
        const QString path = url.isLocalFile() ? url.toLocalFile() : location;
        return QFileInfo(path).isAbsolute() || folder_.isEmpty() ? path
                                                                 : QDir(folder_).filePath(path);
    }

    QImage Placeholder() const {
        TJovOnGetPlaceholderPictureEvent handler;
        editor_.GetOnGetPlaceholderPicture(handler);
        QString file;
        if (handler)
            handler(2, file);
        QImage image(file);
        if (image.isNull()) {
            image = QImage(16, 16, QImage::Format_RGB32);
            image.fill(Qt::lightGray);
        }
        return image;
    }

    TJovRVEditor& editor_;
    QString folder_;
    QSet<QString> failed_;
    QHash<QString, QString> files_;
};

// The tag of a picture that no record names: the host registers it when
// it can, otherwise it keeps its address.
QString UnlistedPictureTag(TJovRVEditor& editor, const QString& location, const QString& file,
                           const QImage& image, bool failed) {
    TJovOnGetPictureByFileEvent handler;
    editor.GetOnGetPictureByFile(handler);
    if (!failed && handler) {
        const QString copy =
            QDir(QDir::tempPath())
                .filePath(QUuid::createUuid().toString(QUuid::Id128).toUpper() + ".png");
        if (image.save(copy, "PNG")) {
            TJovArticlePictureRec record;
            int32_t result = 0;
            handler(copy, result, 2, record);
            if (result != 0)
                return TJovEditorTagUtilsClass().BuildPictureTag(record);
        }
    }
    TJovEditorTagUtilsClass tag;
    tag.SetValue(QString::fromLatin1(M::TagKeyType),
                 QLatin1String(IsWebAddress(location) ? "imgWebLink" : "imgLocalLink"));
    tag.SetValue(QString::fromLatin1(M::TagKeyVersion), QString::fromLatin1(M::TagVersion));
    tag.SetValue(QStringLiteral("src"), location);
    if (!failed && !IsWebAddress(location))
        tag.SetValue(QString::fromLatin1(M::TagKeyPictureFile), file);
    return tag.GetText();
}

QString LinkTag(const QString& href) {
    TJovHyperlinkInfoRec link;
    link.LinkMarker = href.startsWith(QLatin1String(M::MailtoPrefix))       ? 3
                      : href.startsWith(QLatin1String(M::OriginLinkMarker)) ? 4
                                                                            : 0;
    link.LinkAttributes = {{QString::fromLatin1(M::TagKeyHref), href}};
    return TJovEditorTagUtilsClass().BuildHyperlinkTag(link);
}

const TJovArticlePictureRec* Listed(const TJovArticlePictureArray& pictures,
                                    const QString& location) {
    for (const TJovArticlePictureRec& record : pictures)
        if (record.Picture.Source == location)
            return &record;
    return nullptr;
}

// Qt's image fragments become picture items whose pictures live in target.
void ConvertPictures(TJovRVEditor& editor, THtmlReadDocument& read, QTextDocument& target,
                     const TJovArticlePictureArray& pictures) {
    struct TFound {
        int Position;
        QTextImageFormat Format;
    };
    QList<TFound> found;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    found.append(
                        {it.fragment().position() + i, it.fragment().charFormat().toImageFormat()});
    for (const TFound& picture : found) {
        const QString location = picture.Format.name();
        const QImage image =
            read.resource(QTextDocument::ImageResource, QUrl(location)).value<QImage>();
        QTextCharFormat item;
        item.setObjectType(JovRVItems::ObjectType);
        const QString href = picture.Format.isAnchor() ? picture.Format.anchorHref() : QString();
        item.setProperty(JovRVItems::PropKind,
                         static_cast<int>(href.isEmpty() ? Kind::Picture : Kind::HotPicture));
        const TJovArticlePictureRec* record = Listed(pictures, location);
        item.setProperty(JovRVItems::PropItemText,
                         record ? TJovEditorTagUtilsClass().BuildPictureTag(*record)
                                : UnlistedPictureTag(editor, location, read.FileOf(location), image,
                                                     read.Failed(location)));
        if (!href.isEmpty())
            item.setProperty(JovRVItems::PropLinkTag, LinkTag(href));
        if (picture.Format.width() > 0)
            item.setProperty(JovRVItems::PropWidth, qRound(picture.Format.width()));
        if (picture.Format.height() > 0)
            item.setProperty(JovRVItems::PropHeight, qRound(picture.Format.height()));
        item.setProperty(JovRVItems::PropResizable, true);
        item.setProperty(JovRVItems::PropImageKey, JovRVNative::StoreImage(target, image));
        QTextCursor at(&read);
        at.setPosition(picture.Position);
        at.setPosition(picture.Position + 1, QTextCursor::KeepAnchor);
        at.insertText(QString(QChar::ObjectReplacementCharacter), item);
    }
}

// Inserts a read document at the editor's caret as one undo step and gives
// its text links their tags. An imported file keeps its paragraphs apart.
void InsertDocument(TJovRVEditor& editor, const QTextDocument& read, bool imported) {
    TJovRVEditControl* control = editor.Control();
    QTextCursor cursor = control->textCursor();
    cursor.beginEditBlock();
    const auto [from, to] =
        InsertFragment(cursor, QTextDocumentFragment(&read), imported && read.blockCount() > 1);
    cursor.endEditBlock();
    control->setTextCursor(cursor);
    editor.TagReadLinks(from, to);
}

bool LooksUtf16(const QByteArray& bytes, bool& bigEndian) {
    const qsizetype length = qMin<qsizetype>(bytes.size(), 500) & ~qsizetype(1);
    if (length < 2)
        return false;
    int evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < length; i += 2) {
        evenZeros += bytes.at(i) == 0;
        oddZeros += bytes.at(i + 1) == 0;
    }
    const int pairs = static_cast<int>(length / 2);
    // Latin text in UTF-16 has one zero byte in nearly every pair.
    if (oddZeros * 10 >= pairs * 7 && evenZeros * 10 < pairs) {
        bigEndian = false;
        return true;
    }
    if (evenZeros * 10 >= pairs * 7 && oddZeros * 10 < pairs) {
        bigEndian = true;
        return true;
    }
    return false;
}

QByteArray ReadAll(const QString& fileName, bool& ok) {
    QFile file(fileName);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

bool InsertText(TJovRVEditor& editor, const QString& fileName, bool& replaced) {
    bool ok = false;
    const QByteArray bytes = ReadAll(fileName, ok);
    if (!ok)
        return false;
    QString text = DecodeText(bytes, &replaced);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The file's own last line end closes its last paragraph.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QTextCursor cursor = editor.Control()->textCursor();
    cursor.beginEditBlock();
    (void)InsertFragment(cursor, QTextDocumentFragment::fromPlainText(text),
                         text.contains(QLatin1Char('\n')));
    cursor.endEditBlock();
    editor.Control()->setTextCursor(cursor);
    return true;
}

bool InsertNative(TJovRVEditor& editor, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextDocument read;
    QString error;
    QTextDocument& target = *editor.Document();
    const bool ok = JovRVNative::Read(
        read, file,
        [&target](const QTextCharFormat& item, const QByteArray& body) {
            QImage image = QImage::fromData(body);
            if (image.isNull()) {
                TJovEditorTagUtilsClass tag;
                tag.ParsePictureTag(item.stringProperty(JovRVItems::PropItemText));
                image = QImage(tag.GetValue(QStringLiteral("src")));
            }
            Q_UNUSED(target);
            return image;
        },
        error);
    if (!ok) {
        qCDebug(lcRichText) << "Not a document file:" << fileName << error;
        return false;
    }
    // The pictures move with their keys into the editor's document.
    JovRVNative::CopyImages(read, read, target);
    InsertDocument(editor, read, true);
    return true;
}

// Once, over the window that imported, without holding up the import; an
// editor that no one sees (a batch import) only logs it.
void ShowImportNote(TJovRVEditor& editor, const QString& name, const QString& text) {
    QWidget* control = editor.Control();
    if (!control || !control->isVisible())
        return;
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Import"), text,
                                QMessageBox::Ok, control->window());
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

bool InsertRtf(TJovRVEditor& editor, const QString& fileName, QStringList& leftOut) {
    const bool ok = JovRVRtf::InsertFile(editor, fileName, &leftOut);
    if (leftOut.isEmpty())
        return ok;
    qCWarning(lcRichText) << "The RTF file" << fileName
                          << "was read in part; left out:" << leftOut.join(QLatin1Char(' '));
    if (ok)
        ShowImportNote(editor, QStringLiteral("ImportLeftOut"),
                       QStringLiteral("\"%1\" was imported in part. Left out:\n%2")
                           .arg(QFileInfo(fileName).fileName(), leftOut.join(QLatin1Char('\n'))));
    return ok;
}

bool InsertTextFile(TJovRVEditor& editor, const QString& fileName, QStringList& leftOut) {
    bool replaced = false;
    if (!InsertText(editor, fileName, replaced))
        return false;
    if (!replaced)
        return true;
    const QString note = ReplacedBytesNote(fileName);
    qCWarning(lcRichText) << note;
    leftOut.append(note);
    ShowImportNote(editor, QStringLiteral("ImportReplacedBytes"), note);
    return true;
}

}  // namespace

std::pair<int, int> InsertFragment(QTextCursor& cursor, const QTextDocumentFragment& fragment,
                                   bool paragraphs) {
    cursor.removeSelectedText();
    if (paragraphs && !cursor.atBlockStart())
        cursor.insertBlock();
    const int from = cursor.position();
    cursor.insertFragment(fragment);
    const int to = cursor.position();
    if (paragraphs && !cursor.atBlockEnd()) {
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
    }
    return {from, to};
}

QString DecodeText(const QByteArray& bytes, bool* replaced) {
    if (replaced)
        *replaced = false;
    bool bigEndian = false;
    if (!DecodeByByteOrderMark(bytes) && LooksUtf16(bytes, bigEndian)) {
        auto decoder =
            QStringDecoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        return decoder.decode(bytes);
    }
    return DecodeUndeclaredText(bytes, replaced);
}

QString ReplacedBytesNote(const QString& fileName) {
    return QStringLiteral(
               "Some bytes of \"%1\" are neither UTF-8 nor text of the system code page; "
               "they were imported as \uFFFD.")
        .arg(QFileInfo(fileName).fileName());
}

namespace {

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':');
}

// Elements that never nest: void ones and those whose end tag is optional
// (the reader closes them at the next of their kind).
bool Nests(const QString& name) {
    static const QSet<QString> flat = {
        "area",  "base",   "basefont", "br",     "col",   "embed", "frame",    "hr",
        "img",   "input",  "isindex",  "keygen", "link",  "meta",  "param",    "source",
        "track", "wbr",    "p",        "li",     "dt",    "dd",    "tr",       "td",
        "th",    "option", "optgroup", "thead",  "tbody", "tfoot", "colgroup", "html",
        "head",  "body",   "rb",       "rt",     "rp"};
    return !flat.contains(name);
}

bool IsRawText(const QString& name) {
    return name == QLatin1String("script") || name == QLatin1String("style") ||
           name == QLatin1String("textarea") || name == QLatin1String("title") ||
           name == QLatin1String("xmp");
}

// The end of the tag that opens at from: past its '>', quotes honoured.
qsizetype TagEnd(const QString& html, qsizetype from) {
    QChar quote;
    for (qsizetype i = from; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return html.size();
}

}  // namespace

QString FlattenDeepNesting(const QString& html, int maxDepth, bool& flattened) {
    flattened = false;
    QString out;
    qsizetype copied = 0;  // html before this is in out or left out
    int depth = 0;
    qsizetype i = 0;
    const auto leaveOut = [&](qsizetype from, qsizetype to) {
        out += QStringView(html).mid(copied, from - copied);
        copied = to;
        flattened = true;
    };
    while ((i = html.indexOf(QLatin1Char('<'), i)) >= 0) {
        if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        const bool closing = i + 1 < html.size() && html.at(i + 1) == QLatin1Char('/');
        const qsizetype nameStart = i + 1 + (closing ? 1 : 0);
        qsizetype nameEnd = nameStart;
        while (nameEnd < html.size() && IsNameChar(html.at(nameEnd)))
            ++nameEnd;
        if (nameEnd == nameStart) {  // text, a declaration or a processing instruction
            const QChar next = nameStart < html.size() ? html.at(nameStart) : QChar();
            const bool declaration =
                !closing && (next == QLatin1Char('!') || next == QLatin1Char('?'));
            i = declaration ? TagEnd(html, nameStart) : i + 1;
            continue;
        }
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        const qsizetype end = TagEnd(html, nameEnd);
        const bool selfClosing = end >= 2 && html.at(end - 2) == QLatin1Char('/');
        if (!closing && IsRawText(name)) {
            const qsizetype close =
                html.indexOf(QLatin1String("</") + name, end, Qt::CaseInsensitive);
            i = close < 0 ? html.size() : TagEnd(html, close);
            continue;
        }
        if (Nests(name) && !(selfClosing && !closing)) {
            if (closing) {
                if (depth > maxDepth)
                    leaveOut(i, end);
                depth = qMax(0, depth - 1);
            } else {
                if (depth >= maxDepth)
                    leaveOut(i, end);
                ++depth;
            }
        }
        i = end;
    }
    if (!flattened)
        return html;
    out += QStringView(html).mid(copied);
    return out;
}

namespace {

void ReadHtml(TJovRVEditor& editor, const QString& html, const QString& folder,
              const TJovArticlePictureArray& pictures, bool imported) {
    THtmlReadDocument read(editor, folder);
    read.setDefaultFont(editor.Document()->defaultFont());
    bool flattened = false;
    read.setHtml(FlattenDeepNesting(html, MaxHtmlNesting, flattened));
    if (flattened)
        qCWarning(lcRichText) << "HTML nested more than" << MaxHtmlNesting
                              << "elements deep was read flattened";
    ConvertPictures(editor, read, *editor.Document(), pictures);
    InsertDocument(editor, read, imported);
}

bool ReadHtmlFile(TJovRVEditor& editor, const QString& fileName,
                  const TJovArticlePictureArray& pictures, bool imported) {
    bool ok = false;
    const QByteArray bytes = ReadAll(fileName, ok);
    if (!ok)
        return false;
    ReadHtml(editor, DecodeHtmlFile(bytes), QFileInfo(fileName).absolutePath(), pictures, imported);
    return true;
}

}  // namespace

void InsertHtml(TJovRVEditor& editor, const QString& html, const QString& folder,
                const TJovArticlePictureArray& pictures) {
    ReadHtml(editor, html, folder, pictures, false);
}

bool InsertHtmlFile(TJovRVEditor& editor, const QString& fileName,
                    const TJovArticlePictureArray& pictures) {
    return ReadHtmlFile(editor, fileName, pictures, false);
}

QString DecodeHtmlFile(const QByteArray& bytes, bool* replaced) {
    if (replaced)
        *replaced = false;
    if (!DecodeByByteOrderMark(bytes)) {
        const QByteArray declared =
            THtmlDocument::ConverterName(THtmlDocument::FindDeclaredCharset(bytes));
        if (!declared.isEmpty())
            return QStringDecoder(declared.constData()).decode(bytes);
    }
    return DecodeUndeclaredText(bytes, replaced);
}

bool ImportFile(TJovRVEditor& editor, const QString& fileName, uint8_t kind, bool clearFirst,
                QStringList* leftOut) {
    QStringList notRead;
    QStringList& parts = leftOut ? *leftOut : notRead;
    parts.clear();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct TCursorBack {
        ~TCursorBack() { QGuiApplication::restoreOverrideCursor(); }
    } cursorBack;
    try {
        if (clearFirst)
            editor.Document()->clear();
        switch (kind) {
            case 1:
                return InsertNative(editor, fileName);
            case 2:
                return InsertTextFile(editor, fileName, parts);
            case 3:
                return InsertRtf(editor, fileName, parts);
            case 4:
                return ReadHtmlFile(editor, fileName, {}, true);
            default:
                return false;
        }
    } catch (const std::exception& error) {
        qCWarning(lcRichText) << "The import of" << fileName << "failed:" << error.what();
        return false;
    }
}

}  // namespace JovRVImport
