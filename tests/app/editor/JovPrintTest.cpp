/*
 * Drives the editor's printing and preview, and the thread that works through queued print
 * batches. The editor tests lay out an article of 150 paragraphs, print it to a PDF in the test
 * folder and read that back with pdfinfo, pdftotext and pdftoppm. The thread tests put logging
 * functions in place of loading and printing, so no page is laid out there. A shared flag keeps
 * loading blocked while a test queues more work or ends the thread.
 */
#include "EditorViewTest.h"
#include "JovRVTestSupport.h"

#include "../../support/TestWait.h"
#include "DateTime.h"
#include "Exception.h"
#include "JovPrintPreview.h"
#include "JovRVEditor.h"
#include "KibThreadPrint.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

namespace {

// Reads the number behind the six characters of "Pages:" in pdfinfo's output. Without such a line
// the answer is -1, which no expected page count equals.
int PdfPages(const QString& file) {
    const QString info = RunTool("pdfinfo", {file});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Print output goes to a file while the fixture lives.
class PrintToFile {
public:
    // The earlier target is remembered and not simply cleared, so these objects can be nested.
    // Keep the object in a named variable: a temporary would restore the target before anything is
    // printed.
    explicit PrintToFile(const QString& file) : before_(TfrmJovPrintPreview::PrintToFile()) {
        TfrmJovPrintPreview::SetPrintToFile(file);
    }
    ~PrintToFile() { TfrmJovPrintPreview::SetPrintToFile(before_); }

private:
    QString before_;
};

class PrintTest : public EditorViewTest {
protected:
    PrintTest() : EditorViewTest({600, 800}) {}

    // Enough paragraphs for several pages.
    void LongArticle(int paragraphs) {
        // A new document already has one empty paragraph, so a break goes in only from the second
        // text on. Otherwise the article would begin with a blank line.
        QTextCursor c(editor_->Document());
        for (int i = 0; i < paragraphs; ++i) {
            if (i)
                c.insertBlock();
            c.insertText(QStringLiteral("Paragraph %1 of the long article.").arg(i + 1));
        }
    }
    TKibPrintOptionRec Options() const {
        TKibPrintOptionRec options;
        options.ArticleTitle = QStringLiteral("A Printed Title");
        options.ArticleDateTime = EncodeDateTime(2026, 3, 14, 9, 26);
        options.IncludePageNumber = true;
        // Numbering starts at 5 and not at 1, so a printed number can't be mistaken for the
        // position of the sheet: the second page carries "Page 6".
        options.StartFromPage = 5;
        options.PageNumberFormat = 1;
        options.PageNumberPosition = 4;
        options.NumberOfCopies = 1;
        return options;
    }
};

TEST_F(PrintTest, PdfCarriesTitleHeaderDateAndNumbersFromTheStartPage) {
    LongArticle(150);
    PrintToFile output(Path("out.pdf"));
    const TKibPrintOptionRec options = Options();
    const int pages = editor_->PrintDocument(options, false);
    ASSERT_GE(pages, 3);
    EXPECT_EQ(PdfPages(Path("out.pdf")), pages);
    const QString text = RunTool("pdftotext", {"-layout", Path("out.pdf"), "-"});
    // The title belongs to the first page only, so it occurs once in the whole text, however many
    // pages there are.
    EXPECT_EQ(text.count("A Printed Title"), 1);
    EXPECT_TRUE(text.contains(TfrmJovPrintPreview::HeaderText(options.ArticleDateTime)));
    for (int page = 5; page < 5 + pages; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(page))) << page;
    // This looks for a substring, so "Page 40" would match as well. The article has to stay under
    // 36 pages, as numbering from 5 reaches 40 on the 36th.
    EXPECT_FALSE(text.contains("Page 4"));
    EXPECT_TRUE(text.contains("Paragraph 150 of the long article."));
}

TEST_F(PrintTest, RangeAndCopiesChooseThePagesPrinted) {
    LongArticle(150);
    PrintToFile output(Path("range.pdf"));
    TKibPrintOptionRec options = Options();
    options.PrintRange = true;
    options.FromPage = 2;
    options.ToPage = 3;
    options.NumberOfCopies = 2;
    options.Collate = true;
    // The return value is the number of pages laid out, not printed: it is at least 3, while the
    // file holds 2 pages times 2 copies, so 4.
    ASSERT_GE(editor_->PrintDocument(options, false), 3);
    EXPECT_EQ(PdfPages(Path("range.pdf")), 4);
    const QString text = RunTool("pdftotext", {Path("range.pdf"), "-"});
    // pdftotext ends a page with a form feed, so splitting there gives one text per page; the
    // empty piece behind the last one is dropped.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 4);
    // Collated: 2 3 2 3 (numbered from 5).
    EXPECT_TRUE(pages[0].contains("Page 6"));
    EXPECT_TRUE(pages[1].contains("Page 7"));
    EXPECT_TRUE(pages[2].contains("Page 6"));
}

TEST_F(PrintTest, PreviewMovesWithinItsPagesAndShowsThem) {
    LongArticle(150);
    editor_->CreatePrintPreview(container_.get());
    QList<int> shown;
    editor_->SetOnPreviewPageChange([&shown](int32_t page, int32_t) { shown.append(page); });
    const int pages = editor_->PreparePrintPreview(Options());
    ASSERT_GE(pages, 3);
    EXPECT_EQ(editor_->GetPreviewPageCount(), pages);
    // The first argument picks the kind of move and the second is read as a page for kind 4, where
    // it is held within 1 and the page count. The calls build on each other: from the last page, 3
    // goes back one, 0 goes to the first, 2 goes on to page 2 and 1 jumps to the last.
    EXPECT_EQ(editor_->PreviewGoToPage(4, 0), 1);
    EXPECT_EQ(editor_->PreviewGoToPage(4, 999), pages);
    EXPECT_EQ(editor_->PreviewGoToPage(3, 0), pages - 1);
    EXPECT_EQ(editor_->PreviewGoToPage(0, 0), 1);
    EXPECT_EQ(editor_->PreviewGoToPage(2, 0), 2);
    EXPECT_EQ(editor_->PreviewGoToPage(1, 0), pages);
    editor_->SetPreviewZoom(2, 50);

    // What the preview lays out is what it prints: page 1 through pdftoppm.
    PrintToFile output(Path("preview.pdf"));
    editor_->PrintDocument(Options(), false);
    RunTool("pdftoppm",
            {"-png", "-r", "30", "-f", "1", "-l", "1", Path("preview.pdf"), Path("page")});
    const QImage page(Path("page-1.png"));
    ASSERT_FALSE(page.isNull());
    // Counts pixels darker than mid-grey. A blank page would give 0, so more than 50 shows that
    // text was really drawn, without tying the test to a font.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
    EXPECT_FALSE(shown.isEmpty());
    if (const QString dir = qEnvironmentVariable("TARNWICK_SCREENSHOT_DIR"); !dir.isEmpty()) {
        container_->show();
        QCoreApplication::processEvents();
        container_->grab().save(dir + "/print-preview.png");
    }
    editor_->SetViewMode(1);  // the laid-out pages go
    EXPECT_EQ(editor_->GetPreviewPageCount(), 0);
    EXPECT_GE(editor_->PreparePrintPreview(Options()), 3);
    editor_->ClosePrintPreview();
    EXPECT_EQ(editor_->GetPreviewPageCount(), 0);
}

TEST(PageNumberText, FormatsByKind) {
    EXPECT_EQ(TfrmJovPrintPreview::PageNumberText(0, 5), "5");
    EXPECT_EQ(TfrmJovPrintPreview::PageNumberText(1, 5), "Page 5");
    EXPECT_EQ(TfrmJovPrintPreview::PageNumberText(2, 5), QString());
}

// ------------------------------------------------------------ print thread

class PrintThreadTest : public testing::Test {
protected:
    void SetUp() override { EnsureWidgetTestApp(); }

