/*
 * Drives the wizard through its next and back actions against a ping server module: adding,
 * editing, refusing a duplicate and automatic discovery. A fake discovery records the requested
 * page, and the tests send the completion themselves through DeliverKibPingDiscovery, mostly from
 * a second thread. The test thread has to process events while that thread delivers to a living
 * wizard. The last test covers the frame, with the wizard replaced by a function.
 */
#include "../../support/TestWait.h"
#include "BlogSideStore.h"
#include "KibDataArticlePingServer.h"
#include "KibFrameMyComment.h"
#include "KibWizardMyCommentSetup.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <atomic>
#include <thread>

// Being static, it does not clash at link time with the same function in another test source.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Takes the discovery requests; the test sends the completions.
class TFakeDiscovery final : public IKibPingDiscovery {
public:
    // Returns without an answer, so the wizard stays on its progress page until the test delivers
    // a result.
    void DiscoverPingUrl(const QString& PageURL) override { pages.append(PageURL); }
    QStringList pages;
};

// Adds the fake discovery and a module to the base fixture. The discovery is registered by address
// and stays owned by the fixture, so TearDown must unregister it before the member dies.
class MyComment : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        // A failed ASSERT in the base SetUp leaves that function but not this one, so without this
        // test the module would be made on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        SetKibPingDiscovery(&discovery);
        module = std::make_unique<TdmArticlePingServer>();
    }
    void TearDown() override {
        // The module goes before the base fixture is torn down, the reverse of the order in SetUp.
        module.reset();
        SetKibPingDiscovery(nullptr);
        BlogSideStore::TearDown();
    }
    static void Next(TfrmKibWizardMyCommentSetup& w) { w.acNext()->trigger(); }
    static int Page(TfrmKibWizardMyCommentSetup& w) { return w.GetPageIndex(); }

    TFakeDiscovery discovery;
    std::unique_ptr<TdmArticlePingServer> module;
};

TEST_F(MyComment, UrlChecksTrimAndNameTheField) {
    TfrmKibWizardMyCommentSetup wizard;
    wizard.StartAdd(*module);
    Next(wizard);  // TrackBack is checked at start
    ASSERT_EQ(Page(wizard), TfrmKibWizardMyCommentSetup::kTrackbackInfo);
    wizard.cxedTrackbackPingURL->setText(QStringLiteral("  http://  "));
    Next(wizard);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Please enter your TrackBack URL.")});
    EXPECT_EQ(wizard.cxedTrackbackPingURL->text(), QStringLiteral("http://"));
    EXPECT_EQ(Page(wizard), TfrmKibWizardMyCommentSetup::kTrackbackInfo);
    // Pingback checks its address first, then the permalink.
    wizard.acBack()->trigger();
    wizard.cxrbPingBack->setChecked(true);
    Next(wizard);
    wizard.cxedPingbackPingURL->setText(QStringLiteral("http://127.0.0.1/xmlrpc"));
    // The TrackBack message from above is still in the list and would spoil the comparison.
    Shown.clear();
    Next(wizard);
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Please enter your Target Blog Article URL.")});
    wizard.cxedPingbackTargetPermalink->setText(QStringLiteral(" http://127.0.0.1/post "));
    Next(wizard);
    EXPECT_EQ(wizard.ModalResult(), mrOk);
    TVeyArticlePingServerInfoArray saved;
    module->GetServers(saved);
    ASSERT_EQ(saved.size(), 1);
    // Type 0 is a Pingback row; TrackBack rows have 1.
    EXPECT_EQ(saved[0].Type, 0);
    EXPECT_EQ(saved[0].BlogPermalink, QStringLiteral("http://127.0.0.1/post"));
    // The saved row has received an id of its own; 0 stands for a row not yet stored.
    EXPECT_GT(saved[0].Id, 0);
}

