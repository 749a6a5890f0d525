/*
 * Drives one rich-text control for a host that calls commands and sets callbacks. The control is
 * created on demand, so commands either call CreateEditingObjects first or return quietly while
 * there is none. Character commands store their value in a pending member and run a numbered
 * conversion through ConvertStyle, and paragraph commands do the same through ConvertParagraphs,
 * so the value must be set before the conversion. Pictures, bookmarks and the intro marker are
 * object characters found by scanning the text fragments. Events from the control arrive in the
 * Handle methods and leave through the host's callbacks, and a loading flag mutes change and caret
 * events while native content is read.
 */
#include "JovRVEditor.h"

#include "JovContentMarkers.h"
#include "JovEditorTagUtils.h"
#include "JovPrintPreview.h"
#include "JovRVDialogs.h"
#include "JovRVEditControl.h"
#include "JovRVFileExport.h"
#include "JovRVHtmlExport.h"
#include "JovRVHtmlWriter.h"
#include "JovRVImport.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "JovRVPrinting.h"
#include "KibDataEditorResource.h"
#include "KibShellPolicy.h"
#include "RichTextLog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QImageReader>
#include <QLocale>
#include <QMessageBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUuid>
#include <QVBoxLayout>
#include <atomic>
#include <stdexcept>

namespace M = JovContentMarkers;
using JovRVItems::Kind;

namespace {

// One step of paragraph indentation, used for left margins and for the list indent width alike.
// LevelOfIndent divides margins by it to find a list level, so the three uses have to stay on the
// same value.
constexpr int IndentStep = 24;
constexpr int MaxIndent = 240;
constexpr int NoLinkKind = kJovNoLink;

// Whether links open only with Ctrl held; one switch for every open editor.
std::atomic<bool> LinksNeedCtrl{false};

// The lowest byte is red and the third byte is blue: 0xFF0000 gives pure blue, and 0x0000FF gives
// pure red. The highest byte is ignored, so a caller for whom it has a meaning must test it first.
QColor FromWinColor(int32_t color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Reverse of FromWinColor. Alpha is dropped and the highest byte of the result is zero.
int32_t ToWinColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QString ItemText(const QTextFormat& format) {
    return format.stringProperty(JovRVItems::PropItemText);
}

// Context kind of a selected picture: 4 for an image, 5 for anything else.
uint8_t PictureContextKind(const QTextFormat& format) {
    return TJovEditorTagUtilsClass().GetItemGroup(ItemText(format)) == kJovItemGroupImage ? 4 : 5;
}

QTextCharFormat LinkTextStyle(QTextCharFormat format) {
    // Blue, because red sits in the lowest byte of this colour form. The function sets the look
    // and the anchor flag only; it puts no address into the format.
    format.setForeground(FromWinColor(0xFF0000));
    format.setFontUnderline(true);
    format.setAnchor(true);
    return format;
}

// Every inline item of the document, in document order (table cells row by
// row, as the document stores them).
QList<int> ItemPositions(const QTextDocument& document) {
    QList<int> positions;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (JovRVItems::KindOf(fragment.charFormat()) == Kind::None)
                continue;
            // Neighbouring items with equal formats share one fragment, so each character of the
            // fragment counts as an item. Two equal items at positions 10 and 11 form one fragment
            // of length 2 and give both positions.
            for (int i = 0; i < fragment.length(); ++i)
                positions.append(fragment.position() + i);
        }
    }
    return positions;
}

// An item is one character long, so the selection runs from its position to the next one. The
// position must be that of an existing character, such as one from ItemPositions.
QTextCursor SelectItem(QTextDocument* document, int position) {
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor;
}

QString PlainTextOf(const QTextDocument& document) {
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

// Breaks each paragraph at the last space that fits and cuts a longer word at the width. With
// width 5, "ab cd ef" gives "ab cd" and "ef". Empty paragraphs stay as empty lines, and the width
// must be above zero for the loop to make progress.
QStringList WrapLines(const QString& text, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        while (rest.size() > width) {
            // The search includes the index equal to the width, since a space there leaves a line
            // of exactly that length in front of it.
            auto cut = rest.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0)
                cut = width;
            lines.append(rest.left(cut).trimmed());
            rest = rest.mid(cut).trimmed();
        }
        lines.append(rest);
    }
    return lines;
}

// Focus entering and leaving the editing control, for the host's events.
class TFocusWatcher final : public QObject {
public:
    TFocusWatcher(QObject* parent, std::function<void(bool)> changed)
        : QObject(parent), changed_(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            changed_(event->type() == QEvent::FocusIn);
        // The event is passed on after the report, so the control still handles its own focus
        // change.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> changed_;
};

}  // namespace

TJovRVEditor::TJovRVEditor() = default;

TJovRVEditor::~TJovRVEditor() {
    // The preview is closed while the editor and its document still exist.
    JovRVPrinting::ClosePreview(*this);
    // Deleting a host made here also deletes the control, which is its child. A host given by the
    // caller is left alone, and only the control inside it is deleted.
    if (ownHost_ && host_)
        delete host_.data();
    else if (control_)
        delete control_.data();
}

// Null until CreateEditingObjects has run; code that dereferences the result must check control_
// or create the control first.
QTextDocument* TJovRVEditor::Document() const {
    return control_ ? control_->document() : nullptr;
}

// ---------------------------------------------------------------- set-up

void TJovRVEditor::Initialize(const TJovCreateInfoRec& info) {
    // Stored even when there is no control yet; CreateEditingObjects applies it later through
    // ApplyDefaultFont.
    defaultFont_ = info.DefaultFont;
    // Made before the intro image is set, because SetIntroImageStream creates a resource holder
    // only when it finds none.
    resource_ = std::make_unique<TdmEditorResource>();
    if (info.IntroImageStream)
        SetIntroImageStream(info.IntroImageStream);
    lastFindText_.clear();
    lastFindOptions_ = TJovFindOptionsRec{};
    foundBefore_ = false;
}

void TJovRVEditor::Prepare() {}

bool TJovRVEditor::IsAvailable(uint8_t kind) {
    // Kind 1 matches the single mode that GetSupportedEditModes reports, and it counts as
    // available once the control exists.
    return kind == 1 && control_ != nullptr;
}

// Builds the control on the first call and does nothing on later ones, so each command that needs
// a document can call it freely.
void TJovRVEditor::CreateEditingObjects() {
    if (control_)
        return;
    tableCommandRunning_ = false;
    QWidget* parent = host_;
    if (!parent) {
        // Without a host from SetHostContainer the editor makes a frameless one of its own.
        // ownHost_ then tells ShowEditView to move it into the container and the destructor to
        // delete it.
        host_ = new QWidget;
        host_->setWindowFlag(Qt::FramelessWindowHint);
        ownHost_ = true;
        parent = host_;
    }
    // A widget can have only one layout, so one that the host already has is used instead of a new
    // one.
    auto* layout = parent->layout() ? parent->layout() : new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    control_ = new TJovRVEditControl(*this, parent);
    layout->addWidget(control_);
    control_->document()->setIndentWidth(IndentStep);
    control_->document()->setUndoRedoEnabled(true);
    // Both calls do nothing without a control, so they have to come after its creation. Fonts and
    // images that were set earlier take effect here.
    ApplyDefaultFont();
    ApplyIntroImage();
    // Text typed or inserted behind an item must not take the item's format.
    QObject::connect(
        control_, &QTextEdit::currentCharFormatChanged, control_,
        [this](const QTextCharFormat& format) {
            // A selected item reports its own format as well, and that must stay, so only a bare
            // caret is corrected. Setting the format raises the signal again, but
            // PlainStyleBeforeCaret never returns an item format, so the second call ends here.
            if (JovRVItems::KindOf(format) != Kind::None && !control_->textCursor().hasSelection())
                control_->setCurrentCharFormat(PlainStyleBeforeCaret());
        });
    QObject::connect(control_->document(), &QTextDocument::contentsChanged, control_, [this] {
        // Reading native content changes the document many times; none of that is an edit to
        // report to the host.
        if (loading_)
            return;
        if (onChange_)
            onChange_(control_, 0);
    });
}

// Separate from the creation of the control, because commands such as SaveToStream can create one
// that is not shown. The host's view events start with the first ShowEditView that has a
// container.
void TJovRVEditor::ConnectViewEvents() {
    // ShowEditView may run more than once, and a second set of connections would report each event
    // twice.
    if (viewConnected_)
        return;
    viewConnected_ = true;
    // The watcher is a child of the control and goes away with it. Entering and leaving use
    // different callbacks, and only leaving passes the container.
    control_->installEventFilter(new TFocusWatcher(control_, [this](bool entered) {
        if (entered && onEnter_)
            onEnter_();
        if (!entered && onExit_)
            onExit_(container_);
    }));
    QObject::connect(control_, &QTextEdit::cursorPositionChanged, control_, [this] {
        RaiseCaretMove();
        if (onParagraphChange_) {
            // The host gets 0 for left, 1 for centred, 2 for right and 3 for justified. Anything
            // that matches none of the tests counts as left.
            const Qt::Alignment align = control_->alignment();
            uint8_t value = 0;
            if (align & Qt::AlignHCenter)
                value = 1;
            else if (align & Qt::AlignRight)
                value = 2;
            else if (align & Qt::AlignJustify)
                value = 3;
            onParagraphChange_(value);
        }
    });
    QObject::connect(control_, &QTextEdit::currentCharFormatChanged, control_,
                     [this](const QTextCharFormat&) { RaiseFontChange(); });
    QObject::connect(control_, &QTextEdit::selectionChanged, control_,
                     [this] { RaiseSelectionFontChange(); });
}

QWidget* TJovRVEditor::ShowEditView(QWidget* container) {
    CreateEditingObjects();
    // With no container the control still exists afterwards, but nothing is shown and no view
    // events are connected.
    if (!container)
        return nullptr;
    container_ = container;
    ConnectViewEvents();
    // Only a host made by this editor moves into the container; one from SetHostContainer stays
    // where its owner put it.
    if (ownHost_) {
        auto* layout = container->layout() ? container->layout() : new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        host_->setParent(container);
        layout->addWidget(host_);
    }
    host_->show();
    // Reports the font at the caret right away, so the host does not have to wait for the first
    // change.
    UpdateFontList();
    return host_;
}

// The rich-text editor has no source view.
TJovEditViewHandlesRec TJovRVEditor::ShowEditViewEx(const TJovEditViewContainerRec&) {
    return {};
}

void TJovRVEditor::UpdateViewSize() {
    if (host_ && container_ && ownHost_)
        host_->setGeometry(0, 0, container_->width(), container_->height());
}

QWidget* TJovRVEditor::GetViewHandle() {
    return host_;
}

