// The note editor: reply and retweet texts from the service's rules, the
// lengths each service counts, the record each mode publishes, the picture
// question, the Enter keys and the count of answered targets; the target
// set's texts and the "Send To" wizard's checks.
#include "CodePage.h"
#include "KibDataImages.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataMicroBlogList.h"
#include "KibFrameWebSearchTextBox.h"
#include "KibFrmNoteEditor.h"
#include "KibLibDlg.h"
#include "KibNoteEditorRules.h"
#include "KibWizardSelectRecipient.h"
#include "MessageWindow.h"
#include "NotesStore.h"
#include "TestNoteModules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

// Each person has distinct names, so a text shows which field it was built from: Bob wrote the
// post, and Cy is the one it answered. Without a status the server id is empty, and the replies
// below then mention Cy; with one they address Bob.
TJovNoteInfoRec SourceNote(bool withStatus = true) {
    TJovNoteInfoRec note;
    note.NoteId = 7;
    note.Content = QStringLiteral("the original");
    TVeyMicroBlogPostRec m;
    m.ServerId = withStatus ? QStringLiteral("s1") : QString();
    m.AccountId = 60;
    m.ServiceProvider = 3;
    m.Category = 3;
    m.User.Id = 11;
    m.User.UserId = QStringLiteral("u-bob");
    m.User.UserName = QStringLiteral("bob");
    m.User.DisplayName = QStringLiteral("Bob");
    m.ReplyToUserId = QStringLiteral("u-cy");
    m.ReplyToUserName = QStringLiteral("cy");
    m.ReplyToStatusId = QStringLiteral("s0");
    m.SecondUser.DisplayName = QStringLiteral("Cy");
    note.Posts.append(m);
    return note;
}

// One pair of params and format serves both rules, so a case picks its rule by the flags alone and
// leaves the other rule's flags at 0.
TVeyMicroBlogServerInfoRec Service(uint8_t nameType, uint8_t replyFlags, uint8_t retweetFlags,
                                   uint8_t params, const QString& format) {
    TVeyMicroBlogServerInfoRec s;
    s.AdditionalInfo.ReplyNameType = nameType;
    s.AdditionalInfo.ReplyRule = {replyFlags, params, format};
    s.AdditionalInfo.RetweetRule = {retweetFlags, params, format};
    return s;
}

// Bits of the retweet rule: 4, 8, 16 give the default content 0, 1, 2.
TEST(NoteEditorTexts, RepliesAndRetweetsFollowTheServiceRules) {
    const QString format = QStringLiteral("RT @[username] ([displayname]): [message] [comment]!");
    TJovNoteInfoRec retweeted = SourceNote();
    retweeted.Posts[0].HasRetweet = true;
    struct {
        const char* what;
        bool reply;
        TJovNoteInfoRec note;
        // The fourth argument of Service switches the markers: 15 sets four bits and fills all
        // four, while 1 fills only the user name and leaves the other three standing in the text.
        TVeyMicroBlogServerInfoRec service;
        QString text;
        // Counted from 1, the place where writing goes on: "@cy " has four characters and gives 5.
        // In the full template 28 characters come before the comment marker, so 29 is the place of
        // the "!". 0 comes with a comment marker left unfilled or with no default content, while a
        // reply without a mention gives 1.
        int position;
    } const cases[] = {
        {"mention by user name", true, SourceNote(false), Service(0, 0, 0, 0, {}), "@cy ", 5},
        {"mention by display name", true, SourceNote(false), Service(1, 0, 0, 0, {}), "@Cy ", 5},
        {"no mention for another name type", true, SourceNote(false), Service(2, 0, 0, 0, {}), "",
         1},
        {"sender without a reply template", true, SourceNote(), Service(1, 1, 0, 15, format),
         "@Bob ", 6},
        {"the reply template, every marker", true, SourceNote(), Service(0, 2, 0, 15, format),
         "RT @bob (Bob): the original !", 29},
        {"only the markers whose bits are set", true, SourceNote(), Service(0, 2, 0, 1, format),
         "RT @bob ([displayname]): [message] [comment]!", 0},
        {"retweet without default content", false, SourceNote(), Service(0, 0, 4, 15, format), "",
         0},
        {"retweet with the template", false, SourceNote(), Service(0, 0, 8, 15, format),
         "RT @bob (Bob): the original !", 29},
        {"template only for a retweet of a retweet", false, SourceNote(),
         Service(0, 0, 16, 15, format), "", 0},
        {"a retweet of a retweet", false, retweeted, Service(0, 0, 16, 15, format),
         "RT @bob (Bob): the original !", 29},
    };
    for (const auto& c : cases) {
        const TKibComposedTextRec got =
            c.reply ? KibBuildReplyText(c.note, c.service) : KibBuildRetweetText(c.note, c.service);
        EXPECT_EQ(got.Text, c.text) << c.what;
        EXPECT_EQ(got.Position, c.position) << c.what;
    }
}

