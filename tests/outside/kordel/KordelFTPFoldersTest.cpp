// The photo library's FTP folder listings on the FTP work: the request as
// the work takes it, the connection state and the completion with the task
// errors that the storage windows tell apart, and cancels by task id.
#include "../../support/TestWait.h"
#include "KordelPhotoManager.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// The FTP work: keeps the listings; the test reports their ends.
class TScriptedFTPWork final : public TInterfacedObjectOf<IJebFTPWork> {
public:
    // The parts of the interface for connection tests and web addresses are empty stubs, since the
    // tests need only folder listings and their cancels.
    void SetOnTestResult(TJebFTPTestResultEvent) override {}
    TJebFTPTestResultEvent GetOnTestResult() override { return {}; }
    void TestConnection(const TJebFTPHostInfoRec&) override {}
    bool Cancel() override { return false; }
    void SetOnFolderResult(TJebFTPFolderResultEvent handler) override {
        std::lock_guard guard(lock_);
        result_ = std::move(handler);
    }
    void SetOnConnectState(TJebFTPConnectStateEvent handler) override {
        std::lock_guard guard(lock_);
        state_ = std::move(handler);
    }
    // Only records the request. No result follows until the test calls End, which lets a test
    // choose the order in which listings finish.
    void ListFolders(const TJebFTPFolderRequestRec& request) override {
        std::lock_guard guard(lock_);
        listings.append(request);
    }
    // Accepts every key and calls no handler. As with a real cancel under way, the end of the
    // listing still has to be reported, here by the test through End.
    bool CancelFolders(const QString& key) override {
        std::lock_guard guard(lock_);
        cancelled.append(key);
        return true;
    }
    void VerifyWebURL(const TJebFTPWebURLTestRec&) override {}

    void Connect(const QString& key, bool connected) {
        TJebFTPConnectStateEvent state;
        {
            // The handler is copied under the lock and called after it is released. The mutex is
            // not recursive, so a handler that called back into ListFolders or CancelFolders would
            // otherwise block on it.
            std::lock_guard guard(lock_);
            state = state_;
        }
        if (state)
            state(key, connected);
    }
    // Reports the end of a listing on the calling thread, with the same copy-then-call order as
    // Connect.
    void End(const TJebFTPFolderResultRec& result) {
        TJebFTPFolderResultEvent handler;
        {
            std::lock_guard guard(lock_);
            handler = result_;
        }
        if (handler)
            handler(result);
    }

    QList<TJebFTPFolderRequestRec> listings;
    QStringList cancelled;

private:
    std::mutex lock_;
    TJebFTPFolderResultEvent result_;
    TJebFTPConnectStateEvent state_;
};

class KordelFTPFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = MakeInterfaced<TScriptedFTPWork>();
        // The binder below captures this plain pointer. work_ keeps the object alive for it, being
        // declared before manager_ and therefore destroyed after it.
        TScriptedFTPWork* work = work_.get();
        manager_ = MakeInterfaced<TKordelPhotoManager>([] { return IPtr<IVeyBlogMedia>(); },
                                                       TKordelPhotoManager::THTTPBinder(),
                                                       [work] { return IPtr<IJebFTPWork>(work); });
        manager_->SetOnGetFTPDirectoriesComplete(
            [this](const TVeyPMGetFTPDirectoriesCompleteRec& r) {
                std::lock_guard guard(lock_);
                completions_.append(r);
            });
        manager_->SetOnFTPConnected([this](const TVeyPMProgressRec& r, int32_t value) {
            std::lock_guard guard(lock_);
            // Keeps the task id beside the state, so a test can tell which listing a connection
            // report belongs to.
            connected_.append({r.Header.TaskID, value});
        });
    }
    // Has to run while the lock and the lists still exist: the handlers write to them, and they
    // are declared after manager_ and so destroyed before it.
    void TearDown() override { manager_->Finish(); }

    // Starts a listing on a fixed host and returns its key. Tests pass that key to Connect and End
    // to address this listing; completions carry the task id instead.
    QString List(int32_t taskId, const QString& folder) {
        TVeyPMGetFTPDirectoriesRec request;
        request.Header.TaskID = taskId;
        request.HostName = QStringLiteral("ftp://127.0.0.1");
        request.Port = 2121;
        request.UserName = QStringLiteral("tarn");
        request.Password = QStringLiteral("secret");
        request.Folder = folder;
        // Arrives at the FTP work as passive mode, which the first test checks.
        request.Options = 1;
        return manager_->GetFTPDirectories(request);
    }
    // Waits until at least count completions have arrived and returns a copy taken under the lock.
    // A timeout is recorded as a failure but still returns what there is, so a caller checks the
    // size before indexing. More than count may come back, which is how an unwanted report shows
    // up.
    QList<TVeyPMGetFTPDirectoriesCompleteRec> Completions(qsizetype count) {
        EXPECT_TRUE(WaitUntil([&] {
            std::lock_guard guard(lock_);
            return completions_.size() >= count;
        }));
        std::lock_guard guard(lock_);
        return completions_;
    }

    IPtr<TScriptedFTPWork> work_;
    IPtr<TKordelPhotoManager> manager_;
    std::mutex lock_;
    QList<TVeyPMGetFTPDirectoriesCompleteRec> completions_;
    QList<QPair<int32_t, int32_t>> connected_;
};

