/*
 * Runs the load-database window, its flow, the backup object and the schema tool against real
 * files in temporary folders. TProgramState gives a test a private home and fresh program-wide
 * modules. Window tests mostly go through RunWindow, which returns only when the window's Execute
 * has ended, so whatever plays the user is a timer started beforehand by WhenShown, AnswerUpgrade
 * or AnswerFileDialog. Message boxes are answered by a hook that TShownMessages installs and
 * records. Results are then read from the program's modules, the login file and the disk, and a
 * store is closed before it is opened afresh or its folder removed.
 */
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "HolvaneIntf.h"
#include "JebZipClassIntf.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "KibAppPathController.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibDatabaseBackup.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibLibraryLoader.h"
#include "KibLoadDatabase.h"
#include "KibLoadDatabaseFlow.h"
#include "KibLoadDatabaseStore.h"
#include "KibWizardUpgradeDBTips.h"
#include "SchemaRunner.h"
#include "TestPaths.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <tuple>

namespace {

// Filled by PrepareProcess and read by the TProgramState constructor, so it is empty until the
// first state object exists. The folder behind it lives as long as the process, which means tests
// share one home.
QString gHome;

// Done once per process: the application object, the libraries and the
// template store, none of which a later test sees changed.
void PrepareProcess() {
    static bool done = false;
    if (done)
        return;
    // Set before the work begins, so a later call returns at once whatever became of the first
    // one.
    done = true;
    // Static, because the folder is deleted with this object: a local one would take the home away
    // as soon as the function returned.
    static QTemporaryDir home;
    gHome = home.path();
    // An application object made by another test of the process is reused, as Qt allows only one.
    // QApplication keeps referring to argc and argv for as long as it lives, so all three
    // variables are static, and the object itself is never deleted.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_database";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    TDatabaseTestStore::LoadLibraries();
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    // The template store has its own module for a while: build it first.
    static QTemporaryDir scratch;
    (void)TDatabaseTestStore::CopyTo(scratch.path());
}

// The program-wide state of a load-database test: a home of its own, the
// folder controller, the settings storage and the database and options
// modules. Everything is put back when it goes, so the other tests of the
// process find the slots as they left them.
class TProgramState {
public:
    // The order matters. PrepareProcess comes first because it fills gHome and makes the
    // application object that applicationFilePath needs. The environment is saved before it is
    // changed, and changed before the folder controller and storage are built, so that anything
    // they read from it already points at the test's home.
    TProgramState() {
        PrepareProcess();
        ResetProgramState();
        // Keeps a flag beside the value, because a variable that is unset and one that is set to
        // nothing both read back as empty bytes, and the destructor has to tell them apart.
        for (const char* name : kVariables)
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
        qputenv("HOME", gHome.toUtf8());
        qputenv("XDG_CONFIG_HOME", (gHome + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (gHome + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (gHome + "/cache").toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (gHome + "/Documents").toUtf8());
        // These two are removed, not redirected, so that values in the developer's own shell
        // cannot steer a test. A test that wants a start password sets it itself.
        qunsetenv("TARNWICK_SETTINGS_ROOT");
        qunsetenv("TARNWICK_DB_PASSWORD");
        SetKibAppPathController(
            std::make_unique<TKibAppPathController>(QCoreApplication::applicationFilePath()));
        SetJovFileStorage(std::make_unique<TJovFileStorage>());
        (void)KibProgramDatabaseStore();
        SetdmOptions(std::make_unique<TdmOptions>());
    }
    // Takes the modules down in the reverse order of the constructor: options, database, storage,
    // folder controller. The environment is put back only after they are gone, so none of them
    // meets the real home on its way out.
    ~TProgramState() {
        SetKibMessageAnswerHook({});
        SetdmOptions(nullptr);
        SetdmTavrickDB(nullptr);
        SetJovFileStorage(nullptr);
        SetKibAppPathController(nullptr);
        for (const auto& [name, wasSet, value] : saved_) {
            if (wasSet)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        ResetProgramState();
    }
    // A copy would run the destructor twice, clearing the modules and the environment under the
    // object still in use.
    TProgramState(const TProgramState&) = delete;
    TProgramState& operator=(const TProgramState&) = delete;

private:
    // Any variable the constructor changes has to be listed here, since only these are saved and
    // restored. A test that changes another one, such as PATH, must put it back itself.
    static constexpr const char* kVariables[] = {"HOME",
                                                 "XDG_CONFIG_HOME",
                                                 "XDG_DATA_HOME",
                                                 "XDG_CACHE_HOME",
                                                 "XDG_DOCUMENTS_DIR",
                                                 "TARNWICK_SETTINGS_ROOT",
                                                 "TARNWICK_DB_PASSWORD"};
    std::vector<std::tuple<const char*, bool, QByteArray>> saved_;
};

QString DatabaseFolder() {
    return KibAppPathController()->GetDatabaseFolder();
}

// What the message boxes would have shown; the answer is Yes.
struct TShownMessages {
    // Kept in the order of appearance: tests read front() for the first message, back() for the
    // last, and the size where the exact number counts.
    std::vector<TKibMessageRequest> Shown;
    TShownMessages() {
        // The hook holds a plain pointer to this object, so the destructor has to remove it before
        // the object goes. It answers at once, so the code that asked continues without any box to
        // click.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.push_back(request);
            return TKibMessageAnswer{IDYES, false};
        });
    }
    ~TShownMessages() { SetKibMessageAnswerHook({}); }
    [[nodiscard]] bool Saw(const QString& text) const {
        return std::any_of(Shown.begin(), Shown.end(),
                           [&text](const TKibMessageRequest& r) { return r.Text == text; });
    }
};

// Runs a step on the window once it is up, repeatedly until it says done.
void WhenShown(std::function<bool(TfrmLoadDatabase&)> step) {
    // Start this before RunWindow, which does not return while the window is up. The timer belongs
    // to qApp, not to the calling test, so a step that captures the test's locals has to return
    // true before the test ends; until then it is called again at each tick.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        TfrmLoadDatabase* window = frmLoadDatabase();
        // Only a window running under Execute counts. One that a test merely shows with show() is
        // not modal and is left alone.
        if (!window || !window->isVisible() || !window->IsShownModal())
            return;
        // A tick can arrive while a question runs its own event loop. Acting then would press
        // buttons of the window underneath, so the step waits for a later tick.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window && top->isVisible() && dynamic_cast<TfrmJov*>(top))
                return;  // a question of the window is up
        // A step returns false to be called again and true when finished. The timer is removed
        // with deleteLater because this code is running inside its own signal.
        if (step(*window))
            timer->deleteLater();
    });
    timer->start(30);
}

// Answers the upgrade question with the given choice.
void AnswerUpgrade(bool backupFirst) {
    // Like WhenShown, this has to be started before the window runs, because the question appears
    // while Execute is in progress. It polls every 30 ms and answers one question; a second one
    // would need another call.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, backupFirst] {
        TfrmKibWizardUpgradeDBTips* wizard = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = dynamic_cast<TfrmKibWizardUpgradeDBTips*>(top); w && w->IsShownModal())
                wizard = w;
        // No wizard yet: the timer keeps running and looks again at the next tick.
        if (!wizard)
            return;
        (backupFirst ? wizard->cxrbBackupNow() : wizard->cxrbUpgradeNow())->setChecked(true);
        wizard->acNext()->trigger();
        timer->deleteLater();
    });
    timer->start(30);
}