TEST(NoteEditorTexts, LengthsAreCountedAsEachServiceCounts) {
    // The code page is a global setting, so it is put back for later tests. The checks in between
    // are EXPECT ones; an ASSERT that failed would return before the restore.
    const int saved = SystemCodePage();
    SetSystemCodePage(936);
    const QString cjk(80, QChar(0x8336));
    // In code page 936 this character takes two bytes, so count type 0 gives 80 * 2 = 160. Type 1
    // counts UTF-16 units and gives 80. Type 2 is refused with an exception rather than counted in
    // some default way.
    EXPECT_EQ(KibServiceTextLength(cjk, 0), 160);  // refused at 140
    EXPECT_EQ(KibServiceTextLength(cjk, 1), 80);   // passes at 140
    EXPECT_EQ(KibServiceTextLength(QStringLiteral("a&b"), 0), 3);
    EXPECT_THROW((void)KibServiceTextLength(cjk, 2), Exception);
    SetSystemCodePage(saved);
    EXPECT_EQ(KibCharacterCountText(QString(140, u'x')), QStringLiteral("Characters: 140 "));
    EXPECT_EQ(KibCharacterCountText(QString(141, u'x')),
              QStringLiteral("Characters: 141 [Text to Image]"));
}

// The caption of a text sent as a picture: its longest beginning that fits
// with "...", counted as the service counts, never half a character.
TEST(NoteEditorTexts, ACaptionFitsTheLimitAsTheServiceCounts) {
    const int saved = SystemCodePage();
    SetSystemCodePage(936);
    // Eight characters are 16 bytes. With limit 10 the dots take 3 and leave 7 bytes, which hold
    // three whole characters; the result is 9 bytes, since a fourth would make 11. With type 1 and
    // limit 6, three units are left and the same three characters fit.
    const QString tea(8, QChar(0x8336));
    // The face lies outside the 16-bit range and takes two units, so the text has eight. Limit 6
    // leaves three beside the dots, and the third unit is the first half of the pair, so the cut
    // falls back to "ab".
    const QString smile =
        QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cdef");
    struct {
        const char* what;
        QString text;
        // Zero means no limit. A limit too small for the three dots gives an empty caption rather
        // than a shortened row of dots.
        int limit;
        uint8_t countType;
        QString caption;
    } const cases[] = {
        {"fits", QStringLiteral("short"), 10, 1, QStringLiteral("short")},
        {"no limit", QStringLiteral("longer than ten"), 0, 1, QStringLiteral("longer than ten")},
        {"cut", QStringLiteral("longer than ten"), 10, 1, QStringLiteral("longer ...")},
        {"two bytes each", tea, 10, 0, tea.left(3) + QStringLiteral("...")},
        {"units", tea, 6, 1, tea.left(3) + QStringLiteral("...")},
        {"pair kept whole", smile, 6, 1, QStringLiteral("ab...")},
        {"no room", QStringLiteral("abcdef"), 2, 1, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KibTextWithinLimit(c.text, c.limit, c.countType), c.caption) << c.what;
    SetSystemCodePage(saved);
}

TEST(RecipientTargets, DisplayTextsQuoteEachLabelOnce) {
    TKibSelectedRecipientInfo accounts;
    // The second add of id 1 is dropped together with its new label; the first label and its place
    // stay. The schedules follow the same order, so the time of B is found at index 1.
    AddRecipient(accounts, 1, QStringLiteral("A"), {}, {}, NoDateTime);
    AddRecipient(accounts, 2, QStringLiteral("B"), {}, {}, 46000.5);
    AddRecipient(accounts, 1, QStringLiteral("A again"), {}, {}, NoDateTime);
    EXPECT_EQ(accounts.DisplayText, QStringLiteral("\"A\", \"B\""));
    ASSERT_EQ(ToAccountSchedules(accounts).size(), 2);
    EXPECT_EQ(ToAccountSchedules(accounts)[1].ScheduleTime, 46000.5);

    // In mode 1 the targets are users reached through one account, so a label joins the user's
    // name with the account's. The records carry account 60 beside the user's own id.
    TKibSelectedRecipientInfo users;
    users.Mode = 1;
    users.AccountId = 60;
    users.AccountName = QStringLiteral("me");
    AddRecipient(users, 5, QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("u-x"),
                 NoDateTime);
    AddRecipient(users, 6, QStringLiteral("y"), QStringLiteral("Y"), QStringLiteral("u-y"),
                 NoDateTime);
    EXPECT_EQ(users.DisplayText, QStringLiteral("\"x@me\", \"y@me\""));
    EXPECT_EQ(QuotedAccountName(users), QStringLiteral("\"me\""));

    TVeyRoTaskPublisMicroBlogStatusArray records;
    // The start values 9 and -1 differ from the expected results, so a pass shows that the call
    // wrote both. Neither user has a time, which makes two unscheduled.
    uint8_t asText = 9;
    int unscheduled = -1;
    EXPECT_TRUE(BuildPublishRecords(users, 3, records, asText, unscheduled));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].ReceiverUserId, QStringLiteral("u-y"));
    EXPECT_EQ(records[1].AccountId, 60);
    EXPECT_EQ(asText, 0);
    EXPECT_EQ(unscheduled, 2);
    ClearRecipients(users);
    EXPECT_TRUE(users.DisplayText.isEmpty());
    // Without targets the call returns false and leaves records as they were, so a caller must go
    // by the result and not by the size of the array.
    EXPECT_FALSE(BuildPublishRecords(users, 0, records, asText, unscheduled));
    EXPECT_EQ(records.size(), 2);
}

