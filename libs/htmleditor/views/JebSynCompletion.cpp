/*
 * Offers completion in a plain text editor in two ways. The proposal shows a list window that
 * filters itself by the text between a remembered start position and the caret, and replaces that
 * text with the chosen item. The auto-complete class uses a proposal of its own to pick a key,
 * then puts a whole template in the key's place. Keys arrive through an event filter before the
 * editor sees them, and caret moves arrive through a signal afterwards, so the filter steers the
 * list and the signal keeps it in step with the text.
 */
#include "JebSynCompletion.h"

#include "FenwyrLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

// A file that cannot be opened gives an empty list and a log entry. Empty lines at the end are
// dropped but those in between are kept: "a\n\nb\n" gives a, an empty line and b.
QStringList ReadCompletionList(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFenwyr) << "completion list missing:" << resource;
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TJebSynCompletionProposal::TJebSynCompletionProposal(QPlainTextEdit* editor)
    : QObject(editor), editor_(editor), list_(new QListWidget(editor)), timer_(new QTimer(this)) {
    // The flags make the list a window of its own, though still a child of the editor. Without
    // focus it leaves the typing to the editor, and the keys come through the event filter
    // instead.
    list_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    list_->setAttribute(Qt::WA_ShowWithoutActivating);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setObjectName(QStringLiteral("CompletionList"));
    list_->resize(260, 180);
    list_->hide();
    timer_->setSingleShot(true);
    timer_->setInterval(100);
    // The list may have been opened by the shortcut while the timer ran; it is then left as it is.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!IsVisible())
            ActivateCompletion();
    });
    connect(list_, &QListWidget::itemClicked, this, [this] { CompleteCurrent(); });
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, [this] { EditorChanged(); });
    editor_->installEventFilter(this);
}

TJebSynCompletionProposal::~TJebSynCompletionProposal() = default;

void TJebSynCompletionProposal::SetTimerInterval(int ms) {
    timer_->setInterval(ms);
}

void TJebSynCompletionProposal::SetFont(const QFont& font) {
    list_->setFont(font);
}

QFont TJebSynCompletionProposal::Font() const {
    return list_->font();
}

bool TJebSynCompletionProposal::IsVisible() const {
    return list_->isVisible();
}

QWidget* TJebSynCompletionProposal::Window() const {
    return list_;
}

// Returns the rows of the last filtering. Closing hides the list without clearing it, so there can
// be rows even when nothing is on screen.
QStringList TJebSynCompletionProposal::VisibleItems() const {
    QStringList shown;
    for (int i = 0; i < list_->count(); ++i)
        shown.append(list_->item(i)->text());
    return shown;
}

// Just the first trigger character counts here. If it is < and stands at 4 with the caret at 5,
// the start is 4 and the text is <, so the item replaces the character too. Otherwise the start is
// the caret and the text is empty, which lets the whole list through.
void TJebSynCompletionProposal::GetCompletionStart(int& startPosition, QString& text) const {
    const QTextCursor caret = editor_->textCursor();
    const int position = caret.position();
    const int column = caret.positionInBlock();
    const QString line = caret.block().text();
    if (column > 0 && !triggerChars_.isEmpty() && line.at(column - 1) == triggerChars_.at(0)) {
        startPosition = position - 1;
        text = line.at(column - 1);
        return;
    }
    startPosition = position;
    text.clear();
}

void TJebSynCompletionProposal::ActivateCompletion() {
    // Checked again here because the editor can become read-only between the key press and the
    // timeout.
    if (editor_->isReadOnly())
        return;
    int start = 0;
    QString text;
    GetCompletionStart(start, text);
    Execute(start, text);
}

void TJebSynCompletionProposal::Execute(int startPosition, const QString& current) {
    // Both values must be set before Refilter, which filters by current_, and start_ is what
    // Complete later replaces from.
    start_ = startPosition;
    current_ = current;
    Refilter();
    if (list_->count() == 0)
        return;
    const QRect caret = editor_->cursorRect();
    // The list is a top-level window, so it needs screen coordinates.
    list_->move(editor_->viewport()->mapToGlobal(caret.bottomLeft()));
    list_->show();
    list_->raise();
    if (onShow_)
        onShow_();
    if (onExecute_)
        onExecute_();
}

