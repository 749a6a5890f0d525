// A user publishes from the program to the real WordPress on loopback: the
// program's body runs in this process as `tarnwick` runs it, over a fresh
// home and the new store it makes there. The peer's account is stored as
// the account wizard stores it; the article is written and published in the
// editor window, the blog ticked in the publish wizard, and what arrived is
// read from WordPress's own database.

#include "../../../support/FreshUser.h"
#include "../../../support/LoopbackUpdateCheck.h"
#include "../../../support/TestWait.h"
#include "FbDatabase.h"
#include "JebGlimmora.h"
#include "JovArticleTaskFactory.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovDesktopAlert.h"
#include "KibApplication.h"
#include "KibBlogPostMaintenance.h"
#include "KibBlogTaskController.h"
#include "KibComposition.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataMainFunction.h"
#include "KibDataMyArticle.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibDlgSetScheduleTime.h"
#include "KibDummyMain.h"
#include "KibFormMain.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibFrameTaskManager.h"
#include "KibHelpWindows.h"
#include "KibLibDlg.h"
#include "KibLibraryModules.h"
#include "KibLoadDatabase.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibProgram.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"
#include "KibScheduler.h"
#include "KibThreadPrint.h"
#include "KibWebDiaryTasks.h"
#include "KibWizardBlogAccount.h"
#include "KibWizardUploadBlog.h"
#include "LannixBlogAccountIntf.h"
#include "LannixBlogListIntf.h"
#include "LannixBlogPostIntf.h"
#include "LannixCustomHostIntf.h"
#include "Registry.h"
#include "WordPressPeer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The program's clock for its scheduler: the system time plus what a test
// advanced it by.
std::atomic<double> gClockOffset{0};
TDateTime ProgramClock() {
    return Now() + gClockOffset.load();
}

// A home that outlives this process: the runs of the program that is killed
// and started again share it (and the store in it).
const char* const kHomeVariable = "TARNWICK_PROGRAM_HOME";
// The killed program's runs: the base of its titles, the forwarder's port,
// and for the next run the forwarded blog and the scheduled time.
const char* const kKillTitles = "TARNWICK_KILL_TITLES";
const char* const kKillPort = "TARNWICK_KILL_PORT";
const char* const kKillBlog = "TARNWICK_KILL_BLOG";
const char* const kKillAt = "TARNWICK_KILL_AT";

// The job list's jobs by their description.
std::map<QString, TKibRoTaskTaskInfoRec> JobsByDescription() {
    std::map<QString, TKibRoTaskTaskInfoRec> jobs;
    TdmRoTaskTaskMaintenance& list = *dmRoTaskManager()->TaskList();
    TClientDataSet& d = list.cdsTaskList;
    for (int row = 0; row < d.RecordCount(); ++row) {
        TKibRoTaskTaskInfoRec job;
        if (list.FindTaskById(d.ValueAt(row, d.FieldIndex(QStringLiteral("CVKDNJ_ID"))).toInt(),
                              job, true))
            jobs[job.Description] = job;
    }
    return jobs;
}

// The controller's question about waiting jobs, a moment after the start:
// its text and the jobs as they were when it was asked. It is answered Yes.
struct TStartQuestion {
    bool Asked = false;
    bool OutboxShown = false;
    QString Text;
    std::map<QString, TKibRoTaskTaskInfoRec> Jobs;
};
TStartQuestion gStartQuestion;

// The answer of every box the program shows: the start's question is
// recorded and answered Yes, any other box gets its default.
TKibMessageAnswer AnswerProgramMessage(const TKibMessageRequest& request) {
    TKibMessageAnswer answer;
    answer.Result = request.DefaultResult ? request.DefaultResult : IDOK;
    if (request.Text.contains(QStringLiteral("waiting in your Task List"))) {
        gStartQuestion.Asked = true;
        gStartQuestion.Text = request.Text;
        gStartQuestion.Jobs = JobsByDescription();
        answer.Result = IDYES;
    }
    return answer;
}

// The program, started once for the whole test process as main() starts it.
class TProgramEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        BecomeFreshUser(Home());
        ASSERT_TRUE(PointUpdateCheckAtLoopback());
        TKibScheduler::SetDefaultClock(&ProgramClock);
        TKibApplication::PrepareAttributes();
        app_ = std::make_unique<TKibApplication>(argc_, argv_);
        TKibStartupOptions options;
        options.ExeName = QCoreApplication::applicationFilePath();
        options.ShowSplash = false;
        RegisterKibProgramParts();
        program_ = std::make_unique<TKibProgram>(std::move(options));
        ASSERT_TRUE(program_->StartUp());
        if (TJebGlimmora* controller = JebGlimmora())
            controller->Hooks.ShowMainWindow = [] { RevealMainWindow(); };
        InstallKibHelpWindows();
        // The controller may ask about waiting jobs before a test sets its own answers.
        SetKibMessageAnswerHook(AnswerProgramMessage);
        if (TJebGlimmora* controller = JebGlimmora()) {
            ASSERT_TRUE(controller->Hooks.AskYesNo) << "the program asks nothing at its start";
            ASSERT_TRUE(controller->Hooks.ShowOutbox);
            controller->Hooks.ShowOutbox = [shown = controller->Hooks.ShowOutbox] {
                gStartQuestion.OutboxShown = true;
                shown();
            };
        }
        ASSERT_EQ(ShowLoadDatabase(InitializeDataModules), 1) << "the new store did not open";
        started_ = true;
    }
    void TearDown() override {
        if (program_)
            program_->ShutDown();
        program_.reset();
        // As main() ends: the application goes before the exit handlers run.
        app_.reset();
        TKibScheduler::SetDefaultClock({});
    }
    static bool Started() { return started_; }
    static QString Home() {
        return qEnvironmentVariableIsSet(kHomeVariable) ? qEnvironmentVariable(kHomeVariable)
                                                        : home_.path();
    }

private:
    static inline QTemporaryDir home_;
    static inline bool started_ = false;
    int argc_ = 1;
    char name_[32] = "wordpress_program_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<TKibApplication> app_;
    std::unique_ptr<TKibProgram> program_;
};
[[maybe_unused]] auto* const gProgram =
    ::testing::AddGlobalTestEnvironment(new TProgramEnvironment);

// Answers the next modal window of type T once it is up.
template <class T>
class TModalAnswer {
public:
    explicit TModalAnswer(std::function<void(T&)> answer) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, answer = std::move(answer)] {
            auto* modal = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            timer_.stop();
            answered_ = true;
            answer(*modal);
        });
        timer_.start(20);
    }
    [[nodiscard]] bool Answered() const { return answered_; }

private:
    QTimer timer_;
    bool answered_ = false;
};

QString ShotsDir() {
    const QString dir = qEnvironmentVariableIsSet("TARNWICK_SHOTS_DIR")
                            ? qEnvironmentVariable("TARNWICK_SHOTS_DIR")
                            : QString();
    return dir;
}

void SaveShot(QWidget* window, const QString& name) {
    const QString dir = ShotsDir();
    if (dir.isEmpty() || !window)
        return;
    QApplication::processEvents();
    (void)window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// A blog endpoint of ours that takes a call and holds its answer: nothing
// comes back until it is released, and then the connection just closes.
class THoldServer {
public:
    THoldServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                sockets_ << socket;
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { received_ += socket->readAll(); });
            }
        });
        (void)server_.listen(QHostAddress::LocalHost, 0);
    }
    ~THoldServer() { Release(); }
    THoldServer(const THoldServer&) = delete;
    THoldServer& operator=(const THoldServer&) = delete;

    [[nodiscard]] bool Listening() const { return server_.isListening(); }
    [[nodiscard]] int Port() const { return server_.serverPort(); }
    // A whole XML-RPC call has come in and waits for its answer.
    [[nodiscard]] bool Holding() const {
        return !sockets_.isEmpty() && received_.contains("</methodCall>");
    }
    [[nodiscard]] QByteArray Received() const { return received_; }
    void Release() {
        for (QTcpSocket* socket : std::as_const(sockets_))
            if (socket) {
                socket->abort();
                socket->deleteLater();
            }
        sockets_.clear();
        server_.close();
    }

private:
    QTcpServer server_;
    QList<QPointer<QTcpSocket>> sockets_;
    QByteArray received_;
};

// A blog endpoint of ours in front of the peer: it passes every call on and
// hands back the peer's answer, except, while it holds, the answer to a new
// post: the peer has made the post, the caller never hears of it.
class TForwardServer {
public:
    TForwardServer(QString host, int port) : host_(std::move(host)), port_(port) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (Complete(*request)) {
                        Forward(socket, *request);
                        request->clear();
                    }
                });
            }
        });
        (void)server_.listen(QHostAddress::LocalHost, 0);
    }
    TForwardServer(const TForwardServer&) = delete;
    TForwardServer& operator=(const TForwardServer&) = delete;
    ~TForwardServer() { DropHeld(); }

    [[nodiscard]] bool Listening() const { return server_.isListening(); }
    [[nodiscard]] int Port() const { return server_.serverPort(); }
    [[nodiscard]] int HeldCount() const { return held_.size(); }
    void SetHolding(bool hold) { holding_ = hold; }
    // The held callers get no answer: their connections just close.
    void DropHeld() {
        for (const QPointer<QTcpSocket>& socket : std::as_const(held_))
            if (socket)
                socket->abort();
        held_.clear();
    }

