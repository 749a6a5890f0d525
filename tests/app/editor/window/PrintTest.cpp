// Printing from the window through the print thread, to a PDF read back
// with pdftotext.

#include "EditorWindowFixture.h"
#include "JovPrintPreview.h"
#include "KibThreadPrint.h"

#include "../../../support/TestWait.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

namespace {

// Gives the window a live print thread with a task of its own, and sends the output to a PDF in
// the test's folder.
class PrintFromWindow : public EditorWithArchive {
protected:
    void SetUp() override {
        EditorWithArchive::SetUp();
        // A fatal assertion in the base returns only from the base's SetUp, so it has to be
        // checked for here.
        if (HasFatalFailure())
            return;
        pdf_ = dir_.filePath(QStringLiteral("printed.pdf"));
        // The print file is a static setting shared by all tests in the process; it is kept here
        // and put back in TearDown.
        before_ = TfrmJovPrintPreview::PrintToFile();
        TfrmJovPrintPreview::SetPrintToFile(pdf_);
        SetKibThreadPrint(std::make_unique<TKibThreadPrint>());
        printTask_ = MakeTask();
        KibThreadPrint()->SetPrintTask(IPtr<IJovArticleTaskUI>(printTask_.get()));
    }

    void TearDown() override {
        // The thread goes first, since it was handed the print task and must be gone before the
        // task and the archive are.
        SetKibThreadPrint(nullptr);
        printTask_ = nullptr;
        TfrmJovPrintPreview::SetPrintToFile(before_);
        EditorWithArchive::TearDown();
    }

    QString pdf_;
    QString before_;
    IPtr<TJovArticleTask> printTask_;
};

TEST_F(PrintFromWindow, ARichTextArticlePrintsItsTextAfterTheSaveQuestion) {
    TfrmKibRichTextEditor& window = OpenStored(QStringLiteral("Tide Tables"));
    TypeIntoEditor(QStringLiteral("High water at the north quay"));
    ASSERT_TRUE(window.IsModified());
    // The answer is queued beforehand because PrintArticle asks its question during the call.
    answers_.Queue = {IDYES};
    window.PrintArticle(true);
    ASSERT_EQ(answers_.Texts(),
              QStringList{QStringLiteral("You need to save this entry before printing it. Do you "
                                         "want to save and print it now?")});
    EXPECT_FALSE(window.IsModified());
    // A file with some bytes may still be half written, so the wait also needs the thread idle and
    // its queue without rows.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return QFileInfo(pdf_).size() > 0 && !KibThreadPrint()->Busy() &&
               !KibThreadPrint()->Queue().HasRows();
    }));
    QProcess text;
    // The dash makes pdftotext write to standard output. If the program cannot be started,
    // waitForFinished returns false and the test fails.
    text.start(QStringLiteral("pdftotext"), {pdf_, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("High water at the north quay")))
        << printed.toStdString();
}

// File offers Print and Print Preview; the preview shows the entry's pages
// in Qt's preview window.
TEST_F(PrintFromWindow, FileOffersPrintAndAPreviewOfTheEntry) {
    TfrmKibRichTextEditor& window = OpenStored(QStringLiteral("Tide Tables"));
    TypeIntoEditor(QStringLiteral("Low water at noon"));
    QAction* preview = window.findChild<QAction*>(QStringLiteral("acPrintPreviewDialog"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isEnabled());
    int pages = 0;
    // The check is scheduled before the trigger because pages is read as soon as trigger()
    // returns: the timer has to fire while the preview is open, count its pages and then reject
    // the dialog to let trigger() finish.
    QTimer::singleShot(0, &window, [&] {
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return window.findChild<QPrintPreviewDialog*>(QStringLiteral("dlgPrintPreview")) !=
                   nullptr;
        }));
        auto* dialog = window.findChild<QPrintPreviewDialog*>(QStringLiteral("dlgPrintPreview"));
        if (auto* widget = dialog->findChild<QPrintPreviewWidget*>())
            pages = widget->pageCount();
        dialog->reject();
    });
    preview->trigger();
    // The count stays 0 if the dialog or its preview widget was not found.
    EXPECT_GE(pages, 1);
}

}  // namespace
