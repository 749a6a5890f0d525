// The web album account wizard over the loopback album service: each
// authorization method from a new account to its stored albums, with the
// whole request transcript; the refusals, the cancel and the empty list; a
// photo shared to a stored album.

#include "AlbumsPeer.h"
#include "DataSet.h"
#include "FbDatabase.h"
#include "FtpTaskManager.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskPhotoServices.h"
#include "KibWizardFTPAccountSetup.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixPhotoIntf.h"
#include "LannixTestStore.h"
#include "StoreModule.h"
#include "TestProgramState.h"
#include "TestWait.h"
#include "TestWidgetApp.h"
#include "VeyPhotoManagerIntf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <QAction>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTreeWidget>
#include <mutex>
#include <tuple>

namespace {

// Kept in a function static because a Qt message handler is a plain function pointer and cannot
// reach the fixture. Every access takes LogLock.
QStringList& LogLines() {
    static QStringList lines;
    return lines;
}

std::mutex& LogLock() {
    static std::mutex lock;
    return lock;
}

// Qt may call a message handler from any thread, hence the lock. The text is only collected and
// not passed to the previous handler, so these messages do not reach the console during a test.
void KeepLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    std::lock_guard guard(LogLock());
    LogLines().append(text);
}

// Sets up the program's global modules around a temporary store, a temporary configuration folder
// and the album service, so that the wizard runs as it does in the program. Whatever SetUp
// installs is global to the process and has to be taken back in TearDown.
class WebAlbumAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        // Without a port there is nothing to talk to; the fatal failure keeps the test body from
        // running.
        ASSERT_GT(peer_.Port(), 0) << "the album service did not start";
        // A null value stands for a variable that was not set, and TearDown then unsets it again
        // instead of setting it empty.
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        // Has to follow the change of XDG_CONFIG_HOME, which decides where the provider file is
        // written and looked for.
        peer_.WriteProviders();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        (void)LoadServiceLibrary(QStringLiteral("Kordel.dll"));
        // Fills path_ with the store's file, which the sign-in on the next line needs.
        auto database = StoreModuleOver(folder_.path(), path_);
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        // The module becomes the global one after its sign-in succeeded; the task manager and the
        // album modules are installed after it.
        SetdmTavrickDB(std::move(database));
        InstallFtpTaskManager();
        SetdmPhotoAlbum(std::make_unique<TdmPhotoAlbum>());
        SetdmImageUploadMethod(std::make_unique<TdmImageUploadMethod>());
        // Message boxes are answered without a user, and their texts land in Shown, where the
        // tests look for them.
        AnswerMessagesYes(Shown);
        // The user grants access in the browser: the page is visited.
        TfrmKibWizardFTPAccountSetup::SetAddressOpener([this](const QString& address) {
            // The address is recorded in either case, but with grant_ off nobody visits the page.
            // The call to curl blocks until the page was fetched, so a grant is registered at the
            // service before the wizard goes on.
            Opened.append(address);
            if (grant_)
                (void)QProcess::execute(QStringLiteral("curl"),
                                        {QStringLiteral("-s"), QStringLiteral("-o"),
                                         QStringLiteral("/dev/null"), address});
        });
        {
            std::lock_guard guard(LogLock());
            LogLines().clear();
        }
        previousHandler_ = qInstallMessageHandler(KeepLog);
    }
    void TearDown() override {
        // The handler is null when SetUp stopped before installing its own, and a null handler
        // gives back Qt's default.
        qInstallMessageHandler(previousHandler_);
        // The opener captures the fixture, so it must be gone before the fixture is.
        TfrmKibWizardFTPAccountSetup::SetAddressOpener({});
        SetKibMessageAnswerHook({});
        // The modules go in the reverse order of their installation, with the database last, after
        // those installed over it.
        SetdmImageUploadMethod(nullptr);
        SetdmPhotoAlbum(nullptr);
        SetdmRoTaskManager(nullptr);
        SetdmTavrickDB(nullptr);
        ResetProgramState();
        if (oldConfig_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig_);
    }

    // Keeps the event loop running while it waits, since the wizard's requests are answered
    // through events. It gives false if the page does not come up in time.
    static bool WaitForPage(TfrmKibWizardFTPAccountSetup& wizard, int page) {
        return ProcessEventsUntil([&] { return wizard.IsCurrentPage(page); });
    }
    static QString Title(TfrmKibWizardFTPAccountSetup& wizard) {
        return wizard.lblPageMainTitle()->text();
    }
    // The name must match one row exactly. Choosing the row is enough; the page is left by the
    // caller's GoNext.
    static void ChooseProvider(TfrmKibWizardFTPAccountSetup& wizard, const QString& name) {
        const QList<QTreeWidgetItem*> rows = wizard.lstProviders->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        wizard.lstProviders->setCurrentItem(rows.front());
    }
    // Fills the three fields and does not press Next, so a test can change one of them first.
    static void Details(TfrmKibWizardFTPAccountSetup& wizard, const QString& name,
                        const QString& user, const QString& password) {
        wizard.edtAccountName->setText(name);
        wizard.edtUserName->setText(user);
        wizard.edtPassword->setText(password);
    }
    // Reads over the program's own connection. No row and a null value both give an empty string,
    // so a check for an expected value fails in either case.
    static QString Scalar(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Open();
        return q.Eof() ? QString() : q.Field(0).toString();
    }
    // Keeps the order of the rows; queries that may return more than one need an order by to be
    // compared as a list.
    static QStringList Column(const QString& sql) {
        QStringList values;
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Open();
        for (; !q.Eof(); q.Next())
            values.append(q.Field(0).toString());
        return values;
    }
    // Alice's token account added through the wizard; answers its id.
    static int32_t AddAliceAccount(const QString& provider = QStringLiteral("Token Albums")) {
        // Works for any provider that takes credentials; the browser provider would need its
        // authorization pages as well. The wizard is gone on return, the account stays in the
        // store, and the requests made here stay in the transcript until the caller clears it.
        TfrmKibWizardFTPAccountSetup wizard;
        wizard.Start(0);
        ChooseProvider(wizard, provider);
        wizard.GoNext();
        Details(wizard, QStringLiteral("Alice"), QStringLiteral("alice"), QStringLiteral("secret"));
        wizard.GoNext();
        // Reaching the backup page is the sign that the account was stored. Zero tells the caller
        // that it was not.
        return WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsBackupPhotoSkipOrNext)
                   ? wizard.AccountId()
                   : 0;
    }
    // A photo of its own bytes in the store; answers its id.
    static int32_t StorePhoto(QByteArray& picture) {
        IPtr<IVeyDBTaskPhoto> photos;
        LannixRoot()->GetPhoto(photos.put());
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The buffer writes straight into the caller's array, so the caller holds the very bytes
        // that were stored and can compare them with what the service received.
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        TJovPhotoInfoRec info;
        info.Name = QStringLiteral("Harbour");
        info.Photo = picture;
        info.Thumbnail = picture;
        info.Format = QStringLiteral("png");
        // The hash is the SHA-1 of the picture in upper-case hex. The service reports the same
        // digest in lower case, which the sharing test computes separately.
        info.Hash = QString::fromLatin1(
            QCryptographicHash::hash(picture, QCryptographicHash::Sha1).toHex().toUpper());
        TJovExecResultRec saved;
        uint8_t flag = 0;
        photos->SavePhoto(1, info, saved, 0, flag);
        // SavePhoto writes the new id into the record it is given; a failed save is turned into 0.
        return saved.Result == 0 ? info.PhotoId : 0;
    }
    // Gives one line per stored album, the service's id and then the name, as in "a1 Holiday". The
    // order is by the service's id, so the list can be compared as a whole.
    static QStringList AlbumRows(int32_t account) {
        return Column(QStringLiteral("select CVKDWPAB_ALBUM_ID || ' ' || CVKDWPAB_NAME from "
                                     "JEB_VKD_WEB_PHOTO_ALBUM where CVKDWPAB_CVKDWPA_ID = %1 "
                                     "order by CVKDWPAB_ALBUM_ID")
                          .arg(account));
    }

    static void Execute(const QString& sql) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(sql);
        q.Execute();
        // The photo manager works in a database session of its own, so rows have to be committed
        // before it can see them. Retaining keeps the transaction open for the program's next
        // statements.
        dmTavrickDB()->Connection().Transaction().CommitRetaining();
    }
    // The blog library's own photo manager, as it binds one, over this store.
    class PhotoManager {
    public:
        // If binding fails, manager_ stays null and Bound gives false; each test asserts on that
        // before it starts anything.
        PhotoManager() {
            BindLibraryInterface(manager_, QStringLiteral("Kordel.dll"),
                                 QStringLiteral("GetPhotoManager"), IVeyPhotoManagerIntf::IID);
            if (!manager_)
                return;
            manager_->SetDatabaseSession(DatabaseToken());
            // The lock lets the report come from another thread than the one that waits for it.
            manager_->SetOnUploadComplete([this](const TVeyPMBlogUploadPhotoCompleteRec& r) {
                std::lock_guard guard(lock_);
                done_.append(r);
            });
        }
        // Finish has to come before the members are destroyed, because the callback writes into
        // done_ under lock_.
        ~PhotoManager() {
            if (manager_)
                manager_->Finish();
        }
        [[nodiscard]] bool Bound() const { return static_cast<bool>(manager_); }
        [[nodiscard]] IVeyPhotoManagerIntf* Manager() const { return manager_.get(); }
        // Picture 7 of article 5 in the blog list's storage.
        void Start(int32_t task, int32_t blogList, const QString& file,
                   const TVeyPMSelectedAlbumRec& album = {}) {
            // The picture row names photo entry 12 as its source, and the report comes back under
            // the picture's id, 7. With the album left at its default the target comes from the
            // blog list's stored album; a test that passes an album gives blog list 0 instead.
            TVeyPMBlogPostUploadPhotoRec request;
            request.Header.TaskID = task;
            request.ArticleId = 5;
            request.BlogListId = blogList;
            request.Album = album;
            request.Photos = {{12, file, 0, {}}};
            request.Varieties = {{7, 12, 0, 0, 0, 0}};
            (void)manager_->UploadBlogPostPhotos(request);
        }
        TVeyPMBlogUploadPhotoCompleteRec Wait() {
            // The condition takes the lock for each look and gives it back, so a report can be
            // added between two looks.
            const bool reported = ProcessEventsUntil([this] {
                std::lock_guard guard(lock_);
                return !done_.isEmpty();
            });
            // Taken after the waiting is over: std::mutex is not recursive, and holding it earlier
            // would block the condition above and the callback.
            std::lock_guard guard(lock_);
            EXPECT_TRUE(reported);
            // One upload gives one report. An empty record is returned after a timeout, since
            // taking from an empty list is not allowed.
            EXPECT_LE(done_.size(), 1);
            return done_.isEmpty() ? TVeyPMBlogUploadPhotoCompleteRec{} : done_.takeFirst();
        }
        TVeyPMBlogUploadPhotoCompleteRec Upload(int32_t task, int32_t blogList,
                                                const QString& file) {
            Start(task, blogList, file);
            return Wait();
        }

    private:
        IPtr<IVeyPhotoManagerIntf> manager_;
        std::mutex lock_;
        QList<TVeyPMBlogUploadPhotoCompleteRec> done_;
    };

    // Declared first, so the service is already running when SetUp begins and is stopped after the
    // other members are gone.
    AlbumsPeer peer_;
    QTemporaryDir config_;
    QTemporaryDir folder_;
    QByteArray oldConfig_;
    QString path_;
    // Texts of the message boxes shown so far. Tests clear it before a step whose messages they
    // count.
    QStringList Shown;
    // Addresses the wizard wanted opened in a browser, in order.
    QStringList Opened;
    // Whether the simulated user visits the authorization page. Turning it off leaves the ticket
    // without a grant.
    bool grant_ = true;
    QtMessageHandler previousHandler_ = nullptr;
};

