/*
 * Builds the two dialogs and keeps their widgets in step; both leave the actual work to callbacks.
 * In the spelling dialog ShowWord or ShowComplete fills the widgets, and a button, a double click
 * or closing the window goes through Fire to the command handler. In the thesaurus LookUp fetches
 * the meanings through its callback, and the selection signals carry on from there: a chosen
 * meaning fills the synonyms, a chosen synonym fills the replacement. These signals also fire when
 * code changes the selection, so the order of clearing and filling matters.
 */
#include "KibSpellDialogs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrmKibSpellDialog::TfrmKibSpellDialog(QWidget* parent)
    : QDialog(parent),
      notFoundLabel_(new QLabel(tr("Not in dictionary:"), this)),
      context_(new QLabel(this)),
      changeLabel_(new QLabel(tr("Change to:"), this)),
      changeTo_(new QLineEdit(this)),
      suggestionsLabel_(new QLabel(tr("Suggestions:"), this)),
      suggestions_(new QListWidget(this)) {
    setObjectName(QStringLiteral("frmKibSpellDialog"));
    setWindowTitle(tr("Spelling"));
    context_->setObjectName(QStringLiteral("lblContext"));
    context_->setWordWrap(true);
    // Rich text lets ShowWord mark the word, and is why ShowWord has to escape the text around it.
    context_->setTextFormat(Qt::RichText);
    context_->setFrameShape(QFrame::StyledPanel);
    context_->setMinimumHeight(48);
    changeTo_->setObjectName(QStringLiteral("edtChangeTo"));
    suggestions_->setObjectName(QStringLiteral("lstSuggestions"));

    auto* left = new QVBoxLayout;
    left->addWidget(notFoundLabel_);
    left->addWidget(context_);
    left->addWidget(changeLabel_);
    left->addWidget(changeTo_);
    left->addWidget(suggestionsLabel_);
    left->addWidget(suggestions_, 1);

    auto* right = new QVBoxLayout;
    // The order here must be that of TCommand: Button takes the enum value as the index into
    // buttons_.
    const std::pair<TCommand, QString> commands[] = {
        {TCommand::Ignore, tr("&Ignore")},      {TCommand::Add, tr("&Add")},
        {TCommand::Change, tr("&Change")},      {TCommand::ChangeAll, tr("Change A&ll")},
        {TCommand::Options, tr("&Options...")}, {TCommand::Close, tr("Close")}};
    for (const auto& [command, text] : commands) {
        auto* button = new QPushButton(text, this);
        // Otherwise a focused button would take over the Enter key from Change, the default.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, c = command] { Fire(c); });
        buttons_.append(button);
        right->addWidget(button);
        if (command == TCommand::ChangeAll)
            right->addSpacing(12);
    }
    right->addStretch(1);
    Button(TCommand::Change)->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    resize(460, 300);

    connect(suggestions_, &QListWidget::currentTextChanged, this,
            [this](const QString& text) { changeTo_->setText(text); });
    connect(suggestions_, &QListWidget::itemDoubleClicked, this,
            [this] { Fire(TCommand::Change); });
}

void TfrmKibSpellDialog::ShowWord(const QString& word, const QString& context, int wordStart,
                                  int wordLength, const QStringList& suggestions) {
    word_ = word;
    const QString shown =
        context.left(wordStart).toHtmlEscaped() + QLatin1String("<b><font color=\"#c00000\">") +
        context.mid(wordStart, wordLength).toHtmlEscaped() + QLatin1String("</font></b>") +
        context.mid(wordStart + wordLength).toHtmlEscaped();
    context_->setText(shown);
    suggestions_->clear();
    suggestions_->addItems(suggestions);
    if (suggestions.isEmpty()) {
        suggestions_->addItem(tr("(no suggestions)"));
        // Without flags the placeholder cannot be selected, and Suggestions recognises it by that
        // in any language.
        suggestions_->item(0)->setFlags(Qt::NoItemFlags);
        changeTo_->setText(word);
    } else {
        // Puts the first suggestion into the edit field through the signal connected in the
        // constructor.
        suggestions_->setCurrentRow(0);
    }
    for (QPushButton* b : buttons_)
        b->setEnabled(true);
}

void TfrmKibSpellDialog::ShowComplete() {
    word_.clear();
    context_->setText(tr("The spelling check is complete."));
    suggestions_->clear();
    changeTo_->clear();
    // There is no word left to act on, so only Close and Options stay enabled until the next
    // ShowWord.
    for (QPushButton* b : buttons_)
        b->setEnabled(b == Button(TCommand::Close) || b == Button(TCommand::Options));
}

QString TfrmKibSpellDialog::ChangeTo() const {
    return changeTo_->text();
}

QStringList TfrmKibSpellDialog::Suggestions() const {
    QStringList items;
    for (int i = 0; i < suggestions_->count(); ++i) {
        if (suggestions_->item(i)->flags() != Qt::NoItemFlags)
            items.append(suggestions_->item(i)->text());
    }
    return items;
}

