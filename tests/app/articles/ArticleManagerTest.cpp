/*
 * Runs the article manager against a copied store and a local HTTP server, with fake tasks
 * standing in for the open articles. A picture request answers at once with a file or a
 * placeholder, and a download's outcome reaches the task later, so those tests wait before they
 * check. The fixture signs in first and gives its token to the manager, which the tests then use
 * directly or through a task's event. The last test works without the fixture, on the instance
 * calls and the construction trace.
 */
#include "ArticlesTestSupport.h"
#include "Exception.h"
#include "Export.h"
#include "FakeArticleTask.h"
#include "HolvaneIntf.h"
#include "JebEmoticonUtils.h"
#include "JovArticleManager.h"
#include "KibLibraryGetters.h"
#include "LannixOptionsIntf.h"
#include "LannixTestStore.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

// The sides differ (9 wide, 6 high), so a test that reads the size back notices width and height
// being swapped.
std::string PngBytes() {
    QImage image(9, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A failed sign-in ends SetUp with a fatal failure, and the test body is then not run against a
// half-made fixture.
class ArticleManager : public ::testing::Test {
protected:
    void SetUp() override {
        LoadArticleLibraries();
        TLannixTestStore::LoadSystemService();
        const QString path = TLannixTestStore::CopyTo(dir.path(), QStringLiteral("Journal.JOV"));
        GetDBTask(root);
        ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        server = std::make_unique<TTestHttpServer>();
        server->On("GET", "/pic.png", TTestReply::Of(200, PngBytes(), "image/png"));
        // One MiB in 1024-byte chunks makes 1024 chunks; at 20 ms each the reply takes some 20
        // seconds, long enough for a test to close the article while its picture is still on the
        // way.
        TTestReply slow = TTestReply::Of(200, std::string(1 << 20, 's'));
        slow.chunkSize = 1024;
        slow.chunkDelayMs = 20;
        server->On("GET", "/slow.png", slow);
        manager = MakeInterfaced<TJovArticleManager>();
        manager->SetAuthenticateToken(token);
    }

    IPtr<IJovArticleTaskUI> Open(int32_t articleId) {
        IPtr<IJovArticleTaskUI> task;
        manager->OpenArticle(articleId, task);
        return task;
    }

    QString Url(const std::string& path) const {
        // Unique per test, so the download cache of the process does not answer.
        return Q(server->Url(path)) + "?" + QString::number(qintptr(this)) + "-" +
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Declared first and therefore destroyed last: the folder holding the store's copy outlives
    // the server, the manager and the root.
    QTemporaryDir dir;
    std::unique_ptr<TTestHttpServer> server;
    TTaskMaker maker;
    IPtr<TJovArticleManager> manager;
    TJovDBAuthenticateToken token;
    IPtr<ILannix> root;  // signed in
};

// Follows one address through its three answers: a placeholder at once, the downloaded file
// through the task, and finally the store's copy without any server.
TEST_F(ArticleManager, WebPictureIsFetchedStoredAndLaterFoundInTheStore) {
    const IPtr<IJovArticleTaskUI> open = Open(7);
    const QString address = Url("/pic.png");
    TJovArticlePictureRec record;
    // Starts as true, so the expectation below holds only if the event itself writes false.
    bool found = true;
    TJovTaskOnGetPictureFileEvent asked;
    // The question is asked through the event the manager put on the task, the way a task asks it,
    // which also proves that opening the article connected the two.
    Fake(open).GetOnGetPictureFile(asked);
    ASSERT_TRUE(asked);
    asked(7, address, record, found, 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(record.Picture.LocalFile, manager->GetPlaceholderFile(0));
    EXPECT_TRUE(QFile::exists(record.Picture.LocalFile));
    EXPECT_EQ(record.Picture.PictureKind, kJovPictureWeb);

    ASSERT_TRUE(WaitUntil([&] { return !Fake(open).PicturesSeen().empty(); }));
    const TFakeArticleTask::TPicture delivery = Fake(open).PicturesSeen().front();
    EXPECT_TRUE(delivery.OnUIThread);
    EXPECT_EQ(delivery.Source, address);
    // Placeholder 1 is the failed picture, so a delivery naming it would mean the download went
    // wrong.
    EXPECT_NE(delivery.File, manager->GetPlaceholderFile(1));
    EXPECT_EQ(QImage(delivery.File).size(), QSize(9, 6));

    // With the download's copy gone and the server stopped, the store answers.
    ASSERT_TRUE(QFile::remove(delivery.File));
    server.reset();
    TJovArticlePictureRec later;
    // Article 8 was never opened here: the store finds the picture by its address, whichever
    // article asks.
    manager->PictureSource(8, address, later, found, true);
    EXPECT_TRUE(found);
    EXPECT_EQ(later.Picture.Height, 6);
    EXPECT_EQ(later.Picture.Width, 9);
    QString folder;
    IPtr<IJovDownloadManager> downloads;
    GetDownloadManager(downloads);
    downloads->GetFolder(folder);
    EXPECT_TRUE(later.Picture.LocalFile.startsWith(folder));
    // Nothing pending means the answer came from the store and no new download was started for it.
    EXPECT_EQ(manager->FileDownload()->PendingCount(), 0);
}

// Three tasks are open: article 3, closed during its slow download, and article 4 twice, once for
// editing and once for viewing. Only the editing task of article 4 may receive a picture.
TEST_F(ArticleManager, FailedDownloadGivesTheFailedPictureAndAClosedArticleNothing) {
    const IPtr<IJovArticleTaskUI> closing = Open(3);
    const IPtr<IJovArticleTaskUI> failing = Open(4);
    const IPtr<IJovArticleTaskUI> browsed = [this] {
        IPtr<IJovArticleTaskUI> task;
        manager->OpenArticleForView(4, task);
        return task;
    }();
    TJovArticlePictureRec record;
    bool found = false;
    manager->PictureSource(3, Url("/slow.png"), record, found, true);
    manager->PictureSource(4, Url("/missing.png"), record, found, true);
    closing->NotifyWindowClosed();
    // Three opened less the one closed leaves two.
    EXPECT_EQ(manager->OpenTaskCount(), 2);
    // An entry leaves the list before its event runs, so both are waited for.
    ASSERT_TRUE(WaitUntil([&] {
        return manager->FileDownload()->PendingCount() == 0 &&
               !Fake(failing).PicturesSeen().empty();
    }));
    // Runs whatever is still queued, so that a late delivery to the closed task would show up in
    // the checks that follow.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Fake(closing).PicturesSeen().empty());
    EXPECT_TRUE(Fake(browsed).PicturesSeen().empty()) << "only the edited copy is told";
    ASSERT_EQ(Fake(failing).PicturesSeen().size(), 1u);
    EXPECT_EQ(Fake(failing).PicturesSeen().front().File, manager->GetPlaceholderFile(1));
    EXPECT_TRUE(QFile::exists(manager->GetPlaceholderFile(1)));
}

// Sources that need no download are answered in the call itself: an existing file, by path or file
// address, and an emoticon, by path or web address. What cannot be found gets placeholder 2.
TEST_F(ArticleManager, LocalSourcesAndTheVideoPlayerPicture) {
    const QString file = dir.filePath("local picture.png");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(PngBytes()));
    out.close();

    ASSERT_FALSE(manager->Emoticons().BuiltInList().isEmpty());
    const IJovEmoticonInfo& smile = *manager->Emoticons().BuiltInList().front();
    // A host prefix followed by the file name forms a web address that the manager has to
    // recognise as one of its own emoticons.
    const QString smileAddress = manager->Emoticons().HostPrefixes().front() + smile.GetFileName();

    struct TRow {
        const char* name;
        QString source;
        bool found;
        uint8_t kind;
        QString localFile;  // when found
    };
    const TRow rows[] = {
        {"plain path", file, true, kJovPictureLocalFile, file},
        {"file address", QUrl::fromLocalFile(file).toString(), true, kJovPictureLocalFile, file},
        {"missing file", dir.filePath("none.png"), false, 0, {}},
        {"web scheme in capitals is a path", "HTTP://127.0.0.1/x.png", false, 0, {}},
        {"emoticon file", smile.GetLocalPath(), true, kJovPictureEmoticon, smile.GetLocalPath()},
        {"emoticon address is not downloaded", smileAddress, true, kJovPictureEmoticon,
         smile.GetLocalPath()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TJovArticlePictureRec record;
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the row.
        bool found = !row.found;
        manager->PictureSource(1, row.source, record, found, true);
        EXPECT_EQ(found, row.found);
        if (!row.found) {
            EXPECT_EQ(record.Picture.LocalFile, manager->GetPlaceholderFile(2));
            continue;
        }
        EXPECT_EQ(record.Picture.LocalFile, row.localFile);
        EXPECT_EQ(record.Picture.PictureKind, row.kind);
        if (row.kind == kJovPictureEmoticon) {
            EXPECT_EQ(record.Picture.PhotoId, smile.GetId());
            // The record keeps the source as it was asked for, even where the file shown is the
            // local emoticon.
            EXPECT_EQ(record.Picture.Source, row.source);
            EXPECT_GT(record.Picture.Width, 0);
        }
    }
    // Neither the emoticon address nor the scheme in capitals, which both look like web addresses,
    // may have queued a download.
    EXPECT_EQ(manager->FileDownload()->PendingCount(), 0);

    TJovArticlePictureRec video;
    bool found = false;
    manager->PictureById(kJovVideoPlayerPictureId, video, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(video.ItemId, kJovVideoPlayerPictureId);
    EXPECT_TRUE(
        video.Picture.LocalFile.endsWith("VideoPlayer{1BF73D38F7904A90BB8590E6C27E650A}.png"));
    EXPECT_TRUE(QFile::exists(video.Picture.LocalFile));
}

TEST_F(ArticleManager, DefaultEditorIsTheStoredOption) {
    IPtr<ILannixOptions> options;
    root->GetOptions(options.put());
    ASSERT_TRUE(options);
    // One manager has to report 0 and then 1, so a value read once and kept would fail in the
    // second round.
    for (const int32_t stored : {0, 1}) {
        TJovExecResultRec result;
        options->WriteInteger(QStringLiteral("DEFAULTEDITOR"), stored, result);
        ASSERT_EQ(result.Result, 0);
        EXPECT_EQ(manager->GetDefaultEditor(), stored);
    }
}

// Filling the emoticon lists draws and writes every picture: a manager does
// that when the lists are first asked for, not while it is made.
TEST_F(ArticleManager, EmoticonPicturesAreWrittenWhenTheListsAreFirstAskedFor) {
    IPtr<IHolvane> system;
    GetSystemService(system);
    ASSERT_TRUE(system);
    QString cache;
    system->GetCacheFolder(cache);
    QDir folder(cache + QStringLiteral("/Emoticons"));
    // Earlier managers in this process may have written their pictures already; the folder has to
    // go before its absence can prove anything.
    ASSERT_TRUE(!folder.exists() || folder.removeRecursively());
    // The fixture's manager was made before the folder was cleared, so a second one is made to
    // watch construction alone.
    const IPtr<TJovArticleManager> fresh = MakeInterfaced<TJovArticleManager>();
    EXPECT_FALSE(folder.exists() && !folder.isEmpty());

    QList<IPtr<IJovEmoticonInfo>> list;
    fresh->GetEmoticons(0, list);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_TRUE(QFile::exists(list.front()->GetLocalPath()))
        << list.front()->GetLocalPath().toStdString();
    // Both calls return the same object: the lists are made once and then kept.
    EXPECT_EQ(&fresh->Emoticons(), &fresh->Emoticons());
}

// Parameter 1 makes the shared manager, 0 only hands out the present one and 2 lets it go,
// returning null; other numbers raise. The calls depend on each other, so their order matters.
TEST(ArticleManagerInstance, KindsAndTheConstructionTrace) {
    LoadArticleLibraries();
    EXPECT_THROW(TJovArticleManager::GetInstance(3), Exception);
    try {
        TJovArticleManager::GetInstance(7);
    } catch (const Exception& e) {
        EXPECT_EQ(ExceptionMessage(e), "7 is invaild param in GetInstance()");
    }
    const IPtr<TJovArticleManager> made = TJovArticleManager::GetInstance(1);
    ASSERT_TRUE(made);
    // The trace names the construction steps in the order they ran, closing with Done.
    EXPECT_EQ(made->Trace(),
              "|--|Create|--|Initialize|--|GetDBTask|--|GetImageRes|--|GetSystemService|--|"
              "TaggingUtils|--|EmoticonUtils|--|ArticleFileDownload|--|ArticlePhoto|--|"
              "FIntroTagIcon|--|GetIntroTagImage|--|Done");
    EXPECT_EQ(TJovArticleManager::GetInstance(0).get(), made.get());
    EXPECT_EQ(TJovArticleManager::GetInstance(1).get(), made.get());
    EXPECT_FALSE(TJovArticleManager::GetInstance(2));
    // After the call with 2 there is no shared manager left, and 0 does not make a new one,
    // although the local reference still holds the old object.
    EXPECT_FALSE(TJovArticleManager::GetInstance(0));

    // A library that hands out nothing ends the trace at its step.
    SetFactoriesFailForTesting(true);
    QString message;
    try {
        (void)MakeInterfaced<TJovArticleManager>();
    } catch (const std::exception& e) {
        message = ExceptionMessage(e);
    }
    // Switched back before the expectation, so that later tests in the process get working
    // factories again. The trace ends with GetDBTask because a step is noted before its result is
    // known.
    SetFactoriesFailForTesting(false);
    EXPECT_TRUE(message.endsWith("|--|Create|--|Initialize|--|GetDBTask")) << message.toStdString();
}

}  // namespace