private:
    // The whole request is in: its headers and as many bytes as they announce.
    static bool Complete(const QByteArray& request) {
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        qsizetype length = 0;
        for (const QByteArray& line : request.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        return request.size() >= end + 4 + length;
    }

    void Forward(QTcpSocket* client, const QByteArray& request) {
        // One call per connection to the peer, which closes after its answer.
        const qsizetype end = request.indexOf("\r\n\r\n");
        QByteArray head;
        for (QByteArray line : request.left(end).split('\n')) {
            line = line.trimmed();
            const QByteArray lower = line.toLower();
            if (lower.startsWith("connection:") || lower.startsWith("keep-alive:"))
                continue;
            if (lower.startsWith("host:"))
                line = "Host: " + host_.toLatin1() + ':' + QByteArray::number(port_);
            head += line + "\r\n";
        }
        const QByteArray forwarded = head + "Connection: close\r\n\r\n" + request.mid(end + 4);
        const bool newPost = request.contains("newPost</methodName>");
        auto* upstream = new QTcpSocket(client);
        auto answer = std::make_shared<QByteArray>();
        QObject::connect(upstream, &QTcpSocket::connected, upstream,
                         [upstream, forwarded] { upstream->write(forwarded); });
        QObject::connect(upstream, &QTcpSocket::readyRead, upstream,
                         [upstream, answer] { *answer += upstream->readAll(); });
        QObject::connect(upstream, &QTcpSocket::disconnected, client,
                         [this, upstream, client = QPointer<QTcpSocket>(client), answer, newPost] {
                             *answer += upstream->readAll();
                             upstream->deleteLater();
                             if (!client)
                                 return;
                             if (newPost && holding_) {
                                 held_ << client;
                                 return;
                             }
                             client->write(*answer);
                             client->disconnectFromHost();
                         });
        upstream->connectToHost(host_, static_cast<quint16>(port_));
    }

    QTcpServer server_;
    QString host_;
    int port_ = 0;
    bool holding_ = true;
    QList<QPointer<QTcpSocket>> held_;
};

// The statuses the job list reports for its jobs, with the error kind of
// each report.
class TJobTrace {
public:
    explicit TJobTrace(TdmRoTaskTaskMaintenance& list) : list_(list) {
        observer_ = list_.AddStatusObserver();
        observer_->OnTaskAdded = [this](const TKibRoTaskTaskInfoRec& job) { Record(job); };
        observer_->OnTaskChanged = [this](const TKibRoTaskTaskInfoRec& job) { Record(job); };
    }
    ~TJobTrace() { list_.RemoveStatusObserver(observer_); }
    TJobTrace(const TJobTrace&) = delete;
    TJobTrace& operator=(const TJobTrace&) = delete;

    struct TReport {
        int32_t JobId = 0;
        int32_t ArticleId = 0;
        uint8_t Status = 0;
        uint8_t ErrorType = 0;
        QString Message;
    };
    [[nodiscard]] QList<TReport> Reports() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    [[nodiscard]] bool Saw(int32_t jobId, uint8_t status) const {
        for (const TReport& report : Reports())
            if (report.JobId == jobId && report.Status == status)
                return true;
        return false;
    }
    [[nodiscard]] std::string Text() const {
        QString text;
        for (const TReport& r : Reports())
            text += QStringLiteral("job %1 article %2 status %3 error %4 %5\n")
                        .arg(r.JobId)
                        .arg(r.ArticleId)
                        .arg(r.Status)
                        .arg(r.ErrorType)
                        .arg(r.Message);
        return text.toStdString();
    }

private:
    void Record(const TKibRoTaskTaskInfoRec& job) {
        TReport report;
        report.JobId = job.JobID;
        report.ArticleId = job.SourceID;
        report.Status = job.Status;
        if (job.SpecializeData) {
            report.ErrorType = job.SpecializeData->ErrorType;
            report.Message = job.SpecializeData->BriefMessage;
        }
        std::lock_guard lock(mutex_);
        reports_ << report;
    }

    TdmRoTaskTaskMaintenance& list_;
    TKibRoTaskStatusUpdateObserver* observer_ = nullptr;
    mutable std::mutex mutex_;
    QList<TReport> reports_;
};

// What the outbox went through, as the controller reports its counts.
struct TOutboxTrace {
    bool Waiting = false;
    bool Running = false;
    bool Finished = false;
};

