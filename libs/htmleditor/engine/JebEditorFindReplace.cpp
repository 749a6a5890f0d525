/*
 * Find, find-next and replace run on one of two views, picked by htmlMode_: the page, reached
 * through calls to the editing kit, or the plain-text control, reached through QTextCursor. Find
 * stores its text and options in lastText_ and last_, which find-next, the miss code and the case
 * rule read back. For the page the last hit is a pair of text offsets, -1 for none; in the source
 * view the control's own cursor holds the place. Replace builds on find, except that replacing all
 * in the source view rewrites the whole text in one pass.
 */
#include "JebEditorFindReplace.h"

#include "FenwyrLog.h"
#include "JebHTMLKitRunner.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QWebEnginePage>

namespace {

// Letter case is ignored here even when the search itself respects it, so "Cat" after "cat" goes
// on from the last place instead of starting over.
bool Fresh(const QString& text, const QString& last, const TJovFindOptionsRec& options) {
    return options.NewSearch != 0 || text.compare(last, Qt::CaseInsensitive) != 0;
}

// The signed hit count for the kit's find call: -1 for direction 0, 1 for direction 1 and 0 for
// any other value.
int CountFor(uint8_t direction) {
    return direction == 0 ? -1 : (direction == 1 ? 1 : 0);
}

}  // namespace

void TJebEditorFindReplace::SetHTMLMode(bool value) {
    htmlMode_ = value;
    if (!htmlMode_)
        return;
    const QVariantMap selection = KitSelection();
    if (selection.isEmpty())
        return;
    // Taking over the page's selection lets a replace right after the switch act on it, since
    // ReplaceCurrentInDocument works on these offsets.
    rangeStart_ = selection.value(QStringLiteral("start")).toInt();
    rangeEnd_ = selection.value(QStringLiteral("end")).toInt();
}

void TJebEditorFindReplace::SetDocument(QWebEnginePage* page) {
    page_ = page;
    // The offsets belong to one document, so another page must start without a hit.
    rangeStart_ = rangeEnd_ = -1;
}

void TJebEditorFindReplace::SetSourceEditor(QPlainTextEdit* editor) {
    source_ = editor;
}

TJebEditorFindReplace& TJebEditorFindReplace::SetReplacing(bool value) {
    replacing_ = value;
    return *this;
}

int TJebEditorFindReplace::Find(const QString& text, const TJovFindOptionsRec& options) {
    return htmlMode_ ? FindInDocument(text, options) : FindInSource(text, options);
}

int TJebEditorFindReplace::FindNext() {
    return htmlMode_ ? FindNextInDocument() : FindNextInSource();
}

int TJebEditorFindReplace::Replace(const QString& search, const QString& replacement, int& count,
                                   const TJovFindOptionsRec& options) {
    return htmlMode_ ? ReplaceInDocument(search, replacement, count, options)
                     : ReplaceInSource(search, replacement, count, options);
}

// Without a page the result is an invalid QVariant, which the callers read as an empty map, an
// empty string or false.
QVariant TJebEditorFindReplace::Kit(const char* name, const QVariantList& args) const {
    if (!page_)
        return {};
    return RunJebKit(page_, JebKitCall(name, args));
}

QVariantMap TJebEditorFindReplace::KitSelection() const {
    return Kit("selection").toMap();
}

