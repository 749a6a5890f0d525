/*
 * Runs the online-storage wizard's data module, without its windows, against an FTP server on the
 * loopback address. Requests return at once and report later through callbacks, which the fixture
 * collects into lists, so a test starts a request, pumps events until a list grows, and then
 * checks the state. One server is shared by the whole suite, while the module and the task manager
 * are new for each test. The tests cover moving through folders, failures and cancels, the check
 * of the web address, and saving accounts in a real store.
 */
#include "FbDatabase.h"
#include "FtpPeer.h"
#include "FtpTaskManager.h"
#include "KibDataOnlineStorageWizard.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskError.h"
#include "LannixTestStore.h"
#include "StoreModule.h"
#include "TestHttpServer.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

namespace {

struct TShownError {
    uint8_t Kind = 0;
    QString Text;
};

// Holds the shared server and, for each test, a module set up with a working account. A test that
// wants a failure changes single fields of Account before its request.
class OnlineStoragePeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { peer_ = new FtpPeer(false); }
    static void TearDownTestSuite() {
        delete peer_;
        peer_ = nullptr;
    }

    void SetUp() override {
        (void)EnsureWidgetTestApp();
        // The server is started once in SetUpTestSuite, where no test is running yet, so each test
        // checks for itself that there is a port to connect to.
        ASSERT_GT(peer_->Port(), 0) << "the FTP peer did not start";
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Kordel.dll"));
        // Installed before the module makes its first request, because the FTP work runs through
        // this task manager.
        InstallFtpTaskManager();
        module_ = std::make_unique<TdmOnlineStorageWizard>();
        module_->Account.HostName = QStringLiteral("ftp://127.0.0.1");
        module_->Account.Port = peer_->Port();
        module_->Account.Username = QStringLiteral("tarn");
        module_->Account.Password = QStringLiteral("secret");
        // The callbacks capture the fixture and run while events are pumped, so the lists change
        // only inside ProcessEventsUntil or during a direct call to the module.
        module_->OnError = [this](uint8_t kind, const QString& text) {
            Errors.push_back({kind, text});
        };
        module_->OnProgress = [this](const QString& text) { Progress.append(text); };
        module_->OnRemotePathChanged = [this](const QString& path) { Paths.append(path); };
        module_->OnWebURLVerified = [this] { ++Verified; };
        module_->ShowErrorDetails = [this](IKibRoTaskError& error) {
            Details.append(error.GetText());
        };
    }
    void TearDown() override {
        // The module goes first, as it holds callbacks into this fixture and works through the
        // task manager that is removed next.
        module_.reset();
        SetdmRoTaskManager(nullptr);
        ResetProgramState();
    }

    // Lists the current folder and waits for its end.
    bool List() {
        // Counts are taken before the request, so that reports left from earlier calls do not end
        // the wait. The result is true only if a new path was reported; an error ends the wait
        // too, but gives false, as does a timeout.
        const qsizetype paths = Paths.size();
        const size_t errors = Errors.size();
        module_->RequestFolderList();
        return ProcessEventsUntil([&] { return Paths.size() > paths || Errors.size() > errors; }) &&
               Paths.size() > paths;
    }

    // The rows of the folder listing: display names, the current folder first.
    QStringList Rows() {
        QStringList rows;
        // Goes by row index instead of stepping through the set, so the row that Focus made
        // current is not needed here.
        TClientDataSet& d = module_->cdsFTPDirListDisplay;
        for (int row = 0; row < d.RecordCount(); ++row)
            rows.append(d.ValueAt(row, d.FieldIndex(QStringLiteral("DisplayName"))).toString());
        return rows;
    }

    bool Focus(const QString& name) {
        // Makes the row current that OpenFolder will act on. It searches DirName, the folder's
        // real name, whereas Rows returns the display names.
        return module_->cdsFTPDirListDisplay.Locate(QStringLiteral("DirName"), name);
    }

    static FtpPeer* peer_;
    std::unique_ptr<TdmOnlineStorageWizard> module_;
    std::vector<TShownError> Errors;
    QStringList Progress;
    QStringList Paths;
    QStringList Details;
    int Verified = 0;
};
FtpPeer* OnlineStoragePeerTest::peer_ = nullptr;

