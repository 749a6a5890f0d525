// The photo library's blog pictures: each goes to the blog's media store
// through the blog manager's media upload and is reported once, on the
// library's own thread; the host's own media uploads pass through.
#include "../../support/TestHttpServer.h"
#include "../../support/TestWait.h"
#include "Brackel.h"
#include "KordelPhotoManager.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The blog manager's media side: keeps the requests; the test answers them.
class TFakeMedia final : public TInterfacedObjectOf<IVeyBlogMedia> {
public:
    // Progress is not modelled: the setter drops its handler and this always answers an empty one.
    TVeyOnUploadMediaProgressEvent GetOnUploadMediaProgress() override { return {}; }
    // Returns a copy made under the lock, so Answer can call it with the lock already released.
    TVeyOnUploadMediaFileCompleteEvent GetOnUploadMediaFileComplete() override {
        std::lock_guard guard(lock_);
        return complete_;
    }
    void SetOnUploadMediaProgress(TVeyOnUploadMediaProgressEvent) override {}
    void SetOnUploadMediaFileComplete(TVeyOnUploadMediaFileCompleteEvent handler) override {
        std::lock_guard guard(lock_);
        complete_ = std::move(handler);
    }
    // Records the upload and returns at once with the task id of the request. The completion comes
    // when the test calls Answer.
    int32_t UploadMediaFile(const TVeyUploadMediaFileRec& request) override {
        std::lock_guard guard(lock_);
        requests.append(request);
        return request.Header.TaskID;
    }
    void ReleaseArticleManager() override {}

    // Ends an upload as the blog manager would. Header, Value1 and Value2 of the first file are
    // all that the completion carries back of the request, so they are what ties it to its
    // picture. A request without files gives default values, since value(0) does not fail on an
    // empty list.
    void Answer(const TVeyUploadMediaFileRec& request, bool ok, const QString& url) {
        TVeyUploadMediaFileCompleteRec record;
        record.Header = request.Header;
        record.Value1 = request.Files.value(0).Value1;
        record.Value2 = request.Files.value(0).Value2;
        record.URL = url;
        if (!ok)
            record.Header.Status = {false, 0, QStringLiteral("Exception"),
                                    QStringLiteral("Upload too large")};
        // Runs the handler on the calling thread. One must have been set before.
        GetOnUploadMediaFileComplete()(record);
    }
    // Returns a copy under the lock, because tests poll it while the library may still be adding
    // uploads.
    QList<TVeyUploadMediaFileRec> Requests() {
        std::lock_guard guard(lock_);
        return requests;
    }

    std::mutex lock_;
    QList<TVeyUploadMediaFileRec> requests;
    TVeyOnUploadMediaFileCompleteEvent complete_;
};