    // Written by the replaced functions and read by the test, hence the lock. Print is not told
    // which article it prints, so Load leaves the id in current for the Print call that follows.
    struct TLog {
        QMutex lock;
        QList<int> loaded;
        QList<QPair<int, int>> printed;  // article, first page
        int current = 0;
        std::atomic<int> loadsBegun{0};
    };

    // The log and the flag are captured by reference, so they must outlive the thread; the tests
    // declare them before it. pagesOf gives the page count per article, 1 when absent, and the
    // article with the id failing throws instead of printing.
    TKibThreadPrint::TPrinter Printer(TLog& log, std::atomic<bool>& hold,
                                      QHash<int, int> pagesOf = {}, int failing = 0) {
        TKibThreadPrint::TPrinter printer;
        printer.Load = [&log, &hold](int32_t id) {
            ++log.loadsBegun;
            // The wait comes before the lock is taken, so a test can read the log while loading is
            // held up.
            while (hold)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QMutexLocker lock(&log.lock);
            log.loaded.append(id);
            log.current = id;
        };
        printer.Print = [&log, pagesOf, failing](const TKibPrintOptionRec& options) {
            QMutexLocker lock(&log.lock);
            if (log.current == failing)
                throw Exception("paper jam");
            log.printed.append({log.current, options.StartFromPage});
            return pagesOf.value(log.current, 1);
        };
        return printer;
    }
    static QList<TKibPrintArticle> Articles(std::initializer_list<int> ids) {
        QList<TKibPrintArticle> articles;
        for (const int id : ids)
            articles.append({id, QStringLiteral("Article %1").arg(id), 0});
        return articles;
    }
};

TEST_F(PrintThreadTest, BatchesQueuedWhilePrintingComeOutInOrderWithContinuedNumbers) {
    TLog log;
    std::atomic<bool> hold{true};
    TKibThreadPrint thread;
    thread.SetPrinter(Printer(log, hold, {{1, 3}, {2, 2}}));
    TKibPrintOptionRec continued;
    continued.StartFromPage = 1;
    continued.Continuity = 0;
    thread.AddBatch(Articles({1, 2, 3}), continued);
    ASSERT_TRUE(WaitUntil([&] { return thread.Busy(); }));
    TKibPrintOptionRec restarting;
    restarting.StartFromPage = 1;
    restarting.Continuity = 1;
    thread.AddBatch(Articles({4, 5}), restarting);
    thread.AddBatch(Articles({6}), continued);
    hold = false;
    // The lock is taken anew for each look and released in between, because Print needs it to add
    // its entry.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        QMutexLocker lock(&log.lock);
        return log.printed.size() == 6;
    }));
    // Article 1 has 3 pages, so article 2 starts at 4, and its 2 pages put article 3 at 6. The
    // second batch restarts at 1 for each article. The third continues only within itself, so
    // article 6 starts at 1 and not behind batch one.
    const QList<QPair<int, int>> expected = {{1, 1}, {2, 4}, {3, 6}, {4, 1}, {5, 1}, {6, 1}};
    QMutexLocker lock(&log.lock);
    EXPECT_EQ(log.printed, expected);
}