void TJebSynCompletionProposal::CancelCompletion() {
    // A pending timer is stopped even when the list is hidden, or it would open the list after the
    // cancel. The close handler runs just when a visible list was hidden.
    timer_->stop();
    if (!list_->isVisible())
        return;
    list_->hide();
    if (onClose_)
        onClose_();
}

// An empty current_ matches every item. Selecting the first row lets Enter work without an arrow
// key.
void TJebSynCompletionProposal::Refilter() {
    list_->clear();
    for (const QString& item : items_) {
        if (item.startsWith(current_, Qt::CaseInsensitive))
            list_->addItem(item);
    }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
}

void TJebSynCompletionProposal::EditorChanged() {
    // Complete moves the caret itself while it inserts; completing_ keeps that from filtering or
    // closing the list midway.
    if (completing_ || !list_->isVisible())
        return;
    const QTextCursor caret = editor_->textCursor();
    QTextCursor startCursor(editor_->document());
    // Deleting text can leave start_ past the end, so it is clamped to the last valid position. In
    // that case the caret is also before start_, so the list closes before start_ is used
    // unclamped below.
    startCursor.setPosition(qMin(start_, editor_->document()->characterCount() - 1));
    if (caret.position() < start_ || caret.blockNumber() != startCursor.blockNumber()) {
        CancelCompletion();
        return;
    }
    QTextCursor span(editor_->document());
    span.setPosition(start_);
    span.setPosition(caret.position(), QTextCursor::KeepAnchor);
    current_ = span.selectedText();
    // A character that ends a token closes the list and leaves the typed text as it is.
    if (!current_.isEmpty() && endOfToken_.contains(current_.back())) {
        CancelCompletion();
        return;
    }
    Refilter();
    if (list_->count() == 0)
        CancelCompletion();
}

void TJebSynCompletionProposal::CompleteCurrent() {
    if (QListWidgetItem* item = list_->currentItem())
        Complete(item->text());
    else
        CancelCompletion();
}

// A handler that returns true has done the insertion itself. Otherwise the text from start_ to the
// caret is replaced: with <ta from 4 to 7 and the item <table>, the caret ends at 11.
void TJebSynCompletionProposal::Complete(const QString& item) {
    completing_ = true;
    const bool done = onComplete_ && onComplete_(item);
    if (!done) {
        QTextCursor c = editor_->textCursor();
        const int caret = c.position();
        // The edit block makes removal and insertion a single undo step.
        c.beginEditBlock();
        c.setPosition(start_);
        c.setPosition(caret, QTextCursor::KeepAnchor);
        c.insertText(item);
        c.endEditBlock();
        editor_->setTextCursor(c);
    }
    completing_ = false;
    CancelCompletion();
}

// Returns true for keys the list has used up, so that Enter and Tab do not also reach the editor
// as text.
bool TJebSynCompletionProposal::HandleOpenKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const int step = key == Qt::Key_Up       ? -1
                             : key == Qt::Key_Down   ? 1
                             : key == Qt::Key_PageUp ? -8
                                                     : 8;
            // The row stops at either end instead of wrapping. With five rows and row 2 current,
            // PageDown asks for 10 and gets 4.
            const int row = qBound(0, list_->currentRow() + step, list_->count() - 1);
            list_->setCurrentRow(row);
            return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CompleteCurrent();
            return true;
        case Qt::Key_Escape:
            CancelCompletion();
            return true;
        default:
            return false;
    }
}

bool TJebSynCompletionProposal::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (list_->isVisible()) {
        if (HandleOpenKey(key->key()))
            return true;
        // Other keys are reported but still go on to the editor, whose caret move then refilters
        // the list.
        if (onKeyPress_ && !key->text().isEmpty())
            onKeyPress_(list_, key->text().at(0));
    } else if (!shortCut_.isEmpty() && QKeySequence(key->keyCombination()) == shortCut_) {
        // Ask for the whole list at the caret, whatever word it is in.
        Execute(editor_->textCursor().position(), QString());
        return true;
    }
    // The filter runs before the editor has inserted the character. The delay gives it time to do
    // so, since GetCompletionStart looks for the character in the text. Another trigger key
    // restarts the wait.
    if (!key->text().isEmpty() && triggerChars_.contains(key->text().at(0)) &&
        !editor_->isReadOnly())
        timer_->start();
    return false;
}