// Finds a button by object name at any depth of the window. A name that does not match gives null,
// and the callers use the result directly, so the names in the tests have to follow those in the
// window.
QPushButton* Button(TfrmLoadDatabase& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Screenshots for a person to look at, only where TARNWICK_SHOTS_DIR says.
QString ShotsFolder() {
    return QString::fromLocal8Bit(qgetenv("TARNWICK_SHOTS_DIR"));
}

// Costs nothing in an ordinary run, which is why tests can leave the calls in place. With a folder
// given, a picture that cannot be saved fails the test; the folder has to exist already, since
// saving does not create it.
void Grab(QWidget& window, const QString& name) {
    if (ShotsFolder().isEmpty())
        return;
    EXPECT_TRUE(window.grab().save(QStringLiteral("%1/%2.png").arg(ShotsFolder(), name)));
}

// Returns what Execute returns: the tests see 1 after a sign-in and mrCancel after the window is
// cancelled. The list follows the command line, with the program name first, then optionally the
// store and its password. The window is destroyed on return, so a caller cannot look at its
// widgets afterwards.
int RunWindow(const QStringList& arguments, std::function<void()> callback = {}) {
    TKibLoadDatabaseStore& store = *KibProgramDatabaseStore();
    auto window = std::make_unique<TfrmLoadDatabase>(store);
    if (callback)
        window->SetPostOpenCallback(std::move(callback));
    return window->Execute(arguments);
}

// Counts how often the window appears on screen.
class TShowCounter : public QObject {
public:
    // A filter on the application object sees the events of every widget, so the counter works
    // although the window does not exist yet when it is made.
    TShowCounter() { qApp->installEventFilter(this); }
    ~TShowCounter() override { qApp->removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window is recognised by its object name, and each new showing adds one. A start that
        // signs in unseen therefore leaves the count at 0.
        if (event->type() == QEvent::Show && watched->objectName() == "frmLoadDatabase")
            ++Count;
        // False passes the event on, so counting does not change how the window behaves.
        return false;
    }
};

QString Encipher(const QString& text, const QString& key) {
    IPtr<IHolvane> service;
    GetSystemService(service);
    QString cipher;
    (void)service->EncryptTextWithKey(text, key, cipher);
    return cipher;
}

// A protected store of the template's password, built by the schema runner
// through the module up to a version.
QString BuildOldStore(const QString& path, int version) {
    // The runner decides which steps run and in what order; this host forwards each one to the
    // database module. The old store is thus made by the module's own upgrade steps, stopped at
    // the wanted version, and not by a separate script that could drift from them.
    class THost : public TSchemaHost {
    public:
        explicit THost(QString path) : path_(std::move(path)) {}
        void FirstGroupCompleted() override {
            // The password goes in before the login that has to accept it. Login returns 0 for
            // success; another value marks the test as failed but lets the build run on.
            dmTavrickDB()->InitialiseSecurity(QString::fromLatin1(TDatabaseTestStore::kPassword));
            dmOptions()->SetDefaultEditor(0);
            EXPECT_EQ(dmTavrickDB()->Login(
                          path_, QString::fromLatin1(TDatabaseTestStore::kPassword), true),
                      0);
        }
        void RunUpgradeStep(int v) override { dmTavrickDB()->RunUpgradeStep(v); }
        void WriteVersion(int o, int n) override { dmTavrickDB()->WriteVersion(o, n); }
        void LoadMetadata() override { dmTavrickDB()->LoadMetadata(); }

    private:
        QString path_;
    } host(path);
    // Paired with the call that clears it after the run. The check in between is an EXPECT, so a
    // failed build still reaches the clearing and the closing below it.
    dmTavrickDB()->SetCreating(true);
    TSchemaRunner runner(dmTavrickDB()->Connection(), host);
    runner.SetTargetVersion(version);
    EXPECT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path, 0))
        << runner.ErrorText().toStdString();
    dmTavrickDB()->SetCreating(false);
    // Closed so that the window under test opens the file by itself and does not find it already
    // attached.
    KibProgramDatabaseStore()->CloseDatabase();
    return path;
}

// Returns standard output and error output mixed, and marks a failure in the text: a tool that
// ends with code 2 adds a last line "exit 2". Callers look for "exit" in the result instead of
// getting a separate code.
QString RunTool(const QString& tool, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, arguments);
    p.write(input);
    // Signals the end of input, without which a tool that reads commands, such as isql-fb, would
    // go on waiting until the time limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAll()) +
           (p.exitCode() == 0 ? QString() : QStringLiteral("\nexit %1").arg(p.exitCode()));
}

// The flow's UI without windows: errors are kept, questions answered Yes.
class TQuietUi : public TKibLoadDatabaseUi {
public:
    bool IsShown() const override { return false; }
    // Errors and warnings go into the same list, which the tests print when a flow does not end as
    // expected.
    void ShowError(const QString& text) override { errors.append(text); }
    void ShowWarning(const QString& text) override { errors.append(text); }
    void ShowInfo(const QString&) override {}
    bool AskYesNo(const QString&) override { return true; }
    uint8_t AskUpgrade(const QString&) override { return 0; }
    void ShowProgress(int, int, const QString&) override {}
    void SetBusy(bool) override {}
    QStringList errors;
};

// Chooses the file in the next file dialog.
void AnswerFileDialog(const QString& file) {
    // Start this before the click that opens the dialog, as that click may not return until the
    // dialog is closed. It answers one dialog and then removes itself.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, file] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            // The name box is what the dialog's accept reads.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(file);
            // Called by name through the meta-object, because accept is protected in QFileDialog
            // and cannot be called from here.
            QMetaObject::invokeMethod(dialog, "accept");
            timer->deleteLater();
            return;
        }
    });
    timer->start(30);
}

// sendEvent delivers the key before it returns, so the caller can check the new page on the next
// line. It also works without the window having the keyboard focus.
void PressEscape(QWidget& window) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}

// Keeps only the nine permission bits: a regular file with mode 0100600 gives 0100600 & 0777 =
// 0600. A path that cannot be examined gives -1, which equals no real mode, so a missing file
// fails a comparison.
int FileMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Sets the umask for a scope.
class TUmask {
public:
    // umask returns the previous mask while setting the new one, so one call both saves and
    // changes it. The mask belongs to the whole process, hence the destructor that puts it back.
    explicit TUmask(mode_t mask) : old_(::umask(mask)) {}
    ~TUmask() { ::umask(old_); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

private:
    mode_t old_;
};

QString SchemaTool() {
    return TestOutputDir() + QStringLiteral("/tarnwick-schema");
}

// The whole text is compared, including the leading space and the quotes around the path.
QString NotAStoreText(const QString& path) {
    return QStringLiteral(" \"%1\" is not a valid Pennolo database.").arg(path);
}

// The state object comes first and goes last, because the helpers used in between, such as
// DatabaseFolder, ask the folder controller it installs. Folder() is a fresh folder for each test,
// separate from the program's own database folder in the shared home.
class LoadDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        state_ = std::make_unique<TProgramState>();
        // The home is shared by the whole process, so what an earlier test left there has to go:
        // its stores, its backups and the login file with the recent list and remembered
        // passwords. Closing comes first, so that no open store is deleted.
        KibProgramDatabaseStore()->CloseDatabase();
        QDir(DatabaseFolder()).removeRecursively();
        QDir(KibAppPathController()->GetBackupFolder()).removeRecursively();
        QFile::remove(TJovFileDataUtilsLogin().FileName());
        QDir().mkpath(DatabaseFolder());
        folder_ = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override {
        // Closes the store while its file and the modules still exist; the folder is deleted next
        // and the modules after that.
        KibProgramDatabaseStore()->CloseDatabase();
        folder_.reset();
        state_.reset();
    }