bool TJovRVEditor::IsFocused() {
    return control_ && control_->hasFocus();
}

bool TJovRVEditor::HasPictures() {
    if (!control_)
        return false;
    for (const int position : ItemPositions(*Document()))
        if (JovRVItems::IsPicture(FormatAt(position)))
            return true;
    return false;
}

void TJovRVEditor::SetFocus() {
    if (!control_)
        return;
    if (container_ && container_->isVisible())
        container_->raise();
    control_->setFocus();
}

void TJovRVEditor::ClosePopups() {}
void TJovRVEditor::ClosePopups2() {}

// Paragraph elements of exported HTML are the exporter's concern here.
void TJovRVEditor::SetEditMode(bool value) {
    JovRVHtml::SetParagraphElementP(value);
}

void TJovRVEditor::ClearSelection() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    // The caret goes to the front of the former selection, whichever end it was on before.
    cursor.setPosition(cursor.selectionStart());
    control_->setTextCursor(cursor);
}

void TJovRVEditor::MoveCaret(uint8_t edge) {
    if (!control_)
        return;
    control_->moveCursor(edge == 0 ? QTextCursor::Start : QTextCursor::End);
}

void TJovRVEditor::SetHostContainer(QWidget* host) {
    // The host is fixed once the control has been created, so this must be called before the first
    // command that creates one; later calls have no effect.
    if (control_ || !host)
        return;
    host_ = host;
    ownHost_ = false;
}

int32_t TJovRVEditor::GetEditorType() {
    return 1;
}

TKibSupportedEditModeInfoArray TJovRVEditor::GetSupportedEditModes() {
    TKibSupportedEditModeInfoRec edit;
    edit.Mode = 1;
    return {edit};
}

void TJovRVEditor::SetViewMode(uint8_t mode) {
    viewMode_ = mode;
    if (mode == 1)
        if (TfrmJovPrintPreview* preview = JovRVPrinting::Preview(*this))
            preview->ClearPages();
}

// ------------------------------------------------- exchange owned elsewhere

bool TJovRVEditor::GetHTML(const QString& fileName, uint32_t options) {
    CreateEditingObjects();
    return JovRVHtmlExport::GetHTML(*this, fileName, options);
}
bool TJovRVEditor::GetPublishHTML(const QString& introFile, const QString& moreFile, bool plain) {
    CreateEditingObjects();
    return JovRVHtmlExport::GetPublishHTML(*this, introFile, moreFile, plain);
}

bool TJovRVEditor::GetIntroStreams(std::unique_ptr<QIODevice>& intro,
                                   std::unique_ptr<QIODevice>& more) {
    // Splits the document at the intro marker, which itself goes into neither part. Without a
    // marker the method returns false and leaves both streams as they were.
    QTextCursor marker;
    if (!control_ || !FindNamedItem(QString::fromLatin1(JovRVItems::IntroName), marker))
        return false;
    // Copies the range into a document of its own and writes that in native form. The buffer is
    // rewound so that the caller reads from the start.
    const auto partStream = [this](int from, int to) {
        QTextCursor range(Document());
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        QTextDocument part;
        QTextCursor(&part).insertFragment(range.selection());
        auto buffer = std::make_unique<QBuffer>();
        buffer->open(QIODevice::ReadWrite);
        JovRVNative::Write(part, *buffer);
        buffer->seek(0);
        return buffer;
    };
    // With the marker at 10 and the document's end at 50, the intro is 0 to 10 and the rest is 11
    // to 50. A marker at position 0 gives no intro, and one at the very end gives no rest.
    QTextCursor end(Document());
    end.movePosition(QTextCursor::End);
    // A part that would be empty is left as the caller gave it.
    if (marker.selectionStart() > 0)
        intro = partStream(0, marker.selectionStart());
    if (marker.selectionEnd() < end.position())
        more = partStream(marker.selectionEnd(), end.position());
    return true;
}

void TJovRVEditor::RestoreContent(bool apply, const TJovContentSaveInfoRec&) {
    // A rejected save is taken back with a single undo. This fits SaveToStream, which puts its
    // changes to the document into one edit block.
    if (!apply && control_)
        control_->undo();
}
void TJovRVEditor::SaveToHTMLFile(const QString& fileName, bool plain,
                                  TJovArticlePictureArray& pictures) {
    CreateEditingObjects();
    JovRVHtmlExport::SaveToHTMLFile(*this, fileName, plain, pictures);
}
void TJovRVEditor::SaveContentToImage(const QString& fileName, int32_t width, uint8_t& result,
                                      bool otherOutput) {
    CreateEditingObjects();
    JovRVFileExport::SaveContentToImage(*this, fileName, width, result, otherOutput);
}
void TJovRVEditor::LoadFromHTMLParts(const QString& introFile, const QString& moreFile,
                                     const TJovArticlePictureArray& pictures) {
    CreateEditingObjects();
    // The order of these calls makes the document: the intro part, then the marker behind it, then
    // the rest. GetIntroStreams later splits at such a marker.
    JovRVImport::InsertHtmlFile(*this, introFile, pictures);
    control_->moveCursor(QTextCursor::End);
    InsertIntroMarker();
    JovRVImport::InsertHtmlFile(*this, moreFile, pictures);
}
void TJovRVEditor::LoadFromHTML(const QString& html) {
    CreateEditingObjects();
    // This call replaces the content, while LoadFromHTMLWithPictures hands its file to the
    // importer without clearing here first.
    Document()->clear();
    JovRVImport::InsertHtml(*this, html, QString());
}
void TJovRVEditor::LoadFromHTMLWithPictures(const QString& fileName,
                                            const TJovArticlePictureArray& pictures) {
    CreateEditingObjects();
    JovRVImport::InsertHtmlFile(*this, fileName, pictures);
}
bool TJovRVEditor::ImportFile(const QString& fileName, uint8_t kind, bool clearFirst) {
    CreateEditingObjects();
    return JovRVImport::ImportFile(*this, fileName, kind, clearFirst);
}
bool TJovRVEditor::ExportToFile(const QString& fileName, uint8_t kind, bool selectionOnly,
                                const QString& title) {
    CreateEditingObjects();
    return JovRVFileExport::ExportToFile(*this, fileName, kind, selectionOnly, title);
}
int32_t TJovRVEditor::PrintDocument(const TKibPrintOptionRec& options, bool showDialog) {
    CreateEditingObjects();
    return JovRVPrinting::PrintDocument(*this, options, showDialog, defaultFont_);
}
int32_t TJovRVEditor::GetPreviewPageCount() {
    TfrmJovPrintPreview* preview = JovRVPrinting::Preview(*this);
    return preview ? preview->GetPageCount() : 0;
}
int32_t TJovRVEditor::PreviewGoToPage(uint8_t kind, int32_t page) {
    TfrmJovPrintPreview* preview = JovRVPrinting::Preview(*this);
    if (!preview)
        return 0;
    // The page argument counts only for kind 4. An unknown kind moves nothing and returns the
    // current page, and without a preview the result is 0.
    switch (kind) {
        case 0:
            return preview->GoFirst();
        case 1:
            return preview->GoLast();
        case 2:
            return preview->GoNext();
        case 3:
            return preview->GoPrevious();
        case 4:
            return preview->GoToPage(page);
        default:
            return preview->CurrentPage();
    }
}
void TJovRVEditor::CreatePrintPreview(QWidget* parent) {
    JovRVPrinting::CreatePreview(*this, parent, defaultFont_);
}
void TJovRVEditor::ClosePrintPreview() {
    JovRVPrinting::ClosePreview(*this);
}
int32_t TJovRVEditor::PreparePrintPreview(const TKibPrintOptionRec& options) {
    CreateEditingObjects();
    // CreatePrintPreview has to come first; without a preview nothing is laid out and the page
    // count is 0.
    TfrmJovPrintPreview* preview = JovRVPrinting::Preview(*this);
    return preview ? preview->Prepare(*Document(), options) : 0;
}
void TJovRVEditor::SetPreviewSize(int32_t height, int32_t width) {
    if (TfrmJovPrintPreview* preview = JovRVPrinting::Preview(*this))
        preview->SetSize(height, width);
}
void TJovRVEditor::SetPreviewZoom(uint8_t kind, int32_t percent) {
    if (TfrmJovPrintPreview* preview = JovRVPrinting::Preview(*this))
        preview->SetZoom(kind, percent);
}
void TJovRVEditor::GetSelectedHTML(QString& html) {
    html = control_ ? control_->textCursor().selection().toHtml() : QString();
}
void TJovRVEditor::InsertEmbeddedHTML(const QString& html, bool) {
    if (control_)
        JovRVImport::InsertHtml(*this, html, QString());
}
void TJovRVEditor::ShowSpellingDialog() {}
bool TJovRVEditor::ShowThesaurus() {
    return false;
}
void TJovRVEditor::GetMisspelledWord(QString& word, QStringList& suggestions) {
    word.clear();
    suggestions.clear();
}
void TJovRVEditor::AddToDictionary(const QString&) {}
void TJovRVEditor::IgnoreWord(const QString&) {}

// ---------------------------------------------------------- native content

void TJovRVEditor::SaveToStream(TJovContentSaveInfoRec& info) {
    CreateEditingObjects();
    // Whatever the collecting changes in the document becomes one undo step, which RestoreContent
    // can take back with one undo.
    QTextCursor group(Document());
    group.beginEditBlock();
    TJovArticlePictureArray pictures;
    CollectPictures(true, pictures);
    group.endEditBlock();
    info.Pictures = pictures;
    if (info.Stream)
        JovRVNative::Write(*Document(), *info.Stream);
}

void TJovRVEditor::SaveContentToStream(QIODevice* stream) {
    CreateEditingObjects();
    // Writes the document as it stands, without the collecting of pictures that SaveToStream does
    // first.
    if (stream)
        JovRVNative::Write(*Document(), *stream);
}

void TJovRVEditor::LoadFromStream(QIODevice* stream, bool) {
    CreateEditingObjects();
    if (!stream)
        return;
    // Reading starts at the beginning, wherever the caller left the stream.
    stream->seek(0);
    LoadNative(*stream);
}

