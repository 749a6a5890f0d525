// The blog-account wizard over scripted task-manager answers and the
// create-account data module, on a real store.
#include "BlogSideStore.h"
#include "KibDataCreateBlogAccount.h"
#include "KibDataMainFunction.h"
#include "KibFrameHTMLBrowser.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibraryLoader.h"
#include "KibOAuthWebLogin.h"
#include "KibWizardBlogAccount.h"
#include "KibWizardBlogAccountChecks.h"
#include "TestHttpServer.h"
#include "TestWait.h"
#include "WidgetShot.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Records the requests; the test answers them through the sink, as the
// task manager does on the UI thread.
class TScriptedTasks final : public IKibAccountWizardTasks {
public:
    void SetEventSink(std::function<void(const TKibAccountTaskEventRec&)> sink) override {
        Sink = std::move(sink);
    }
    // The password is left out of the record, so the expected call holds just the user name.
    void SetRuleManagerCredentials(const QString& user, const QString&) override {
        Calls << "credentials " + user;
    }
    // The numbers returned by the task methods are keys. The wizard keeps the key of its running
    // task and hands it back to cancel it: a stopped discovery shows up as "cancel rule 70".
    int32_t DiscoverBlogEngine(const QString& homepage) override {
        Calls << "discover " + homepage;
        return 70;
    }
    int32_t TestApiLink(const QString& endPoint, int32_t port, bool https) override {
        Calls << QStringLiteral("test %1 %2 %3").arg(endPoint).arg(port).arg(https);
        return 71;
    }
    void SaveCustomHost(const TVeySupportedBlogEngineRec& engine, const QString& endPoint, bool,
                        int32_t port) override {
        Calls << QStringLiteral("save host %1 %2 %3").arg(engine.DisplayName, endPoint).arg(port);
    }
    // The account id is 0 while a new account is being set up, and the stored id when an existing
    // one is checked or refreshed. The tests tell the two uses apart by it.
    int32_t GetBlogLists(int32_t accountId, int32_t hostId, const QString& homepage, const QString&,
                         const QString&, const QString&, const QString& userName) override {
        Calls << QStringLiteral("blogs %1 %2 %3 %4")
                     .arg(accountId)
                     .arg(hostId)
                     .arg(homepage, userName);
        return 72;
    }
    int32_t GetTemplate(int32_t blogId, const QString&) override {
        Calls << QStringLiteral("template %1").arg(blogId);
        // The key depends on the blog's last digit, so blog 14 gives 84. A test that doesn't know
        // the blog's id can still expect a cancelled key to start with 8.
        return 80 + blogId % 10;
    }
    int32_t ImportPosts(const TVeyNMImportBlogInputRec& input) override {
        // Keeps the blog ids in the order given, then the choice for posts, pages and comments, so
        // one line of text describes the whole request.
        QStringList blogs;
        for (const TVeyNMSelectedBlogListInfoRec& blog : input.Blogs)
            blogs << QString::number(blog.BlogId);
        Calls << QStringLiteral("import %1 posts %2 pages %3 comments %4")
                     .arg(blogs.join(','))
                     .arg(input.Posts.Choice)
                     .arg(input.Pages.Choice)
                     .arg(input.Comments.Choice);
        return 95;
    }
    bool CancelBlogTask(int32_t key) override {
        Calls << QStringLiteral("cancel blog %1").arg(key);
        return true;
    }
    bool CancelRuleTask(int32_t key) override {
        Calls << QStringLiteral("cancel rule %1").arg(key);
        return true;
    }
    // Answers with whatever the test put into Known. With Result 0 and a host id the wizard takes
    // the host as known and asks for the blogs without a discovery.
    void CheckSupportedHost(const QString&, TKibAccountHostCheckRec& result) override {
        result = Known;
    }
    bool HostNeedsWebAuthorization(int32_t) override { return WebAuth; }
    int32_t PrepareLogin(int32_t hostId) override {
        Calls << QStringLiteral("prepare %1").arg(hostId);
        return 90;
    }
    int32_t Login(int32_t hostId, const QString& token, const QString& secret,
                  const QString& verifier) override {
        Calls << QStringLiteral("login %1 %2 %3 %4").arg(hostId).arg(token, secret, verifier);
        return 91;
    }
    // With 1 the blogs serve as their own storage, and the wizard passes over the storage pages.
    uint8_t GetHostCapabilities(int32_t) override { return Capabilities; }
    bool GetHostRuleFlags(int32_t) override { return BackupOptions; }
    QList<int32_t> GetRelatedHostIds(int32_t hostId) override { return {hostId}; }
    void ParseApiUrl(const QString& url, int32_t port, TVeyRMURLInfoRec& info) override {
        const QString rest = KibAccountChecks::StripScheme(url);
        const QString authority = rest.section('/', 0, 0);
        info.Host = authority.section(':', 0, 0);
        info.Port = authority.contains(':') ? authority.section(':', 1).toInt() : port;
        info.Path = '/' + rest.section('/', 1);
        info.Https = url.startsWith("https", Qt::CaseInsensitive) ? 1 : 0;
    }
    void GetSupportedBlogEngines(TVeySupportedBlogEngineArray& engines) override {
        TVeySupportedBlogEngineRec wordpress;
        wordpress.DisplayName = "WordPress";
        // The marker is replaced by the homepage's domain path when the common server is chosen,
        // so the end-point page opens with a nearly finished address.
        wordpress.Text2 = "http://..domainpath../xmlrpc.php";
        wordpress.Usable = 1;
        engines = {wordpress};
    }
    void GetCustomProviders(TVeyCustomBSPArray& providers) override { providers.clear(); }

    // Calls the wizard directly. What it does at once is done on return, while what it posts or
    // delays needs Settle. A wizard must be attached, since an empty function throws when called.
    void Send(const TKibAccountTaskEventRec& event) const { Sink(event); }

    std::function<void(const TKibAccountTaskEventRec&)> Sink;
    QStringList Calls;
    TKibAccountHostCheckRec Known;
    uint8_t Capabilities = 0;
    bool WebAuth = false;
    bool BackupOptions = false;
};

TKibAccountTaskEventRec Event(uint8_t code) {
    TKibAccountTaskEventRec e;
    e.Code = code;
    return e;
}

// Builds a successful answer whose blogs have the server keys "1", "2" and so on in the order of
// the names. The keys matter on a refresh, where they decide which stored blog an entry belongs
// to.
TKibAccountTaskEventRec BlogList(std::initializer_list<const char*> names) {
    TKibAccountTaskEventRec e = Event(KibAccountEvent::GetBlogListComplete);
    e.BlogList.Header.Status.Success = true;
    int key = 1;
    for (const char* name : names) {
        TVeyBlogListInfoRec blog;
        blog.BlogID = QString::number(key++);
        blog.Name = QString::fromLatin1(name);
        blog.URL = "http://blog.example/";
        e.BlogList.Blogs.append(blog);
    }
    return e;
}

class BlogAccountWizard : public BlogSideStore {
protected:
    void SetUp() override {
        // The store comes first, because the wizard made below works on it.
        BlogSideStore::SetUp();
        // The interval is shared by every wizard, so it is set to 0 before one is made and put
        // back to 1000 in TearDown. A pause then ends as soon as events are processed.
        TfrmKibWizardBlogAccount::SetPauseInterval(0);
        wizard_ = std::make_unique<TfrmKibWizardBlogAccount>(tasks_);
        // The unique_ptr owns the wizard, so closing must not free it. The tests also read its
        // modal result after it has closed.
        wizard_->SetFreeOnClose(false);
    }
    void TearDown() override {
        // The wizard goes before the store it reads and writes is torn down.
        wizard_.reset();
        TfrmKibWizardBlogAccount::SetPauseInterval(1000);
        BlogSideStore::TearDown();
    }