    QString Folder() const { return folder_->path(); }

    std::unique_ptr<TProgramState> state_;
    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace

// With no store named and an empty database folder, the first start makes Pennolo.JOV and signs in
// with nobody pressing a button. The store has no password and is marked for automatic sign-in,
// and that pair of facts is what lets the second start pass without a window.
TEST_F(LoadDatabaseTest, FirstStartCreatesTheDefaultStoreThenSignsInUnseen) {
    const TShownMessages messages;
    int callbacks = 0;
    EXPECT_EQ(RunWindow({"tarnwick"}, [&callbacks] { ++callbacks; }), 1);
    const QString path = DatabaseFolder() + QStringLiteral("Pennolo.JOV");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(dmTavrickDB()->Version(), kSchemaVersion);
    EXPECT_EQ(TJovFileDataUtilsLogin().GetAutoSignIn(path), 1);
    EXPECT_FALSE(LannixRoot()->IsPasswordProtected(path));

    // The next start signs in by itself and never shows the window.
    KibProgramDatabaseStore()->CloseDatabase();
    const TShowCounter shows;
    EXPECT_EQ(RunWindow({"tarnwick"}, [&callbacks] { ++callbacks; }), 1);
    EXPECT_EQ(shows.Count, 0);
    // The count carries on from the first start, so 2 means that the callback ran exactly once for
    // each opening.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(dmTavrickDB()->DatabasePath(), path);
}

TEST_F(LoadDatabaseTest, CommandLineStoreWithItsPasswordOpens) {
    const QString path = TDatabaseTestStore::CopyTo(Folder());
    // Removes the four characters of ".JOV", so "Journal.JOV" is passed as "Journal". The start
    // has to add the extension again, as the opened path is compared with the full name.
    const QString bare = path.left(path.size() - 4);
    struct TCase {
        const char* name;
        QStringList arguments;
        const char* environment;
    };
    const TCase cases[] = {
        {"name without extension", {"tarnwick", bare, TDatabaseTestStore::kPassword}, nullptr},
        {"password from the environment", {"tarnwick", path}, TDatabaseTestStore::kPassword},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.environment)
            qputenv("TARNWICK_DB_PASSWORD", c.environment);
        const TShowCounter shows;
        EXPECT_EQ(RunWindow(c.arguments), 1);
        EXPECT_EQ(shows.Count, 0);
        EXPECT_EQ(dmTavrickDB()->DatabasePath(), path);
        // The start takes the password out of the environment once it has read it. In the first
        // case the variable was never set, so the check holds there too.
        EXPECT_FALSE(qEnvironmentVariableIsSet("TARNWICK_DB_PASSWORD"));
        // Without this the next case would begin with the store already open, and its path check
        // would prove nothing.
        KibProgramDatabaseStore()->CloseDatabase();
    }
}

TEST(LoadDatabaseNames, CommandLineExtension) {
    // This test has no fixture, so it installs the program state itself.
    const TProgramState state;
    const QString base = QDir::currentPath() + u'/';
    // A bare name is resolved against the current folder. Case is ignored when looking for the
    // extension, so "Diary.jov" stays as typed, while a different extension counts as part of the
    // name: "Diary.txt" becomes "Diary.txt.JOV".
    EXPECT_EQ(NormaliseStartupDatabase("Diary"), base + "Diary.JOV");
    EXPECT_EQ(NormaliseStartupDatabase("Diary.jov"), base + "Diary.jov");
    EXPECT_EQ(NormaliseStartupDatabase("Diary.txt"), base + "Diary.txt.JOV");
    EXPECT_EQ(JournalDisplayName("/a/Diary.JOV"), "Diary");
    EXPECT_FALSE(IsValidJournalFileName("a:b"));
    EXPECT_TRUE(IsValidJournalFileName(QString::fromUtf8("日记")));
    EXPECT_TRUE(IsValidJournalPath("/home/me/My Tesmar/Database"));
    EXPECT_FALSE(IsValidJournalPath("/home/me/*"));
}

// A store that signs in badly stays closed and the user reads why.
TEST_F(LoadDatabaseTest, RefusedOpensShowTheirMessages) {
    const QString newer = TDatabaseTestStore::CopyTo(Folder());
    // Raises the version kept in the store by one, enciphered with the pass key as the program
    // expects to read it, so the store claims to come from a later program. Both cases use this
    // file, so the first also shows that a wrong password is reported in preference to the
    // version.
    ExecuteOnOwnAttachment(newer, QStringLiteral("update JEB_VK_DB_INFO_EX set CNIX_VALUE = '%1' "
                                                 "where CNIX_CODE = 'VERSION'")
                                      .arg(Encipher(QString::number(kSchemaVersion + 1),
                                                    TDatabaseTestStore::PassKey())));
    struct TCase {
        const char* name;
        QString password;
        QString expected;
        TKibMessageIcon icon;
    };
    const TCase cases[] = {
        {"wrong password", "not it", "Please enter a valid password.", TKibMessageIcon::Error},
        {"newer store", TDatabaseTestStore::kPassword,
         "The version number of Pennolo is older than the version number of the selected "
         "journal, hence for data security reason, it could not be opened for access. Please use "
         "the latest version of Pennolo in order to access the selected journal.",
         TKibMessageIcon::Warning},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TShownMessages messages;
        // The step runs at two ticks at least. The first types the password and presses the
        // button, the hook answers the resulting message, and a later tick cancels the window,
        // which would otherwise stay up.
        bool typed = false;
        WhenShown([&](TfrmLoadDatabase& window) {
            if (!typed) {
                EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgOpen);
                Grab(window, QStringLiteral("open-page"));
                window.findChild<QLineEdit*>("cxtePassword")->setText(c.password);
                typed = true;
                Button(window, "btnNext")->click();
                return false;
            }
            window.SetModalResult(mrCancel);
            return true;
        });
        // Without a password on the command line the window asks for it.
        EXPECT_EQ(RunWindow({"tarnwick", newer}), mrCancel);
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(messages.Shown.empty());
        EXPECT_EQ(messages.Shown.back().Text, c.expected);
        EXPECT_EQ(messages.Shown.back().Icon, c.icon);
        // A refused store must not stay attached: an empty path means that nothing is open.
        EXPECT_TRUE(dmTavrickDB()->DatabasePath().isEmpty());
    }
}