// Method 3: a wrong password is refused and corrected; the token brings the
// albums (the default one shown ":: Default ::"), the group and the homepage.
TEST_F(WebAlbumAccountTest, ATokenAccountIsStoredWithItsAlbumsGroupAndHomepage) {
    TfrmKibWizardFTPAccountSetup wizard;
    wizard.Start(0);
    EXPECT_EQ(Title(wizard), "Supported Service Provider");
    EXPECT_FALSE(wizard.acBack()->isEnabled()) << "mode 0 has no way back";
    // Three rows for the three sections that the peer wrote into the provider file.
    ASSERT_EQ(wizard.lstProviders->topLevelItemCount(), 3);
    ChooseProvider(wizard, QStringLiteral("Token Albums"));
    wizard.GoNext();
    ASSERT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceInfo));
    EXPECT_TRUE(wizard.pnlCredentials->isVisibleTo(&wizard));
    Details(wizard, QStringLiteral("My Photos"), QStringLiteral("alice"), QStringLiteral("wrong"));
    wizard.GoNext();
    // The refusal arrives as an answer to a request, so its message has to be waited for before
    // the page is checked.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return Shown.contains(QStringLiteral("The user name or password is wrong.")); }));
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceInfo));
    // The account is stored only after the service accepted the user, so a refused attempt leaves
    // no id.
    EXPECT_EQ(wizard.AccountId(), 0);

    // Only the password is typed again; the account name and user name must have survived the trip
    // through the progress page.
    wizard.edtPassword->setText(QStringLiteral("secret"));
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsBackupPhotoSkipOrNext));
    EXPECT_EQ(Title(wizard), "Back Up Photos");
    EXPECT_TRUE(wizard.GetAccountSaved());
    const int32_t id = wizard.AccountId();

    // The refused attempt stops at the token request. The accepted one goes on to the albums with
    // the token in the authorization part and an empty body.
    EXPECT_EQ(
        peer_.Transcript(),
        (QStringList{
            QStringLiteral("POST /api/token {\"password\":\"wrong\",\"username\":\"alice\"}"),
            QStringLiteral("POST /api/token {\"password\":\"secret\",\"username\":\"alice\"}"),
            QStringLiteral("POST /api/albums Bearer tok-alice {}")}));
    // Joined into one text to compare a whole row at once. Host 13 and method 3 are those of Token
    // Albums in the provider file; the user id and the homepage come from the service, as the
    // homepage differs from the one in that file.
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDWPA_NAME || '|' || CVKDWPA_HOST_ID || '|' || "
                                    "CVKDWPA_AUTH_METHOD || '|' || CVKDWPA_USERID || '|' || "
                                    "CVKDWPA_HOMEPAGE from JEB_VKD_WEB_PHOTO_ACC where "
                                    "CVKDWPA_ID = %1")
                         .arg(id)),
              QStringLiteral("My Photos|13|3|u-100|%1/alice/holiday").arg(peer_.Base()));
    // The secrets are enciphered in the store, and read back in the clear.
    const QString storedToken =
        Scalar(QStringLiteral("select CVKDWPA_TOKEN from JEB_VKD_WEB_PHOTO_ACC where "
                              "CVKDWPA_ID = %1")
                   .arg(id));
    // Checked first, because an empty column would also differ from the token and let the next
    // check pass.
    EXPECT_FALSE(storedToken.isEmpty());
    EXPECT_NE(storedToken, "tok-alice");
    EXPECT_NE(Scalar(QStringLiteral("select CVKDWPA_PASSWORD from JEB_VKD_WEB_PHOTO_ACC where "
                                    "CVKDWPA_ID = %1")
                         .arg(id)),
              "secret");
    // The storage interface deciphers on reading, so the same two columns now give the plain
    // values.
    IPtr<ILannixOnlineStorage> storage;
    LannixRoot()->GetOnlineStorage(storage.put());
    TVeyPhotoServiceAccountRec read;
    TJovExecResultRec result;
    storage->ReadPhotoServiceAccount(id, read, result);
    EXPECT_EQ(read.Token, "tok-alice");
    EXPECT_EQ(read.Password, "secret");
    // The default album is stored under a fixed marker as both id and name. The wizard turns the
    // marker into ":: Default ::" for display, which the list further down shows.
    EXPECT_EQ(AlbumRows(id),
              (QStringList{QStringLiteral("VEY_DEFAULT_ALBUM VEY_DEFAULT_ALBUM"),
                           QStringLiteral("a1 Holiday"), QStringLiteral("a2 Pier & Sea")}));
    // The group keeps the service's id, not its name.
    EXPECT_EQ(Column(QStringLiteral("select CVKDWPG_GROUP_ID || ' ' || CVKDWPG_NAME from "
                                    "JEB_VKD_WEB_PHOTO_GROUP where CVKDWPG_CVKDWPA_ID = %1")
                         .arg(id)),
              QStringList{QStringLiteral("g1 Friends")});

    // Skip goes to the list of albums; Finish closes with OK.
    wizard.acCancelExecute();
    ASSERT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsPhotoAlbumList));
    QStringList shown;
    for (int i = 0; i < wizard.lstAlbums->topLevelItemCount(); ++i)
        shown.append(wizard.lstAlbums->topLevelItem(i)->text(0));
    EXPECT_EQ(shown, (QStringList{QStringLiteral(":: Default ::"), QStringLiteral("Holiday"),
                                  QStringLiteral("Pier & Sea")}));
    wizard.GoNext();
    EXPECT_EQ(wizard.ModalResult(), mrOk);

    // Held to the end of the test, because other threads may still log while the list is read.
    std::lock_guard guard(LogLock());
    // Neither the password nor the token may appear in any message logged since SetUp.
    for (const QString& line : std::as_const(LogLines())) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("tok-alice"))) << line.toStdString();
    }
}

