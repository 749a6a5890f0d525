#pragma once

// The completion aids of the source view: a list of tags, CSS properties and
// script words that drops down at "<" or Shift+Space, and HTML templates
// expanded from the word before the caret.

#include <QFont>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QStringList>
#include <functional>

class QListWidget;
class QPlainTextEdit;
class QTimer;
class QWidget;

// Lines of a completion list resource; empty when it is missing.
[[nodiscard]] QStringList ReadCompletionList(const QString& resource);

class TJebSynCompletionProposal : public QObject {
public:
    using TKeyPressEvent = std::function<void(QWidget* window, QChar key)>;
    using TNotifyEvent = std::function<void()>;
    // Takes the chosen item; true when it did the insertion itself.
    using TCompleteEvent = std::function<bool(const QString& item)>;

    explicit TJebSynCompletionProposal(QPlainTextEdit* editor);
    ~TJebSynCompletionProposal() override;

    void SetItems(const QStringList& items) { items_ = items; }
    void SetTriggerChars(const QString& chars) { triggerChars_ = chars; }
    void SetEndOfTokenChr(const QString& chars) { endOfToken_ = chars; }
    void SetTimerInterval(int ms);
    void SetShortCut(const QKeySequence& key) { shortCut_ = key; }
    void SetFont(const QFont& font);
    [[nodiscard]] QFont Font() const;

    void SetOnKeyPress(TKeyPressEvent e) { onKeyPress_ = std::move(e); }
    void SetOnShow(TNotifyEvent e) { onShow_ = std::move(e); }
    void SetOnClose(TNotifyEvent e) { onClose_ = std::move(e); }
    void SetOnExecute(TNotifyEvent e) { onExecute_ = std::move(e); }
    void SetOnComplete(TCompleteEvent e) { onComplete_ = std::move(e); }

    // Opens the list for the text before the caret (the code kind); not
    // while the editor is read-only.
    void ActivateCompletion();
    // Opens the list with the completion starting at a position of the
    // editor, filtered by the text from there to the caret.
    void Execute(int startPosition, const QString& current);
    // Start (a document position) and text of the completion at the caret.
    void GetCompletionStart(int& startPosition, QString& text) const;
    void CancelCompletion();

    [[nodiscard]] bool IsVisible() const;
    [[nodiscard]] QWidget* Window() const;
    [[nodiscard]] QString CurrentString() const { return current_; }
    [[nodiscard]] QStringList VisibleItems() const;
    // Completes with the item under the cursor of the list.
    void CompleteCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleOpenKey(int key);
    void EditorChanged();
    void Refilter();
    void Complete(const QString& item);

    QPlainTextEdit* editor_;
    QListWidget* list_;
    QTimer* timer_;
    QStringList items_;
    QString triggerChars_;
    QString endOfToken_;
    QKeySequence shortCut_;
    QString current_;
    int start_ = 0;
    bool completing_ = false;
    TKeyPressEvent onKeyPress_;
    TNotifyEvent onShow_;
    TNotifyEvent onClose_;
    TNotifyEvent onExecute_;
    TCompleteEvent onComplete_;
};

// Templates: a key line, then the lines of its expansion, each starting with
// "="; a "|" marks where the caret goes.
class TJebSynAutoComplete : public QObject {
public:
    explicit TJebSynAutoComplete(QPlainTextEdit* editor);

    void SetAutoCompleteList(const QStringList& lines);
    [[nodiscard]] QStringList Keys() const { return keys_; }
    [[nodiscard]] QString Expansion(const QString& key) const { return templates_.value(key); }
    void SetShortCut(const QKeySequence& key) { shortCut_ = key; }
    [[nodiscard]] QKeySequence ShortCut() const { return shortCut_; }
    void SetFont(const QFont& font);
    void SetOnExecute(TJebSynCompletionProposal::TNotifyEvent e);
    [[nodiscard]] QWidget* GetWindowHandle() const;
    [[nodiscard]] TJebSynCompletionProposal& Proposal() { return proposal_; }

    // Expands the key before the caret; with no exact key, lists the keys
    // that start with it.
    void Execute();
    void CancelCompletion() { proposal_.CancelCompletion(); }

private:
    void Expand(int start, const QString& key);

    QPlainTextEdit* editor_;
    TJebSynCompletionProposal proposal_;
    QKeySequence shortCut_;
    QStringList keys_;
    QHash<QString, QString> templates_;
};