TEST_F(LoadDatabaseTest, OldStoreIsUpgradedAfterTheQuestion) {
    const QString path = BuildOldStore(Folder() + "/Journal.JOV", 9002);
    AnswerUpgrade(false);
    EXPECT_EQ(RunWindow({"tarnwick", path, TDatabaseTestStore::kPassword}), 1);
    EXPECT_EQ(dmTavrickDB()->Version(), kSchemaVersion);
    // The choice was to upgrade without a backup, so the folder that SetUp removed must hold
    // nothing. A folder that does not exist counts as empty here.
    EXPECT_TRUE(QDir(KibAppPathController()->GetBackupFolder()).isEmpty());
}

TEST_F(LoadDatabaseTest, BackUpFirstWritesACheckedArchiveThenUpgrades) {
    const QString path = BuildOldStore(Folder() + "/Journal.JOV", 9002);
    // Two timers share the work: this one answers the question, and the step below waits for the
    // backup page that this choice leads to.
    AnswerUpgrade(true);
    bool backupPageSeen = false;
    WhenShown([&](TfrmLoadDatabase& window) {
        // Other pages may be up first, so the step passes until the backup page appears. The flag
        // set below proves that it did, since a start that skipped the page could still return 1.
        if (window.ActivePage() != TfrmLoadDatabase::pgBackup)
            return false;
        backupPageSeen = true;
        // Detached while it is copied: another process can open the file.
        EXPECT_TRUE(dmTavrickDB()->DatabasePath().isEmpty());
        Grab(window, QStringLiteral("backup-page"));
        Button(window, "btnNext")->click();
        return true;
    });
    EXPECT_EQ(RunWindow({"tarnwick", path, TDatabaseTestStore::kPassword}), 1);
    EXPECT_TRUE(backupPageSeen);
    EXPECT_EQ(dmTavrickDB()->Version(), kSchemaVersion);
    KibProgramDatabaseStore()->CloseDatabase();

    // The proposed name carries the day first: on 5 March 2024 it would be
    // "Journal(05-03-2024).jebbackup".
    const QString archive =
        KibAppPathController()->GetBackupFolder() +
        QStringLiteral("/Journal(%1).jebbackup").arg(QDate::currentDate().toString("dd-MM-yyyy"));
    ASSERT_TRUE(QFileInfo::exists(archive)) << archive.toStdString();
    if (QStandardPaths::findExecutable("unzip").isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // A second reader checks the archive here, independent of the code that wrote it: unzip -t
    // unpacks every entry in memory and compares its checksum.
    const QString test = RunTool("unzip", {"-t", archive});
    EXPECT_TRUE(test.contains("No errors detected")) << test.toStdString();
    const QString extracted = Folder() + "/extracted";
    QDir().mkpath(extracted);
    RunTool("unzip", {"-q", archive, "-d", extracted});
    // Opens the unpacked copy with Firebird's own tool, which shows that it is a working database
    // and not just the right bytes in a zip. "COUNT" is the heading of the result column, and
    // "exit" would have been added by RunTool on a failure.
    const QString query =
        RunTool("isql-fb", {"-q", extracted + "/Journal.JOV", "-user", "SYSDBA"},
                "select count(*) from JEB_VK_DB_INFO_EX where CNIX_CODE = 'PASSKEY';\n");
    EXPECT_TRUE(query.contains("COUNT")) << query.toStdString();
    EXPECT_FALSE(query.contains("exit")) << query.toStdString();
}

TEST(LoadDatabaseBackup, ProposedNames) {
    QTemporaryDir folder;
    const QDate day(2024, 3, 5);
    const QString first = MakeBackupFileNameIn(folder.path(), "/x/Diary.JOV", true, day);
    EXPECT_EQ(first, folder.path() + "/Diary(05-03-2024).jebbackup");
    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // enough to make the name count as taken. The next proposals then get 1 and 2 after the date.
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = MakeBackupFileNameIn(folder.path(), "/x/Diary.JOV", true, day);
    EXPECT_EQ(second, folder.path() + "/Diary(05-03-2024)1.jebbackup");
    QFile(second).open(QIODevice::WriteOnly);
    EXPECT_EQ(MakeBackupFileNameIn(folder.path(), "/x/Diary.JOV", true, day),
              folder.path() + "/Diary(05-03-2024)2.jebbackup");
    // For a store name without an extension the date is left out, although the same flag and day
    // are passed.
    EXPECT_EQ(MakeBackupFileNameIn(folder.path(), "/x/Diary", true, day),
              folder.path() + "/Diary.jebbackup");
}

// Tests the backup object directly, with no window. Its work ends in the callback set below, so a
// test first waits with WaitForEnd and only then reads outcome_, result_ and error_.
class LoadDatabaseZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        state_ = std::make_unique<TProgramState>();
        IPtr<IJebZipClass> zip;
        GetZipClass(zip);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use backup_
        // without checking it.
        ASSERT_TRUE(zip);
        backup_ = std::make_unique<TKibDatabaseBackup>(zip);
        backup_->SetOnFinished([this](TKibBackupOutcome o, const QString& r, const QString& e) {
            outcome_ = o;
            result_ = r;
            error_ = e;
        });
    }

    // A journal of incompressible bytes, large enough to be stopped midway.
    QString Journal(int megabytes) {
        const QString path = folder_.filePath("Journal.JOV");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // One mebibyte, refilled for every round, so Journal(48) writes 48 MiB without holding it
        // all in memory.
        QByteArray block(1 << 20, Qt::Uninitialized);
        // A fixed start value gives the same bytes in each run. It must not be 0, because shifting
        // and xoring 0 gives 0 for ever, and a file of zeros would shrink to almost nothing. It is
        // not reset between rounds, so the blocks differ.
        uint32_t x = 2463534242u;
        for (int m = 0; m < megabytes; ++m) {
            for (qsizetype i = 0; i < block.size(); ++i) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                block[i] = static_cast<char>(x);
            }
            file.write(block);
        }
        return path;
    }

    void TearDown() override {
        // The backup object goes first, while the modules installed by the state object are still
        // there.
        backup_.reset();
        state_.reset();
    }

    std::unique_ptr<TProgramState> state_;
    QTemporaryDir folder_;
    std::unique_ptr<TKibDatabaseBackup> backup_;
    // Starts as Failed, so that a finish that never arrives cannot be taken for a success.
    TKibBackupOutcome outcome_ = TKibBackupOutcome::Failed;
    QString result_;
    QString error_;
};