class ProgramPublish : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!TProgramEnvironment::Started())
            return;
        peer_ = LoadWordPressPeer();
        // Once per store: the next run of a killed program finds it there.
        if (qEnvironmentVariableIsSet(kKillBlog))
            blogId_ = qEnvironmentVariableIntValue(kKillBlog);
        if (peer_.IsValid() && blogId_ == 0)
            blogId_ = StoreAccount(peer_.Value("WP_HOST"), peer_.Value("WP_PORT").toInt(),
                                   peer_.Value("WP_USER"));
    }

    void SetUp() override {
        if (!TProgramEnvironment::Started())
            GTEST_SKIP() << "the program did not start";
        if (!peer_.IsValid())
            GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER)";
        ASSERT_GT(blogId_, 0);
        TKibBlogTaskController* controller = KibBlogTaskController();
        ASSERT_NE(controller, nullptr);
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            messages_ << request.Text;
            return AnswerProgramMessage(request);
        });
        previousCounts_ = controller->OnTaskListChanged;
        controller->OnTaskListChanged = [this](const TVeyTaskListCountsRec& counts) {
            trace_.Waiting = trace_.Waiting || counts.Waiting > 0;
            trace_.Running = trace_.Running || counts.Running > 0;
            trace_.Finished = trace_.Finished || counts.Finished > 0;
            if (previousCounts_)
                previousCounts_(counts);
        };
    }
    void TearDown() override {
        SetKibMessageAnswerHook({});
        if (!messages_.isEmpty())
            std::printf("messages shown:\n%s\n", qPrintable(messages_.join(QLatin1Char('\n'))));
        if (TKibBlogTaskController* controller = KibBlogTaskController())
            controller->OnTaskListChanged = previousCounts_;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(widget))
                editor->CloseByProgram();
        QApplication::processEvents();
        gClockOffset = 0;
    }

    // The custom host with the peer's endpoint (or a stand-in's host and
    // port), the account and the blog of its blog list, as the account
    // wizard stores them; the blog's id, 0 when that failed.
    static int32_t StoreAccount(const QString& endpointHost, int endpointPort,
                                const QString& name) {
        int32_t blogId = 0;
        StoreAccountInto(endpointHost, endpointPort, name, blogId);
        return blogId;
    }
    static void StoreAccountInto(const QString& endpointHost, int endpointPort, const QString& name,
                                 int32_t& blogId, const QString& user = {},
                                 const QString& password = {}) {
        IPtr<ILannix>& root = LannixRoot();
        ASSERT_TRUE(root);
        IPtr<ILannixCustomHost> hosts;
        root->GetCustomHost(hosts.put());
        ASSERT_TRUE(hosts);
        TJovCustomHostAPILinkRec host;
        host.BlogType = 2001;  // WordPress
        TJovAPILinkRec link;
        link.Host = endpointHost;
        link.Path = peer_.Value("WP_XMLRPC_PATH");
        link.Port = endpointPort;
        host.APILinks << link;
        TJovExecResultRec result;
        // A second account of the same blog shares its host.
        int32_t hostId = 0;
        int32_t storedType = 0;
        hosts->FindCustomHost(link, hostId, storedType, result);
        if (hostId == 0)
            hostId = hosts->SaveCustomHost(host, result);
        ASSERT_NE(hostId, 0) << result.Error.ErrorMessage.toStdString();

        IPtr<ILannixBlogAccount> accounts;
        root->GetBlogAccount(accounts.put());
        ASSERT_TRUE(accounts);
        TVeyBlogAccountCompleteInfoRec info;
        info.Account.Name = name;
        info.Account.UserName = user.isEmpty() ? peer_.Value("WP_USER") : user;
        info.Account.Password = user.isEmpty() ? peer_.Value("WP_PASSWORD") : password;
        info.Account.HostId = hostId;
        info.Account.CapabilityFlags = kBlogCapNewMedia | kBlogCapPage;
        TVeyBlogListInfoRec blog;
        blog.Name = QString::fromUtf8(peer_.Query(
            QStringLiteral("select option_value from wp_options where option_name = 'blogname'")));
        blog.ServerBlogListId = QStringLiteral("1");
        blog.HomePage = peer_.Value("WP_URL") + QLatin1Char('/');
        info.Blogs << blog;
        accounts->SaveAccountWithBlogs(true, info, result);
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        ASSERT_FALSE(info.Blogs.isEmpty());
        blogId = info.Blogs.first().Id;
        // The wizard's finish reloads the blog list everyone reads.
        if (dmMyArticle())
            dmMyArticle()->Reload();
    }

    // A new article in the program's editor window: the title typed, the
    // body typed with a bold word, saved.
    TfrmKibRichTextEditor* WriteArticle(const QString& title) {
        dmArticleManagerUtils()->NewArticle();
        TfrmKibRichTextEditor* window = nullptr;
        (void)ProcessEventsUntil([&window] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(widget);
                    editor && editor->isVisible())
                    window = editor;
            return window != nullptr;
        });
        if (!window) {
            ADD_FAILURE() << "no editor window";
            return nullptr;
        }
        QApplication::setActiveWindow(window);
        // A new article's title is its date until the user types one.
        window->TitleBox()->setFocus();
        window->TitleBox()->selectAll();
        QApplication::processEvents();
        QTest::keyClicks(window->TitleBox(), title);
        auto* body = window->findChild<QTextEdit*>();
        if (!body) {
            ADD_FAILURE() << "no body editor";
            return nullptr;
        }
        body->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(body, QStringLiteral("Fish & chips "));
        QTest::keyClick(body, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(body, QStringLiteral("bold"));
        QTest::keyClick(body, Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(window->SaveArticle());
        return window;
    }

    // Publish in the editor window; the wizard gets the blog and a
    // signature ticked, its time set when given.
    void PublishFromEditor(TfrmKibRichTextEditor& window, TDateTime at = NoDateTime,
                           int32_t blogId = 0) {
        if (blogId == 0)
            blogId = blogId_;
        bool shown = false;
        TModalAnswer<TfrmKibWizardUploadBlog> wizard([&](TfrmKibWizardUploadBlog& w) {
            TVeySelectedBlogListInfoRec blog;
            blog.Id = blogId;
            w.Tree()->SelectBlogs({blog});
            w.Tree()->FocusBlogByKey(blogId);
            if (w.cxcbSignature()->count() > 1)
                w.cxcbSignature()->setCurrentIndex(1);
            if (!IsNoDateTime(at)) {
                TModalAnswer<TfrmKibDlgSetScheduleTime> dialog([at](TfrmKibDlgSetScheduleTime& d) {
                    const QDateTime when = QDateTimeFromDateTime(at);
                    d.cxdeDate()->setDate(when.date());
                    d.cxteTime()->setTime(when.time());
                    SaveShot(&d, QStringLiteral("schedule-dialog"));
                    d.btnOk()->click();
                });
                w.Tree()->SetScheduleTime();
                EXPECT_TRUE(dialog.Answered());
            }
            shown = w.Tree()->CountChecked() == 1;
            // The article is no draft: the wizard says so.
            EXPECT_NE(w.cxcbPrimaryBlog()->currentText(), QStringLiteral("(Publish as Draft)"));
            SaveShot(&w, IsNoDateTime(at) ? QStringLiteral("publish-wizard")
                                          : QStringLiteral("publish-wizard-scheduled"));
            w.Share();
        });
        window.Action(QStringLiteral("acPublish"))->trigger();
        EXPECT_TRUE(wizard.Answered());
        EXPECT_TRUE(shown) << "the blog was not ticked";
    }

    // A new article published to the peer's blog and done; its id, 0 when
    // that failed.
    int32_t PublishNewArticle(const QString& title) {
        TJobTrace jobs(*dmRoTaskManager()->TaskList());
        TfrmKibRichTextEditor* window = WriteArticle(title);
        if (!window)
            return 0;
        PublishFromEditor(*window);
        if (!ProcessEventsUntil([] { return JobCount() == 0 || AnyJobFailed(); },
                                std::chrono::seconds(60)) ||
            AnyJobFailed() || jobs.Reports().isEmpty()) {
            ADD_FAILURE() << "the publish job never finished\n" << Jobs() << jobs.Text();
            return 0;
        }
        EXPECT_EQ(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("publish"));
        EXPECT_EQ(KibProgramPublishing().GetTaskCount(), 0) << "the outbox keeps the done job";
        return jobs.Reports().first().ArticleId;
    }

    // The outbox item of the blog's post of the article.
    TVeyTaskItemPtr OutboxItem(int32_t articleId) {
        return KibBlogTaskController()->GetTaskList().FindByArticleAndBlog(articleId, blogId_);
    }

    QString PostColumn(const QString& column, const QString& title) {
        return QString::fromUtf8(
                   peer_.Query(QStringLiteral("select %1 from wp_posts where post_title = '%2' "
                                              "and post_type = 'post'")
                                   .arg(column, title)))
            .trimmed();
    }
    int PostCount(const QString& title) {
        return QString::fromUtf8(
                   peer_.Query(QStringLiteral(
                                   "select cast(count(*) as char) from wp_posts where post_title = "
                                   "'%1' and post_type = 'post'")
                                   .arg(title)))
            .trimmed()
            .toInt();
    }

    // The store's post of the article on the blog: its row id and the
    // server id it keeps ("(no post)" when the store has none).
    static TVeyPublishPostInfoRec StoredPost(int32_t articleId) {
        TVeyPublishPostInfoRec post;
        post.PostKey = QStringLiteral("(no post)");
        IPtr<ILannixBlogPost> posts;
        LannixRoot()->GetBlogPost(posts.put());
        if (!posts)
            return post;
        TJovExecResultRec result;
        TVeyPublishPostInfoRec stored;
        posts->GetPublishPostInfo(articleId, blogId_, stored, result);
        return result.Result == 0 ? stored : post;
    }
    static QString StoredPostKey(int32_t articleId) { return StoredPost(articleId).PostKey; }

    // Titles differ from run to run: the peer keeps its posts.
    static QString UniqueTitle(const QString& base) {
        return base + QLatin1Char(' ') + QString::number(QDateTime::currentMSecsSinceEpoch());
    }

    // The scheduled-task rows of the store.
    static int ScheduledRows() {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(QStringLiteral("select count(*) from JEB_VKD_SCHEDULED_TASK"));
        q.Open();
        const int count = q.Field(0).toInt();
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
        return count;
    }

    // A held comment of the post row in the store, as an import stores it;
    // its row id.
    int32_t StoreComment(int32_t postRow, const QString& serverId) {
        TFbConnection& connection = dmTavrickDB()->Connection();
        TFbQuery insert(connection);
        insert.SetSQL(QStringLiteral(
            "insert into JEB_VKD_POST_COMMENT (CVKDPCM_COMMENT_ID, CVKDPCM_COMMENT_ID_HASH, "
            "CVKDPCM_COMMENT_PID_HASH, CVKDPCM_CONTENT, CVKDPCM_STATUS, CVKDPCM_CVKDPP_ID, "
            "CVKDPCM_CVKDBL_ID) values (:SERVER_ID, :SERVER_ID, '', 'Nice & tasty', :STATUS, "
            ":POST_ROW, :BLOG)"));
        insert.SetParam(QStringLiteral("SERVER_ID"), serverId);
        insert.SetParam(QStringLiteral("STATUS"), kCommentPending);
        insert.SetParam(QStringLiteral("POST_ROW"), postRow);
        insert.SetParam(QStringLiteral("BLOG"), blogId_);
        insert.Execute();
        TFbQuery id(connection);
        id.SetSQL(QStringLiteral("select max(CVKDPCM_ID) from JEB_VKD_POST_COMMENT"));
        id.Open();
        const int32_t row = id.Field(0).toInt();
        connection.Transaction().CommitRetaining();
        return row;
    }
    // The stored status of a comment row; -1 when the row is gone.
    static int StoredCommentStatus(int32_t row) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(
            QStringLiteral("select CVKDPCM_STATUS from JEB_VKD_POST_COMMENT where "
                           "CVKDPCM_ID = :ID"));
        q.SetParam(QStringLiteral("ID"), row);
        q.Open();
        const int status = q.Eof() ? -1 : q.Field(0).toInt();
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
        return status;
    }

    static int JobCount() { return dmRoTaskManager()->TaskList()->cdsTaskList.RecordCount(); }

    static bool AnyJobFailed() {
        TClientDataSet& d = dmRoTaskManager()->TaskList()->cdsTaskList;
        const int status = d.FieldIndex(QStringLiteral("CVKDNJ_STATUS"));
        for (int row = 0; row < d.RecordCount(); ++row)
            if (d.ValueAt(row, status).toInt() == kKibJobFail)
                return true;
        return false;
    }

    // The job list's rows, for a failure's message.
    static std::string Jobs() {
        QString text;
        if (!dmRoTaskManager() || !dmRoTaskManager()->TaskList())
            return "no job list";
        TClientDataSet& d = dmRoTaskManager()->TaskList()->cdsTaskList;
        for (int row = 0; row < d.RecordCount(); ++row) {
            for (int f = 0; f < d.FieldCount(); ++f)
                text += d.FieldDef(f).Name + QLatin1Char('=') +
                        d.ValueAt(row, f).toString().left(300) + QLatin1Char(' ');
            text += QLatin1Char('\n');
        }
        const TdmDesktopAlert& alerts = *dmRoTaskManager()->DesktopAlert();
        TJovAlertWindowInfo info;
        for (int32_t id = 1; id < 200; ++id) {
            if (!alerts.FindAlert(id, info))
                continue;
            QString title, memo;
            AlertDetailsText(info.Info, title, memo);
            text += QStringLiteral("alert: %1: %2\n").arg(title, memo);
        }
        return text.toStdString();
    }

    static inline TWordPressPeer peer_;
    static inline int32_t blogId_ = 0;
    TOutboxTrace trace_;
    QStringList messages_;
    TKibBlogTaskController::TCountsEvent previousCounts_;
};