// An account list that the test ticks.
class TTickedAccounts final : public IKibRecipientAccountList {
public:
    explicit TTickedAccounts(QWidget* parent) : widget_(new QWidget(parent)) {}
    QWidget* Widget() override { return widget_; }
    void SelectAccounts(const TKibAccountWithScheduleInfoArray& a) override { Ticked = a; }
    void GetSelectedAccounts(TKibAccountWithScheduleInfoArray& a) override { a = Ticked; }
    int GetSelectedCount() override { return int(Ticked.size()); }
    void SetSelectionColumnVisible(bool v) override { selection_ = v; }
    bool SelectionMode() const override { return selection_; }
    void ShowAllAccounts() override {}
    void ShowSelectedOnly() override {}
    void ShowSingleAccount(int32_t, const QString&) override {}
    void FocusAccount(int32_t) override {}
    void First() override {}
    int32_t GetFocusedId() override { return 60; }
    TDateTime GetFocusedScheduleTime() override { return NoDateTime; }
    void SelectAll() override { Ticked = {{60, NoDateTime}, {61, NoDateTime}}; }
    void ClearSelection() override { Ticked.clear(); }
    void FocusGrid() override {}
    void SetScheduleTime() override {}

    // Static because the factory makes the list for the window, out of the test's reach. The value
    // outlives a test, so the fixture clears it in SetUp.
    static inline TKibAccountWithScheduleInfoArray Ticked;

private:
    QWidget* widget_;
    bool selection_ = true;
};

// The editor's host as the tests set it: a part does nothing until a test
// gives it a body.
class TTestEditorHost final : public IKibNoteEditorHost {
public:
    std::function<QList<int32_t>(const TVeyRoTaskPublisMicroBlogStatusArray& records,
                                 int32_t interval, uint8_t asText, uint8_t noAlert)>
        Publish;
    std::function<std::function<void()>(int32_t noteId, std::function<void(uint8_t)> changed)>
        Watch;
    std::function<std::unique_ptr<IKibNotePictures>(QWidget* parent)> Pictures;

    QList<int32_t> PublishStatuses(const TVeyRoTaskPublisMicroBlogStatusArray& records,
                                   int32_t interval, uint8_t asText, uint8_t noAlert) override {
        return Publish ? Publish(records, interval, asText, noAlert) : QList<int32_t>();
    }
    std::unique_ptr<IKibNotePictures> MakePictures(QWidget* parent) override {
        return Pictures ? Pictures(parent) : nullptr;
    }
    void NewNote() override {}
    QStringList RecentNotes() override { return {}; }
    void OpenRecentNote(int) override {}
    std::function<void()> WatchJobs(int32_t noteId,
                                    std::function<void(uint8_t)> changed) override {
        return Watch ? Watch(noteId, std::move(changed)) : nullptr;
    }
};

