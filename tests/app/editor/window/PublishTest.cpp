/*
 * Drives the editor window's publish and print actions with recording hooks in place of the real
 * work, so a test can see what leaves the window and which questions come first. A test opens an
 * article, triggers an action or calls one of the archive frame's callbacks, then compares the
 * recorded calls and the dialog texts. Dialog answers are queued before the action that raises the
 * question. Shown texts and recorded calls pile up until they are cleared, so the expected counts
 * are running totals within a test.
 */
#include "EditorWindowFixture.h"
#include "JovFileDataUtils.h"
#include "KibBlogTaskController.h"

namespace {

// What the blog task controller was handed.
struct TPublishCall {
    QWidget* Owner = nullptr;
    int32_t ArticleId = 0;
    int Mode = 0;
    QList<int32_t> Targets;
    bool Publish = false;
    bool Html = false;
    QString Title;
};

const QString kSaveQuestion = QStringLiteral(
    "You need to save this entry before sharing it. Do you want to save and share it now?");

class EditorPublishing : public EditorWithArchive {
protected:
    // The hook captures this fixture and writes into calls_.
    void SetUp() override {
        EditorWithArchive::SetUp();
        publishing_ = &controller_;
        controller_.Hooks.PublishArticle = [this](QWidget* owner, int32_t articleId, int mode,
                                                  TKibPublishBlogListInfoArray&,
                                                  TKibPublishTargetInfoArray& targets, bool publish,
                                                  bool html, const QString& title) {
            TPublishCall call{owner, articleId, mode, {}, publish, html, title};
            // The target array belongs to the caller and comes by reference, so the blog ids are
            // copied out for checks made after the call has returned.
            for (const TKibPublishTargetInfoRec& target : targets)
                call.Targets << target.BlogId;
            calls_.push_back(call);
            return controllerAnswer_;
        };
    }

    void TearDown() override { EditorWithArchive::TearDown(); }