TEST_F(ProgramPublish, AnArticleWrittenInTheEditorIsPublishedToTheBlog) {
    const QString title = UniqueTitle(QStringLiteral("Tea & <b>cakes</b>"));
    TfrmKibRichTextEditor* window = WriteArticle(title);
    ASSERT_NE(window, nullptr);
    PublishFromEditor(*window);
    // Done: the job's row goes, and with it the outbox item.
    ASSERT_TRUE(ProcessEventsUntil([this] { return JobCount() == 0 || AnyJobFailed(); },
                                   std::chrono::seconds(60)) &&
                !AnyJobFailed())
        << "the job never finished\n"
        << Jobs();
    EXPECT_EQ(KibProgramPublishing().GetTaskCount(), 0);
    std::printf("outbox: waiting %d running %d finished %d\n", trace_.Waiting, trace_.Running,
                trace_.Finished);
    EXPECT_TRUE(trace_.Running);
    EXPECT_EQ(PostCount(title), 1);
    EXPECT_EQ(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("publish"));
    const QString body = PostColumn(QStringLiteral("post_content"), title);
    EXPECT_TRUE(body.contains(QStringLiteral("Fish &amp; chips"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("<head"), Qt::CaseInsensitive)) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("DOCTYPE"), Qt::CaseInsensitive))
        << body.toStdString();
    // The bold word keeps its style.
    EXPECT_TRUE(body.contains(QStringLiteral("font-weight:bold"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("\">bold</span>"))) << body.toStdString();
}

}  // namespace

namespace {

TEST_F(ProgramPublish, AnArticleScheduledInTheTreeWaitsForItsTimeThenGoes) {
    ASSERT_NE(KibScheduler(), nullptr);
    // The controller's start-up timer releases it a moment after the start.
    ASSERT_TRUE(ProcessEventsUntil([] { return KibScheduler()->Released(); }))
        << "the controller's start never released the scheduler";
    const QString title = UniqueTitle(QStringLiteral("Later & <b>on</b>"));
    TfrmKibRichTextEditor* window = WriteArticle(title);
    ASSERT_NE(window, nullptr);
    const TDateTime at = ProgramClock() + 10.0 / 1440;
    PublishFromEditor(*window, at);
    ASSERT_EQ(JobCount(), 1) << Jobs();
    TClientDataSet& jobs = dmRoTaskManager()->TaskList()->cdsTaskList;
    EXPECT_EQ(jobs.ValueAt(0, jobs.FieldIndex(QStringLiteral("CVKDNJ_STATUS"))).toInt(),
              kKibJobScheduled)
        << Jobs();
    EXPECT_EQ(KibBlogTaskController()->GetTaskList().GetCounts().Waiting, 1);
    EXPECT_TRUE(trace_.Waiting);
    // The main window's outbox page shows the job.
    TfrmKibMain* main = frmKibMain();
    ASSERT_NE(main, nullptr);
    // The user double-clicks the status bar's outbox progress.
    auto* progress = main->findChild<QWidget*>(QStringLiteral("cxpbOutboxProgress"));
    ASSERT_NE(progress, nullptr);
    QTest::mouseDClick(progress, Qt::LeftButton);
    auto* page = main->findChild<QWidget*>(QStringLiteral("framTaskManager"));
    ASSERT_NE(page, nullptr);
    auto* outbox = page->findChild<TframTaskManager*>();
    ASSERT_NE(outbox, nullptr) << "the outbox page has no job grid";
    // The library pane turned to its outbox page.
    auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentWidget(), page) << "the library pane does not show the outbox";
    EXPECT_EQ(outbox->Grid()->model()->rowCount(), 1);
    if (!ShotsDir().isEmpty()) {
        main->resize(1100, 700);
        main->show();
        SaveShot(main, QStringLiteral("main-window-outbox"));
    }

    // A pass before the time starts nothing.
    const int passes = KibScheduler()->Passes();
    KibScheduler()->Tick();
    ASSERT_TRUE(ProcessEventsUntil([passes] { return KibScheduler()->Passes() > passes; }));
    QTest::qWait(300);
    EXPECT_EQ(JobCount(), 1);
    EXPECT_EQ(PostCount(title), 0);

    // The clock passes the time: the next pass starts the job.
    gClockOffset = 11.0 / 1440;
    KibScheduler()->Tick();
    ASSERT_TRUE(ProcessEventsUntil([] { return JobCount() == 0 || AnyJobFailed(); },
                                   std::chrono::seconds(60)) &&
                !AnyJobFailed())
        << Jobs();
    EXPECT_TRUE(trace_.Running);
    EXPECT_EQ(PostCount(title), 1);
    // The post carries its chosen moment, which only the program's clock has
    // reached: the blog's real clock holds it as a post to come.
    EXPECT_EQ(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("future"));
    EXPECT_EQ(KibProgramPublishing().GetTaskCount(), 0);
}

}  // namespace

namespace {

TEST_F(ProgramPublish, AScheduledJobCancelledFromTheOutboxNeverGoes) {
    const QString title = UniqueTitle(QStringLiteral("Never & <b>sent</b>"));
    TfrmKibRichTextEditor* window = WriteArticle(title);
    ASSERT_NE(window, nullptr);
    PublishFromEditor(*window, ProgramClock() + 10.0 / 1440);
    ASSERT_EQ(JobCount(), 1) << Jobs();
    TClientDataSet& jobs = dmRoTaskManager()->TaskList()->cdsTaskList;
    const int32_t jobId = jobs.ValueAt(0, jobs.FieldIndex(QStringLiteral("CVKDNJ_ID"))).toInt();
    EXPECT_EQ(ScheduledRows(), 1);

    // The outbox's cancel of the waiting item.
    KibBlogTaskController()->GetTaskList().RemoveByPostId(jobId);
    EXPECT_EQ(JobCount(), 0) << Jobs();
    EXPECT_EQ(ScheduledRows(), 0) << "its schedule entry goes with it";

    // Its time comes and goes: nothing starts.
    ASSERT_TRUE(ProcessEventsUntil([] { return KibScheduler()->Released(); }));
    gClockOffset = 11.0 / 1440;
    const int passes = KibScheduler()->Passes();
    KibScheduler()->Tick();
    ASSERT_TRUE(ProcessEventsUntil([passes] { return KibScheduler()->Passes() > passes; }));
    QTest::qWait(500);
    EXPECT_EQ(JobCount(), 0);
    EXPECT_EQ(PostCount(title), 0);
}

}  // namespace

namespace {

TEST_F(ProgramPublish, ARunningJobCancelledFromTheOutboxEndsCancelled) {
    THoldServer hold;
    ASSERT_TRUE(hold.Listening());
    const QString title = UniqueTitle(QStringLiteral("Held & <b>back</b>"));
    const int32_t heldBlog =
        StoreAccount(QStringLiteral("127.0.0.1"), hold.Port(), QStringLiteral("held ") + title);
    ASSERT_GT(heldBlog, 0);
    TJobTrace jobs(*dmRoTaskManager()->TaskList());
    TfrmKibRichTextEditor* window = WriteArticle(title);
    ASSERT_NE(window, nullptr);
    PublishFromEditor(*window, NoDateTime, heldBlog);
    ASSERT_TRUE(ProcessEventsUntil([&hold] { return hold.Holding(); }, std::chrono::seconds(60)))
        << "no call reached the held endpoint\n"
        << Jobs() << jobs.Text();
    ASSERT_EQ(JobCount(), 1) << Jobs();
    TClientDataSet& list = dmRoTaskManager()->TaskList()->cdsTaskList;
    const int32_t jobId = list.ValueAt(0, list.FieldIndex(QStringLiteral("CVKDNJ_ID"))).toInt();
    EXPECT_EQ(list.ValueAt(0, list.FieldIndex(QStringLiteral("CVKDNJ_STATUS"))).toInt(),
              kKibJobInProgress);
    EXPECT_EQ(KibBlogTaskController()->GetTaskList().GetCounts().Running, 1);
    // Closing the program now asks about the job; any answer but No keeps
    // it open on the outbox (the default, Yes, leaves a running job as it is).
    messages_.clear();
    EXPECT_FALSE(JebGlimmora()->CanClose());
    EXPECT_EQ(messages_, QStringList{QStringLiteral("You have 1 entry(s) waiting in your Task "
                                                    "List. Do you want to process them now?")});
    EXPECT_EQ(JobCount(), 1) << Jobs();

    // The outbox's cancel of the running item, while its call is held.
    KibBlogTaskController()->GetTaskList().RemoveByPostId(jobId);
    ASSERT_TRUE(ProcessEventsUntil([] { return JobCount() == 0; }, std::chrono::seconds(60)))
        << "the cancelled job never ended\n"
        << Jobs() << jobs.Text();
    EXPECT_TRUE(jobs.Saw(jobId, kKibJobAborting)) << jobs.Text();
    ASSERT_TRUE(jobs.Saw(jobId, kKibJobAborted)) << jobs.Text();
    EXPECT_EQ(jobs.Reports().last().Status, kKibJobAborted) << jobs.Text();
    EXPECT_EQ(jobs.Reports().last().ErrorType, VeyErrorCodeAborted) << jobs.Text();
    EXPECT_FALSE(AnyJobFailed()) << Jobs();
    EXPECT_EQ(KibProgramPublishing().GetTaskCount(), 0);
    // Its outbox item went with the cancel and does not come back waiting.
    EXPECT_EQ(KibBlogTaskController()->GetTaskList().FindByArticleAndBlog(
                  jobs.Reports().first().ArticleId, heldBlog),
              nullptr);
    EXPECT_EQ(KibBlogTaskController()->GetTaskList().GetCounts().Waiting, 0);

    // Released, the held call gets no answer: nothing was posted.
    hold.Release();
    QTest::qWait(500);
    EXPECT_EQ(PostCount(title), 0);
    std::printf("held call: %s\njobs:\n%s", hold.Received().left(300).constData(),
                jobs.Text().c_str());
}

}  // namespace