TEST_F(OnlineStoragePeerTest, ListsOpensAndGoesUp) {
    ASSERT_TRUE(List()) << (Errors.empty() ? "" : Errors.front().Text.toStdString());
    // Folders are ordered without regard to case: by plain character codes "Zeta" would come
    // before "blog". The default entry stays in front.
    EXPECT_EQ(Rows(), (QStringList{":: Default ::", "blog", "photos", "Zeta"}));
    EXPECT_EQ(Progress, (QStringList{"Connecting to FTP server...", "FTP server connected.",
                                     "Retrieving FTP storage folders..."}));
    EXPECT_EQ(module_->BusyState, 0);
    EXPECT_TRUE(module_->IsAtRoot());
    EXPECT_FALSE(module_->GoUp()) << "nothing above the root";

    ASSERT_TRUE(Focus(QStringLiteral("photos")));
    // OpenFolder only starts the listing, so its end is seen by the number of reported paths
    // rising above this count.
    const qsizetype before = Paths.size();
    ASSERT_TRUE(module_->OpenFolder());
    ASSERT_TRUE(ProcessEventsUntil([&] { return Paths.size() > before; }));
    EXPECT_EQ(module_->Account.RemotePath, "/photos/");
    EXPECT_EQ(Paths.back(), "ftp://127.0.0.1/photos/");
    EXPECT_EQ(Rows(), (QStringList{":: Default ::", "2026", "old"}));
    // The raw list marks the current folder's own row with type 0, and its DirName is the folder
    // just opened.
    EXPECT_EQ(module_->cdsFTPDirList.Lookup(QStringLiteral("Type"), 0, QStringLiteral("DirName"))
                  .toString(),
              "photos");

    // One folder down, Go Up and the current-folder row both lead to "/".
    for (const bool goUp : {true, false}) {
        SCOPED_TRACE(goUp ? "Go Up" : "current-folder row");
        // The first pass starts in /photos/, where the steps above ended. It leads back to "/", so
        // the second pass has to go down again before it can go up.
        if (module_->IsAtRoot()) {
            ASSERT_TRUE(Focus(QStringLiteral("photos")));
            ASSERT_TRUE(module_->OpenFolder());
            // Waiting for the idle state as well keeps the next request from starting while this
            // listing is still under way.
            ASSERT_TRUE(ProcessEventsUntil(
                [&] { return !module_->IsAtRoot() && module_->BusyState == 0; }));
        }
        const qsizetype shown = Paths.size();
        if (goUp) {
            ASSERT_TRUE(module_->GoUp());
        } else {
            // The first row stands for the current folder, and opening it leads to the parent,
            // just as GoUp does.
            module_->cdsFTPDirListDisplay.First();
            ASSERT_TRUE(module_->OpenFolder());
        }
        ASSERT_TRUE(ProcessEventsUntil([&] { return Paths.size() > shown; }));
        EXPECT_EQ(module_->Account.RemotePath, "/");
        EXPECT_EQ(Rows().size(), 4);
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(OnlineStoragePeerTest, FailedListingsGiveTheirKind) {
    // A port on which nothing listens, so the connection is refused by this machine and the case
    // needs no outside network.
    const int closedPort = UnusedLoopbackPort();
    // Each row spoils one thing, the password, the port or the folder, and keeps the other two
    // valid, so the reported kind can only come from that one.
    struct TCase {
        const char* Name;
        const char* Password;
        int Port;
        const char* Folder;
        uint8_t Kind;
        const char* Text;
    } const cases[] = {
        {"wrong password", "wrong", peer_->Port(), "/", KibOnlineStorageError::LoginFailed,
         "Login failed. Please check your username and password."},
        {"nobody listens", "secret", closedPort, "/", KibOnlineStorageError::ConnectionFailed,
         "Connection to the FTP server failed. This may be due to no Internet connection, wrong "
         "FTP server host name or FTP port number."},
        {"missing folder", "secret", peer_->Port(), "/no/such/",
         KibOnlineStorageError::ListingFailed, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both lists are emptied for each case, since the checks below expect exact counts.
        // Progress is left to grow, so the last check of the test covers all three cases.
        Errors.clear();
        Details.clear();
        module_->Account.Password = QString::fromLatin1(c.Password);
        module_->Account.Port = c.Port;
        module_->Account.RemotePath = QString::fromLatin1(c.Folder);
        EXPECT_FALSE(List());
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors.front().Kind, c.Kind);
        EXPECT_EQ(Errors.front().Text, QString::fromLatin1(c.Text));
        // A failed listing has no text of its own: the task's error object goes to
        // ShowErrorDetails instead. The other two kinds carry a fixed text and show no details.
        EXPECT_EQ(Details.size(), c.Kind == KibOnlineStorageError::ListingFailed ? 1 : 0);
        EXPECT_EQ(module_->BusyState, 0);
        // After a failure not even the default entry is listed.
        EXPECT_EQ(Rows().size(), 0);
    }
    EXPECT_FALSE(Progress.contains(QStringLiteral("secret")));
}

TEST_F(OnlineStoragePeerTest, CancelledListingEndsWithoutAMessage) {
    module_->RequestFolderList();
    module_->CancelFolderList();
    // Whether the cancel came in time or not, the listing ends quietly.
    ASSERT_TRUE(ProcessEventsUntil([&] { return module_->BusyState == 0 || !Paths.isEmpty(); }));
    // The condition is never true, so this simply pumps events for 300 ms, giving a late error the
    // chance to arrive before the list is checked.
    ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(OnlineStoragePeerTest, WebURLIsVerifiedThroughAProbeFile) {
    module_->Account.RemotePath = QStringLiteral("/photos/");
    // The peer serves the same directory tree over HTTP, so /photos/ on the web is the folder that
    // FTP calls /photos/.
    const QString web = QStringLiteral("http://127.0.0.1:%1").arg(peer_->HttpPort());
    module_->Account.URL = web + QStringLiteral("/photos/");
    module_->VerifyWebURL();
    // The state is 2 as soon as the call returns, while the check itself still runs; it falls back
    // to 0 with the report.
    EXPECT_EQ(module_->BusyState, 2);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Verified > 0 || !Errors.empty(); }));
    EXPECT_EQ(Verified, 1);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(module_->BusyState, 0);
    // Looks at the server's directory on disk, not through FTP, so a probe left behind would show
    // up next to readme.txt.
    EXPECT_EQ(QDir(peer_->Root() + QStringLiteral("/photos")).entryList(QDir::Files),
              QStringList{"readme.txt"})
        << "the probe is removed";

    // A URL that maps another folder is refused.
    module_->Account.URL = web + QStringLiteral("/blog/");
    module_->VerifyWebURL();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Errors.empty(); }));
    EXPECT_EQ(Errors.front().Kind, KibOnlineStorageError::VerifyFailed);
    EXPECT_EQ(Errors.front().Text, "Verification failed. Please check your web URL.");
    EXPECT_EQ(Verified, 1);

    // After a cancel, whatever report comes is the cancel, without text.
    Errors.clear();
    module_->Account.URL = web + QStringLiteral("/photos/");
    module_->VerifyWebURL();
    module_->CancelVerification();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Errors.empty(); }));
    EXPECT_EQ(Errors.front().Kind, KibOnlineStorageError::VerifyCancelled);
    EXPECT_TRUE(Errors.front().Text.isEmpty());
    EXPECT_EQ(Verified, 1);
}

