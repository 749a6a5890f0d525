/*
 * Shows the word-count statistics in a modal dialog. JovShowWordCountDialog is the way in: it
 * hands the values to a replacement function if one is set, and otherwise copies them into the
 * built-in dialog, which writes them into its labels and runs.
 */
#include "JovDlgWordCount.h"

#include "JovWordCountDialogFactory.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QFrame* Bevel(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Takes only the font families from the form; size and other traits stay those of the label, with
// bold added.
QLabel* Heading(const QString& text, const QFont& formFont, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setFamilies(formFont.families());
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The static is created on first use, so it can be set during start-up in any order. While it is
// empty, the built-in dialog is used.
TJovWordCountDialogFunc& CurrentDialog() {
    static TJovWordCountDialogFunc show;
    return show;
}

}  // namespace

TfrmJovDlgWordCount::TfrmJovDlgWordCount(QWidget* parent) : QDialog(parent) {
    setFont(QApplication::font());
    setWindowTitle(tr("Word Count"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Adds a caption and its number label as one grid row. The label pointer is passed by
    // reference, so the call fills the dialog's own field, and row is shared with the headings and
    // lines around it.
    const auto addRow = [&](const char* name, const QString& caption, QLabel*& number) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        number = new QLabel(QStringLiteral("N/A"), this);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        grid->addWidget(number, row, 1);
        ++row;
    };
    grid->addWidget(Heading(tr("Statistics"), font(), this), row++, 0, 1, 2);
    grid->addWidget(Bevel(this), row++, 0, 1, 2);
    addRow("lblTotalCount", tr("Words:"), lblTotalCountNumber);
    addRow("lblWords", tr("Non-Asian words:"), lblWordNumber);
    addRow("lblAsianCharacters", tr("Asian characters / words:"), lblAsianCharacterNumber);
    addRow("lblCharacterCount", tr("Characters (no spaces):"), lblCharacterNumber);
    addRow("lblCharCountWithSpaces", tr("Characters (with spaces):"), lblCharNumberWithSpaces);
    grid->addWidget(Heading(tr("Content"), font(), this), row++, 0, 1, 2);
    grid->addWidget(Bevel(this), row++, 0, 1, 2);
    addRow("lblParagraphs", tr("Paragraphs:"), lblParagraphNumber);
    addRow("lblLines", tr("Lines:"), lblLineNumber);
    grid->addWidget(Bevel(this), row++, 0, 1, 2);
    btnOk = new QPushButton(tr("&Close"), this);
    btnOk->setDefault(true);
    grid->addWidget(btnOk, row, 1, Qt::AlignRight);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

// A value of -1 leaves its label untouched, so it keeps "N/A" from the constructor, or the number
// of an earlier call. 0 is a known value and is shown.
void TfrmJovDlgWordCount::UpdateNumbers() {
    const std::pair<int32_t, QLabel*> rows[] = {{TotalWords, lblTotalCountNumber},
                                                {NonAsianWords, lblWordNumber},
                                                {AsianCharacters, lblAsianCharacterNumber},
                                                {CharactersNoSpaces, lblCharacterNumber},
                                                {CharactersWithSpaces, lblCharNumberWithSpaces},
                                                {Paragraphs, lblParagraphNumber},
                                                {Lines, lblLineNumber}};
    for (const auto& [value, label] : rows)
        if (value != -1)
            label->setText(QString::number(value));
}

// The labels must be written first, because exec returns only after the dialog is closed.
int TfrmJovDlgWordCount::ShowCounts() {
    UpdateNumbers();
    return exec();
}

// Passing an empty function brings the built-in dialog back.
void JovSetWordCountDialog(TJovWordCountDialogFunc show) {
    CurrentDialog() = std::move(show);
}

void JovShowWordCountDialog(QWidget* parent, const TJovWordCountValues& values) {
    if (CurrentDialog()) {
        CurrentDialog()(parent, values);
        return;
    }
    TfrmJovDlgWordCount dialog(parent);
    // Assigns only the base part that holds the counts; the widgets are not affected. It has to
    // happen before ShowCounts reads the fields.
    static_cast<TJovWordCountValues&>(dialog) = values;
    dialog.ShowCounts();
}