namespace {

TEST_F(ProgramPublish, APublishedPostDeletedThroughTheJobListLeavesTheBlog) {
    const QString title = UniqueTitle(QStringLiteral("Gone & <b>soon</b>"));
    const int32_t articleId = PublishNewArticle(title);
    ASSERT_GT(articleId, 0);
    TJobTrace jobs(*dmRoTaskManager()->TaskList());
    const QString serverId = PostColumn(QStringLiteral("cast(ID as char)"), title);
    ASSERT_EQ(StoredPostKey(articleId), serverId);

    dmRoTaskManager()->DeletePosts(articleId, blogId_);
    ASSERT_TRUE(ProcessEventsUntil([] { return JobCount() == 0 || AnyJobFailed(); },
                                   std::chrono::seconds(60)) &&
                !AnyJobFailed())
        << "the deletion never finished\n"
        << Jobs() << jobs.Text();
    EXPECT_EQ(jobs.Reports().last().Status, kKibJobSuccess) << jobs.Text();
    // WordPress keeps a deleted post in its trash: no longer published.
    EXPECT_NE(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("publish"));
    EXPECT_EQ(StoredPostKey(articleId), QString()) << "the stored post keeps its server id";
    EXPECT_EQ(KibProgramPublishing().GetTaskCount(), 0) << "the outbox keeps the deletion";
}

}  // namespace

namespace {

// A reader's comment on a published post, approved then deleted from the
// program: both reach WordPress.
TEST_F(ProgramPublish, ACommentOnAPublishedPostIsApprovedThenDeletedOnTheBlog) {
    const QString title = UniqueTitle(QStringLiteral("Talk & <b>back</b>"));
    const int32_t articleId = PublishNewArticle(title);
    ASSERT_GT(articleId, 0);
    const int32_t postRow = StoredPost(articleId).PostId;
    ASSERT_GT(postRow, 0);
    const QString postId = PostColumn(QStringLiteral("cast(ID as char)"), title);
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("insert into wp_comments (comment_post_ID, comment_author, "
                       "comment_author_email, comment_content, comment_approved, comment_date, "
                       "comment_date_gmt, comment_type, user_id) values (%1, 'Reader', "
                       "'reader@example.invalid', 'Nice & tasty', '0', now(), utc_timestamp(), "
                       "'comment', 0)")
            .arg(postId)));
    const QString commentId =
        QString::fromUtf8(peer_.Query(QStringLiteral("select cast(max(comment_ID) as char) from "
                                                     "wp_comments where comment_post_ID = %1")
                                          .arg(postId)));
    ASSERT_FALSE(commentId.isEmpty());
    const auto approved = [this, &commentId] {
        return QString::fromUtf8(
            peer_.Query(QStringLiteral("select comment_approved from wp_comments where "
                                       "comment_ID = %1")
                            .arg(commentId)));
    };
    ASSERT_EQ(approved(), QStringLiteral("0"));

    // The comment as the store keeps it, held; the views know it by its row.
    const int32_t kComment = StoreComment(postRow, commentId);
    ASSERT_GT(kComment, 0);
    QList<int16_t> codes;
    QList<uint8_t> told;
    TKibBlogPostObserver observer;
    observer.OnCommentTaskStatusChanged = [&codes, kComment](int32_t id, int16_t code) {
        if (id == kComment)
            codes << code;
    };
    observer.OnCommentStatusChanged = [&told, kComment](int32_t id, uint8_t kind) {
        if (id == kComment)
            told << kind;
    };
    TKibBlogPostObserverLink link(observer);
    const auto ended = [&codes](int16_t done, int16_t failed) {
        return codes.contains(done) || codes.contains(failed) || codes.contains(int16_t(0));
    };

    // Approved, then held again: each with its requested and done codes.
    const struct {
        uint8_t Kind;
        int16_t Requested, Done, Failed;
        const char* Approved;
        int16_t Stored;
    } changes[] = {{1, 62, 60, 61, "1", kCommentApproved}, {2, 72, 70, 71, "0", kCommentPending}};
    for (const auto& change : changes) {
        SCOPED_TRACE(int(change.Kind));
        codes.clear();
        told.clear();
        dmRoTaskManager()->SetCommentStatus(kComment, postRow, commentId,
                                            QStringLiteral("Nice & tasty"), blogId_, change.Kind);
        ASSERT_TRUE(ProcessEventsUntil([&] { return ended(change.Done, change.Failed); },
                                       std::chrono::seconds(60)))
            << "the status change never ended";
        EXPECT_EQ(codes, (QList<int16_t>{change.Requested, change.Done}));
        EXPECT_EQ(approved(), QString::fromLatin1(change.Approved));
        // The store follows the blog, and the views hear it once.
        EXPECT_EQ(StoredCommentStatus(kComment), change.Stored);
        EXPECT_EQ(told, QList<uint8_t>{change.Kind});
    }

    // Delete: requested 92, done 90; WordPress keeps it in its trash.
    codes.clear();
    dmRoTaskManager()->DeleteComment(kComment, postRow, commentId, QStringLiteral("Nice & tasty"),
                                     blogId_);
    ASSERT_TRUE(ProcessEventsUntil([&] { return ended(90, 91); }, std::chrono::seconds(60)))
        << "the deletion never ended";
    EXPECT_EQ(codes, (QList<int16_t>{92, 90}));
    EXPECT_EQ(StoredCommentStatus(kComment), -1) << "the store keeps the deleted comment";
    EXPECT_EQ(JobCount(), 0) << "a done comment job keeps its row\n" << Jobs();
    const QString after = approved();
    EXPECT_TRUE(after == QStringLiteral("trash") || after.isEmpty()) << after.toStdString();
}

}  // namespace

namespace {

// The service's address, a setting of the user's; empty, the default, when
// there is no hosted web-diary service.
void SetWebDiaryAddress(const QString& address) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Tesmar\\Pennolo\\WebDiary"), true));
    registry.WriteString(QStringLiteral("ServiceAddress"), address);
}

// The program's account wizard gets the task manager's web-diary calls: its
// web-diary modes show their pages, with or without the service's address.
// The store's web-diary account is read after the sign-in; the peer's
// accounts are none.
TEST_F(ProgramPublish, TheAccountWizardOfTheProgramReachesTheWebDiaryOnceItsServiceIsSet) {
    TKibSNSAccountManager& diary = JebGlimmora()->SNSAccountManager();
    ASSERT_TRUE(diary.ReadAccount) << "the program reads no web-diary account";
    EXPECT_FALSE(diary.LoadAccount(true));
    EXPECT_FALSE(diary.HasAccount());
    ASSERT_TRUE(dmMainFunction() && dmMainFunction()->Hooks.RunBlogAccountWizard);

    const QString question = QStringLiteral(
        "To share your feeling and thoughts with other members of web diary community, you will "
        "need to set up your web diary account first. Do you want to set up now?");
    const struct {
        const char* Address;
        int Mode;
        bool Shown;
        QString Message;
    } rows[] = {
        {"", 6, true, {}},
        {"", 7, true, {}},
        {"http://127.0.0.1:9/", 6, true, {}},
        {"http://127.0.0.1:9/", 0, false, question},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Address) + " mode " + std::to_string(row.Mode));
        SetWebDiaryAddress(QString::fromLatin1(row.Address));
        messages_.clear();
        TModalAnswer<TfrmKibWizardBlogAccount> wizard(
            [](TfrmKibWizardBlogAccount& w) { w.close(); });
        (void)dmMainFunction()->Hooks.RunBlogAccountWizard(row.Mode);
        EXPECT_EQ(wizard.Answered(), row.Shown);
        EXPECT_EQ(messages_, row.Message.isEmpty() ? QStringList() : QStringList{row.Message});
    }
    SetWebDiaryAddress({});
}

// The controller's window hooks reach the program's windows: the start-up
// mode for a new entry opens a new article's editor and leaves the main
// window as it is; a minimised main window is maximised at the start; the
// tray hides it.
TEST_F(ProgramPublish, TheControllersWindowHooksReachTheProgramsWindows) {
    TJebGlimmoraHooks& hooks = JebGlimmora()->Hooks;
    ASSERT_TRUE(hooks.NewArticle && hooks.MaximizeIfMinimized && hooks.HideMainWindow);
    TfrmKibMain* main = frmKibMain();
    ASSERT_NE(main, nullptr);
    const bool mainShown = main->isVisible();
    const auto editors = [] {
        QList<TfrmKibRichTextEditor*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(widget);
                editor && editor->isVisible())
                shown << editor;
        return shown;
    };
    const QList<TfrmKibRichTextEditor*> before = editors();
    hooks.NewArticle();
    ASSERT_TRUE(ProcessEventsUntil([&] { return editors().size() == before.size() + 1; }))
        << "no editor opened";
    TfrmKibRichTextEditor* editor = nullptr;
    for (TfrmKibRichTextEditor* shown : editors())
        if (!before.contains(shown))
            editor = shown;
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->IsModified()) << "a new article starts unchanged";
    EXPECT_EQ(main->isVisible(), mainShown);
    editor->CloseByProgram();
    ASSERT_TRUE(ProcessEventsUntil(
        [editor = QPointer<QWidget>(editor)] { return !editor || !editor->isVisible(); }));

    main->show();
    main->setWindowState(Qt::WindowMinimized);
    hooks.MaximizeIfMinimized();
    EXPECT_TRUE(main->isMaximized());
    EXPECT_FALSE(main->isMinimized());
    main->setWindowState(Qt::WindowNoState);
    hooks.MaximizeIfMinimized();
    EXPECT_FALSE(main->isMaximized()) << "only a minimised window is maximised";
    hooks.HideMainWindow();
    EXPECT_FALSE(main->isVisible());
    main->setVisible(mainShown);
}