    [[nodiscard]] int Page() const { return wizard_->cxpcWizardPage()->currentIndex(); }
    void Next() const { wizard_->acNext()->trigger(); }
    // Lets posted answers and pauses run.
    void Settle() const {
        // Several rounds are needed because one posted answer may post or delay the next step.
        // Each round handles events for at most 5 milliseconds.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Pages 0, 31 and 7 with the address, then the details page.
    void ToDetails(const QString& homepage) {
        // Moves through the real pages instead of jumping to the details, so the homepage passes
        // the same checks as a typed one.
        wizard_->ShowPage(0);
        Next();
        ASSERT_EQ(Page(), 31);
        Next();
        ASSERT_EQ(Page(), 7);
        wizard_->edBlogURL()->setText(homepage);
        Next();
        ASSERT_EQ(Page(), 3);
        // The blanks around the name are deliberate: the stored name is expected without them.
        wizard_->cxedAccountName()->setText(" My Blog ");
        wizard_->cxedUsername()->setText("jo");
        wizard_->cxedPassword()->setText("s3cret pass");
        wizard_->cxchkRememberCredentialForNextCreation()->setChecked(false);
    }

    // Declared before the wizard, so that it is destroyed after it; the wizard works through this
    // object while it lives.
    TScriptedTasks tasks_;
    std::unique_ptr<TfrmKibWizardBlogAccount> wizard_;
};

TEST_F(BlogAccountWizard, AnAddressWithDiscoveryStoresTheAccountAndItsBlogs) {
    ToDetails("blog.example/");
    // Leaving page 7 has written the completed address back into the field.
    EXPECT_EQ(wizard_->edBlogURL()->text(), "http://blog.example/");
    EXPECT_EQ(wizard_->cxedPassword()->echoMode(), QLineEdit::Password);
    Next();
    EXPECT_EQ(Page(), 1);
    // The credentials must be handed over before the discovery starts, and the list keeps that
    // order.
    EXPECT_EQ(tasks_.Calls, QStringList({"credentials jo", "discover http://blog.example/"}));
    EXPECT_EQ(wizard_->TaskKind(), 10);

    tasks_.Send(Event(KibAccountEvent::DiscoveryStart));
    EXPECT_EQ(wizard_->lblProgressDescription()->text(), "Checking for Auto-Discovery support...");
    TKibAccountTaskEventRec found = Event(KibAccountEvent::DiscoveryComplete);
    TVeyApiInfoRec api;
    // This link value travels on as the host id: it appears in the request for the blogs and later
    // in the account's row.
    api.LinkValue = -5;
    found.Apis = {api};
    tasks_.Send(found);
    // The wizard stays on the result text for the length of the pause and asks for the blogs after
    // it. With an interval of 0 that still takes a round of events, hence Settle.
    EXPECT_TRUE(wizard_->Paused());
    EXPECT_EQ(wizard_->lblProgressDescription()->text(), "Auto-Discovery supported.");
    Settle();
    // value() yields an empty text if the call was not made, so the check fails instead of
    // indexing past the end.
    EXPECT_EQ(tasks_.Calls.value(2), "blogs 0 -5 http://blog.example/ jo");
    tasks_.Send(BlogList({"Alpha blog", "Beta blog"}));
    EXPECT_EQ(Page(), 1);  // posted: stored after the event returns
    Settle();
    EXPECT_TRUE(wizard_->AccountAdded());
    EXPECT_EQ(Page(), 13);  // the host gives no storage of its own
    const int32_t id = wizard_->AccountId();
    // The store begins with two accounts, so a newly stored one has a higher id.
    ASSERT_GT(id, 2);
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDBA_NAME from JEB_VKD_BLOG_ACCOUNT where "
                                    "CVKDBA_ID = %1")
                         .arg(id))
                  .toString(),
              "My Blog");
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDBA_CVKDBH_ID from JEB_VKD_BLOG_ACCOUNT where "
                                    "CVKDBA_ID = %1")
                         .arg(id))
                  .toInt(),
              -5);
    const QString password = Scalar(QStringLiteral("select CVKDBA_PASSWORD from "
                                                   "JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = %1")
                                        .arg(id))
                                 .toString();
    // The column must hold something, yet not the readable password.
    EXPECT_FALSE(password.isEmpty());
    EXPECT_FALSE(password.contains("s3cret"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_BLOG_LIST where "
                                    "CVKDBL_CVKDBA_ID = %1")
                         .arg(id))
                  .toInt(),
              2);
    int32_t named = 0;
    // The lookup ignores case. It also shows that the shared module knows the new account without
    // a reload by the test.
    EXPECT_TRUE(dmMyArticle()->FindAccountByName("my blog", named));
    EXPECT_EQ(named, id);

    // Storage, templates and backup are skipped; the result page finishes.
    wizard_->PressCancel();
    EXPECT_EQ(Page(), 17);
    wizard_->PressCancel();
    EXPECT_EQ(Page(), 18);
    wizard_->PressCancel();
    EXPECT_EQ(Page(), 4);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Setup Complete");
    EXPECT_EQ(wizard_->acNext()->text(), "&Finish");
    EXPECT_FALSE(wizard_->acCancel()->isEnabled());
    // No tick marks here, so nothing to select; no storage, so no file type.
    QWidget* page = wizard_->cxpcWizardPage()->widget(4);
    auto* action = page->findChild<QPushButton*>(QStringLiteral("cxbtnAction"));
    ASSERT_NE(action, nullptr);
    // The wizard is not shown in this test, so isVisible would be false for everything.
    // isVisibleTo asks whether the button would appear if its page did.
    EXPECT_FALSE(action->isVisibleTo(page));
    EXPECT_EQ(page->findChild<QComboBox*>(QStringLiteral("cxcbFileType")), nullptr);
}

TEST_F(BlogAccountWizard, EventsDuringAMessageBoxWaitTheirTurn) {
    ToDetails("http://blog.example/");
    Next();
    int depth = 0;
    int deepest = 0;
    QStringList order;
    // The counter rises above 1 only if a second message opens before the first was answered,
    // which is what the queueing has to prevent.
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        ++depth;
        deepest = std::max(deepest, depth);
        order << request.Text.left(30);
        // The event is sent from the first message alone; sending it from every message would add
        // a new one each time.
        if (order.size() == 1)  // arrives while the question is open
            tasks_.Send(Event(KibAccountEvent::NoConnection));
        --depth;
        return TKibMessageAnswer{IDNO, false};
    });
    tasks_.Send(Event(KibAccountEvent::HomepageUnreachable));
    // No Settle is needed: the queued event is handled before the outer Send returns, so both
    // messages have been answered by now.
    EXPECT_EQ(deepest, 1);
    ASSERT_EQ(order.size(), 2);
    EXPECT_TRUE(order[0].startsWith("Pennolo is unable to connect"));
    EXPECT_TRUE(order[1].startsWith("Internet connection is not"));
    // The question went to manual set-up, then the queued failure to page 3.
    EXPECT_EQ(Page(), 3);
}

TEST_F(BlogAccountWizard, WrongPasswordGoesBackToTheCredentials) {
    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -9;
    ToDetails("http://blog.example/");
    Next();
    // The known host replaced the discovery, so the request for the blogs went out straight from
    // Next with host id -9.
    EXPECT_EQ(tasks_.Calls.last(), "blogs 0 -9 http://blog.example/ jo");
    tasks_.Send(Event(KibAccountEvent::BlogInvalidUserInfo));
    EXPECT_EQ(Page(), 3);
    // State 3 marks a task that failed. A cancelled one leaves 4, and a backup that ran to its end
    // leaves 1.
    EXPECT_EQ(wizard_->TaskState(), 3);
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.last().startsWith("Your user info may be incorrect"));
    EXPECT_FALSE(wizard_->AccountAdded());
}

TEST_F(BlogAccountWizard, ARefusedAccountWriteIsShownAndNothingIsAdded) {
    // The trigger makes the database refuse any insert of an account, so the failure comes from
    // the write itself and not from a check before it.
    Execute("create exception E_NO_ACCOUNT 'no accounts today'");
    Execute(
        "create trigger T_NO_ACCOUNT for JEB_VKD_BLOG_ACCOUNT before insert as begin "
        "exception E_NO_ACCOUNT; end");
    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -9;
    ToDetails("http://blog.example/");
    Next();
    tasks_.Send(BlogList({"Alpha blog"}));
    Settle();
    EXPECT_FALSE(wizard_->AccountAdded());
    EXPECT_EQ(Page(), 3);
    ASSERT_FALSE(Shown.isEmpty());
    // The database's own words reach the user, which is why the exception carries a text that is
    // easy to recognize.
    EXPECT_TRUE(Shown.last().contains("no accounts today")) << Shown.last().toStdString();
    int32_t named = 0;
    // The refused account must not turn up in the shared module either.
    EXPECT_FALSE(dmMyArticle()->FindAccountByName("My Blog", named));
}

TEST_F(BlogAccountWizard, NoDiscoveryThenTheAutomatedTestOfTheEndPoint) {
    ToDetails("http://blog.example/");
    Next();
    TKibAccountTaskEventRec none = Event(KibAccountEvent::DiscoveryComplete);
    // Result 2 reports that no discovery was possible. The wizard then asks a question, and the No
    // prepared in Answer leads to the manual choice on page 11.
    none.DiscoveryResult = 2;
    Answer = IDNO;
    tasks_.Send(none);
    EXPECT_EQ(Page(), 11);
    EXPECT_TRUE(wizard_->rbAutoDiscovery()->isChecked());
    Next();
    EXPECT_EQ(Page(), 8);
    EXPECT_FALSE(wizard_->edEndPoint()->isReadOnly());
    wizard_->edEndPoint()->setText("127.0.0.1:8123/xmlrpc.php");
    // The typed port disagrees with the one in the address on purpose, to show which of them wins.
    wizard_->cxsedPortNo()->setValue(80);
    Next();
    EXPECT_EQ(wizard_->cxsedPortNo()->value(), 8123);  // the address's own port
    // The corrected port is already in the request, and the closing 0 means no https.
    EXPECT_EQ(tasks_.Calls.last(), "test 127.0.0.1:8123/xmlrpc.php 8123 0");
    TKibAccountTaskEventRec done = Event(KibAccountEvent::ApiTestComplete);
    done.Success = true;
    // The host id found by the test is the one used for the blogs.
    done.HostId = -12;
    tasks_.Send(done);
    Settle();
    EXPECT_EQ(tasks_.Calls.last(), "blogs 0 -12 http://blog.example/ jo");
    tasks_.Send(BlogList({"Alpha blog"}));
    Settle();
    EXPECT_TRUE(wizard_->AccountAdded());

    // An https endpoint without a port takes 443 whatever was typed.
    wizard_->ShowPage(8);
    wizard_->edEndPoint()->setText("https://secure.example/api");
    wizard_->cxsedPortNo()->setValue(8080);
    // An account for the first user is stored by now, so this pass uses another name.
    wizard_->cxedUsername()->setText("someone else");
    Next();
    EXPECT_EQ(wizard_->cxsedPortNo()->value(), 443);
}

