/*
 * Prints articles with the real article task and print thread, then reads the words back out of
 * the PDF. The fixture swaps several process-wide objects in SetUp: the task factory, the article
 * manager utilities, the print thread and the preview's output file. TearDown clears them or puts
 * back what was saved. A test names its file through UseSetup, queues articles with PrintArticles,
 * waits until the queue has no rows and hands the file to PdfText.
 */
#include "ArticlesTestSupport.h"
#include "BlogSideStore.h"
#include "JovArticleManager.h"
#include "JovArticleTaskFactory.h"
#include "JovEditorIntf.h"
#include "JovPrintPreview.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataTavrickDB.h"
#include "KibProgram.h"
#include "KibThreadPrint.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>

namespace {

// The article task binds the browser-pane library, whose web engine wants
// these set before the application object is made; as root it runs without
// its sandbox.
const bool kWebEngineSettings = [] {
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// The final dash makes pdftotext write to standard output, which is read once the process has
// ended. If it cannot start or takes longer than 60 seconds the result is an empty string, so the
// text checks fail instead of the test hanging.
QString PdfText(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Articles of the blog-side store printed by the real article task through
// the program's print thread into a PDF file.
class ArticlePrint : public BlogSideStore {
protected:
    void SetUp() override {
        ASSERT_TRUE(kWebEngineSettings);
        BlogSideStore::SetUp();
        // An ASSERT in the base SetUp only leaves that function, so its failure has to be asked
        // for here before the store is used.
        if (HasFatalFailure())
            return;
        LoadArticleLibraries();
        for (const char* library : {"Dunmere.dll", "Fenwyr.dll"})
            ASSERT_TRUE(LoadServiceLibrary(QString::fromLatin1(library))) << library;
        // Setting an empty factory hands back the one in force, which is kept for TearDown; the
        // real one is installed right after.
        savedFactory_ = TJovArticleManager::SetTaskFactory({});
        JovInstallArticleTaskFactory();
        SetdmArticleManagerUtils(std::make_unique<TdmArticleManagerUtils>());
        dmArticleManagerUtils()->SetAuthenticateToken(DatabaseToken());
        SetKibThreadPrint(std::make_unique<TKibThreadPrint>());
        savedFile_ = TfrmJovPrintPreview::PrintToFile();
    }
    void TearDown() override {
        // The print thread goes first, before the utilities, the manager and the store are taken
        // down.
        SetKibThreadPrint(nullptr);
        SetKibObjectTrace({});
        (void)TdmArticleManagerUtils::SetPrintSetup({});
        SetdmArticleManagerUtils(nullptr);
        TJovArticleManager::FreeInstance();
        (void)TJovArticleManager::SetTaskFactory(std::move(savedFactory_));
        TfrmJovPrintPreview::SetPrintToFile(savedFile_);
        BlogSideStore::TearDown();
    }

    // The set-up answers with numbered pages into the file.
    static void UseSetup(const QString& file) {
        (void)TdmArticleManagerUtils::SetPrintSetup([file](bool, TKibPrintOptionRec& options) {
            options.IncludePageNumber = true;
            options.StartFromPage = 1;
            options.PageNumberFormat = 1;
            options.PageNumberPosition = 4;
            options.NumberOfCopies = 1;
            // The output path is set when the set-up is asked for, not when UseSetup runs, so the
            // lambda keeps its own copy of the path.
            TfrmJovPrintPreview::SetPrintToFile(file);
            return true;
        });
    }

private:
    QString savedFile_;
    TJovArticleTaskFactory savedFactory_;
};

TEST_F(ArticlePrint, EachArticlePrintsToItsPdfWithTitleDateAndNumber) {
    const struct {
        int32_t Id;
        const char* Title;
    } rows[] = {{1, "Alpha"}, {3, "Charlie"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Title);
        const QString file = dir_.filePath(QString::fromLatin1(row.Title) + ".pdf");
        UseSetup(file);
        dmArticleManagerUtils()->PrintArticles({{row.Id, QString::fromLatin1(row.Title)}}, false);
        // Printing goes on in the print thread, so the PDF is read only once the queue is empty.
        ASSERT_TRUE(WaitUntil([] { return !KibThreadPrint()->Queue().HasRows(); }));
        const QString text = PdfText(file);
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.Title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1 Mar 2024"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1"))) << text.toStdString();
    }
}

// One batch is one document: the second article does not overwrite the first.
TEST_F(ArticlePrint, TwoArticlesOfABatchEndUpInOnePdf) {
    const QString file = dir_.filePath(QStringLiteral("articles.pdf"));
    UseSetup(file);
    dmArticleManagerUtils()->PrintArticles({{1, "Alpha"}, {3, "Charlie"}}, false);
    ASSERT_TRUE(WaitUntil([] { return !KibThreadPrint()->Queue().HasRows(); }));
    const QString text = PdfText(file);
    // Finding "Page 2" beside both titles shows that the second article went onto a further page
    // of the same file.
    for (const char* expected : {"Alpha", "Charlie", "Page 1", "Page 2"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
}

}  // namespace