// Method 1: the authorization page is opened and visited; a token is asked
// for only then. Before the grant the service refuses with 110's fixed text.
TEST_F(WebAlbumAccountTest, ABrowserAccountIsAuthorizedThroughThePageTheUserVisits) {
    TfrmKibWizardFTPAccountSetup wizard;
    // Mode 1 opens with a choice between adding and configuring, so it has one page more than mode
    // 0 and the provider page has a way back.
    wizard.Start(1);
    EXPECT_FALSE(wizard.rbConfigureAccount->parentWidget()->isEnabled())
        << "no account is stored yet";
    wizard.GoNext();
    ASSERT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceType));
    EXPECT_TRUE(wizard.acBack()->isEnabled());
    ChooseProvider(wizard, QStringLiteral("Browser Albums"));
    wizard.GoNext();
    EXPECT_FALSE(wizard.pnlCredentials->isVisibleTo(&wizard));
    // The name carries markup on purpose. The label on the next page must show it escaped, or the
    // text would be taken as formatting.
    wizard.edtAccountName->setText(QStringLiteral("Web <b>one</b>"));
    wizard.GoNext();
    ASSERT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsAuthorization));
    EXPECT_TRUE(wizard.lblAuthorization->text().contains(QStringLiteral("Web &lt;b&gt;one")));

    // The page is opened but not visited, so ticket T1 never gets its grant and the token request
    // for it is refused.
    grant_ = false;
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsCompleteAuthorize));
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0], peer_.Base() + QStringLiteral("/grant?ticket=T1"));
    wizard.GoNext();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Shown.isEmpty(); }));
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Due to authorization failure")))
        << Shown[0].toStdString();
    // The wizard returns to the authorization step and not to the details, so the user can simply
    // try again.
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsAuthorization));

    grant_ = true;
    // Trying again asks for a new ticket, T2. The transcript below therefore shows two authorize
    // requests but a single grant, and the token is issued for T2.
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsCompleteAuthorize));
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsBackupPhotoSkipOrNext));
    EXPECT_EQ(peer_.Transcript(),
              (QStringList{QStringLiteral("POST /api/authorize {}"),
                           QStringLiteral("POST /api/token {\"ticket\":\"T1\"}"),
                           QStringLiteral("POST /api/authorize {}"),
                           QStringLiteral("GET /grant?ticket=T2"),
                           QStringLiteral("POST /api/token {\"ticket\":\"T2\"}"),
                           QStringLiteral("POST /api/albums Bearer tok-alice {}")}));
    // In SQL a null operand makes the whole concatenation null. The browser account has no user
    // name, so coalesce puts a word in its place.
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDWPA_AUTH_METHOD || '|' || "
                                    "coalesce(CVKDWPA_USERNAME, 'none') from "
                                    "JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_ID = %1")
                         .arg(wizard.AccountId())),
              "1|none");

    // The shared photos' thumbnails come into the store with their web copies.
    peer_.ClearTranscript();
    // Next on the backup page starts fetching the thumbnails; the cancel button reads Skip
    // meanwhile.
    wizard.GoNext();
    EXPECT_EQ(wizard.acCancel()->text(), "&Skip");
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsPhotoAlbumList));
    EXPECT_EQ(wizard.lblStatus->text(), "All photo thumbnails have been downloaded successfully.");
    // The albums are asked for one after the other, each followed by its thumbnails. The first
    // request has no album field and is the one for the default album; a2 has no photos, so
    // nothing follows it.
    EXPECT_EQ(
        peer_.Transcript(),
        (QStringList{QStringLiteral("POST /api/photos Bearer tok-alice {}"),
                     QStringLiteral("POST /api/photos Bearer tok-alice {\"album\":\"a1\"}"),
                     QStringLiteral("GET /thumbs/h1.png"), QStringLiteral("GET /thumbs/h2.png"),
                     QStringLiteral("POST /api/photos Bearer tok-alice {\"album\":\"a2\"}")}));
    // Each copy row joins a stored photo with its album and keeps the address of the photo's page,
    // not that of the thumbnail.
    EXPECT_EQ(
        Column(QStringLiteral(
            "select p.CVKDP_NAME || ' ' || w.CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO w join "
            "JEB_VKD_PHOTO p on p.CVKDP_ID = w.CVKDWP_CVKDP_ID join JEB_VKD_WEB_PHOTO_ALBUM a "
            "on a.CVKDWPAB_ID = w.CVKDWP_ALBUM_ID where a.CVKDWPAB_ALBUM_ID = 'a1' order by 1")),
        (QStringList{QStringLiteral("Beach %1/alice/holiday/p1").arg(peer_.Base()),
                     QStringLiteral("Dunes %1/alice/holiday/p2").arg(peer_.Base())}));
}