class KordelBlogPhotos : public ::testing::Test {
protected:
    void SetUp() override {
        media_ = MakeInterfaced<TFakeMedia>();
        // Set before the photo manager exists, so it stands for the handler the host already had.
        // The manager has to pass foreign completions on to it and put it back on Finish.
        media_->SetOnUploadMediaFileComplete(
            [this](const TVeyUploadMediaFileCompleteRec&) { ++hostCompletions_; });
        photos_ = MakeInterfaced<TKordelPhotoManager>(
            [this] { return IPtr<IVeyBlogMedia>(media_.get()); });
        photos_->SetOnUploadComplete([this](const TVeyPMBlogUploadPhotoCompleteRec& record) {
            std::lock_guard guard(lock_);
            completions_.append(record);
            // The thread of each report is kept so that a test can show it is not the caller's.
            threads_.append(std::this_thread::get_id());
        });
        picture_ = folder_.filePath(QStringLiteral("p.png"));
        QFile file(picture_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content need not be a real picture; the uploads only need a file that can be read.
        file.write("png");
    }
    // A test may have called Finish already, so Finish has to bear a second call.
    void TearDown() override {
        if (photos_)
            photos_->Finish();
    }

    // Builds a request with one photo and one variety per file, all for task 11 and blog 40. Album
    // kind 0 is the one whose pictures go to the media store.
    TVeyPMBlogPostUploadPhotoRec Request(const QStringList& files, uint8_t album = 0) {
        TVeyPMBlogPostUploadPhotoRec request;
        request.Header.TaskID = 11;
        request.Header.ReferenceID = 700;
        request.ArticleId = 5;
        request.BlogListId = 40;
        request.Album.AlbumType = album;
        request.Blog.BlogID = 40;
        request.Blog.Account.UserName = QStringLiteral("writer");
        int32_t id = 0;
        for (const QString& file : files) {
            // The increment comes first, so the first file gets photo 101 and variety 1, the
            // second photo 102 and variety 2. The variety points to its photo by that number, and
            // completions give the variety's number as PictureId.
            request.Photos.append({100 + ++id, file, 0, {}});
            request.Varieties.append({id, 100 + id, 1, 1, 0, 0});
        }
        return request;
    }
    QList<TVeyPMBlogUploadPhotoCompleteRec> Completions() {
        std::lock_guard guard(lock_);
        return completions_;
    }

    QTemporaryDir folder_;
    QString picture_;
    IPtr<TFakeMedia> media_;
    IPtr<TKordelPhotoManager> photos_;
    std::atomic<int> hostCompletions_{0};
    std::mutex lock_;
    QList<TVeyPMBlogUploadPhotoCompleteRec> completions_;
    QList<std::thread::id> threads_;
};

TEST_F(KordelBlogPhotos, EachPictureGoesToTheMediaStoreAndIsReportedOnce) {
    (void)photos_->UploadBlogPostPhotos(Request({picture_, picture_}));
    // The uploads reach the media store from another thread, so they are waited for, not expected
    // right after the call.
    ASSERT_TRUE(WaitUntil([this] { return media_->Requests().size() == 2; }));
    const QList<TVeyUploadMediaFileRec> sent = media_->Requests();
    EXPECT_EQ(sent[0].Header.TaskType, 15);
    EXPECT_EQ(sent[0].Header.TaskID, 11);
    EXPECT_EQ(sent[0].Files.value(0).FilePath, picture_);
    EXPECT_EQ(sent[0].Files.value(0).Blog.Account.UserName, QStringLiteral("writer"));
    // The second picture is answered first and as a failure, so the checks below show that reports
    // follow the order of the answers and that each answer finds its own picture, though both
    // carry task id 11.
    media_->Answer(sent[1], false, {});
    media_->Answer(sent[0], true, QStringLiteral("http://blog/up/p.png"));
    // A completion of the host's own upload is the host's.
    TVeyUploadMediaFileRec foreign;
    // Its header holds default values, so it matches none of the library's uploads.
    foreign.Files.append(TVeyBlogPhotoRec{});
    media_->Answer(foreign, true, QStringLiteral("http://blog/other.png"));
    ASSERT_TRUE(WaitUntil([this] { return Completions().size() == 2; }));
    // Exactly one: the foreign completion got through to the host, the library's own two did not.
    EXPECT_EQ(hostCompletions_.load(), 1);
    const QList<TVeyPMBlogUploadPhotoCompleteRec> done = Completions();
    EXPECT_EQ(done[0].PictureId, 2);
    EXPECT_EQ(done[0].Success, 0);
    EXPECT_EQ(done[0].Header.Status.ErrorMessage, QStringLiteral("Upload too large"));
    EXPECT_EQ(done[1].PictureId, 1);
    EXPECT_EQ(done[1].Success, 1);
    EXPECT_EQ(done[1].Result1, QStringLiteral("http://blog/up/p.png"));
    EXPECT_EQ(done[1].Header.ReferenceID, 700);
    EXPECT_NE(threads_.value(0), std::this_thread::get_id()) << "on the library's thread";
    // Failed pictures count as finished too, so nothing is left waiting.
    EXPECT_EQ(photos_->Pending(), 0);
}

TEST_F(KordelBlogPhotos, PicturesThatCannotGoAreReportedFailedWithoutAnUpload) {
    struct Row {
        // Each row gives the file, the album kind, and the error code and part of the message
        // expected for it. The unreadable file has code 0, so its message is what tells the
        // reason.
        const char* name;
        QString file;
        uint8_t album;
        uint8_t code;
        const char* message;
    };
    const Row rows[] = {
        {"another album kind", picture_, 3, kVeyPMErrorUnsupportedAlbum, "kind 3"},
        {"unreadable file", folder_.filePath(QStringLiteral("gone.png")), 0, 0, "gone.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            std::lock_guard guard(lock_);
            // Emptied for each row, so that a size of 1 below means the report of this row.
            completions_.clear();
        }
        (void)photos_->UploadBlogPostPhotos(Request({row.file}, row.album));
        ASSERT_TRUE(WaitUntil([this] { return Completions().size() == 1; }));
        const TVeyPMBlogUploadPhotoCompleteRec done = Completions().first();
        EXPECT_EQ(done.Success, 0);
        EXPECT_EQ(done.Header.Status.ErrorCode, row.code);
        EXPECT_TRUE(done.Header.Status.ErrorMessage.contains(QLatin1String(row.message)))
            << done.Header.Status.ErrorMessage.toStdString();
    }
    // Both reasons are found before the media store is asked, so it has seen no request at all.
    EXPECT_TRUE(media_->Requests().isEmpty());
}

TEST_F(KordelBlogPhotos, CancelledPicturesAreNotReportedAndFinishGivesTheHostItsEventBack) {
    (void)photos_->UploadBlogPostPhotos(Request({picture_}));
    // Waits until the upload is under way, so the cancel meets a picture already handed to the
    // media store.
    ASSERT_TRUE(WaitUntil([this] { return media_->Requests().size() == 1; }));
    EXPECT_TRUE(photos_->CancelBlogPhotoTask(11, false));
    // The answer comes after the cancel. The library still has to recognise it as its own, or it
    // would pass it on to the host as a foreign completion.
    media_->Answer(media_->Requests().first(), true, QStringLiteral("http://late"));
    photos_->Finish();
    EXPECT_TRUE(Completions().isEmpty());
    EXPECT_EQ(hostCompletions_.load(), 0) << "a cancelled picture is not the host's either";
    TVeyUploadMediaFileRec foreign;
    foreign.Files.append(TVeyBlogPhotoRec{});
    // After Finish the host's handler is back in the media store, so this completion raises its
    // count from 0 to 1.
    media_->Answer(foreign, true, {});
    EXPECT_EQ(hostCompletions_.load(), 1);
}

TEST(KordelDownloads, EachPictureIsFetchedIntoItsFileAndReportedOnce) {
    TTestHttpServer server;
    // Only this path has a reply set up; the other address on this server is there to fail.
    server.On("GET", "/pic.png", TTestReply::Of(200, "picture bytes", "image/png"));
    QTemporaryDir folder;
    // Downloads need no media store, so its binder is empty and only the HTTP caller is supplied.
    auto photos = MakeInterfaced<TKordelPhotoManager>(TKordelPhotoManager::TMediaBinder{},
                                                      [] { return NewHTTPCaller(); });
    std::mutex lock;
    QList<TVeyPMBlogDownloadCompleteRec> done;
    photos->SetOnDownloadComplete([&](const TVeyPMBlogDownloadCompleteRec& record) {
        std::lock_guard guard(lock);
        done.append(record);
    });
    TVeyPMBlogDownloadRec request;
    request.Key = 4;
    const auto local = [&](const char* name) { return folder.filePath(QLatin1String(name)); };
    // One download that works, into a folder sub that does not exist yet, one for an address
    // without a reply, and one whose scheme is not HTTP and which has to fail without copying the
    // local file.
    request.Photos = {
        {QString::fromStdString(server.Url("/pic.png")), local("sub/a.png"), QStringLiteral("l1")},
        {QString::fromStdString(server.Url("/missing.png")), local("b.png"), QStringLiteral("l2")},
        {QStringLiteral("file:///etc/passwd"), local("c.png"), QStringLiteral("l3")},
    };
    (void)photos->DownloadBlogPhotos(request);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock);
        return done.size() == 3;
    }));
    // The handler refers to the lock and the list, which are declared after photos and so
    // destroyed before it. Finish has to come before they go.
    photos->Finish();
    struct Row {
        bool ok;
        bool file;
    };
    const Row rows[] = {{true, true}, {false, false}, {false, false}};
    // The reports are compared with the request by index, so they have to come in the order of the
    // photos.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(done[i].Key, 4);
        EXPECT_EQ(done[i].SourceURL, request.Photos[i].SourceURL);
        EXPECT_EQ(done[i].Ok != 0, rows[i].ok);
        EXPECT_EQ(done[i].Header.Status.Success, rows[i].ok);
        // A failed download reports no local file, and the next check shows that none was left on
        // disk either.
        EXPECT_EQ(!done[i].LocalFile.isEmpty(), rows[i].file);
        EXPECT_EQ(QFile::exists(request.Photos[i].LocalFile), rows[i].file);
    }
    QFile file(done[0].LocalFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("picture bytes"));
    // The content key is the SHA-1 of the downloaded bytes in lower-case hex, so it depends on the
    // picture and not on its address or file name.
    EXPECT_EQ(done[0].ContentKey,
              QString::fromLatin1(
                  QCryptographicHash::hash("picture bytes", QCryptographicHash::Sha1).toHex()));
}

}  // namespace

