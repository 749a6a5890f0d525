/*
 * Both classes follow one pattern: the owner sets the callbacks, calls a method that fills the
 * dialog, and reads the state back through the const getters. Neither class looks words up or
 * changes a document itself. A callback may be left unset; it is tested before each call.
 */
#pragma once

// The spelling dialog and the thesaurus dialog of the spell-check service.
// They show what the service hands them and report the user's commands.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmKibSpellDialog : public QDialog {
public:
    // The values are also positions in buttons_, so a new command needs its button at the same
    // place in the constructor's list.
    enum class TCommand { Ignore, Add, Change, ChangeAll, Options, Close };
    using TCommandEvent = std::function<void(TCommand)>;

    explicit TfrmKibSpellDialog(QWidget* parent = nullptr);

    void SetOnCommand(TCommandEvent e) { onCommand_ = std::move(e); }
    // Shows a misspelt word in its text and the suggestions for it.
    void ShowWord(const QString& word, const QString& context, int wordStart, int wordLength,
                  const QStringList& suggestions);
    void ShowComplete();

    [[nodiscard]] QString Word() const { return word_; }
    [[nodiscard]] QString ChangeTo() const;
    [[nodiscard]] QStringList Suggestions() const;
    [[nodiscard]] QPushButton* Button(TCommand command) const;
    [[nodiscard]] QList<QLabel*> Labels() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Fire(TCommand command);

    QString word_;
    QLabel* notFoundLabel_;
    QLabel* context_;
    QLabel* changeLabel_;
    QLineEdit* changeTo_;
    QLabel* suggestionsLabel_;
    QListWidget* suggestions_;
    QList<QPushButton*> buttons_;
    TCommandEvent onCommand_;
};

class TfrmKibThesaurusDialog : public QDialog {
public:
    // One sense of a word. A synonym may end in a note in brackets, which is cut off when it is
    // chosen as the replacement.
    struct TMeaning {
        QString Definition;
        QStringList Synonyms;
    };
    using TLookupEvent = std::function<QList<TMeaning>(const QString& word)>;
    using TReplaceEvent = std::function<void(const QString& replacement)>;

    explicit TfrmKibThesaurusDialog(QWidget* parent = nullptr);

    void SetOnLookup(TLookupEvent e) { onLookup_ = std::move(e); }
    void SetOnReplace(TReplaceEvent e) { onReplace_ = std::move(e); }
    void LookUp(const QString& word);

    [[nodiscard]] QStringList Meanings() const;
    [[nodiscard]] QStringList Synonyms() const;
    [[nodiscard]] QString ReplaceWith() const;
    [[nodiscard]] QList<QLabel*> Labels() const;

private:
    void ShowMeaning(int row);

    QLabel* lookedUpLabel_;
    QLineEdit* word_;
    QLabel* meaningsLabel_;
    QListWidget* meanings_;
    QLabel* synonymsLabel_;
    QListWidget* synonyms_;
    QLineEdit* replaceWith_;
    // Entry n belongs to row n of meanings_; after a lookup that finds nothing it is empty while
    // the list holds one placeholder row.
    QList<TMeaning> found_;
    TLookupEvent onLookup_;
    TReplaceEvent onReplace_;
};