// A thumbnail the service does not serve is no success: the wizard says
// which photo did not come and why, and goes on with the photos that came.
TEST_F(WebAlbumAccountTest, AThumbnailTheServiceDoesNotServeIsNamedAfterTheBackup) {
    TfrmKibWizardFTPAccountSetup wizard;
    wizard.Start(0);
    ChooseProvider(wizard, QStringLiteral("Token Albums"));
    wizard.GoNext();
    // The service has a user for this case, whose album b1 lists one photo with a thumbnail that
    // is not there.
    Details(wizard, QStringLiteral("Patchy"), QStringLiteral("patchy"), QStringLiteral("secret"));
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsBackupPhotoSkipOrNext));
    peer_.ClearTranscript();
    // Leaves only the messages of the backup to be counted below.
    Shown.clear();
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsPhotoAlbumList));
    EXPECT_EQ(peer_.Transcript(),
              (QStringList{QStringLiteral("POST /api/photos Bearer tok-patchy {\"album\":\"b1\"}"),
                           QStringLiteral("GET /thumbs/h1.png"),
                           QStringLiteral("GET /thumbs/gone.png")}));
    // One message for the whole backup, with a line for the photo that failed and the reason, here
    // the HTTP status 404.
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(
        QStringLiteral("Some photo thumbnails could not be downloaded:\r\nGull: ")))
        << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("404"))) << Shown[0].toStdString();
    EXPECT_EQ(wizard.lblStatus->text(), "Some photo thumbnails could not be downloaded:");
    // Gull must leave no copy row behind: a photo is entered in its album only once its thumbnail
    // has arrived.
    EXPECT_EQ(Column(QStringLiteral(
                  "select p.CVKDP_NAME from JEB_VKD_WEB_PHOTO w join JEB_VKD_PHOTO p on "
                  "p.CVKDP_ID = w.CVKDWP_CVKDP_ID join JEB_VKD_WEB_PHOTO_ALBUM a on "
                  "a.CVKDWPAB_ID = w.CVKDWP_ALBUM_ID where a.CVKDWPAB_ALBUM_ID = 'b1'")),
              QStringList{QStringLiteral("Beach")});
}

// A second backup of an album's thumbnails fetches and adds nothing: the
// photos are known by their ids on the service. A backup of the originals
// puts each original in its thumbnail's place: the album still holds one
// copy of each photo.
TEST_F(WebAlbumAccountTest, BackingUpAnAlbumAgainSkipsThePhotosAlreadyBackedUp) {
    TfrmKibWizardFTPAccountSetup wizard;
    wizard.Start(0);
    ChooseProvider(wizard, QStringLiteral("Token Albums"));
    wizard.GoNext();
    Details(wizard, QStringLiteral("Twice"), QStringLiteral("alice"), QStringLiteral("secret"));
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsBackupPhotoSkipOrNext));
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsPhotoAlbumList));
    // Two counts are followed: copies are the links between the album and its photos, photos are
    // the stored pictures. They change differently when originals come in.
    const QString copies = QStringLiteral(
        "select count(*) from JEB_VKD_WEB_PHOTO w join JEB_VKD_WEB_PHOTO_ALBUM a on "
        "a.CVKDWPAB_ID = w.CVKDWP_ALBUM_ID where a.CVKDWPAB_ALBUM_ID = 'a1'");
    const QString photos = QStringLiteral("select count(*) from JEB_VKD_PHOTO");
    // The wizard's own backup has already brought the two thumbnails, so each run below starts
    // from a filled album.
    ASSERT_EQ(Scalar(copies), "2");
    const QString photosBefore = Scalar(photos);
    const int32_t album = Scalar(QStringLiteral("select CVKDWPAB_ID from JEB_VKD_WEB_PHOTO_ALBUM "
                                                "where CVKDWPAB_ALBUM_ID = 'a1'"))
                              .toInt();

    PhotoManager pm;
    ASSERT_TRUE(pm.Bound());
    // Atomic, because the callback may run on another thread than the loop that watches the count.
    std::atomic<int> finished{0};
    pm.Manager()->SetOnBackupPhotosFinished([&](int32_t, int32_t) { ++finished; });
    TVeyPMSelectedAlbumRec a1;
    // The request carries both ids of the album: the row id of the store and the id the service
    // knows it by.
    a1.Id = album;
    a1.ServerAlbumId = QStringLiteral("a1");
    a1.Name = QStringLiteral("Holiday");
    a1.AlbumType = 5;
    const auto backUp = [&](int32_t originals) {
        TVeyPMBackupPhotoRec request;
        // The count of finished runs makes the task numbers differ: 77, 78 and 79 for the three
        // runs.
        request.Header.TaskID = 77 + finished.load();
        // A value of 0 asks for the originals and 1 for the thumbnails.
        request.Value = originals ? 0 : 1;
        request.Accounts = {{wizard.AccountId(), {a1}}};
        // Remembered before the start, so the wait ends with this run's report and not with an
        // earlier one.
        const int before = finished.load();
        peer_.ClearTranscript();
        (void)pm.Manager()->BackupPhotos(request);
        return ProcessEventsUntil([&] { return finished.load() > before; });
    };
    ASSERT_TRUE(backUp(false));
    EXPECT_EQ(Scalar(copies), "2");
    EXPECT_EQ(Scalar(photos), photosBefore);
    // The list of photos is still asked for, but no thumbnail is fetched after it.
    EXPECT_EQ(peer_.Transcript(),
              QStringList{QStringLiteral("POST /api/photos Bearer tok-alice {\"album\":\"a1\"}")});

    // The originals: Beach's is served and replaces its thumbnail's copy;
    // Dunes' is not and keeps its thumbnail.
    ASSERT_TRUE(backUp(true));
    EXPECT_EQ(peer_.Transcript(),
              (QStringList{QStringLiteral("POST /api/photos Bearer tok-alice {\"album\":\"a1\"}"),
                           QStringLiteral("GET /alice/holiday/p1"),
                           QStringLiteral("GET /alice/holiday/p2")}));
    EXPECT_EQ(Scalar(copies), "2");
    // One photo more with the same two copies: Beach's copy now points to the original, while its
    // thumbnail's photo row stays in the store.
    EXPECT_EQ(Scalar(photos).toInt(), photosBefore.toInt() + 1);
    // Backed up once more, the originals are known too: nothing doubles.
    ASSERT_TRUE(backUp(true));
    EXPECT_EQ(Scalar(copies), "2");
    EXPECT_EQ(Scalar(photos).toInt(), photosBefore.toInt() + 1);
    // The callback refers to the local counter, which is destroyed before pm, so it is taken off
    // first.
    pm.Manager()->SetOnBackupPhotosFinished({});
}

