/*
 * Drives the search window against a store with three articles and a note, and checks its tabs,
 * captions, counts, notices and web addresses. The fixture replaces the browser pane by one that
 * writes addresses into a list, so no page is loaded, and answers message boxes by a hook. A test
 * builds a window with NewWindow and calls SearchWith. Local searches run on a worker thread and
 * hand their results over in this one, so WaitForResults must process events before results can be
 * read.
 */
#include "DataSet.h"
#include "DateTime.h"
#include "KibFormSearch.h"
#include "KibFrameSearch.h"
#include "KibFrameSearchBrowser.h"
#include "KibLibDlg.h"
#include "KibSearchManager.h"
#include "LannixPhotoIntf.h"
#include "LannixSignedInStore.h"
#include "MessageWindow.h"
#include "TestWait.h"
#include "VeyHTMLBrowserIntf.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace {

// Leaves an existing application alone, as Qt allows one per process. argc and argv are static
// because QApplication keeps using them after this call.
void EnsureWidgetsApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// A pane that only records where it was sent.
class TRecordingPane final : public TInterfacedObjectOf<IVeyHTMLBrowser> {
public:
    // The list is held by reference and belongs to the fixture, so it must outlive the pane. The
    // panes of all windows in a test add to the same list, in the order of their calls.
    explicit TRecordingPane(QStringList& log) : log_(log) {}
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
    // The caller's handle has to be given a value; 0 says that there is no native window behind
    // this pane.
    void ShowInContainer(QWidget*, uintptr_t& handle) override { handle = 0; }
    bool IsFocused() override { return false; }
    void FocusDocument() override {}
    void Stop() override {}
    void LoadFromStream(QIODevice*) override {}
    void LoadFromFile(const QString&) override {}
    void LoadFromString(const QString&) override {}
    void Refresh() override {}
    void GoBack() override {}
    void GoForward() override {}
    void Copy() override {}
    void SelectAll() override {}
    // The one method that leaves a trace: tests compare the address exactly as the frame built it.
    void Navigate(const QString& address) override { log_.append(address); }
    void Find(const QString&, const TJovFindOptionsRec&) override {}
    void FindNext() override {}
    void GetSelectedText(QString&) override {}
    void GetLocationURL(QString&) override {}
    bool ExecScript(const QString&, QString&) override { return false; }

private:
    QStringList& log_;
};

class SearchWindow : public LannixSignedInStore {
protected:
    void SetUp() override {
        // Comes before the base SetUp, so that the application object exists before anything else
        // is set up.
        EnsureWidgetsApp();
        LannixSignedInStore::SetUp();
        if (HasFatalFailure())
            return;
        // The factory is shared by the whole class TframSearchBrowser, not kept per window. The
        // one in use before is therefore stored and put back in TearDown.
        previousFactory_ = TframSearchBrowser::SetPaneFactory(
            [this] { return IPtr<IVeyHTMLBrowser>(MakeInterfaced<TRecordingPane>(navigated_)); });
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            messages_.append(request.Text);
            return TKibMessageAnswer{};
        });
        Execute(
            QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, "
                           "CVKDAG_TYPE) values (1, 'g', 0)"));
        // The number fills %1 twice, so article 2 gets the id 2 and the GUID 'g2'. For the keyword
        // harbour, article 1 matches by title and article 2 by text, article 3 does not match, and
        // the note below does. No photo is stored, so photo searches find nothing.
        const QString article = QStringLiteral(
            "insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TITLE, "
            "CVKDAR_ARTICLE_TEXT, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, CVKDAR_CVKDAG_ID) values "
            "(%1, '2024-01-01', '%2', '%3', 0, 'g%1', 1)");
        Execute(article.arg(1).arg(QStringLiteral("Harbour walk"), QStringLiteral("boats")));
        Execute(article.arg(2).arg(QStringLiteral("Hills"), QStringLiteral("the harbour below")));
        Execute(article.arg(3).arg(QStringLiteral("Town"), QStringLiteral("market")));
        Execute(QStringLiteral(
            "insert into JEB_VKD_NOTE (CVKDN_CONTENT) values ('ring the HARBOUR office')"));
    }

    // Hook and factory both hold a pointer to this fixture, so they have to be gone before it is
    // destroyed.
    void TearDown() override {
        SetKibMessageAnswerHook({});
        TframSearchBrowser::SetPaneFactory(std::move(previousFactory_));
    }

    std::unique_ptr<TfrmKibSearch> NewWindow(IPtr<ILannix> root) {
        auto window = std::make_unique<TfrmKibSearch>();
        // The unique_ptr owns the window. If the window freed itself on closing, it would be
        // deleted a second time when the pointer goes.
        window->SetFreeOnClose(false);
        // The frame searches through this root, so it is set before the window is handed to a
        // test.
        window->Frame()->SetLannixRoot(std::move(root));
        return window;
    }

    // Waits until the worker is done and the summary line is shown, and returns false if that
    // takes too long. The tests never show the window, so isVisible would stay false; isVisibleTo
    // tells whether the label would be seen if the window were.
    static bool WaitForResults(TfrmKibSearch& window) {
        return ProcessEventsUntil([&] {
            return !window.Frame()->Searching() &&
                   window.Frame()->SummaryHint()->isVisibleTo(&window);
        });
    }

    QStringList navigated_;
    QStringList messages_;
    TframSearchBrowser::TPaneFactory previousFactory_;
};

