/*
 * Checks the comment cards of a blog and the options for visitor comments and pings. A fake task
 * manager writes down each request as text, and the tests play the job results back through the
 * Notify calls of dmBlogPostMaintenance, so they stand on both sides of the list. Cards are found
 * by comment id and worked through their buttons. A request alone leaves a card in the list; only
 * the notice of its success takes it away.
 */
#include "BlogSideStore.h"
#include "KibBlogPostMaintenance.h"
#include "KibCommentTaskManager.h"
#include "KibDataBlogPostComment.h"
#include "KibFramePostComment.h"
#include "KibFrameVisitorComment.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>

namespace {

// Records what the comment views ask of the task manager.
class TFakeCommentTasks final : public IKibCommentTaskManager {
public:
    // Kind is the kind the comment should get, so approving sends 1. The numbers returned here and
    // by DeleteComment are fixed and do not count tasks.
    int32_t SetCommentStatus(int32_t CommentId, int32_t, const QString&, const QString&,
                             int32_t BlogId, uint8_t Kind) override {
        Calls << QStringLiteral("status %1 kind %2 blog %3").arg(CommentId).arg(Kind).arg(BlogId);
        return 1;
    }
    int32_t DeleteComment(int32_t CommentId, int32_t PostPropertyId, const QString& ServerId,
                          const QString&, int32_t BlogId) override {
        Calls << QStringLiteral("delete %1 post %2 server %3 blog %4")
                     .arg(CommentId)
                     .arg(PostPropertyId)
                     .arg(ServerId)
                     .arg(BlogId);
        return 2;
    }
    // Gives the same answer for whatever feature is asked, so Spam switches the host's spam
    // support as a whole.
    bool BlogSupportsFeature(int32_t) override { return Spam; }
    void CancelTaskOfReference(int TaskType, int32_t ReferenceId, const QString&) override {
        Calls << QStringLiteral("cancel %1 of %2").arg(TaskType).arg(ReferenceId);
    }
    bool RemoveTasksOfReference(int TaskType, int32_t ReferenceId, bool) override {
        Calls << QStringLiteral("remove %1 of %2").arg(TaskType).arg(ReferenceId);
        // Reports the job as removed, after which the card goes back to its usual buttons.
        return true;
    }