class NoteEditor : public NotesStore {
protected:
    void SetUp() override {
        NotesStore::SetUp();
        // A failed ASSERT in the base leaves only the base's SetUp, so the check stops the work on
        // a half-built store. TearDown still runs then, and deleting the null editor_ does
        // nothing.
        if (HasFatalFailure())
            return;
        SetdmImages(std::make_unique<TdmImages>());
        SetdmMicroBlogList(std::make_unique<TdmMicroBlogList>());
        SetdmMicroBlogAccount(std::make_unique<TdmMicroBlogAccount>());
        // The hook copies service_ as it is when asked, so the fields are filled before
        // Initialise. The long text test passes its later change on through SetServiceProviders.
        dmMicroBlogAccount()->Hooks.GetSupportedServices = [this](TVeyMicroBlogServerInfoArray& s) {
            s = {service_};
        };
        service_.ProviderId = 3;
        service_.Name = QStringLiteral("Loopfeed");
        // A limit of 10 units keeps the test texts small: "short" passes with 5 and "longer than
        // ten" is over it with 15.
        service_.AdditionalInfo.ContentMaxLength = 10;
        service_.AdditionalInfo.LengthCountType = 1;
        service_.AdditionalInfo.RetweetRule.Flags = 3;
        dmMicroBlogAccount()->Initialise();
        SetKibRecipientAccountListFactory(
            [](QWidget* parent) { return std::make_unique<TTickedAccounts>(parent); });
        TTickedAccounts::Ticked.clear();
        host_.Publish =
            [this](const TVeyRoTaskPublisMicroBlogStatusArray& records, int32_t, uint8_t asText,
                   uint8_t) {
                // One entry for each call, however many records it hands over, so one publish to
                // two targets differs from two publishes. The ids returned match the records in
                // number and order, such as 100 and 101.
                published_.append(records);
                asText_.append(asText);
                QList<int32_t> ids;
                for (int i = 0; i < records.size(); ++i)
                    ids.append(queued_ ? 100 + i : 0);
                return ids;
            };
        // Answers message boxes with answer_ instead of opening one, which would wait for a user
        // and block the test, and keeps their texts in order.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& r) {
            shown_.append(r.Text);
            return TKibMessageAnswer{answer_};
        });
        editor_ = new TfrmKibNoteEditor(host_, modules_);
        editor_->SetFreeOnClose(false);
        editor_->SetSaveCallback([this](TJovNoteInfoRec& note, QString&) {
            // A new note gets the next id, 41 for the first, and a note that has an id keeps it.
            // Publishing depends on this, because the alerts are matched to the window by the
            // note's id.
            if (note.NoteId == 0)
                note.NoteId = ++lastId_;
            return true;
        });
    }
    void TearDown() override {
        // The editor goes first, while the host, the hooks and the global modules it was built on
        // still stand. The modules are then taken down in the reverse order of SetUp.
        delete editor_;
        SetKibMessageAnswerHook(nullptr);
        SetKibRecipientAccountListFactory(nullptr);
        SetdmMicroBlogAccount(nullptr);
        SetdmMicroBlogList(nullptr);
        SetdmImages(nullptr);
        NotesStore::TearDown();
    }

    void Write(const QString& text) { editor_->cxmmContent()->setPlainText(text); }
    // The name comes from the account module, for instance "Stream 60", and AddRecipient ignores
    // an id that is already among the targets. No time is given, so the targets are unscheduled.
    void ToAccounts(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            AddRecipient(editor_->Targets(), id, dmMicroBlogAccount()->GetAccountName(id), {}, {},
                         NoDateTime);
    }

    TVeyMicroBlogServerInfoRec service_;
    TTestEditorHost host_;
    TTestNoteModules modules_;
    TfrmKibNoteEditor* editor_ = nullptr;
    QList<TVeyRoTaskPublisMicroBlogStatusArray> published_;
    QList<uint8_t> asText_;
    QStringList shown_;
    int answer_ = IDYES;
    bool queued_ = true;
    int32_t lastId_ = 40;
};

