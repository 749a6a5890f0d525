/*
 * Exercises the wizard that picks pictures from files, photo tags, web albums or a web address,
 * together with the helpers that check addresses and split the path box. Most tests prepare a
 * wizard in a numbered mode, trigger its actions without a modal loop, and read ModalResult first
 * and the filled selection after it. The fixture opens the photo store before the data modules and
 * closes it after them. Message boxes are answered by a hook that gathers their texts. The web
 * tests add a local HTTP server and pump events until a download ends.
 */
#include "DataSet.h"
#include "KibAddPhotoThread.h"
#include "KibDataPhotoTag.h"
#include "KibDialogs.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibPhotoHost.h"
#include "KibRoTaskManagerIntf.h"
#include "KibWizardInsertAlbumPicture.h"
#include "MessageWindow.h"
#include "PhotoStore.h"
#include "TestHttpServer.h"
#include "TestPhotoHost.h"
#include "TestProgramState.h"
#include "dmApplicationMain.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QThread>
#include <QTreeWidget>

void LinkKibPhotoModule();

namespace insert_photo_test {

// Polls until the condition holds or the limit has passed, and returns which of the two it was.
// The condition is asked before the deadline, so one that already holds succeeds even with a limit
// of 0.
bool WaitUntil(const std::function<bool()>& done, int limitMs = 60000) {
    QDeadlineTimer deadline(limitMs);
    while (!done()) {  // what was seen is the answer; asked again, it could be gone
        if (deadline.hasExpired())
            return false;
        // The end of a download has to reach the wizard on this thread, so messages and Qt events
        // are served between the checks. Sleeping alone would just run into the limit.
        DeliverPendingSends();
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

TEST(InsertPhotoTexts, UrlsAreCompletedOrRefused) {
    const struct {
        const char* typed;
        bool valid;
        const char* url;
        const char* message;
    } cases[] = {
        {"   ", false, "", "Please enter your Photo URL."},
        {" h/a.jpg ", true, "http://h/a.jpg", ""},
        {"HTTP://h/a.jpg", true, "HTTP://h/a.jpg", ""},
        {"ftps://h/a.jpg", true, "ftps://h/a.jpg", ""},
        {"://x", false, "://x", "Please enter a valid Photo URL."},
        {"x://", false, "x://", "Please enter a valid Photo URL."},
    };
    for (const auto& c : cases) {
        // A fresh copy per row, since the call changes it.
        QString url = QString::fromLatin1(c.typed);
        QString message;
        EXPECT_EQ(CheckPictureUrl(url, message), c.valid) << c.typed;
        EXPECT_EQ(url, QString::fromLatin1(c.url)) << c.typed;
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.typed;
    }
}

// The path box keeps what the file dialog wrote, whatever the names hold.
TEST(InsertPhotoTexts, PathBoxGivesBackTheChosenFiles) {
    QTemporaryDir dir;
    // Creates an empty file under the name. The files have to exist, because the box gives back no
    // path that is missing on disk.
    const auto touch = [&](const char* name) {
        const QString path = QDir(dir.path()).filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    const QString spaced = touch("my beach.jpg");
    const QString comma = touch("a,b.jpg");
    // Quotes enclose the names in the box, so a name that holds quotes itself is the hardest one
    // to bring back.
    const QString quote = touch("say \"hi\".jpg");
    const QString plain = touch("plain.jpg");
    const QString other = touch("other.jpg");
    const QStringList chosen = {spaced, comma, quote, plain};
    // Both content and order must survive the way into the text and back.
    EXPECT_EQ(PathsOfBox(DelimitedPaths(chosen)), chosen);
    EXPECT_EQ(PathsOfBox(DelimitedPaths({spaced})), QStringList{spaced});
    // Without quotes: one file, or files separated by commas.
    EXPECT_EQ(PathsOfBox(QStringLiteral("  ") + spaced + QStringLiteral(" ")), QStringList{spaced});
    // Outside quotes a comma separates files, which is why a name like "a,b.jpg" has to be quoted
    // by DelimitedPaths.
    EXPECT_EQ(PathsOfBox(plain + u',' + other), (QStringList{plain, other}));
    EXPECT_TRUE(PathsOfBox(dir.path() + QStringLiteral("/none.jpg")).isEmpty());
    EXPECT_TRUE(PathsOfBox(QString()).isEmpty());
}

// Gives each test an open photo store, the data modules over it and a host whose answers can be
// scripted. A derived fixture has to run this SetUp before its own.
class InsertPhoto : public ::testing::Test {
protected:
    void SetUp() override {
        // The modules below work on this store, so a failure to open it ends the set-up here, and
        // the test body is not run.
        ASSERT_TRUE(store_.Open());
        SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
        SetdmPhotoTag(std::make_unique<TdmPhotoTag>());
        dmPhotoTag()->Reload();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Asked.append(request.Text);
            return TKibMessageAnswer{IDOK, false};
        });
        LinkKibPhotoModule();
    }
    void TearDown() override {
        // A test's dialog hook can refer to that test's locals, so it is cleared here even when
        // the test left early through an ASSERT.
        SetKibFileDialogHook({});
        SetKibMessageAnswerHook({});
        // The modules are dropped in reverse order, and before the store they read from is closed.
        SetdmPhotoTag(nullptr);
        SetdmApplicationMain(nullptr);
        store_.Close();
        ResetProgramState();
    }
    static QString NextCaption(TfrmKibWizardInsertAlbumPicture& w) { return w.acNext()->text(); }
    static void SelectAll(TfrmKibWizardInsertAlbumPicture& w) { w.cxgPhotos->selectAll(); }

    // Built over the program's own host. A test assigns functions to its Call members to script
    // single answers.
    TTestPhotoHost host_{&KibProgramPhotoHost()};
    TPhotoStore store_;
    QStringList Asked;
};

// Mode 1 is the file dialog alone; its paths come back as they were chosen.
TEST_F(InsertPhoto, FromFileNeverShowsTheWizardAndKeepsPathsWithSpacesAndCommas) {
    // A blank and a comma are the characters that would split these names if the paths went
    // through unquoted text.
    const QString a = store_.Folder() + QStringLiteral("/two words.jpg");
    const QString b = store_.Folder() + QStringLiteral("/x,y.jpg");
    for (const QString& path : {a, b}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString title;
    // Stands in for the file dialog: true means that files were chosen, and the list is then taken
    // as it is.
    SetKibFileDialogHook([&](const TKibFileDialogRequest& request, QStringList& files) {
        title = request.Title;
        EXPECT_TRUE(request.Many);
        files = {a, b};
        return true;
    });
    TfrmKibWizardInsertAlbumPicture wizard(host_);
    TJovInsertPictureSelectionRec selection;
    // Starts at 0 so that the -1 checked below is known to be written by Execute and not left
    // over.
    selection.Height = 0;
    selection.Width = 0;
    ASSERT_TRUE(wizard.Execute(1, selection));
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(title, QStringLiteral("Insert Picture"));
    EXPECT_EQ(selection.PictureKind, 4);
    EXPECT_EQ(selection.Files, (QStringList{a, b}));
    EXPECT_EQ(selection.CustomizeBeforeInsert, 1);
    EXPECT_EQ(selection.Height, -1);
    EXPECT_EQ(selection.Width, -1);

    // Returning false is a dismissed dialog; Execute must pass that on as its own result.
    SetKibFileDialogHook([](const TKibFileDialogRequest&, QStringList&) { return false; });
    TfrmKibWizardInsertAlbumPicture again(host_);
    EXPECT_FALSE(again.Execute(1, selection));
}

// Cancel ends the window on every page (it did nothing once).
TEST_F(InsertPhoto, CancelEndsTheWindow) {
    for (const uint8_t mode : {uint8_t{0}, uint8_t{2}, uint8_t{5}}) {
        TfrmKibWizardInsertAlbumPicture wizard(host_);
        // Prepare sets up the page without showing it, so Cancel can be tried in each mode with no
        // modal loop to leave.
        wizard.Prepare(mode);
        wizard.acCancel()->trigger();
        EXPECT_EQ(wizard.ModalResult(), mrCancel) << int(mode);
    }
}

// Started from a tag: Back stays off; the root lists the tags, a tag its
// photos; the chosen cards' ids come back as kind 0.
TEST_F(InsertPhoto, FromAPhotoTagTheChosenCardsComeBackAsIds) {
    TfrmKibWizardInsertAlbumPicture wizard(host_);
    wizard.Prepare(5);
    EXPECT_FALSE(wizard.acBack()->isEnabled());
    EXPECT_TRUE(wizard.pnlSetup->isHidden());
    EXPECT_TRUE(wizard.btnAddPhoto->isEnabled());
    ASSERT_TRUE(wizard.ShowsContainer());
    // The caption follows what Next will do: open the marked tag while the tree shows, insert once
    // its cards do.
    EXPECT_EQ(NextCaption(wizard), QStringLiteral("&Open"));
    QStringList listed;
    for (int i = 0; i < wizard.tvContainer->topLevelItemCount(); ++i)
        listed << wizard.tvContainer->topLevelItem(i)->text(0);
    EXPECT_TRUE(listed.contains(QStringLiteral("Holiday"))) << listed.join(u',').toStdString();
    wizard.tvContainer->setCurrentItem(
        wizard.tvContainer->findItems(QStringLiteral("Holiday"), Qt::MatchExactly).value(0));
    wizard.acNextExecute();  // opens the tag
    ASSERT_FALSE(wizard.ShowsContainer());
    EXPECT_EQ(wizard.cxChooser->text(), QStringLiteral("Holiday"));
    EXPECT_EQ(NextCaption(wizard), QStringLiteral("&Insert"));
    // The tag's three photos, Beach, Harbour and OnDisk, are the ids expected at the end.
    EXPECT_EQ(wizard.cxgPhotos->model()->rowCount(), 3);
    // The focused card is the selection; then every card.
    EXPECT_EQ(wizard.SelectedPhotoIds().size(), 1);
    SelectAll(wizard);
    wizard.acNextExecute();
    EXPECT_EQ(wizard.ModalResult(), mrOk);
    TJovInsertPictureSelectionRec selection;
    // Read after the wizard has ended with OK, the point at which the choice is settled.
    wizard.FillSelection(selection);
    EXPECT_EQ(selection.PictureKind, 0);
    EXPECT_EQ(selection.CustomizeBeforeInsert, 1);
    QList<int32_t> expected = {store_.IdOf(QStringLiteral("Beach")),
                               store_.IdOf(QStringLiteral("Harbour")),
                               store_.IdOf(QStringLiteral("OnDisk"))};
    QList<int32_t> got = selection.PictureIds;
    // The order of the cards is not part of the check, so both lists are sorted before they are
    // compared.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(selection.Files.isEmpty());

    // No card chosen: the wizard says so and stays.
    TfrmKibWizardInsertAlbumPicture other(host_);
    other.Prepare(5);
    // Goes straight to the tag's photos without passing through the tree.
    ASSERT_TRUE(other.FocusTag(15, QStringLiteral("Holiday")));
    // A freshly opened tag already has one card selected, as seen above, so the selection must be
    // cleared to reach the empty case.
    other.cxgPhotos->clearSelection();
    other.acNextExecute();
    EXPECT_EQ(Asked.value(0), QStringLiteral("Please select a photo to insert."));
    EXPECT_EQ(other.ModalResult(), mrNone);
}

// Without a web album the chooser is off and the set-up panel shows; with
// one, the album's photos come back with their web addresses.
TEST_F(InsertPhoto, FromAWebAlbumTheAddressesComeWithTheIds) {
    // Assigned before Prepare, because the state of the chooser and the set-up panel is checked
    // right after it.
    host_.HasConfiguredWebAlbumCall = [] { return false; };
    {
        TfrmKibWizardInsertAlbumPicture wizard(host_);
        wizard.Prepare(4);
        EXPECT_FALSE(wizard.cxChooser->isEnabled());
        EXPECT_FALSE(wizard.pnlSetup->isHidden());
        EXPECT_FALSE(wizard.btnAddPhoto->isEnabled());
        EXPECT_EQ(wizard.cxChooser->text(), QStringLiteral("(No Web Album)"));
    }
    host_.HasConfiguredWebAlbumCall = [] { return true; };
    // An account with the key 900 at the root and an album 501 that names 900 as its parent.
    host_.WebAlbumNodesCall = [] {
        return QList<TKibWebAlbumNodeRec>{{900, 0, 3, QStringLiteral("My account")},
                                          {501, 900, 5, QStringLiteral("Trip album")}};
    };
    host_.WebAlbumsOfCall = [](int32_t account) {
        return account == 900 ? QList<QPair<int32_t, QString>>{{501, QStringLiteral("Trip album")}}
                              : QList<QPair<int32_t, QString>>{};
    };
    TfrmKibWizardInsertAlbumPicture wizard(host_);
    wizard.Prepare(4);
    EXPECT_TRUE(wizard.cxChooser->isEnabled());
    EXPECT_TRUE(wizard.pnlSetup->isHidden());
    ASSERT_TRUE(wizard.ShowsContainer());
    // The first top entry is the album itself, so the tree does not spend a level on the account.
    EXPECT_EQ(wizard.tvContainer->topLevelItem(0)->text(0), QStringLiteral("Trip album"));
    // Opens the album without a choice being made first, so the tree has marked its first entry by
    // itself.
    wizard.acNextExecute();
    ASSERT_FALSE(wizard.ShowsContainer());
    ASSERT_EQ(wizard.cxgPhotos->model()->rowCount(), 2);
    SelectAll(wizard);
    wizard.acNextExecute();
    ASSERT_EQ(wizard.ModalResult(), mrOk);
    TJovInsertPictureSelectionRec selection;
    wizard.FillSelection(selection);
    EXPECT_EQ(selection.PictureKind, 1);
    ASSERT_EQ(selection.PictureIds.size(), 2);
    ASSERT_EQ(selection.Files.size(), 2);
    // Ids and addresses run in parallel: entry i of one belongs to entry i of the other. As the
    // order of the photos is left open, the name is derived from the id, and an id other than
    // Beach's has to match Dunes.
    for (int i = 0; i < 2; ++i) {
        const int32_t id = selection.PictureIds[i];
        const QString name = id == store_.IdOf(QStringLiteral("Beach")) ? QStringLiteral("Beach")
                                                                        : QStringLiteral("Dunes");
        EXPECT_EQ(selection.Files[i], TPhotoStore::UrlOf(name)) << i;
    }
}

// Adds what a preview needs: a download manager and a local server with one quick picture and one
// slow reply. An address it does not know serves as the missing picture.
class InsertWebPicture : public InsertPhoto {
protected:
    void SetUp() override {
        // Runs first, as the store, the modules and the message hook come from there.
        InsertPhoto::SetUp();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
        // Makes a new download manager at each request instead of sharing one.
        host_.NewDownloadsCall = []() -> IPtr<IKibRoTaskDownloadManager> {
            return MakeInterfaced<TKibRoTaskDownloadManager>();
        };
        // A small picture encoded as PNG in memory, so the preview receives bytes that really
        // decode.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        server_.On("GET", "/a.png", TTestReply::Of(200, bytes.toStdString(), "image/png"));
        // 1 MiB in chunks of 1024 bytes makes 1024 chunks; at 20 ms each that is about 20 seconds,
        // long enough for Stop to come in the middle.
        TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'), "image/png");
        slow.chunkSize = 1024;
        slow.chunkDelayMs = 20;
        server_.On("GET", "/slow.png", slow);
    }
    QString Url(const char* path) const { return QString::fromStdString(server_.Url(path)); }

    TTestHttpServer server_;
};

// A preview shows the picture; a missing one says why; Stop goes back to
// Insert at once and the stopped download's late end changes nothing.
TEST_F(InsertWebPicture, PreviewShowsFailsOrStopsAndAStoppedOneStaysStopped) {
    TfrmKibWizardInsertAlbumPicture wizard(host_);
    wizard.Prepare(2);
    EXPECT_FALSE(wizard.acBack()->isEnabled());
    EXPECT_EQ(NextCaption(wizard), QStringLiteral("&Insert"));

    wizard.edtUrl->setText(Url("/a.png"));
    wizard.Preview();
    // Preview returns while the download is still running, so the busy state can be checked before
    // any event is processed.
    EXPECT_TRUE(wizard.Downloading());
    EXPECT_EQ(NextCaption(wizard), QStringLiteral("&Stop"));
    EXPECT_FALSE(wizard.edtUrl->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Downloading(); }));
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join(u'|').toStdString();
    EXPECT_EQ(NextCaption(wizard), QStringLiteral("&Insert"));
    EXPECT_TRUE(wizard.edtUrl->isEnabled());

    // No reply was set up for this path, so the download fails and exactly one message is
    // expected.
    wizard.edtUrl->setText(Url("/missing.png"));
    wizard.Preview();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Downloading(); }));
    ASSERT_EQ(Asked.size(), 1);

    // Emptied so that the check after Stop sees just what the stopped download might have added.
    Asked.clear();
    wizard.edtUrl->setText(Url("/slow.png"));
    wizard.Preview();
    // Waits until the server has seen the request. Without it, Stop could come before the transfer
    // had begun and the test would prove less.
    ASSERT_TRUE(WaitUntil([&] {
        for (const TTestRequest& r : server_.Requests())
            if (r.path == "/slow.png")
                return true;
        return false;
    }));
    // The same action that inserts: during a download it ends that instead, and the wizard stays
    // open.
    wizard.acNextExecute();  // Stop
    EXPECT_FALSE(wizard.Downloading());
    EXPECT_EQ(NextCaption(wizard), QStringLiteral("&Insert"));
    EXPECT_TRUE(wizard.btnPreview->isEnabled());
    (void)WaitUntil([] { return false; }, 1500);
    // The condition of the wait above cannot hold, so it simply serves events for 1.5 seconds. A
    // late end of the download would arrive in that time.
    EXPECT_FALSE(wizard.Downloading());
    EXPECT_TRUE(Asked.isEmpty()) << Asked.join(u'|').toStdString();
    EXPECT_EQ(wizard.ModalResult(), mrNone);

    // Insert needs no preview.
    wizard.edtUrl->setText(QStringLiteral("pictures.example/x.jpg"));
    wizard.acNextExecute();
    EXPECT_EQ(wizard.ModalResult(), mrOk);
    TJovInsertPictureSelectionRec selection;
    wizard.FillSelection(selection);
    EXPECT_EQ(selection.PictureKind, 2);
    EXPECT_EQ(selection.Files, QStringList{QStringLiteral("http://pictures.example/x.jpg")});
}

}  // namespace insert_photo_test