TEST_F(LoadDatabaseZipTest, BackupIsCheckedAndRestoreNeverReplaces) {
    const QString journal = Journal(2);
    const QString archive = folder_.filePath("Journal.jebbackup");
    ASSERT_TRUE(backup_->StartBackup({0, journal, archive, 0}));
    ASSERT_TRUE(backup_->WaitForEnd(60000));
    ASSERT_EQ(outcome_, TKibBackupOutcome::Done) << error_.toStdString();
    EXPECT_TRUE(VerifyBackupArchive(archive, journal));
    // A second backup into the same archive would change it.
    EXPECT_FALSE(backup_->StartBackup({0, journal, archive, 0}));

    const QString restoreTo = folder_.filePath("restored");
    QDir().mkpath(restoreTo);
    // The same archive is restored twice into the same folder. The second time Journal.JOV is
    // already there, so the copy is named Journal1.JOV and the first one stays as it was.
    for (const char* expected : {"/Journal.JOV", "/Journal1.JOV"}) {
        ASSERT_TRUE(backup_->StartRestore(archive, restoreTo));
        ASSERT_TRUE(backup_->WaitForEnd(60000));
        ASSERT_EQ(outcome_, TKibBackupOutcome::Done) << error_.toStdString();
        EXPECT_EQ(result_, restoreTo + expected);
        QFile restored(result_);
        QFile original(journal);
        ASSERT_TRUE(restored.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        // Compared inside EXPECT_TRUE so that a difference does not print two files of 2 MiB each.
        EXPECT_TRUE(restored.readAll() == original.readAll());
    }
    // Hidden entries are counted too, so a temporary file left behind by either restore would make
    // the number larger than 2.
    EXPECT_EQ(
        QDir(restoreTo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
        2);

    // A damaged archive is not a backup.
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Nearly all of the archive is journal data that does not compress, so its middle byte lies in
    // that data and not in the directory at the end.
    file.seek(file.size() / 2);
    // peek does not move the position, so the write lands on the byte just read. Inverting all its
    // bits guarantees a change: 0x0F becomes 0xF0.
    const char flipped = ~file.peek(1).at(0);
    file.write(&flipped, 1);
    file.close();
    EXPECT_FALSE(VerifyBackupArchive(archive, journal));
}

TEST_F(LoadDatabaseZipTest, CancelledBackupLeavesNoArchive) {
    // Large enough that the work is still going on when Abort is called straight after the start.
    const QString journal = Journal(48);
    const QString archive = folder_.filePath("Journal.jebbackup");
    ASSERT_TRUE(backup_->StartBackup({0, journal, archive, 0}));
    backup_->Abort();
    ASSERT_TRUE(backup_->WaitForEnd(60000));
    EXPECT_EQ(outcome_, TKibBackupOutcome::Aborted);
    EXPECT_FALSE(QFileInfo::exists(archive));
    // Only the journal may remain. Listing hidden files as well catches a partial archive under
    // some temporary name.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Journal.JOV"});
}

TEST_F(LoadDatabaseTest, OverwritingReplacesTheOldStoreOnlyWhenTheNewOneIsComplete) {
    const QString path = TDatabaseTestStore::CopyTo(Folder());
    // The flow is used without a window here, so a message it wants to show ends up in ui.errors
    // and is printed if the creation fails.
    TQuietUi ui;
    TJovFileDataUtilsLogin login;
    TKibLoadDatabaseFlow flow(*KibProgramDatabaseStore(), login, ui);
    EXPECT_EQ(flow.CreateDatabase(path, QStringLiteral("new secret"), true, false),
              TKibLoadDatabaseFlow::TCreateResult::Created)
        << ui.errors.join("\n").toStdString();
    EXPECT_EQ(dmTavrickDB()->DatabasePath(), path);
    EXPECT_EQ(dmTavrickDB()->Version(), kSchemaVersion);
    KibProgramDatabaseStore()->CloseDatabase();
    // The old password is gone with the old store; the new one signs in.
    EXPECT_TRUE(LannixRoot()->IsPasswordProtected(path));
    // The old password is tried first, while nothing is open. A refusal is any value other than 0.
    EXPECT_NE(KibProgramDatabaseStore()->Login(path, TDatabaseTestStore::kPassword), 0);
    EXPECT_EQ(KibProgramDatabaseStore()->Login(path, QStringLiteral("new secret")), 0);
    // Neither the old store nor a temporary file of the new one may be left beside it, hidden or
    // not.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Journal.JOV"});
    QString remembered;
    // Creating the store also remembered its new password. The login file holds it enciphered, so
    // it is deciphered before it is compared.
    login.ReadRememberedPassword(path, remembered);
    QString plain;
    ASSERT_TRUE(TKibLoadDatabaseFlow::DecipherRemembered(remembered, plain));
    EXPECT_EQ(plain, "new secret");
}

// A password the program keeps outside the login file (the desktop's secret
// store) is recalled for the sign-in and stays kept there as it was, never
// written to the login file; one the store cannot give back leaves the window
// up. A password given at start is kept again.
TEST_F(LoadDatabaseTest, RememberedPasswordComesFromWhereTheProgramKeepsIt) {
    const QString path = TDatabaseTestStore::CopyTo(Folder());
    // This text is all the login file gets in place of the password; the map below plays the
    // desktop's secret store.
    const QString marker = QStringLiteral("<kept elsewhere>");
    QMap<QString, QString> kept{{path, QString::fromLatin1(TDatabaseTestStore::kPassword)}};
    QStringList remembered;
    TKibRememberedPasswordHooks hooks;
    // Gives back a password only when the login file holds the marker. Returning false means that
    // there is nothing to sign in with, which is the situation after kept.clear() further down.
    hooks.Recall = [&](const QString& database, const QString& stored, QString& password) {
        password = stored == marker ? kept.value(database) : QString();
        return !password.isEmpty();
    };
    hooks.Remember = [&](TJovFileDataUtilsLogin& login, const QString& database,
                         const QString& password) {
        // The list records every call, so the test can tell that a recalled password is not kept
        // again, while one given at start is kept exactly once.
        remembered.append(password);
        kept[database] = password;
        return login.WriteRememberedPassword(database, marker);
    };
    hooks.Forget = [&](TJovFileDataUtilsLogin& login, const QString& database) {
        kept.remove(database);
        login.ForgetPassword(database);
    };
    SetKibRememberedPasswordHooks(hooks);
    {
        TJovFileDataUtilsLogin login;
        login.AddRecentDatabase(path);
        ASSERT_TRUE(login.WriteRememberedPassword(path, marker));
        ASSERT_TRUE(login.SetAutoSignIn(path, 1));
    }
    // Reads the file itself, not through the login object, so a password written in plain form
    // anywhere in it would be found.
    const auto loginText = [] {
        QFile file(TJovFileDataUtilsLogin().FileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        const TShowCounter shows;
        const TShownMessages messages;
        EXPECT_EQ(RunWindow({"tarnwick"}), 1);
        EXPECT_EQ(shows.Count, 0);
        EXPECT_TRUE(messages.Shown.empty());
        EXPECT_EQ(dmTavrickDB()->DatabasePath(), path);
        // Still empty: signing in with a recalled password did not send it back to be remembered.
        EXPECT_TRUE(remembered.isEmpty());
        QString stored;
        TJovFileDataUtilsLogin().ReadRememberedPassword(path, stored);
        EXPECT_EQ(stored, marker);
        EXPECT_FALSE(loginText().contains(TDatabaseTestStore::kPassword));
        KibProgramDatabaseStore()->CloseDatabase();
    }
    {
        EXPECT_EQ(RunWindow({"tarnwick", path, TDatabaseTestStore::kPassword}), 1);
        EXPECT_EQ(remembered, QStringList{TDatabaseTestStore::kPassword});
        QString stored;
        TJovFileDataUtilsLogin().ReadRememberedPassword(path, stored);
        EXPECT_EQ(stored, marker);
        EXPECT_FALSE(loginText().contains(TDatabaseTestStore::kPassword));
        KibProgramDatabaseStore()->CloseDatabase();
    }
    // The secret store lost it: nothing signs in, the window asks.
    kept.clear();
    const TShownMessages messages;
    WhenShown([](TfrmLoadDatabase& window) {
        EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgOpen);
        window.SetModalResult(mrCancel);
        return true;
    });
    EXPECT_EQ(RunWindow({"tarnwick"}), mrCancel);
    EXPECT_TRUE(dmTavrickDB()->DatabasePath().isEmpty());
    // The hooks refer to locals of this test, so they are taken out before those go.
    SetKibRememberedPasswordHooks({});
}

// A file that is no store ends as one chosen with Browse does: with the
// message, on the open page, and the program still running.
TEST_F(LoadDatabaseTest, NotAStoreIsReportedFromTheCommandLineAndBrowse) {
    const QString valid = TDatabaseTestStore::CopyTo(Folder());
    QByteArray random(64 * 1024, Qt::Uninitialized);
    // A fixed start value other than 0 makes the same 64 KiB of noise in each run.
    uint32_t x = 88172645u;
    for (char& c : random) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    struct TCase {
        const char* name;
        QByteArray bytes;
        bool notAStore;  // else the engine's own reason ("Error opening journal: ...")
    };
    const TCase files[] = {
        {"Garbage.JOV", random, true},
        {"Text.JOV", QByteArray("Dear diary,\nnothing happened today.\n").repeated(200), true},
        {"Empty.JOV", QByteArray(), false},
    };
    for (const auto& [name, bytes, notAStore] : files) {
        const QString path = Folder() + u'/' + QString::fromLatin1(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Each of the three files is tried in both ways, which makes six runs of the window.
        for (const bool fromCommandLine : {true, false}) {
            SCOPED_TRACE(std::string(name) + (fromCommandLine ? " command line" : " browse"));
            const TShownMessages messages;
            // 0 means that nothing has been done, 1 that the click is in progress, 2 that it has
            // returned. A tick arriving during the click finds 1 and does nothing, so the window
            // is not cancelled too early.
            int stage = 0;
            WhenShown([&](TfrmLoadDatabase& window) {
                if (stage == 0) {
                    stage = 1;
                    if (fromCommandLine) {
                        Button(window, "btnNext")->click();  // Sign In
                    } else {
                        // Prepared before the click, since the dialog may already be running
                        // inside it.
                        AnswerFileDialog(path);
                        Button(window, "btnBrowseDB")->click();
                    }
                    stage = 2;
                    return false;
                }
                if (stage != 2)
                    return false;
                EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgOpen);
                window.SetModalResult(mrCancel);
                return true;
            });
            // For Browse the window starts with a good store, so a message about the other file
            // can only come from the one chosen in the dialog.
            EXPECT_EQ(RunWindow({"tarnwick", fromCommandLine ? path : valid}), mrCancel);
            ASSERT_FALSE(messages.Shown.empty());
            // The number of messages is not fixed here, so each one recorded must be about this
            // file and shown as an error.
            for (const TKibMessageRequest& shown : messages.Shown) {
                if (notAStore)
                    EXPECT_EQ(shown.Text, NotAStoreText(path));
                else
                    EXPECT_TRUE(shown.Text.startsWith("Error opening journal: \r\n\""))
                        << shown.Text.toStdString();
                EXPECT_EQ(shown.Icon, TKibMessageIcon::Error);
            }
            EXPECT_TRUE(dmTavrickDB()->DatabasePath().isEmpty());
        }
    }
}

TEST_F(LoadDatabaseTest, RefusedStartPasswordIsReported) {
    const QString path = TDatabaseTestStore::CopyTo(Folder());
    for (const bool fromEnvironment : {false, true}) {
        SCOPED_TRACE(fromEnvironment ? "environment" : "command line");
        QStringList arguments{"tarnwick", path};
        if (fromEnvironment)
            qputenv("TARNWICK_DB_PASSWORD", "not it");
        else
            arguments << "not it";
        const TShownMessages messages;
        WhenShown([&](TfrmLoadDatabase& window) {
            // The message belongs to the start itself, with no button pressed, so the step waits
            // until it has been recorded.
            if (messages.Shown.empty())
                return false;
            EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgOpen);
            // The refused password is not left in the box for the user to send again.
            EXPECT_TRUE(window.findChild<QLineEdit*>("cxtePassword")->text().isEmpty());
            window.SetModalResult(mrCancel);
            return true;
        });
        EXPECT_EQ(RunWindow(arguments), mrCancel);
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown.front().Text, "Please enter a valid password.");
        // The variable is removed even though the password it held was refused.
        EXPECT_FALSE(qEnvironmentVariableIsSet("TARNWICK_DB_PASSWORD"));
    }
}