TEST_F(BlogAccountWizard, CommonBlogServerReplacesTheDomainPath) {
    ToDetails("http://blog.example/wp/index.php");
    Next();
    TKibAccountTaskEventRec none = Event(KibAccountEvent::DiscoveryComplete);
    none.DiscoveryResult = 2;
    Answer = IDNO;
    tasks_.Send(none);
    wizard_->rbCustom()->setChecked(true);
    Next();
    EXPECT_EQ(Page(), 15);
    // The way from the custom choice leads over page 15 and the server list on page 2 to the end
    // point.
    Next();
    EXPECT_EQ(Page(), 2);
    Next();
    EXPECT_EQ(Page(), 8);
    EXPECT_EQ(wizard_->edEndPoint()->text(), "blog.example/wp/xmlrpc.php");
    // The part that was filled in is selected, so the user can type over it.
    EXPECT_EQ(wizard_->edEndPoint()->selectedText(), "blog.example/wp");
    Next();
    // The scheme left out of the field is added again before the host is saved.
    EXPECT_EQ(tasks_.Calls.last(), "save host WordPress http://blog.example/wp/xmlrpc.php 80");
    TKibAccountTaskEventRec saved = Event(KibAccountEvent::CustomHostSaved);
    saved.Success = true;
    saved.HostId = -20;
    tasks_.Send(saved);
    // The blogs are asked for with the id of the saved host and the full homepage, not with the
    // shortened domain path.
    EXPECT_EQ(tasks_.Calls.last(), "blogs 0 -20 http://blog.example/wp/index.php jo");
    // Back from the endpoint page empties it.
    wizard_->ShowPage(8);
    wizard_->acBack()->trigger();
    EXPECT_EQ(Page(), 2);
    EXPECT_TRUE(wizard_->edEndPoint()->text().isEmpty());
    EXPECT_EQ(wizard_->cxsedPortNo()->value(), 80);
}

TEST_F(BlogAccountWizard, CancellingDiscoveryReturnsToTheDetails) {
    ToDetails("http://blog.example/");
    Next();
    wizard_->PressCancel();
    // The key is the one the discovery returned, and it goes to the rule side because the
    // discovery is a rule task.
    EXPECT_EQ(tasks_.Calls.last(), "cancel rule 70");
    EXPECT_EQ(Page(), 3);
    EXPECT_EQ(wizard_->TaskState(), 4);
    // A late answer changes nothing.
    tasks_.Send(BlogList({"Late"}));
    // A wrongly accepted answer would be stored by a posted step, so events must run before the
    // check means anything.
    Settle();
    EXPECT_FALSE(wizard_->AccountAdded());
}

TEST_F(BlogAccountWizard, ATemplateThatFailsLeavesTheOthersToDownload) {
    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -9;
    tasks_.Capabilities = 1;  // the blogs are their own storage
    ToDetails("http://blog.example/");
    Next();
    tasks_.Send(BlogList({"One", "Two", "Three"}));
    Settle();
    ASSERT_EQ(Page(), 17);
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
    Next();
    EXPECT_EQ(Page(), 1);
    QList<int32_t> blogs;
    for (const QString& call : tasks_.Calls)
        if (call.startsWith("template "))
            blogs << call.mid(9).toInt();
    // One download runs at a time: the next template is asked for when the answer to the previous
    // one arrives.
    ASSERT_EQ(blogs.size(), 1);
    const auto answer = [&](int32_t blog, bool ok, bool draftLeft) {
        TKibAccountTaskEventRec e = Event(KibAccountEvent::GetTemplateComplete);
        e.Success = ok;
        e.BlogId = blog;
        e.Template = "<html>t</html>";
        e.DraftLeft = draftLeft;
        tasks_.Send(e);
    };
    answer(blogs[0], true, false);
    // The three blogs were stored one after another and have consecutive ids, so the next request
    // is for the first id plus 1.
    ASSERT_EQ(tasks_.Calls.last(), QStringLiteral("template %1").arg(blogs[0] + 1));
    answer(blogs[0] + 1, false, false);
    // The failed download of the second blog has not ended the queue.
    ASSERT_EQ(tasks_.Calls.last(), QStringLiteral("template %1").arg(blogs[0] + 2));
    answer(blogs[0] + 2, true, true);
    ASSERT_FALSE(Shown.isEmpty());
    // The warning about the draft left on the server names the blog concerned, here the third.
    EXPECT_TRUE(Shown.last().contains("\"Test Draft\" published to \"Three\""));
    EXPECT_EQ(Page(), 18);  // the backup offer of the add sequence
    EXPECT_FALSE(Scalar(QStringLiteral("select CVKDBL_BLOG_TEMPLATE_HASH from JEB_VKD_BLOG_LIST "
                                       "where CVKDBL_ID = %1")
                            .arg(blogs[0]))
                     .isNull());
    // No hash was written for the failed blog, so its column is still null while the first blog's
    // is filled.
    EXPECT_TRUE(Scalar(QStringLiteral("select CVKDBL_BLOG_TEMPLATE_HASH from JEB_VKD_BLOG_LIST "
                                      "where CVKDBL_ID = %1")
                           .arg(blogs[0] + 1))
                    .isNull());
}

TEST_F(BlogAccountWizard, SkippingATemplateDownloadGoesToTheBackupOffer) {
    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -9;
    tasks_.Capabilities = 1;
    ToDetails("http://blog.example/");
    Next();
    tasks_.Send(BlogList({"One"}));
    Settle();
    Next();
    ASSERT_EQ(wizard_->acCancel()->text(), "&Skip");
    wizard_->PressCancel();
    // The key is 80 plus the last digit of the blog's id, which is not known here, so its first
    // digit is compared.
    EXPECT_TRUE(tasks_.Calls.last().startsWith("cancel blog 8"));
    EXPECT_EQ(Page(), 18);
}

TEST_F(BlogAccountWizard, BrowserAuthorizationThroughPages20And21) {
    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -30;
    tasks_.WebAuth = true;
    ToDetails("http://authorized.example/");
    // The user name comes from the server later, so the field is hidden. ToDetails still fills it,
    // and the later request shows that this text is not used.
    EXPECT_FALSE(wizard_->cxedUsername()->isVisibleTo(wizard_.get()));
    Next();
    ASSERT_EQ(Page(), 20);
    EXPECT_TRUE(wizard_->findChild<QLabel*>("lblAuthNeeded")->text().contains("<b>My Blog</b>"));
    Next();
    EXPECT_EQ(tasks_.Calls.last(), "prepare -30");
    // Next stays off while the request token is awaited, so the preparation can't be started
    // twice.
    EXPECT_FALSE(wizard_->acNext()->isEnabled());
    // No address: the user authorizes in the browser and comes back.
    TKibAccountTaskEventRec prepared = Event(KibAccountEvent::PrepareLoginComplete);
    prepared.Success = true;
    prepared.Token = "request-token";
    prepared.TokenSecret = "request-secret";
    tasks_.Send(prepared);
    ASSERT_EQ(Page(), 21);
    Next();
    // The expected text ends in a blank because the verifier, its last part, is empty on this way.
    EXPECT_EQ(tasks_.Calls.last(), "login -30 request-token request-secret ");
    TKibAccountTaskEventRec token = Event(KibAccountEvent::LoginComplete);
    token.Success = true;
    token.Token = "access-token";
    token.TokenSecret = "access-secret";
    token.UserName = "author@example";
    tasks_.Send(token);
    // The user name is the one the login returned, not the "jo" typed into the hidden field.
    EXPECT_EQ(tasks_.Calls.last(), "blogs 0 -30 http://authorized.example/ author@example");
    tasks_.Send(BlogList({"Authorized"}));
    Settle();
    ASSERT_TRUE(wizard_->AccountAdded());
    const QString stored = Scalar(QStringLiteral("select CVKDBA_TOKEN from JEB_VKD_BLOG_ACCOUNT "
                                                 "where CVKDBA_ID = %1")
                                      .arg(wizard_->AccountId()))
                               .toString();
    EXPECT_FALSE(stored.isEmpty());
    // Like the password, the token is not stored in readable form.
    EXPECT_FALSE(stored.contains("access-token"));
}