// The accounts in a real store, passwords enciphered there.
TEST_F(OnlineStoragePeerTest, AccountsAreSavedWithTheirFoldersAndDeleted) {
    QTemporaryDir folder;
    QString path;
    auto database = StoreModuleOver(folder.path(), path);
    ASSERT_EQ(database->Login(path, QString::fromLatin1(TLannixTestStore::kPassword), false), 0);
    SetdmTavrickDB(std::move(database));

    // Listed first because the folders shown are what gets saved with the account: the default one
    // and the three below the root.
    ASSERT_TRUE(List());
    module_->AddingAccount = true;
    module_->SetName(QStringLiteral("Home server"));
    module_->SetURL(QStringLiteral("http://127.0.0.1/"));
    ASSERT_TRUE(module_->SaveFTPAccount());
    const int32_t id = module_->GetFTPAccountId();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(module_->IsNewAccountSaved());

    const auto folders = [&] {
        // Each call runs a new query, so it sees what the store holds at that moment. Names are
        // trimmed, which keeps padding from the column out of the comparison.
        TFbQuery f(dmTavrickDB()->Connection());
        f.SetSQL(
            QStringLiteral("select CVKDFD_NAME, CVKDFD_IS_ROOT from JEB_VKD_FTP_DIR where "
                           "CVKDFD_CVKDF_ID = :ID order by CVKDFD_NAME"));
        f.SetParam(QStringLiteral("ID"), id);
        f.Open();
        QStringList rows;
        for (; !f.Eof(); f.Next())
            rows.append(f.Field(0).toString().trimmed() + u':' + f.Field(1).toString());
        return rows;
    };
    // The default folder under the name the storage lists and the triggers read.
    const QStringList saved{"VEY_DEFAULT_ALBUM:Y", "Zeta:N", "blog:N", "photos:N"};
    EXPECT_EQ(folders(), saved);
    {
        // An older save's spelling becomes that name when the account is saved again.
        TFbConnection& connection = dmTavrickDB()->Connection();
        connection.ExecuteImmediate(
            QStringLiteral("update JEB_VKD_FTP_DIR set CVKDFD_NAME = 'JEB_VEY_DEFAULT_ALBUM' where "
                           "CVKDFD_IS_ROOT = 'Y'"));
        connection.Transaction().Commit();
        // Saving again must update the account in place: the id stays the same, and the folder
        // rows are equal to the first save, with no second default folder.
        ASSERT_TRUE(module_->SaveFTPAccount());
        EXPECT_EQ(module_->GetFTPAccountId(), id);
        EXPECT_EQ(folders(), saved);
    }
    {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(QStringLiteral("select CVKDF_PASSWORD from JEB_VKD_FTP where CVKDF_ID = :ID"));
        q.SetParam(QStringLiteral("ID"), id);
        q.Open();
        ASSERT_FALSE(q.Eof());
        // The column must hold something, yet not the readable password. That it can be turned
        // back is shown below, where another module reads "secret".
        EXPECT_FALSE(q.Field(0).toString().isEmpty());
        EXPECT_FALSE(q.Field(0).toString().contains(QStringLiteral("secret")));
    }

    // A second module that shares no fields with the first, so whatever it knows about the account
    // has come out of the store.
    TdmOnlineStorageWizard other(nullptr);
    other.LoadAll();
    ASSERT_TRUE(other.HasFTPAccounts());
    ASSERT_TRUE(other.FocusFTPAccount(id));
    const TVeyUIFTPInfoRec read = other.GetFocusedFTPAccount();
    EXPECT_EQ(read.Name, "Home server");
    EXPECT_EQ(read.Password, "secret");
    EXPECT_EQ(read.RemotePath, "/");
    EXPECT_EQ(read.Port, peer_->Port());
    QString message;
    // With id 0 the name is checked as for a new account, so the stored "Home server" counts as
    // taken, even in other letter case. With the account's own id the same name passes.
    other.Account.Id = 0;
    EXPECT_FALSE(other.ValidateAccountName(QStringLiteral("HOME SERVER"), message));
    EXPECT_EQ(message, "This FTP Account Name has already existed. Please enter a different name.");
    other.Account.Id = id;
    EXPECT_TRUE(other.ValidateAccountName(QStringLiteral("Home server"), message))
        << "the edited account keeps its own name";

    ASSERT_TRUE(other.DeleteFocusedFTPAccount());
    EXPECT_FALSE(other.HasFTPAccounts());
    // A third module reads the store anew, which shows that the account is gone there and not just
    // from the lists of the module that deleted it.
    TdmOnlineStorageWizard again(nullptr);
    again.LoadAll();
    EXPECT_FALSE(again.HasFTPAccounts());
    // This store belongs to the test alone and lies in a local directory that is removed when the
    // body ends, before TearDown runs, so the database is let go here.
    SetdmTavrickDB(nullptr);
}

}  // namespace
