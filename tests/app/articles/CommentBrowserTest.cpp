/*
 * Tests the blog comment browser against a small database: its tree, post list and cursor, and the
 * HTML pages it builds from comments. The fixture makes the module with a template obtained from
 * the Gistrel library, and AddComment puts extra comments on a post that has none. The module
 * loads in steps, each working on the row focused before it: rows, tree, posts of the node,
 * comments of the post. Finished pages are examined by a Python script and by text searches, and
 * the sanitizer is also tested by itself with short snippets.
 */
#include "BlogSideStore.h"
#include "GistrelIntf.h"
#include "HtmlTokenizer.h"
#include "KibDataBlogCommentBrowser.h"
#include "Library.h"
#include "TestPaths.h"

#include <QCryptographicHash>
#include <QProcess>

// GoogleTest finds this overload by the argument's type and uses it to show a QString as readable
// text in failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The library is loaded once and kept for later calls. If its entry point is not found, or the
// request is refused, the returned record is empty.
TKibBlogCommentTemplateRec GistrelTemplate(const QString& folder) {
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

// SHA-1 in hexadecimal gives 40 characters, the form that the page accepts as a comment's element
// id.
QString Hash(const char* text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(text), QCryptographicHash::Sha1).toHex());
}

class CommentBrowser : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        if (HasFatalFailure())
            return;
        // The module is made only after the base has set up the store, and TearDown destroys it
        // before the store goes.
        module = std::make_unique<TdmBlogCommentBrowser>(
            GistrelTemplate(dir_.filePath(QStringLiteral("BlogCommentTemplate"))));
    }
    void TearDown() override {
        module.reset();
        BlogSideStore::TearDown();
    }
    // A comment of blog 11 on post 103 (which has none in the fixture).
    void AddComment(int id, const QString& hash, const QString& author, const QString& content,
                    const QString& permalink) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_POST_COMMENT (CVKDPCM_ID, CVKDPCM_COMMENT_ID, "
            "CVKDPCM_COMMENT_ID_HASH, CVKDPCM_COMMENT_PID_HASH, CVKDPCM_CVKDBL_ID, CVKDPCM_STATUS, "
            "CVKDPCM_CVKDPP_ID, CVKDPCM_PUBLISH_DATE, CVKDPCM_AUTHOR_NAME, CVKDPCM_CONTENT, "
            "CVKDPCM_PERMALINK) values (:ID, :CID, :HASH, '', 11, 0, 103, :WHEN, :AUTHOR, "
            ":CONTENT, :LINK)"));
        q.SetParam(QStringLiteral("ID"), id);
        q.SetParam(QStringLiteral("CID"), QStringLiteral("c%1").arg(id));
        q.SetParam(QStringLiteral("HASH"), hash);
        // The id is added as seconds to 10:00, so comments with higher ids are later: 2001 gives
        // 10:33:21 and 2002 one second more. This gives the rows a fixed order.
        q.SetParam(QStringLiteral("WHEN"), QDateTime(QDate(2026, 2, 1), QTime(10, 0).addSecs(id)));
        q.SetParam(QStringLiteral("AUTHOR"), author);
        q.SetParam(QStringLiteral("CONTENT"), content);
        q.SetParam(QStringLiteral("LINK"), permalink);
        q.Execute();
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }
    // The comments of post 103, as the window reaches them.
    int OpenPost103() {
        // The order is needed: the node must be focused before its posts are loaded, and the post
        // before its comments. The result is the number of comments loaded.
        module->LoadRows();
        module->LoadTree();
        module->FocusFirstOfType();
        EXPECT_TRUE(module->cdsAllComments.Locate(QStringLiteral("ID"), 11));
        module->LoadNodePosts();
        EXPECT_TRUE(module->cdsPostList.Locate(QStringLiteral("DBPostId"), 103));
        return module->LoadPostComments();
    }
    // Runs the page check and returns one entry for each line it prints. Empty lines are dropped,
    // so a page without findings gives an empty list and not one blank entry.
    QStringList Findings(const QString& page) {
        QProcess python;
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {TestDataDir() + QStringLiteral("/commentbrowser/comment_page_check.py"), page});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    std::unique_ptr<TdmBlogCommentBrowser> module;
};

