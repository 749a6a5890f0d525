/*
 * Walks a text control or a list of text nodes word by word, stopping where the checker rejects a
 * word. FindNext makes the rejected word current, ReplaceCurrent changes it, and the next FindNext
 * resumes behind the word or its replacement. Each target keeps that place between calls, so a
 * replacement has an effect only while a word is current. The searches share FirstRejected, which
 * handles one block or node at a time. The control target works on the live document through a
 * cursor, while the other two keep a node index with a start and length.
 */
#include "KibSpellCheckTarget.h"

#include "JebHTMLProcessor.h"
#include "KibSpellChecker.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <functional>

namespace {

// The first rejected word of a text at or after a position.
bool FirstRejected(const TKibSpellChecker& checker, uint16_t options, QStringView text, int from,
                   int& start, int& length) {
    // The callback returns true to go on to the next word and false to stop. start and length are
    // written only on a hit, so callers must look at the result first. A word that begins before
    // from is passed over even if it reaches beyond it: with from 3, a word at 0 to 5 is not
    // checked.
    bool found = false;
    TKibSpellChecker::ForEachWord(text, options, [&](int s, int n) {
        if (s < from || !checker.IsMisspelled(text.mid(s, n), options))
            return true;
        found = true;
        start = s;
        length = n;
        return false;
    });
    return found;
}

bool InSkippedElement(const TJebHTMLNode* node) {
    // The walk starts at the parent and goes up to the root, so text nested deeper inside a
    // skipped element is caught too. The comparison is case-sensitive and relies on TagName()
    // giving lower-case names.
    for (const TJebHTMLNode* p = node->Parent(); p; p = p->Parent()) {
        const QStringView tag = p->TagName();
        if (tag == QLatin1String("script") || tag == QLatin1String("style") ||
            tag == QLatin1String("noscript") || tag == QLatin1String("xmp"))
            return true;
    }
    return false;
}

// Depth first, children in order, which gives the nodes in document order. Nodes that are neither
// text nor elements are passed over.
void CollectTextNodes(TJebHTMLNode* node, std::vector<TJebHTMLNode*>& into) {
    for (TJebHTMLNode* child : node->Children()) {
        if (child->Kind() == TJebHTMLNode::TKind::Text) {
            if (!InSkippedElement(child))
                into.push_back(child);
        } else if (child->IsElement()) {
            CollectTextNodes(child, into);
        }
    }
}

class TKibTextControlTarget : public TKibSpellCheckTarget {
public:
    TKibTextControlTarget(QWidget* control, QTextDocument* document,
                          std::function<QTextCursor()> getCursor,
                          std::function<void(const QTextCursor&)> setCursor)
        : control_(control),
          document_(document),
          getCursor_(std::move(getCursor)),
          setCursor_(std::move(setCursor)) {}

    bool FindNext(const TKibSpellChecker& checker, uint16_t options, QString& word) override {
        if (!control_)
            return false;
        for (QTextBlock block = document_->findBlock(position_); block.isValid();
             block = block.next()) {
            // Only the first block can start before position_. With position_ 12, a block at 10
            // gives 2, while the next block at 30 gives -18, raised to 0 to search it whole.
            const int from = qMax(0, position_ - block.position());
            int start = 0;
            int length = 0;
            if (!FirstRejected(checker, options, block.text(), from, start, length))
                continue;
            // Block offsets become document positions: a word at 4 of length 3 in a block at 10 is
            // selected from 14 to 17, and the next search starts at 17.
            current_ = QTextCursor(document_);
            current_.setPosition(block.position() + start);
            current_.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
            position_ = block.position() + start + length;
            setCursor_(current_);
            word = current_.selectedText();
            return true;
        }
        // This lies past the last block, so another call finds no block and returns false again.
        position_ = document_->characterCount();
        return false;
    }

    void ReplaceCurrent(const QString& text) override {
        if (!control_ || current_.isNull() || !current_.hasSelection())
            return;
        // Read before the insertion, which replaces the selection and leaves the cursor without
        // one. A second call therefore does nothing until a word is selected again.
        const int start = current_.selectionStart();
        current_.insertText(text);
        position_ = start + static_cast<int>(text.size());
        setCursor_(current_);
    }

    QString Context(int& wordStart, int& wordLength) const override {
        if (!control_ || current_.isNull())
            return {};
        const QTextBlock block = current_.block();
        wordStart = current_.selectionStart() - block.position();
        wordLength = current_.selectionEnd() - current_.selectionStart();
        return block.text();
    }