// Each mode hands the task manager its own record for the target account.
TEST_F(NoteEditor, EachModePublishesItsRecord) {
    // Mode 1 retweets, so its record names a status: the inner retweet's id if the post has one,
    // else the post's own. Mode 2 names both the user and the post it replies to, and mode 3 the
    // user alone.
    struct {
        uint8_t mode;
        bool retweetOfRetweet;
        const char* statusId;
        const char* receiver;
        const char* replyTo;
    } const cases[] = {
        {1, false, "s1", "", ""},
        {1, true, "rt-9", "", ""},
        {2, false, "", "u-bob", "s1"},
        {3, false, "", "u-bob", ""},
    };
    for (const auto& c : cases) {
        published_.clear();
        TJovNoteInfoRec note = SourceNote();
        if (c.retweetOfRetweet) {
            note.Posts[0].HasRetweet = true;
            note.Posts[0].Retweet.ServerId = QStringLiteral("rt-9");
        }
        editor_->ShowNote(note, c.mode);
        // Replaces any text the mode has filled in, so the content is just "hi". No target is
        // added here: account 60 comes from the note's post.
        Write(QStringLiteral("hi"));
        editor_->PublishNote();
        ASSERT_EQ(published_.size(), 1) << int(c.mode) << shown_.join(u'|').toStdString();
        ASSERT_EQ(published_[0].size(), 1);
        const TVeyRoTaskPublisMicroBlogStatusRec& r = published_[0][0];
        EXPECT_EQ(r.Kind, c.mode);
        EXPECT_EQ(r.AccountId, 60);
        EXPECT_EQ(r.Note.NoteId, 7);
        EXPECT_EQ(r.Note.Content, QStringLiteral("hi"));
        EXPECT_EQ(r.StatusId, QString::fromLatin1(c.statusId)) << int(c.mode);
        EXPECT_EQ(r.ReceiverUserId, QString::fromLatin1(c.receiver)) << int(c.mode);
        EXPECT_EQ(r.ReplyServerPostId, QString::fromLatin1(c.replyTo)) << int(c.mode);
        if (c.mode == 2) {
            EXPECT_EQ(r.ReplyUserName, QStringLiteral("bob"));
            EXPECT_EQ(r.ReplyPostType, 3);
            EXPECT_EQ(r.ReplyToPostId, QStringLiteral("s0"));
        }
        // Unqueued, each target failed at once and the window is free again.
        queued_ = false;
        (void)SendMessage(editor_->Handle(), 3451, 7, 60);
        queued_ = true;
    }
}

// Over a service that takes pictures, "No" publishes as text and "Yes" as a
// picture; "Cancel" publishes nothing. A text within the limit asks nothing.
TEST_F(NoteEditor, TheLongTextQuestionSetsTheAsTextFlag) {
    service_.AdditionalInfo.SupportImage = true;
    dmMicroBlogAccount()->SetServiceProviders({service_});
    // Cancel comes last and adds neither a record nor a flag, so the two entries checked below
    // belong to No and Yes, in that order.
    for (const int answer : {IDNO, IDYES, IDCANCEL}) {
        answer_ = answer;
        editor_->ShowNote({}, 0);
        ToAccounts({60});
        Write(QStringLiteral("longer than ten"));
        editor_->PublishNote();
        (void)SendMessage(editor_->Handle(), 3451, WPARAM(editor_->Note().NoteId), 60);
    }
    EXPECT_EQ(asText_, QList<uint8_t>({1, 0}));
    ASSERT_EQ(published_.size(), 2);
    EXPECT_TRUE(published_[1][0].AsPicture);
    EXPECT_EQ(published_[1][0].PictureCaption, QStringLiteral("longer ..."));
    EXPECT_TRUE(shown_.first().startsWith(
        QStringLiteral("\"Stream 60\" account only supports up to 10 characters.")));
    shown_.clear();
    editor_->ShowNote({}, 0);
    ToAccounts({60});
    Write(QStringLiteral("short"));
    editor_->PublishNote();
    EXPECT_TRUE(shown_.isEmpty());
    ASSERT_EQ(published_.size(), 3);
    EXPECT_FALSE(published_[2][0].AsPicture);
}

// Several targets: each 3451 or 3452 of this note counts once, the window
// leaves the publishing state at the last one and gives its controls back.
TEST_F(NoteEditor, EachTargetAnswersOnceAndThePublishingEndsOnce) {
    editor_->ShowNote({}, 0);
    ToAccounts({60, 61});
    Write(QStringLiteral("hello"));
    editor_->PublishNote();
    ASSERT_TRUE(editor_->Publishing());
    // The alerts carry the note's id and the target's account. 3451 counts a target as finished,
    // 3452 as finished and failed, so 3452 for 60 and 3451 for 61 end with two finished and one
    // failed. The repeat sent after that must not bring the count to 3.
    const WPARAM note = WPARAM(editor_->Note().NoteId);
    (void)SendMessage(editor_->Handle(), 3452, note + 1, 60);  // another note's
    EXPECT_EQ(editor_->FinishedTargets(), 0);
    (void)SendMessage(editor_->Handle(), 3452, note, 60);
    EXPECT_TRUE(editor_->Publishing());
    EXPECT_FALSE(editor_->cxbtnAddRecipient()->isEnabled());
    (void)SendMessage(editor_->Handle(), 3451, note, 61);
    EXPECT_FALSE(editor_->Publishing());
    EXPECT_EQ(editor_->FinishedTargets(), 2);
    EXPECT_EQ(editor_->FailedTargets(), 1);
    EXPECT_TRUE(editor_->cxbtnAddRecipient()->isEnabled());
    EXPECT_TRUE(editor_->cxmmContent()->isEnabled());
    (void)SendMessage(editor_->Handle(), 3451, note, 61);
    EXPECT_EQ(editor_->FinishedTargets(), 2);
}

