/*
 * Shows an article's HTML as text and gives it back without the line breaks that were added for
 * reading. SetCurrentContent breaks the HTML into lines, marks the blocks whose break was added
 * and keeps the loaded text as baseline_; Html() later leaves out the marked breaks, or returns
 * baseline_ while nothing is modified. The formatting commands that act here write tags around or
 * in place of the selection. The control reports keys, mouse and focus to the view, which passes
 * them to its handlers. Work on the text needs the control, which is built when a container is
 * first attached.
 */
#include "JebSourceEditor.h"

#include "FenwyrLog.h"
#include "JebEditorFindReplace.h"
#include "JebEditorTextUtils.h"
#include "JebHTMLEditorIds.h"
#include "JebSourceHighlighter.h"
#include "JebSynCompletion.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>

namespace {

constexpr auto kCaretMarker = QLatin1StringView(JebHTMLEditorIds::CaretMarkerId);

// Windows colour (0x00BBGGRR or a system colour) as a Qt colour; invalid for
// "no colour".
QColor ToQColor(int32_t color) {
    if (color == kJovNoColor)
        return {};
    const auto value = static_cast<uint32_t>(color);
    // A top byte of 0x80 marks a system colour, whose index is in the low byte: 0x80000005 gives
    // the palette's base colour. Indexes without a case of their own fall back to the text colour.
    if ((value & 0xFF000000u) == 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFFu) {
            case 5:  // window
                return palette.color(QPalette::Base);
            case 15:  // button face
                return palette.color(QPalette::Button);
            case 13:  // highlight
                return palette.color(QPalette::Highlight);
            default:
                return palette.color(QPalette::Text);
        }
    }
    // Red sits in the lowest byte, so 0x000000FF is pure red and 0x00FF0000 is blue. ToWinColor
    // packs the bytes in the same order.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

int32_t ToWinColor(const QColor& c) {
    return static_cast<int32_t>(static_cast<uint32_t>(c.red()) |
                                (static_cast<uint32_t>(c.green()) << 8) |
                                (static_cast<uint32_t>(c.blue()) << 16));
}

QString HtmlColor(int32_t color) {
    // Invalid stands for "no colour", and the HTML needs some value, so it becomes black.
    const QColor c = ToQColor(color);
    return c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("#000000");
}

QString Normalised(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// A block whose line break the view added for reading: the HTML has none
// there, and none goes back.
class TAddedBreak final : public QTextBlockUserData {};

// Text typed after the tag keeps the break, as the user now sees it end a
// line of theirs; a line emptied by a break typed before the added one does
// not.
bool BreakAdded(const QTextBlock& b) {
    // Any user data on a block counts as the mark, as its type is not looked at. Other data must
    // therefore not be attached to the blocks of this document. The last block never counts, since
    // no break follows it.
    if (!b.userData() || !b.next().isValid())
        return false;
    const QString text = b.text();
    return text.isEmpty() || text.endsWith(u'>');
}

// A line split by an edit keeps its added break after its last piece. A
// split at the line's end leaves the line whole, and its mark where an undo
// that joins the lines again still finds it.
void FollowSplitLine(QTextDocument& doc, int at, int added) {
    // The numbers for "ab>" with a marked break, split after "a": at is 1, added is 1, and the new
    // block runs from 2 to 4, so the mark moves to it. Split at the end, at is 3, the insertion
    // ends at 4, and that is the end of the empty new block, so the mark stays where it was.
    QTextBlock first = doc.findBlock(at);
    if (!first.userData())
        return;
    QTextBlock last = doc.findBlock(at + added);
    if (!last.isValid() || last == first || last.position() + last.length() - 1 == at + added)
        return;
    // The document takes ownership of the data and deletes what a block held before, so there is
    // nothing to free here.
    last.setUserData(new TAddedBreak);
    first.setUserData(nullptr);
}

bool NameIn(QStringView name, std::initializer_list<QLatin1StringView> names) {
    for (const QLatin1StringView n : names) {
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// End tags of block elements end a line.
bool BreaksAfterEnd(QStringView name) {
    using L = QLatin1StringView;
    // Takes h1 to h6 in either case by comparing characters; h0 and h7 fall through to the list,
    // which does not hold them.
    if (name.size() == 2 && (name[0] == u'h' || name[0] == u'H') && name[1] >= u'1' &&
        name[1] <= u'6')
        return true;
    return NameIn(name, {L("p"),       L("div"),        L("li"),      L("ul"),      L("ol"),
                         L("dl"),      L("dt"),         L("dd"),      L("table"),   L("thead"),
                         L("tbody"),   L("tfoot"),      L("tr"),      L("td"),      L("th"),
                         L("caption"), L("blockquote"), L("pre"),     L("address"), L("center"),
                         L("form"),    L("fieldset"),   L("section"), L("article"), L("aside"),
                         L("header"),  L("footer"),     L("nav"),     L("figure"),  L("figcaption"),
                         L("object"),  L("script"),     L("style"),   L("head"),    L("title"),
                         L("body"),    L("html")});
}

// Start tags of elements that hold blocks, and the breaks that stand alone.
bool BreaksAfterStart(QStringView name) {
    using L = QLatin1StringView;
    // Start tags of p, li and td are not in this list, so the text of a paragraph or cell begins
    // on the line of its tag.
    return NameIn(name, {L("br"), L("hr"), L("ul"), L("ol"), L("dl"), L("table"), L("thead"),
                         L("tbody"), L("tfoot"), L("tr"), L("html"), L("head"), L("body")});
}

// Elements whose text stands as it is: a break inside would change it.
bool KeepsItsText(QStringView name) {
    using L = QLatin1StringView;
    return NameIn(name, {L("pre"), L("textarea"), L("script"), L("style"), L("xmp")});
}

// Where the tag that starts at `at` ends (past its '>'), quotes respected;
// -1 when it does not end.
qsizetype TagEnd(QStringView html, qsizetype at) {
    // Holds the quote that is open, or null outside quotes. A '>' inside title="a>b" is passed
    // over, and an apostrophe inside double quotes does not end the value.
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return -1;
}

// Line breaks as the text control counts them when it takes plain text: a
// lone CR and the paragraph separator each start a line as LF does.
int LineBreaks(QStringView text) {
    // A CR that is followed by LF is not counted, since the LF is. The text "a\r\nb\rc" therefore
    // has 2 breaks.
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == QChar::ParagraphSeparator)
            ++n;
        else if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            ++n;
    }
    return n;
}

struct TSourceLines {
    QString Text;
    std::vector<int> AddedAfter;  // lines whose break was added, ascending
};

// The HTML with a line break after each block element that no break follows.
TSourceLines BreakIntoLines(const QString& html) {
    // Works through the tags in one pass and copies the text in pieces. The variable line has to
    // equal the block number that the control will give the same text, because MarkAddedBreaks
    // finds the blocks by that number alone. Two p elements in a row without a break give one
    // added break and the list {0}: the second end tag stands at the end of the text and gets
    // none.
    TSourceLines out;
    out.Text.reserve(html.size() + html.size() / 16);
    const QStringView all(html);
    const qsizetype n = all.size();
    int line = 0;
    qsizetype copied = 0;
    // Copies what lies between the last copied place and end, and counts the breaks in it, so that
    // line stays in step with the output.
    auto copyTo = [&](qsizetype end) {
        const QStringView part = all.sliced(copied, end - copied);
        line += LineBreaks(part);
        out.Text += part;
        copied = end;
    };
    for (qsizetype i = all.indexOf(u'<'); i >= 0 && i < n; i = all.indexOf(u'<', i)) {
        // A comment is skipped as a whole, so tags inside it get no breaks. One that is never
        // closed takes the rest of the text with it.
        if (all.sliced(i).startsWith(u"<!--")) {
            const qsizetype close = all.indexOf(u"-->", i + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        const qsizetype end = TagEnd(all, i);
        // From a tag that never ends on, nothing can be told apart, so the rest is copied as it
        // is.
        if (end < 0)
            break;
        const bool closing = i + 1 < n && all[i + 1] == u'/';
        qsizetype nameEnd = i + 1 + (closing ? 1 : 0);
        while (nameEnd < end && all[nameEnd].isLetterOrNumber())
            ++nameEnd;
        // The flag closing counts as 1 in the arithmetic. For the end tag of a div at i = 0 the
        // name ends at 5, and its length is 5 - 0 - 1 - 1 = 3.
        const QStringView name = all.sliced(i + 1 + (closing ? 1 : 0), nameEnd - i - 1 - closing);
        if (name.isEmpty() || !name[0].isLetter()) {
            ++i;  // a '<' of the text
            continue;
        }
        i = end;
        // The content of such an element is jumped over, up to its end tag. The index stops on
        // that end tag, not behind it, so the next round can still add a break after it. A tag
        // that closes itself has no content to skip.
        if (!closing && KeepsItsText(name) && all[end - 2] != u'/') {
            QString endTag = QStringLiteral("</");
            endTag += name;
            const qsizetype close = all.indexOf(endTag, end, Qt::CaseInsensitive);
            i = close < 0 ? n : close;
            continue;
        }
        if (!(closing ? BreaksAfterEnd(name) : BreaksAfterStart(name)))
            continue;
        // A break that is already there is the article's own. Adding one would show an empty line,
        // and marking this one would lose it from the HTML.
        if (end >= n || all[end] == u'\n' || all[end] == u'\r' ||
            all[end] == QChar::ParagraphSeparator)
            continue;
        copyTo(end);
        out.Text += u'\n';
        // Stores the line that the new break ends and then steps to the next, so the list grows in
        // ascending order, as MarkAddedBreaks needs.
        out.AddedAfter.push_back(line++);
    }
    copyTo(n);
    return out;
}

// Lets a plain function see the events of another object without a subclass. The handler runs
// before the watched object gets the event and cannot stop it, because the base filter answers
// false.
class TJebEventForward : public QObject {
public:
    using THandler = std::function<void(QEvent*)>;
    TJebEventForward(QObject* watched, THandler handler) : handler_(std::move(handler)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        handler_(event);
        return QObject::eventFilter(watched, event);
    }

private:
    THandler handler_;
};

}  // namespace

// The text control with its line-number gutter.
class TJebSourceControl : public QPlainTextEdit {
public:
    // The gutter is a child of the control and is deleted with it. The view is only referred to
    // and has to outlive the control's events.
    TJebSourceControl(TJebSourceEditor* view, QWidget* parent)
        : QPlainTextEdit(parent), view_(view), gutter_(new TGutter(this)) {
        connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
        // A scroll moves the painted numbers along by dy pixels. Any other update repaints only
        // the strip beside the changed text.
        connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
            if (dy)
                gutter_->scroll(0, dy);
            else
                gutter_->update(0, rect.y(), gutter_->width(), rect.height());
        });
        UpdateGutterWidth();
    }

    void SetGutter(bool visible, bool autoSize, int width, const QColor& color,
                   const QColor& border, const QFont& font) {
        gutterVisible_ = visible;
        gutterAutoSize_ = autoSize;
        gutterFixedWidth_ = width;
        gutterColor_ = color;
        gutterBorder_ = border;
        gutter_->setFont(font);
        gutter_->setVisible(visible);
        UpdateGutterWidth();
    }
    // A fixed width counts only when automatic sizing is off and the width is positive. Otherwise
    // the width follows the number of lines, with room for at least two digits: 120 lines with
    // digits 7 pixels wide give 8 + 7 * 3 = 29.
    [[nodiscard]] int GutterWidth() const {
        if (!gutterVisible_)
            return 0;
        if (!gutterAutoSize_ && gutterFixedWidth_ > 0)
            return gutterFixedWidth_;
        const int digits = static_cast<int>(QString::number(qMax(1, blockCount())).size());
        return 8 + gutter_->fontMetrics().horizontalAdvance(u'9') * qMax(2, digits);
    }

protected:
    // The view is asked first, and a key that it handled never reaches the control. That keeps the
    // control's own binding for the same key from running too.
    void keyPressEvent(QKeyEvent* e) override {
        if (view_->KeyDown(e->key(), e->modifiers())) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    // The control goes first here, so that the caret and the selection are already up to date when
    // the view reads them. The release and the focus events keep the same order.
    void mousePressEvent(QMouseEvent* e) override {
        QPlainTextEdit::mousePressEvent(e);
        view_->MouseDown(static_cast<int>(e->button()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QPlainTextEdit::mouseReleaseEvent(e);
        view_->MouseUp(static_cast<int>(e->button()));
    }
    void focusInEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusInEvent(e);
        view_->FocusChanged(true);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusOutEvent(e);
        view_->FocusChanged(false);
    }
    // The gutter is not part of the control's layout, so it has to be placed again by hand after
    // each change of size.
    void resizeEvent(QResizeEvent* e) override {
        QPlainTextEdit::resizeEvent(e);
        const QRect r = contentsRect();
        gutter_->setGeometry(QRect(r.left(), r.top(), GutterWidth(), r.height()));
    }

private:
    class TGutter : public QWidget {
    public:
        explicit TGutter(TJebSourceControl* control) : QWidget(control), control_(control) {}

    protected:
        void paintEvent(QPaintEvent* e) override { control_->PaintGutter(e->rect()); }

    private:
        TJebSourceControl* control_;
    };

    // The left margin of the viewport frees the room in which the gutter lies. Margin and geometry
    // must use the same width, or text and numbers overlap.
    void UpdateGutterWidth() {
        setViewportMargins(GutterWidth(), 0, 0, 0);
        const QRect r = contentsRect();
        gutter_->setGeometry(QRect(r.left(), r.top(), GutterWidth(), r.height()));
    }

    void PaintGutter(const QRect& rect) {
        QPainter painter(gutter_);
        painter.fillRect(rect,
                         gutterColor_.isValid() ? gutterColor_ : palette().color(QPalette::Window));
        if (gutterBorder_.isValid()) {
            painter.setPen(gutterBorder_);
            painter.drawLine(gutter_->width() - 1, rect.top(), gutter_->width() - 1, rect.bottom());
        }
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // Starts at the first visible block and stops below the rectangle, so the cost depends on
        // what is shown and not on the length of the text. Numbers belong to blocks: a line
        // wrapped over three rows has one number, on its first row.
        QTextBlock block = firstVisibleBlock();
        int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
        const int lineHeight = gutter_->fontMetrics().height();
        while (block.isValid() && top <= rect.bottom()) {
            const int bottom = top + qRound(blockBoundingRect(block).height());
            if (block.isVisible() && bottom >= rect.top()) {
                painter.drawText(0, top, gutter_->width() - 4, lineHeight, Qt::AlignRight,
                                 QString::number(block.blockNumber() + 1));
            }
            block = block.next();
            top = bottom;
        }
    }

    TJebSourceEditor* view_;
    TGutter* gutter_;
    bool gutterVisible_ = true;
    bool gutterAutoSize_ = true;
    int gutterFixedWidth_ = 0;
    QColor gutterColor_;
    QColor gutterBorder_;
};

TJebSourceEditor::TJebSourceEditor(int32_t creationValue) : creationValue_(creationValue) {}

TJebSourceEditor::~TJebSourceEditor() {
    // An open completion is cancelled while the control it belongs to still exists.
    if (proposal_)
        proposal_->CancelCompletion();
    // The event filter holds a pointer to this object and goes before the widgets, so that a late
    // resize of the container cannot call into it.
    containerEvents_.reset();
    // The form owns the control, which owns the highlighter and the aids.
    delete host_.data();
}

QPlainTextEdit* TJebSourceEditor::Control() const {
    return control_;
}

// The control is built for the first container and then kept. A null container only clears the
// attached state; the text and the control remain.
void TJebSourceEditor::AttachContainer(QWidget* container) {
    container_ = container;
    attached_ = container != nullptr;
    if (attached_ && !control_)
        SetUp();
}

void TJebSourceEditor::SetUp() {
    containerEvents_ = std::make_unique<TJebEventForward>(container_, [this](QEvent* e) {
        if (e->type() == QEvent::Resize)
            FitToContainer();
    });
    host_ = new QWidget(container_);
    host_->setObjectName(QStringLiteral("SourceEditorHost"));
    host_->show();

    control_ = new TJebSourceControl(this, host_);
    control_->setObjectName(QStringLiteral("SourceEditor"));
    control_->setFrameShape(QFrame::NoFrame);
    control_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    control_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    control_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves the focus to the next widget and puts no tab character into the text.
    control_->setTabChangesFocus(true);
    control_->show();
    // This record is what the selection handlers receive as the font. It describes the control's
    // font at this moment, before the options below are applied.
    font_.Name = control_->font().family();
    font_.Size = control_->font().pointSize();
    font_.Color = ToWinColor(control_->palette().color(QPalette::Text));
    font_.Style = 0;
    font_.Script = 0;

    highlighter_ = new TJebSourceHighlighter(control_->document());

    proposal_ = new TJebSynCompletionProposal(control_);
    proposal_->SetItems(ReadCompletionList(QStringLiteral(":/fenwyr/SYNCP")));
    proposal_->SetEndOfTokenChr(QStringLiteral("()[].>"));
    proposal_->SetTimerInterval(100);
    proposal_->SetTriggerChars(QStringLiteral("<"));
    proposal_->SetShortCut(QKeySequence(Qt::SHIFT | Qt::Key_Space));
    // After a completion the focus goes back to the text. The test of the pointers covers a call
    // that comes when the widgets are gone.
    proposal_->SetOnExecute([this] {
        if (host_)
            host_->setFocus();
        if (control_)
            control_->setFocus();
    });
    autoComplete_ = new TJebSynAutoComplete(control_);
    autoComplete_->SetAutoCompleteList(ReadCompletionList(QStringLiteral(":/fenwyr/SYNAC")));
    autoComplete_->SetShortCut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_J));
    autoComplete_->SetOnExecute([this] {
        if (control_)
            control_->setFocus();
    });

    QObject::connect(control_, &QPlainTextEdit::cursorPositionChanged, control_,
                     [this] { CaretMoved(); });
    QObject::connect(control_->document(), &QTextDocument::contentsChange, control_,
                     [this](int at, int, int added) {
                         // Only an insertion can split a line, so deletions are left out. During a
                         // load the blocks are marked afterwards by line number, and moving marks
                         // in between would disturb that.
                         if (!loading_ && added > 0)
                             FollowSplitLine(*control_->document(), at, added);
                     });
    QObject::connect(control_, &QPlainTextEdit::textChanged, control_, [this] {
        // A load (switching views, a new document) is no change of the article.
        if (onChange_ && !loading_)
            onChange_();
    });
    // Options and font may have been set before there was a control, when applying them had no
    // effect, so they are caught up here. The default font comes second, and its size therefore
    // wins over the one in the options.
    if (editorOptionsSet_)
        ApplyEditorOptions();
    if (defaultFontSet_)
        ApplyDefaultFont();
    FitToContainer();
}

QWidget* TJebSourceEditor::GetHostWindow() const {
    return host_;
}

QWidget* TJebSourceEditor::GetAutoCompleteWindow() const {
    return attached_ && autoComplete_ ? autoComplete_->GetWindowHandle() : nullptr;
}

QWidget* TJebSourceEditor::GetProposalWindow() const {
    return attached_ && proposal_ ? proposal_->Window() : nullptr;
}

void TJebSourceEditor::FitToContainer() {
    if (container_)
        SetBounds(container_->height(), container_->width());
}

QString TJebSourceEditor::Text() const {
    return control_ ? control_->toPlainText() : QString();
}

// Returns the text between two positions of the document, less the added breaks. With the blocks
// "ab>" and "cd", the range 0 to 6 gives "ab>cd" when the first break was added and "ab>\ncd" when
// it was not.
QString TJebSourceEditor::Html(int from, int to) const {
    QString out;
    if (!control_ || from >= to)
        return out;
    for (QTextBlock b = control_->document()->findBlock(from); b.isValid(); b = b.next()) {
        const int start = b.position();
        const QString text = b.text();
        const int a = qMax(from, start) - start;
        const int z = qMin(to, start + static_cast<int>(text.size())) - start;
        if (z > a)
            out += QStringView(text).sliced(a, z - a);
        // The position of the break behind the block's text. A range that ends at or before it
        // gets no newline, and neither does the last block.
        const int separator = start + static_cast<int>(text.size());
        if (separator >= to || !b.next().isValid())
            break;
        if (!BreakAdded(b))
            out += u'\n';
    }
    return out;
}

// Turns a position of the control into one of the HTML by taking off the added breaks in the
// blocks before it: position 10 in the third line, with both earlier breaks added, becomes 8. It
// does not test for a control, so the caller has to.
qsizetype TJebSourceEditor::HtmlPosition(int position) const {
    const QTextBlock at = control_->document()->findBlock(position);
    qsizetype dropped = 0;
    for (QTextBlock b = control_->document()->begin(); b.isValid() && b != at; b = b.next())
        dropped += BreakAdded(b) ? 1 : 0;
    return position - dropped;
}

TJebSourceEditor::THtmlWithSelection TJebSourceEditor::HtmlWithSelection() const {
    THtmlWithSelection out;
    if (!control_)
        return out;
    out.Html = Html();
    const QTextCursor c = control_->textCursor();
    // Both offsets count characters of the HTML, so they can be used on out.Html directly but not
    // on the control.
    out.Start = HtmlPosition(c.selectionStart());
    out.End = HtmlPosition(c.selectionEnd());
    return out;
}

QString TJebSourceEditor::Html() const {
    if (!control_)
        return {};
    // Undone back to what was loaded, the text is the HTML it was given,
    // whatever the edits did to the marks of the added breaks.
    if (showsLoaded_ && !control_->document()->isModified())
        return baseline_;
    // The count includes the closing separator of the last block. That does no harm, as the loop
    // ends at the last block without adding a newline.
    return Html(0, control_->document()->characterCount());
}

void TJebSourceEditor::MarkAddedBreaks(const std::vector<int>& lines) {
    // Walks the blocks and the list side by side once, which works only for an ascending list. It
    // has to run before an edit changes the number of lines.
    auto line = lines.begin();
    int number = 0;
    for (QTextBlock b = control_->document()->begin(); b.isValid() && line != lines.end();
         b = b.next(), ++number) {
        if (*line == number) {
            b.setUserData(new TAddedBreak);
            ++line;
        }
    }
}

QString TJebSourceEditor::SelectedText() const {
    if (!control_)
        return {};
    // Qt gives the breaks of a selection as paragraph separators, not as newlines. Added breaks
    // come out as newlines too, since the marks are not read here; Html(from, to) is the call that
    // leaves them out.
    QString text = control_->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Replaces the selection, or inserts at the caret when nothing is selected. The cursor is a copy,
// so it has to be handed back for the control's caret to move.
void TJebSourceEditor::ReplaceSelection(const QString& text) {
    if (!control_)
        return;
    QTextCursor c = control_->textCursor();
    c.insertText(text);
    control_->setTextCursor(c);
}

void TJebSourceEditor::Wrap(const QString& open, const QString& close) {
    if (!control_)
        return;
    QTextCursor c = control_->textCursor();
    // Kept before the insertion, which moves the cursor behind the new text. Afterwards the whole
    // piece is selected, tags included: from 5, with an opening tag of 4, a text of 3 and a
    // closing tag of 5 characters, the selection runs to 17, and a further command wraps all of
    // it.
    const int start = c.selectionStart();
    const QString wrapped = open + SelectedText() + close;
    c.insertText(wrapped);
    c.setPosition(start);
    c.setPosition(start + static_cast<int>(wrapped.size()), QTextCursor::KeepAnchor);
    control_->setTextCursor(c);
}

void TJebSourceEditor::SetText(const QString& text) {
    if (!control_)
        return;
    control_->setPlainText(text);
    // The text is no longer the loaded one. If this stayed true, Html() could answer with the old
    // baseline_ for a document that counts as unmodified.
    showsLoaded_ = false;
}

void TJebSourceEditor::GetCurrentContent(bool compare, TJebCurrentEditorInfoRec& info) {
    info.Mode = 4;
    info.Content = EscapeProcessingInstructions(Html());
    if (control_) {
        const QTextCursor c = control_->textCursor();
        // Read by range and not through SelectedText, so that breaks added for reading do not
        // travel to the other view.
        info.SelectedText = Html(c.selectionStart(), c.selectionEnd());
    }
    info.ContentWithCaret = info.Content;
    info.Selection = info.SelectedText;
    // Without compare the content is reported as unchanged, whatever was edited.
    info.Changed = compare && baseline_ != info.ContentWithCaret;
    if (control_)
        control_->document()->clearUndoRedoStacks();
}

void TJebSourceEditor::SetCurrentContent(const TJebCurrentEditorInfoRec& info) {
    if (!control_)
        return;
    // While this is set, the change handler is not called and marks do not follow split lines. The
    // old value comes back on every way out of the method.
    const QScopedValueRollback loading(loading_, true);
    // Neither the load nor the removal of the caret markers may become an undo step, or the user
    // could bring the markers back into the text.
    control_->setUndoRedoEnabled(false);
    const QString& content = info.ContentWithCaret;
    // An empty page arrives either as nothing or as a single non-breaking space with a newline,
    // and both are shown as an empty text.
    if (content.isEmpty() || content == QLatin1String("&nbsp;\n")) {
        baseline_.clear();
        SetText(QString());
    } else {
        QString text = content;
        // Content without a single '<' is plain text and is put into a paragraph, so that the view
        // always shows markup for a text that is not empty.
        if (!text.contains(u'<'))
            text = QLatin1String("<p>\r\n") + text + QLatin1String("\r\n</p>");
        // Lines after block elements: a body on one line is shaped whole on
        // every paint and caret move.
        const TSourceLines lines = BreakIntoLines(text);
        control_->setPlainText(lines.Text);
        // Has to follow the setting of the text directly: the list holds line numbers of exactly
        // that text.
        MarkAddedBreaks(lines.AddedAfter);
        RemoveCaretMarkers(!info.Selection.isEmpty());
        // The baseline is what the control holds, so that a load alone is no
        // change.
        baseline_ = Normalised(text.remove(kCaretMarker));
        // Taking out the markers has modified the document, so the state is reset afterwards.
        // Together with showsLoaded_ this makes Html() return baseline_ until the first edit, and
        // again after everything is undone.
        control_->document()->setModified(false);
        showsLoaded_ = true;
    }
    control_->setUndoRedoEnabled(true);
}

// Turns the markers into a caret or a selection. The first marker gives the start, and only with a
// selection does the next one give the end. Without any marker the caret stays where the load put
// it.
void TJebSourceEditor::RemoveCaretMarkers(bool selection) {
    QTextDocument* doc = control_->document();
    QTextCursor first = doc->find(kCaretMarker);
    if (first.isNull())
        return;
    first.removeSelectedText();
    // The position remains right while the other markers are removed, since they all stand behind
    // it. The same holds for b, because the second marker is the nearest one after a.
    const int a = first.position();
    int b = a;
    if (selection) {
        QTextCursor second = doc->find(kCaretMarker, a);
        if (!second.isNull()) {
            second.removeSelectedText();
            b = second.position();
        }
    }
    // Markers beyond the expected ones would otherwise stay in the text as visible characters and
    // be saved with the article.
    for (QTextCursor more = doc->find(kCaretMarker); !more.isNull(); more = doc->find(kCaretMarker))
        more.removeSelectedText();
    QTextCursor c(doc);
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    control_->setTextCursor(c);
}

bool TJebSourceEditor::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Keys of the number pad carry an extra modifier, which is taken off so that they match the
    // same shortcuts.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    bool handled = false;
    if (held == Qt::ControlModifier && (key == Qt::Key_Y || key == Qt::Key_Z)) {
        // One step per press: the control's own binding does not run as well.
        if (key == Qt::Key_Y)
            Redo();
        else
            Undo();
        handled = true;
    } else if (autoComplete_ && QKeySequence(QKeyCombination(held, static_cast<Qt::Key>(key))) ==
                                    autoComplete_->ShortCut()) {
        autoComplete_->Execute();
        handled = true;
    }
    // The handler hears of every key, including those handled above, and its call does not change
    // the answer.
    if (onKeyDown_)
        onKeyDown_(key, 0);
    return handled;
}

void TJebSourceEditor::MouseDown(int button) {
    const bool selected = control_ && control_->textCursor().hasSelection();
    if (button == Qt::LeftButton) {
        // Remembers whether a selection was there after the press, for the release to compare
        // with.
        selectionFlag_ = selected;
        if (onSelectionFont_)
            onSelectionFont_(selected, font_);
    } else if (button == Qt::RightButton && onSourceViewNotify_) {
        onSourceViewNotify_(control_, button);
    }
}

void TJebSourceEditor::MouseUp(int button) {
    if (button != Qt::LeftButton || !control_)
        return;
    // The click comes first, as a release over the control is a click.
    if (container_ && container_->isVisible() && container_->focusPolicy() != Qt::NoFocus)
        container_->setFocus();
    // The control gets the focus last, so that it ends up there even when the container has just
    // taken it.
    control_->setFocus();
    const bool selected = control_->textCursor().hasSelection();
    // Reports a selection only when it was made by this drag: one that was already there at the
    // press gives false.
    if (onSelectionFont_)
        onSelectionFont_(!selectionFlag_ && selected, font_);
    // The state is 2 with a selection and 0 without, the same values that FocusChanged sends.
    if (onStateChange_)
        onStateChange_(selected ? 2 : 0);
}

void TJebSourceEditor::FocusChanged(bool in) {
    if (!in) {
        if (onExit_)
            onExit_();
        return;
    }
    if (onEnter_)
        onEnter_();
    if (onStateChange_)
        onStateChange_(control_ && control_->textCursor().hasSelection() ? 2 : 0);
}

void TJebSourceEditor::CaretMoved() {
    if (!onCaretMove_ || !control_)
        return;
    const QTextCursor c = control_->textCursor();
    // Line and column start at 1, while Qt counts from 0. They refer to the text as shown, so
    // added breaks count as lines.
    onCaretMove_({c.blockNumber() + 1, c.positionInBlock() + 1, 0});
}

void TJebSourceEditor::ApplyEditorOptions() {
    if (!control_)
        return;
    const TJovSourceEditorOptionRec& o = editorOptions_.SourceOptions;
    const auto wrap = o.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    if (control_->lineWrapMode() != wrap)
        control_->setLineWrapMode(wrap);
    // Starts from the control's present font, so an empty name or a size of 0 in the options keeps
    // what is there. The control's own font below follows the same rule.
    QFont gutterFont = control_->font();
    if (!o.Gutter.Font.Name.isEmpty())
        gutterFont.setFamily(o.Gutter.Font.Name);
    if (o.Gutter.Font.Size > 0)
        gutterFont.setPointSize(o.Gutter.Font.Size);
    control_->SetGutter(o.Gutter.Visible != 0, o.Gutter.AutoSize != 0, o.Gutter.Width,
                        ToQColor(o.Gutter.Color), ToQColor(o.Gutter.BorderColor), gutterFont);
    QFont font = control_->font();
    if (!o.Font.Name.isEmpty())
        font.setFamily(o.Font.Name);
    if (o.Font.Size > 0)
        font.setPointSize(o.Font.Size);
    control_->setFont(font);
    // "No colour" comes back as invalid and leaves the palette alone.
    if (const QColor color = ToQColor(o.Font.Color); color.isValid()) {
        QPalette palette = control_->palette();
        palette.setColor(QPalette::Text, color);
        control_->setPalette(palette);
    }
}

void TJebSourceEditor::ApplyDefaultFont() {
    if (!control_)
        return;
    QFont font = control_->font();
    if (defaultFont_.ShownFont.Size > 0)
        font.setPointSize(defaultFont_.ShownFont.Size);
    control_->setFont(font);
    // Both aids exist whenever the control does, because SetUp makes them before it applies any
    // font.
    proposal_->SetFont(font);
    autoComplete_->SetFont(proposal_->Font());
}

// --- the editor-view interface ---

void TJebSourceEditor::GetViewName(QString& name) {
    name = QStringLiteral("SourceEditor");
}
void TJebSourceEditor::SetTempInfo(const TJebTempInfoRec& info) {
    workFolder_ = info.WorkFolder;
}
void TJebSourceEditor::AttachFindReplace(TJebEditorFindReplace* findReplace) {
    // Before a container is attached there is no text control to search, so the call is ignored
    // and the object is not remembered.
    if (!attached_)
        return;
    findReplace_ = findReplace;
    // In the source view the search runs on the text control itself.
    if (findReplace_)
        findReplace_->SetSourceEditor(Control());
}
QWidget* TJebSourceEditor::GetViewHandle() {
    return host_;
}
bool TJebSourceEditor::IsFocused() {
    return true;
}
bool TJebSourceEditor::HasPictures() {
    return Text().contains(QLatin1String("<img"), Qt::CaseSensitive);
}
// The height comes before the width here, the reverse of Qt's order, so take care with the
// arguments. The host and the control both fill the container from its upper left corner.
void TJebSourceEditor::SetBounds(int32_t height, int32_t width) {
    if (!attached_ || !control_)
        return;
    host_->setGeometry(0, 0, width, height);
    control_->setGeometry(0, 0, width, height);
    host_->update();
}
void TJebSourceEditor::SetFocus() {
    if (!attached_ || !control_)
        return;
    if (container_ && container_->isVisible() && container_->isEnabled() &&
        container_->focusPolicy() != Qt::NoFocus)
        container_->setFocus();
    if (!control_->hasFocus())
        control_->setFocus();
    if (control_->isEnabled() && control_->isVisible()) {
        // The completions are closed first and the focus is set once more after that, so the text
        // has it when the method ends.
        proposal_->CancelCompletion();
        autoComplete_->CancelCompletion();
        control_->setFocus();
    }
}
void TJebSourceEditor::ClosePopups() {
    if (proposal_ && proposal_->IsVisible()) {
        autoComplete_->CancelCompletion();
        proposal_->CancelCompletion();
    }
}
void TJebSourceEditor::ClosePopups2() {
    ClosePopups();
}
void TJebSourceEditor::ClearSelection() {}
void TJebSourceEditor::MoveCaret(int32_t where) {
    if (!control_)
        return;
    // Works on a copy of the cursor taken before selectAll, so the last line leaves a bare caret
    // at the start or the end and no selection. Values other than 0 and 1 change nothing.
    QTextCursor c = control_->textCursor();
    if (where == 0) {
        c.movePosition(QTextCursor::Start);
    } else if (where == 1) {
        control_->selectAll();
        c.movePosition(QTextCursor::End);
    } else {
        return;
    }
    control_->setTextCursor(c);
}
void TJebSourceEditor::GetHTML(QString& text, bool selectionOnly) {
    text = EscapeProcessingInstructions(selectionOnly ? SelectedText() : Html());
}
void TJebSourceEditor::GetPlainText(QString& text, bool selectionOnly) {
    // The source is the text of this view, so the plain text is the same as the HTML, tags
    // included.
    GetHTML(text, selectionOnly);
}
void TJebSourceEditor::SaveContentToImage(const QString&, int32_t, int32_t& result, int32_t) {
    // This view draws no picture; 2 is the code that the WYSIWYG view also uses when no picture
    // comes about.
    result = 2;
}
void TJebSourceEditor::GetDocumentText(QString&) {}
void TJebSourceEditor::LoadHTML(const QString&) {}
void TJebSourceEditor::NewDocument() {
    // Emptying the view for a new document is no edit, so the change handler must not hear of it.
    const QScopedValueRollback loading(loading_, true);
    SetText(QString());
}
void TJebSourceEditor::GetOpenFilter(QString& filter) {
    filter.clear();
}
bool TJebSourceEditor::ImportFile(const QString&, int32_t, bool) {
    return false;
}
bool TJebSourceEditor::InsertHTML(const QString& html, bool replaceWhole) {
    if (!control_)
        return false;
    try {
        // Replacing the whole text goes through SetText, which also ends the use of baseline_,
        // while the other way edits at the selection and can be undone.
        if (replaceWhole)
            SetText(html);
        else
            ReplaceSelection(html);
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcFenwyr) << "source view: inserting HTML failed:" << e.what();
        return false;
    }
}
void TJebSourceEditor::GetSaveFilter(QString& filter) {
    filter.clear();
}
bool TJebSourceEditor::ExportFile(const QString&, int32_t, bool, const QString&) {
    return false;
}
bool TJebSourceEditor::CanUndo() {
    return control_ && control_->document()->isUndoAvailable();
}
bool TJebSourceEditor::CanRedo() {
    return control_ && control_->document()->isRedoAvailable();
}
void TJebSourceEditor::Undo() {
    if (control_)
        control_->undo();
}
void TJebSourceEditor::Redo() {
    if (control_)
        control_->redo();
}
void TJebSourceEditor::Print() {}
int32_t TJebSourceEditor::PreviewGoToPage(int32_t, int32_t) {
    return -1;
}
void TJebSourceEditor::PrintPreview(QWidget*) {}
void TJebSourceEditor::ClosePrintPreview() {}
void TJebSourceEditor::PreparePrintPreview() {}
void TJebSourceEditor::SetPreviewSize(int32_t, int32_t) {}
void TJebSourceEditor::SetPreviewZoom(int32_t, int32_t) {}
void TJebSourceEditor::CutToClipboard() {
    if (control_)
        control_->cut();
}
void TJebSourceEditor::CopyToClipboard() {
    if (control_)
        control_->copy();
}
void TJebSourceEditor::PasteFromClipboard() {
    if (control_)
        control_->paste();
}
void TJebSourceEditor::ReloadDocument() {}
void TJebSourceEditor::SetAllCaps(bool on) {
    if (!control_)
        return;
    const QString text = SelectedText();
    QTextCursor c = control_->textCursor();
    const int start = c.selectionStart();
    // Switching off makes the text lower case; it does not bring back the earlier spelling. The
    // length can change, as a sharp s becomes "SS", so the selection below is measured on the new
    // text.
    const QString changed = on ? text.toUpper() : text.toLower();
    c.insertText(changed);
    c.setPosition(start);
    c.setPosition(start + static_cast<int>(changed.size()), QTextCursor::KeepAnchor);
    control_->setTextCursor(c);
}
// The formatting that has no form in this view has an empty body, as the view interface calls for
// the method.
void TJebSourceEditor::SetFontColor(int32_t) {}
void TJebSourceEditor::SetHighlightColor(int32_t) {}
void TJebSourceEditor::SetFontName(const QString&) {}
void TJebSourceEditor::SetFontSize(int32_t) {}
void TJebSourceEditor::ClearFormatting() {}
void TJebSourceEditor::RefreshFontState() {}
void TJebSourceEditor::RefreshParagraphState() {}
void TJebSourceEditor::IncreaseFontSize() {}
void TJebSourceEditor::DecreaseFontSize() {}
// Only switching on has an effect: the tags go around the selection, and switching off leaves
// those in the text alone. The other style setters that call Wrap follow the same rule.
void TJebSourceEditor::SetBold(bool on) {
    if (on)
        Wrap(QStringLiteral("<strong>"), QStringLiteral("</strong>"));
}
void TJebSourceEditor::SetItalic(bool on) {
    if (on)
        Wrap(QStringLiteral("<em>"), QStringLiteral("</em>"));
}
void TJebSourceEditor::SetUnderline(bool on) {
    if (on)
        Wrap(QStringLiteral("<span style=\"text-decoration: underline\">"),
             QStringLiteral("</span>"));
}
void TJebSourceEditor::SetStrikeOut(bool on) {
    if (on)
        Wrap(QStringLiteral("<del>"), QStringLiteral("</del>"));
}
void TJebSourceEditor::SetSuperScript(bool on) {
    if (on)
        Wrap(QStringLiteral("<sup>"), QStringLiteral("</sup>"));
}
void TJebSourceEditor::SetSubScript(bool on) {
    if (on)
        Wrap(QStringLiteral("<sub>"), QStringLiteral("</sub>"));
}
void TJebSourceEditor::ShowFontDialog() {}
void TJebSourceEditor::InsertDate() {
    ReplaceSelection(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}
void TJebSourceEditor::InsertTime() {
    ReplaceSelection(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
}
void TJebSourceEditor::InsertDateTime() {
    // The clock is read once, so that date and time belong together even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    ReplaceSelection(QLocale().toString(now.date(), QLocale::ShortFormat) + u' ' +
                     QLocale().toString(now.time(), QLocale::LongFormat));
}
void TJebSourceEditor::InsertHorizontalLine() {
    ReplaceSelection(QStringLiteral("<hr>"));
}
void TJebSourceEditor::InsertParagraph() {
    ReplaceSelection(QStringLiteral("<p></p>"));
}
void TJebSourceEditor::InsertSymbol() {}
void TJebSourceEditor::InsertLineBreak() {}
void TJebSourceEditor::ShowTableDialog() {}
void TJebSourceEditor::InsertTable(int32_t rows, int32_t columns) {
    // The test keeps the division below away from zero. No rows are allowed and give an empty
    // table.
    if (!attached_ || columns <= 0 || rows < 0)
        return;
    QString html = QStringLiteral(
        "<br><div><table border=\"1\" cellspacing=\"-1\" cellpadding=\"0\" unselectable=\"off\" "
        "width=\"450\">");
    // The width is divided in whole pixels: 4 columns get 112 each, which makes 448 of the 450.
    const QString cell = QStringLiteral("<td width=\"%1\">&nbsp;</td>").arg(450 / columns);
    for (int r = 0; r < rows; ++r)
        html +=
            QLatin1String("<tr valign=\"top\">") + cell.repeated(columns) + QLatin1String("</tr>");
    html += QLatin1String("</table></div><br>");
    ReplaceSelection(html);
}
void TJebSourceEditor::TableInsertColumnLeft() {}
void TJebSourceEditor::TableInsertColumnRight() {}
void TJebSourceEditor::TableInsertRowAbove() {}
void TJebSourceEditor::TableInsertRowBelow() {}
void TJebSourceEditor::TableDeleteColumns() {}
void TJebSourceEditor::TableDeleteRows() {}
void TJebSourceEditor::TableMergeCells() {}
void TJebSourceEditor::TableSplitCells() {}
void TJebSourceEditor::GetTableState(TJovTableCellState& state) {
    state = {0, 0, 0};
}
void TJebSourceEditor::SetTableCellAlignment(int32_t) {}
void TJebSourceEditor::AlignLeft() {}
void TJebSourceEditor::AlignCenter() {}
void TJebSourceEditor::AlignRight() {}
void TJebSourceEditor::AlignJustify() {}
void TJebSourceEditor::SetParagraphColor(int32_t) {}
void TJebSourceEditor::SetBlockColor(int32_t) {}
void TJebSourceEditor::ToggleBlockQuote() {
    Wrap(QStringLiteral("<blockquote>"), QStringLiteral("</blockquote>"));
}
void TJebSourceEditor::ShowParagraphDialog() {}
void TJebSourceEditor::ShowBorderDialog() {}
void TJebSourceEditor::ToggleBullets() {}
void TJebSourceEditor::ToggleNumbering() {}
void TJebSourceEditor::ShowListDialog() {}
void TJebSourceEditor::DecreaseIndent() {}
void TJebSourceEditor::IncreaseIndent() {}
int32_t TJebSourceEditor::GetParagraphCount() {
    return -1;
}
bool TJebSourceEditor::CheckSpelling() {
    return false;
}
bool TJebSourceEditor::ShowThesaurus() {
    return false;
}
bool TJebSourceEditor::GetMisspelledWordAtCaret(QString&, QStringList&) {
    return false;
}
void TJebSourceEditor::AddWordToDictionary(const QString&) {}
void TJebSourceEditor::AddAutoCorrection(const QString&, const QString&) {}
void TJebSourceEditor::IgnoreWord(const QString&) {}
void TJebSourceEditor::GetSelectedText(QString& text) {
    text = SelectedText();
}
void TJebSourceEditor::ShowFindDialog() {}
void TJebSourceEditor::ShowReplaceDialog() {}
void TJebSourceEditor::SelectAll() {
    if (control_)
        control_->selectAll();
}
void TJebSourceEditor::InsertText(const QString& text, bool newListItem) {
    // Source text has no list items of its own, so a new item is only a new line here.
    ReplaceSelection(newListItem ? u'\n' + text : text);
}
void TJebSourceEditor::InsertTextLine(const QString& text, bool withBreak, bool atEnd) {
    if (!atEnd) {
        InsertText(text, withBreak);
        return;
    }
    // appendPlainText already starts a new line in a text that is not empty, so withBreak gives an
    // empty line in between.
    if (control_)
        control_->appendPlainText(withBreak ? u'\n' + text : text);
}
void TJebSourceEditor::InsertFormattedText(const QString& text, const TJovFontInfoRec& font, bool) {
    // The name, the colour and the text go in with one arg call, so a "%2" within the text is not
    // taken for a place to fill.
    QString html = QStringLiteral(
                       "<font style=\"font-size: %1pt; font-family:%2; font-style:normal; "
                       "color:%3;\">%4</font>")
                       .arg(font.Size)
                       .arg(font.Name, HtmlColor(font.Color), text);
    auto wrap = [&html](const char* tag) {
        html = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), html);
    };
    // Each wrap goes around the result so far, so the last one is outermost: Style 3 gives em
    // around strong around font.
    if (font.Style & 1)
        wrap("strong");
    if (font.Style & 2)
        wrap("em");
    if (font.Style & 4)
        wrap("u");
    if (font.Style & 8)
        wrap("strike");
    if (font.Script == 1)
        wrap("sup");
    else if (font.Script == 2)
        wrap("sub");
    // The insertion replaces the selection, so the selected text is put in front again and the new
    // piece follows it.
    ReplaceSelection(SelectedText() + html);
}
void TJebSourceEditor::SetReadOnly(bool on) {
    if (control_)
        control_->setReadOnly(on);
}
// The calls on the intro flag, links, pictures and bookmarks do nothing in this view. The
// questions among them answer false and leave their arguments untouched, so a caller has to test
// the result before it reads them.
void TJebSourceEditor::SelectIntro() {}
void TJebSourceEditor::InsertIntroFlag() {}
void TJebSourceEditor::RemoveIntroFlag() {}
bool TJebSourceEditor::ToggleIntroFlag() {
    return false;
}
bool TJebSourceEditor::HasIntroFlag() {
    return false;
}
bool TJebSourceEditor::GetLinkInfo(TJovHyperlinkInfoRec&) {
    return false;
}
void TJebSourceEditor::ApplyLink(const TJovHyperlinkInfoRec&) {}
void TJebSourceEditor::RemoveLink() {}
bool TJebSourceEditor::GetPictureInfo(QString&, TJovArticlePictureRec&) {
    return false;
}
void TJebSourceEditor::InsertPicture(const TJovArticlePictureRec&, bool) {}
void TJebSourceEditor::SetPictureProperties(const TJovArticlePictureRec&) {}
void TJebSourceEditor::InsertEmoticon(const IPtr<IJovEmoticonInfo>&) {}
void TJebSourceEditor::InsertFlashMovie(const TJovFlashMovieRec&) {}
bool TJebSourceEditor::GetSelectedHTML(QString& html) {
    if (control_) {
        const QTextCursor c = control_->textCursor();
        // Taken by range, so the added breaks are left out. An empty selection gives an empty
        // string and the answer false.
        html = Html(c.selectionStart(), c.selectionEnd());
    }
    return !html.isEmpty();
}
void TJebSourceEditor::InsertEmbeddedMedia(const QString& html, bool) {
    ReplaceSelection(html);
}
bool TJebSourceEditor::GetBookmarkAtCaret(QString&) {
    return false;
}
void TJebSourceEditor::InsertBookmark(const QString&) {}
void TJebSourceEditor::RenameBookmark(const QString&, const QString&) {}
void TJebSourceEditor::DeleteBookmark(const QString&) {}
void TJebSourceEditor::GoToBookmark(const QString&) {}
void TJebSourceEditor::GetBookmarks(QStringList&) {}
void TJebSourceEditor::GetEditorOptions(TJovEditorOptionsRec& options) {
    options = editorOptions_;
}
void TJebSourceEditor::SetEditorOptions(const TJovEditorOptionsRec& options) {
    // Kept even without a control, and the flag makes SetUp apply the options once there is one.
    // SetDefaultFont works in the same way.
    editorOptions_ = options;
    editorOptionsSet_ = true;
    ApplyEditorOptions();
}
void TJebSourceEditor::GetDefaultFont(TJovDefaultFontRec& font) {
    font = defaultFont_;
}
void TJebSourceEditor::SetDefaultFont(const TJovDefaultFontRec& font) {
    defaultFont_ = font;
    defaultFontSet_ = true;
    ApplyDefaultFont();
}

void TJebSourceEditor::Reserved() {}