TEST_F(CommentBrowser, TreeRowsCountCommentedPostsUnderTheFilter) {
    module->LoadRows();
    module->LoadTree();
    // The number counts posts with comments, not comments: "First" shows 2 because Bravo and Alpha
    // have some, though each of them has two comments.
    EXPECT_EQ(ColumnOf(module->cdsAllComments, QStringLiteral("NameWithCount")),
              (QStringList{"Account One", "First (2)", "Second (1)"}));
    module->FocusFirstOfType();
    EXPECT_EQ(module->cdsAllComments.FieldByName(QStringLiteral("ID")).AsInteger(), 11);
    module->LoadNodePosts();
    EXPECT_EQ(ColumnOf(module->cdsPostList, QStringLiteral("TitleWithCount")),
              (QStringList{"Bravo (2)", "Alpha (2)"}));
    // The group row lists the posts of every blog of the account.
    ASSERT_TRUE(module->cdsAllComments.Locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(module->GetFocusedPostId(), 1);
    module->LoadNodePosts();
    // The account row gathers the posts of both blogs, 2 + 1 = 3.
    EXPECT_EQ(module->cdsPostList.RecordCount(), 3);
    // Nothing of the fixture is from the last seven days.
    module->SetFilter(1);
    module->Reload();
    EXPECT_EQ(ColumnOf(module->cdsAllComments, QStringLiteral("NameWithCount")),
              (QStringList{"Account One", "First (0)", "Second (0)"}));
    // The argument is not the ID of a row: FocusNode(1) ends on the row with ID 11, although the
    // account row has ID 1.
    module->FocusNode(1);
    EXPECT_EQ(module->cdsAllComments.FieldByName(QStringLiteral("ID")).AsInteger(), 11);
}

TEST_F(CommentBrowser, CursorMovesWrapOnlyWhenAsked) {
    // The hashes share their first 39 characters and differ in the last digit, 1 to 3, so
    // FocusComment has to compare the whole text to find the right row.
    for (int id : {2001, 2002, 2003})
        AddComment(id, Hash("x").left(39) + QString::number(id % 10), QStringLiteral("a"),
                   QStringLiteral("b"), QString());
    ASSERT_EQ(OpenPost103(), 3);
    module->LastComment();
    // In these four calls the result is true where the move met an end of the list and false for a
    // plain step. At row 3, NextComment(false) stays and gives true, while PriorComment(false)
    // goes to row 2 and gives false.
    EXPECT_TRUE(module->NextComment(false));
    EXPECT_EQ(module->cdsCommentList.RecNo(), 3);
    EXPECT_TRUE(module->NextComment(true));
    EXPECT_EQ(module->cdsCommentList.RecNo(), 1);
    EXPECT_TRUE(module->PriorComment(true));
    EXPECT_EQ(module->cdsCommentList.RecNo(), 3);
    EXPECT_FALSE(module->PriorComment(false));
    EXPECT_EQ(module->cdsCommentList.RecNo(), 2);
    // The text for "no selected comment" moves the cursor to the first row.
    module->FocusComment(QString::fromLatin1(kNoSelectedComment));
    EXPECT_EQ(module->cdsCommentList.RecNo(), 1);
    // The stored hash is in lower case, so this finds its row only if letter case is ignored.
    module->FocusComment((Hash("x").left(39) + u'3').toUpper());
    EXPECT_EQ(module->cdsCommentList.RecNo(), 3);
}

TEST_F(CommentBrowser, HostileCommentsBuildAnInertPage) {
    const QString good = Hash("good");
    // Each part tries another way to run something: event attributes, script links with odd case
    // and a leading space, a data picture, a frame, an object and a script inside svg. The bold
    // text and the last link are harmless and must survive.
    AddComment(
        2001, good, QStringLiteral("<script>alert('author')</script>"),
        QStringLiteral("<p onclick=\"steal()\">Hi <b>there</b></p><img src=x "
                       "onerror=\"alert(1)\"><script>alert(2)</script>"
                       "<a href=\"javascript:alert(3)\">x</a><a href=\" JaVaScRiPt:alert(4)\">y</a>"
                       "<img src=\"data:image/png;base64,AAAA\"><iframe src=\"file:///etc/passwd\">"
                       "</iframe><object data=\"x\"></object><svg><script>alert(5)</script></svg>"
                       "<a href=\"https://127.0.0.1/ok\" target=_top>ok</a>"),
        QStringLiteral("javascript:alert(6)"));
    // This false hash is 40 characters long, like a real one, so a check of the length alone would
    // let it through. Author, content and link try to break out of the attribute or element they
    // are placed in.
    AddComment(2002, QStringLiteral("\");alert(7);(\"01234567890123456789012345"),
               QStringLiteral("Eve\" onmouseover=\"alert(8)"),
               QStringLiteral("</div></div><div onload=x>"),
               QStringLiteral("http://127.0.0.1/c\"onmouseover=\"alert(9)"));
    ASSERT_EQ(OpenPost103(), 2);

    const QString all = module->BuildAllCommentsPage();
    EXPECT_TRUE(all.endsWith(QStringLiteral("/Index.html")));
    // The template's own script is the only one, and nothing else can act.
    EXPECT_EQ(Findings(all),
              QStringList{QStringLiteral("script var result = \"JEB_VEY_NO_SELECTED_COMMEN")});
    QFile page(all);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Hi <b>there</b>")));
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"https://127.0.0.1/ok\"")));
    // Markup in an author's name is shown as text, unlike the content, where allowed formatting
    // stays.
    EXPECT_TRUE(text.contains(QStringLiteral("&lt;script&gt;alert(&#39;author&#39;)")));
    EXPECT_TRUE(text.contains(QStringLiteral("id=\"%1\" data-index=\"0\"").arg(good)));
    // The second comment stays on the page, but its false hash is left out and the id is empty.
    EXPECT_TRUE(text.contains(QStringLiteral("id=\"\" data-index=\"1\"")));

    // Only a real hash reaches the focus script.
    ASSERT_TRUE(module->cdsCommentList.Locate(QStringLiteral("DBCommentId"), 2002));
    // The hash would be placed inside a script string, so for a false one no script is given at
    // all.
    EXPECT_TRUE(module->GetShowCommentScript().isEmpty());
    const QString focused = module->BuildFocusedCommentPage();
    EXPECT_EQ(Findings(focused).size(), 1);
    ASSERT_TRUE(module->cdsCommentList.Locate(QStringLiteral("DBCommentId"), 2001));
    EXPECT_EQ(module->GetShowCommentScript(),
              QStringLiteral("showThisElement(document.getElementById(\"%1\"));").arg(good));
    QFile one(module->BuildFocusedCommentPage());
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    const QString oneText = QString::fromUtf8(one.readAll());
    // The focused page holds just the current comment, and its index starts again at 0.
    EXPECT_TRUE(oneText.contains(QStringLiteral("data-index=\"0\"")));
    EXPECT_FALSE(oneText.contains(QStringLiteral("data-index=\"1\"")));
}