TEST_F(BlogAccountWizard, TheAuthorizationWindowHandsBackTheVerifier) {
    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -31;
    tasks_.WebAuth = true;
    QString opened;
    // Replaces the browser window by a function. An address ending in "refuse" yields an empty
    // verifier while the window still reports success, so both outcomes run through one
    // replacement.
    TfrmKibWizardBlogAccount::SetAuthorizationWindow(
        [&](QWidget*, int32_t, const QString& address, QString& verifier) {
            opened = address;
            verifier = opened.endsWith("refuse") ? QString() : QStringLiteral("v-123");
            return true;
        });
    ToDetails("http://authorized.example/");
    Next();
    TKibAccountTaskEventRec prepared = Event(KibAccountEvent::PrepareLoginComplete);
    prepared.Success = true;
    prepared.Token = "t";
    prepared.TokenSecret = "s";
    // The blanks around the address must be gone before the window opens; the replacement also
    // depends on that, as it looks at the address's end.
    prepared.AuthorizeURL = " https://authorized.example/authorize?refuse ";
    Next();
    tasks_.Send(prepared);
    EXPECT_EQ(opened, "https://authorized.example/authorize?refuse");
    EXPECT_EQ(Page(), 20);  // an empty verifier: the user starts again
    prepared.AuthorizeURL = "https://authorized.example/authorize";
    // Back on page 20, Next starts the authorization anew, and the token and secret of the second
    // answer go into the login.
    Next();
    tasks_.Send(prepared);
    EXPECT_EQ(tasks_.Calls.last(), "login -31 t s v-123");
    EXPECT_EQ(Page(), 1);
    // A failed token request goes back to page 20.
    TKibAccountTaskEventRec failed = Event(KibAccountEvent::LoginComplete);
    // Success is left at its default, which the wizard takes as a refused login.
    tasks_.Send(failed);
    EXPECT_EQ(Page(), 20);
    // The window function is shared by every wizard and refers to this test's locals, so it has to
    // be removed before they go.
    TfrmKibWizardBlogAccount::SetAuthorizationWindow({});
}

TEST_F(BlogAccountWizard, TheAuthorizationWindowTakesTheVerifierOfALoopbackCallback) {
    ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Fenwyr.dll")));
    // The module is made here only if there is none yet, and only such a module is cleared again
    // at the end.
    const bool ownModule = !dmApplicationMain();
    if (ownModule)
        SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
    TTestHttpServer service;
    TTestHttpServer callback;
    // The button fills the whole page, so a click near the top left corner is sure to hit it
    // whatever the window's size.
    service.On("GET", "/authorize",
               TTestReply::Of(200,
                              "<html><body style=\"margin: 0\"><form method=\"post\" "
                              "action=\"/authorize\"><button style=\"position: absolute; "
                              "left: 0; top: 0; width: 100%; height: 100%\">Allow</button>"
                              "</form></body></html>",
                              "text/html"));
    // Submitting the form redirects the browser to the other server with the verifier W8 in the
    // address, which the window is expected to pick out.
    service.On("POST", "/authorize",
               TTestReply::Redirect(callback.Url("/cb") + "?oauth_token=rt&oauth_verifier=W8"));
    callback.On("GET", "/cb", TTestReply::Of(200, "<p>back</p>", "text/html"));

    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -31;
    tasks_.WebAuth = true;
    ToDetails("http://authorized.example/");
    Next();
    ASSERT_EQ(Page(), 20);
    Next();
    // Once the window shows the page, the user allows.
    bool clicked = false;
    // Runs inside the modal window's event loop, because the call that opens the window does not
    // return before it closes. Until the window is the active one, the function puts itself off by
    // 20 milliseconds.
    std::function<void()> allow = [&] {
        auto* window = dynamic_cast<TfrmKibOAuthWebLogin*>(QApplication::activeModalWidget());
        if (!window) {
            QTimer::singleShot(20, allow);
            return;
        }
        QWidget* panel = window->framHTMLBrowser()->lmdpnfProgressStatus();
        // The click has to wait until the page was requested and the progress panel over the
        // browser has gone.
        ASSERT_TRUE(ProcessEventsUntil(
            [&] { return service.Requests().size() >= 1 && panel->isHidden(); }));
        auto* view = window->findChild<QWidget*>(QStringLiteral("KibWebBrowserView"));
        ASSERT_NE(view, nullptr);
        // The browser view passes its input to a child widget, so the click goes to that child
        // where there is one.
        QWidget* input = view->focusProxy() ? view->focusProxy() : view;
        // The page may be drawn a while after it loaded: the click is repeated
        // until the callback closes the window (the timer goes with it).
        QPointer<QWidget> target = input;
        // The guarded pointer turns null when the widget is destroyed, so a click that comes late
        // finds nothing to do.
        const auto click = [target, &clicked] {
            if (!target || !target->window()->isVisible())
                return;
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
            clicked = true;
        };
        // The timer belongs to the window and ends with it.
        auto* repeat = new QTimer(window);
        QObject::connect(repeat, &QTimer::timeout, window, click);
        repeat->start(1000);
        // The first click comes after 300 milliseconds, earlier than the first tick of the
        // repeating timer.
        QTimer::singleShot(300, window, click);
        // A page that never answers must not hold the test.
        QTimer::singleShot(int(kTestWaitLimit.count()), window, [window] { window->close(); });
    };
    // This must be scheduled before the event is sent: Send blocks in the modal window, and
    // nothing after it could click.
    QTimer::singleShot(20, allow);
    TKibAccountTaskEventRec prepared = Event(KibAccountEvent::PrepareLoginComplete);
    prepared.Success = true;
    prepared.Token = "t";
    prepared.TokenSecret = "s";
    prepared.AuthorizeURL = QString::fromStdString(service.Url("/authorize"));
    tasks_.Send(prepared);
    // Shows that the window was really clicked, and did not just close when its time ran out.
    EXPECT_TRUE(clicked);
    EXPECT_EQ(tasks_.Calls.last(), "login -31 t s W8");
    EXPECT_EQ(Page(), 1);
    if (ownModule)
        SetdmApplicationMain(nullptr);
}

// An account stored as the wizard stores one, and a fresh wizard that sees it.
class ExistingAccountWizard : public BlogAccountWizard {
protected:
    void SetUp() override {
        // The base prepares the store and a first wizard. That wizard was made before the account
        // existed, so it is replaced below.
        BlogAccountWizard::SetUp();
        TdmCreateBlogAccount data;
        TJovBlogAccountInfoRec account;
        account.Name = "Stored";
        account.UserName = "writer";
        account.Password = "old pw";
        account.HostId = -5;
        account.Permalink = "http://blog.example/";
        TKibAddAccountBlogListInfoArray blogs;
        for (const char* name : {"Alpha", "Beta"}) {
            TVeyBlogListInfoRec blog;
            blog.BlogID = QString::number(blogs.size() + 1);  // the keys of BlogList()
            blog.Name = QString::fromLatin1(name);
            blogs.append({blog, {}, -70000.0});
        }
        TVeyBlogAccountCompleteInfoRec complete;
        bool allStored = false;
        // The account goes straight through the data module, not through the pages, so a fault in
        // the pages for a new account doesn't disturb these tests.
        ASSERT_EQ(data.SaveAccount(true, account, complete, blogs, allStored).Result, 0);
        id_ = complete.Account.Id;
        alpha_ = complete.Blogs[0].Id;
        beta_ = complete.Blogs[1].Id;
        // The shared module must read the new account before a wizard is made that lists it.
        dmMyArticle()->Reload();
        NewWizard();
    }

    // The old wizard detaches from the tasks before the new one attaches.
    void NewWizard() {
        wizard_.reset();
        wizard_ = std::make_unique<TfrmKibWizardBlogAccount>(tasks_);
        wizard_->SetFreeOnClose(false);
    }

    // Focuses the account's row of the grid on page 9.
    void FocusGridRow(const QString& name) const {
        // The grid must have its model, so page 9 has to be open. The name is in column 0.
        QAbstractItemModel* model = wizard_->cxgBlogAccount()->model();
        ASSERT_NE(model, nullptr);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == name) {
                wizard_->cxgBlogAccount()->setCurrentIndex(model->index(row, 0));
                return;
            }
        FAIL() << "no row " << name.toStdString();
    }

    [[nodiscard]] QString StoredPassword() const {
        TJovBlogAccountInfoRec info;
        // Reads the store again, so the result is what was written and not what the module
        // remembered. The password comes back readable, unlike the column itself.
        dmMyArticle()->Reload();
        (void)dmMyArticle()->Master().GetAccountInfo(id_, info);
        return info.Password;
    }

    void AnswerTemplate(int32_t blog, bool ok) const {
        TKibAccountTaskEventRec e = Event(KibAccountEvent::GetTemplateComplete);
        e.Success = ok;
        e.BlogId = blog;
        e.Template = "<html>t</html>";
        tasks_.Send(e);
    }

    // Account and blog ids are assigned when saving, so the tests take them from here instead of
    // assuming values.
    int32_t id_ = 0;
    int32_t alpha_ = 0;
    int32_t beta_ = 0;
};

