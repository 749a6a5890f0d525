/*
 * Connects a QTextEdit to the editor object that owns the document logic. Keys, context menus and
 * dropped files are offered to the editor first and reach QTextEdit only when it declines; mouse
 * events run through QTextEdit first and are reported afterwards. Inline items are object
 * characters in the text, measured and drawn by the painter that the constructor registers with
 * the document layout. Copying writes the selection as native data, HTML and plain text, and
 * pasting prefers the native form because it carries the picture bodies.
 */
#include "JovRVEditControl.h"

#include "JovRVEditor.h"
#include "JovRVItems.h"
#include "JovRVNativeFormat.h"
#include "JovRVObjectHandler.h"
#include "RichTextLog.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>

namespace {

using JovRVItems::Kind;

// Paints pictures, video placeholders, the intro marker and bookmarks.
class TJovRVObjectPainter final : public TJovRVObjectHandler {
public:
    explicit TJovRVObjectPainter(TJovRVEditControl& control)
        : TJovRVObjectHandler(&control), control_(control) {}

    // A hidden marker or bookmark keeps its height but gets zero width, so it stays in the text
    // without showing. drawObject relies on this and paints neither of them in a rectangle of zero
    // width.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        const QTextCharFormat item = format.toCharFormat();
        switch (JovRVItems::KindOf(format)) {
            case Kind::IntroMarker:
                return item.intProperty(JovRVItems::PropImageList) == 1 ? QSizeF(14, 14)
                                                                        : QSizeF(0, 14);
            case Kind::Bookmark:
                return control_.ShowBookmarks() ? QSizeF(6, 12) : QSizeF(0, 12);
            default:
                // An item for which no content size can be worked out takes up no space.
                return ContentSize(*doc, item).value_or(QSizeF());
        }
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override {
        const QTextCharFormat item = format.toCharFormat();
        switch (JovRVItems::KindOf(format)) {
            case Kind::Picture:
            case Kind::HotPicture: {
                const QImage image = JovRVNative::ImageOf(*doc, item);
                if (image.isNull()) {
                    painter->setPen(Qt::gray);
                    // The outline is pulled in by one unit so that its right and bottom lines stay
                    // inside the item's rectangle.
                    painter->drawRect(rect.adjusted(0, 0, -1, -1));
                } else {
                    painter->drawImage(rect, image);
                }
                return;
            }
            case Kind::Video:
                painter->fillRect(rect, QColor(0x30, 0x30, 0x30));
                painter->setPen(Qt::white);
                painter->drawText(rect, Qt::AlignCenter, QStringLiteral("\u25B6 Flash"));
                return;
            case Kind::IntroMarker:
                if (rect.width() > 0) {
                    painter->fillRect(rect, QColor(0xE0, 0x60, 0x20));
                    painter->setPen(Qt::white);
                    painter->drawText(rect, Qt::AlignCenter, QStringLiteral("I"));
                }
                return;
            case Kind::Bookmark:
                if (rect.width() > 0)
                    painter->fillRect(rect.adjusted(1, 0, -1, 0), QColor(0x20, 0x80, 0x20));
                return;
            case Kind::None:
                return;
        }
    }

private:
    TJovRVEditControl& control_;
};

}  // namespace

TJovRVEditControl::TJovRVEditControl(TJovRVEditor& editor, QWidget* parent)
    : QTextEdit(parent), editor_(editor) {
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAcceptRichText(true);
    setTabChangesFocus(false);
    auto* painter = new TJovRVObjectPainter(*this);
    // The handler belongs to the layout of this document; a document set on the control later
    // would need the registration again.
    document()->documentLayout()->registerHandler(JovRVItems::ObjectType, painter);
}

void TJovRVEditControl::SetShowBookmarks(bool value) {
    showBookmarks_ = value;
    // Bookmarks change between 0 and 6 units of width, so the whole document has to be laid out
    // again, not just repainted.
    document()->markContentsDirty(0, document()->characterCount());
}

