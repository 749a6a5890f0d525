/*
 * Runs the update check through its whole chain: the wizard, the task manager, the system
 * library's process and an https request to a local test server. A case sets the server's reply,
 * starts the wizard and turns the event loop until a page or a message appears. It then looks at
 * the title, the messages or the opened links. The certificate authority, the registry value and
 * the task manager are shared by the process, so SetUp puts them in place before a check and
 * TearDown takes them back.
 */
#include "HolvaneIntf.h"
#include "JebHTTPIntf.h"
#include "JebRegEdit.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibWizardVersionCheck.h"
#include "LannixTestStore.h"
#include "Library.h"
#include "NoLibraryBinders.h"
#include "TestHttpServer.h"
#include "../../support/TestWait.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <optional>

namespace {

// The version file of the update check, served over https on 127.0.0.1 by a
// server whose authority the internet-service library is told to trust, read
// by the system library's version process through the task manager.
class VersionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        // The address goes into the user's registry file: cases of other
        // processes running beside this one rewrite that file, so this one
        // reads a file of its own.
        ASSERT_TRUE(config_.isValid());
        // Left empty when the variable was not set, so TearDown can tell "unset" from "set to
        // nothing" and restore either.
        if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
            savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        // Has to come before the registry is touched, or the address would land in the user's own
        // file.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        TLannixTestStore::LoadSystemService();
        ASSERT_TRUE(LoadServiceLibrary(QStringLiteral("Brackel.dll")));
        // The library was loaded under its .dll name but is found here under .so; the getter is
        // then looked up by name.
        const auto getter = reinterpret_cast<void (*)(IInterface**)>(
            GetProcAddress(GetModuleHandleW(QStringLiteral("Brackel.so")), "GetHTTPSettings"));
        ASSERT_NE(getter, nullptr);
        IInterface* raw = nullptr;
        getter(&raw);
        settings_ = IntfCast<IJebHTTPSettings>(IPtr<IInterface>::Attach(raw));
        ASSERT_TRUE(settings_);
        // Kept for TearDown, as the setting belongs to the library and not to this fixture.
        savedCA_ = settings_->GetCAFile();
        settings_->SetCAFile(QString::fromStdString(certificates_.CAFile()));
        // The server gets a pointer to tls_, so that member is declared before it and outlives it.
        server_ = std::make_unique<TTestHttpServer>(&tls_);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kUpdateKey, true));
        // The address can be asked for only once the server exists, hence this place in the order.
        registry.WriteString(QStringLiteral("PennoloVersionFileURL"),
                             QString::fromStdString(server_->Url("/version.txt")));
        // Starts from a set that binds no library and fills in the two system binders, the ones
        // this check runs through.
        TKibRoTaskBinders binders = NoLibraryBinders();
        binders.SystemManager = DefaultRoTaskBinders().SystemManager;
        binders.SystemService = DefaultRoTaskBinders().SystemService;
        SetdmRoTaskManager(std::make_unique<TdmRoTaskManager>(binders));
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{IDNO, false};
        });
    }
    // This runs even when an assertion ended SetUp early, so the settings may still be null.
    void TearDown() override {
        SetKibMessageAnswerHook({});
        SetdmRoTaskManager(nullptr);
        // Done while the variable still points to the temporary folder, so the value is removed
        // from the file it was written to.
        TJebRegEdit().DeleteValue(HKEY_CURRENT_USER, kUpdateKey,
                                  QStringLiteral("PennoloVersionFileURL"));
        server_.reset();
        if (settings_)
            settings_->SetCAFile(savedCA_);
        if (savedConfig_)
            qputenv("XDG_CONFIG_HOME", *savedConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    // Checks as the user's command does and waits for the wizard's page. A
    // failed check closes the wizard, which then frees itself: empty.
    QString Check(const QPointer<TfrmKibWizardVersionCheck>& wizard) {
        wizard->StartCheck();
        // The wizard can vanish while events run, so the title is read through the QPointer and is
        // empty once it has gone. Waiting ends when that happens, when the title leaves the
        // checking page, or when a message was shown.
        const auto title = [&wizard] {
            return wizard ? wizard->lblPageMainTitle()->text() : QString();
        };
        (void)ProcessEventsUntil([&] {
            return !wizard || title() != QStringLiteral("Checking New Update") || !Shown.isEmpty();
        });
        return title();
    }

    QTemporaryDir config_;
    std::optional<QByteArray> savedConfig_;
    const QString kUpdateKey = QStringLiteral("\\Software\\Tesmar\\Pennolo\\Update");
    TTestCertificates certificates_;
    // Built from certificates_, so it must stay below that member: members are initialised in the
    // order of their declaration.
    TTestTls tls_ = certificates_.ServerTls();
    std::unique_ptr<TTestHttpServer> server_;
    IPtr<IJebHTTPSettings> settings_;
    QString savedCA_;
    QStringList Shown;
};

TEST_F(VersionFileTest, NewVersionNoUpdateAndFailureOverHttps) {
    // The rows hold as long as the program counts 92.0 as newer than itself and 91.05 as not
    // newer. In the file each name ends in a colon and its value stands on the next line; the
    // first row ends its lines with CR LF, the second with LF alone.
    struct TCase {
        const char* Name;
        int Status;
        const char* Body;
        // Null marks the failing row, which is judged by its message and not by a page title.
        const char* Title;
    } const cases[] = {
        {"new version", 200,
         "version:\r\n92.0\r\nversion_no:\r\n92.0\r\nurl:\r\nhttps://updates.tesmar.example/"
         "\r\nnew_msg:\r\nFaster.\r\n",
         "New Version Found"},
        {"no update", 200, "version:\n91.05\n", "No Update Available"},
        {"no file", 404, "gone", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Shown.clear();
        server_->On("GET", "/version.txt", TTestReply::Of(c.Status, c.Body));
        QPointer<TfrmKibWizardVersionCheck> wizard = new TfrmKibWizardVersionCheck;
        wizard->OpenLink = [](const QString&) {};
        const QString title = Check(wizard);
        // After a failed check the wizard has freed itself and this deletes null; the other rows
        // still own theirs.
        delete wizard.data();
        if (c.Title) {
            EXPECT_EQ(title, QString::fromLatin1(c.Title));
            EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
        } else {
            EXPECT_FALSE(Shown.isEmpty()) << "a failed check says so";
        }
        EXPECT_FALSE(server_->Requests().empty());
    }
}

TEST_F(VersionFileTest, TheQuestionOpensOnlyItsSecureLinks) {
    struct TCase {
        const char* Name;
        // An empty text leaves the line after dialog_action_no blank, which must count as no link.
        const char* NoLink;
        int Answer;
        QStringList Opened;
    } const cases[] = {
        {"Yes", "https://tesmar.example/no", IDYES, {"https://tesmar.example/yes"}},
        {"No with a link", "https://tesmar.example/no", IDNO, {"https://tesmar.example/no"}},
        {"No without a link", "", IDNO, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Shown.clear();
        const std::string body =
            std::string(
                "version:\n92.0\nversion_no:\n92.0\nurl:\nhttps://tesmar.example/dl\n"
                "dialog_msg:\nTry the new editor?\ndialog_action_yes:\n"
                "https://tesmar.example/yes\ndialog_action_no:\n") +
            c.NoLink + "\n";
        server_->On("GET", "/version.txt", TTestReply::Of(200, body));
        const int answer = c.Answer;
        // Replaces the fixture's hook with this row's answer. The answer is copied, as the hook
        // stays installed after the row has ended.
        SetKibMessageAnswerHook([this, answer](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{answer, false};
        });
        // Declared before the wizard, whose opener refers to it; the wizard is deleted before this
        // list goes out of scope.
        QStringList opened;
        QPointer<TfrmKibWizardVersionCheck> wizard = new TfrmKibWizardVersionCheck;
        wizard->OpenLink = [&opened](const QString& link) { opened.append(link); };
        (void)Check(wizard);
        // The download button brings up the question, and the hook answers it. The message is what
        // the next wait looks for.
        if (wizard)
            wizard->acNext()->trigger();
        (void)ProcessEventsUntil([this] { return !Shown.isEmpty(); });
        delete wizard.data();
        ASSERT_FALSE(Shown.isEmpty());
        EXPECT_TRUE(Shown.front().contains(QStringLiteral("Try the new editor?")))
            << Shown.front().toStdString();
        // The file's plain url entry appears in no row, as the question's links take its place.
        EXPECT_EQ(opened, c.Opened);
    }
}

}  // namespace