bool TJebEditorFindReplace::SameText(const QString& selected, const QString& search) const {
    // Letter case counts when the search asked for it.
    return selected.compare(search, last_.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// The presence test leaves WholeWord out: a downward whole-word search for "cat" in a text that
// holds just "concat" gives 3, not 1.
int TJebEditorFindReplace::MissCode(const QString& whole) const {
    const bool present =
        whole.contains(lastText_, last_.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (!present)
        return 1;
    return last_.Direction == 0 ? 2 : (last_.Direction == 1 ? 3 : 1);
}

// On a miss the range of the previous hit stays as it was.
int TJebEditorFindReplace::SearchDocument(int start, int end) {
    const QVariantList hit = Kit("find", {lastText_, start, end, CountFor(last_.Direction),
                                          last_.WholeWord != 0, last_.MatchCase != 0})
                                 .toList();
    if (hit.size() == 2) {
        rangeStart_ = hit[0].toInt();
        rangeEnd_ = hit[1].toInt();
        return 0;
    }
    return MissCode(Kit("innerText").toString());
}

int TJebEditorFindReplace::FindInDocument(const QString& text, const TJovFindOptionsRec& options) {
    if (text.isEmpty() || !page_)
        return 1;
    // Must be worked out before lastText_ is overwritten below.
    const bool fresh = Fresh(text, lastText_, options);
    if (fresh) {
        rangeStart_ = rangeEnd_ = -1;
        replacing_ = false;
    }
    // A continued search, or one with Origin 1, starts from what is selected in the page now, so a
    // caret moved since the last hit counts. A missing selection reads as -1 and falls back to the
    // whole text.
    if (!fresh || options.Origin == 1) {
        const QVariantMap selection = KitSelection();
        rangeStart_ = selection.value(QStringLiteral("start"), -1).toInt();
        rangeEnd_ = selection.value(QStringLiteral("end"), -1).toInt();
    }
    // A continued search collapses the range to one edge: after a hit at 10..13 it is 13..13
    // downwards and 10..10 upwards, so the same hit is not returned again.
    int start = rangeStart_;
    int end = rangeEnd_;
    if (start < 0) {
        // In a text of 50 characters, direction 0 starts from 50..50, direction 1 from 0..0, and
        // any other direction covers 0..50.
        const int length = static_cast<int>(Kit("text").toString().size());
        start = options.Direction == 0 ? length : 0;
        end = options.Direction == 1 ? 0 : length;
    } else if (!fresh) {
        // Past the previous hit.
        if (options.Direction == 0)
            end = start;
        else if (options.Direction == 1)
            start = end;
    }
    // Stored before SearchDocument, which takes its text and options from these members.
    lastText_ = text;
    last_ = options;
    lastReplacement_.clear();
    return SearchDocument(start, end);
}

int TJebEditorFindReplace::FindNextInDocument() {
    if (lastText_.isEmpty())
        return 4;
    if (!page_)
        return 1;
    const QVariantMap selection = KitSelection();
    int start = selection.value(QStringLiteral("start"), 0).toInt();
    int end = selection.value(QStringLiteral("end"), 0).toInt();
    const int step = last_.Direction == 0 ? -1 : (last_.Direction == 1 ? 1 : 0);
    // The selection moves by one character: 10..13 becomes 11..14 downwards and 9..12 upwards.
    // qMax keeps 0..0 from going below zero.
    start = qMax(0, start + step);
    end = qMax(start, end + step);
    return SearchDocument(start, end);
}

bool TJebEditorFindReplace::ReplaceCurrentInDocument(const QString& search,
                                                     const QString& replacement) {
    if (rangeStart_ < 0)
        return false;
    // The page may have been edited since the hit, so the text at the stored range is read again
    // and compared before it is replaced.
    const QString current = Kit("text").toString().mid(rangeStart_, rangeEnd_ - rangeStart_);
    if (!SameText(current, search))
        return false;
    Kit("select", {rangeStart_, rangeEnd_});
    if (!Kit("setSelectionText", {replacement}).toBool())
        return false;
    // The range collapses behind the new text: "ab" put in at 5..8 leaves 7..7, where the next
    // downward search begins.
    rangeEnd_ = rangeStart_ + static_cast<int>(replacement.size());
    rangeStart_ = rangeEnd_;
    Kit("select", {rangeEnd_, rangeEnd_});
    return true;
}

// The options are a copy because the loop below changes Origin.
int TJebEditorFindReplace::ReplaceInDocument(const QString& search, const QString& replacement,
                                             int& count, TJovFindOptionsRec options) {
    replacing_ = true;
    count = 0;
    // SameText reads last_, which still holds the previous search's options at this point.
    last_.MatchCase = options.MatchCase;
    if (!options.ReplaceAll) {
        // If the stored range does not hold the search text, count stays 0 and the call amounts to
        // a find.
        if (ReplaceCurrentInDocument(search, replacement))
            count = 1;
        const int code = FindInDocument(search, options);
        // FindInDocument can clear replacing_ and lastReplacement_, so both are set after it.
        replacing_ = true;
        lastReplacement_ = replacement;
        return code;
    }
    int code = FindInDocument(search, options);
    // A replacement that holds the search text must not be found again.
    int guard = static_cast<int>(Kit("text").toString().size()) + 1;
    // The guard allows one round per character of the starting text plus one, so the loop ends
    // even if rounds replace nothing.
    while (code == 0 && guard-- > 0) {
        if (ReplaceCurrentInDocument(search, replacement))
            ++count;
        // With Origin 1 even a new search begins at the caret left behind the last replacement,
        // not at the edge of the text.
        options.Origin = 1;
        code = FindInDocument(search, options);
    }
    replacing_ = true;
    lastReplacement_ = replacement;
    return code;
}

QTextDocument::FindFlags TJebEditorFindReplace::SourceFlags() const {
    QTextDocument::FindFlags flags;
    if (last_.Direction == 0)
        flags |= QTextDocument::FindBackward;
    if (last_.MatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (last_.WholeWord)
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

int TJebEditorFindReplace::SearchSource(bool entireScope) {
    // This is a copy of the control's cursor, so a miss leaves the visible selection alone.
    QTextCursor from = source_->textCursor();
    if (entireScope)
        from.movePosition(last_.Direction == 0 ? QTextCursor::End : QTextCursor::Start);
    const QTextCursor hit = source_->document()->find(lastText_, from, SourceFlags());
    if (!hit.isNull()) {
        source_->setTextCursor(hit);
        return 0;
    }
    return MissCode(source_->toPlainText());
}

int TJebEditorFindReplace::FindInSource(const QString& text, const TJovFindOptionsRec& options) {
    if (text.isEmpty() || !source_)
        return 1;
    const bool fresh = Fresh(text, lastText_, options);
    if (fresh)
        replacing_ = false;
    lastText_ = text;
    last_ = options;
    return SearchSource(fresh && options.Origin != 1);
}

int TJebEditorFindReplace::FindNextInSource() {
    if (lastText_.isEmpty())
        return 4;
    if (!source_)
        return 1;
    return SearchSource(false);
}

int TJebEditorFindReplace::ReplaceInSource(const QString& search, const QString& replacement,
                                           int& count, const TJovFindOptionsRec& options) {
    replacing_ = true;
    count = 0;
    if (!source_)
        return 1;
    last_.MatchCase = options.MatchCase;
    if (!options.ReplaceAll) {
        QTextCursor cursor = source_->textCursor();
        if (cursor.hasSelection() && SameText(cursor.selectedText(), search)) {
            const int start = cursor.selectionStart();
            // Inserting takes the place of the selection. The new text is then selected, as 4..9
            // when "tiger" replaces "cat" at 4, so the find below goes on from its edge and does
            // not match inside it.
            cursor.insertText(replacement);
            cursor.setPosition(start);
            cursor.setPosition(start + static_cast<int>(replacement.size()),
                               QTextCursor::KeepAnchor);
            source_->setTextCursor(cursor);
            count = 1;
        }
        const int code = FindInSource(search, options);
        replacing_ = true;
        return code;
    }
    // Escaping makes the search text literal: "a.b" does not match "axb".
    QString pattern = QRegularExpression::escape(search);
    // Lookarounds, unlike a word boundary, also work for text that ends in a non-word character,
    // such as "C++".
    if (options.WholeWord)
        pattern = QStringLiteral("(?<!\\w)%1(?!\\w)").arg(pattern);
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.MatchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression expression(pattern, flags);
    const QString original = source_->toPlainText();
    QString text;
    qsizetype done = 0;
    for (auto it = expression.globalMatch(original); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Matches come from the original text, so inserted text is not searched. For "a cat b" and
        // "dog" the pieces are "a ", "dog" and, after the loop, " b".
        text += QStringView(original).mid(done, match.capturedStart() - done);
        text += replacement;
        done = match.capturedEnd();
        ++count;
    }
    text += QStringView(original).mid(done);
    // One editing step, so that a single undo brings the text back.
    QTextCursor cursor(source_->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    // Kept so that find-next can go on with this text. The result is 1 whatever count holds, as no
    // hit is selected.
    lastText_ = search;
    last_ = options;
    return 1;
}