// Method 2: the album list is asked for with the user's own credentials. An
// account without albums is stored all the same; the same user of the same
// service is refused only while adding; an existing account is verified.
TEST_F(WebAlbumAccountTest, APasswordAccountWithoutAlbumsIsStoredAndVerifiedLater) {
    int32_t id = 0;
    {
        TfrmKibWizardFTPAccountSetup wizard;
        wizard.Start(0);
        ChooseProvider(wizard, QStringLiteral("Password Albums"));
        wizard.GoNext();
        Details(wizard, QStringLiteral("Empty one"), QStringLiteral("empty"),
                QStringLiteral("secret"));
        wizard.GoNext();
        ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsBackupPhotoSkipOrNext));
        id = wizard.AccountId();
        EXPECT_NE(id, 0);
        // This method sends the credentials with the album request itself; no token is asked for
        // while the account is set up.
        EXPECT_EQ(peer_.Transcript(),
                  QStringList{QStringLiteral(
                      "POST /api/albums {\"password\":\"secret\",\"username\":\"empty\"}")});
        EXPECT_TRUE(AlbumRows(id).isEmpty());
    }
    // Read again after the account was stored, ahead of the checks for a name or user that is
    // already taken.
    dmImageUploadMethod()->Reload();

    struct TRefusal {
        const char* Case;
        QString Name;
        QString User;
        QString Password;
        QString Text;
        const char* Focus;
    };
    // Each row spoils one field and leaves the fields checked before it valid, so it names one
    // message and one field. The names are compared without regard to case: "EMPTY ONE" collides
    // with "Empty one", and the user "EMPTY" with "empty". A blank counts as no entry.
    const TRefusal refusals[] = {
        {"blank name", QStringLiteral("  "), QStringLiteral("alice"), QStringLiteral("secret"),
         QStringLiteral("Please enter a valid Web Album Account Name."), "edtAccountName"},
        {"a stored name in other letters", QStringLiteral("EMPTY ONE"), QStringLiteral("alice"),
         QStringLiteral("secret"),
         QStringLiteral("This Web Album Account Name has already existed. Please enter a "
                        "different name."),
         "edtAccountName"},
        {"no user name", QStringLiteral("Second"), QString(), QStringLiteral("secret"),
         QStringLiteral("Please enter a valid Username."), "edtUserName"},
        {"the same user again", QStringLiteral("Second"), QStringLiteral("EMPTY"),
         QStringLiteral("secret"),
         QStringLiteral("This web album account has already been set up."), "edtUserName"},
        {"no password", QStringLiteral("Second"), QStringLiteral("alice"), QStringLiteral(" "),
         QStringLiteral("Please enter a valid Password."), "edtPassword"},
    };
    peer_.ClearTranscript();
    // A new wizard for each row, so neither texts nor focus carry over from the row before.
    for (const TRefusal& r : refusals) {
        SCOPED_TRACE(r.Case);
        TfrmKibWizardFTPAccountSetup wizard;
        wizard.Start(0);
        ChooseProvider(wizard, QStringLiteral("Password Albums"));
        wizard.GoNext();
        Details(wizard, r.Name, r.User, r.Password);
        Shown.clear();
        wizard.GoNext();
        // Comparing the whole list also shows that a single message came up.
        EXPECT_EQ(Shown, QStringList{r.Text});
        EXPECT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceInfo));
        // The wizard puts the cursor into the field that has to be corrected.
        EXPECT_EQ(wizard.focusWidget() ? wizard.focusWidget()->objectName() : QString(),
                  QString::fromLatin1(r.Focus));
    }
    EXPECT_TRUE(peer_.Transcript().isEmpty()) << "a refused page sends nothing";

    // Configuring: the same name is its own, the user is verified.
    TfrmKibWizardFTPAccountSetup wizard;
    // Mode 2 changes a stored account. It starts with a page for the kind of change, then shows
    // the details filled from the store.
    wizard.Start(2, id, 3);
    ASSERT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceConfigureType));
    wizard.GoNext();
    EXPECT_EQ(wizard.edtAccountName->text(), "Empty one");
    // The user name is fixed for a stored account; only the account's name and the password can be
    // edited here.
    EXPECT_FALSE(wizard.edtUserName->isEnabled());
    wizard.edtPassword->setText(QStringLiteral("wrong"));
    Shown.clear();
    wizard.GoNext();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Shown.isEmpty(); }));
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Your user info may be incorrect")));
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceInfo));
    // The name is changed together with the corrected password, so the stored row shows that a
    // successful verification also saves the other fields.
    wizard.edtAccountName->setText(QStringLiteral("Empty two"));
    wizard.edtPassword->setText(QStringLiteral("secret"));
    wizard.GoNext();
    ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsVerifySuccess));
    EXPECT_EQ(Title(wizard), "Update Successful");
    EXPECT_FALSE(wizard.GetAccountSaved()) << "an update is not a new account";
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDWPA_NAME from JEB_VKD_WEB_PHOTO_ACC where "
                                    "CVKDWPA_ID = %1")
                         .arg(id)),
              "Empty two");
    // Verifying has its own request, sent once per attempt. The albums are not asked for again.
    EXPECT_EQ(
        peer_.Transcript(),
        (QStringList{
            QStringLiteral("POST /api/verify {\"password\":\"wrong\",\"username\":\"empty\"}"),
            QStringLiteral("POST /api/verify {\"password\":\"secret\",\"username\":\"empty\"}")}));
}

// Cancel while the albums are listed goes back to the details; the late
// completion shows nothing and stores nothing.
TEST_F(WebAlbumAccountTest, CancelDuringTheAlbumListLeavesNoAccountAndNoError) {
    TfrmKibWizardFTPAccountSetup wizard;
    wizard.Start(0);
    ChooseProvider(wizard, QStringLiteral("Password Albums"));
    wizard.GoNext();
    // The service answers this user late, which leaves time to cancel while the request is open.
    Details(wizard, QStringLiteral("Slow"), QStringLiteral("slow"), QStringLiteral("secret"));
    wizard.GoNext();
    ASSERT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsProcessing));
    // Cancelling makes sense only once the service holds the request; before that, no running
    // request would be tested.
    ASSERT_TRUE(ProcessEventsUntil([&] { return peer_.Transcript().size() == 1; }));
    wizard.acCancelExecute();
    EXPECT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceInfo));
    // The service answers after 5 seconds; the cancelled request ends first.
    (void)ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(6000));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'\n').toStdString();
    EXPECT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceInfo));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_WEB_PHOTO_ACC")), "0");
}