void TJovRVEditControl::keyPressEvent(QKeyEvent* event) {
    // The editor sees the key before any text changes. AfterTyping runs once QTextEdit has
    // inserted the character, because it looks at the text behind the caret.
    if (editor_.HandleKey(event->key(), event->modifiers(), event->text())) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
    editor_.AfterTyping(event->text());
}

void TJovRVEditControl::mouseReleaseEvent(QMouseEvent* event) {
    // QTextEdit finishes the selection first; the editor then ignores the click if text is
    // selected.
    QTextEdit::mouseReleaseEvent(event);
    editor_.HandleMouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void TJovRVEditControl::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    editor_.HandleMouseMove(event->position().toPoint());
}

// The host shows its own menu for the kind of item under the mouse.
void TJovRVEditControl::contextMenuEvent(QContextMenuEvent* event) {
    if (editor_.HandleContextMenu(event->pos())) {
        event->accept();
        return;
    }
    QTextEdit::contextMenuEvent(event);
}

void TJovRVEditControl::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data->hasUrls()) {
        QTextEdit::dropEvent(event);
        return;
    }
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    // HandleDroppedFiles shortens the list to the files the host did not take. An empty list after
    // a true result therefore means that the host took all of them.
    if (files.isEmpty() || !editor_.HandleDroppedFiles(files)) {
        QTextEdit::dropEvent(event);
        return;
    }
    if (files.isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    // The host took some; the rest go in as the control would put them.
    QMimeData rest;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    rest.setUrls(urls);
    // The remaining files need an event of their own, since the first one still carries the full
    // list. Its mime data is a local object and must live until dropEvent returns.
    QDropEvent restEvent(event->position(), event->dropAction(), &rest, event->buttons(),
                         event->modifiers());
    QTextEdit::dropEvent(&restEvent);
    event->setAccepted(restEvent.isAccepted());
}

QMimeData* TJovRVEditControl::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    // The caller takes ownership of the returned object, which stays empty when nothing is
    // selected.
    auto* data = new QMimeData;
    if (!cursor.hasSelection())
        return data;
    QTextDocument fragment;
    QTextCursor(&fragment).insertFragment(cursor.selection());
    // The fragment's pictures live in our document; give the copy their bodies.
    JovRVNative::CopyImages(fragment, *document(), fragment);
    JovRVNative::TWriteOptions options;
    options.PictureBodies = true;
    data->setData(QString::fromLatin1(JovRVNative::MimeType),
                  JovRVNative::ToBytes(fragment, options));
    data->setHtml(cursor.selection().toHtml());
    QString text = cursor.selection().toPlainText();
    // Items stand in plain text as object replacement characters, which mean nothing to other
    // programs.
    text.remove(QChar::ObjectReplacementCharacter);
    data->setText(text);
    return data;
}

bool TJovRVEditControl::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(QString::fromLatin1(JovRVNative::MimeType)) ||
           QTextEdit::canInsertFromMimeData(source);
}

void TJovRVEditControl::insertFromMimeData(const QMimeData* source) {
    const QString native = QString::fromLatin1(JovRVNative::MimeType);
    if (!source->hasFormat(native)) {
        // Pasting replaces the selection, so its start is noted beforehand; from there to the new
        // caret lies the pasted text whose links get tagged.
        const int from = textCursor().selectionStart();
        QTextEdit::insertFromMimeData(source);
        editor_.TagReadLinks(from, textCursor().position());
        return;
    }
    QByteArray bytes = source->data(native);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QTextDocument fragment;
    QString error;
    const auto fromBody = [](const QTextCharFormat&, const QByteArray& body) {
        return QImage::fromData(body);
    };
    if (!JovRVNative::Read(fragment, buffer, fromBody, error)) {
        qCWarning(lcRichText) << "Pasting our own fragment failed:" << error;
        // If the native data cannot be read, the other forms on the clipboard are still tried.
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // The local fragment is gone when this method returns, so its pictures must be copied into
    // this document before its text is inserted.
    JovRVNative::CopyImages(fragment, fragment, *document());
    textCursor().insertFragment(QTextDocumentFragment(&fragment));
    ensureCursorVisible();
}