TEST_F(ExistingAccountWizard, ConfiguringStoresTheNameAndCredentialsAndVerifiesAnEditedPassword) {
    wizard_->ShowPage(0);
    ASSERT_TRUE(wizard_->rbConfigureAccount()->isEnabled());
    wizard_->rbConfigureAccount()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 9);
    // Page 9 also serves the remove sequence; the delete button is shown there and hidden here.
    EXPECT_FALSE(wizard_->btnDeleteAccount()->isVisibleTo(wizard_.get()));
    // The user's own accounts: not the tree's fixed web-diary groups.
    QAbstractItemModel* accounts = wizard_->cxgBlogAccount()->model();
    QStringList names;
    for (int row = 0; row < accounts->rowCount(); ++row)
        names << accounts->index(row, 0).data().toString();
    EXPECT_EQ(names, (QStringList{"Account One", "Account Two", "Stored"}));
    FocusGridRow("Stored");
    SaveWidgetShot(*wizard_, "account-09-configure");
    Next();
    ASSERT_EQ(Page(), 10);
    SaveWidgetShot(*wizard_, "account-10");
    EXPECT_TRUE(wizard_->rbConfigureAccountInfo()->isChecked());
    Next();
    ASSERT_EQ(Page(), 3);
    EXPECT_EQ(wizard_->cxedAccountName()->text(), "Stored");
    EXPECT_EQ(wizard_->cxedUsername()->text(), "writer");  // read from its stored form
    // The user name can't be changed for a stored account, while its name and password can.
    EXPECT_FALSE(wizard_->cxedUsername()->isEnabled());
    EXPECT_EQ(wizard_->cxedPassword()->text(), "old pw");
    EXPECT_EQ(wizard_->acNext()->text(), "&Finish");
    EXPECT_FALSE(wizard_->btnVerifyAccount()->isVisibleTo(wizard_.get()));

    // An edited password may be checked first.
    wizard_->cxedPassword()->setText("new pw");
    // QLineEdit sends textEdited for typing but not for setText, so the signal is given by hand to
    // bring up the verify button.
    Q_EMIT wizard_->cxedPassword()->textEdited("new pw");
    ASSERT_TRUE(wizard_->btnVerifyAccount()->isVisibleTo(wizard_.get()));
    wizard_->btnVerifyAccount()->click();
    // The kind decides what the blog list is used for when it arrives: 14 checks a password, 10
    // belongs to a new account and 12 to a refresh.
    EXPECT_EQ(wizard_->TaskKind(), 14);
    // The check asks for the blogs of the stored account, with its own id and host id -5.
    EXPECT_EQ(tasks_.Calls.last(),
              QStringLiteral("blogs %1 -5 http://blog.example/ writer").arg(id_));
    tasks_.Send(BlogList({"Alpha", "Beta"}));
    Settle();
    EXPECT_EQ(Page(), 3);
    EXPECT_EQ(StoredPassword(), "old pw");  // a check stores nothing

    // Its own name in another case passes; the other account's name does not.
    wizard_->cxedAccountName()->setText("STORED");
    Next();
    // A finished wizard gives 1 and a cancelled one 2; 0 means it is still open.
    EXPECT_EQ(wizard_->ModalResult(), 1);
    EXPECT_EQ(StoredPassword(), "new pw");
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDBA_NAME from JEB_VKD_BLOG_ACCOUNT where "
                                    "CVKDBA_ID = %1")
                         .arg(id_))
                  .toString(),
              "STORED");
    // Read directly from the column, which must not show the readable text that StoredPassword
    // returns.
    EXPECT_FALSE(Scalar(QStringLiteral("select CVKDBA_PASSWORD from JEB_VKD_BLOG_ACCOUNT where "
                                       "CVKDBA_ID = %1")
                            .arg(id_))
                     .toString()
                     .contains("new pw"));
    EXPECT_FALSE(wizard_->AccountAdded());
}

TEST_F(ExistingAccountWizard, RefreshingKeepsTheBlogIdsAndShowsTheUpdatedAccount) {
    // Prepare chooses the first page by its mode: 3 opens the refresh page 19, 2 the configure
    // choices on page 10, and 5 starts the download of one blog's template at once. A result of 1
    // means the wizard can go on.
    ASSERT_EQ(wizard_->Prepare(3, id_), 1);
    ASSERT_EQ(Page(), 19);
    EXPECT_FALSE(wizard_->acBack()->isEnabled());
    SaveWidgetShot(*wizard_, "account-19");
    Next();
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(wizard_->TaskKind(), 12);
    // Alpha and Beta come with the keys they were stored under, 1 and 2, while Gamma's key 3 is
    // new.
    tasks_.Send(BlogList({"Alpha", "Beta", "Gamma"}));
    Settle();
    ASSERT_EQ(Page(), 4);
    EXPECT_EQ(wizard_->ResultForm(), 1);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Refresh Blog Account Information");
    EXPECT_EQ(wizard_->acNext()->text(), "&Finish");
    SaveWidgetShot(*wizard_, "account-04-form1");
    EXPECT_FALSE(wizard_->AccountAdded());
    EXPECT_EQ(wizard_->AccountId(), id_);
    // Counting by the old ids tells kept rows from rows that were deleted and written again, since
    // those would have new ids. Together with the count of 3 below, this shows that one blog was
    // added.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_BLOG_LIST where "
                                    "CVKDBL_CVKDBA_ID = %1 and CVKDBL_ID in (%2, %3)")
                         .arg(id_)
                         .arg(alpha_)
                         .arg(beta_))
                  .toInt(),
              2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_BLOG_LIST where "
                                    "CVKDBL_CVKDBA_ID = %1")
                         .arg(id_))
                  .toInt(),
              3);
    Next();
    EXPECT_EQ(wizard_->ModalResult(), 1);

    // Cancelled in mode 3, the refresh closes the wizard.
    NewWizard();
    ASSERT_EQ(wizard_->Prepare(3, id_), 1);
    Next();
    wizard_->PressCancel();
    EXPECT_TRUE(tasks_.Calls.last().startsWith("cancel blog"));
    EXPECT_EQ(wizard_->ModalResult(), 2);
}

TEST_F(ExistingAccountWizard, OneBlogsTemplateClosesTheWizardWithItsOutcome) {
    // Rows: whether the download succeeds, the modal result, whether it failed.
    const std::tuple<bool, int, bool> rows[] = {{true, 1, false}, {false, 1, true}};
    for (const auto& [ok, result, failed] : rows) {
        NewWizard();
        // No Next is needed: the request has gone out before Prepare returns.
        ASSERT_EQ(wizard_->Prepare(5, id_, beta_), 1);
        EXPECT_EQ(Page(), 1);
        EXPECT_EQ(tasks_.Calls.last(), QStringLiteral("template %1").arg(beta_));
        AnswerTemplate(beta_, ok);
        EXPECT_EQ(wizard_->ModalResult(), result) << ok;
        // A failed download also closes the wizard with 1, so the caller must look at this flag to
        // learn the outcome.
        EXPECT_EQ(wizard_->TemplateFailed(), failed) << ok;
    }
    // A cancelled download closes it with 2.
    NewWizard();
    ASSERT_EQ(wizard_->Prepare(5, id_, alpha_), 1);
    wizard_->PressCancel();
    EXPECT_EQ(wizard_->ModalResult(), 2);
}

TEST_F(ExistingAccountWizard, TemplatesOfTheCheckedBlogsThroughTheRefreshPage) {
    ASSERT_EQ(wizard_->Prepare(2, id_), 1);
    ASSERT_EQ(Page(), 10);
    wizard_->rbConfigureBlogList()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 19);
    wizard_->rbRefreshTemplate()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 4);
    // Page 4 has several forms: 0 the finished set-up, 1 the refreshed account, 2 the choice of
    // blogs for templates, 3 the refreshed templates and 4 the choice of blogs to back up.
    EXPECT_EQ(wizard_->ResultForm(), 2);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Refresh Blog Template");
    EXPECT_TRUE(wizard_->acBack()->isEnabled());
    SaveWidgetShot(*wizard_, "account-04-form2");
    // No blog is ticked yet, so Next shows a message and the page stays.
    Next();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(), "Please select a blog template.");
    EXPECT_EQ(Page(), 4);
    ASSERT_NE(wizard_->BlogTree(), nullptr);
    // Ticks the blogs of the tree.
    wizard_->BlogTree()->CheckAll();
    Next();
    ASSERT_EQ(Page(), 1);
    // Only the account's own blogs are queued.
    EXPECT_EQ(tasks_.Calls.last(), QStringLiteral("template %1").arg(alpha_));
    AnswerTemplate(alpha_, true);
    // The answer for the first blog brings the request for the next one, in the order of the tree.
    EXPECT_EQ(tasks_.Calls.last(), QStringLiteral("template %1").arg(beta_));
    AnswerTemplate(beta_, true);
    EXPECT_EQ(Page(), 4);
    EXPECT_EQ(wizard_->ResultForm(), 3);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Blog Template Refreshed Successfully");
    SaveWidgetShot(*wizard_, "account-04-form3");
    // Back from the refresh page returns to the configure choices.
    wizard_->ShowPage(19);
    wizard_->acBack()->trigger();
    EXPECT_EQ(Page(), 10);
}

