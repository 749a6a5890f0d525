/*
 * Opens the rich text dialogs without running them modally, sets their controls directly and reads
 * the answers. Pictures of the dialogs are saved only when the screenshot variable names a folder,
 * so a normal run shows no window.
 */
#include "../../support/program_state/TestWidgetApp.h"

#include "JovRVDialogs.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Does nothing without the variable. The folder must exist already, as saving a picture does not
// create it.
void SaveShot(QWidget& widget, const char* name) {
    const QByteArray dir = qgetenv("TARNWICK_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    widget.show();
    widget.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

TEST(RichTextDialogs, ParagraphDialogHandsBackOnlyWhatTheUserChanged) {
    EnsureWidgetTestApp();
    QTextBlockFormat format;
    format.setLeftMargin(24);
    format.setTopMargin(20);
    TfrmJovDlgParagraph dialog(format, true);
    EXPECT_EQ(dialog.edtLeftIndent->value(), 24);
    EXPECT_EQ(dialog.edtLeftIndent->maximum(), 240);
    // Nothing was touched yet, so the answer is empty even though the dialog was opened with a
    // left indent of 24 and a top margin of 20.
    EXPECT_TRUE(dialog.Changes().properties().isEmpty());
    dialog.edtLeftIndent->setValue(48);
    dialog.cbAlignment->setCurrentIndex(1);
    const QTextBlockFormat changes = dialog.Changes();
    EXPECT_EQ(changes.leftMargin(), 48);
    EXPECT_EQ(changes.alignment(), Qt::AlignHCenter);
    // The top margin of 20 came in with the format but was not edited, so it must not come back as
    // a change.
    EXPECT_FALSE(changes.hasProperty(QTextFormat::BlockTopMargin));
    EXPECT_FALSE(changes.hasProperty(QTextFormat::BackgroundBrush));
    SaveShot(dialog, "paragraph.png");
}

TEST(RichTextDialogs, SymbolDialogAnswersTheChosenCharacter) {
    EnsureWidgetTestApp();
    TfrmJovDlgSymbol dialog;
    // No cell is chosen at first, which gives an empty answer and not the first symbol.
    EXPECT_TRUE(dialog.Symbol().isEmpty());
    ASSERT_GT(dialog.grdSymbols->rowCount(), 1);
    dialog.grdSymbols->setCurrentCell(0, 0);
    EXPECT_EQ(dialog.Symbol(), QStringLiteral("!"));
    SaveShot(dialog, "symbol.png");
    TfrmJovDlgInsertTable table;
    SaveShot(table, "table.png");
    TfrmJovDlgList list(2, 1);
    EXPECT_EQ(list.cbKind->currentText(), QStringLiteral("Numbering"));
    EXPECT_EQ(list.edtLevel->value(), 2);
    SaveShot(list, "list.png");
}

}  // namespace