TEST_F(CommentBrowser, APostWithoutCommentsGivesAnEmptyBody) {
    module->LoadRows();
    // No tree is loaded and no post is chosen by the test, so the page is built from an empty
    // comment list.
    EXPECT_EQ(module->LoadPostComments(), 0);
    QFile page(module->BuildAllCommentsPage());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    // The page must not contain leftover placeholders; an empty list still has to replace them.
    EXPECT_FALSE(text.contains(QStringLiteral("$JEB_VEY_BC_")));
    EXPECT_FALSE(text.contains(QStringLiteral("class=\"comment\"")));
}

TEST(CommentSanitizer, KeepsFormattingAndDropsWhatActs) {
    // The output is compared character by character, so the order of attributes counts too. Links
    // get the rel attribute even when their href was removed. Script and iframe lose their content
    // with the element, while an unknown element such as blink loses only its tags.
    const struct {
        const char* name;
        const char* in;
        const char* out;
    } cases[] = {
        {"plain formatting", "<p>a <b>b</b> <i>c</i></p>", "<p>a <b>b</b> <i>c</i></p>"},
        {"script with content", "x<script>alert(1)</script>y", "xy"},
        {"event attribute", "<p onclick=\"x()\">a</p>", "<p>a</p>"},
        {"javascript link", "<a href=\"javascript:x()\">a</a>",
         "<a rel=\"nofollow noreferrer\">a</a>"},
        {"data picture", "<img src=\"data:x\" alt=\"q\">", "<img alt=\"q\">"},
        {"web picture", "<img src=\"http://127.0.0.1/a.png\" width=\"10\">",
         "<img src=\"http://127.0.0.1/a.png\" width=\"10\">"},
        {"mail link", "<a href=\"mailto:a@b.c\">m</a>",
         "<a href=\"mailto:a@b.c\" rel=\"nofollow noreferrer\">m</a>"},
        {"frame", "<iframe src=\"http://127.0.0.1/\">t</iframe>z", "z"},
        {"unknown element keeps its text", "<blink>t</blink>", "t"},
        {"unclosed element is closed", "<b>t", "<b>t</b>"},
        {"stray end tags", "</div></div>t", "t"},
        {"quote in attribute", "<a title='\"x' href=\"https://127.0.0.1/\">t</a>",
         "<a title=\"&quot;x\" href=\"https://127.0.0.1/\" rel=\"nofollow noreferrer\">t</a>"},
    };
    for (const auto& c : cases) {
        // The name of the case is added to a failure message, as the compared texts alone do not
        // tell which rule was tested.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SanitizeCommentHtml(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

// A comment the reader refuses shows the refusal, escaped, in its place.
TEST(CommentSanitizer, ARefusedCommentShowsWhy) {
    // One div more than the deepest nesting allowed is the smallest input of this kind that is
    // refused.
    const QString deep = QStringLiteral("<div>").repeated(kHtmlDeepestNesting + 1) + u'x';
    // The expected message is taken from the reader itself, so the test does not depend on its
    // wording. The check that it is not empty makes sure the input really was refused.
    const QString refusal = HtmlPageRefusal(deep.toUtf8());
    ASSERT_FALSE(refusal.isEmpty());
    EXPECT_EQ(SanitizeCommentHtml(deep),
              QStringLiteral("<p><i>") + EscapeHtmlText(refusal) + QStringLiteral("</i></p>"));
}

}  // namespace