TEST_F(ExistingAccountWizard, TheRemoveSequenceDeletesTheFocusedAccount) {
    wizard_->ShowPage(0);
    wizard_->rbRemoveAccount()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 9);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Remove Blog Account");
    // There is nothing to go on to in this sequence; the deletion is done by the button on the
    // page.
    EXPECT_FALSE(wizard_->acNext()->isEnabled());
    EXPECT_EQ(wizard_->acCancel()->text(), "&Close");
    ASSERT_TRUE(wizard_->btnDeleteAccount()->isVisibleTo(wizard_.get()));
    FocusGridRow("Stored");
    SaveWidgetShot(*wizard_, "account-09-remove");
    // Agrees to the question asked before the account is deleted.
    Answer = IDYES;
    wizard_->btnDeleteAccount()->click();
    Settle();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_BLOG_ACCOUNT where "
                                    "CVKDBA_ID = %1")
                         .arg(id_))
                  .toInt(),
              0);
    wizard_->PressCancel();
    // Closing gives 1 here although it goes through the cancel button, which ends other sequences
    // with 2.
    EXPECT_EQ(wizard_->ModalResult(), 1);
}

// The storage the tests choose for a blog.
TVeySelectedAlbumRec Pictures() {
    TVeySelectedAlbumRec album;
    album.Id = 501;
    album.Name = "Pictures";
    album.AlbumType = 3;
    return album;
}

// Replaces the storage dialog while it lives: it notes the blog asked about and chooses Pictures.
// The replacement is shared and points to this object, so the destructor has to take it out again.
class StorageAsked {
public:
    StorageAsked() {
        TframSelectBlogListTree::SetStorageAsker(
            [this](QWidget*, const TVeyFocusedBlogList& blog, int, TVeySelectedAlbumRec& album) {
                Blogs << blog.Name;
                album = Pictures();
                return true;
            });
    }
    ~StorageAsked() { TframSelectBlogListTree::SetStorageAsker({}); }
    QStringList Blogs;
};

// Queries the table itself, so that an assignment held in the tree is not mistaken for a stored
// one. A missing row and an empty column both give a null value.
QVariant StoredPhotoStorage(int32_t blogId) {
    TFbQuery q(dmTavrickDB()->Connection());
    q.SetSQL(QStringLiteral("select CVKDBL_PHOTO_STORAGE_ID from JEB_VKD_BLOG_LIST where "
                            "CVKDBL_ID = %1")
                 .arg(blogId));
    q.Open();
    return q.Eof() ? QVariant() : q.Field(0);
}

TEST_F(BlogAccountWizard, TheStoragePageStoresWhatWasAssignedAndBackDropsIt) {
    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -9;
    ToDetails("http://blog.example/");
    Next();
    tasks_.Send(BlogList({"One", "Two"}));
    Settle();
    ASSERT_EQ(Page(), 13);
    ASSERT_TRUE(wizard_->acNext()->isEnabled());
    SaveWidgetShot(*wizard_, "account-13");
    Next();
    ASSERT_EQ(Page(), 14);
    EXPECT_EQ(wizard_->acNext()->text(), "&Next");
    EXPECT_EQ(wizard_->acCancel()->text(), "&Skip");
    TframSelectBlogListTree* tree = wizard_->BlogTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->StorageColumnsVisible());
    EXPECT_EQ(tree->GetBlogCount(), 2);  // only the new account's blogs
    // The blogs are stored in the order of the list, so the lowest id belongs to "One".
    const int32_t one = Scalar(QStringLiteral("select min(CVKDBL_ID) from JEB_VKD_BLOG_LIST where "
                                              "CVKDBL_CVKDBA_ID = %1")
                                   .arg(wizard_->AccountId()))
                            .toInt();
    StorageAsked asked;
    // The assignment goes to the focused blog, so the focus must be set first.
    tree->FocusBlogByKey(one);
    tree->AssignStorage();
    EXPECT_EQ(asked.Blogs, QStringList({"One"}));
    TVeySelectedAlbumRec shown;
    // The controller holds the assignment before it is stored. That is why the album shows up here
    // while the table is still empty.
    tree->Controller()->GetUploadStorage(one, shown);
    EXPECT_EQ(shown.Name, "Pictures");
    SaveWidgetShot(*wizard_, "account-14-adding");

    // Back drops the assignment; nothing was stored.
    wizard_->acBack()->trigger();
    EXPECT_EQ(Page(), 13);
    tree->Controller()->GetUploadStorage(one, shown);
    // The held record is cleared as well, not just left unstored, so a later Next can't write it.
    EXPECT_EQ(shown.Id, 0);
    EXPECT_TRUE(StoredPhotoStorage(one).isNull());

    Next();
    tree->FocusBlogByKey(one);
    tree->AssignStorage();
    // Leaving by Next is what writes the held assignment to the store.
    Next();
    EXPECT_EQ(Page(), 17);
    EXPECT_EQ(StoredPhotoStorage(one).toInt(), 501);
    // The tree is used on several pages, so its storage columns are switched off when this page is
    // left.
    EXPECT_FALSE(tree->StorageColumnsVisible());
    // The preview's Back returns to the storage page that was taken.
    wizard_->acBack()->trigger();
    EXPECT_EQ(Page(), 14);
    wizard_->PressCancel();  // Skip
    EXPECT_EQ(Page(), 17);
}

// Under the storage page's blog tree: check or clear every blog, the file
// type the storage column handles, and a new FTP account; the wizard's proxy
// button. The set-ups are the main commands', offered while they can run.
TEST_F(BlogAccountWizard, TheStoragePageChecksEveryBlogAndReachesTheProxyAndFtpSetUps) {
    QStringList ran;
    SetdmMainFunction(std::make_unique<TdmMainFunction>());
    // A command is on only while its runner is set, so both runners are put in before the actions
    // are updated.
    dmMainFunction()->Hooks.RunProxySetupWizard = [&](int page) {
        ran.append(QStringLiteral("proxy %1").arg(page));
        return 0;
    };
    dmMainFunction()->Hooks.RunFtpAccountWizard = [&](int mode) {
        ran.append(QStringLiteral("ftp %1").arg(mode));
        return 0;
    };
    dmMainFunction()->UpdateActions();
    // A wizard made now follows the commands.
    wizard_.reset();
    wizard_ = std::make_unique<TfrmKibWizardBlogAccount>(tasks_);
    wizard_->SetFreeOnClose(false);

    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -9;
    ToDetails("http://blog.example/");
    // The button is reached by its object name, which must therefore stay as it is.
    auto* proxy = wizard_->findChild<QPushButton*>(QStringLiteral("btnProxySettings"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->isEnabled());
    proxy->click();
    Next();
    tasks_.Send(BlogList({"One", "Two"}));
    Settle();
    ASSERT_EQ(Page(), 13);
    Next();
    ASSERT_EQ(Page(), 14);
    QWidget* page = wizard_->cxpcWizardPage()->widget(14);
    TframSelectBlogListTree* tree = wizard_->BlogTree();
    ASSERT_TRUE(page && tree);

    auto* action = page->findChild<QPushButton*>(QStringLiteral("cxbtnAction"));
    ASSERT_TRUE(action && action->menu());
    const QList<QAction*> items = action->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    // The first entry ticks the blogs and the second clears them.
    items[0]->trigger();
    EXPECT_EQ(tree->CountChecked(), 2);
    items[1]->trigger();
    EXPECT_EQ(tree->CountChecked(), 0);

    auto* types = page->findChild<QComboBox*>(QStringLiteral("cxcbFileType"));
    ASSERT_NE(types, nullptr);
    QStringList kinds;
    for (int i = 0; i < types->count(); ++i)
        kinds.append(types->itemText(i));
    EXPECT_EQ(kinds, QStringList({"Photos", "Music", "Videos", "Other Files"}));
    EXPECT_EQ(types->currentIndex(), 0);

    auto* ftp = page->findChild<QPushButton*>(QStringLiteral("btnNewFTPAccount"));
    ASSERT_NE(ftp, nullptr);
    // A new account is asked for with mode 1, as the recorded text shows.
    ftp->click();
    EXPECT_EQ(ran, QStringList({"proxy 0", "ftp 1"})) << "a new FTP account";

    // Without a runner the main command is off, and so are the wizard's.
    dmMainFunction()->Hooks.RunProxySetupWizard = nullptr;
    // Taking out the runner alone doesn't switch the command off; the update does, and the
    // wizard's button follows it.
    dmMainFunction()->UpdateActions();
    EXPECT_FALSE(proxy->isEnabled());
    // The wizard follows the module's commands, so it goes first.
    wizard_.reset();
    SetdmMainFunction(nullptr);
}

TEST_F(ExistingAccountWizard, AssigningStorageFromTheConfigureChoices) {
    StorageAsked asked;
    // Rows: Finish stores and closes with 1; Cancel drops it and closes with 2.
    const std::tuple<bool, int, bool> rows[] = {{false, 2, false}, {true, 1, true}};
    for (const auto& [finish, result, stored] : rows) {
        NewWizard();
        ASSERT_EQ(wizard_->Prepare(2, id_), 1);
        ASSERT_EQ(Page(), 10);
        ASSERT_TRUE(wizard_->rbAssignOnlineStorage()->isEnabled());
        wizard_->rbAssignOnlineStorage()->setChecked(true);
        Next();
        ASSERT_EQ(Page(), 14);
        EXPECT_EQ(wizard_->acNext()->text(), "&Finish");
        EXPECT_EQ(wizard_->acCancel()->text(), "&Cancel");
        ASSERT_NE(wizard_->BlogTree(), nullptr);
        EXPECT_EQ(wizard_->BlogTree()->GetBlogCount(), 2);
        wizard_->BlogTree()->FocusBlogByKey(beta_);
        wizard_->BlogTree()->AssignStorage();
        if (finish) {
            SaveWidgetShot(*wizard_, "account-14-configure");
            Next();
        } else {
            wizard_->PressCancel();
        }
        EXPECT_EQ(wizard_->ModalResult(), result) << finish;
        EXPECT_EQ(!StoredPhotoStorage(beta_).isNull(), stored) << finish;
        // The blog that was not focused stays without storage in both rows.
        EXPECT_TRUE(StoredPhotoStorage(alpha_).isNull());
    }
    // Back returns to the configure choices with the account reloaded.
    NewWizard();
    ASSERT_EQ(wizard_->Prepare(2, id_), 1);
    wizard_->rbAssignOnlineStorage()->setChecked(true);
    Next();
    wizard_->acBack()->trigger();
    EXPECT_EQ(Page(), 10);
    EXPECT_EQ(wizard_->cxedAccountName()->text(), "Stored");
}

TEST_F(ExistingAccountWizard, ARefusedStorageWriteIsShownAndThePageStays) {
    // The trigger refuses an update that would leave a photo storage in the row, and lets other
    // updates of the table pass.
    Execute("create exception E_NO_STORAGE 'no storage today'");
    Execute(
        "create trigger T_NO_STORAGE for JEB_VKD_BLOG_LIST before update as begin "
        "if (new.CVKDBL_PHOTO_STORAGE_ID is not null) then exception E_NO_STORAGE; end");
    StorageAsked asked;
    ASSERT_EQ(wizard_->Prepare(2, id_), 1);
    wizard_->rbAssignOnlineStorage()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 14);
    wizard_->BlogTree()->FocusBlogByKey(alpha_);
    // The assignment is just held at this point, so the refusal comes with the Next below.
    wizard_->BlogTree()->AssignStorage();
    Next();
    EXPECT_EQ(Page(), 14);
    // The wizard is still open, and the user can try again or cancel.
    EXPECT_EQ(wizard_->ModalResult(), 0);
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown.last().startsWith("The upload storage of your blogs could not be stored."));
    EXPECT_TRUE(Shown.last().contains("no storage today")) << Shown.last().toStdString();
    EXPECT_TRUE(StoredPhotoStorage(alpha_).isNull());
}