// Closing the program asks each editor with unsaved text: Cancel keeps the
// program and the editor open, Yes saves the text and closes the editor.
TEST_F(ProgramPublish, ClosingTheProgramAsksAboutAnEditorsUnsavedText) {
    const QString title = UniqueTitle(QStringLiteral("Unsaved & <b>words</b>"));
    TfrmKibRichTextEditor* window = WriteArticle(title);
    ASSERT_NE(window, nullptr);
    auto* body = window->findChild<QTextEdit*>();
    ASSERT_NE(body, nullptr);
    body->setFocus();
    QTest::keyClicks(body, QStringLiteral(" and more"));
    const QPointer<QWidget> editor(window);
    const QString question =
        QStringLiteral("Do you want to save changes made to \"%1\"?").arg(title);
    const struct {
        int Answer;
        bool Closes;
    } rows[] = {{IDCANCEL, false}, {IDYES, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Answer);
        QStringList asked;
        SetKibMessageAnswerHook([&asked, &row](const TKibMessageRequest& request) {
            asked << request.Text;
            TKibMessageAnswer answer;
            answer.Result = row.Answer;
            return answer;
        });
        EXPECT_EQ(JebGlimmora()->CanClose(), row.Closes);
        EXPECT_EQ(asked, QStringList{question});
        QApplication::processEvents();
        EXPECT_EQ(editor && editor->isVisible(), !row.Closes);
    }
}

// The web-diary calls take the task manager's answers while the wizard
// has them, in the wizard's form, and give them back afterwards; blog lists
// of other requests go on to whoever asked.
TEST_F(ProgramPublish, TheWebDiaryCallsTakeTheTaskManagersAnswersWhileAttached) {
    TdmRoTaskManager& module = *dmRoTaskManager();
    int before = 0;
    int otherLists = 0;
    const auto keptSignUp = module.OnSignUpComplete;
    const auto keptList = module.OnGetBlogListComplete;
    module.OnSignUpComplete = [&before](WPARAM, LPARAM) { ++before; };
    module.OnGetBlogListComplete = [&otherLists](const TVeyTaskGetBlogListCompleteRec*) {
        ++otherLists;
    };
    {
        TKibRoTaskWebDiaryTasks diary(module);
        diary.Attach();
        std::vector<TKibWebDiarySignUpCompleteRec> signUps;
        diary.OnSignUpComplete = [&signUps](const TKibWebDiarySignUpCompleteRec& r) {
            signUps.push_back(r);
        };
        std::vector<TKibWebDiaryCreateBlogCompleteRec> blogs;
        diary.OnCreateBlogComplete = [&blogs](const TKibWebDiaryCreateBlogCompleteRec& r) {
            blogs.push_back(r);
        };
        // Done, refused by the service with its texts, failed with an error.
        const IPtr<IKibRoTaskError> error =
            TdmRoTaskManager::CreateTaskErrorFromText(QStringLiteral("No connection."), {});
        const struct {
            TKibTaskStatusInfoRec Status;
            uint8_t Result;
        } rows[] = {
            {{kKibTaskSucceeded, nullptr}, 0},
            {{kKibTaskFailed, nullptr}, 1},
            {{kKibTaskFailed, error}, 2},
        };
        for (const auto& row : rows) {
            TKibSignupSNSAccountCompleteInfoRec r;
            r.Status = row.Status;
            r.Text1 = QStringLiteral("id");
            r.Text2 = QStringLiteral("name taken");
            r.Text3 = QStringLiteral("user taken");
            r.Text4 = QStringLiteral("mail taken");
            module.OnSignUpComplete(reinterpret_cast<WPARAM>(&r), 0);
            module.OnCreateBlogComplete(reinterpret_cast<WPARAM>(&r), 0);
        }
        ASSERT_EQ(signUps.size(), 3u);
        ASSERT_EQ(blogs.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(signUps[i].Result, rows[i].Result);
            EXPECT_EQ(signUps[i].UserNameMessage, QStringLiteral("user taken"));
            EXPECT_EQ(signUps[i].EmailMessage, QStringLiteral("mail taken"));
            EXPECT_EQ(blogs[i].Result, rows[i].Result);
            EXPECT_EQ(blogs[i].BlogKey, QStringLiteral("id"));
            EXPECT_EQ(blogs[i].NameMessage, QStringLiteral("name taken"));
            EXPECT_EQ(blogs[i].TitleMessage, QStringLiteral("user taken"));
            EXPECT_EQ(bool(signUps[i].Error.Show), i == 2);
        }
        EXPECT_EQ(signUps[2].Error.Message, QStringLiteral("No connection."));

        // A blog list the calls did not ask for is not theirs.
        bool heard = false;
        diary.OnGetBlogListComplete = [&heard](const TKibWebDiaryBlogListCompleteRec&) {
            heard = true;
        };
        TVeyTaskGetBlogListCompleteRec list;
        list.Header.TaskID = 4242;
        module.OnGetBlogListComplete(&list);
        EXPECT_FALSE(heard);
        EXPECT_EQ(otherLists, 1);
    }
    // Let go: the earlier receivers are back.
    TKibSignupSNSAccountCompleteInfoRec r;
    module.OnSignUpComplete(reinterpret_cast<WPARAM>(&r), 0);
    EXPECT_EQ(before, 1);
    module.OnGetBlogListComplete(nullptr);
    EXPECT_EQ(otherLists, 2);
    module.OnSignUpComplete = keptSignUp;
    module.OnGetBlogListComplete = keptList;
}

TEST(WebDiaryRecords, TheServicesBlogsAndAccountReachTheWizardAsTheyCame) {
    TVeyTaskGetBlogListCompleteRec list;
    list.Header.Status.Success = true;
    list.SiteIcon = QStringLiteral("/tmp/site.png");
    list.AlertIcon = QStringLiteral("/tmp/alert.png");
    TVeyBlogListInfoRec blog;
    blog.BlogID = QStringLiteral("b1");
    blog.Name = QStringLiteral("Diary");
    blog.Flag = 2;
    blog.URL = QStringLiteral("first");
    blog.EndPointURL = QStringLiteral("second");
    blog.FurtherText = QStringLiteral("third");
    blog.Categories = {{QStringLiteral("7"), QStringLiteral("Food"), {}, 0}};
    blog.Labels = {{QStringLiteral("fish")}};
    blog.Tags = {{QStringLiteral("chips"), QStringLiteral("x")}};
    list.Blogs = {blog};
    const TKibWebDiaryBlogListCompleteRec got = TKibRoTaskWebDiaryTasks::BlogList(list);
    EXPECT_TRUE(got.Success);
    EXPECT_EQ(got.PictureFile, QStringLiteral("/tmp/site.png"));
    EXPECT_EQ(got.ThumbnailFile, QStringLiteral("/tmp/alert.png"));
    ASSERT_EQ(got.Blogs.size(), 1);
    const TKibWebDiaryServiceBlog& entry = got.Blogs[0];
    EXPECT_EQ(entry.BlogId, QStringLiteral("b1"));
    EXPECT_EQ(entry.Name, QStringLiteral("Diary"));
    EXPECT_EQ(entry.Kind, 2);
    EXPECT_EQ(QStringList({entry.Text1, entry.Text2, entry.Text3}),
              QStringList({"first", "second", "third"}));
    ASSERT_EQ(entry.Categories.size(), 1);
    EXPECT_EQ(entry.Categories[0], qMakePair(QStringLiteral("7"), QStringLiteral("Food")));
    EXPECT_EQ(entry.Labels, QStringList{QStringLiteral("fish")});
    EXPECT_EQ(entry.Tags, QStringList{QStringLiteral("chips")});

    // An account without a blog is told, not shown as an error.
    const struct {
        uint8_t Result;
        uint8_t HasBlog;
        uint8_t Expected;
        bool Shown;
    } rows[] = {{kKibTaskSucceeded, 1, 0, false},
                {kKibTaskFailed, 1, 1, true},
                {kKibTaskFailed, 0, 1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.HasBlog));
        TKibRoTaskGetUserInfoCompleteRec info;
        info.Status.Result = row.Result;
        if (row.Result != kKibTaskSucceeded)
            info.Status.Error = TdmRoTaskManager::CreateTaskErrorFromText(
                QStringLiteral("You must have at least one blog in your account."), {});
        info.HasBlog = row.HasBlog;
        info.Text1 = QStringLiteral("Name");
        info.Text2 = QStringLiteral("key");
        info.Text7 = QStringLiteral("http://127.0.0.1/diary");
        const TKibWebDiaryUserInfoCompleteRec user = TKibRoTaskWebDiaryTasks::UserInfo(info);
        EXPECT_EQ(user.Result, row.Expected);
        EXPECT_EQ(bool(user.Error.Show), row.Shown);
        EXPECT_EQ(user.Identification1, QStringLiteral("Name"));
        EXPECT_EQ(user.Identification2, QStringLiteral("key"));
        EXPECT_EQ(user.Address, QStringLiteral("http://127.0.0.1/diary"));
    }
}

}  // namespace

