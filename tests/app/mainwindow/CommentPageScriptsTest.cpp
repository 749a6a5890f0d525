/*
 * Puts the comment browser window on a real Qt WebEngine pane, with the page template that a
 * loaded module supplies, to move through comments by the page's own scripts. The fixture loads
 * the browser library, adds three comments to one post, and then builds and shows the window.
 * Since the page answers in its own time, results are polled while events are processed and are
 * not read once. The test skips itself in its first statement, so the steps after that statement
 * do not run.
 */
#include "../../support/TestWait.h"
#include "BlogSideStore.h"
#include "GistrelIntf.h"
#include "KibDataBlogCommentBrowser.h"
#include "KibFormBlogCommentBrowser.h"
#include "Library.h"
#include "TestPaths.h"
#include "VeyHTMLBrowserIntf.h"

#include <unistd.h>
#include <QCryptographicHash>
#include <QTableView>

namespace {

// WebEngine takes its start-up settings before the application object is
// made; as root it runs without its sandbox.
const bool kWebEngineSettings = [] {
    // The lambda initialises a namespace-scope constant, so it runs during static initialisation,
    // ahead of main. Flags already set in the environment are left as they are.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

#if defined(__SANITIZE_THREAD__)
// GCC defines the macro when it builds with -fsanitize=thread. Turning it into a constant keeps
// the code that depends on it compiled in both kinds of build.
constexpr bool kUnderTsan = true;
#else
constexpr bool kUnderTsan = false;
#endif

// Looks up the exported getter by name, asks the object it returns for the comment template, and
// copies path and block into the window's own record type. A missing getter or a refused request
// gives an empty record, and the error text is dropped.
TKibBlogCommentTemplateRec GistrelTemplate(const QString& folder) {
    // The static local loads the library on the first call and reuses the handle later. It is not
    // freed here, so the code behind the returned interface stays mapped.
    static const HMODULE module = LoadLibraryW(TestOutputDir() + QStringLiteral("/Gistrel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(module, "GetSystemRes"));
    TKibBlogCommentTemplateRec result;
    if (!getter)
        return result;
    IInterface* raw = nullptr;
    getter(&raw);
    const auto gistrel = IPtr<IGistrel>::Attach(static_cast<IGistrel*>(raw));
    TVeyBlogCommentTemplateRequestRec request;
    request.Folder = folder;
    TVeyBlogCommentTemplateRec answer;
    QString error;
    if (gistrel->GetBlogCommentTemplate(request, answer, error))
        result = {answer.TemplatePath, answer.CommentBlock};
    return result;
}

// Hashes the decimal digits of the id, so Sha1(3002) is the hash of the four bytes "3002" as 40
// lower-case hex digits. The same text goes into the comment's hash column and is what the page is
// expected to answer.
QString Sha1(int id) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(id), QCryptographicHash::Sha1).toHex());
}

// The page's own scripts in Fenwyr's browser pane.
class CommentPageScripts : public BlogSideStore {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, but GoogleTest still
        // calls TearDown, which therefore has to check the same constant.
        if (kUnderTsan)
            GTEST_SKIP() << "Qt WebEngine under ThreadSanitizer";
        BlogSideStore::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Fenwyr.dll")));
        // Three comments of their own on post 103, the newest post of blog 11.
        Execute(
            QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_DATE = "
                           "dateadd(1 day to current_date) where CVKDPP_ID = 103"));
        // Id 3001 becomes comment c3001 by A3001 at 10:00:01, and 3003 gets 10:00:03. The third
        // argument is padded to two digits, so the times are valid and follow the order of the
        // ids.
        for (int id = 3001; id <= 3003; ++id) {
            Execute(QStringLiteral("insert into JEB_VKD_POST_COMMENT (CVKDPCM_ID, "
                                   "CVKDPCM_COMMENT_ID, CVKDPCM_COMMENT_ID_HASH, "
                                   "CVKDPCM_COMMENT_PID_HASH, CVKDPCM_CVKDBL_ID, CVKDPCM_STATUS, "
                                   "CVKDPCM_CVKDPP_ID, CVKDPCM_PUBLISH_DATE, CVKDPCM_AUTHOR_NAME, "
                                   "CVKDPCM_CONTENT) values (%1, 'c%1', '%2', '', 11, 0, 103, "
                                   "'2026-03-01 10:00:%3', 'A%1', '<p>Text %1</p>')")
                        .arg(id)
                        .arg(Sha1(id))
                        .arg(id - 3000, 2, 10, QLatin1Char('0')));
        }
        // The rows are already committed to the store when the module is made, so its first load
        // can find them.
        window = std::make_unique<TfrmBlogCommentBrowser>(
            nullptr, std::make_unique<TdmBlogCommentBrowser>(
                         GistrelTemplate(dir_.filePath(QStringLiteral("BlogCommentTemplate")))));
        window->resize(900, 600);
        window->show();
    }
    void TearDown() override {
        window.reset();
        // Under ThreadSanitizer the base SetUp did not run, so its counterpart must not run
        // either. Resetting the window above does nothing when none was made.
        if (!kUnderTsan)
            BlogSideStore::TearDown();
    }
    // The page's current comment, once the comment page (not the pane's
    // first, empty one) answers the one expected: the page runs each move
    // in its own time, which a busy machine stretches.
    QString Current(const QString& expected) {
        QString result;
        (void)ProcessEventsUntil([&] {
            // An empty script moves nothing and fetches the current comment. The loop goes on
            // until that equals the expected hash.
            return window->RunPageScript(QString(), result) && result == expected;
        });
        // The outcome of the wait is ignored and the last answer returned, so after a timeout the
        // caller's comparison shows what the page really said.
        return result;
    }

    std::unique_ptr<TfrmBlogCommentBrowser> window;
};

TEST_F(CommentPageScripts, NextAndPreviousMoveTheCurrentComment) {
    // Returns from the test body at this point, while SetUp and TearDown still run around it.
    GTEST_SKIP() << "Not yet: in a shuffled run of the whole program the comment page "
                    "sometimes answers nothing to its first query (2 of 5 runs).";
    ASSERT_EQ(window->Module().cdsCommentList.RecordCount(), 3);
    EXPECT_EQ(Current(QString::fromLatin1(kNoSelectedComment)), QString::fromLatin1(kNoSelectedComment));
    window->NextComment();
    window->NextComment();
    // The expected path is none, 3001, 3002 and then back to 3001: the first step from no current
    // comment lands on the first one.
    EXPECT_EQ(Current(Sha1(3002)), Sha1(3002));
    window->PreviousComment();
    EXPECT_EQ(Current(Sha1(3001)), Sha1(3001));
    // The list focuses what the page last showed.
    window->NextComment();
    ASSERT_EQ(Current(Sha1(3002)), Sha1(3002));
    window->SetViewMode(1);
    EXPECT_EQ(window->Module().cdsCommentList.RecNo(), 2);
    EXPECT_EQ(window->cxgdbbtvBlogComment()->currentIndex().row(), 1);
    // The list's page holds the focused comment alone.
    QString shown;
    EXPECT_TRUE(ProcessEventsUntil([&] {
        // The script reports the number of comment blocks and the id of the first, as in "1 "
        // followed by the hash. Comparing inside the wait lets an answer from the page before the
        // switch pass by.
        return window->RunPageScript(
                   QStringLiteral("var c = document.querySelectorAll('div.comment'); result = "
                                  "c.length + ' ' + (c.length ? c[0].id : '');"),
                   shown) &&
               shown == QStringLiteral("1 ") + Sha1(3002);
    })) << shown.toStdString();
}

}  // namespace
