/*
 * Shows that the word count dialog writes N/A for a number nobody set, and that callers reach the
 * dialog through a replaceable function. The second test puts a recording function in its place,
 * so no window opens there.
 */
#include "../../support/program_state/TestWidgetApp.h"

#include "JovDlgWordCount.h"
#include "JovWordCountDialogFactory.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>

namespace {

TEST(WordCountDialog, ShowsKnownValuesAndNAForTheUnknown) {
    EnsureWidgetTestApp();
    TfrmJovDlgWordCount dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Word Count"));
    EXPECT_EQ(dialog.btnOk->text(), QStringLiteral("&Close"));
    // Zero is a known value and must show as "0". The Asian, plain character and line counts stay
    // unset and give N/A.
    dialog.TotalWords = 0;
    dialog.NonAsianWords = 12;
    dialog.CharactersWithSpaces = 70;
    dialog.Paragraphs = 3;
    dialog.UpdateNumbers();
    EXPECT_EQ(dialog.lblTotalCountNumber->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.lblWordNumber->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog.lblAsianCharacterNumber->text(), QStringLiteral("N/A"));
    EXPECT_EQ(dialog.lblCharacterNumber->text(), QStringLiteral("N/A"));
    EXPECT_EQ(dialog.lblCharNumberWithSpaces->text(), QStringLiteral("70"));
    EXPECT_EQ(dialog.lblParagraphNumber->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.lblLineNumber->text(), QStringLiteral("N/A"));
    if (const QByteArray dir = qgetenv("TARNWICK_SCREENSHOT_DIR"); !dir.isEmpty()) {
        dialog.show();
        dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/word-count.png"));
    }
}

TEST(WordCountDialog, TheArticleTaskReachesItThroughTheSettableFunction) {
    TJovWordCountValues seen;
    JovSetWordCountDialog([&seen](QWidget*, const TJovWordCountValues& values) { seen = values; });
    TJovWordCountValues values;
    values.TotalWords = 4;
    JovShowWordCountDialog(nullptr, values);
    // The recording function refers to the local variable seen, so it has to be taken out before
    // the test returns.
    JovSetWordCountDialog({});
    EXPECT_EQ(seen.TotalWords, 4);
    EXPECT_EQ(seen.Lines, -1);
}

}  // namespace