TEST_F(PrintThreadTest, FailingArticleIsReportedOnceAndNotReprinted) {
    TLog log;
    std::atomic<bool> hold{false};
    TKibThreadPrint thread;
    thread.SetPrinter(Printer(log, hold, {}, 2));
    QStringList failures;
    Qt::HANDLE failureThread = nullptr;
    thread.SetOnFailure([&](const QString& title, const QString& message) {
        failures.append(title + ": " + message);
        // Remembers where the report arrives. It has to be the test's own thread, which also lets
        // the callback fill the list without a lock.
        failureThread = QThread::currentThreadId();
    });
    QList<int> waiting;
    thread.AddProgressListener([&waiting](int count) { waiting.append(count); });
    thread.AddBatch(Articles({1, 2, 3}), {});
    ASSERT_TRUE(ProcessEventsUntil([&] { return !thread.Queue().HasRows(); }));
    // A second batch after the failure shows that the thread goes on working. The failed article
    // appears once in the loaded list and is missing from the printed ones: 1, 3 and 4 remain.
    thread.AddBatch(Articles({4}), {});
    ASSERT_TRUE(ProcessEventsUntil([&] { return !thread.Queue().HasRows() && !thread.Busy(); }));
    QMutexLocker lock(&log.lock);
    EXPECT_EQ(log.loaded, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(log.printed.size(), 3);
    EXPECT_EQ(failures, QStringList({"Article 2: paper jam"}));
    EXPECT_EQ(failureThread, QThread::currentThreadId());
    ASSERT_FALSE(waiting.isEmpty());
    EXPECT_EQ(waiting.first(), 3);
    EXPECT_EQ(waiting.last(), 0);
}

TEST_F(PrintThreadTest, DestroyWhilePrintingEndsAfterTheCurrentArticle) {
    TLog log;
    std::atomic<bool> hold{true};
    auto thread = std::make_unique<TKibThreadPrint>();
    thread->SetPrinter(Printer(log, hold));
    thread->AddBatch(Articles({1, 2, 3}), {});
    // Busy comes before the first article is taken from the queue.
    ASSERT_TRUE(WaitUntil([&] { return log.loadsBegun.load() == 1; }));
    // Destroy blocks this thread until the current article is done, so another thread has to let
    // the loading go on.
    std::thread release([&hold] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        hold = false;
    });
    thread->Destroy();  // keeps delivering the print call of article 1
    release.join();
    EXPECT_TRUE(thread->Finished());
    QMutexLocker lock(&log.lock);
    EXPECT_EQ(log.printed.size(), 1);
    // Article 1 was already taken from the queue, so 2 of the 3 still wait, unprinted.
    EXPECT_EQ(thread->Queue().WaitingCount(), 2);
}

TEST_F(PrintThreadTest, TheProgramSlotHoldsOneThread) {
    ASSERT_EQ(KibThreadPrint(), nullptr);
    SetKibThreadPrint(std::make_unique<TKibThreadPrint>());
    TKibThreadPrint* first = KibThreadPrint();
    ASSERT_NE(first, nullptr);
    SetKibThreadPrint(nullptr);
    EXPECT_EQ(KibThreadPrint(), nullptr);
}

TEST_F(PrintThreadTest, IdleThreadEndsAtOnceAndRowIdsStayUnique) {
    TKibThreadPrint thread;
    thread.Destroy();
    EXPECT_TRUE(thread.Finished());
    TdmPrintTask queue;
    queue.AddBatch(Articles({1}), {});
    queue.AddBatch(Articles({1}), {});
    QList<TKibPrintArticle> articles;
    TKibPrintOptionRec options;
    const int first = queue.NextBatch(articles, options);
    // The first batch is gone when the second is asked for. Its id must still be higher, so ids
    // are not reused once a row is deleted.
    queue.DeleteBatch(first);
    EXPECT_GT(queue.NextBatch(articles, options), first);
    queue.AddBatch({}, {});  // an empty batch never waits
    EXPECT_EQ(queue.WaitingCount(), 1);
}

}  // namespace