TEST_F(LoadDatabaseTest, LongPathsAreElidedAndTheWindowFitsTheScreen) {
    QString folder = Folder();
    // Each round adds 26 characters. The loop stops at 160 or more, and "/Journal.JOV" adds
    // another 12, so the path has at least 172 and the limit of 170 below holds wherever the
    // temporary folder lies.
    while (folder.size() < 160)
        folder += QStringLiteral("/a-rather-long-folder-name");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = TDatabaseTestStore::CopyTo(folder);
    ASSERT_GE(path.size(), 170);
    const QString archive = folder + QStringLiteral("/Journal(01-02-2026).jebbackup");
    QFile(archive).open(QIODevice::WriteOnly);
    // The lists are filled before the window is made, so that it finds one journal and one backup
    // to offer.
    TJovFileDataUtilsLogin login;
    login.AddRecentDatabase(path);
    login.AddRecentBackup(archive);

    TfrmLoadDatabase window(*KibProgramDatabaseStore());
    window.show();
    QCoreApplication::processEvents();
    const QRect screen = window.screen()->availableGeometry();
    const std::pair<const char*, std::function<void()>> pages[] = {
        {"open", [&] { window.ShowOpenPage(); }},
        {"backup", [&] { window.ShowBackupPage(true); }},
        {"restore", [&] { window.ShowRestorePage(true); }},
    };
    for (const auto& [name, show] : pages) {
        SCOPED_TRACE(name);
        show();
        QCoreApplication::processEvents();
        // The frame is measured with its title bar and borders, after the events are handled, so
        // that the layout of the new page has taken effect.
        EXPECT_LE(window.frameGeometry().width(), screen.width());
        EXPECT_LE(window.frameGeometry().height(), screen.height());
    }
    const auto* journals = window.findChild<QComboBox*>("cxextlcbBackupDatabase");
    ASSERT_EQ(journals->count(), 1);
    // The shortened text alone could not tell two long paths apart, so the full path has to be in
    // the tooltip.
    EXPECT_EQ(journals->itemData(0, Qt::ToolTipRole).toString(), path);
    EXPECT_TRUE(journals->itemText(0).contains(QChar(0x2026)));  // elided in the middle
    const auto* backups = window.findChild<QComboBox*>("cxextlcbRecentBackup");
    ASSERT_EQ(backups->count(), 1);
    EXPECT_EQ(backups->itemData(0, Qt::ToolTipRole).toString(), archive);
    EXPECT_TRUE(backups->itemText(0).endsWith(".jebbackup"));
    EXPECT_TRUE(backups->itemText(0).contains(QChar(0x2026)));
    // Captions stay on one line and the menu button shows its text whole.
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == "Backup File:" || label->text() == "Restore To:") {
            EXPECT_FALSE(label->wordWrap()) << label->text().toStdString();
        }
    }
    const QPushButton* more = Button(window, "btnEntryMenu");
    EXPECT_GE(more->width(), more->fontMetrics().horizontalAdvance(more->text()));
    window.hide();
}