namespace {

// The program killed while it publishes: its next start finds the jobs as
// the store last had them, and each post reaches the blog once. The runs are
// this test program itself over one home, named by the variables below.
constexpr int kHeldPosts = 5;  // as many as the blog manager runs at once

QStringList KillTitles(const QString& base) {
    QStringList titles;
    for (int i = 1; i <= kHeldPosts; ++i)
        titles << QStringLiteral("%1 held %2").arg(base).arg(i);
    titles << base + QStringLiteral(" queued") << base + QStringLiteral(" later");
    return titles;
}

// The first run: five posts whose new-post answers the forwarder holds keep
// the blog manager's five slots, a sixth waits in its queue, a seventh is
// scheduled; then it waits to be killed.
TEST_F(ProgramPublish, KillFirstRun) {
    const QString base = qEnvironmentVariable(kKillTitles);
    if (base.isEmpty())
        GTEST_SKIP() << "a run of AProgramKilledWhilePublishingPostsEachOnceAfterItsNextStart";
    const int32_t blog =
        StoreAccount(QStringLiteral("127.0.0.1"), qEnvironmentVariableIntValue(kKillPort),
                     QStringLiteral("forwarded ") + base);
    ASSERT_GT(blog, 0);
    const QStringList titles = KillTitles(base);
    // Each article in an editor window of its own, closed once it is sent.
    const auto publish = [&](const QString& title, TDateTime at) {
        TfrmKibRichTextEditor* window = WriteArticle(title);
        ASSERT_NE(window, nullptr);
        PublishFromEditor(*window, at, blog);
        window->CloseByProgram();
        ASSERT_TRUE(ProcessEventsUntil(
            [window = QPointer<QWidget>(window)] { return !window || !window->isVisible(); }));
    };
    for (int i = 0; i < kHeldPosts; ++i)
        publish(titles[i], NoDateTime);
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            for (int i = 0; i < kHeldPosts; ++i)
                if (PostCount(titles[i]) != 1)
                    return false;
            return true;
        },
        std::chrono::seconds(120)))
        << "the blog did not make the five posts\n"
        << Jobs();
    publish(titles[kHeldPosts], NoDateTime);
    const TDateTime at = ProgramClock() + 10.0 / 1440;
    publish(titles[kHeldPosts + 1], at);
    QTest::qWait(1000);
    EXPECT_EQ(PostCount(titles[kHeldPosts]), 0) << "the sixth post did not wait";
    ASSERT_EQ(JobCount(), kHeldPosts + 2) << Jobs();
    std::printf("READY %d %.10f\n", blog, at);
    std::fflush(stdout);
    (void)ProcessEventsUntil([] { return false; }, std::chrono::minutes(10));
}

// The next start on the same home: the running and the waiting jobs are
// pending, the scheduled one keeps its time; resumed and due, each post is
// made once.
TEST_F(ProgramPublish, KillNextRun) {
    const QString base = qEnvironmentVariable(kKillTitles);
    if (base.isEmpty())
        GTEST_SKIP() << "a run of AProgramKilledWhilePublishingPostsEachOnceAfterItsNextStart";
    const QStringList titles = KillTitles(base);
    const TDateTime at = qEnvironmentVariable(kKillAt).toDouble();
    // A moment after the start the controller asks about the waiting jobs;
    // the Yes starts them and the main window turns to the outbox.
    ASSERT_TRUE(ProcessEventsUntil([] { return gStartQuestion.Asked; }, std::chrono::seconds(30)))
        << "the start never asked about the waiting jobs\n"
        << Jobs();
    EXPECT_EQ(gStartQuestion.Text,
              QStringLiteral("You have %1 entry(s) waiting in your Task List. Do you want to "
                             "process them now?")
                  .arg(kHeldPosts + 1));
    EXPECT_TRUE(gStartQuestion.OutboxShown) << "the outbox was not shown after the Yes";
    auto* page = frmKibMain() ? frmKibMain()->findChild<QWidget*>(QStringLiteral("framTaskManager"))
                              : nullptr;
    ASSERT_NE(page, nullptr);
    // The main window turned to the article module, whose library holds the outbox.
    auto* modules = frmKibMain()->findChild<QStackedWidget*>(QStringLiteral("cxpcModule"));
    ASSERT_NE(modules, nullptr);
    ASSERT_NE(modules->currentWidget(), nullptr);
    EXPECT_TRUE(modules->currentWidget()->isAncestorOf(page))
        << "the main window does not show the article module";
    // Its library pane shows the outbox page, the job grid.
    auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->currentWidget(), page) << "the library pane does not show the outbox";
    EXPECT_NE(page->findChild<TframTaskManager*>(), nullptr);
    // The jobs as the store gave them back, when the question was asked.
    auto& jobs = gStartQuestion.Jobs;
    ASSERT_EQ(jobs.size(), size_t(titles.size())) << Jobs();
    for (int i = 0; i <= kHeldPosts; ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        ASSERT_EQ(jobs.count(titles[i]), 1u) << Jobs();
        EXPECT_EQ(jobs[titles[i]].Status, kKibJobPending);
    }
    const TKibRoTaskTaskInfoRec& later = jobs[titles.last()];
    EXPECT_EQ(later.Status, kKibJobScheduled);
    // The schedule dialog sets whole minutes.
    EXPECT_NEAR(later.StartTime, at, 1.0 / 1440);

    ASSERT_TRUE(ProcessEventsUntil([] { return JobCount() == 1 || AnyJobFailed(); },
                                   std::chrono::seconds(180)) &&
                !AnyJobFailed())
        << "the resumed jobs never finished\n"
        << Jobs();
    ASSERT_TRUE(ProcessEventsUntil([] { return KibScheduler()->Released(); }));
    gClockOffset = at - Now() + 1.0 / 1440;
    KibScheduler()->Tick();
    ASSERT_TRUE(ProcessEventsUntil([] { return JobCount() == 0 || AnyJobFailed(); },
                                   std::chrono::seconds(60)) &&
                !AnyJobFailed())
        << "the scheduled job never finished\n"
        << Jobs();
    for (const QString& title : titles)
        EXPECT_EQ(PostCount(title), 1) << title.toStdString();
}

TEST_F(ProgramPublish, AProgramKilledWhilePublishingPostsEachOnceAfterItsNextStart) {
    if (!qEnvironmentVariableIsEmpty(kKillTitles))
        GTEST_SKIP() << "a run of this case";
    TForwardServer forwarder(peer_.Value("WP_HOST"), peer_.Value("WP_PORT").toInt());
    ASSERT_TRUE(forwarder.Listening());
    QTemporaryDir home;
    const QString base = UniqueTitle(QStringLiteral("Killed"));
    const QStringList titles = KillTitles(base);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kHomeVariable), home.path());
    environment.insert(QString::fromLatin1(kKillTitles), base);
    environment.insert(QString::fromLatin1(kKillPort), QString::number(forwarder.Port()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // A run of the program; the event loop keeps going, the forwarder is in it.
    const auto run = [&environment](QProcess& child, const char* test) {
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ProgramPublish.") + QLatin1String(test)});
        return child.waitForStarted(60000);
    };
    QProcess first;
    ASSERT_TRUE(run(first, "KillFirstRun"));
    QByteArray said;
    const bool ready = ProcessEventsUntil(
        [&] {
            said += first.readAllStandardOutput();
            return said.contains("\nREADY ") || first.state() != QProcess::Running;
        },
        std::chrono::seconds(300));
    ASSERT_TRUE(ready && said.contains("\nREADY ")) << said.toStdString();
    EXPECT_EQ(forwarder.HeldCount(), kHeldPosts);
    first.kill();
    ASSERT_TRUE(first.waitForFinished(60000));
    const QList<QByteArray> words =
        said.mid(said.indexOf("\nREADY ") + 7).split('\n').first().split(' ');
    ASSERT_EQ(words.size(), 2) << said.toStdString();
    forwarder.DropHeld();
    forwarder.SetHolding(false);
    for (int i = 0; i < kHeldPosts; ++i)
        EXPECT_EQ(PostCount(titles[i]), 1) << "the blog made the held post";
    EXPECT_EQ(PostCount(titles[kHeldPosts]), 0);

    environment.insert(QString::fromLatin1(kKillBlog), QString::fromLatin1(words[0]));
    environment.insert(QString::fromLatin1(kKillAt), QString::fromLatin1(words[1]));
    QProcess next;
    ASSERT_TRUE(run(next, "KillNextRun"));
    QByteArray told;
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            told += next.readAllStandardOutput();
            return next.state() == QProcess::NotRunning;
        },
        std::chrono::seconds(400)))
        << told.toStdString();
    told += next.readAllStandardOutput();
    EXPECT_EQ(next.exitCode(), 0) << told.toStdString();
    EXPECT_TRUE(told.contains("[  PASSED  ] 1 test")) << told.toStdString();
    for (const QString& title : titles)
        EXPECT_EQ(PostCount(title), 1) << title.toStdString();
}

}  // namespace