// A job cancelled before it ran sends no alert: the job list's change ends
// its target; the other ends are the alerts' to count.
TEST_F(NoteEditor, AJobCancelledInTheJobListEndsItsTarget) {
    int32_t watched = 0;
    int unwatched = 0;
    std::function<void(uint8_t)> changed;
    host_.Watch = [&](int32_t noteId, std::function<void(uint8_t)> c) {
        watched = noteId;
        changed = std::move(c);
        return std::function<void()>([&unwatched] { ++unwatched; });
    };
    editor_->ShowNote({}, 0);
    ToAccounts({60, 61});
    Write(QStringLiteral("hello"));
    editor_->PublishNote();
    ASSERT_TRUE(editor_->Publishing());
    ASSERT_EQ(watched, editor_->Note().NoteId);
    ASSERT_TRUE(changed);
    changed(1);  // running
    changed(3);  // done: its alert counts it
    EXPECT_EQ(editor_->FinishedTargets(), 0);
    // The callback carries only a state and no account, so a cancelled job counts as one finished
    // and failed target. If state 3 were counted too, its target would be taken twice, once here
    // and once with its alert.
    changed(6);  // cancelled
    EXPECT_EQ(editor_->FinishedTargets(), 1);
    EXPECT_EQ(editor_->FailedTargets(), 1);
    (void)SendMessage(editor_->Handle(), 3451, WPARAM(editor_->Note().NoteId), 61);
    EXPECT_FALSE(editor_->Publishing());
    EXPECT_EQ(editor_->FinishedTargets(), 2);
    // The editor must go inside the test: the function that ends the watch refers to the local
    // unwatched, which no longer exists when TearDown runs. The exchange leaves editor_ null, so
    // the delete there does nothing.
    delete std::exchange(editor_, nullptr);
    EXPECT_EQ(unwatched, 1);
}

// "[Enter] to publish": Enter publishes without a line break, Ctrl+Enter
// does nothing; "[Ctrl + Enter] to publish": the other way round, and Enter
// breaks the line.
TEST_F(NoteEditor, EnterPublishesByTheChosenKey) {
    struct {
        uint8_t enterMode;
        Qt::KeyboardModifiers modifiers;
        bool publishes;
        const char* text;
    } const cases[] = {
        {0, Qt::NoModifier, true, "ab"},
        {0, Qt::ControlModifier, false, "ab"},
        {1, Qt::NoModifier, false, "ab\n"},
        {1, Qt::ControlModifier, true, "ab"},
    };
    editor_->show();
    for (const auto& c : cases) {
        published_.clear();
        editor_->ShowNote({}, 0);
        ToAccounts({60});
        editor_->SetPressEnterMode(c.enterMode);
        Write(QStringLiteral("ab"));
        // Setting the plain text leaves the cursor at the start; without this move the line break
        // would come before "ab".
        editor_->cxmmContent()->moveCursor(QTextCursor::End);
        QTest::keyClick(editor_->cxmmContent(), Qt::Key_Return, c.modifiers);
        EXPECT_EQ(published_.size(), c.publishes ? 1 : 0) << int(c.enterMode);
        EXPECT_EQ(editor_->cxmmContent()->toPlainText(), QString::fromLatin1(c.text))
            << int(c.enterMode);
        (void)SendMessage(editor_->Handle(), 3451, WPARAM(editor_->Note().NoteId), 60);
    }
}

// Only spaces are refused; a new empty note closes without a question.
TEST_F(NoteEditor, EmptyTextIsRefusedAndAnEmptyNewNoteClosesSilently) {
    editor_->ShowNote({}, 0);
    Write(QStringLiteral("   "));
    EXPECT_FALSE(editor_->SaveNote());
    EXPECT_EQ(shown_, QStringList({QStringLiteral("Please enter your note content.")}));
    editor_->ShowNote({}, 0);
    // Cleared after ShowNote, so only a message from ConfirmSave can fail the check below.
    shown_.clear();
    EXPECT_TRUE(editor_->ConfirmSave());
    EXPECT_TRUE(shown_.isEmpty());
}