// A backup chosen from the menu reports its archive and goes back to where
// it came from, with the same journal, without signing in.
TEST_F(LoadDatabaseTest, MenuBackupEndsWhereItStarted) {
    const QString path = TDatabaseTestStore::CopyTo(Folder());
    TJovFileDataUtilsLogin().AddRecentDatabase(path);
    const TShownMessages messages;
    // The first tick starts the backup, the following ones wait while the progress page is up, and
    // the last checks where the window ended and cancels it.
    int stage = 0;
    QString archive;
    WhenShown([&](TfrmLoadDatabase& window) {
        if (stage == 0) {
            EXPECT_EQ(window.SelectedDatabase(), path);
            window.findChild<QAction*>("miBackupDatabase")->trigger();
            EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgBackup);
            // Read before the click, because the message at the end has to name this very file.
            archive = window.findChild<QLineEdit*>("cxteBackupFileName")->text();
            Button(window, "btnNext")->click();
            // Backup and restore are out of reach while it runs.
            EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgProgress);
            EXPECT_FALSE(Button(window, "btnEntryMenu")->isEnabled());
            stage = 1;
            return false;
        }
        if (window.ActivePage() == TfrmLoadDatabase::pgProgress)
            return false;
        EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgOpen);
        EXPECT_EQ(window.SelectedDatabase(), path);
        EXPECT_TRUE(Button(window, "btnEntryMenu")->isEnabled());
        window.SetModalResult(mrCancel);
        return true;
    });
    EXPECT_EQ(RunWindow({"tarnwick"}), mrCancel);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown.front().Text,
              QStringLiteral("The journal has been backed up to \"%1\".").arg(archive));
    EXPECT_TRUE(QFileInfo::exists(archive));
    // The journal was backed up without its password being asked for, and it must not have been
    // opened on the way.
    EXPECT_TRUE(dmTavrickDB()->DatabasePath().isEmpty());
}

TEST_F(LoadDatabaseTest, EscapeDoesWhatCancelDoes) {
    const QString path = TDatabaseTestStore::CopyTo(Folder());
    TJovFileDataUtilsLogin().AddRecentDatabase(path);
    const TShownMessages messages;
    WhenShown([&](TfrmLoadDatabase& window) {
        const std::pair<const char*, std::function<void()>> pages[] = {
            {"create", [&] { Button(window, "btnCreateNew")->click(); }},
            {"backup", [&] { window.findChild<QAction*>("miBackupDatabase")->trigger(); }},
            {"restore", [&] { window.findChild<QAction*>("miRestoreDatabase")->trigger(); }},
            {"import", [&] { window.ShowImportPage(); }},
        };
        // All four pages are visited within a single tick, each one opened from the open page and
        // left with Escape.
        for (const auto& [name, show] : pages) {
            SCOPED_TRACE(name);
            show();
            EXPECT_NE(window.ActivePage(), TfrmLoadDatabase::pgOpen);
            PressEscape(window);
            EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgOpen);
            EXPECT_TRUE(window.isVisible());
        }
        PressEscape(window);  // "E&xit" on the open page
        // No modal result is set here: the last Escape has to end the window by itself, and
        // RunWindow returning mrCancel shows that it did.
        return true;
    });
    EXPECT_EQ(RunWindow({"tarnwick"}), mrCancel);
    EXPECT_TRUE(messages.Shown.empty());
}

// A folder that cannot be written gives the system's reason (a parent that
// is a file fails for root too).
TEST_F(LoadDatabaseTest, FailedBackupAndRestoreSayWhy) {
    const QString path = TDatabaseTestStore::CopyTo(Folder());
    const QString blocker = Folder() + QStringLiteral("/file");
    // An ordinary file standing where a folder is needed. Making a folder below it fails with
    // ENOTDIR, whoever runs the test.
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString archive = Folder() + QStringLiteral("/Journal.jebbackup");
    // An empty file is enough, because the restore stops at its target folder before the contents
    // matter.
    QFile(archive).open(QIODevice::WriteOnly);
    const TShownMessages messages;
    // Never shown and not run with Execute: its buttons can be clicked all the same, and both
    // failures are reported before click returns, so the messages can be counted directly
    // afterwards.
    TfrmLoadDatabase window(*KibProgramDatabaseStore());
    window.ListDatabase(path, true);
    window.ShowBackupPage(true);
    window.findChild<QLineEdit*>("cxteBackupFileName")->setText(blocker + "/sub/x.jebbackup");
    Button(window, "btnNext")->click();
    window.ListBackupFile(archive, false);
    window.ShowRestorePage(true);
    window.findChild<QLineEdit*>("cxteRestoreFolder")->setText(blocker + "/restored");
    Button(window, "btnNext")->click();
    ASSERT_EQ(messages.Shown.size(), 2u);
    // Taken from the system and not written out here, as the wording may differ between systems
    // and languages.
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    EXPECT_EQ(messages.Shown[0].Text,
              QStringLiteral("Failed to back up journal.\r\n\r\n%1/sub: %2").arg(blocker, reason));
    EXPECT_EQ(
        messages.Shown[1].Text,
        QStringLiteral("Failed to restore journal.\r\n\r\n%1/restored: %2").arg(blocker, reason));
    EXPECT_EQ(window.ActivePage(), TfrmLoadDatabase::pgOpen);
}