void TJovRVEditor::LoadNative(QIODevice& device) {
    QTextDocument* document = Document();
    // Empty content is a valid empty document and not an error, so the reader is not asked to
    // parse it.
    if (device.size() == 0) {
        document->clear();
        return;
    }
    // Mutes change and caret events until the read is over. It has to be reset before the error
    // check below, because a failed load throws and would otherwise leave the editor silent.
    loading_ = true;
    // Turning undo off also discards the existing undo steps, so the user can neither undo the
    // load nor step back into the former document.
    document->setUndoRedoEnabled(false);
    QString error;
    const bool ok = JovRVNative::Read(
        *document, device,
        [this](const QTextCharFormat& item, const QByteArray& body) {
            return ResolvePicture(item, body);
        },
        error);
    document->setUndoRedoEnabled(true);
    loading_ = false;
    // The marker picture is a resource of the document, so it is supplied again after new content.
    // This happens before the error is thrown, so a failed load ends with it in place too.
    ApplyIntroImage();
    // The caller has to catch this. The caret moves to the start only after a successful read.
    if (!ok)
        throw std::runtime_error(error.toStdString());
    control_->moveCursor(QTextCursor::Start);
}

QImage TJovRVEditor::LoadPictureFile(const QString& file) const {
    if (file.isEmpty())
        return {};
    QImageReader reader(file);
    // The format is taken from the data, so a picture whose file suffix does not match its content
    // still loads.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage TJovRVEditor::PlaceholderPicture() {
    QString file;
    // Without a callback the file name stays empty and the result is a null image.
    if (onGetPlaceholderPicture_)
        onGetPlaceholderPicture_(2, file);
    return LoadPictureFile(file);
}

// Finds a local file in three steps: a file URL is converted, an existing path is taken as it is,
// and otherwise the host is asked. The result is empty when none of them helps.
QString TJovRVEditor::LocalFileOfSource(const QString& source) {
    if (source.isEmpty())
        return {};
    const QUrl url(source);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (QFileInfo::exists(source))
        return source;
    bool found = false;
    TJovArticlePictureRec picture;
    if (onGetPictureBySource_)
        onGetPictureBySource_(source, 1, picture, found);
    return found ? picture.Picture.LocalFile : QString();
}

// Pictures are fetched through their tags; one that cannot be read shows the
// host's placeholder and keeps its tag, so the article still opens.
QImage TJovRVEditor::ResolvePicture(const QTextCharFormat& item, const QByteArray& body) {
    // Called by the native reader for an item and the bytes stored with it. Stored bytes win, then
    // the tag leads to a file, and the placeholder comes last. Items that are not pictures give a
    // null image.
    const Kind kind = JovRVItems::KindOf(item);
    if (kind != Kind::Picture && kind != Kind::HotPicture)
        return {};
    // Bytes that do not decode are no reason to give up; the search goes on through the tag.
    if (!body.isEmpty()) {
        const QImage image = QImage::fromData(body);
        if (!image.isNull())
            return image;
    }
    TJovEditorTagUtilsClass tag;
    tag.ParsePictureTag(ItemText(item));
    const QString word = tag.GetValue(QString::fromLatin1(M::TagKeyType));
    const QString source = tag.GetValue(QStringLiteral("src"));
    QString file;
    // These three kinds are looked up through the host by their key. The source path is tried only
    // when the tag has no key, that is, when the key is 0.
    if (word == QLatin1String("imgLocalAlbum") || word == QLatin1String("imgOnlineAlbum") ||
        word == QLatin1String("imgLocalLink")) {
        if (onGetPictureById_) {
            const int key = tag.GetPictureKey();
            if (key != 0) {
                bool found = false;
                TJovArticlePictureRec picture;
                onGetPictureById_(key, found, picture);
                if (found)
                    file = picture.Picture.LocalFile;
            } else if (QFileInfo::exists(source)) {
                file = source;
            }
        }
    } else if (word == QLatin1String("imgWebLink")) {
        file = LocalFileOfSource(source);
    } else if (word == QLatin1String("imgInvalid")) {
        // A picture already marked as invalid goes straight to the placeholder file without a
        // search.
        if (onGetPlaceholderPicture_)
            onGetPlaceholderPicture_(2, file);
    } else if (tag.IsEmoticonTag()) {
        if (onGetEmoticonByTag_) {
            IPtr<IJovEmoticonInfo> emoticon;
            onGetEmoticonByTag_(tag.GetValue(QString::fromLatin1(M::TagKeyPictureId)), emoticon);
            // The host may leave the emoticon unset, and the file name then stays empty.
            if (emoticon)
                file = emoticon->GetCachePath();
        }
    }
    // Each lookup that failed has left the name empty, which gives a null image here. A missing,
    // unreadable or unknown picture therefore ends at the same placeholder.
    const QImage image = LoadPictureFile(file);
    if (!image.isNull())
        return image;
    qCDebug(lcRichText) << "A picture of the document could not be read; it shows the "
                           "placeholder:"
                        << file;
    return PlaceholderPicture();
}

void TJovRVEditor::Clear() {
    if (!control_)
        return;
    Document()->clear();
    // Clearing a QTextDocument also drops its resources, so the marker picture has to be added
    // again.
    ApplyIntroImage();
}

// The host's picture of the shown intro marker (PNG); without one the
// marker is drawn as a small flag.
void TJovRVEditor::ApplyIntroImage() {
    // The control and the resource can be made in either order. Whichever comes first finds the
    // other missing and returns here, and the later one applies the picture.
    if (!control_ || !resource_)
        return;
    const QImage image = resource_->IntroShowImage();
    if (image.isNull())
        return;
    Document()->addResource(QTextDocument::ImageResource,
                            QUrl(QString::fromLatin1(JovRVItems::IntroImageResource)), image);
}

// -------------------------------------------------------------- plain text

void TJovRVEditor::GetPlainText(QString& text) {
    text = control_ ? PlainTextOf(*Document()) : QString();
}

void TJovRVEditor::SaveTextToStream(QIODevice* stream) {
    if (!stream || !control_)
        return;
    // Lines are wrapped at 80 characters and joined with CR LF, so the last line has no line end.
    // The bytes written are UTF-8.
    const QString text = WrapLines(PlainTextOf(*Document()), 80).join(QStringLiteral("\r\n"));
    stream->write(text.toUtf8());
}

void TJovRVEditor::GetDocumentText(QString& text) {
    text.clear();
    if (!control_)
        return;
    for (QTextBlock block = Document()->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.remove(QChar::ObjectReplacementCharacter);
        text += line;
        QTextCursor at(block);
        // A block inside a table ends with a lone CR and one outside with CR LF, so a reader of
        // the text can tell cells from ordinary paragraphs.
        text += at.currentTable() ? QStringLiteral("\r") : QStringLiteral("\r\n");
    }
}

int32_t TJovRVEditor::GetParagraphCount() {
    return control_ ? Document()->blockCount() : 0;
}

// --------------------------------------------------------------- undo, clipboard

bool TJovRVEditor::CanUndo() {
    return control_ && Document()->isUndoAvailable();
}
bool TJovRVEditor::CanRedo() {
    return control_ && Document()->isRedoAvailable();
}
void TJovRVEditor::Undo() {
    if (control_)
        control_->undo();
}
void TJovRVEditor::Redo() {
    if (control_)
        control_->redo();
}
void TJovRVEditor::CutToClipboard() {
    if (control_)
        control_->cut();
}
void TJovRVEditor::CopyToClipboard() {
    if (control_)
        control_->copy();
}
void TJovRVEditor::PasteFromClipboard() {
    if (control_)
        control_->paste();
}

// ------------------------------------------------------------ character styles

QTextCharFormat TJovRVEditor::FormatAt(int position) const {
    // Gives the format of the character that starts at this position. QTextCursor::charFormat
    // instead describes the character before the cursor. A position on a paragraph's end or in an
    // empty paragraph belongs to no fragment and gives a default format.
    const QTextBlock block = Document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment.charFormat();
    }
    return {};
}

// Turns one format into another by a numbered conversion and changes neither the document nor the
// pending values. A property that is absent means the stored default font, so a value equal to the
// default is removed instead of written. An unknown code returns the format unchanged.
QTextCharFormat TJovRVEditor::ConvertedStyle(const QTextCharFormat& source, int code) const {
    QTextCharFormat format = source;
    const auto& stored = defaultFont_.StoredFont;
    const auto setSize = [&](int size) {
        // Text in the default size carries no size of its own, so it follows a later change of the
        // default font. With a stored size of 12, setting 12 removes the property and setting 14
        // writes it. Zero and negative sizes also go back to the default.
        if (size == stored.Size || size <= 0)
            format.clearProperty(QTextFormat::FontPointSize);
        else
            format.setFontPointSize(size);
    };
    // The size in effect, with the stored default filled in, which is the starting point for
    // growing and shrinking.
    const int size = format.hasProperty(QTextFormat::FontPointSize) ? qRound(format.fontPointSize())
                                                                    : stored.Size;
    switch (code) {
        case 1:
            format.setFontWeight(QFont::Bold);
            break;
        case 2:
            format.setFontWeight(QFont::Normal);
            break;
        case 3:
            format.setFontItalic(true);
            break;
        case 4:
            format.setFontItalic(false);
            break;
        case 5:
            format.setFontUnderline(true);
            break;
        case 6:
            format.setFontUnderline(false);
            break;
        case 7:
            format.setFontStrikeOut(true);
            break;
        case 8:
            format.setFontStrikeOut(false);
            break;
        case 9:
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            break;
        case 11:
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            break;
        // Switching off superscript or subscript returns to the normal baseline, whichever of the
        // two was set.
        case 10:
        case 12:
            format.setVerticalAlignment(QTextCharFormat::AlignNormal);
            break;
        case 13: {
            // An empty name stands for the default font, just like the default's own name; both
            // remove the property.
            const QString name = pendingFontName_.trimmed();
            if (name.isEmpty() || name == stored.Name)
                format.clearProperty(QTextFormat::FontFamilies);
            else
                format.setFontFamilies({name});
            break;
        }
        case 14:
            setSize(pendingFontSize_);
            break;
        case 15:
            // Text in the default colour carries no colour, which lets it take the colour of the
            // shown default font.
            if (pendingColor_ == stored.Color)
                format.clearForeground();
            else
                format.setForeground(FromWinColor(pendingColor_));
            break;
        case 16:
            // Here a special value and not the default font decides about removal, since a
            // highlight has no default to compare with.
            if (pendingColor_ == kJovNoColor)
                format.clearBackground();
            else
                format.setBackground(FromWinColor(pendingColor_));
            break;
        case 17:
            format = LinkTextStyle(format);
            break;
        // Takes back the link look of conversion 17 and also empties the link data. Colour and
        // underline end in the default state, not in what the text had before it became a link.
        case 18:
            format.clearForeground();
            format.setFontUnderline(false);
            JovRVItems::SetLink(format, {}, {});
            break;
        // Grows by one up to 101: 100 becomes 101, and 101 stays. A size of -1 is treated as 10
        // and so becomes 11. The result goes through setSize, so stepping onto the default size
        // removes the property.
        case 19:
            setSize(size == -1 ? 11 : (size < 101 ? size + 1 : size));
            break;
        // Shrinks by one but never from 1 to 0, because setSize would read 0 as a return to the
        // default size.
        case 20:
            setSize(size == -1 ? 9 : (size == 1 ? 1 : size - 1));
            break;
        case 21:
            // A link keeps its whole format, because an empty one would also remove its address.
            // All other text loses every property.
            if (!JovRVItems::IsTextLink(format))
                format = QTextCharFormat();
            break;
        default:
            break;
    }
    return format;
}