TEST_F(SearchWindow, SearchesEachTargetAndTogether) {
    struct Case {
        uint8_t targets;
        int articles, notes, photos;
        QStringList tabs;
    };
    // A target that was searched gets its tab even with no hits, as "Photo (0)" shows, while
    // targets left out have no visible tab.
    const Case cases[] = {
        {kSearchArticles, 2, 0, 0, {"Entry (2)"}},
        {kSearchNotes, 0, 1, 0, {"Note (1)"}},
        {kSearchPhotos, 0, 0, 0, {"Photo (0)"}},
        {kSearchArticles | kSearchNotes | kSearchPhotos,
         2,
         1,
         0,
         {"Entry (2)", "Note (1)", "Photo (0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        // A new window for each case, so that no tab or count of the case before can remain.
        auto window = NewWindow(root_);
        window->SearchWith({c.targets, 0, QStringLiteral("harbour")});
        ASSERT_TRUE(WaitForResults(*window));
        const TKibSearchSummaryRec& summary = window->Frame()->LastSummary();
        EXPECT_TRUE(summary.Error.isEmpty()) << summary.Error.toStdString();
        EXPECT_EQ(SearchModuleCount(summary, kSearchModuleArticles), c.articles);
        EXPECT_EQ(SearchModuleCount(summary, kSearchModuleNotes), c.notes);
        EXPECT_EQ(SearchModuleCount(summary, kSearchModulePhotos), c.photos);
        EXPECT_EQ(summary.Total, c.articles + c.notes + c.photos);
        QStringList tabs;
        QTabWidget* pages = window->Frame()->ResultPages();
        // Pages of targets that were not searched are hidden and not removed, so they still count
        // as pages and have to be skipped here.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                tabs.append(pages->tabText(i));
        EXPECT_EQ(tabs, c.tabs);
        const int total = c.articles + c.notes + c.photos;
        // The text depends on the sum: the last case has 2 + 1 + 0 and must read "3 records
        // found", while the photo case has 0 and gets the other sentence.
        EXPECT_EQ(window->Frame()->SummaryHint()->text(),
                  total > 0 ? QStringLiteral("%1 records found in Pennolo database.").arg(total)
                            : QStringLiteral("No record found in Pennolo database."));
        // The article set is not open when articles were not a target, so Active is asked before
        // the rows are counted.
        EXPECT_EQ(window->Frame()->ResultDataSet(kSearchPageArticles).Active()
                      ? window->Frame()->ResultDataSet(kSearchPageArticles).RecordCount()
                      : 0,
                  c.articles);
    }
}

// Writes pictures of the window for a look under a real display.
TEST_F(SearchWindow, Screenshots) {
    // The variable names the folder for the pictures. It must exist already, as nothing here
    // creates it.
    const QByteArray folder = qgetenv("TARNWICK_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TARNWICK_SCREENSHOTS not set";
    auto window = NewWindow(root_);
    window->resize(1000, 600);
    window->SearchWith({kSearchArticles | kSearchNotes, 0, QStringLiteral("harbour")});
    ASSERT_TRUE(WaitForResults(*window));
    // The condition is never true, so this processes events for the full 300 milliseconds and lets
    // late painting finish before the picture is taken.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    window->grab().save(QString::fromLocal8Bit(folder) + "/search-results.png");
    {
        IPtr<IVeyDBTaskPhoto> photos;
        root_->GetPhoto(photos.put());
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The thumbnail has to be a real image this time, because the result page is there to be
        // looked at. The photo itself stays a plain word.
        image.save(&buffer, "PNG");
        TJovPhotoInfoRec photo;
        photo.Name = QStringLiteral("Harbour at dawn");
        photo.Format = QStringLiteral("jpg");
        photo.ThumbnailFormat = QStringLiteral("png");
        photo.Photo = "picture";
        photo.Thumbnail = buffer.data();
        TJovExecResultRec result;
        uint8_t flag = 0;
        photos->SavePhoto(1, photo, result, 0, flag);
    }
    auto photoWindow = NewWindow(root_);
    photoWindow->resize(1000, 600);
    photoWindow->SearchWith({kSearchPhotos, 0, QStringLiteral("harbour")});
    ASSERT_TRUE(WaitForResults(*photoWindow));
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    photoWindow->grab().save(QString::fromLocal8Bit(folder) + "/search-photos.png");
    // The keyword holds characters with a meaning in web addresses. The recording pane loads
    // nothing, so the picture shows the tab and the frame around it, not a page.
    window->Frame()->OpenWebSearchTab(QStringLiteral("a&b #c"), 0, true);
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    window->grab().save(QString::fromLocal8Bit(folder) + "/search-web.png");
}

TEST_F(SearchWindow, ANothingFoundPageShowsTheNoticeAndEditStaysOff) {
    auto window = NewWindow(root_);
    // Articles have two hits and photos none, which gives one page with rows and one without in
    // the same window.
    window->SearchWith({kSearchArticles | kSearchPhotos, 0, QStringLiteral("harbour")});
    ASSERT_TRUE(WaitForResults(*window));
    EXPECT_TRUE(window->acEdit()->isEnabled());  // articles first, with two rows
    QTabWidget* pages = window->Frame()->ResultPages();
    pages->setCurrentIndex(kSearchPagePhotos);
    EXPECT_FALSE(window->acEdit()->isEnabled());
    // There is a single notice widget, and it is moved to the page that needs it; its parent tells
    // where it is now.
    EXPECT_EQ(window->Frame()->Notice()->parentWidget(), pages->widget(kSearchPagePhotos));
    // Asked by isHidden, as the window is not on screen and isVisible would be false either way.
    EXPECT_FALSE(window->Frame()->Notice()->isHidden());
    pages->setCurrentIndex(kSearchPageArticles);
    EXPECT_TRUE(window->Frame()->Notice()->isHidden());
    EXPECT_EQ(window->acEdit()->toolTip(), "Edit Entry");
}

TEST_F(SearchWindow, ArticleRowsCarryTheirWorkedOutValues) {
    // Article 1 is given a status of 2 but no post count, which is the case where the stored
    // status must not be shown.
    Execute(QStringLiteral(
        "update JEB_VKD_ARTICLE set CVKDAR_PUBLISH_STATUS = 2, CVKDAR_DRAFT = 'Y', "
        "CVKDAR_DATE_MODIFIED = '2024-05-05', CVKDAR_TIME_MODIFIED = '12:00', CVKDAR_ARTICLE_TYPE "
        "= 51 where CVKDAR_ID = 1"));
    // Article 2 has the same status but three posts, so its 2 is passed on. It is not marked as a
    // draft, so its icon index stays 0.
    Execute(QStringLiteral(
        "update JEB_VKD_ARTICLE set CVKDAR_PUBLISH_STATUS = 2, CVKDAR_POST_COUNT = 3 where "
        "CVKDAR_ID = 2"));
    auto window = NewWindow(root_);
    window->SearchWith({kSearchArticles, 0, QStringLiteral("harbour")});
    ASSERT_TRUE(WaitForResults(*window));
    TClientDataSet& rows = window->Frame()->ResultDataSet(kSearchPageArticles);
    ASSERT_TRUE(rows.Locate(QStringLiteral("CVKDAR_ID"), 1));
    // No posts: not published, whatever the stored status says.
    EXPECT_EQ(rows.FieldValue(QStringLiteral("ProcessedPublishStatus")).toInt(), 0);
    EXPECT_EQ(rows.FieldValue(QStringLiteral("DraftIconIndex")).toInt(), 1);
    EXPECT_EQ(rows.FieldValue(QStringLiteral("ArticleFormat")).toInt(), 1);
    // Date and time are stored as two texts and joined to one number that counts days: 12:00 is
    // half a day, hence the 0.5.
    EXPECT_DOUBLE_EQ(rows.FieldValue(QStringLiteral("LastModified")).toDouble(),
                     EncodeDateTime(2024, 5, 5) + 0.5);
    ASSERT_TRUE(rows.Locate(QStringLiteral("CVKDAR_ID"), 2));
    EXPECT_EQ(rows.FieldValue(QStringLiteral("ProcessedPublishStatus")).toInt(), 2);
    EXPECT_EQ(rows.FieldValue(QStringLiteral("DraftIconIndex")).toInt(), 0);
}

TEST_F(SearchWindow, TheCaptionCutsTheKeywordAfterTwentyCharacters) {
    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    auto window = NewWindow(root_);
    window->SearchWith({kSearchArticles, 0, twenty});
    // Twenty characters are shown whole. The title is set by SearchWith itself, so it can be
    // checked before the results are in.
    EXPECT_EQ(window->windowTitle(), "\"" + twenty + "\" Search Results");
    ASSERT_TRUE(WaitForResults(*window));
    auto second = NewWindow(root_);
    second->SearchWith({kSearchArticles, 0, twenty + "u"});
    // The 21st character is replaced by three dots, so the caption keeps twenty characters of the
    // keyword.
    EXPECT_EQ(second->windowTitle(), "\"" + twenty + "...\" Search Results");
    ASSERT_TRUE(WaitForResults(*second));
    // Web tabs cut from 21 characters on, to 17.
    EXPECT_EQ(SearchTabCaption(twenty), twenty);
    // Here the dots count towards the limit: 17 characters and three dots make 20 again.
    EXPECT_EQ(SearchTabCaption(twenty + "u"), twenty.left(17) + "...");
}

TEST_F(SearchWindow, WebOnlyStartsNoThreadAndEncodesTheKeyword) {
    // The setting belongs to the program-wide manager and not to the window, so the end of the
    // test puts the default back.
    KibSearchManager()->SetWebSearchAddress(QStringLiteral("http://127.0.0.1:9/find"));
    auto window = NewWindow(root_);
    window->SearchWith({kSearchWeb, kSearchEngineWikipedia, QStringLiteral("a&b #c+d")});
    TframSearch* frame = window->Frame();
    // With the web as the only target there is nothing to look up in the store, so no search is
    // running and the article set was never opened.
    EXPECT_FALSE(frame->Searching());
    EXPECT_FALSE(frame->ResultDataSet(kSearchPageArticles).Active());
    int kind = 0;
    int count = 0;
    frame->GetCurrentPage(kind, count);
    EXPECT_EQ(kind, kSearchPageWeb);
    // The ampersand becomes %26, the space %20, the hash %23 and the plus sign %2B. Left as they
    // are, the ampersand would end the q value and the hash would cut off the rest of the address.
    // The s value follows the engine: w here, g for Google below.
    EXPECT_EQ(navigated_, QStringList({"http://127.0.0.1:9/find?q=a%26b%20%23c%2Bd&s=w&l=en"}));
    // The tab keeps the keyword as typed; just the address holds the encoded form.
    EXPECT_EQ(frame->CurrentBrowser()->Keyword(), "a&b #c+d");

    // With a local target the web tab opens behind the results.
    window->SearchWith({kSearchArticles | kSearchWeb, kSearchEngineGoogle, QStringLiteral("x")});
    frame->GetCurrentPage(kind, count);
    EXPECT_EQ(kind, kSearchPageArticles);
    // The web tab is sent off during SearchWith, so its address is in the list before the local
    // search has ended.
    EXPECT_EQ(navigated_.last(), "http://127.0.0.1:9/find?q=x&s=g&l=en");
    ASSERT_TRUE(WaitForResults(*window));
    KibSearchManager()->SetWebSearchAddress(
        QString::fromLatin1(TKibSearchManager::kDefaultWebSearchAddress));
}

TEST_F(SearchWindow, EveryWindowFollowsTheDefaultEngineBroadcast) {
    // The default engine is kept by the program-wide manager, so the value found here is written
    // back at the end.
    const int16_t saved = KibSearchManager()->GetDefaultSearchEngine();
    auto first = NewWindow(root_);
    auto second = NewWindow(root_);
    // The engine items sit in the submenu of the last entry. All ticked names are returned, so a
    // list of one also proves that no second engine is ticked.
    const auto pressed = [](TfrmKibSearch& window) {
        QStringList names;
        for (QAction* item : window.EngineMenu()->actions().last()->menu()->actions())
            if (item->isChecked())
                names.append(item->text());
        return names;
    };
    // A window that has just been built takes its tick from the saved default: 1 is Wikipedia,
    // other values are expected to show Google.
    EXPECT_EQ(pressed(*first), QStringList({saved == 1 ? "Wikipedia" : "Google"}));
    (void)SendMessage(second->Handle(), WM_KIB_DEFAULT_SEARCH_ENGINE_CHANGED, 0, 1);
    (void)SendMessage(second->Handle(), WM_KIB_DEFAULT_SEARCH_ENGINE_CHANGED, 0, 1);
    // The same message was sent twice. The second one must change nothing, where a switch that
    // toggles would have lost the tick.
    EXPECT_EQ(second->Engine(), 1);
    EXPECT_EQ(pressed(*second), QStringList({"Wikipedia"}));
    first->SetDefaultEngine(kSearchEngineGoogle);
    // Setting the default in a window also has to reach the manager, not just the window's own
    // menu.
    EXPECT_EQ(KibSearchManager()->GetDefaultSearchEngine(), kSearchEngineGoogle);
    EXPECT_EQ(pressed(*first), QStringList({"Google"}));
    KibSearchManager()->SetDefaultSearchEngine(saved);
}

TEST_F(SearchWindow, ClosingTheOnlyWebTabWithoutResultsShowsTheNotice) {
    auto window = NewWindow(root_);
    window->SearchWith({kSearchWeb, kSearchEngineGoogle, QStringLiteral("sea")});
    QTabWidget* pages = window->Frame()->ResultPages();
    // The built-in pages fill the indexes below kSearchPageWeb, so the first web tab gets exactly
    // that index and the count is one more.
    ASSERT_EQ(pages->count(), kSearchPageWeb + 1);
    // Sends the signal that a click on the tab's close button would send.
    emit pages->tabCloseRequested(kSearchPageWeb);
    EXPECT_EQ(pages->count(), kSearchPageWeb);
    // Start values that are no page and no count, so the check below can only pass if
    // GetCurrentPage wrote the kind.
    int kind = -1;
    int count = -1;
    window->Frame()->GetCurrentPage(kind, count);
    // No local search has run, so there is no result page to go back to and the tips page comes up
    // with the notice on it.
    EXPECT_EQ(kind, kSearchPageTips);
    EXPECT_EQ(window->Frame()->Notice()->parentWidget(), pages->widget(kSearchPageTips));
    EXPECT_FALSE(window->Frame()->Notice()->isHidden());
}

TEST_F(SearchWindow, GoIsIgnoredWhileSearchingAndCloseIsRefused) {
    auto window = NewWindow(root_);
    window->SearchWith({kSearchArticles, 0, QStringLiteral("harbour")});
    ASSERT_TRUE(window->Frame()->Searching() || !window->acEdit()->isEnabled());
    // The hand-over needs this thread, so the search cannot have ended.
    window->Frame()->KeywordBox()->setText(QStringLiteral("market"));
    // Between SearchWith and this call no events are processed, so the first search still counts
    // as running and this one must be dropped without a message.
    window->Frame()->StartSearch();
    EXPECT_FALSE(window->close());
    // The one message comes from the refused close; the ignored start adds none.
    EXPECT_EQ(messages_, QStringList({"Searching..."}));
    ASSERT_TRUE(WaitForResults(*window));
    // Had the second start been accepted or queued, the summary and the title would now say
    // "market".
    EXPECT_EQ(window->Frame()->LastSummary().Keyword, "harbour");
    EXPECT_EQ(window->windowTitle(), "\"harbour\" Search Results");
    // The same call that was refused above works once the search has ended.
    EXPECT_TRUE(window->close());
}

TEST_F(SearchWindow, ABadRequestIsExplainedAndNotRun) {
    auto window = NewWindow(root_);
    TframSearch* frame = window->Frame();
    // Each request breaks one rule: first a module with a keyword of blanks, then a keyword with
    // no module, which -1 stands for. The order of the messages shows that each start was refused
    // for its own reason.
    frame->SelectModule(kSearchModuleArticles);
    frame->KeywordBox()->setText(QStringLiteral("   "));
    frame->StartSearch();
    frame->SelectModule(-1);
    frame->KeywordBox()->setText(QStringLiteral("harbour"));
    frame->StartSearch();
    EXPECT_EQ(messages_,
              QStringList({"Please enter a keyword for your search.",
                           "Please specify if you want to search in Entry, Photo or Web."}));
    EXPECT_FALSE(frame->Searching());
}

TEST_F(SearchWindow, AFailingCallIsShownWithTheCountsDone) {
    // A root without a store hands out no domains.
    auto window = NewWindow(MakeInterfaced<TLannix>());
    window->SearchWith({kSearchArticles | kSearchNotes, 0, QStringLiteral("harbour")});
    ASSERT_TRUE(WaitForResults(*window));
    const TKibSearchSummaryRec& summary = window->Frame()->LastSummary();
    EXPECT_FALSE(summary.Error.isEmpty());
    EXPECT_TRUE(summary.ModuleResults.isEmpty());
    // The count so far and the error are shown together, so a search that broke off is not read as
    // one that found nothing.
    EXPECT_EQ(window->Frame()->SummaryHint()->text(),
              "0 records found in Pennolo database, then the search failed: " + summary.Error);
    // The tab keeps its bare name, as a number is added only for a module that was counted.
    EXPECT_EQ(window->Frame()->ResultPages()->tabText(kSearchPageArticles), "Entry");
    // Starting must be possible again after a failure, or the window could not be used for another
    // try.
    EXPECT_TRUE(window->Frame()->acStartSearch()->isEnabled());
}

TEST_F(SearchWindow, ClosingTheWindowWaitsForTheRunningSearch) {
    auto window = NewWindow(root_);
    window->SearchWith({kSearchArticles | kSearchNotes, 0, QStringLiteral("harbour")});
    // No events have been processed since the start, so the destructor meets a search that has not
    // handed over its results. It has to wait for the worker without needing this thread's event
    // loop, or the test would hang here.
    window.reset();  // must not leave the worker writing into freed sets
    // Nothing is left to inspect after the window is gone; reaching this line without a crash or a
    // hang is the result.
    SUCCEED();
}

}  // namespace