TEST_F(LoadDatabaseTest, StoresBackupsAndLoginSettingsAreOwnerOnly) {
    // With this mask a plainly created file would come out as 0666 & ~022 = 0644 and a folder as
    // 0755. The 0600 and 0700 below therefore have to come from the program and cannot be owed to
    // a strict mask of the person running the test.
    const TUmask umask(022);
    // A new store in folders made for it.
    const QString store = Folder() + QStringLiteral("/new/sub/Journal.JOV");
    TQuietUi ui;
    TJovFileDataUtilsLogin login;
    TKibLoadDatabaseFlow flow(*KibProgramDatabaseStore(), login, ui);
    ASSERT_EQ(flow.CreateDatabase(store, QString(), false, false),
              TKibLoadDatabaseFlow::TCreateResult::Created)
        << ui.errors.join("\n").toStdString();
    KibProgramDatabaseStore()->CloseDatabase();
    EXPECT_EQ(FileMode(store), 0600);
    // Both levels are checked, because a folder made on the way to the last one needs the same
    // mode.
    EXPECT_EQ(FileMode(Folder() + "/new"), 0700);
    EXPECT_EQ(FileMode(Folder() + "/new/sub"), 0700);

    // Its backup, and the store restored from that.
    IPtr<IJebZipClass> zip;
    GetZipClass(zip);
    ASSERT_TRUE(zip);
    TKibDatabaseBackup backup(zip);
    TKibBackupOutcome outcome = TKibBackupOutcome::Failed;
    QString result;
    backup.SetOnFinished([&](TKibBackupOutcome o, const QString& r, const QString&) {
        outcome = o;
        result = r;
    });
    const QString archive = Folder() + QStringLiteral("/backups/Journal.jebbackup");
    ASSERT_TRUE(backup.StartBackup({0, store, archive, 0}));
    ASSERT_TRUE(backup.WaitForEnd(60000));
    ASSERT_EQ(outcome, TKibBackupOutcome::Done);
    EXPECT_EQ(FileMode(archive), 0600);
    EXPECT_EQ(FileMode(Folder() + "/backups"), 0700);
    ASSERT_TRUE(backup.StartRestore(archive, Folder() + QStringLiteral("/restored")));
    ASSERT_TRUE(backup.WaitForEnd(60000));
    ASSERT_EQ(outcome, TKibBackupOutcome::Done);
    EXPECT_EQ(FileMode(result), 0600);
    EXPECT_EQ(FileMode(Folder() + "/restored"), 0700);

    // The login settings with the remembered passwords, and after a save.
    const QString settings = TJovFileDataUtilsLogin().FileName();
    // The file must be absent so that the window creates it again. The window lives only inside
    // the braces, so the mode is read after it has closed.
    QFile::remove(settings);
    { const TfrmLoadDatabase window(*KibProgramDatabaseStore()); }
    EXPECT_EQ(FileMode(settings), 0600);
    TJovFileDataUtilsLogin().AddRecentDatabase(store);
    // Saving again must keep the mode, which a rewrite through a new file could lose.
    EXPECT_EQ(FileMode(settings), 0600);
}

// The schema tool writes the rows the program reads: its old store signs in
// without a password and is upgraded by the window; it reads the version
// of the program's stores.
TEST_F(LoadDatabaseTest, SchemaToolStoresOpenAndUpgradeInTheWindow) {
    const QString old = Folder() + QStringLiteral("/Old.JOV");
    // Runs the tool as a process of its own, so that nothing of the test's open modules takes part
    // in making the store.
    const QString made = RunTool(SchemaTool(), {"create", old, "--to", "9002"});
    ASSERT_FALSE(made.contains("exit")) << made.toStdString();
    EXPECT_EQ(RunTool(SchemaTool(), {"version", old}).trimmed(), "9002");
    EXPECT_FALSE(LannixRoot()->IsPasswordProtected(old));

    const TShownMessages messages;
    AnswerUpgrade(false);
    EXPECT_EQ(RunWindow({"tarnwick", old}), 1);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(dmTavrickDB()->Version(), kSchemaVersion);
    // Closed before the tool, which is another process, opens the same file to read the new
    // version.
    KibProgramDatabaseStore()->CloseDatabase();
    EXPECT_EQ(RunTool(SchemaTool(), {"version", old}).trimmed(), QString::number(kSchemaVersion));

    // A protected store of the program, with its password from the environment.
    const QString protectedStore = TDatabaseTestStore::CopyTo(Folder());
    // RunTool is not used here because this process needs its own environment. The password is set
    // for the child alone, so the test's own environment does not change.
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARNWICK_DB_PASSWORD", TDatabaseTestStore::kPassword);
    tool.setProcessEnvironment(environment);
    tool.start(SchemaTool(), {"version", protectedStore});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed(),
              QString::number(kSchemaVersion));
}

TEST_F(LoadDatabaseTest, ShowWithoutAFileManagerSaysSo) {
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    // An empty folder as the only entry of PATH means that no file manager can be found by name,
    // whatever is installed.
    qputenv("PATH", emptyPath.path().toUtf8());
    const TShownMessages messages;
    {
        TfrmLoadDatabase window(*KibProgramDatabaseStore());
        Button(window, "cxbtnRevealRestored")->click();
    }
    // Put back by hand, since TProgramState does not save PATH, and before the checks, since a
    // failing ASSERT leaves the test at once.
    qputenv("PATH", path);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_TRUE(messages.Shown.front().Text.startsWith("No file manager could open the folder"));
}

// A developer's tool, not a test: screenshots of every page for a person to
// look at, written only where TARNWICK_SHOTS_DIR says.
TEST_F(LoadDatabaseTest, ScreenshotsOfEveryPage) {
    if (ShotsFolder().isEmpty())
        GTEST_SKIP() << "TARNWICK_SHOTS_DIR not set";
    QString folder = Folder();
    // The long path shows in the pictures how the pages cope with it.
    while (folder.size() < 150)
        folder += QStringLiteral("/a-rather-long-folder-name");
    QDir().mkpath(folder);
    const QString path = TDatabaseTestStore::CopyTo(folder);
    TJovFileDataUtilsLogin().AddRecentDatabase(path);
    TfrmLoadDatabase window(*KibProgramDatabaseStore());
    window.show();
    const std::pair<const char*, std::function<void()>> pages[] = {
        {"page-open", [&] { window.ShowOpenPage(); }},
        {"page-create", [&] { window.ShowCreatePage(QString()); }},
        {"page-password", [&] { window.ShowPasswordPage(false); }},
        {"page-import", [&] { window.ShowImportPage(); }},
        {"page-backup", [&] { window.ShowBackupPage(true); }},
        {"page-restore", [&] { window.ShowRestorePage(true); }},
        {"page-progress", [&] { window.ShowProgressPage(false); }},
    };
    for (const auto& [name, show] : pages) {
        show();
        // Lets the page be laid out and painted before its picture is taken.
        QCoreApplication::processEvents();
        Grab(window, QString::fromLatin1(name));
    }
    // A real restore for the page that reports it.
    IPtr<IJebZipClass> zip;
    GetZipClass(zip);
    ASSERT_TRUE(zip);
    const QString archive = Folder() + QStringLiteral("/Journal.jebbackup");
    {
        // The braces end the backup object before the window starts its own restore from the
        // finished archive.
        TKibDatabaseBackup backup(zip);
        ASSERT_TRUE(backup.StartBackup({0, path, archive, 0}));
        ASSERT_TRUE(backup.WaitForEnd(60000));
    }
    window.ListBackupFile(archive, false);
    window.ShowRestorePage(true);
    window.findChild<QLineEdit*>("cxteRestoreFolder")->setText(folder + "/restored");
    Button(window, "btnNext")->click();
    const QDeadlineTimer deadline(60000);
    // Execute is not running here, so the test handles events itself, for up to 50 ms at a time,
    // until the restore reports its end. After 60 seconds it stops waiting, and the picture shows
    // whichever page is up.
    while (window.ActivePage() != TfrmLoadDatabase::pgRestoreDone && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Grab(window, QStringLiteral("page-restore-done"));
    TfrmKibWizardUpgradeDBTips wizard;
    wizard.show();
    QCoreApplication::processEvents();
    Grab(wizard, QStringLiteral("upgrade-tips"));
}
