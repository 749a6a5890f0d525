/*
 * Drives the comment browser window against a fake HTML pane, so no web engine runs. The fixture
 * writes a small page template into the temporary folder, installs a factory that hands the window
 * the fake pane, and builds the window over its data module. The tests trigger the window's
 * actions or call its methods, then look in three places: the files and scripts the pane recorded,
 * the module's client data sets, and the labels and table of the window. The factory goes in
 * before the window is built and comes out after the window is gone.
 */
#include "BlogSideStore.h"
#include "KibDataBlogCommentBrowser.h"
#include "KibFormBlogCommentBrowser.h"
#include "VeyHTMLBrowserIntf.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableView>

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload sits in the global
// namespace, where QString lives, and not in the unnamed namespace below. It puts the text in
// quotes, which makes an empty string visible in a failure message.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The browser pane as the window drives it: what it loaded and ran, and the
// page's result value that the test sets.
class TFakePane final : public TInterfacedObjectOf<IVeyHTMLBrowser> {
public:
    // The event setters drop their handlers, so the pane raises no event back into the window.
    // What a test wants to see has to come from a call the window makes itself.
    void SetOnDocumentComplete(const TVeyBrowserDocumentCompleteEvent&) override {}
    void SetOnBeforeNavigate(const TVeyBrowserBeforeNavigateEvent&) override {}
    void SetOnCommandStateChange(const TVeyBrowserCommandStateEvent&) override {}
    void SetOnStatusText(const TVeyBrowserStatusTextEvent&) override {}
    void SetOnProgress(const TVeyBrowserProgressEvent&) override {}
    void SetOnLinkHover(const TVeyBrowserLinkHoverEvent&) override {}
    void SetOpenLinksInNewWindow(bool) override {}
    void SetKeepNewWindowsOutside(bool) override {}
    void SetOnContextMenu(const TVeyBrowserContextMenuEvent&) override {}
    void SetOnFindResult(const TVeyBrowserFindResultEvent&) override {}
    void SetOnSelectionChange(const TVeyBrowserSelectionEvent&) override {}
    void GetOnDocumentComplete(TVeyBrowserDocumentCompleteEvent&) override {}
    void GetOnProgress(TVeyBrowserProgressEvent&) override {}
    void GetOnLinkHover(TVeyBrowserLinkHoverEvent&) override {}
    // The handle is an output of the call, so it gets a defined value even though nothing is
    // shown.
    void ShowInContainer(QWidget*, uintptr_t& handle) override { handle = 0; }
    bool IsFocused() override { return false; }
    void FocusDocument() override {}
    void Stop() override {}
    void LoadFromStream(QIODevice*) override {}
    void LoadFromFile(const QString& path) override { Loaded.append(path); }
    void LoadFromString(const QString&) override {}
    void Refresh() override {}
    void GoBack() override {}
    void GoForward() override {}
    void Copy() override {}
    void SelectAll() override {}
    void Navigate(const QString&) override {}
    void Find(const QString&, const TJovFindOptionsRec&) override {}
    void FindNext() override {}
    void GetSelectedText(QString&) override {}
    void GetLocationURL(QString&) override {}
    // The script is recorded but not interpreted: a query and a move command both get PageResult
    // as their answer, and both report success.
    bool ExecScript(const QString& script, QString& result) override {
        Scripts.append(script);
        result = PageResult;
        return true;
    }

    QStringList Loaded;
    QStringList Scripts;
    // With this start value the pane acts like a page without a current comment until a test sets
    // a hash here.
    QString PageResult = QString::fromLatin1(kNoSelectedComment);
};

class CommentBrowserWindow : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a half-made store.
        if (HasFatalFailure())
            return;
        // The fixture keeps its own reference beside the one the factory gives out, so a test can
        // read what the window did with the pane.
        pane = MakeInterfaced<TFakePane>();
        // The call returns the factory that was in place, which TearDown puts back. The lambda
        // reads the fixture's pane through this, so it must not stay installed after the fixture
        // ends.
        previous_ = TfrmBlogCommentBrowser::SetPaneFactory(
            [this] { return IPtr<IVeyHTMLBrowser>(pane.get()); });
        // Blog 11's post 101 has two comments, 102 two more.
        TKibBlogCommentTemplateRec page{
            dir_.filePath(QStringLiteral("Template.html")),
            QStringLiteral("<div id=\"$JEB_VEY_BC_ID\">$JEB_VEY_BC_CONTENT</div>")};
        // The file is closed before the module receives its path, so the text is on disk by then
        // and not still in QFile's buffer.
        QFile file(page.TemplatePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>$JEB_VEY_BC_BODY</body></html>");
        file.close();
        window = std::make_unique<TfrmBlogCommentBrowser>(
            nullptr, std::make_unique<TdmBlogCommentBrowser>(page));
    }
    void TearDown() override {
        // The window goes first, while the pane and the store below it still exist. The pane is
        // released after the factory that reads it has been replaced.
        window.reset();
        TfrmBlogCommentBrowser::SetPaneFactory(previous_);
        pane.reset();
        BlogSideStore::TearDown();
    }

    IPtr<TFakePane> pane;
    std::unique_ptr<TfrmBlogCommentBrowser> window;
    TfrmBlogCommentBrowser::TPaneFactory previous_;
};