// Runs a style conversion over every text run of the selection; without a
// selection it changes the style that typing uses next.
void TJovRVEditor::ConvertStyle(int code) {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    if (!cursor.hasSelection()) {
        // At a bare caret only the format for the next typed text changes, and the document stays
        // as it is.
        control_->setCurrentCharFormat(ConvertedStyle(control_->currentCharFormat(), code));
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The runs are collected before anything is changed, because setting a format splits and joins
    // fragments and would upset the loop over them. Formatting moves no text, so the stored
    // positions stay valid.
    struct TRun {
        int From, To;
        QTextCharFormat Format;
    };
    QList<TRun> runs;
    for (QTextBlock block = Document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to the selection. For a selection from 5 to 12, the
            // fragments 0 to 8 and 8 to 20 give the runs 5 to 8 and 8 to 12.
            const int from = qMax(fragment.position(), start);
            const int to = qMin(fragment.position() + fragment.length(), end);
            // Items are left out, since their character format holds their data and not just their
            // look.
            if (from < to && JovRVItems::KindOf(fragment.charFormat()) == Kind::None)
                runs.append({from, to, fragment.charFormat()});
        }
    }
    cursor.beginEditBlock();
    for (const TRun& run : runs) {
        QTextCursor range(Document());
        range.setPosition(run.From);
        range.setPosition(run.To, QTextCursor::KeepAnchor);
        // Each run is converted from its own format, so a selection with mixed fonts keeps the
        // differences that the conversion does not touch.
        range.setCharFormat(ConvertedStyle(run.Format, code));
    }
    cursor.endEditBlock();
}

void TJovRVEditor::SetAllCaps(bool value) {
    SetCaretStyle([value](QTextCharFormat& format) {
        format.setFontCapitalization(value ? QFont::AllUppercase : QFont::MixedCase);
    });
}

void TJovRVEditor::SetCaretStyle(const std::function<void(QTextCharFormat&)>& change) {
    if (!control_)
        return;
    // The change is made on an empty format, so the merge carries only the properties it sets and
    // leaves the others as they are. With a selection, QTextEdit applies the merge to the selected
    // text.
    QTextCharFormat format;
    change(format);
    control_->mergeCurrentCharFormat(format);
}

void TJovRVEditor::SetFontColor(int32_t color) {
    pendingColor_ = color;
    ConvertStyle(15);
}
void TJovRVEditor::SetHighlightColor(int32_t color) {
    pendingColor_ = color;
    ConvertStyle(16);
}
void TJovRVEditor::SetFontName(const QString& name) {
    pendingFontName_ = name;
    ConvertStyle(13);
    // An empty name falls back to the default font in conversion 13, so the host is told which
    // font came out of it.
    if (name.trimmed().isEmpty())
        RaiseSelectionFontChange();
}
void TJovRVEditor::SetFontSize(int32_t size) {
    pendingFontSize_ = size;
    ConvertStyle(14);
}
void TJovRVEditor::ClearFormatting() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    if (cursor.hasSelection()) {
        ConvertStyle(21);
        return;
    }
    // The caret's text run goes back to the default style.
    const int position = cursor.position();
    const QTextBlock block = cursor.block();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int from = fragment.position();
        const int to = from + fragment.length();
        // A run counts when the caret is inside it or at either edge. The first match ends the
        // loop, so a caret at 5 between the runs 0 to 5 and 5 to 9 resets the earlier one.
        if (position < from || position > to ||
            JovRVItems::KindOf(fragment.charFormat()) != Kind::None)
            continue;
        // A link at the caret keeps its format, as it does in conversion 21; only the style for
        // new typing is reset below.
        if (JovRVItems::IsTextLink(fragment.charFormat()))
            break;
        QTextCursor range(Document());
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        range.setCharFormat(QTextCharFormat());
        break;
    }
    // Done even when no run was reset, for example in an empty paragraph, so the next typed text
    // has the default style.
    control_->setCurrentCharFormat(QTextCharFormat());
}
void TJovRVEditor::UpdateFontList() {
    RaiseFontChange();
}
void TJovRVEditor::UpdateFontSizes() {
    RaiseFontChange();
}
void TJovRVEditor::IncreaseFontSize() {
    ConvertStyle(19);
}
void TJovRVEditor::DecreaseFontSize() {
    ConvertStyle(20);
}
void TJovRVEditor::SetBold(bool value) {
    ConvertStyle(value ? 1 : 2);
}
void TJovRVEditor::SetItalic(bool value) {
    ConvertStyle(value ? 3 : 4);
}
void TJovRVEditor::SetUnderline(bool value) {
    ConvertStyle(value ? 5 : 6);
}
void TJovRVEditor::SetStrikeOut(bool value) {
    ConvertStyle(value ? 7 : 8);
}
void TJovRVEditor::SetSuperScript(bool value) {
    ConvertStyle(value ? 9 : 10);
}
void TJovRVEditor::SetSubScript(bool value) {
    ConvertStyle(value ? 11 : 12);
}

// The chosen font goes through the style conversions, so that the stored
// default font stays a style without a font of its own.
void TJovRVEditor::ShowFontDialog() {
    if (!control_)
        return;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, control_->currentFont(), control_);
    if (!ok)
        return;
    QTextCursor group = control_->textCursor();
    // Each setter opens an edit block of its own. They nest inside this one, so the whole dialog
    // choice becomes one undo step.
    group.beginEditBlock();
    SetFontName(font.family());
    SetFontSize(font.pointSize());
    SetBold(font.bold());
    SetItalic(font.italic());
    SetUnderline(font.underline());
    SetStrikeOut(font.strikeOut());
    group.endEditBlock();
}

void TJovRVEditor::FillFontInfo(const QTextCharFormat& format, TJovFontInfoRec& font,
                                bool shown) const {
    // Properties missing from the format are filled in from a default font: the one used for
    // display when shown is set, otherwise the one stored with the document. The two flags tell
    // the host whether name and size came from there.
    const auto& stored = defaultFont_.StoredFont;
    const auto& display = defaultFont_.ShownFont;
    const bool hasName = format.hasProperty(QTextFormat::FontFamilies);
    const bool hasSize = format.hasProperty(QTextFormat::FontPointSize);
    font.Name = hasName ? format.fontFamilies().toStringList().value(0)
                        : (shown ? display.Name : stored.Name);
    font.IsDefaultName = hasName ? 0 : 1;
    font.Size = hasSize ? qRound(format.fontPointSize()) : (shown ? display.Size : stored.Size);
    font.IsDefaultSize = hasSize ? 0 : 1;
    font.Color = format.hasProperty(QTextFormat::ForegroundBrush)
                     ? ToWinColor(format.foreground().color())
                     : (shown ? display.Color : stored.Color);
    font.Script = format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                  : format.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                                  : 0;
    // Style is a set of bits: 1 bold, 2 italic, 4 underlined, 8 struck out. Bold underlined text
    // gives 5. InsertFormattedText reads the same bits.
    font.Style = (format.fontWeight() >= QFont::Bold ? 1 : 0) | (format.fontItalic() ? 2 : 0) |
                 (format.fontUnderline() ? 4 : 0) | (format.fontStrikeOut() ? 8 : 0);
}

void TJovRVEditor::RaiseFontChange() {
    if (!onFontChange_ || !control_)
        return;
    TJovFontInfoRec font;
    // Reports the stored defaults, whereas RaiseSelectionFontChange reports the shown ones for a
    // bare caret.
    FillFontInfo(control_->currentCharFormat(), font, false);
    onFontChange_(font);
}

void TJovRVEditor::RaiseSelectionFontChange() {
    if (!onSelectionFontChange_ || !control_)
        return;
    const QTextCursor cursor = control_->textCursor();
    TJovFontInfoRec font;
    if (!cursor.hasSelection()) {
        FillFontInfo(control_->currentCharFormat(), font, true);
        onSelectionFontChange_(false, font);
        return;
    }
    // The first text run fills the record and each later run blanks the name, size or style in
    // which it differs. Runs of 12 and 14 points give size 0, which stands for a mixed size.
    // Colour and script stay those of the first run.
    bool first = true;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = Document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Runs that only touch the selection's edge are skipped, and so are items, whose
            // format says nothing about a text font.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end ||
                JovRVItems::KindOf(fragment.charFormat()) != Kind::None)
                continue;
            TJovFontInfoRec next;
            FillFontInfo(fragment.charFormat(), next, false);
            if (first) {
                font = next;
                first = false;
                continue;
            }
            if (next.Name != font.Name)
                font.Name.clear();
            if (next.Size != font.Size)
                font.Size = 0;
            if (next.Style != font.Style)
                font.Style = 0;
        }
    }
    onSelectionFontChange_(true, font);
}

// ----------------------------------------------------------------- default font

void TJovRVEditor::GetDefaultFont(TJovDefaultFontRec& font) {
    font = defaultFont_;
}

void TJovRVEditor::SetDefaultFont(const TJovDefaultFontRec& font) {
    defaultFont_ = font;
    ApplyDefaultFont();
}

// Text in the stored default font carries no font of its own and is drawn
// in the shown font; the document keeps it unchanged.
void TJovRVEditor::ApplyDefaultFont() {
    if (!control_)
        return;
    const auto& shown = defaultFont_.ShownFont;
    // Starts from the present font of the document, so an empty name or a size of 0 in the new
    // default leaves that part unchanged.
    QFont font = control_->document()->defaultFont();
    if (!shown.Name.isEmpty())
        font.setFamilies({shown.Name});
    if (shown.Size > 0)
        font.setPointSize(shown.Size);
    control_->document()->setDefaultFont(font);
    // A system colour (high byte set) keeps the desktop's own text colour.
    QPalette palette = control_->palette();
    palette.setColor(QPalette::Text, (shown.Color & 0xFF000000) != 0
                                         ? QApplication::palette().color(QPalette::Text)
                                         : FromWinColor(shown.Color));
    control_->setPalette(palette);
}

// ------------------------------------------------------------------ paragraphs