namespace {

// What a new user's entry carries to the blog: its date and time, a picture,
// bold and italic that the blog's filter keeps, its category; and the entry
// is shown shared afterwards.
class ProgramPublishRoad : public ProgramPublish {
protected:
    // The entry of WriteArticle with an italic word and a picture added,
    // dated at when given; saved.
    TfrmKibRichTextEditor* WriteFullArticle(const QString& title, const QString& picture,
                                            const QDateTime& at = {}) {
        TfrmKibRichTextEditor* window = WriteArticle(title);
        if (!window)
            return nullptr;
        auto* body = window->findChild<QTextEdit*>();
        body->setFocus();
        body->moveCursor(QTextCursor::End);
        body->setCurrentCharFormat(QTextCharFormat());
        QTest::keyClicks(body, QStringLiteral(" and "));
        QTest::keyClick(body, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClicks(body, QStringLiteral("italic"));
        QTest::keyClick(body, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(body, Qt::Key_Return);
        if (!picture.isEmpty()) {
            TJovInsertPictureSelectionRec selection;
            selection.Files = {picture};
            selection.PictureKind = 1;
            window->Task()->InsertPictures(selection, true);
        }
        if (at.isValid()) {
            window->findChild<QDateEdit*>(QStringLiteral("deEntryDate"))->setDate(at.date());
            window->findChild<QCheckBox*>(QStringLiteral("chkTime"))->setChecked(true);
            window->findChild<QTimeEdit*>(QStringLiteral("teEntryTime"))->setTime(at.time());
        }
        EXPECT_TRUE(window->SaveArticle());
        return window;
    }

    // Publishes the open entry to the blog and waits for its job to end.
    bool PublishAndWait(TfrmKibRichTextEditor& window, int32_t blogId) {
        PublishFromEditor(window, NoDateTime, blogId);
        const bool ended = ProcessEventsUntil([] { return JobCount() == 0 || AnyJobFailed(); },
                                              std::chrono::seconds(90));
        EXPECT_TRUE(ended && !AnyJobFailed()) << "the job did not finish\n" << Jobs();
        return ended && !AnyJobFailed();
    }

    QString PictureFile(const QString& name) const {
        const QString path = QDir(home_.path()).filePath(name);
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString Query(const QString& sql) const {
        return QString::fromUtf8(peer_.Query(sql)).trimmed();
    }

    // The page the blog serves at the address, as a reader's browser gets it.
    static QString FetchPage(const QString& address) {
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(address)};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = network.get(request);
        (void)ProcessEventsUntil([reply] { return reply->isFinished(); }, std::chrono::seconds(30));
        const QString page = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        return page;
    }

    // The entry's "Last Shared" time in the store; null when never.
    static QVariant LastShared(int32_t articleId) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(QStringLiteral(
            "select CVKDAR_LAST_PUB_DATETIME, CVKDAR_PUB_DATETIME from JEB_VKD_ARTICLE where "
            "CVKDAR_ID = :ID"));
        q.SetParam(QStringLiteral("ID"), articleId);
        q.Open();
        const QVariant last = q.Eof() ? QVariant() : q.Field(0);
        const bool first = !q.Eof() && !q.Field(1).isNull();
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
        EXPECT_EQ(first, !last.isNull()) << "the first shared time goes with the last";
        return last;
    }

    static int32_t ArticleOf(const TfrmKibRichTextEditor& window) {
        IPtr<IJovArticleTaskProperties> properties;
        window.Task()->GetProperties(properties);
        return properties ? properties->GetArticleId() : 0;
    }

    QTemporaryDir home_;
};

// As admin and as author (who has no unfiltered HTML): the picture becomes
// an attachment and the body points at it; the permalink page shows bold
// and italic as such and no style sheet text; the entry shows "Last Shared".
TEST_F(ProgramPublishRoad, APictureAndItsFormattingReachTheBlogAsAdminAndAsAuthor) {
    int32_t authorBlog = 0;
    StoreAccountInto(peer_.Value("WP_HOST"), peer_.Value("WP_PORT").toInt(),
                     QStringLiteral("author account"), authorBlog, peer_.Value("WP_AUTHOR_USER"),
                     peer_.Value("WP_AUTHOR_PASSWORD"));
    ASSERT_GT(authorBlog, 0);
    const std::pair<const char*, int32_t> accounts[] = {{"admin", blogId_}, {"author", authorBlog}};
    for (const auto& [role, blog] : accounts) {
        SCOPED_TRACE(role);
        const QString title = UniqueTitle(QStringLiteral("Road picture %1").arg(role));
        const QString picture = PictureFile(QStringLiteral("road-%1.png").arg(role));
        TfrmKibRichTextEditor* window = WriteFullArticle(title, picture);
        ASSERT_NE(window, nullptr);
        const int32_t article = ArticleOf(*window);
        EXPECT_TRUE(LastShared(article).isNull());
        ASSERT_TRUE(PublishAndWait(*window, blog));
        ASSERT_EQ(PostCount(title), 1);
        const QString id = PostColumn(QStringLiteral("cast(ID as char)"), title);
        const QString body = PostColumn(QStringLiteral("post_content"), title);

        const QRegularExpressionMatch img =
            QRegularExpression(QStringLiteral("<img[^>]*src=\"([^\"]+)\"")).match(body);
        ASSERT_TRUE(img.hasMatch()) << body.toStdString();
        const QString src = img.captured(1);
        EXPECT_TRUE(src.contains(QStringLiteral("/wp-content/uploads/"))) << src.toStdString();
        EXPECT_EQ(Query(QStringLiteral("select post_mime_type from wp_posts where post_type = "
                                       "'attachment' and guid = '%1'")
                            .arg(src)),
                  QStringLiteral("image/png"))
            << "no attachment row for " << src.toStdString();

        EXPECT_FALSE(body.contains(QStringLiteral("<style"), Qt::CaseInsensitive))
            << body.toStdString();
        EXPECT_FALSE(body.contains(QStringLiteral("class=\""))) << body.toStdString();
        const QString page = FetchPage(peer_.Value("WP_URL") + QStringLiteral("/?p=") + id);
        ASSERT_TRUE(page.contains(QStringLiteral("Fish &amp; chips"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("font-weight:bold }"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral(".t1"))) << page.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("<(strong|b)>bold</|<span "
                                                      "style=\"font-weight: ?bold;?\">bold</span>"))
                        .match(page)
                        .hasMatch())
            << page.toStdString();
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("<(em|i)>italic</|<span "
                                              "style=\"font-style: ?italic;?\">italic</span>"))
                .match(page)
                .hasMatch())
            << page.toStdString();

        const QVariant shared = LastShared(article);
        ASSERT_FALSE(shared.isNull()) << "\"Last Shared\" stays empty";
        EXPECT_LT(std::abs(shared.toDateTime().secsTo(QDateTime::currentDateTime())), 600);
        window->CloseByProgram();
    }
}

// An entry dated an hour ahead, with its time, and a category of the blog
// picked for it: WordPress holds it as future at that time, in that
// category.
TEST_F(ProgramPublishRoad, AnEntryAnHourAheadInACategoryIsFutureThereAtItsTime) {
    const QString category =
        QStringLiteral("Road Trips %1").arg(QDateTime::currentSecsSinceEpoch());
    ASSERT_TRUE(peer_.Execute(
        QStringLiteral("insert into wp_terms (name, slug) values ('%1', '%2')")
            .arg(category, category.toLower().replace(QLatin1Char(' '), QLatin1Char('-')))));
    const QString termId =
        Query(QStringLiteral("select cast(term_id as char) from wp_terms where name = '%1'")
                  .arg(category));
    ASSERT_FALSE(termId.isEmpty());
    ASSERT_TRUE(peer_.Execute(QStringLiteral("insert into wp_term_taxonomy (term_id, taxonomy, "
                                             "description) values (%1, 'category', '')")
                                  .arg(termId)));

    const QDateTime at = QDateTime::currentDateTime().addSecs(3600);
    const QDateTime minute(at.date(), QTime(at.time().hour(), at.time().minute()));
    const QString title = UniqueTitle(QStringLiteral("Road later"));
    TfrmKibRichTextEditor* window = WriteFullArticle(title, QString(), minute);
    ASSERT_NE(window, nullptr);
    // The category chosen for the blog, as the category panel stores it.
    IPtr<IJovArticleTaskProperties> properties;
    window->Task()->GetProperties(properties);
    ASSERT_TRUE(properties);
    const IPtr<IVeyBlogPostList> posts = properties->GetBlogPostList();
    ASSERT_TRUE(posts);
    IPtr<IVeyBlogPostInfo> post = posts->FindByBlogId(blogId_);
    if (!post)
        post = posts->GetItem(posts->AddNew(properties->GetArticleId(), blogId_));
    ASSERT_TRUE(post);
    TJovBlogCategoryRec chosen;
    chosen.CategoryId = termId;
    chosen.Name = category;
    chosen.BlogId = blogId_;
    // The blog's categories as the category download stores them: the panel
    // offers these.
    IPtr<ILannixBlogList> lists;
    LannixRoot()->GetBlogList(lists.put());
    ASSERT_TRUE(lists);
    TVeySaveBlogListCategoryRec stored{blogId_, {chosen}};
    TJovExecResultRec result;
    lists->SaveCategories(stored, 0, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    post->SetCategories({chosen});
    ASSERT_TRUE(window->SaveArticle());

    ASSERT_TRUE(PublishAndWait(*window, blogId_));
    ASSERT_EQ(PostCount(title), 1);
    EXPECT_EQ(PostColumn(QStringLiteral("post_status"), title), QStringLiteral("future"));
    EXPECT_EQ(PostColumn(QStringLiteral("post_date_gmt"), title),
              minute.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    const QString id = PostColumn(QStringLiteral("cast(ID as char)"), title);
    const QString terms = Query(
        QStringLiteral("select group_concat(t.name separator '|') from wp_term_relationships r "
                       "join wp_term_taxonomy x on x.term_taxonomy_id = r.term_taxonomy_id join "
                       "wp_terms t on t.term_id = x.term_id where r.object_id = %1 and "
                       "x.taxonomy = 'category'")
            .arg(id));
    EXPECT_EQ(terms, category);
    window->CloseByProgram();
}

}  // namespace