    // Holds one entry for each hand-over, in order. An empty list therefore shows that a request
    // stopped before it reached the hook.
    std::vector<TPublishCall> calls_;
    // The result the hook gives back to its caller; the tests here leave it true.
    bool controllerAnswer_ = true;
    TKibPublishRequests controller_;
};

// The plain path: a stored article without edits raises no dialog, is not saved again and reaches
// the hook once.
TEST_F(EditorPublishing, AStoredUnchangedArticleIsHandedOverAsItIs) {
    TfrmKibRichTextEditor& window = OpenStored();
    window.Action(QStringLiteral("acPublish"))->trigger();
    EXPECT_TRUE(answers_.Shown.empty()) << answers_.Texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(calls_.size(), 1u);
    const TPublishCall& call = calls_.front();
    EXPECT_EQ(call.Owner, &window);
    EXPECT_EQ(call.ArticleId, ArticleId());
    EXPECT_GT(call.ArticleId, 0);
    // Mode 1 goes with an empty target list, while a request for one named blog arrives as mode 0
    // with that blog's id in the list.
    EXPECT_EQ(call.Mode, 1) << "no specific blog";
    EXPECT_TRUE(call.Targets.isEmpty());
    EXPECT_TRUE(call.Publish);
    EXPECT_FALSE(call.Html);
    EXPECT_EQ(call.Title, QStringLiteral("Harbour notes"));
    EXPECT_TRUE(reloaded_.empty()) << "nothing was saved again";
    EXPECT_TRUE(window.NavBar()->IsGroupVisible(window.NavBar()->GroupIndexByTag(4)));
    EXPECT_EQ(window.NavBar()->ActiveGroup(), window.NavBar()->GroupIndexByTag(4))
        << "the archive group shows after the hand-over";
}

// The same article gives different publish flags: the window's own action follows the draft state,
// while a confirmed request from a draft row publishes for real.
TEST_F(EditorPublishing, ADraftIsPublishedAsDraftUnlessOneBlogIsNamed) {
    TfrmKibRichTextEditor& window = OpenStored();
    window.Action(QStringLiteral("acDraft"))->trigger();
    ASSERT_TRUE(window.SaveArticle());
    window.Action(QStringLiteral("acPublish"))->trigger();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_FALSE(calls_[0].Publish);

    // A draft row of the archive: the question, then that blog only.
    answers_.Queue = {IDNO, IDYES};
    // Answers are used up in order, so this first request gets No and the identical one below gets
    // Yes.
    archive_->OnPublishRequest(true, 7);
    EXPECT_EQ(calls_.size(), 1u) << "No publishes nothing";
    archive_->OnPublishRequest(true, 7);
    ASSERT_EQ(calls_.size(), 2u);
    // Shown is not cleared between the two requests, so the question is expected twice.
    EXPECT_EQ(answers_.Texts(),
              QStringList(2, QStringLiteral("Are you sure you want to publish this draft entry?")));
    EXPECT_EQ(calls_[1].Mode, 0);
    EXPECT_EQ(calls_[1].Targets, QList<int32_t>{7});
    EXPECT_TRUE(calls_[1].Publish);

    // Any other row publishes to every blog, without a question.
    answers_.Shown.clear();
    // Blog 7 is passed here as well, but with the first argument false it has no effect: the call
    // arrives as mode 1 with no targets.
    archive_->OnPublishRequest(false, 7);
    ASSERT_EQ(calls_.size(), 3u);
    EXPECT_TRUE(answers_.Shown.empty());
    EXPECT_EQ(calls_[2].Mode, 1);
    EXPECT_TRUE(calls_[2].Targets.isEmpty());
}

// Walks through three rounds on one window: a refused save, an accepted save with the box ticked,
// and a save without a question. Each round relies on the state the one before it left.
TEST_F(EditorPublishing, AModifiedArticleIsSavedFirstAndTheTickedBoxStopsTheQuestion) {
    TfrmKibRichTextEditor& window = OpenStored();
    TypeTitle(QStringLiteral(" again"));
    ASSERT_TRUE(window.IsModified());

    // After No the article must be neither saved nor handed over, and the edit must still be there
    // for the next round.
    answers_.Queue = {IDNO};
    window.Action(QStringLiteral("acPublish"))->trigger();
    EXPECT_EQ(answers_.Texts(), QStringList{kSaveQuestion});
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(window.IsModified());

    answers_.Shown.clear();
    answers_.Queue = {IDYES};
    // Supplies the state of the question's check box, next to the button answer queued above.
    answers_.Checks = {true};
    window.Action(QStringLiteral("acPublish"))->trigger();
    EXPECT_EQ(answers_.Texts(), QStringList{kSaveQuestion});
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(reloaded_.size(), 1u);
    ASSERT_EQ(calls_.size(), 1u);
    // The title handed over is the one just saved: "Harbour notes" plus the typed " again".
    EXPECT_EQ(calls_[0].Title, QStringLiteral("Harbour notes again"));
    bool noAsk = false;
    // Reloading first makes the check read what was stored rather than a value held in memory.
    // Both the variable and the fallback are false, so only a stored true can pass.
    dmOptions()->Reload();
    dmOptions()->GetBoolOption(QStringLiteral("PUB_SAVE_NO_ASK"), noAsk, false);
    EXPECT_TRUE(noAsk) << "the ticked box is kept in the store";

    answers_.Shown.clear();
    // A fresh edit makes the article modified again; without it the missing question would prove
    // nothing about the option.
    TypeTitle(QStringLiteral("!"));
    window.Action(QStringLiteral("acPublish"))->trigger();
    EXPECT_TRUE(answers_.Shown.empty()) << "saved without asking";
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(calls_.size(), 2u);
}

// Each row sets up one obstacle, triggers publishing and expects its message with no hand-over.
// The row that removes the hook has to stay last, because the loop does not put the hook back and
// later rows could no longer record a call.
TEST_F(EditorPublishing, NothingIsHandedOverWhenTheArticleCannotGo) {
    const struct {
        const char* Name;
        // Runs once the window is open and may change the window, the fixture or the options.
        std::function<void(TfrmKibRichTextEditor&)> Arrange;
        QString Message;
    } cases[] = {
        {"empty title",
         [this](TfrmKibRichTextEditor&) {
             // With the option on, the save question does not come first, so the attempt gets as
             // far as the check for an empty title.
             dmOptions()->SetBoolOption(QStringLiteral("PUB_SAVE_NO_ASK"), true);
             TypeIntoEditor(QStringLiteral("no title yet"));
         },
         QStringLiteral("Entry title cannot be empty. Please enter a proper entry title.")},
        {"locked",
         [](TfrmKibRichTextEditor& window) { window.Action(QStringLiteral("acLock"))->trigger(); },
         QStringLiteral("This entry has already been locked. In order to post it, you have to "
                        "unlock it first.")},
        {"no account", [this](TfrmKibRichTextEditor&) { hasAccount_ = false; },
         QStringLiteral("To share your feeling and thoughts with other members of web diary "
                        "community, you will need to set up your web diary account first. Do "
                        "you want to set up now?")},
        {"no publishing in the program",
         [this](TfrmKibRichTextEditor&) { controller_.Hooks.PublishArticle = nullptr; },
         QStringLiteral("Publishing is not available.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Undoes the "no account" row, which would otherwise carry over into the row after it.
        hasAccount_ = true;
        // Only the row whose message starts with "Entry title" needs a new, untitled article; the
        // others start from the stored one.
        TfrmKibRichTextEditor& window =
            c.Message.startsWith(QStringLiteral("Entry title")) ? OpenNew() : OpenStored();
        answers_.Shown.clear();
        answers_.Queue = {IDNO};
        c.Arrange(window);
        window.Action(QStringLiteral("acPublish"))->trigger();
        EXPECT_TRUE(calls_.empty());
        // Looks for the message among all the texts shown, so other dialogs in the same attempt do
        // not fail the row.
        EXPECT_TRUE(answers_.Texts().contains(c.Message))
            << answers_.Texts().join(QLatin1Char('\n')).toStdString();
        CloseWindow();
        calls_.clear();
        // The first row switches this option on in the options store, so it is switched off again
        // for the following rows.
        dmOptions()->SetBoolOption(QStringLiteral("PUB_SAVE_NO_ASK"), false);
    }
}

// With the option on, a running count that falls to 0 closes the window, but unsaved edits still
// bring up the save question and Cancel stops the close.
TEST_F(EditorPublishing, TheLastRunningTaskClosesTheWindowThroughTheSaveQuestion) {
    TJovFileDataUtilsAppOptions options;
    ASSERT_TRUE(options.SetCloseEditorAfterPublish(1));
    TfrmKibRichTextEditor& window = OpenStored();
    archive_->OnRunningTasks(2);
    EXPECT_TRUE(window.IsPostStatusBusy());
    EXPECT_TRUE(window.StatusBar()->IsBusy());
    TypeTitle(QStringLiteral(" edited"));
    answers_.Queue = {IDCANCEL};
    archive_->OnRunningTasks(0);
    // Lets queued events run before the checks, so that a close which goes through the event loop
    // has taken effect.
    QApplication::processEvents();
    EXPECT_FALSE(window.StatusBar()->IsBusy());
    EXPECT_EQ(answers_.Texts(),
              QStringList{QStringLiteral("Do you want to save changes made to \"Harbour notes "
                                         "edited\"?")});
    // window_ is tested first because the reference must not be used if the window is gone.
    ASSERT_TRUE(window_ && window.isVisible()) << "Cancel keeps the window";

    // The count goes up again so that the next 0 is once more a fall from running tasks to none.
    archive_->OnRunningTasks(1);
    answers_.Queue = {IDNO};
    archive_->OnRunningTasks(0);
    QApplication::processEvents();
    // Either outcome counts as closed: the window was destroyed, or it exists but is hidden.
    EXPECT_TRUE(!window_ || !window_->isVisible());
    ASSERT_TRUE(options.SetCloseEditorAfterPublish(0));
}

// The counterpart of the test above: the same fall from 1 to 0, with the option left off, neither
// closes the window nor asks anything.
TEST_F(EditorPublishing, WithoutTheOptionTheWindowStaysWhenTheTasksEnd) {
    TfrmKibRichTextEditor& window = OpenStored();
    archive_->OnRunningTasks(1);
    archive_->OnRunningTasks(0);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(answers_.Shown.empty());
}

TEST_F(EditorPublishing, TheStatusLineTellsWhereTheEntryIsOnceItsJobsEnd) {
    TfrmKibRichTextEditor& window = OpenStored();
    EXPECT_EQ(window.PostStatusLabel()->text(), QStringLiteral("This entry is not published yet"));
    archive_->OnRunningTasks(1);
    EXPECT_TRUE(window.IsPostStatusBusy());
    // Set before the count drops, because the status text is built from the number of posts at the
    // moment the jobs end.
    archive_->Posts = 1;
    archive_->OnRunningTasks(0);
    EXPECT_FALSE(window.IsPostStatusBusy());
    EXPECT_EQ(window.PostStatusLabel()->text(),
              QStringLiteral("This entry is published to 1 blog"));
    // A count that was already 0 leaves another message standing.
    window.ShowPostStatus(QStringLiteral("No new comment"), false, true);
    // This is 0 after 0, so no job has ended and the text must not be rebuilt.
    archive_->OnRunningTasks(0);
    EXPECT_EQ(window.PostStatusLabel()->text(), QStringLiteral("No new comment"));
}

// The window builds the menu on request, and the test finds it by its object name, which ends in
// the requested number.
TEST_F(EditorPublishing, TheArchiveMenusRunTheFramesOwnActions) {
    TfrmKibRichTextEditor& window = OpenStored();
    archive_->OnMenuRequest(3);
    auto* menu = window.findChild<QMenu*>(QStringLiteral("pmArchive3"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Retry"), QStringLiteral("Cancel Task"),
                                     QStringLiteral("Browse"), QStringLiteral("Delete Post"),
                                     QStringLiteral("&Copy link to clipboard")}));
    // Index 1 is "Cancel Task" in the list above, so a change of order there must be followed
    // here.
    menu->actions()[1]->trigger();
    // Triggering an action from code does not dismiss the popup, so it is closed explicitly.
    menu->close();
    EXPECT_EQ(archive_->Actions, QStringList{QStringLiteral("Cancel Task")});
}

}  // namespace

namespace {

// What the article library was asked to print.
struct TPrintCall {
    int32_t ArticleId = 0;
    QString Title;
    // This default and the one of Kind differ from what the test expects (false and 0), so a field
    // left unset cannot pass.
    bool Quick = true;
    uint8_t Kind = 255;
};

class EditorPrinting : public EditorWithArchive {
protected:
    void SetUp() override {
        EditorWithArchive::SetUp();
        // Installing an empty set returns the hooks in force. One of them is replaced and the
        // whole set is put back, which keeps the others working.
        TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
        hooks.PrintArticles = [this](QWidget*, int32_t id, const QString& title, bool quick,
                                     uint8_t kind) {
            prints_.push_back({id, title, quick, kind});
        };
        SetKibEditorWindowHooks(std::move(hooks));
    }
    std::vector<TPrintCall> prints_;
};

const QString kPrintQuestion = QStringLiteral(
    "You need to save this entry before printing it. Do you want to save and print it now?");

// Printing follows the same save-first rule as publishing: unchanged prints at once, No prints
// nothing, and Yes saves and then prints under the new title.
TEST_F(EditorPrinting, AStoredArticlePrintsAtOnceAndAChangedOneIsSavedFirst) {
    TfrmKibRichTextEditor& window = OpenStored();
    window.Action(QStringLiteral("acPrint"))->trigger();
    EXPECT_TRUE(answers_.Shown.empty());
    ASSERT_EQ(prints_.size(), 1u);
    EXPECT_EQ(prints_[0].ArticleId, ArticleId());
    EXPECT_EQ(prints_[0].Title, QStringLiteral("Harbour notes"));
    EXPECT_FALSE(prints_[0].Quick);
    EXPECT_EQ(prints_[0].Kind, 0) << "rich text";

    TypeTitle(QStringLiteral(" II"));
    answers_.Queue = {IDNO};
    window.Action(QStringLiteral("acPrint"))->trigger();
    EXPECT_EQ(answers_.Texts(), QStringList{kPrintQuestion});
    EXPECT_EQ(prints_.size(), 1u) << "No prints nothing";

    answers_.Shown.clear();
    answers_.Queue = {IDYES};
    window.Action(QStringLiteral("acPrint"))->trigger();
    EXPECT_EQ(answers_.Texts(), QStringList{kPrintQuestion});
    EXPECT_FALSE(window.IsModified());
    ASSERT_EQ(prints_.size(), 2u);
    EXPECT_EQ(prints_[1].Title, QStringLiteral("Harbour notes II"));
}

}  // namespace