    bool Spam = false;
    QStringList Calls;
};

class PostComments : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        SetKibCommentTaskManager(&tasks);
    }
    void TearDown() override {
        // The tests keep their frames as locals, so these are gone before the manager is taken
        // back.
        SetKibCommentTaskManager(nullptr);
        BlogSideStore::TearDown();
    }

    static QStringList Buttons(TframPostComment& frame, int32_t id) {
        QStringList names;
        QWidget* card = frame.CardOf(id);
        // A missing card gives a readable mismatch in the comparison instead of a crash.
        if (!card)
            return {"no card"};
        // Finds hidden buttons too, so a button that is not offered has to be absent from the
        // card, and the order of the children counts in the comparisons.
        for (QAbstractButton* button : card->findChildren<QAbstractButton*>())
            names << button->text();
        return names;
    }
    static QString Status(TframPostComment& frame, int32_t id) {
        // Needs a card that is in the list; unlike Buttons it does not check for a missing one.
        return frame.CardOf(id)->findChild<QLabel*>("cxgdbcvrowCommentButtons")->text();
    }
    static void Press(TframPostComment& frame, int32_t id, const QString& text) {
        for (QAbstractButton* button : frame.CardOf(id)->findChildren<QAbstractButton*>()) {
            if (button->text() == text) {
                button->click();
                QCoreApplication::processEvents();
                // Stops at the first match, because the click and the events after it may rebuild
                // the card and destroy the other buttons found above.
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    TFakeCommentTasks tasks;
};

TEST_F(PostComments, ButtonsFollowTheKindAndTheHostsSpamSupport) {
    struct Case {
        uint8_t kind;
        bool hostSpam;
        int32_t card;
        QStringList buttons;
    };
    // The host's support matters for kind 1, where it adds "Mark as Spam". Kind 2 offers that
    // button even without support, and kind 3 offers approval in its place.
    const Case cases[] = {
        {1, false, 1001, {"Browse", "Remove"}},
        {1, true, 1001, {"Browse", "Mark as Spam", "Remove"}},
        {2, false, 1002, {"Browse", "Approve", "Mark as Spam", "Remove"}},
        {3, false, 1003, {"Browse", "Mark as Approved", "Remove"}},
    };
    for (const Case& c : cases) {
        // Has to be set before the comments are loaded, since the cards choose their buttons by
        // it.
        tasks.Spam = c.hostSpam;
        TframPostComment frame;
        frame.LoadComments(11, c.kind, 7);
        EXPECT_EQ(Buttons(frame, c.card), c.buttons) << int(c.kind) << c.hostSpam;
    }
    // Newest first across the kinds.
    TframPostComment all;
    // Kind 0 loads the comments of all kinds, here four.
    all.LoadComments(11, 0, 7);
    EXPECT_EQ(ColumnOf(all.GetDataSet(), "CVKDPCM_ID"),
              QStringList({"1002", "1003", "1001", "1004"}));
    // These are 1002 and 1004; the count asks for kind 2 although the frame shows all kinds.
    EXPECT_EQ(all.GetCommentCount(11, 2), 2);
}

TEST_F(PostComments, RunningAndFailedJobsCancelOrDiscardByJobType) {
    TframPostComment frame;
    frame.LoadComments(11, 2, 7);
    // Each operation's running job cancels as its own job type.
    const std::pair<int16_t, int> jobs[] = {{52, 108}, {62, 106}, {72, 107}, {92, 110}};
    for (const auto& [status, type] : jobs) {
        // Each round compares the whole list, so the request of the previous round has to go
        // first.
        tasks.Calls.clear();
        dmBlogPostMaintenance().NotifyCommentTaskStatusChanged(1002, status);
        QCoreApplication::processEvents();
        EXPECT_EQ(Status(frame, 1002), "Processing...");
        EXPECT_EQ(Buttons(frame, 1002), QStringList({"Cancel"}));
        Press(frame, 1002, "Cancel");
        EXPECT_EQ(tasks.Calls, QStringList({QStringLiteral("cancel %1 of 1002").arg(type)}));
    }
    // A failed deletion offers to discard its job; then the comment buttons return.
    dmBlogPostMaintenance().NotifyCommentTaskStatusChanged(1002, 91);
    QCoreApplication::processEvents();
    EXPECT_EQ(Status(frame, 1002), "Task failed!");
    EXPECT_EQ(Buttons(frame, 1002), QStringList({"Discard"}));
    tasks.Calls.clear();
    Press(frame, 1002, "Discard");
    EXPECT_EQ(tasks.Calls, QStringList({"remove 110 of 1002"}));
    EXPECT_EQ(Status(frame, 1002), "");
    EXPECT_EQ(Buttons(frame, 1002), QStringList({"Browse", "Approve", "Mark as Spam", "Remove"}));
    // Another comment's job leaves this card alone.
    EXPECT_EQ(Buttons(frame, 1004), QStringList({"Browse", "Approve", "Mark as Spam", "Remove"}));
}

TEST_F(PostComments, ModerationAsksWhereItMustAndCardsLeaveOnSuccess) {
    TframPostComment frame;
    frame.LoadComments(11, 2, 7);
    Press(frame, 1002, "Approve");
    EXPECT_EQ(tasks.Calls, QStringList({"status 1002 kind 1 blog 11"}));

    // Remove asks; No does nothing, Yes deletes the pressed card's comment only.
    frame.SelectAll();
    tasks.Calls.clear();
    Answer = IDNO;
    Press(frame, 1004, "Remove");
    EXPECT_TRUE(tasks.Calls.isEmpty());
    Answer = IDYES;
    // Selects both cards again, so that the single deletion of 1004 shows that the button goes by
    // its card and not by the selection.
    frame.SelectAll();
    Press(frame, 1004, "Remove");
    EXPECT_EQ(tasks.Calls, QStringList({"delete 1004 post 102 server c1004 blog 11"}));
    // One question for No and one for Yes; Approve went through without asking.
    EXPECT_EQ(Shown, QStringList(2, "Do you want to delete selected comments?"));

    // The delete command takes every selected card.
    tasks.Calls.clear();
    frame.SelectAll();
    frame.DeleteSelected();
    // Both cards are still there, although the deletion of 1004 was already requested. The answer
    // is still Yes, so the command goes through for 1002 and 1004.
    EXPECT_EQ(tasks.Calls.size(), 2);

    // A successful status change takes the card off this list.
    dmBlogPostMaintenance().NotifyCommentStatusChanged(1002, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.CardOf(1002), nullptr);
    EXPECT_EQ(frame.GetRecordCount(), 1);
    dmBlogPostMaintenance().NotifyCommentDeleted(1004);
    // Read without processing events, so the record has to be gone by the time the notification
    // returns.
    EXPECT_EQ(frame.GetRecordCount(), 0);

    // Mark as Approved sends the same kind as Approve.
    TframPostComment spam;
    spam.LoadComments(11, 3, 7);
    tasks.Calls.clear();
    Press(spam, 1003, "Mark as Approved");
    EXPECT_EQ(tasks.Calls, QStringList({"status 1003 kind 1 blog 11"}));
}

TEST_F(PostComments, WithoutTheTaskManagerACommandSaysSo) {
    // Taken away before the frame exists, so loading the cards must also work without a manager;
    // only the command reports that it is missing.
    SetKibCommentTaskManager(nullptr);
    TframPostComment frame;
    frame.LoadComments(11, 2, 7);
    Press(frame, 1002, "Approve");
    EXPECT_EQ(Shown, QStringList({"The network task manager is not available."}));
}

TEST_F(PostComments, BrowseAndAuthorSitesOfTheSelection) {
    TframPostComment frame;
    QStringList opened;
    frame.OnOpenLink = [&](const QString& address) { opened << address; };
    std::vector<bool> siteFlags;
    frame.OnContext = [&](uint8_t, bool site) { siteFlags.push_back(site); };
    frame.LoadComments(11, 0, 7);
    frame.SelectCard(1001);
    frame.ContextMenuAt(1001);
    frame.SelectCard(1002);
    frame.ContextMenuAt(1002);  // one card without a site
    // The second argument adds to the selection, which now holds 1002 and 1001; without it a call
    // selects just the one card.
    frame.SelectCard(1001, true);
    frame.ContextMenuAt(1001);
    // With both cards selected the flag is true again: one author with a site is enough.
    EXPECT_EQ(siteFlags, std::vector<bool>({true, false, true}));
    frame.BrowseSelected();
    frame.VisitAuthorSelected();
    // Addresses open in list order, newest first, and not in the order of selection. The author
    // command skips 1002, which has no site, and opens only the one of 1001.
    EXPECT_EQ(opened, QStringList({"http://127.0.0.1/c1002", "http://127.0.0.1/c1001",
                                   "http://127.0.0.1/ann"}));
}

TEST(VisitorComment, CodesSelectTheirOptions) {
    (void)EnsureWidgetTestApp();
    TframVisitorComment frame;
    int changes = 0;
    frame.OnChange = [&] { ++changes; };
    struct Case {
        int16_t code;
        QString comment;
        int16_t commentBack;
        QString ping;
        int16_t pingBack;
    };
    // Codes without an option of their own fall back to the default and read back as -1. Code 2
    // exists for comments but not for pings, so it returns 2 from one and -1 from the other; 7 is
    // unknown to both.
    const Case cases[] = {
        {1, "Allow", 1, "Allow", 1},
        {2, "Don't allow (Show old comment)", 2, "Default server setting", -1},
        {0, "Don't allow (Hide old comment)", 0, "Don't allow", 0},
        {-1, "Default server setting", -1, "Default server setting", -1},
        {7, "Default server setting", -1, "Default server setting", -1},
    };
    for (const Case& c : cases) {
        frame.SetAllowComment(c.code);
        frame.SetAllowPing(c.code);
        EXPECT_EQ(frame.cxrbgAllowComment()->checkedButton()->text(), c.comment) << c.code;
        EXPECT_EQ(frame.GetAllowComment(), c.commentBack) << c.code;
        EXPECT_EQ(frame.cxrbgAllowPing()->checkedButton()->text(), c.ping) << c.code;
        EXPECT_EQ(frame.GetAllowPing(), c.pingBack) << c.code;
    }
    // Setting a code from the program also reports a change. The exact number is left open, since
    // going from -1 to 7 keeps the same options checked.
    EXPECT_GT(changes, 0);
}

}  // namespace