TEST_F(ExistingAccountWizard, ThePostBackupReportsEachBlogAndPhase) {
    ASSERT_EQ(wizard_->Prepare(3, id_), 1);
    wizard_->rbBackupBlogs()->setChecked(true);
    Next();
    ASSERT_EQ(Page(), 4);
    EXPECT_EQ(wizard_->ResultForm(), 4);
    // The account's blogs come ticked, so a backup can start without a choice.
    EXPECT_EQ(wizard_->BlogTree()->CountChecked(), 2);
    QWidget* page = wizard_->cxpcWizardPage()->widget(4);
    auto* action = page->findChild<QPushButton*>(QStringLiteral("cxbtnAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisibleTo(page)) << "the selection forms tick blogs by it";
    SaveWidgetShot(*wizard_, "account-04-form4");
    wizard_->BlogTree()->UncheckAll();
    Next();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_EQ(Shown.last(), "Please select at least one blog.");
    wizard_->BlogTree()->CheckAll();
    Next();
    ASSERT_EQ(Page(), 1);
    EXPECT_EQ(wizard_->TaskKind(), 9);
    EXPECT_EQ(wizard_->acCancel()->text(), "&Skip");
    // This way asks for the posts alone, for both blogs in one request.
    EXPECT_EQ(tasks_.Calls.last(),
              QStringLiteral("import %1,%2 posts 1 pages 0 comments 0").arg(alpha_).arg(beta_));

    // Sends one event and returns the text shown after it. Position carries the total for
    // ImportTotal and the bar's place for ImportPosition; Phase is 0 for posts, 1 for pages and 2
    // for comments.
    const auto send = [&](uint8_t code, int32_t blog, uint8_t phase, int32_t value) {
        TKibAccountTaskEventRec e = Event(code);
        e.BlogId = blog;
        e.Phase = phase;
        e.Position = value;
        tasks_.Send(e);
        return wizard_->lblProgressDescription()->text();
    };
    using namespace KibAccountEvent;
    // Rows: the event, its blog, phase and value, and the progress text after it.
    const std::tuple<uint8_t, int32_t, uint8_t, int32_t, QString> rows[] = {
        {ImportBlogBegin, alpha_, 0, 0, "Blog (1 of 2):\r\nAlpha\r\nRetrieving posts..."},
        {ImportTotal, 0, 0, 4, "Blog (1 of 2):\r\nAlpha\r\nProcessed 0 of 4 posts."},
        {ImportStep, alpha_, 0, 0, "Blog (1 of 2):\r\nAlpha\r\nProcessed 1 of 4 posts."},
        {ImportBlogBegin, alpha_, 2, 0, "Blog (1 of 2):\r\nAlpha\r\nRetrieving comments..."},
        {ImportTotal, 0, 0, 3, "Blog (1 of 2):\r\nAlpha\r\nProcessed 0 of 3 comments."},
        {ImportBlogBegin, beta_, 0, 0, "Blog (2 of 2):\r\nBeta\r\nRetrieving posts..."},
        {ImportBlogBegin, beta_, 1, 0, "Blog (2 of 2):\r\nBeta\r\nRetrieving pages..."},
    };
    // The rows build on each other and must stay in this order. ImportTotal names no blog or phase
    // that counts, so its text uses those of the last ImportBlogBegin, and a step raises the
    // count: 0 of 4 becomes 1 of 4.
    for (const auto& [code, blog, phase, value, text] : rows)
        EXPECT_EQ(send(code, blog, phase, value), text) << int(code) << " " << int(phase);
    EXPECT_EQ(wizard_->ProgressBar()->maximum(), 100);
    send(ImportPosition, 0, 0, 40);
    EXPECT_EQ(wizard_->ProgressBar()->value(), 40);
    SaveWidgetShot(*wizard_, "account-01-backup");
    // A failed step is reported; the backup goes on.
    send(ImportError, beta_, 0, 0);
    // The state shows the failed step, but the page stays, because the task ends with
    // ImportComplete and not with an error.
    EXPECT_EQ(wizard_->TaskState(), 3);
    EXPECT_EQ(Page(), 1);
    send(ImportComplete, 0, 0, 0);
    EXPECT_EQ(Page(), 4);
    EXPECT_EQ(wizard_->ResultForm(), 0);
    // The completed task replaces the failed state of the single step.
    EXPECT_EQ(wizard_->TaskState(), 1);
    EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Setup Complete");

    // Skipped, the backup shows the same page, and its late end changes nothing.
    NewWizard();
    ASSERT_EQ(wizard_->Prepare(3, id_), 1);
    wizard_->rbBackupBlogs()->setChecked(true);
    Next();
    // The second Next starts the backup at once, as the blogs are ticked from the beginning.
    Next();
    wizard_->PressCancel();
    EXPECT_EQ(tasks_.Calls.last(), "cancel blog 95");
    EXPECT_EQ(Page(), 4);
    EXPECT_EQ(wizard_->ResultForm(), 0);
    send(ImportComplete, 0, 0, 0);
    // The late completion must not turn the cancelled state 4 into the finished state 1.
    EXPECT_EQ(wizard_->TaskState(), 4);
}

TEST_F(BlogAccountWizard, TheBackupOfferTakesTheHostsOptions) {
    tasks_.Known.Result = 0;
    tasks_.Known.HostId = -9;
    tasks_.Capabilities = 1;
    // Rows: whether the host offers the options, the request made.
    const std::tuple<bool, QString> rows[] = {{false, "posts 1 pages 0 comments 0"},
                                              {true, "posts 1 pages 1 comments 0"}};
    for (const auto& [options, request] : rows) {
        wizard_.reset();
        wizard_ = std::make_unique<TfrmKibWizardBlogAccount>(tasks_);
        wizard_->SetFreeOnClose(false);
        // Set before the wizard reaches the backup page, which asks the host whether to show its
        // options.
        tasks_.BackupOptions = options;
        ToDetails("http://blog.example/");
        // Another user each time: the first run's account is stored.
        wizard_->cxedAccountName()->setText(options ? "With options" : "Without options");
        wizard_->cxedUsername()->setText(options ? "jo2" : "jo1");
        Next();
        tasks_.Send(BlogList({"One"}));
        Settle();
        ASSERT_EQ(Page(), 17);
        wizard_->PressCancel();
        ASSERT_EQ(Page(), 18);
        EXPECT_EQ(wizard_->cxgbOptions()->isVisibleTo(wizard_.get()), options);
        if (options) {
            SaveWidgetShot(*wizard_, "account-18");
            // Ticking the pages is the difference between the two requests: "pages 1" instead of
            // "pages 0".
            wizard_->cxchkBackupAllPage()->setChecked(true);
        }
        Next();
        EXPECT_EQ(Page(), 1);
        EXPECT_TRUE(tasks_.Calls.last().startsWith("import ")) << tasks_.Calls.last().toStdString();
        // Just the end is compared, because the blog id before it differs between the runs.
        EXPECT_TRUE(tasks_.Calls.last().endsWith(request)) << tasks_.Calls.last().toStdString();
        tasks_.Send(Event(KibAccountEvent::ImportComplete));
        EXPECT_EQ(Page(), 4);
        EXPECT_EQ(wizard_->lblPageMainTitle()->text(), "Setup Complete");
    }
}

TEST_F(ExistingAccountWizard, ADoubleClickOnAChoiceActsAsNext) {
    ASSERT_EQ(wizard_->Prepare(3, id_), 1);
    ASSERT_EQ(Page(), 19);
    wizard_->show();
    // The double click both takes the choice and goes on, so page 4 opens in the form for
    // templates although the radio button was not set before.
    QTest::mouseDClick(wizard_->rbRefreshTemplate(), Qt::LeftButton);
    EXPECT_EQ(Page(), 4);
    EXPECT_EQ(wizard_->ResultForm(), 2);
    wizard_->hide();

    // A choice that cannot be taken does nothing.
    NewWizard();
    wizard_->ShowPage(0);
    Next();
    ASSERT_EQ(Page(), 31);
    wizard_->show();
    // The disabled choice must neither be taken nor move the wizard, while the enabled one beside
    // it still does.
    wizard_->cxrbSystemAccount()->setEnabled(false);
    QTest::mouseDClick(wizard_->cxrbSystemAccount(), Qt::LeftButton);
    EXPECT_EQ(Page(), 31);
    QTest::mouseDClick(wizard_->cxrb3rdPartyAccount(), Qt::LeftButton);
    EXPECT_EQ(Page(), 7);
    wizard_->hide();
}

using CreateBlogAccount = BlogSideStore;

TEST_F(CreateBlogAccount, KeptBlogIdsStorageAndDuplicates) {
    TdmCreateBlogAccount data;
    TJovBlogAccountInfoRec account;
    account.Name = "Peer";
    account.UserName = "writer";
    account.Password = "pw";
    account.HostId = -3;
    // With this flag the host stores the files itself. The blog then gets storage type 11, and
    // allStored comes back true.
    account.CapabilityFlags = 1;
    TKibAddAccountBlogListInfoArray blogs;
    TVeyBlogListInfoRec first;
    first.BlogID = "k1";
    first.Name = "One";
    first.Flag = 2;
    blogs.append({first, {}, -70000.0});
    TVeyBlogAccountCompleteInfoRec complete;
    bool allStored = false;
    ASSERT_EQ(data.SaveAccount(true, account, complete, blogs, allStored).Result, 0);
    EXPECT_TRUE(allStored);  // the host's own storage
    const int32_t accountId = complete.Account.Id;
    const int32_t blogId = complete.Blogs.value(0).Id;
    ASSERT_GT(blogId, 0);
    EXPECT_EQ(complete.Blogs[0].WebDiaryKind, 1);  // kind 1 for any other account
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDBL_PHOTO_STORAGE_TYPE from JEB_VKD_BLOG_LIST "
                                    "where CVKDBL_ID = %1")
                         .arg(blogId))
                  .toInt(),
              11);

    // Saved again with a new blog: the kept key keeps its id.
    TVeyBlogListInfoRec second;
    second.BlogID = "k2";
    second.Name = "Two";
    blogs.append({second, {}, -70000.0});
    // The id together with the false in SaveAccount makes this an update of the stored account.
    account.Id = accountId;
    account.CapabilityFlags = 0;
    // Preset to true, so that the false below must have been written by the call.
    allStored = true;
    ASSERT_EQ(data.SaveAccount(false, account, complete, blogs, allStored).Result, 0);
    EXPECT_FALSE(allStored);  // no storage of the host's own
    ASSERT_EQ(complete.Blogs.size(), 2);
    // The blog is recognized by its server key "k1", so what refers to its id stays valid; "k2"
    // gets a new one.
    EXPECT_EQ(complete.Blogs[0].Id, blogId);
    EXPECT_NE(complete.Blogs[1].Id, blogId);

    // One matching host among the given ids is enough, but host and user must belong together: the
    // list with 7 alone finds nothing, nor does another user on host -3.
    EXPECT_TRUE(data.AccountExists({7, -3}, "writer"));
    EXPECT_FALSE(data.AccountExists({7}, "writer"));
    EXPECT_FALSE(data.AccountExists({-3}, "reader"));

    data.SetDefaultCredentials("def", "defpw");
    QString user;
    QString password;
    data.GetDefaultCredentials(user, password);
    EXPECT_EQ(user, "def");
    EXPECT_EQ(password, "defpw");
    // Empty values clear the stored defaults, and reading them then gives an empty user.
    data.SetDefaultCredentials({}, {});
    data.GetDefaultCredentials(user, password);
    EXPECT_TRUE(user.isEmpty());
}