void TJovRVEditor::ConvertParagraphs(int code) {
    if (!control_)
        return;
    // Changes each paragraph that the selection touches, or the caret's paragraph when nothing is
    // selected. The codes are 1 for alignment, 2 and 3 for more and less indent, and 4 for
    // background.
    QTextCursor cursor = control_->textCursor();
    const QTextBlock first = Document()->findBlock(cursor.selectionStart());
    const QTextBlock last = Document()->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        switch (code) {
            case 1:
                format.setAlignment(pendingAlignment_);
                break;
            case 2:
                // The margin stops at the limit: 230 goes to 240 and not to 254. In the other
                // direction 10 goes to 0, so a margin never turns negative here.
                format.setLeftMargin(qMin<qreal>(MaxIndent, format.leftMargin() + IndentStep));
                break;
            case 3:
                format.setLeftMargin(qMax<qreal>(0, format.leftMargin() - IndentStep));
                break;
            case 4:
                if (pendingColor_ == kJovNoColor)
                    format.clearBackground();
                else
                    format.setBackground(FromWinColor(pendingColor_));
                break;
            default:
                break;
        }
        // The complete changed format is written back for each block, so paragraphs in one
        // selection keep their own other properties.
        QTextCursor(block).setBlockFormat(format);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
}

void TJovRVEditor::AlignLeft() {
    // The absolute flag means the left side of the page. Without it Qt swaps left and right in
    // right-to-left paragraphs.
    pendingAlignment_ = Qt::AlignLeft | Qt::AlignAbsolute;
    ConvertParagraphs(1);
}
void TJovRVEditor::AlignCenter() {
    pendingAlignment_ = Qt::AlignHCenter;
    ConvertParagraphs(1);
}
void TJovRVEditor::AlignRight() {
    pendingAlignment_ = Qt::AlignRight | Qt::AlignAbsolute;
    ConvertParagraphs(1);
}
void TJovRVEditor::AlignJustify() {
    pendingAlignment_ = Qt::AlignJustify;
    ConvertParagraphs(1);
}
void TJovRVEditor::SetParagraphColor(int32_t color) {
    pendingColor_ = color;
    ConvertParagraphs(4);
}
void TJovRVEditor::SetBlockColor(int32_t color) {
    SetParagraphColor(color);
}

void TJovRVEditor::IncreaseIndent() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    // The margin change and the moves between lists form one undo step.
    cursor.beginEditBlock();
    // Runs for list paragraphs too. Their level is changed afterwards by MoveToListAtLevel, which
    // counts from 0 while a list indent counts from 1. Passing the present indent therefore means
    // one level deeper: indent 1 becomes 2.
    ConvertParagraphs(2);
    for (QTextBlock block = Document()->findBlock(cursor.selectionStart());
         block.isValid() && block.position() <= cursor.selectionEnd(); block = block.next())
        if (block.textList())
            MoveToListAtLevel(block, block.textList()->format().indent());
    cursor.endEditBlock();
}

void TJovRVEditor::DecreaseIndent() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    cursor.beginEditBlock();
    // The list step passes the indent minus 2, which is one level up: indent 3 gives level 1 and
    // so indent 2. Indent 1 gives level -1, which is limited to indent 1 again, so the paragraph
    // stays in its list.
    ConvertParagraphs(3);
    for (QTextBlock block = Document()->findBlock(cursor.selectionStart());
         block.isValid() && block.position() <= cursor.selectionEnd(); block = block.next())
        if (block.textList())
            MoveToListAtLevel(block, block.textList()->format().indent() - 2);
    cursor.endEditBlock();
}

// Each list level is a list of its own; a paragraph changes level by moving
// to the neighbouring list of that level and kind, or to a new one.
void TJovRVEditor::MoveToListAtLevel(const QTextBlock& block, int level) {
    QTextList* list = block.textList();
    // Levels count from 0 and list indents from 1, and the result is kept between 1 and 9. A
    // paragraph outside a list, or already at the wanted indent, is left alone.
    const int indent = qBound(1, level + 1, 9);
    if (!list || list->format().indent() == indent)
        return;
    QTextListFormat format = list->format();
    format.setIndent(indent);
    const QTextBlock previous = block.previous();
    // Joining the list of the paragraph above keeps its numbering going. The formats must be equal
    // as a whole, so a bulleted neighbour never takes in a numbered paragraph.
    if (previous.isValid() && previous.textList() && previous.textList()->format() == format) {
        previous.textList()->add(block);
        return;
    }
    QTextCursor(block).createList(format);
}

int TJovRVEditor::ListKindAtCaret() const {
    if (!control_)
        return 0;
    const QTextList* list = control_->textCursor().currentList();
    if (!list)
        return 0;
    // Any list style other than decimal counts as bulleted.
    return list->format().style() == QTextListFormat::ListDecimal ? 2 : 1;
}

int TJovRVEditor::ListLevelAtCaret() const {
    if (!control_)
        return -1;
    const QTextList* list = control_->textCursor().currentList();
    // The level counts from 0, and -1 means no list, so a caller that needs a valid level has to
    // handle that case.
    return list ? list->format().indent() - 1 : -1;
}

namespace {

QTextListFormat ListLevelFormat(bool numbered, int level) {
    QTextListFormat format;
    // Limits the level to 0 to 8. The -1 that LevelOfIndent gives for an unindented paragraph
    // becomes the top level.
    const int index = qBound(0, level, 8);
    format.setIndent(index + 1);
    if (numbered) {
        format.setStyle(QTextListFormat::ListDecimal);
        format.setNumberSuffix(QStringLiteral("."));
    } else {
        static const QTextListFormat::Style bullets[] = {
            QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
        // The three bullet shapes repeat with depth: levels 0, 1 and 2 give disc, circle and
        // square, and level 3 starts again with the disc.
        format.setStyle(bullets[index % 3]);
    }
    return format;
}

int LevelOfIndent(const QTextBlock& block) {
    const qreal indent = block.blockFormat().leftMargin();
    // A margin of 48 gives level 2 and one of 10 gives level 0. Below 1 the paragraph counts as
    // not indented and gives -1.
    return indent >= 1 ? static_cast<int>(indent / IndentStep) : -1;
}

void RemoveLists(QTextDocument* document, const QTextCursor& cursor) {
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        if (QTextList* list = block.textList()) {
            list->remove(block);
            // Read after the removal on purpose: QTextList::remove adds the list's indent to the
            // paragraph so that it keeps its place. Setting the indent to 0 puts the text back at
            // the margin.
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            QTextCursor(block).setBlockFormat(format);
        }
        if (block == last)
            break;
    }
}

// Used when paragraphs become list items: the margin has already been turned into a list level,
// and keeping it as well would indent the text twice.
void ClearLeftMargins(QTextDocument* document, const QTextCursor& cursor) {
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(0);
        QTextCursor(block).setBlockFormat(format);
        if (block == last)
            break;
    }
}

}  // namespace

void TJovRVEditor::ToggleBullets() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    cursor.beginEditBlock();
    // The list at the caret decides whether the command removes or creates, and the result applies
    // to the whole selection. A numbered list at the caret therefore becomes a bulleted one.
    if (ListKindAtCaret() == 1) {
        RemoveLists(Document(), cursor);
    } else {
        // The level comes from the margin, so it must be read before the margins are cleared.
        const int level = LevelOfIndent(cursor.block());
        ClearLeftMargins(Document(), cursor);
        cursor.createList(ListLevelFormat(false, level));
    }
    cursor.endEditBlock();
}

void TJovRVEditor::ToggleNumbering() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    cursor.beginEditBlock();
    if (ListKindAtCaret() == 2) {
        RemoveLists(Document(), cursor);
        cursor.endEditBlock();
        return;
    }
    const QTextBlock first = Document()->findBlock(cursor.selectionStart());
    const QTextBlock last = Document()->findBlock(cursor.selectionEnd());
    const QTextListFormat format = ListLevelFormat(true, LevelOfIndent(first));
    // A numbered list continues the equal list right above or below.
    QTextList* continued = nullptr;
    // The paragraph above is tried before the one below, so between two matching lists the
    // selection joins the upper one. Style and indent both have to match.
    for (const QTextBlock& neighbour : {first.previous(), last.next()}) {
        if (neighbour.isValid() && neighbour.textList() &&
            neighbour.textList()->format().style() == format.style() &&
            neighbour.textList()->format().indent() == format.indent()) {
            continued = neighbour.textList();
            break;
        }
    }
    ClearLeftMargins(Document(), cursor);
    if (!continued) {
        cursor.createList(format);
    } else {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            // A paragraph leaves its old list before it joins the continued one.
            if (QTextList* old = block.textList())
                old->remove(block);
            continued->add(block);
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
}

namespace {

QTextBlockFormat BlockQuoteFormat(QTextBlockFormat format) {
    format.setTopMargin(20);
    format.setBottomMargin(20);
    format.setLeftMargin(20);
    format.setRightMargin(20);
    // The style name is stored along with the margins, so the paragraph can be recognised as a
    // quote by more than its spacing.
    format.setProperty(JovRVItems::PropParaStyleName, QStringLiteral("Jeb_BlockQuote"));
    return format;
}

}  // namespace

void TJovRVEditor::ApplyBlockQuote() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    // Without a selection the whole paragraph becomes a quote. With one, only the selected text
    // does, and the paragraphs at its ends are split where needed.
    if (!cursor.hasSelection()) {
        cursor.setBlockFormat(BlockQuoteFormat(cursor.blockFormat()));
        return;
    }
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    const QTextBlock startBlock = Document()->findBlock(start);
    const QTextBlock endBlock = Document()->findBlock(end);
    const bool atStart = start == startBlock.position();
    // A block's length includes its paragraph end. A block at 100 with length 11 has its last
    // caret position at 110, and a selection ending there needs no split.
    const bool atEnd = end == endBlock.position() + endBlock.length() - 1;
    const QTextBlockFormat quote = BlockQuoteFormat(cursor.blockFormat());
    cursor.beginEditBlock();
    // The end is split first, because a split at the start would shift it. For a selection from 3
    // to 7 inside one paragraph, the split at 7 leaves the start at 3; the split at 3 then moves
    // the range to 4 to 8.
    if (!atEnd) {
        QTextCursor split(Document());
        split.setPosition(end);
        split.insertBlock();
    }
    if (!atStart) {
        QTextCursor split(Document());
        split.setPosition(start);
        split.insertBlock();
        start = split.position();
        end += 1;
    }
    QTextCursor range(Document());
    range.setPosition(start);
    range.setPosition(end, QTextCursor::KeepAnchor);
    range.setBlockFormat(quote);
    cursor.endEditBlock();
    // The quoted text is selected again with its positions after the splits.
    control_->setTextCursor(range);
}