// Cancel leaves "Send To" without targets.
TEST_F(NoteEditor, CancelLeavesTheWizardWithoutTargets) {
    TfrmKibWizardSelectRecipient wizard(nullptr);
    wizard.SetFreeOnClose(false);
    // An account is ticked on purpose, so the empty result comes from Cancel and not from a lack
    // of choice.
    TTickedAccounts::Ticked = {{61, NoDateTime}};
    // SelectAccounts returns only when the wizard ends, so the action is queued beforehand; it
    // runs once the event loop inside that call turns.
    QTimer::singleShot(0, &wizard, [&] { wizard.acCancel()->trigger(); });
    TKibSelectedRecipientInfo targets;
    int32_t minutes = -1;
    EXPECT_FALSE(wizard.SelectAccounts(true, targets, minutes, true));
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_TRUE(targets.DisplayText.isEmpty());
}

// No account ticked: the wizard says so and stays; the interval keeps to
// its range.
TEST_F(NoteEditor, TheWizardRefusesNoTickedAccountAndClampsTheInterval) {
    TfrmKibWizardSelectRecipient wizard(nullptr);
    wizard.SetFreeOnClose(false);
    wizard.cxchkApplyPostInterval()->setChecked(true);
    QSpinBox* interval = wizard.cxsedIntervalInMin();
    // The order of the rows matters: the last one leaves 60 in the box, and the minutes checked at
    // the end depend on it. Below the range 1 becomes 2, and above it 200000 becomes 144000.
    for (const auto& [typed, kept] :
         {std::pair{"1", 2}, std::pair{"200000", 144000}, std::pair{"60", 60}}) {
        interval->clear();
        QTest::keyClicks(interval, QLatin1String(typed) + QStringLiteral("x"));
        QTest::keyClick(interval, Qt::Key_Return);
        EXPECT_EQ(interval->value(), kept) << typed;
    }
    bool stayed = false;
    QTimer::singleShot(0, &wizard, [&] {
        // The first step finds nothing ticked, shows its message through the hook and stays on
        // page 0. Then 61 is ticked and the second step lets SelectAccounts return; without it the
        // call would go on waiting.
        wizard.GoNext();
        stayed = wizard.isVisible() && wizard.GetPageIndex() == 0;
        TTickedAccounts::Ticked = {{61, NoDateTime}};
        wizard.GoNext();
    });
    TKibSelectedRecipientInfo targets;
    int32_t minutes = -1;
    ASSERT_TRUE(wizard.SelectAccounts(true, targets, minutes, true));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(
        shown_,
        QStringList({QStringLiteral("Specify the microblog accounts to publish the status.")}));
    EXPECT_EQ(minutes, 60);
    EXPECT_EQ(targets.DisplayText, QStringLiteral("\"Stream 61\""));
}

// The photo area's pane as the editor sees it: the links it was given and
// what the user added or removed.
class TListedPictures final : public IKibNotePictures {
public:
    // The editor gets its pane through the host, so these statics let the test reach it without a
    // pointer. CanInsert is set before the editor is built, because the Add item is checked right
    // after that.
    static inline int32_t LoadedFor = -1;
    static inline bool CanInsert = false;
    QWidget* Widget() override { return &widget_; }
    void LoadLinks(int32_t noteId, const TKibResourceInfoArray& links) override {
        LoadedFor = noteId;
        links_ = links;
    }
    TKibResourceInfoArray Links() override { return links_; }
    bool CanInsertFromAlbum() const override { return CanInsert; }
    bool InsertFromAlbum() override {
        TKibResourceInfoRec added;
        added.RefereeId = 12;
        added.RefereeType = 3;
        links_.append(added);
        return true;
    }
    // Needs at least one link, since removeFirst must not be called on an empty list. The editor
    // is expected to keep Delete disabled while the pane is empty.
    void DeleteSelected() override { links_.removeFirst(); }
    void OpenSelected() override {}
    bool IsEmpty() override { return links_.isEmpty(); }

private:
    // The widget is a member, so the pane must be destroyed before any parent the widget is placed
    // under; a Qt parent deletes its children and would free memory that belongs to this object.
    QWidget widget_;
    TKibResourceInfoArray links_;
};