TEST_F(KordelFTPFoldersTest, ListsTheSubFoldersAndSaysWhenSignedIn) {
    const QString key = List(7, QStringLiteral("/photos/"));
    ASSERT_FALSE(key.isEmpty());
    // Asserted because front() on an empty list is undefined.
    ASSERT_EQ(work_->listings.size(), 1);
    const TJebFTPFolderRequestRec& asked = work_->listings.front();
    EXPECT_EQ(asked.Key, key);
    EXPECT_EQ(asked.Host.Host, "ftp://127.0.0.1");
    EXPECT_EQ(asked.Host.Port, 2121);
    EXPECT_EQ(asked.Host.UserName, "tarn");
    EXPECT_EQ(asked.Host.Folder, "/photos/");
    EXPECT_TRUE(asked.Passive);

    work_->Connect(key, true);
    // The work reports bare folder names along with the folder they are in; the manager builds the
    // full paths from the two.
    work_->End({key, kJebFTPConnected, {}, {}, QStringLiteral("/photos/"), {"2026", "old"}});
    const QList<TVeyPMGetFTPDirectoriesCompleteRec> done = Completions(1);
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].Header.TaskID, 7);
    EXPECT_EQ(done[0].Result, 1);
    EXPECT_TRUE(done[0].Header.Status.Success);
    EXPECT_EQ(done[0].FolderPath, "/photos/");
    ASSERT_EQ(done[0].Folders.size(), 2);
    EXPECT_EQ(done[0].Folders[1].Name, "old");
    // The listed folder already ends in a slash, so "/photos/" and "old" join without a second
    // one.
    EXPECT_EQ(done[0].Folders[1].Path, "/photos/old");
    // The handler fills this list under the same lock, so it is held for reading too.
    std::lock_guard guard(lock_);
    EXPECT_EQ(connected_, (QList<QPair<int32_t, int32_t>>{{7, 1}}));
}

TEST_F(KordelFTPFoldersTest, FailuresCarryTheTaskErrorsOfTheStorageWindows) {
    // Several results share one task error: no connection and a timeout both give 50, while denied
    // access and the plain failure, here with the top bit 0x80 set as well, both give 1.
    struct TCase {
        uint8_t ResultCode;
        uint8_t ErrorCode;
    } const cases[] = {
        {kJebFTPHostNotFound, 90}, {kJebFTPLoginDenied, 43}, {kJebFTPNoConnection, 50},
        {kJebFTPTimedOut, 50},     {kJebFTPCancelled, 4},    {kJebFTPAccessDenied, 1},
        {kJebFTPFailed | 0x80, 1},
    };
    qsizetype count = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ResultCode);
        // The task ids run from 100 to 106, one for each case.
        const QString key = List(static_cast<int32_t>(100 + count), QStringLiteral("/"));
        work_->End({key, c.ResultCode, QStringLiteral("550 No."), {}, QStringLiteral("/"), {}});
        // Completions pile up over the loop, so each round waits for one more than the last and
        // takes the newest.
        const TVeyPMGetFTPDirectoriesCompleteRec done = Completions(++count).back();
        EXPECT_EQ(done.Result, 0);
        EXPECT_FALSE(done.Header.Status.Success);
        EXPECT_EQ(done.Header.Status.ErrorCode, c.ErrorCode);
        // The server's own text is passed on unchanged, whatever error code was chosen.
        EXPECT_EQ(done.Header.Status.ErrorMessage, "550 No.");
    }
}

TEST_F(KordelFTPFoldersTest, CancelledByTaskIdAndSupersededListingsReachNobody) {
    const QString first = List(1, QStringLiteral("/"));
    // Starting this listing supersedes the first, although that one has not ended yet.
    const QString second = List(2, QStringLiteral("/blog/"));
    // The first one's end comes after the second began: nobody hears it.
    work_->Connect(first, true);
    work_->End({first, kJebFTPCancelled, {}, {}, QStringLiteral("/"), {}});
    // The cancel answers true even though nothing is left to cancel, so the return value does not
    // tell whether the FTP work was asked.
    EXPECT_TRUE(manager_->CancelBlogPhotoTask(1, false));
    EXPECT_TRUE(work_->cancelled.isEmpty()) << "task 1 no longer runs";
    EXPECT_TRUE(manager_->CancelBlogPhotoTask(2, false));
    // The cancel names a task id, but what reaches the FTP work is the key of the listing.
    EXPECT_EQ(work_->cancelled, QStringList{second});
    // Task 2 is still the current listing, so its end is reported even though it was cancelled,
    // with error 4.
    work_->End({second, kJebFTPCancelled, {}, {}, QStringLiteral("/blog/"), {}});
    const QList<TVeyPMGetFTPDirectoriesCompleteRec> done = Completions(1);
    // Exactly one completion: a report for the first listing would have made it two.
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].Header.TaskID, 2);
    EXPECT_EQ(done[0].Header.Status.ErrorCode, 4);
    std::lock_guard guard(lock_);
    // The only connection report came for the superseded listing, so none may have got through.
    EXPECT_TRUE(connected_.isEmpty());
}

TEST(KordelFTPFolders, WithoutAnFTPWorkNothingStarts) {
    const IPtr<TKordelPhotoManager> manager = MakeInterfaced<TKordelPhotoManager>(
        [] { return IPtr<IVeyBlogMedia>(); }, TKordelPhotoManager::THTTPBinder(),
        [] { return IPtr<IJebFTPWork>(); });
    // With a binder that yields no FTP work the manager gives back an empty key, which is how a
    // caller learns that no completion will follow.
    EXPECT_TRUE(manager->GetFTPDirectories({}).isEmpty());
    manager->Finish();
}

}  // namespace