namespace {

void RunParagraphDialog(QTextEdit& control, bool withBackground) {
    TfrmJovDlgParagraph dialog(control.textCursor().blockFormat(), withBackground, &control);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only changed properties are merged, so paragraphs that differ in other ways keep their
    // differences. The dialog itself starts from the paragraph at the caret.
    const QTextBlockFormat changes = dialog.Changes();
    if (!changes.properties().isEmpty())
        control.textCursor().mergeBlockFormat(changes);
}

}  // namespace

void TJovRVEditor::ShowParagraphDialog() {
    if (control_)
        RunParagraphDialog(*control_, false);
}

void TJovRVEditor::ShowParagraphBorderDialog() {
    if (control_)
        RunParagraphDialog(*control_, true);
}

void TJovRVEditor::ShowListDialog() {
    if (!control_)
        return;
    // Outside a list the level is -1, and the dialog then starts at the top level.
    TfrmJovDlgList dialog(ListKindAtCaret(), qMax(0, ListLevelAtCaret()), control_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextCursor group = control_->textCursor();
    group.beginEditBlock();
    const int wanted = dialog.cbKind->currentIndex();
    const int current = ListKindAtCaret();
    // The toggles read the list at the caret anew each time, so the old kind is switched off first
    // and then the new one on. From bulleted to numbered, ToggleBullets removes the list and
    // ToggleNumbering makes the next.
    if (wanted != current) {
        if (current != 0)
            current == 1 ? ToggleBullets() : ToggleNumbering();
        if (wanted == 1)
            ToggleBullets();
        else if (wanted == 2)
            ToggleNumbering();
    }
    // The level can be set only after the list exists. The dialog counts levels from 1 and
    // MoveToListAtLevel from 0, hence the subtraction.
    if (wanted != 0) {
        const QTextCursor cursor = control_->textCursor();
        const QTextBlock last = Document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = Document()->findBlock(cursor.selectionStart()); block.isValid();
             block = block.next()) {
            MoveToListAtLevel(block, dialog.edtLevel->value() - 1);
            if (block == last)
                break;
        }
    }
    group.endEditBlock();
}

// ---------------------------------------------------------- inserted texts

void TJovRVEditor::InsertDate() {
    InsertText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), false);
}
void TJovRVEditor::InsertTime() {
    InsertText(QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat), false);
}
void TJovRVEditor::InsertDateTime() {
    InsertText(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
               false);
}

void TJovRVEditor::InsertHorizontalLine() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    cursor.beginEditBlock();
    // The line is an empty paragraph with a ruler property. The second paragraph starts from a
    // fresh format, so the text that follows does not get a ruler as well.
    QTextBlockFormat line;
    line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    cursor.insertBlock(line);
    cursor.insertBlock(QTextBlockFormat());
    cursor.endEditBlock();
    control_->setTextCursor(cursor);
}

void TJovRVEditor::InsertPageBreak() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    // If the caret is on a horizontal line, the new paragraph would otherwise copy the ruler along
    // with the other properties.
    format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    // The break is a property of the new paragraph and not a character, so the page starts right
    // before that paragraph.
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(format);
    control_->setTextCursor(cursor);
}

void TJovRVEditor::InsertSymbol() {
    if (!control_)
        return;
    TfrmJovDlgSymbol dialog(control_);
    if (dialog.exec() != QDialog::Accepted || dialog.Symbol().isEmpty())
        return;
    pendingFontName_ = dialog.FontName();
    // The font name goes through conversion 13, so a symbol from the default font gets no font
    // name of its own.
    QTextCharFormat format = ConvertedStyle(control_->currentCharFormat(), 13);
    QTextCursor cursor = control_->textCursor();
    cursor.insertText(dialog.Symbol(), format);
    control_->setTextCursor(cursor);
}

void TJovRVEditor::InsertLineBreak() {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    // This starts a new paragraph and not a soft break inside the present one.
    cursor.insertBlock();
    control_->setTextCursor(cursor);
}

void TJovRVEditor::InsertText(const QString& text, bool lineBreakFirst) {
    CreateEditingObjects();
    QTextCursor cursor = control_->textCursor();
    if (lineBreakFirst)
        cursor.insertBlock();
    cursor.insertText(text);
    control_->setTextCursor(cursor);
}

void TJovRVEditor::InsertFormattedText(const QString& text, const TJovFontInfoRec& font,
                                       bool lineBreakFirst) {
    CreateEditingObjects();
    QTextCursor cursor(Document());
    // Text is appended at the end of the document, wherever the caret is, and the control's caret
    // is not set. A new paragraph is started when asked for or when the last one already has text.
    cursor.movePosition(QTextCursor::End);
    if (lineBreakFirst || !cursor.block().text().isEmpty())
        cursor.insertBlock();
    // Conversions 13, 14 and 15 take their values from these members, so they are filled before
    // the first call.
    pendingFontName_ = font.Name;
    pendingFontSize_ = font.Size;
    pendingColor_ = font.Color;
    QTextCharFormat format = ConvertedStyle(ConvertedStyle(QTextCharFormat(), 13), 14);
    // The special value for no colour must not reach conversion 15, which would treat it as a real
    // colour.
    if (font.Color != kJovNoColor)
        format = ConvertedStyle(format, 15);
    format.setFontWeight((font.Style & 1) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Style & 2);
    format.setFontUnderline(font.Style & 4);
    format.setFontStrikeOut(font.Style & 8);
    cursor.insertText(text, format);
}

void TJovRVEditor::ReplaceWordAtCaret(const QString& text, bool) {
    if (!control_)
        return;
    QTextCursor cursor = control_->textCursor();
    cursor.clearSelection();
    const QString blockText = cursor.block().text();
    // Walks back from the caret to whitespace, an item or the start of the paragraph. For "see
    // hel" with the caret at 7, the start is 4 and "hel" is replaced. The replaced range ends at
    // the caret.
    int start = cursor.positionInBlock();
    while (start > 0 && !blockText[start - 1].isSpace() &&
           blockText[start - 1] != QChar::ObjectReplacementCharacter)
        --start;
    cursor.setPosition(cursor.block().position() + start, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    control_->setTextCursor(cursor);
}

void TJovRVEditor::SetReadOnly(bool value) {
    CreateEditingObjects();
    control_->setReadOnly(value);
}

void TJovRVEditor::GetSelectedText(QString& text) {
    text.clear();
    if (!control_)
        return;
    text = control_->textCursor().selection().toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
}

// ------------------------------------------------------------------ keyboard

bool TJovRVEditor::CaretAtLinkEnd() const {
    const QTextCursor cursor = control_->textCursor();
    // At the start of a paragraph there is no character before the caret in the same paragraph, so
    // no link can end there.
    if (cursor.hasSelection() || cursor.atBlockStart())
        return false;
    const QTextCharFormat before = FormatAt(cursor.position() - 1);
    if (!JovRVItems::IsTextLink(before))
        return false;
    if (cursor.atBlockEnd())
        return true;
    // Text behind the caret with the same link tag means the caret is inside the link. A second
    // link with another tag right behind counts as the end of the first.
    const QTextCharFormat after = FormatAt(cursor.position());
    return !JovRVItems::IsTextLink(after) || after.stringProperty(JovRVItems::PropLinkTag) !=
                                                 before.stringProperty(JovRVItems::PropLinkTag);
}

// The nearest text style before the caret that is neither an item nor a
// link; the default style when there is none.
QTextCharFormat TJovRVEditor::PlainStyleBeforeCaret() const {
    const QTextCursor cursor = control_->textCursor();
    const QTextBlock block = cursor.block();
    // The search stays within the caret's paragraph, so a style from the paragraph above is never
    // picked up.
    for (int position = cursor.position() - 1; position >= block.position(); --position) {
        const QTextCharFormat format = FormatAt(position);
        if (JovRVItems::KindOf(format) == Kind::None && !JovRVItems::IsTextLink(format))
            return format;
    }
    return {};
}

// Typing after a link continues in the nearest plain text style before it.
void TJovRVEditor::LeaveLinkStyle() {
    control_->setCurrentCharFormat(PlainStyleBeforeCaret());
}

// Runs before QTextEdit handles the key; true means the key is used up and QTextEdit does not see
// it. Without a control this must not be called.
bool TJovRVEditor::HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) {
        SelectAll();
        return true;
    }
    if (key == Qt::Key_F3) {
        FindNext();
        return true;
    }
    QTextCursor cursor = control_->textCursor();
    // With a selection, Backspace and typing replace the selected text, which QTextEdit does by
    // itself.
    if (cursor.hasSelection())
        return false;
    if (key == Qt::Key_Backspace) {
        if (!cursor.atBlockStart()) {
            const QTextCharFormat before = FormatAt(cursor.position() - 1);
            if (JovRVItems::IsPicture(before)) {
                TJovEditorTagUtilsClass tag;
                tag.SetText(ItemText(before));
                const QString shortcut = tag.GetValue(QString::fromLatin1(M::TagKeyShortcut));
                // Backspace behind an emoticon does not delete it but turns it back into the text
                // of its shortcut. An emoticon without a shortcut is deleted like any other
                // character.
                if (tag.IsEmoticonTag() && !shortcut.isEmpty()) {
                    emoticonReplaceSuppressed_ = true;
                    cursor.setPosition(cursor.position() - 1, QTextCursor::KeepAnchor);
                    // The shortcut is ordinary text and must not carry an item's format, so in
                    // that case it gets the default style.
                    cursor.insertText(shortcut, control_->currentCharFormat().objectType() ==
                                                        JovRVItems::ObjectType
                                                    ? QTextCharFormat()
                                                    : control_->currentCharFormat());
                    control_->setTextCursor(cursor);
                    emoticonReplaceSuppressed_ = false;
                    return true;
                }
            }
            return false;
        }
        QTextBlockFormat format = cursor.blockFormat();
        // At the start of an indented paragraph Backspace takes off one step, for example from 48
        // to 24. With no margin left, QTextEdit gets the key and joins the paragraph with the one
        // above.
        if (format.leftMargin() > 0) {
            format.setLeftMargin(qMax<qreal>(0, format.leftMargin() - IndentStep));
            cursor.setBlockFormat(format);
            return true;
        }
        return false;
    }
    // QTextEdit inserts the character after this method returns, so changing the style now is
    // early enough to keep the new character out of the link.
    if (!text.isEmpty() && CaretAtLinkEnd())
        LeaveLinkStyle();
    return false;
}

void TJovRVEditor::AfterTyping(const QString& text) {
    // Only printable typing can complete a shortcut; Backspace and Enter never do.
    if (text.isEmpty() || !text.at(0).isPrint() || !options_.EmoticonAutoReplace ||
        emoticonReplaceSuppressed_)
        return;
    // The typed character is already in the document here, because the control calls AfterTyping
    // after QTextEdit has handled the key.
    ReplaceEmoticonShortcut();
}