TEST_F(MyComment, ChangingTheChoiceResetsTheFieldsAndKeepingItKeepsThem) {
    TfrmKibWizardMyCommentSetup wizard;
    wizard.StartAdd(*module);
    Next(wizard);
    wizard.cxedTrackbackPingURL->setText(QStringLiteral("http://127.0.0.1/tb"));
    wizard.acBack()->trigger();
    // The choice is still TrackBack, so the typed address survives the way back and forth.
    Next(wizard);
    EXPECT_EQ(wizard.cxedTrackbackPingURL->text(), QStringLiteral("http://127.0.0.1/tb"));
    wizard.acBack()->trigger();
    wizard.cxrbPingBack->setChecked(true);
    Next(wizard);
    wizard.acBack()->trigger();
    wizard.cxrbTrackback->setChecked(true);
    // The choice went to Pingback and back in between, so the page opens with the bare scheme
    // again and the address typed earlier is gone.
    Next(wizard);
    EXPECT_EQ(wizard.cxedTrackbackPingURL->text(), QStringLiteral("http://"));
}

TEST_F(MyComment, EditingKeepsTheRowAndDuplicatesAreRefused) {
    ASSERT_TRUE(module->SaveServer(
        {0, QStringLiteral("http://127.0.0.1/a"), QStringLiteral("http://127.0.0.1/p"), 0}));
    ASSERT_TRUE(module->SaveServer({0, QStringLiteral("http://127.0.0.1/tb"), QString(), 1}));
    TVeyArticlePingServerInfoArray before;
    module->GetServers(before);
    // StartEdit gets no row as an argument: it edits the one the dataset stands on, here the
    // Pingback row saved first.
    module->cdsArticlePingServer.First();
    {
        TfrmKibWizardMyCommentSetup wizard;
        wizard.StartEdit(*module);
        EXPECT_EQ(Page(wizard), TfrmKibWizardMyCommentSetup::kPingbackInfo);
        // Editing opens on the page for the row's type, with no way back to the choice of type.
        EXPECT_FALSE(wizard.acBack()->isEnabled());
        wizard.cxedPingbackPingURL->setText(QStringLiteral("http://127.0.0.1/b"));
        Next(wizard);
        EXPECT_EQ(wizard.ModalResult(), mrOk);
    }
    TVeyArticlePingServerInfoArray after;
    module->GetServers(after);
    ASSERT_EQ(after.size(), 2);
    // The same id and a count of still two show that the row was updated in place, not added anew.
    EXPECT_EQ(after[0].Id, before[0].Id);
    EXPECT_EQ(after[0].PingURL, QStringLiteral("http://127.0.0.1/b"));

    TfrmKibWizardMyCommentSetup wizard;
    wizard.StartAdd(*module);
    Next(wizard);
    wizard.cxedTrackbackPingURL->setText(QStringLiteral("http://127.0.0.1/tb"));
    Next(wizard);
    // The address and type match the second saved row. Shown was not cleared since the edit, so
    // this also proves that the edit gave no message.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("The link has already been added.")});
    EXPECT_NE(wizard.ModalResult(), mrOk);
}