// The note's photos reach the pane and come back with the published note;
// Add shows only where photos can be chosen; Edit and Delete follow the
// pane; Delete asks first, and "No" keeps the photo.
TEST_F(NoteEditor, ThePicturePaneHoldsTheNotesPhotosAndHandsThemOn) {
    EXPECT_EQ(editor_->Item("dxbbAddPhotoReferee"), nullptr) << "no pane without the photo area";
    // Set only now: the fixture's editor was built without it and has no pane, so each round below
    // builds an editor of its own.
    host_.Pictures = [](QWidget*) -> std::unique_ptr<IKibNotePictures> {
        return std::make_unique<TListedPictures>();
    };
    for (const bool canInsert : {false, true}) {
        TListedPictures::CanInsert = canInsert;
        TfrmKibNoteEditor editor(host_, modules_);
        editor.SetFreeOnClose(false);
        editor.SetSaveCallback([](TJovNoteInfoRec&, QString&) { return true; });
        ASSERT_NE(editor.Pictures(), nullptr);
        EXPECT_EQ(editor.Item("dxbbAddPhotoReferee")->isVisible(), canInsert);
        TJovNoteInfoRec note;
        note.NoteId = 31;
        note.Content = QStringLiteral("with a photo");
        TKibResourceInfoRec photo;
        photo.Id = 4;
        photo.RefereeId = 9;
        photo.RefereeType = 3;
        note.Pictures = {photo};
        editor.ShowNote(note, 0);
        EXPECT_EQ(TListedPictures::LoadedFor, 31);
        EXPECT_TRUE(editor.Item("acDeletePhotoReferee")->isEnabled());
        EXPECT_TRUE(editor.Item("acEditSelectedPhoto")->isEnabled());
        // Add puts the photo with referee 12 behind the note's own 9, which marks the note as
        // modified before anything is typed.
        if (canInsert) {
            editor.Item("dxbbAddPhotoReferee")->trigger();
            EXPECT_TRUE(editor.Modified());
        }
        shown_.clear();
        answer_ = IDNO;
        editor.Item("acDeletePhotoReferee")->trigger();
        EXPECT_EQ(
            shown_,
            QStringList{QStringLiteral("Are you sure you want to delete selected attachment(s)?")});
        EXPECT_FALSE(editor.Pictures()->IsEmpty());

        published_.clear();
        answer_ = IDYES;
        AddRecipient(editor.Targets(), 60, QStringLiteral("Stream 60"), {}, {}, NoDateTime);
        editor.PublishNote();
        ASSERT_EQ(published_.size(), 1);
        QList<int32_t> handedOn;
        for (const TKibResourceInfoRec& p : published_[0][0].Note.Pictures)
            handedOn.append(p.RefereeId);
        // The photo kept by "No" must be in the published note: 9 alone in the first round, 9 and
        // then 12 in the round that could insert.
        EXPECT_EQ(handedOn, canInsert ? QList<int32_t>({9, 12}) : QList<int32_t>{9});
        (void)SendMessage(editor.Handle(), 3451, 31, 60);

        // Showing the same record again drops the inserted photo, so one delete empties the pane
        // in both rounds. The answer is still IDYES from the publish above, so the question does
        // not stop it.
        editor.ShowNote(note, 0);
        editor.Item("acDeletePhotoReferee")->trigger();
        EXPECT_TRUE(editor.Pictures()->IsEmpty());
        EXPECT_TRUE(editor.Modified());
        EXPECT_FALSE(editor.Item("acDeletePhotoReferee")->isEnabled());
        EXPECT_FALSE(editor.Item("acEditSelectedPhoto")->isEnabled());
    }
}

}  // namespace

namespace {

// Enter and the search button hand over the text and the engine; choosing
// the chosen engine fires nothing; without a handler Enter does nothing.
TEST(WebSearchTextBox, HandsOverTheTextAndTheChosenEngine) {
    (void)EnsureWidgetTestApp();
    TframWebSearchTextBox box;
    QTest::keyClick(box.TextBox(), Qt::Key_Return);
    QList<int16_t> changes;
    box.OnEngineChanged = [&](int16_t index) { changes.append(index); };
    // Engine 0 is the one chosen from the start, so only the first step to 1 is reported.
    box.SetSearchEngine(0);
    box.SetSearchEngine(1);
    box.SetSearchEngine(1);
    EXPECT_EQ(changes, QList<int16_t>({1}));
    QStringList searched;
    box.OnSearch = [&](const QString& text, const TKibSearchEngineInfoRec& engine) {
        searched.append(QStringLiteral("%1/%2/%3").arg(text, engine.Name).arg(engine.ImageIndex));
    };
    box.SetSearchText(QStringLiteral("tides"));
    QTest::keyClick(box.TextBox(), Qt::Key_Return);
    box.imgSearch()->click();
    // An empty text is not refused: the handler is still called, and the third entry begins with
    // the slash.
    box.SetSearchText(QString());
    QTest::keyClick(box.TextBox(), Qt::Key_Return);
    EXPECT_EQ(searched,
              QStringList({QStringLiteral("tides/Wikipedia/90"),
                           QStringLiteral("tides/Wikipedia/90"), QStringLiteral("/Wikipedia/90")}));
}

}  // namespace