void TJovRVEditor::ReplaceEmoticonShortcut() {
    QTextCursor cursor = control_->textCursor();
    if (cursor.hasSelection() || cursor.atBlockStart() || !onIsEmoticonShortcut_)
        return;
    // The run that holds the character before the caret is searched for. A shortcut is looked for
    // inside this run only, so one that is split by a change of format is not recognised.
    const int position = cursor.position();
    QTextFragment item;
    const QTextBlock block = cursor.block();
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(position - 1))
            item = it.fragment();
    if (!item.isValid() || JovRVItems::KindOf(item.charFormat()) != Kind::None)
        return;
    const int offset = position - item.position();
    const QString text = item.text();
    const QChar last = text[offset - 1];
    // At most the seven characters before the caret are offered to the host: offset 10 gives
    // characters 3 to 9, and offset 3 gives the first three.
    const QString tail = text.mid(qMax(0, offset - 7), qMin(7, offset));
    bool isShortcut = false;
    // The last character is checked first, which spares the full lookup for characters that cannot
    // end a shortcut.
    onIsEmoticonShortcut_(last, isShortcut);
    if (!isShortcut || !onGetEmoticonByShortcut_)
        return;
    bool found = false;
    IPtr<IJovEmoticonInfo> emoticon;
    onGetEmoticonByShortcut_(tail, found, emoticon);
    if (!found || !emoticon)
        return;
    // The alias tells how much text to replace. With "hi :)" typed and an alias of two characters,
    // the last two are selected. An alias longer than the text before the caret in this run is
    // ignored.
    const auto length = emoticon->GetAlias().size();
    if (length < 1 || length > offset)
        return;
    cursor.setPosition(position - static_cast<int>(length), QTextCursor::KeepAnchor);
    control_->setTextCursor(cursor);
    // AfterTyping does nothing while this is set, so the insertion cannot start another
    // replacement. It is cleared on the error path as well, or replacement would stay off for
    // good.
    emoticonReplaceSuppressed_ = true;
    try {
        InsertEmoticon(emoticon);
    } catch (const std::exception& error) {
        // An emoticon that fails to insert must not break the typing, so the error is logged and
        // goes no further. The host is then not told of a replacement.
        qCWarning(lcRichText) << "The emoticon of a typed shortcut could not be shown:"
                              << error.what();
        emoticonReplaceSuppressed_ = false;
        return;
    }
    emoticonReplaceSuppressed_ = false;
    if (onEmoticonReplaced_)
        onEmoticonReplaced_(tail, 1);
}

// --------------------------------------------------------------------- mouse

int TJovRVEditor::PositionAt(const QPoint& pos) const {
    // Mouse positions are relative to the visible part, while hitTest expects document
    // coordinates. A click at height 20 with the view scrolled by 300 is at 320 in the document.
    // An exact hit is asked for, so a point beside the text gives -1.
    const QPoint content(pos.x() + control_->horizontalScrollBar()->value(),
                         pos.y() + control_->verticalScrollBar()->value());
    return Document()->documentLayout()->hitTest(content, Qt::ExactHit);
}

QString TJovRVEditor::LinkAddressAt(const QPoint& pos, uint8_t* kind) const {
    const int position = PositionAt(pos);
    if (position < 0)
        return {};
    const QTextCharFormat format = FormatAt(position);
    // A picture with a link counts here as well as linked text; both hold their link tag in the
    // same property.
    if (!JovRVItems::IsTextLink(format) && JovRVItems::KindOf(format) != Kind::HotPicture)
        return {};
    TJovHyperlinkInfoRec link;
    ReadHyperlinkTag(format.stringProperty(JovRVItems::PropLinkTag), link);
    // The kind is written only when a link is found, so the caller must set a starting value.
    if (kind)
        *kind = link.LinkMarker;
    return link.LinkText2;
}

// Sorts an address by what opening it would mean. The URL is for use only with a mail, web or file
// result; a bookmark is found by the text after its # sign.
TJovRVEditor::TLinkTarget TJovRVEditor::ClassifyLink(const QString& address, QUrl& url) {
    const QString text = address.trimmed();
    url = QUrl();
    if (text.isEmpty())
        return TLinkTarget::None;
    if (text.startsWith(QLatin1Char('#')))
        return text.size() > 1 ? TLinkTarget::Bookmark : TLinkTarget::None;
    if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        QString mail = text.mid(7);
        while (mail.startsWith(QLatin1Char('/')))
            mail.remove(0, 1);
        if (mail.isEmpty())
            return TLinkTarget::None;
        url = QUrl(QStringLiteral("mailto:") + mail);
        return url.isValid() ? TLinkTarget::Mail : TLinkTarget::None;
    }
    if (KibIsWebAddress(text)) {
        url = QUrl(text);
        return TLinkTarget::Web;
    }
    QString file;
    // A Windows path such as C:\a.txt can parse as a URL whose scheme is the drive letter. A
    // scheme of at most one letter therefore still counts as a path, while a longer one does not.
    const QUrl candidate(text);
    if (candidate.isLocalFile())
        file = candidate.toLocalFile();
    else if (QDir::isAbsolutePath(text) && candidate.scheme().size() <= 1)
        file = text;
    if (file.isEmpty())
        return TLinkTarget::None;
    const QFileInfo info(file);
    // A link in an article must never start a program.
    if (!info.exists() || info.isDir() || info.isExecutable() ||
        info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return TLinkTarget::None;
    url = QUrl::fromLocalFile(info.absoluteFilePath());
    return TLinkTarget::File;
}

void TJovRVEditor::OpenLink(const QString& address) {
    QUrl url;
    switch (ClassifyLink(address, url)) {
        case TLinkTarget::Bookmark:
            // The address is trimmed as in ClassifyLink, so the character cut off is the # sign
            // and not a leading space.
            GoToBookmark(address.trimmed().mid(1));
            return;
        case TLinkTarget::Web:
        case TLinkTarget::Mail:
            QDesktopServices::openUrl(url);
            return;
        case TLinkTarget::File:
            // Files are opened only after the user agrees, while web and mail addresses open at
            // once.
            if (QMessageBox::question(
                    control_, QStringLiteral("Open File"),
                    QStringLiteral("Open the file \"%1\"?").arg(url.toLocalFile())) ==
                QMessageBox::Yes)
                QDesktopServices::openUrl(url);
            return;
        case TLinkTarget::None:
            qCDebug(lcRichText)
                << "A link that is no web, mail, file or bookmark address stays shut:" << address;
            return;
    }
}

bool TJovRVEditor::HandleContextMenu(const QPoint& pos) {
    const QTextCursor cursor = control_->textCursor();
    {
        // Without a callback the control shows its own standard menu instead.
        if (!onContextMenu_)
            return false;
        // The host gets 1 for a selection whose ends differ in format, 3 for text, 4 or 5 for a
        // picture and 6 for a table; 0 is left for anything else. A picture is checked before the
        // table, so one in a cell counts as a picture.
        uint8_t kind = 0;
        const int position = PositionAt(pos);
        if (cursor.hasSelection() &&
            FormatAt(cursor.selectionStart()) != FormatAt(cursor.selectionEnd() - 1)) {
            kind = 1;
        } else if (position >= 0) {
            QTextCursor at(Document());
            at.setPosition(position);
            const QTextCharFormat format = FormatAt(position);
            if (JovRVItems::IsPicture(format)) {
                // The picture under the mouse is selected before the host is called, so the
                // selection already fits the reported kind.
                control_->setTextCursor(SelectItem(Document(), position));
                kind = PictureContextKind(format);
            } else if (at.currentTable()) {
                kind = 6;
            } else if (JovRVItems::KindOf(format) == Kind::None) {
                kind = 3;
            }
        }
        onContextMenu_(kind, pos.x(), pos.y());
        return true;
    }
}

void TJovRVEditor::HandleMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                 const QPoint& pos) {
    const QTextCursor cursor = control_->textCursor();
    // A selection at this point usually comes from dragging, and releasing the button must not
    // open a link then.
    if (button != Qt::LeftButton || cursor.hasSelection())
        return;
    const bool ctrlClick = LinksNeedCtrl;
    // The state of Ctrl has to match the setting exactly. When links need Ctrl a plain click does
    // nothing, and when they do not, a click with Ctrl held does nothing.
    if (ctrlClick != ((modifiers & Qt::ControlModifier) != 0))
        return;
    const QString address = LinkAddressAt(pos);
    if (!address.isEmpty())
        OpenLink(address);
}

void TJovRVEditor::HandleMouseMove(const QPoint& pos) {
    // LinkAddressAt leaves this value alone when there is no link under the mouse.
    uint8_t kind = NoLinkKind;
    const QString address = LinkAddressAt(pos, &kind);
    const bool ctrlClick = LinksNeedCtrl;
    // The hand appears only where a plain click opens the link. When Ctrl is needed the text
    // cursor stays, and the hint callback is told about the setting.
    control_->viewport()->setCursor(!address.isEmpty() && !ctrlClick ? Qt::PointingHandCursor
                                                                     : Qt::IBeamCursor);
    if (!address.isEmpty()) {
        if (onLinkHint_)
            onLinkHint_(address, kind, ctrlClick);
    } else if (onLinkLeave_) {
        // Raised on each move outside a link and not only on the first one after leaving, so the
        // host must cope with repeated calls.
        onLinkLeave_();
    }
}

bool TJovRVEditor::HandleDroppedFiles(QStringList& files) {
    if (!onDropFiles_)
        return false;
    TJovDragDropFilesArray entries;
    for (const QString& file : files)
        entries.append({file, 0});
    onDropFiles_(entries);
    // The list is rebuilt from the entries the host did not mark as taken. The control then
    // inserts these itself; an empty list with a true result means nothing is left to do.
    files.clear();
    for (const TJovDragDropFilesRec& entry : entries)
        if (!entry.Taken)
            files.append(entry.FileName);
    return true;
}

// ------------------------------------------------------------ caret events

