#pragma once

// What an interactive check walks through: the words of a text control, or
// the text of an HTML document (text nodes only, never tags, attribute
// values, scripts, style sheets or comments).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TJebHTMLNode;
class TJebHTMLProcessor;
class TKibSpellChecker;

class TKibSpellCheckTarget {
public:
    virtual ~TKibSpellCheckTarget() = default;

    // Moves to the next word after the current one that the checker rejects
    // under the options; false at the end.
    virtual bool FindNext(const TKibSpellChecker& checker, uint16_t options, QString& word) = 0;
    // Replaces the current word.
    virtual void ReplaceCurrent(const QString& text) = 0;
    // The text around the current word, and where the word lies in it.
    virtual QString Context(int& wordStart, int& wordLength) const = 0;
    // Makes the word at the caret (or the selection) current; empty when
    // there is none.
    virtual QString WordAtCaret() = 0;
    // The check is over: changes go back where they belong.
    virtual void Finish() {}
};

// A widget that is checked through a target of its own (a view that keeps
// its document elsewhere).
class IKibSpellCheckTargetProvider {
public:
    [[nodiscard]] virtual std::unique_ptr<TKibSpellCheckTarget> NewSpellCheckTarget() = 0;

protected:
    ~IKibSpellCheckTargetProvider() = default;
};

// A QPlainTextEdit or QTextEdit; null for any other widget.
[[nodiscard]] std::unique_ptr<TKibSpellCheckTarget> NewTextControlTarget(QWidget* control);

// Text nodes that live elsewhere (a shown page): their texts, in document
// order and without those of scripts and style sheets, and what a change or
// the word found does there.
class TKibTextNodesTarget : public TKibSpellCheckTarget {
public:
    using TReplace = std::function<void(int node, int start, int length, const QString& text)>;
    using TShow = std::function<void(int node, int start, int length)>;

    TKibTextNodesTarget(QStringList texts, TReplace replace, TShow show);

    bool FindNext(const TKibSpellChecker& checker, uint16_t options, QString& word) override;
    void ReplaceCurrent(const QString& text) override;
    QString Context(int& wordStart, int& wordLength) const override;
    QString WordAtCaret() override;

private:
    QStringList texts_;
    TReplace replace_;
    TShow show_;
    int node_ = 0;
    int start_ = 0;
    int length_ = 0;
};

class TKibHTMLDocumentTarget : public TKibSpellCheckTarget {
public:
    // The processor must outlive the target.
    explicit TKibHTMLDocumentTarget(TJebHTMLProcessor& processor);

    bool FindNext(const TKibSpellChecker& checker, uint16_t options, QString& word) override;
    void ReplaceCurrent(const QString& text) override;
    QString Context(int& wordStart, int& wordLength) const override;
    QString WordAtCaret() override;

private:
    std::vector<TJebHTMLNode*> nodes_;
    size_t node_ = 0;
    int start_ = 0;
    int length_ = 0;
};