QPushButton* TfrmKibSpellDialog::Button(TCommand command) const {
    return buttons_.value(static_cast<int>(command));
}

QList<QLabel*> TfrmKibSpellDialog::Labels() const {
    return {notFoundLabel_, changeLabel_, suggestionsLabel_};
}

// A handler takes over completely: with one set, Close does not hide the dialog unless the handler
// does. Without one, the other commands do nothing.
void TfrmKibSpellDialog::Fire(TCommand command) {
    if (onCommand_)
        onCommand_(command);
    else if (command == TCommand::Close)
        hide();
}

void TfrmKibSpellDialog::closeEvent(QCloseEvent* e) {
    // The event is refused so that the window's close button acts just like Close, and the handler
    // decides whether the dialog goes away.
    e->ignore();
    Fire(TCommand::Close);
}

TfrmKibThesaurusDialog::TfrmKibThesaurusDialog(QWidget* parent)
    : QDialog(parent),
      lookedUpLabel_(new QLabel(tr("Looked up:"), this)),
      word_(new QLineEdit(this)),
      meaningsLabel_(new QLabel(tr("Meanings:"), this)),
      meanings_(new QListWidget(this)),
      synonymsLabel_(new QLabel(tr("Synonyms:"), this)),
      synonyms_(new QListWidget(this)),
      replaceWith_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("frmKibThesaurusDialog"));
    setWindowTitle(tr("Thesaurus"));
    auto* grid = new QGridLayout(this);
    auto* lookUp = new QPushButton(tr("&Look Up"), this);
    auto* replace = new QPushButton(tr("&Replace"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    grid->addWidget(lookedUpLabel_, 0, 0);
    grid->addWidget(word_, 1, 0);
    grid->addWidget(lookUp, 1, 1);
    grid->addWidget(meaningsLabel_, 2, 0);
    grid->addWidget(synonymsLabel_, 2, 1);
    grid->addWidget(meanings_, 3, 0);
    grid->addWidget(synonyms_, 3, 1);
    grid->addWidget(new QLabel(tr("Replace with:"), this), 4, 0);
    grid->addWidget(replaceWith_, 5, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(replace);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 1);
    resize(480, 320);

    connect(lookUp, &QPushButton::clicked, this, [this] { LookUp(word_->text()); });
    connect(meanings_, &QListWidget::currentRowChanged, this,
            [this](int row) { ShowMeaning(row); });
    // A synonym's note ("(similar term)") is shown but not put into the text.
    connect(synonyms_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // Takes one bracketed note off the end with the spaces before it: "large (similar term)"
        // becomes "large".
        static const QRegularExpression note(QStringLiteral("\\s*\\([^()]*\\)$"));
        replaceWith_->setText(QString(text).remove(note));
    });
    connect(replace, &QPushButton::clicked, this, [this] {
        // With an empty field nothing is reported, but the dialog still closes.
        if (onReplace_ && !replaceWith_->text().isEmpty())
            onReplace_(replaceWith_->text());
        hide();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { hide(); });
}

void TfrmKibThesaurusDialog::LookUp(const QString& word) {
    word_->setText(word);
    // found_ is replaced before the lists are cleared, because ShowMeaning runs on selection
    // changes and indexes found_ by row. Without a callback the result is empty.
    found_ = onLookup_ ? onLookup_(word) : QList<TMeaning>{};
    meanings_->clear();
    synonyms_->clear();
    // Set after the lists are cleared, as clearing them can empty this field through the signal;
    // the word stays if no synonym replaces it.
    replaceWith_->setText(word);
    for (const TMeaning& m : found_)
        meanings_->addItem(m.Definition);
    if (found_.isEmpty())
        meanings_->addItem(tr("(no meanings found)"));
    else
        meanings_->setCurrentRow(0);
}

void TfrmKibThesaurusDialog::ShowMeaning(int row) {
    synonyms_->clear();
    // Row -1 means no selection; the placeholder row has no entry in found_ either.
    if (row < 0 || row >= found_.size())
        return;
    synonyms_->addItems(found_[row].Synonyms);
    if (synonyms_->count() > 0)
        synonyms_->setCurrentRow(0);
}

QStringList TfrmKibThesaurusDialog::Meanings() const {
    QStringList items;
    for (const TMeaning& m : found_)
        items.append(m.Definition);
    return items;
}

QStringList TfrmKibThesaurusDialog::Synonyms() const {
    QStringList items;
    // These are the texts as shown, notes included; replaceWith_ gets them without.
    for (int i = 0; i < synonyms_->count(); ++i)
        items.append(synonyms_->item(i)->text());
    return items;
}

QString TfrmKibThesaurusDialog::ReplaceWith() const {
    return replaceWith_->text();
}

QList<QLabel*> TfrmKibThesaurusDialog::Labels() const {
    return {lookedUpLabel_, meaningsLabel_, synonymsLabel_};
}