    QString WordAtCaret() override {
        if (!control_)
            return {};
        // The selection is made on a copy of the control's cursor, so the user sees no change
        // until ReplaceCurrent hands it back.
        current_ = getCursor_();
        if (!current_.hasSelection())
            current_.select(QTextCursor::WordUnderCursor);
        return current_.selectedText();
    }

private:
    // Becomes null when the widget is destroyed. The document pointer and both callbacks do not
    // notice that, so each method tests this first.
    QPointer<QWidget> control_;
    QTextDocument* document_;
    std::function<QTextCursor()> getCursor_;
    std::function<void(const QTextCursor&)> setCursor_;
    QTextCursor current_;
    int position_ = 0;
};

}  // namespace

std::unique_ptr<TKibSpellCheckTarget> NewTextControlTarget(QWidget* control) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        return std::make_unique<TKibTextControlTarget>(
            plain, plain->document(), [plain] { return plain->textCursor(); },
            [plain](const QTextCursor& c) { plain->setTextCursor(c); });
    }
    if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        return std::make_unique<TKibTextControlTarget>(
            rich, rich->document(), [rich] { return rich->textCursor(); },
            [rich](const QTextCursor& c) { rich->setTextCursor(c); });
    }
    return nullptr;
}

TKibTextNodesTarget::TKibTextNodesTarget(QStringList texts, TReplace replace, TShow show)
    : texts_(std::move(texts)), replace_(std::move(replace)), show_(std::move(show)) {}

bool TKibTextNodesTarget::FindNext(const TKibSpellChecker& checker, uint16_t options,
                                   QString& word) {
    // After a replacement length_ is that of the new text, so the new text is not checked again: a
    // word at 4 replaced by five letters resumes at 9.
    int from = start_ + length_;
    for (; node_ < texts_.size(); ++node_, from = 0) {
        const QString& text = texts_.at(node_);
        int start = 0;
        int length = 0;
        if (FirstRejected(checker, options, text, from, start, length)) {
            start_ = start;
            length_ = length;
            word = text.mid(start, length);
            if (show_)
                show_(node_, start_, length_);
            return true;
        }
        // No word is current in a node that was searched through, and the next node starts from 0.
        start_ = 0;
        length_ = 0;
    }
    return false;
}

void TKibTextNodesTarget::ReplaceCurrent(const QString& text) {
    if (node_ >= texts_.size() || length_ == 0)
        return;
    texts_[node_].replace(start_, length_, text);
    // The callback needs the old length to find the range to replace, so length_ changes only
    // afterwards. The own copy is changed as well, to keep later offsets in step with the page.
    if (replace_)
        replace_(node_, start_, length_, text);
    length_ = static_cast<int>(text.size());
}

QString TKibTextNodesTarget::Context(int& wordStart, int& wordLength) const {
    if (node_ >= texts_.size())
        return {};
    wordStart = start_;
    wordLength = length_;
    return texts_.at(node_);
}

QString TKibTextNodesTarget::WordAtCaret() {
    if (node_ >= texts_.size() || length_ == 0)
        return {};
    return texts_.at(node_).mid(start_, length_);
}

TKibHTMLDocumentTarget::TKibHTMLDocumentTarget(TJebHTMLProcessor& processor) {
    // The pointers are collected once and not owned, so these nodes must stay alive while the
    // target is in use. Without a root the list stays empty and FindNext returns false.
    if (TJebHTMLNode* root = processor.DocumentElement())
        CollectTextNodes(root, nodes_);
}

bool TKibHTMLDocumentTarget::FindNext(const TKibSpellChecker& checker, uint16_t options,
                                      QString& word) {
    int from = start_ + length_;
    for (; node_ < nodes_.size(); ++node_, from = 0) {
        // Read where it lies: only a rejected word is copied out.
        const QStringView text = nodes_[node_]->Text();
        int start = 0;
        int length = 0;
        if (FirstRejected(checker, options, text, from, start, length)) {
            start_ = start;
            length_ = length;
            word = text.mid(start, length).toString();
            return true;
        }
        start_ = 0;
        length_ = 0;
    }
    return false;
}

void TKibHTMLDocumentTarget::ReplaceCurrent(const QString& text) {
    if (node_ >= nodes_.size() || length_ == 0)
        return;
    TJebHTMLNode* node = nodes_[node_];
    // Text() is only a view, so the change is made on a copy and then set as the node's whole
    // text.
    QString changed = node->Text().toString();
    changed.replace(start_, length_, text);
    node->SetText(changed);
    length_ = static_cast<int>(text.size());
}

QString TKibHTMLDocumentTarget::Context(int& wordStart, int& wordLength) const {
    if (node_ >= nodes_.size())
        return {};
    wordStart = start_;
    wordLength = length_;
    return nodes_[node_]->Text().toString();
}

QString TKibHTMLDocumentTarget::WordAtCaret() {
    // A document without a window has no caret: the current word, if any.
    if (node_ >= nodes_.size() || length_ == 0)
        return {};
    return nodes_[node_]->Text().mid(start_, length_).toString();
}