TJebSynAutoComplete::TJebSynAutoComplete(QPlainTextEdit* editor)
    : QObject(editor), editor_(editor), proposal_(editor) {
    // Returning true suppresses the proposal's own insertion, which would put in the bare key.
    // With the caret at 12 and tab typed so far, expansion starts at 9.
    proposal_.SetOnComplete([this](const QString& key) {
        QTextCursor c = editor_->textCursor();
        const int caret = c.position();
        const QString before = proposal_.CurrentString();
        Expand(caret - static_cast<int>(before.size()), key);
        return true;
    });
}

// A line without a leading = is a key, and the = lines after it are its template. The lines ul,
// =<ul> and =|</ul> give "<ul>\n|</ul>". Template lines before the first key are ignored, and an
// empty line does not end the current key.
void TJebSynAutoComplete::SetAutoCompleteList(const QStringList& lines) {
    keys_.clear();
    templates_.clear();
    QString key;
    for (const QString& line : lines) {
        if (line.startsWith(u'=')) {
            if (key.isEmpty())
                continue;
            QString& expansion = templates_[key];
            // Null means that no template line has been added yet, so the first one gets no
            // newline before it.
            if (!expansion.isNull())
                expansion += u'\n';
            expansion += line.mid(1);
            continue;
        }
        if (line.isEmpty())
            continue;
        key = line;
        keys_.append(key);
        // A repeated key starts over with an empty template, so its last definition counts, though
        // the key is listed twice.
        templates_.insert(key, QString());
    }
    proposal_.SetItems(keys_);
}

void TJebSynAutoComplete::SetFont(const QFont& font) {
    proposal_.SetFont(font);
}

void TJebSynAutoComplete::SetOnExecute(TJebSynCompletionProposal::TNotifyEvent e) {
    proposal_.SetOnExecute(std::move(e));
}

QWidget* TJebSynAutoComplete::GetWindowHandle() const {
    return proposal_.Window();
}

// Walks left from the caret to a space or angle bracket to find the key. In <p>ta with the caret
// at column 5 it stops at 3 and finds ta. An exact match, case included, expands at once; anything
// else opens the list filtered by that text.
void TJebSynAutoComplete::Execute() {
    const QTextCursor caret = editor_->textCursor();
    const QString line = caret.block().text();
    int column = caret.positionInBlock();
    while (column > 0) {
        const QChar c = line.at(column - 1);
        if (c.isSpace() || c == u'<' || c == u'>')
            break;
        --column;
    }
    const QString key = line.mid(column, caret.positionInBlock() - column);
    const int start = caret.position() - static_cast<int>(key.size());
    if (templates_.contains(key)) {
        Expand(start, key);
        return;
    }
    proposal_.Execute(start, key);
}

// The first | in the template marks where the caret goes and is not inserted. For "<ul>\n|</ul>"
// at start 9 the mark is 5, so the caret ends at 14; a newline counts as one position in the
// document. Without a mark the caret stays behind the inserted text.
void TJebSynAutoComplete::Expand(int start, const QString& key) {
    QString text = templates_.value(key);
    const auto mark = text.indexOf(u'|');
    if (mark >= 0)
        text.remove(mark, 1);
    QTextCursor c = editor_->textCursor();
    const int caret = c.position();
    c.beginEditBlock();
    c.setPosition(start);
    c.setPosition(caret, QTextCursor::KeepAnchor);
    c.insertText(text);
    c.endEditBlock();
    if (mark >= 0)
        c.setPosition(start + static_cast<int>(mark));
    // The edits were made through a copy of the cursor, so it has to be set back for the editor to
    // show the new caret.
    editor_->setTextCursor(c);
}