// No service ships with the program: Next on the empty list says where one is
// entered and stays.
TEST_F(WebAlbumAccountTest, WithoutAServiceNextSaysWhereOneIsEntered) {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Tesmar/PhotoServices.ini");
    // Removed after SetUp wrote it and before the wizard is made, so the wizard finds no provider
    // file.
    ASSERT_TRUE(QFile::remove(file));
    TfrmKibWizardFTPAccountSetup wizard;
    wizard.Start(0);
    ASSERT_EQ(wizard.lstProviders->topLevelItemCount(), 0);
    wizard.GoNext();
    EXPECT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceType));
    ASSERT_EQ(Shown.size(), 1);
    // The message must name the very file a service has to be entered in.
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("No web album service is set up.")));
    EXPECT_TRUE(Shown[0].contains(file)) << Shown[0].toStdString();
    EXPECT_TRUE(peer_.Transcript().isEmpty());
}

// A refresh (mode 3) asks for the albums again and keeps the stored ones by
// their service ids, so the copies of photos in them stay; Cancel during a
// refresh in mode 3 closes the wizard.
TEST_F(WebAlbumAccountTest, ARefreshKeepsTheStoredAlbumsAndCancelInModeThreeCloses) {
    const int32_t id = AddAliceAccount();
    ASSERT_NE(id, 0);
    // The store's own row id, kept as text to compare it after the refresh.
    const QString holiday = Scalar(QStringLiteral(
        "select CVKDWPAB_ID from JEB_VKD_WEB_PHOTO_ALBUM where CVKDWPAB_ALBUM_ID = 'a1'"));
    IPtr<ILannixOnlineStorage> storage;
    LannixRoot()->GetOnlineStorage(storage.put());
    TJovExecResultRec result;
    QByteArray picture;
    const int32_t photo = StorePhoto(picture);
    // A copy is put into the album by hand, so that something depends on the album's row id.
    storage->SaveWebPhotoCopy({photo, holiday.toInt(), 0, QStringLiteral("http://127.0.0.1/kept")},
                              result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    peer_.ClearTranscript();
    {
        TfrmKibWizardFTPAccountSetup wizard;
        // Mode 3 starts the request at once, without a page to confirm. Cancel is disabled once
        // the list has been shown.
        wizard.Start(3, id, 3);
        ASSERT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsPhotoAlbumList));
        EXPECT_FALSE(wizard.acCancel()->isEnabled());
        EXPECT_EQ(wizard.lstAlbums->topLevelItemCount(), 3);
    }
    EXPECT_EQ(peer_.Transcript(),
              QStringList{QStringLiteral("POST /api/albums Bearer tok-alice {}")});
    // The same row id shows that the album was kept and not deleted and added again; a new id
    // would leave the copy above pointing at no album.
    EXPECT_EQ(
        Scalar(QStringLiteral(
            "select CVKDWPAB_ID from JEB_VKD_WEB_PHOTO_ALBUM where CVKDWPAB_ALBUM_ID = 'a1'")),
        holiday);
    // Still the three albums from the set-up, none entered twice.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_WEB_PHOTO_ALBUM where "
                                    "CVKDWPAB_CVKDWPA_ID = %1")
                         .arg(id)),
              "3");
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO where "
                                    "CVKDWP_ALBUM_ID = %1")
                         .arg(holiday)),
              "http://127.0.0.1/kept");

    // The slow service's refresh, cancelled.
    TVeyPhotoServiceAccountRec slow;
    slow.Name = QStringLiteral("Slow");
    slow.HostId = 12;
    slow.AuthMethod = 2;
    slow.UserName = QStringLiteral("slow");
    slow.Password = QStringLiteral("secret");
    ASSERT_TRUE(storage->SavePhotoServiceAccount(true, slow, result));
    TfrmKibWizardFTPAccountSetup wizard;
    wizard.Start(3, slow.Id, 3);
    ASSERT_TRUE(wizard.IsCurrentPage(TfrmKibWizardFTPAccountSetup::cxtsProcessing));
    // There are no details to return to in this mode, so cancelling ends the dialog, unlike in
    // mode 0.
    wizard.acCancelExecute();
    EXPECT_EQ(wizard.ModalResult(), mrCancel);
}

// The program's own album is made on the service and stored with the account.
TEST_F(WebAlbumAccountTest, TheProgramsOwnAlbumIsMadeOnTheServiceAndStored) {
    const int32_t id = AddAliceAccount();
    ASSERT_NE(id, 0);
    peer_.ClearTranscript();
    // The call only starts the work and returns at once; the album is there when its row appears.
    // The account begins with three albums, so four rows mean it is done.
    ASSERT_FALSE(dmRoTaskManager()->AddWebAlbum(id).isEmpty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return AlbumRows(id).size() == 4; }));
    // The id n1 was given by the service, so the row was written after its answer.
    EXPECT_TRUE(AlbumRows(id).contains(QStringLiteral("n1 Pennolo")));
    EXPECT_EQ(peer_.Transcript(),
              QStringList{QStringLiteral(
                  "POST /api/album Bearer tok-alice {\"description\":\"Pennolo's album for "
                  "Blogger\",\"title\":\"Pennolo\"}")});
}