TEST_F(CreateBlogAccount, EachBlogBringsItsOwnCategoriesLabelsAndTags) {
    TdmCreateBlogAccount data;
    TJovBlogAccountInfoRec account;
    account.Name = "Sorted";
    account.UserName = "sorter";
    account.HostId = -3;
    TKibAddAccountBlogListInfoArray blogs;
    TVeyBlogListInfoRec first;
    first.BlogID = "k1";
    // The third value of a category is the server id of its parent, so "Local" sits under "News".
    first.Categories = {{"1", "News", "", 0}, {"2", "Local", "1", 0}};
    first.Labels = {{"red"}};
    first.Tags = {{"sea", ""}};
    TVeyBlogListInfoRec second;
    second.BlogID = "k2";
    second.Categories = {{"1", "Recipes", "", 0}};
    blogs = {{first, {}, -70000.0}, {second, {}, -70000.0}};
    TVeyBlogAccountCompleteInfoRec complete;
    bool allStored = false;
    ASSERT_EQ(data.SaveAccount(true, account, complete, blogs, allStored).Result, 0);
    ASSERT_EQ(complete.Categories.size(), 2);
    ASSERT_EQ(complete.Labels.size(), 2);
    ASSERT_EQ(complete.Tags.size(), 2);
    ASSERT_EQ(complete.PageTemplates.size(), 2);
    // The lists have one entry per blog, in the order of the blogs, even where a blog brings
    // nothing. Matching by index depends on that.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(complete.Categories[i].BlogId, complete.Blogs[i].Id);
        EXPECT_EQ(complete.Tags[i].BlogId, complete.Blogs[i].Id);
    }
    EXPECT_EQ(complete.Categories[0].Categories[1].Text3, "1");  // the parent's server id
    EXPECT_EQ(complete.Labels[0].Labels.value(0).Name, "red");
    EXPECT_EQ(complete.Tags[0].Tags.value(0).Name, "sea");
    EXPECT_EQ(complete.Tags[0].Tags.value(0).Type, 15);
    EXPECT_TRUE(complete.Labels[1].Labels.isEmpty());
    const auto names = [this](int32_t blogId) {
        // The inner query sorts the names first, so the joined text has a fixed order and can be
        // compared: "Local,News".
        return Scalar(QStringLiteral("select list(CVKDBC_CATEGORY_NAME, ',') from (select "
                                     "CVKDBC_CATEGORY_NAME from JEB_VKD_BLOG_CATEGORY where "
                                     "CVKDBC_CVKDBL_ID = %1 order by CVKDBC_CATEGORY_NAME)")
                          .arg(blogId))
            .toString();
    };
    EXPECT_EQ(names(complete.Blogs[0].Id), "Local,News");
    EXPECT_EQ(names(complete.Blogs[1].Id), "Recipes");

    // Read again: a known server id is renamed in place, not stored twice.
    blogs[1].Blog.Categories = {{"1", "Cooking", "", 0}};
    // Without the id the save could not find the account whose categories are to be renamed.
    account.Id = complete.Account.Id;
    ASSERT_EQ(data.SaveAccount(false, account, complete, blogs, allStored).Result, 0);
    EXPECT_EQ(names(complete.Blogs[1].Id), "Cooking");
    // Both blogs use the server id "1", so this shows that the rename is limited to the blog it
    // came with.
    EXPECT_EQ(names(complete.Blogs[0].Id), "Local,News");
}

TEST(CreateBlogAccountKinds, WebDiaryBlogsTakeTheirVisibility) {
    // For account 1 the kind is the visibility plus 1 for 0 to 2, and an unknown visibility such
    // as 7 falls back to 1. For account 5 the visibility makes no difference and the kind is 1.
    const std::tuple<int32_t, uint8_t, uint8_t> rows[] = {
        {1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {1, 7, 1}, {5, 1, 1}, {5, 2, 1},
    };
    for (const auto& [account, visibility, kind] : rows)
        EXPECT_EQ(TdmCreateBlogAccount::BlogKind(account, visibility), kind)
            << account << " " << int(visibility);
}

}  // namespace