TEST_F(MyComment, DiscoveryResultsFromAServiceThread) {
    const struct {
        const char* name;
        // The first value is the outcome: 0 for success, 1 for an error, 2 for nothing found. Then
        // come the Pingback and the TrackBack address. Success with both empty is treated like
        // nothing found.
        TKibPingDiscoveryRec result;
        int page;
        const char* message;
    } cases[] = {
        {"failed",
         {1, {}, {}},
         TfrmKibWizardMyCommentSetup::kAutoDiscoverInfo,
         "An error has occurred when executing Auto Discovery. Please make sure that the target "
         "blog's permalink is correct."},
        {"nothing found",
         {2, {}, {}},
         TfrmKibWizardMyCommentSetup::kAutoDiscoverInfo,
         "No Ping URL found."},
        {"found without addresses",
         {0, {}, {}},
         TfrmKibWizardMyCommentSetup::kAutoDiscoverInfo,
         "No Ping URL found."},
        {"only Pingback",
         {0, QStringLiteral("http://127.0.0.1/xmlrpc"), {}},
         TfrmKibWizardMyCommentSetup::kAutoDiscoverResult,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shown.clear();
        discovery.pages.clear();
        TfrmKibWizardMyCommentSetup wizard;
        wizard.StartAdd(*module);
        wizard.cxrbAutoDiscover->setChecked(true);
        Next(wizard);
        wizard.cxedBlogPermalink->setText(QStringLiteral("http://127.0.0.1/their-post"));
        Next(wizard);
        ASSERT_EQ(Page(wizard), TfrmKibWizardMyCommentSetup::kProgress);
        EXPECT_EQ(wizard.lblProgress->text(), QStringLiteral("Identifying..."));
        EXPECT_EQ(discovery.pages, QStringList{QStringLiteral("http://127.0.0.1/their-post")});
        std::atomic<bool> done{false};
        std::thread service([&] {
            DeliverKibPingDiscovery(c.result);
            done = true;
        });
        // Events must run before join(), since the delivering thread may wait for this one to take
        // the completion. EXPECT is used because leaving the function with the thread still
        // joinable would end the program.
        EXPECT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
        service.join();
        EXPECT_EQ(Page(wizard), c.page);
        EXPECT_EQ(Shown, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        if (c.page == TfrmKibWizardMyCommentSetup::kAutoDiscoverResult) {
            EXPECT_EQ(wizard.lblTrackbackLink->text(), QStringLiteral("N/A"));
            EXPECT_FALSE(wizard.cxrbResult1->isEnabled());
            EXPECT_TRUE(wizard.cxrbResult2->isChecked());
            // Accepting the checked Pingback result fills the manual page with the found address,
            // and the permalink typed for the discovery becomes the target.
            Next(wizard);
            EXPECT_EQ(wizard.cxedPingbackPingURL->text(),
                      QStringLiteral("http://127.0.0.1/xmlrpc"));
            EXPECT_EQ(wizard.cxedPingbackTargetPermalink->text(),
                      QStringLiteral("http://127.0.0.1/their-post"));
        }
    }
}

TEST_F(MyComment, NoCompletionReachesAWizardThatIsGone) {
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    // Completions keep coming while wizards come and go.
    std::thread service([&] {
        while (!stop) {
            DeliverKibPingDiscovery({2, {}, {}});
            ++sent;
        }
    });
    for (int i = 0; i < 20; ++i) {
        auto wizard = std::make_unique<TfrmKibWizardMyCommentSetup>();
        wizard->StartAdd(*module);
        // Gives pending completions a chance to reach the living wizard; the reset that follows
        // may then fall in the middle of a delivery.
        QCoreApplication::processEvents();
        wizard.reset();
    }
    // No receiver is left, so the thread is never waiting on this one.
    stop = true;
    service.join();
    // Without at least one completion sent, the loop would have proved nothing.
    EXPECT_GT(sent.load(), 0);
    // With no wizard a completion goes nowhere.
    DeliverKibPingDiscovery({0, QStringLiteral("http://127.0.0.1/x"), {}});
    SUCCEED();
}

TEST_F(MyComment, FrameShowsThePlaceholderOnlyWhenEmpty) {
    TframMyComment frame;
    frame.resize(400, 300);
    // The frame is not shown, so isVisible() would be false either way; isHidden() tells whether
    // the placeholder itself was hidden.
    EXPECT_FALSE(frame.lmdpnfNoMyComment()->isHidden());
    frame.RunWizard = [](TfrmKibWizardMyCommentSetup&, bool) { return mrOk; };
    // Does the wizard's part: the replaced RunWizard saves nothing, so the row must be there
    // before AddComment() looks for it.
    ASSERT_TRUE(frame.Module().SaveServer({0, QStringLiteral("http://127.0.0.1/a"), {}, 1}));
    int changes = 0;
    frame.OnChanged = [&] { ++changes; };
    EXPECT_TRUE(frame.AddComment());
    EXPECT_TRUE(frame.lmdpnfNoMyComment()->isHidden());
    frame.RemoveComment();
    EXPECT_FALSE(frame.lmdpnfNoMyComment()->isHidden());
    // One call for adding and one for removing; the direct save came before the handler was set.
    EXPECT_EQ(changes, 2);
}

}  // namespace