// A photo shared to a stored album arrives at the service byte for byte and
// its copy's address, served by the service, is kept.
TEST_F(WebAlbumAccountTest, APhotoSharedToAnAlbumArrivesAndItsAddressIsKept) {
    const int32_t account = AddAliceAccount();
    ASSERT_NE(account, 0);
    const int32_t holiday = Scalar(QStringLiteral("select CVKDWPAB_ID from "
                                                  "JEB_VKD_WEB_PHOTO_ALBUM where "
                                                  "CVKDWPAB_ALBUM_ID = 'a1'"))
                                .toInt();
    ASSERT_NE(holiday, 0);

    QByteArray picture;
    TJovPhotoInfoRec info;
    info.PhotoId = StorePhoto(picture);
    ASSERT_NE(info.PhotoId, 0);
    IKibPhotoUploadTasks* uploads = dmRoTaskManager()->PhotoUploadTasks();
    ASSERT_NE(uploads, nullptr);
    QList<TKibPhotoUploadDoneRec> done;
    // The handler writes into a local list, so it is cleared again before the test leaves that
    // list behind.
    uploads->OnPhotoUploadComplete.Set([&](const TKibPhotoUploadDoneRec& d) { done.append(d); });
    peer_.ClearTranscript();
    TVeyRoTaskPhotoToUploadRec request;
    request.Photos.append({info.PhotoId, 0});
    TVeySelectedAlbumRec album;
    // The target names the album and the account by their row ids in the store; the service's id
    // a1 in the request below is looked up from there.
    album.Id = holiday;
    album.Pid = account;
    album.AlbumType = 5;
    album.Name = QStringLiteral("Holiday");
    request.Albums.append(album);
    ASSERT_FALSE(uploads->UploadPhotos(request).isEmpty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !done.isEmpty(); }));
    uploads->OnPhotoUploadComplete.Clear();
    EXPECT_FALSE(done[0].Failed) << done[0].Message.toStdString();

    const QString sha1 =
        QString::fromLatin1(QCryptographicHash::hash(picture, QCryptographicHash::Sha1).toHex());
    // The service records the digest and the size of what it received instead of the picture.
    // Equal values mean that the bytes arrived unchanged; the name is that of the stored photo.
    EXPECT_EQ(peer_.Transcript(),
              QStringList{QStringLiteral("POST /api/upload?album=a1&name=Harbour Bearer "
                                         "tok-alice {\"sha1\":\"%1\",\"size\":%2}")
                              .arg(sha1)
                              .arg(picture.size())});
    TVeyWebPhotoCopyRec copy;
    IPtr<ILannixOnlineStorage> storage;
    LannixRoot()->GetOnlineStorage(storage.put());
    TJovExecResultRec saved;
    storage->ReadWebPhotoCopy(info.PhotoId, holiday, copy, saved);
    EXPECT_EQ(copy.UploadMethod, 0);
    ASSERT_TRUE(copy.URL.startsWith(peer_.Base() + QStringLiteral("/photos/")))
        << copy.URL.toStdString();
    // The address kept in the store is fetched from outside the program, so it must really lead to
    // the picture.
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), copy.URL});
    ASSERT_TRUE(curl.waitForFinished(30000));
    EXPECT_EQ(curl.readAllStandardOutput(), picture);

    // Deleted online: the service takes the copy away and the store forgets it.
    peer_.ClearTranscript();
    dmRoTaskManager()->DeleteOnlinePhotos({{info.PhotoId, 0, {holiday, QString(), 5}}});
    // Polls the store until the copy is gone. The record is new in each round, so an address from
    // an earlier read cannot linger in it.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        TVeyWebPhotoCopyRec left;
        storage->ReadWebPhotoCopy(info.PhotoId, holiday, left, saved);
        return left.URL.isEmpty();
    }));
    EXPECT_EQ(
        peer_.Transcript(),
        QStringList{
            QStringLiteral("POST /api/delete Bearer tok-alice {\"url\":\"%1\"}").arg(copy.URL)});
    // The service has deleted its file as well and not merely answered the request.
    EXPECT_TRUE(QDir(peer_.Uploads()).entryList(QDir::Files).isEmpty());
}

// An article's picture goes to the web album assigned to its blog, the
// default one without an album id; the service's address is what the post
// links. A file the service refuses is reported with its reason.
TEST_F(WebAlbumAccountTest, AnArticlePictureGoesToTheAlbumAssignedToItsBlog) {
    const int32_t account = AddAliceAccount();
    ASSERT_NE(account, 0);
    // Turns an album id of the service into the row id of the store, which the blog list refers
    // to.
    const auto albumOf = [](const char* serverId) {
        return Scalar(QStringLiteral("select CVKDWPAB_ID from JEB_VKD_WEB_PHOTO_ALBUM where "
                                     "CVKDWPAB_ALBUM_ID = '%1'")
                          .arg(QString::fromLatin1(serverId)))
            .toInt();
    };
    const int32_t holiday = albumOf("a1");
    // The default album is found as the one that is neither a1 nor a2, so the test does not depend
    // on its marker.
    const int32_t standard = Scalar(QStringLiteral("select CVKDWPAB_ID from "
                                                   "JEB_VKD_WEB_PHOTO_ALBUM where "
                                                   "CVKDWPAB_CVKDWPA_ID = %1 and "
                                                   "CVKDWPAB_ALBUM_ID not in ('a1', 'a2')")
                                        .arg(account))
                                 .toInt();
    ASSERT_NE(holiday, 0);
    ASSERT_NE(standard, 0);
    Execute(
        QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, "
                       "CVKDBA_CVKDBH_ID) values (9003, 'Blog', 4)"));
    // Two blog lists, each with its storage: 9020 points to the album a1 with type 5, and 9021 to
    // the default album with type 4. The upload is given the blog list alone and has to find the
    // album through this row.
    for (const auto& [list, name, storage, kind] :
         {std::tuple{9020, "Notes", holiday, 5}, std::tuple{9021, "Days", standard, 4}})
        Execute(QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, "
                               "CVKDBL_URL, CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID, "
                               "CVKDBL_PHOTO_STORAGE_ID, CVKDBL_PHOTO_STORAGE_TYPE) values (%1, "
                               "'%2', 'http://127.0.0.1/%1', '%1', 9003, %3, %4)")
                    .arg(list)
                    .arg(QString::fromLatin1(name))
                    .arg(storage)
                    .arg(kind));
    QTemporaryDir pictures;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile out(pictures.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    };
    PhotoManager photos;
    ASSERT_TRUE(photos.Bound());

    struct TCase {
        const char* Case;
        int32_t BlogList;
        QString File;
        QByteArray Bytes;
        QString Query;
    };
    // The two queries differ in the album field: it is left out for the default album. The blank
    // in the file name travels as %20.
    const TCase cases[] = {
        {"an album", 9020, QStringLiteral("tea cup.png"), QByteArray("\x89PNG tea"),
         QStringLiteral("album=a1&name=tea%20cup.png")},
        {"the default album", 9021, QStringLiteral("pier.jpg"), QByteArray("\xFF\xD8 pier"),
         QStringLiteral("name=pier.jpg")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Case);
        peer_.ClearTranscript();
        const QString file = write(c.File, c.Bytes);
        const TVeyPMBlogUploadPhotoCompleteRec done = photos.Upload(77, c.BlogList, file);
        EXPECT_EQ(done.Success, 1) << done.Header.Status.ErrorMessage.toStdString();
        EXPECT_EQ(done.PictureId, 7);
        EXPECT_EQ(done.BlogListId, c.BlogList);
        // The query may itself contain %20, which looks like a place marker to arg. The size still
        // lands correctly, because a single arg fills the lowest marker left, and %3 is lower than
        // %20.
        EXPECT_EQ(
            peer_.Transcript(),
            QStringList{
                QStringLiteral("POST /api/upload?%1 Bearer tok-alice "
                               "{\"sha1\":\"%2\",\"size\":%3}")
                    .arg(c.Query,
                         QString::fromLatin1(
                             QCryptographicHash::hash(c.Bytes, QCryptographicHash::Sha1).toHex()))
                    .arg(c.Bytes.size())});
        ASSERT_TRUE(done.Result1.startsWith(peer_.Base() + QStringLiteral("/photos/")))
            << done.Result1.toStdString();
        // The address in the report is what the post will link, so it is fetched and compared with
        // the file's bytes.
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), done.Result1});
        ASSERT_TRUE(curl.waitForFinished(30000));
        EXPECT_EQ(curl.readAllStandardOutput(), c.Bytes);
    }

    peer_.ClearTranscript();
    const TVeyPMBlogUploadPhotoCompleteRec refused =
        photos.Upload(78, 9020, write(QStringLiteral("notes.txt"), "plain words"));
    // The refusal carries the service's own words and no address, so a post cannot link a picture
    // that was not kept.
    EXPECT_EQ(refused.Success, 0);
    EXPECT_TRUE(refused.Result1.isEmpty());
    EXPECT_EQ(refused.Header.Status.ErrorMessage, "Only pictures are taken: notes.txt");
    // The refused file is sent once and not tried again.
    EXPECT_EQ(peer_.Transcript().size(), 1);
    // The two files are those of the cases above.
    EXPECT_EQ(QDir(peer_.Uploads()).entryList(QDir::Files).size(), 2) << "nothing more kept";
}

