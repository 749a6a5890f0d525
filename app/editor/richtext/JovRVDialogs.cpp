/*
 * Builds the editor's small modal forms for tables, symbols, paragraph settings and lists. Each
 * constructor fills its controls from the values passed in, and the forms share one pair of OK and
 * Cancel buttons and one way of making number boxes. The symbol form turns its controls into a
 * text and a font name, and the paragraph form into a format holding the differences from the one
 * it was opened with. The table and list forms do no conversion and leave the answer in their
 * controls.
 */
#include "JovRVDialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Limit for the left and right indents, and in both directions for the first line, which may hang
// out to the left.
constexpr int MaxIndent = 240;

QDialogButtonBox* OkCancel(QDialog* dialog) {
    // The dialog is the parent and frees the buttons; callers just place them in a layout.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QSpinBox* Spin(QWidget* parent, int minimum, int maximum, int value) {
    auto* spin = new QSpinBox(parent);
    // The range must come before the value: a new QSpinBox allows 0 to 99 and would cut 150 down
    // to 99.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

void ShowColor(QPushButton* button, const QColor& color) {
    // An invalid colour stands for no background and is shown as a word.
    button->setText(color.isValid() ? color.name() : QStringLiteral("None"));
}

}  // namespace

TfrmJovDlgInsertTable::TfrmJovDlgInsertTable(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Insert Table"));
    auto* form = new QFormLayout(this);
    edtRows = Spin(this, 1, 100, 2);
    edtColumns = Spin(this, 1, 50, 2);
    form->addRow(QStringLiteral("&Rows:"), edtRows);
    form->addRow(QStringLiteral("&Columns:"), edtColumns);
    form->addRow(OkCancel(this));
    // Wide enough for the whole title with the program's name the window
    // manager adds, and the frame's buttons.
    const QString shown =
        windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    setMinimumWidth(fontMetrics().horizontalAdvance(shown) + 160);
}