void TJovRVEditor::RaiseCaretMove() {
    // Table commands and loading move the caret in steps that are of no interest to the host, and
    // an empty document has no state to report.
    if (tableCommandRunning_ || loading_ || !control_ || Document()->isEmpty())
        return;
    const QTextCursor cursor = control_->textCursor();
    if (onCaretMove_) {
        TJovCaretPosRec position;
        position.Line = cursor.blockNumber();
        position.Column = cursor.positionInBlock();
        position.ListKind = ListKindAtCaret();
        const QTextList* list = cursor.currentList();
        // The object index identifies the list itself and not its look, so two lists of the same
        // style give different numbers. -1 means no list.
        position.ListStyle = list ? list->objectIndex() : -1;
        onCaretMove_(position);
    }
    if (!onStateChange_)
        return;
    // At a bare caret the character before it counts, and at the very start of the document the
    // first one.
    const int position =
        cursor.hasSelection() ? cursor.selectionStart() : qMax(0, cursor.position() - 1);
    const QTextCharFormat format = FormatAt(position);
    uint8_t kind = 0;
    // A picture before a bare caret reports 0; only a selected one gets its picture kind.
    // Otherwise 6 means a table, 2 a selection with equal formats at both ends, and 1 one whose
    // ends differ.
    if (JovRVItems::IsPicture(format)) {
        if (cursor.hasSelection())
            kind = PictureContextKind(format);
    } else if (cursor.currentTable()) {
        kind = 6;
    } else if (cursor.hasSelection()) {
        kind = FormatAt(cursor.selectionStart()) == FormatAt(cursor.selectionEnd() - 1) ? 2 : 1;
    }
    onStateChange_(kind);
}

// ------------------------------------------------------------- find, replace

bool TJovRVEditor::FindOnce(const QString& text, const TJovFindOptionsRec& options,
                            QTextCursor& found) {
    QTextDocument::FindFlags flags;
    if (options.MatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (options.Direction != 1)
        flags |= QTextDocument::FindBackward;
    if (options.WholeWord)
        flags |= QTextDocument::FindWholeWords;
    // The search starts at the control's caret or behind its selection, and before the selection
    // when it runs backward. To move on to the next match, the caller has to move the caret first.
    found = Document()->find(text, control_->textCursor(), flags);
    return !found.isNull();
}

void TJovRVEditor::RaiseFindResult(int32_t result) {
    if (onFindResult_)
        onFindResult_(result);
}

void TJovRVEditor::FindText(const QString& text, TJovFindOptionsRec& options) {
    if (!onFindResult_ || !control_)
        return;
    // Only a new search with origin 0 starts at the edge of the document, which is the end for an
    // upward search. Any other search continues from the caret.
    if (options.NewSearch && options.Origin == 0)
        control_->moveCursor(options.Direction == 1 ? QTextCursor::Start : QTextCursor::End);
    QTextCursor found;
    int32_t result = kJovFindNotFound;
    if (FindOnce(text, options, found)) {
        control_->setTextCursor(found);
        foundBefore_ = true;
        result = kJovFindFound;
    } else if (text == lastFindText_ && foundBefore_) {
        // Repeating the last search text after an earlier hit reports the end that was reached,
        // not a missing text. Which end it is depends on the direction.
        result = options.Direction == 1 ? kJovFindEndReached : kJovFindStartReached;
    }
    lastFindText_ = text;
    lastFindOptions_ = options;
    RaiseFindResult(result);
}

void TJovRVEditor::FindNext() {
    // Cleared so that the search goes on from the caret instead of jumping back to the edge of the
    // document.
    lastFindOptions_.NewSearch = 0;
    TJovFindOptionsRec options = lastFindOptions_;
    FindText(lastFindText_, options);
}

// Replace All replaces the matches of the text as it stands when it starts:
// text it inserts is never searched again, in either direction.
void TJovRVEditor::ReplaceText(const QString& findText, const QString& replaceText,
                               TJovFindOptionsRec& options) {
    // An empty search text has no matches to replace, so nothing is done and no result is raised.
    if (!control_ || findText.isEmpty())
        return;
    QTextCursor cursor = control_->textCursor();
    const auto matches = [&](const QString& selected) {
        // Follows the same case option as FindOnce, so a match that was found and selected is also
        // accepted here.
        return options.MatchCase ? selected == findText : selected.toLower() == findText.toLower();
    };
    const bool upward = options.Direction != 1;
    int32_t count = 0;
    cursor.beginEditBlock();
    // A match that is already selected, usually from the last search, is replaced first and
    // counted.
    if (cursor.hasSelection() && matches(cursor.selectedText())) {
        const int start = cursor.selectionStart();
        cursor.insertText(replaceText);
        // An upward search continues from in front of the new text. A downward one continues
        // behind it, where insertText has left the cursor. Either way the inserted text is not
        // searched.
        if (upward)
            cursor.setPosition(start);
        control_->setTextCursor(cursor);
        ++count;
    }
    if (!options.ReplaceAll) {
        // The edit block is closed before the search, so a single replacement is one undo step and
        // the next match is only selected.
        cursor.endEditBlock();
        FindText(findText, options);
        return;
    }
    // All matches are collected before the first is replaced. Each is a QTextCursor, which Qt
    // moves along when text before it grows or shrinks, so the later matches stay correct.
    QList<QTextCursor> found;
    QTextCursor next;
    while (FindOnce(findText, options, next)) {
        found.append(next);
        QTextCursor from(Document());
        // The next search starts at the far edge of the match, so matches never overlap: "aa" is
        // found once in "aaa".
        from.setPosition(upward ? next.selectionStart() : next.selectionEnd());
        control_->setTextCursor(from);
    }
    for (QTextCursor& match : found) {
        match.insertText(replaceText);
        ++count;
    }
    cursor.endEditBlock();
    // The caret ends behind the replacement made last, which is the topmost one in an upward
    // search.
    if (!found.isEmpty())
        control_->setTextCursor(found.last());
    if (onReplaceResult_)
        onReplaceResult_(count);
}

void TJovRVEditor::SelectAll() {
    if (!control_)
        return;
    control_->selectAll();
    control_->setFocus();
    control_->viewport()->update();
}

// -------------------------------------------------------------------- bookmarks

bool TJovRVEditor::FindNamedItem(const QString& name, QTextCursor& item) const {
    if (!control_)
        return false;
    // Compares the text of items of every kind and takes the first match in document order. The
    // cursor is set only when the result is true.
    for (const int position : ItemPositions(*Document())) {
        if (ItemText(FormatAt(position)) == name) {
            item = SelectItem(Document(), position);
            return true;
        }
    }
    return false;
}

namespace {

bool FindBookmark(const QTextDocument& document, const QString& name, int& position) {
    for (const int at : ItemPositions(document)) {
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        // charFormat describes the character before the cursor, so the cursor has to stand one
        // position behind the item.
        cursor.setPosition(at + 1);
        const QTextCharFormat format = cursor.charFormat();
        if (JovRVItems::KindOf(format) == Kind::Bookmark && ItemText(format) == name) {
            position = at;
            return true;
        }
    }
    return false;
}

}  // namespace

bool TJovRVEditor::GetBookmarkAtCaret(QString& name) {
    if (!control_)
        return false;
    const QTextCursor cursor = control_->textCursor();
    // The item before the caret is checked first, then the one after it. Between two bookmarks the
    // earlier one wins.
    for (const int position : {cursor.position() - 1, cursor.position()}) {
        if (position < 0)
            continue;
        const QTextCharFormat format = FormatAt(position);
        if (JovRVItems::KindOf(format) == Kind::Bookmark) {
            name = ItemText(format);
            return true;
        }
    }
    return false;
}

void TJovRVEditor::InsertBookmark(const QString& name) {
    if (!control_ || name.isEmpty())
        return;
    // Names are not compared with existing ones here. When two bookmarks share a name, going to,
    // renaming and deleting take the first in document order.
    InsertItem(JovRVItems::NewItem(Kind::Bookmark, name));
}

void TJovRVEditor::RenameBookmark(const QString& oldName, const QString& newName) {
    int position = 0;
    if (!control_ || newName.isEmpty() || !FindBookmark(*Document(), oldName, position))
        return;
    // The format is taken over whole and only the name is changed, so the item's other properties
    // survive the renaming.
    QTextCharFormat format = FormatAt(position);
    format.setProperty(JovRVItems::PropItemText, newName);
    SetItemFormat(position, format);
}

void TJovRVEditor::DeleteBookmark(const QString& name) {
    int position = 0;
    if (!control_ || !FindBookmark(*Document(), name, position))
        return;
    SelectItem(Document(), position).removeSelectedText();
}

void TJovRVEditor::GoToBookmark(const QString& name) {
    int position = 0;
    if (!control_ || !FindBookmark(*Document(), name, position))
        return;
    QTextCursor cursor(Document());
    // The caret goes in front of the bookmark, where GetBookmarkAtCaret can still find it as the
    // item after the caret.
    cursor.setPosition(position);
    control_->setTextCursor(cursor);
    control_->ensureCursorVisible();
}

void TJovRVEditor::GetBookmarks(QStringList& names) {
    names.clear();
    if (!control_)
        return;
    for (const int position : ItemPositions(*Document())) {
        const QTextCharFormat format = FormatAt(position);
        if (JovRVItems::KindOf(format) == Kind::Bookmark)
            names.append(ItemText(format));
    }
}

// --------------------------------------------------------------------- options

void TJovRVEditor::GetEditorOptions(TJovEditorOptionsRec& options) {
    options = options_;
}

void TJovRVEditor::SetEditorOptions(const TJovEditorOptionsRec& options) {
    // The option for emoticons is read at each typed character, so storing it is enough. Showing
    // bookmarks changes the layout and has to be passed to the control.
    options_ = options;
    if (control_)
        control_->SetShowBookmarks(options_.ShowBookmarks != 0);
}

QIODevice* TJovRVEditor::GetIntroImageStream() {
    // The editor keeps ownership of the stream. It is null until an image has been set, and a
    // later SetIntroImageStream replaces it.
    return introImage_.get();
}

void TJovRVEditor::SetIntroImageStream(QIODevice* stream) {
    introImage_ = std::make_unique<QBuffer>();
    introImage_->open(QIODevice::ReadWrite);
    if (stream) {
        // The content is copied and the caller's position put back, so the caller may go on using
        // or delete its stream. A null stream gives an empty image buffer.
        const qint64 at = stream->pos();
        stream->seek(0);
        introImage_->write(stream->readAll());
        stream->seek(at);
    }
    // The copy has left the buffer at its end, so it is rewound before the resource gets it.
    introImage_->seek(0);
    if (!resource_)
        resource_ = std::make_unique<TdmEditorResource>();
    resource_->SetIntroImage(introImage_.get());
    ApplyIntroImage();
}

void TJovRVEditor::SetEmoticonAutoReplace(bool value) {
    options_.EmoticonAutoReplace = value;
}
void TJovRVEditor::SetCtrlClickLinks(bool value) {
    options_.CtrlClickLinks = value;
    // Takes effect at once in all editors, while the option stored above belongs to this editor
    // only.
    LinksNeedCtrl = value;
}
void TJovRVEditor::SetShowBookmarks(bool value) {
    options_.ShowBookmarks = value;
    if (control_)
        control_->SetShowBookmarks(value);
}