// A cancel of the task ends the picture's upload while the service is still
// answering: reported cancelled, with no address to link.
TEST_F(WebAlbumAccountTest, ACancelledArticlePictureIsReportedCancelledWithoutAnAddress) {
    const int32_t account = AddAliceAccount();
    ASSERT_NE(account, 0);
    const int32_t holiday = Scalar(QStringLiteral("select CVKDWPAB_ID from "
                                                  "JEB_VKD_WEB_PHOTO_ALBUM where "
                                                  "CVKDWPAB_ALBUM_ID = 'a1'"))
                                .toInt();
    ASSERT_NE(holiday, 0);
    QTemporaryDir pictures;
    const QString file = pictures.filePath(QStringLiteral("slow boat.png"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\x89PNG boat");
    }
    PhotoManager photos;
    ASSERT_TRUE(photos.Bound());
    peer_.ClearTranscript();
    // The album is passed with the request here, together with blog list 0, so no blog rows are
    // needed.
    TVeyPMSelectedAlbumRec album;
    album.Id = holiday;
    album.AlbumType = 5;
    QElapsedTimer clock;
    clock.start();
    photos.Start(90, 0, file, album);
    // Waits until the service has the request, so that the cancel meets an upload under way.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !peer_.Transcript().isEmpty(); }));
    // Another task's cancel leaves it running.
    EXPECT_TRUE(photos.Manager()->CancelBlogPhotoTask(91, false));
    // Cancelling the unknown task 91 also gave true, so the return value does not tell whether a
    // task was found; the report below does.
    EXPECT_TRUE(photos.Manager()->CancelBlogPhotoTask(90, false));
    const TVeyPMBlogUploadPhotoCompleteRec done = photos.Wait();
    // The clock runs from before the start of the upload. The limit lies below the service's
    // delay, so a cancel that merely waited for the answer would exceed it.
    EXPECT_LT(clock.elapsed(), 4500) << "the service's answer was waited for";
    EXPECT_EQ(done.Success, 0);
    // A cancelled upload still sends its report, with code 4 instead of an error of the service.
    EXPECT_EQ(done.Header.Status.ErrorCode, 4);
    EXPECT_TRUE(done.Result1.isEmpty());
}

// A password account's upload signs in for its token first: the service
// takes no upload without one.
TEST_F(WebAlbumAccountTest, APasswordAccountsPictureIsSentWithTheTokenItSignsInFor) {
    // This provider lists albums with the credentials alone, so no token has been asked for when
    // the upload starts.
    const int32_t account = AddAliceAccount(QStringLiteral("Password Albums"));
    ASSERT_NE(account, 0);
    const int32_t holiday = Scalar(QStringLiteral("select CVKDWPAB_ID from "
                                                  "JEB_VKD_WEB_PHOTO_ALBUM where "
                                                  "CVKDWPAB_ALBUM_ID = 'a1' and "
                                                  "CVKDWPAB_CVKDWPA_ID = %1")
                                       .arg(account))
                                .toInt();
    ASSERT_NE(holiday, 0);
    QTemporaryDir pictures;
    const QString file = pictures.filePath(QStringLiteral("gull.png"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\x89PNG gull");
    }
    PhotoManager photos;
    ASSERT_TRUE(photos.Bound());
    peer_.ClearTranscript();
    TVeyPMSelectedAlbumRec album;
    album.Id = holiday;
    album.AlbumType = 5;
    photos.Start(80, 0, file, album);
    const TVeyPMBlogUploadPhotoCompleteRec done = photos.Wait();
    EXPECT_EQ(done.Success, 1) << done.Header.Status.ErrorMessage.toStdString();
    EXPECT_TRUE(done.Result1.startsWith(peer_.Base() + QStringLiteral("/photos/")));
    const QStringList transcript = peer_.Transcript();
    ASSERT_EQ(transcript.size(), 2) << transcript.join(u'\n').toStdString();
    // The token is fetched with the stored password, deciphered for the request, and the upload
    // that follows carries it.
    EXPECT_EQ(transcript[0], "POST /api/token {\"password\":\"secret\",\"username\":\"alice\"}");
    EXPECT_TRUE(transcript[1].startsWith(
        QStringLiteral("POST /api/upload?album=a1&name=gull.png Bearer tok-alice ")));
}

// A service at an address where nothing listens: the user is told that it did
// not answer, and where, instead of a bare failure.
TEST_F(WebAlbumAccountTest, AServiceThatDoesNotAnswerIsNamedWithItsAddress) {
    quint16 closed = 0;
    {
        // The system picks a free port for the probe, and the end of the block closes it again,
        // which leaves a port with no listener.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closed = probe.serverPort();
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(closed);
    QFile ini(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
              QStringLiteral("/Tesmar/PhotoServices.ini"));
    // Replaces the three providers of the peer with a single one at the closed port. The wizard is
    // made afterwards and so sees this file.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[Closed Albums]\r\nId=21\r\nName=Closed Albums\r\nHomepage=%1/\r\n"
                             "AuthMethod=2\r\nBaseURL=%1/api\r\n")
                  .arg(base)
                  .toUtf8());
    // Closed before the wizard reads it, since QFile buffers what was written.
    ini.close();
    TfrmKibWizardFTPAccountSetup wizard;
    wizard.Start(0);
    ChooseProvider(wizard, QStringLiteral("Closed Albums"));
    wizard.GoNext();
    Details(wizard, QStringLiteral("Nowhere"), QStringLiteral("alice"), QStringLiteral("secret"));
    wizard.GoNext();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Shown.isEmpty(); }));
    // The whole list is compared: one message, naming the request's full address and not only the
    // host.
    EXPECT_EQ(Shown, QStringList{QStringLiteral("The album service did not answer at %1/api/albums.")
                                     .arg(base)});
    // The user lands on the details again, and as the service never accepted the user, no account
    // is stored.
    EXPECT_TRUE(WaitForPage(wizard, TfrmKibWizardFTPAccountSetup::cxtsPhotoServiceInfo));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from JEB_VKD_WEB_PHOTO_ACC")), "0");
}

}  // namespace