TEST_F(CommentBrowserWindow, OpensExpandedOnTheFirstBlogsNewestPost) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Post Comment Browser"));
    EXPECT_EQ(window->lblViewerPaneHeader()->text(), QStringLiteral("Expanded View"));
    // isHidden reports the widget's own hidden flag. The window is not shown in this test, so
    // isVisible would be false in both view modes and would prove nothing.
    EXPECT_TRUE(window->cxgdbbtvBlogComment()->parentWidget()->isHidden());
    EXPECT_EQ(window->StatusTotal()->text(), QStringLiteral("Total: 2"));
    ASSERT_FALSE(pane->Loaded.isEmpty());
    EXPECT_TRUE(pane->Loaded.last().endsWith(QStringLiteral("/Index.html")));
}

TEST_F(CommentBrowserWindow, ListFocusesTheCommentThePageShowed) {
    TClientDataSet& comments = window->Module().cdsCommentList;
    ASSERT_EQ(comments.RecordCount(), 2);
    // ValueAt counts records from 0 while RecNo counts from 1, so index 1 here is the record that
    // RecNo reports as 2 further down.
    const QString second =
        comments.ValueAt(1, comments.FieldIndex(QStringLiteral("ServerCommentIdHash"))).toString();
    pane->PageResult = second;
    window->dxblbListView->trigger();
    EXPECT_EQ(window->lblViewerPaneHeader()->text(), QStringLiteral("List View"));
    EXPECT_FALSE(window->cxgdbbtvBlogComment()->parentWidget()->isHidden());
    EXPECT_EQ(comments.RecNo(), 2);
    // The table's rows count from 0 again: record 2 is row 1.
    EXPECT_EQ(window->cxgdbbtvBlogComment()->currentIndex().row(), 1);
    // The last script is empty, so the switch to the list asked the page for its current comment
    // without making it move.
    EXPECT_EQ(pane->Scripts.last(), QString());
    // The marker of no current comment focuses the first one.
    pane->PageResult = QString::fromLatin1(kNoSelectedComment);
    window->SetViewMode(1);
    EXPECT_EQ(comments.RecNo(), 1);
    // Comment navigation in Expanded mode is the page's own.
    window->SetViewMode(0);
    window->NextComment();
    EXPECT_EQ(pane->Scripts.last(), QStringLiteral("showNext()"));
}

// With two posts the first call moves from record 1 to 2 and the second one stays on 2, neither
// wrapping round nor running past the end. The total is 2 again because the second post has two
// comments as well.
TEST_F(CommentBrowserWindow, BlogNextStopsOnTheLastPost) {
    TClientDataSet& posts = window->Module().cdsPostList;
    ASSERT_EQ(posts.RecordCount(), 2);
    window->NextPost();
    EXPECT_EQ(posts.RecNo(), 2);
    window->NextPost();
    EXPECT_EQ(posts.RecNo(), 2);
    EXPECT_EQ(window->StatusTotal()->text(), QStringLiteral("Total: 2"));
}

TEST_F(CommentBrowserWindow, LastUpdatedRecountsAndReloads) {
    // Changing the index is enough to run the filter. No comment in the store matches entry 1, so
    // both blogs count 0, the post list empties and the total falls from 2 to 0. The account row
    // carries no count.
    window->cxcbCommentFilter->setCurrentIndex(1);
    EXPECT_EQ(ColumnOf(window->Module().cdsAllComments, QStringLiteral("NameWithCount")),
              (QStringList{"Account One", "First (0)", "Second (0)"}));
    EXPECT_TRUE(window->Module().cdsPostList.IsEmpty());
    EXPECT_EQ(window->StatusTotal()->text(), QStringLiteral("Total: 0"));
}

}  // namespace