TfrmJovDlgSymbol::TfrmJovDlgSymbol(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Symbol"));
    auto* layout = new QVBoxLayout(this);
    cbFont = new QFontComboBox(this);
    grdSymbols = new QTableWidget(this);
    grdSymbols->setColumnCount(16);
    grdSymbols->horizontalHeader()->hide();
    grdSymbols->verticalHeader()->hide();
    // Fixed columns keep the cells square at 28 by 28 and stop the user from resizing them.
    grdSymbols->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdSymbols->horizontalHeader()->setDefaultSectionSize(28);
    grdSymbols->verticalHeader()->setDefaultSectionSize(28);
    grdSymbols->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Room for sixteen columns and 24 pixels more, 472 in all, and for eight rows; the rest is
    // reached by scrolling.
    grdSymbols->setMinimumSize(28 * 16 + 24, 28 * 8);
    layout->addWidget(cbFont);
    layout->addWidget(grdSymbols);
    layout->addWidget(OkCancel(this));
    // The first fill is done by hand, because the signal connected below comes when the font
    // changes and not for the font already chosen.
    FillGrid();
    connect(cbFont, &QFontComboBox::currentFontChanged, this, [this] { FillGrid(); });
    // The first click of the pair has made the cell current, so Symbol finds it once the dialog is
    // accepted.
    connect(grdSymbols, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

// Rebuilds the grid for the chosen font. The characters are the same for every font; just the font
// they are drawn in differs.
void TfrmJovDlgSymbol::FillGrid() {
    QList<char32_t> symbols;
    // Collects at most 640 characters, forty rows of sixteen. Controls, spaces and non-spacing
    // marks are left out, as they would show as an empty cell or need a letter to sit on.
    for (char32_t code = 0x21; code < 0x2200 && symbols.size() < 16 * 40; ++code)
        if (QChar::isPrint(code) && !QChar::isSpace(code) &&
            QChar::category(code) != QChar::Mark_NonSpacing)
            symbols.append(code);
    grdSymbols->clearContents();
    // Rounds up to whole rows: 33 symbols give (33 + 15) / 16 = 3 rows.
    grdSymbols->setRowCount(static_cast<int>((symbols.size() + 15) / 16));
    for (int i = 0; i < symbols.size(); ++i) {
        // The length of 1 is needed because a single code point has no terminator after it.
        auto* item = new QTableWidgetItem(QString::fromUcs4(&symbols[i], 1));
        item->setFont(cbFont->currentFont());
        item->setTextAlignment(Qt::AlignCenter);
        // Fills row by row, so index 35 goes to row 2, column 3. The table takes over the item and
        // frees it at the next clearContents.
        grdSymbols->setItem(i / 16, i % 16, item);
    }
}

QString TfrmJovDlgSymbol::Symbol() const {
    const QTableWidgetItem* item = grdSymbols->currentItem();
    // Without a current cell the result is empty, so callers must expect an accepted dialog with
    // no symbol.
    return item ? item->text() : QString();
}

QString TfrmJovDlgSymbol::FontName() const {
    return cbFont->currentFont().family();
}

TfrmJovDlgParagraph::TfrmJovDlgParagraph(const QTextBlockFormat& format, bool withBackground,
                                         QWidget* parent)
    : QDialog(parent), original_(format) {
    setWindowTitle(withBackground ? QStringLiteral("Paragraph Borders and Background")
                                  : QStringLiteral("Paragraph"));
    auto* form = new QFormLayout(this);
    cbAlignment = new QComboBox(this);
    cbAlignment->addItems({QStringLiteral("Left"), QStringLiteral("Center"),
                           QStringLiteral("Right"), QStringLiteral("Justify")});
    const Qt::Alignment align = format.alignment();
    // The index follows the order of the items above. A format with none of the three flags, such
    // as one that never had an alignment set, counts as left.
    cbAlignment->setCurrentIndex((align & Qt::AlignHCenter)   ? 1
                                 : (align & Qt::AlignRight)   ? 2
                                 : (align & Qt::AlignJustify) ? 3
                                                              : 0);
    // Kept as an index and not as flags, so that Changes can tell whether the user picked another
    // entry.
    originalAlignment_ = cbAlignment->currentIndex();
    edtLeftIndent = Spin(this, 0, MaxIndent, qRound(format.leftMargin()));
    edtRightIndent = Spin(this, 0, MaxIndent, qRound(format.rightMargin()));
    edtFirstIndent = Spin(this, -MaxIndent, MaxIndent, qRound(format.textIndent()));
    edtSpaceBefore = Spin(this, 0, 200, qRound(format.topMargin()));
    edtSpaceAfter = Spin(this, 0, 200, qRound(format.bottomMargin()));
    form->addRow(QStringLiteral("&Alignment:"), cbAlignment);
    form->addRow(QStringLiteral("&Left indent:"), edtLeftIndent);
    form->addRow(QStringLiteral("&Right indent:"), edtRightIndent);
    form->addRow(QStringLiteral("&First line:"), edtFirstIndent);
    form->addRow(QStringLiteral("Space &before:"), edtSpaceBefore);
    form->addRow(QStringLiteral("Space &after:"), edtSpaceAfter);
    btnBackground = new QPushButton(this);
    // Without the property the format would hand back a default brush, whose colour is black, and
    // the button would show black where there is no background.
    background_ =
        format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor();
    ShowColor(btnBackground, background_);
    // The button exists in both forms of the dialog. When it gets no row it must be hidden, or it
    // would lie loose over the other controls.
    btnBackground->setVisible(withBackground);
    if (withBackground)
        form->addRow(QStringLiteral("Back&ground:"), btnBackground);
    connect(btnBackground, &QPushButton::clicked, this, [this] {
        const QColor color = QColorDialog::getColor(background_, this);
        // Cancelling the colour dialog returns an invalid colour, and the earlier background
        // stays.
        if (!color.isValid())
            return;
        background_ = color;
        backgroundChanged_ = true;
        ShowColor(btnBackground, background_);
    });
    form->addRow(OkCancel(this));
}

// Returns a sparse format. Merged into several paragraphs, it leaves each one's own value wherever
// a property is not set here.
QTextBlockFormat TfrmJovDlgParagraph::Changes() const {
    QTextBlockFormat changes;
    // In the order of the combo box. AlignAbsolute keeps left and right on their physical sides in
    // right-to-left paragraphs, where Qt would otherwise swap them.
    static const Qt::Alignment aligns[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                           Qt::AlignRight | Qt::AlignAbsolute, Qt::AlignJustify};
    // The bound covers the index -1 of a combo box with no selection.
    const Qt::Alignment align = aligns[qBound(0, cbAlignment->currentIndex(), 3)];
    if (cbAlignment->currentIndex() != originalAlignment_)
        changes.setAlignment(align);
    // Compares with the rounded value the box was given: a margin of 12.4 is shown as 12, and
    // leaving it alone must not turn it into 12.
    const auto changed = [](const QSpinBox* box, qreal old) { return box->value() != qRound(old); };
    if (changed(edtLeftIndent, original_.leftMargin()))
        changes.setLeftMargin(edtLeftIndent->value());
    if (changed(edtRightIndent, original_.rightMargin()))
        changes.setRightMargin(edtRightIndent->value());
    if (changed(edtFirstIndent, original_.textIndent()))
        changes.setTextIndent(edtFirstIndent->value());
    if (changed(edtSpaceBefore, original_.topMargin()))
        changes.setTopMargin(edtSpaceBefore->value());
    if (changed(edtSpaceAfter, original_.bottomMargin()))
        changes.setBottomMargin(edtSpaceAfter->value());
    // Goes by the user having picked a colour, not by comparing, so picking the old colour again
    // still sets it on all paragraphs.
    if (backgroundChanged_)
        changes.setBackground(background_);
    return changes;
}

// The kind is the position in the list below, 0 to 2; values outside are moved to the nearest end.
TfrmJovDlgList::TfrmJovDlgList(int kind, int level, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Bullets and Numbering"));
    auto* form = new QFormLayout(this);
    cbKind = new QComboBox(this);
    cbKind->addItems(
        {QStringLiteral("None"), QStringLiteral("Bullets"), QStringLiteral("Numbering")});
    cbKind->setCurrentIndex(qBound(0, kind, 2));
    // The level comes in counted from 0 and is shown counted from 1: 0 shows as 1, and 12 is held
    // at 9. Code that reads the box has to take the one off again.
    edtLevel = Spin(this, 1, 9, qBound(1, level + 1, 9));
    form->addRow(QStringLiteral("&List:"), cbKind);
    form->addRow(QStringLiteral("L&evel:"), edtLevel);
    form->addRow(OkCancel(this));
}
