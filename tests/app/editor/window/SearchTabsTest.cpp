// Search tabs beside the article and the default search service shared by
// the editor windows.

#include "EditorWindowFixture.h"
#include "KibFrameSearchBrowser.h"
#include "KibSearchManager.h"
#include "VeyHTMLBrowserIntf.h"

namespace {

// The browser frames get no pane: the tabs are under test, not the web.
class SearchTabs : public EditorWithArchive {
protected:
    // The earlier factory is kept for TearDown, since the setting is static and would outlive this
    // fixture.
    void SetUp() override {
        EditorWithArchive::SetUp();
        previous_ = TframSearchBrowser::SetPaneFactory([] { return IPtr<IVeyHTMLBrowser>(); });
    }

    void TearDown() override {
        // The base class is torn down first, while the factory without panes is still installed.
        EditorWithArchive::TearDown();
        TframSearchBrowser::SetPaneFactory(std::move(previous_));
        // The default service is shared by the windows and also stored, so a test that changed it
        // must not pass it on to the next one.
        KibSearchManager()->SetDefaultSearchEngine(kSearchEngineGoogle);
    }

    TframSearchBrowser::TPaneFactory previous_;
};

// Follows the tab count from 1 to 3 and back to 1, checking that the bar shows only while there
// are search tabs.
TEST_F(SearchTabs, SearchesOpenTabsAndTheArticleTabStays) {
    TfrmKibRichTextEditor& window = OpenStored();
    QTabWidget* tabs = window.OuterTabs();
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Entry"));
    // Empty text and text made only of spaces open no tab.
    for (const char* blank : {"", "   "})
        window.OpenSearchTab(QString::fromLatin1(blank), kSearchEngineGoogle);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_FALSE(tabs->tabBar()->isVisible());

    window.OpenSearchTab(QStringLiteral(" harbour tides "), kSearchEngineGoogle);
    window.OpenSearchTab(QStringLiteral("lighthouse"), kSearchEngineWikipedia);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    // The spaces around the keyword are gone from the caption.
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("harbour tides"));
    EXPECT_EQ(tabs->currentIndex(), 2);
    auto* browser = dynamic_cast<TframSearchBrowser*>(tabs->widget(2));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->Keyword(), QStringLiteral("lighthouse"));
    EXPECT_EQ(browser->Engine(), kSearchEngineWikipedia);
    EXPECT_TRUE(tabs->tabsClosable());
    // The article's tab carries no close button on the right, even while the tabs are closable.
    EXPECT_EQ(tabs->tabBar()->tabButton(0, QTabBar::RightSide), nullptr);

    // Neither a double click nor "Close Tab" closes the article.
    emit tabs->tabBar()->tabBarDoubleClicked(0);
    tabs->setCurrentIndex(0);
    window.Action(QStringLiteral("acCloseTab"))->trigger();
    EXPECT_EQ(tabs->count(), 3);
    // Closability follows the tab in front: true above with search tab 2 current, false now that
    // the article is.
    EXPECT_FALSE(tabs->tabsClosable());

    // The frame's own close button closes the tab in front.
    tabs->setCurrentIndex(1);
    QTest::mouseClick(tabs->widget(1)->findChild<QToolButton*>(QStringLiteral("btnClose")),
                      Qt::LeftButton);
    // The clicked button sits inside the page being closed, so queued events are run before the
    // tabs are counted.
    QApplication::processEvents();
    ASSERT_EQ(tabs->count(), 2);
    // With "harbour tides" closed, "lighthouse" moves from index 2 to 1.
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("lighthouse"));
    emit tabs->tabBar()->tabBarDoubleClicked(1);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_TRUE(window.TitlePanel()->isVisible());
}

TEST_F(SearchTabs, TheDefaultServiceIsMarkedInEveryEditorWindow) {
    TfrmKibRichTextEditor& window = OpenStored();
    // A second window made outside the fixture's helpers, so the test closes it itself at the end.
    TfrmKibRichTextEditor other;
    other.ShowArticleTask(nullptr, 0);
    // Returns the caption of the first checked entry in the submenus, or an empty string when
    // nothing is checked.
    const auto marked = [](TfrmKibRichTextEditor& editor) {
        for (QAction* item : editor.EngineMenu()->actions())
            if (QMenu* sub = item->menu())
                for (QAction* service : sub->actions())
                    if (service->isChecked())
                        return service->text();
        return QString();
    };
    EXPECT_EQ(marked(other), QStringLiteral("Google"));
    // Set through one window only; the other must show the new mark without being told.
    window.SetDefaultSearchEngine(kSearchEngineWikipedia);
    EXPECT_EQ(marked(window), QStringLiteral("Wikipedia"));
    EXPECT_EQ(marked(other), QStringLiteral("Wikipedia"));
    EXPECT_EQ(other.DefaultSearchEngine(), kSearchEngineWikipedia);
    int32_t stored = -1;
    dmOptions()->GetIntOption(QStringLiteral("DEF_SEARCH_ENGINE"), stored, 0);
    EXPECT_EQ(stored, kSearchEngineWikipedia);
    other.CloseByProgram();
}

}  // namespace