namespace {

// Photo uploads of the sharing wizard to albums of kinds the library does not
// serve: each photo is reported once as failed with the albums named; a cancel turns the
// photos not yet reported into cancelled ones (error 4).
TEST(KordelPhotoUploads, EachPhotoIsReportedOnceWithItsReasonAndCancelStopsTheRest) {
    auto photos = MakeInterfaced<TKordelPhotoManager>(TKordelPhotoManager::TMediaBinder{});
    std::mutex lock;
    QList<TVeyPMUploadPhotoCompleteRec> done;
    // Holds the library's thread inside the first report until the test sets it. It stays set
    // afterwards, so later reports pass straight through.
    std::atomic<bool> release{false};
    photos->SetOnUploadPhotoComplete([&](const TVeyPMUploadPhotoCompleteRec& r) {
        {
            // The lock is given up before the wait below. Held any longer, it would block count()
            // on the test's thread, and the cancel that ends the wait would never come.
            std::lock_guard guard(lock);
            done.append(r);
        }
        // The library's thread stays in the first report until the cancel.
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const auto count = [&] {
        std::lock_guard guard(lock);
        return done.size();
    };
    TVeyPMUploadPhotoRec request;
    request.Header.TaskID = 7;
    request.Photos = {{1, 0}, {2, 0}, {3, 0}};
    // Kinds 6 and 7 are no albums the library uploads to (4 and 5 are a service's).
    request.Albums.append({2, 1, {}, QStringLiteral("s2"), QStringLiteral("Garden"), 7, {}});
    request.Albums.append({612, 601, {}, {}, QStringLiteral("pics"), 6, {}});
    // A request whose albums are all of unserved kinds still gets a key; the failures arrive as
    // reports.
    EXPECT_FALSE(photos->UploadPhotos(request).isEmpty());
    // At this point photo 1 is reported and the thread is held, so photos 2 and 3 are certain to
    // be open when the cancel comes.
    ASSERT_TRUE(WaitUntil([&] { return count() == 1; }));
    EXPECT_TRUE(photos->CancelBlogPhotoTask(7, false));
    release = true;
    ASSERT_TRUE(WaitUntil([&] { return count() == 3; }));

    // Uses task id 7 again after the cancelled run. Photo 4 has to fail for its album kind and not
    // as cancelled.
    request.Photos = {{4, 0}};
    EXPECT_FALSE(photos->UploadPhotos(request).isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return count() == 4; }));
    request.Photos.clear();
    // With no photos there is nothing to report, and the empty key tells the caller so.
    EXPECT_TRUE(photos->UploadPhotos(request).isEmpty()) << "nothing to upload";
    photos->Finish();

    std::lock_guard guard(lock);
    QList<int32_t> ids;
    for (const TVeyPMUploadPhotoCompleteRec& r : done) {
        ids << r.PhotoId;
        EXPECT_FALSE(r.Header.Status.Success);
        EXPECT_EQ(r.Header.TaskID, 7);
    }
    // Three photos and two albums give three reports and not six: there is one per photo, in the
    // order of the request.
    EXPECT_EQ(ids, (QList<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(done[0].Header.Status.ErrorCode, kVeyPMErrorUnsupportedAlbum);
    // One message names both albums, in the order of the request.
    EXPECT_EQ(done[0].Header.Status.ErrorMessage,
              "Photos cannot be uploaded to \"Garden\", \"pics\": albums of this kind are not "
              "supported.");
    // Photos 2 and 3 have the same unsupported albums as photo 1, but the cancel came before their
    // reports, so they carry its error instead.
    EXPECT_EQ(done[1].Header.Status.ErrorCode, 4);
    EXPECT_EQ(done[2].Header.Status.ErrorCode, 4);
    EXPECT_EQ(done[3].Header.Status.ErrorCode, kVeyPMErrorUnsupportedAlbum)
        << "the cancel ended with the task's last photo";
}

}  // namespace
