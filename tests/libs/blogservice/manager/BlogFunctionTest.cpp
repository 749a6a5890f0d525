#include "DateTime.h"
#include "KibLibraryLoader.h"
#include "Library.h"
#include "TestPaths.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogFunction.h"
#include "VeyBlogTask.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

TVeyExecutionStatusRec Ok() {
    return {true, 0, {}, {}};
}
TVeyExecutionStatusRec Fail(uint8_t code) {
    return {false, code, QStringLiteral("EJebServerError"), QStringLiteral("server said no")};
}

// Answers the reads from fields a test sets and notes every call.
class TReadMapper final : public TVeyBlogApiMapper {
public:
    TVeyUIGetPostResultRec post;
    TVeyExecutionStatusRec pings = Ok();
    TVeyExecutionStatusRec categories = Ok();
    TVeyExecutionStatusRec comments = Ok();
    bool hang = false;  // the post read waits for a cancel
    QStringList calls;
    TVeyHostRec host;

    void SetHost(TVeyHostRec value) override {
        std::lock_guard guard(lock_);
        host = value;
    }
    void GetPost(TVeyUIGetPostInfoRec request, uint8_t, TVeyUIGetPostResultRec& result,
                 int32_t) override {
        Note(QStringLiteral("post ") + request.PostId);
        if (hang) {
            std::unique_lock guard(lock_);
            entered_ = true;
            cv_.notify_all();
            cv_.wait(guard, [this] { return cancelled_; });
        }
        result = post;
    }
    void GetTrackbackPings(TVeyUIGetTrackbackPingsInfoRec request, uint8_t,
                           TVeyUIGetTrackbackPingsResultRec& result, int32_t) override {
        Note(QStringLiteral("pings ") + request.PostId);
        result.Status = pings;
        if (pings.Success)
            result.Pings.append({QStringLiteral("Ping"), QStringLiteral("http://127.0.0.1/p"),
                                 QStringLiteral("::1")});
    }
    void GetPostCategories(TVeyUIGetPostCategoriesInfoRec, uint8_t,
                           TVeyUIGetPostCategoriesResultRec& result, int32_t) override {
        Note(QStringLiteral("categories"));
        result.Status = categories;
        result.Categories.append({QStringLiteral("4"), QStringLiteral("Read"), true});
    }
    void GetComments(TVeyUIGetCommentsInfoRec, uint8_t, TVeyUIGetCommentsResultRec& result,
                     int32_t) override {
        Note(QStringLiteral("comments"));
        result.Status = comments;
    }
    bool Cancel() override {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        cv_.notify_all();
        return true;
    }
    bool IsCancelled() override {
        std::lock_guard guard(lock_);
        return cancelled_;
    }
    bool WaitEntered() {
        std::unique_lock guard(lock_);
        return cv_.wait_for(guard, 30s, [this] { return entered_; });
    }
    QStringList Calls() {
        std::lock_guard guard(lock_);
        return calls;
    }

private:
    void Note(const QString& call) {
        std::lock_guard guard(lock_);
        calls.append(call);
    }
    std::mutex lock_;
    std::condition_variable cv_;
    bool cancelled_ = false;
    bool entered_ = false;
};

class BlogFunctionTest : public ::testing::Test {
protected:
    void SetUp() override {
        mapper_ = MakeInterfaced<TReadMapper>();
        TVeyBlogTask::SetMapperFactory([this] {
            return IPtr<IVeyBlogApiMapper>(static_cast<IVeyBlogApiMapper*>(mapper_.get()));
        });
    }
    void TearDown() override { TVeyBlogTask::SetMapperFactory({}); }

    static TVeyTaskGetPostRec Request() {
        TVeyTaskGetPostRec request;
        request.Header.TaskID = 31;
        request.Blog.Text1 = QStringLiteral("srv-1");
        request.PostKey = QStringLiteral("77");
        request.Permalink = QStringLiteral("http://127.0.0.1/?p=77");
        return request;
    }

    IPtr<TReadMapper> mapper_;
};

struct TPostRow {
    const char* name;
    QString title;
    QString body;
    QString more;
    TVeyStringArray named;  // categories the post names
    TVeyExecutionStatusRec read;
    uint8_t skipPost;
    uint8_t itemKind;
    // expected
    QStringList calls;
    bool success;
    uint8_t code;
    QString content;
    QString moreText;
    QString category;  // the first category's name
    int pings;
};

TEST_F(BlogFunctionTest, PostReadsAsTheImportExpectsThem) {
    const QStringList all = {QStringLiteral("post 77"), QStringLiteral("pings 77"),
                             QStringLiteral("categories")};
    const QStringList noCategories = {QStringLiteral("post 77"), QStringLiteral("pings 77")};
    const QList<TPostRow> rows = {
        {"body only", "T", "<p>b</p>", "", {}, Ok(), 0, 0, all, true, 0, "<p>b</p>", "", "Read", 1},
        {"body and more",
         "T",
         "<p>b</p>",
         "<p>m</p>",
         {},
         Ok(),
         0,
         0,
         all,
         true,
         0,
         "<p>b</p>",
         "<p>m</p>",
         "Read",
         1},
        {"named categories",
         "T",
         "b",
         "",
         {QStringLiteral("Named")},
         Ok(),
         0,
         0,
         noCategories,
         true,
         0,
         "b",
         "",
         "Named",
         1},
        // A failed read stays failed with the server's reason.
        {"failed read",
         "",
         "",
         "",
         {},
         Fail(13),
         0,
         0,
         {QStringLiteral("post 77")},
         false,
         13,
         "",
         "",
         "",
         0},
        {"skipped post",
         "",
         "",
         "",
         {},
         Ok(),
         1,
         0,
         {QStringLiteral("pings 77"), QStringLiteral("categories")},
         true,
         0,
         "",
         "",
         "Read",
         1},
        {"page",
         "T",
         "b",
         "",
         {},
         Ok(),
         0,
         1,
         {QStringLiteral("post 77")},
         true,
         0,
         "b",
         "",
         "",
         0},
        {"no title and no body", "", " ", "", {}, Ok(), 0, 0, all, false, 96, " ", "", "Read", 1},
    };
    for (const TPostRow& row : rows) {
        SCOPED_TRACE(row.name);
        mapper_ = MakeInterfaced<TReadMapper>();
        mapper_->post.Status = row.read;
        mapper_->post.Title = row.title;
        mapper_->post.Description = row.body;
        mapper_->post.MoreText = row.more;
        mapper_->post.Categories = row.named;
        TVeyTaskGetPostRec request = Request();
        request.SkipPost = row.skipPost;
        request.ItemKind = row.itemKind;
        TVeyTaskGetPostCompleteRec result;
        IPtr<IVeyBlogFunction> function(MakeInterfaced<TVeyBlogFunction>());
        function->GetPost(request, result);
        EXPECT_EQ(mapper_->Calls(), row.calls);
        EXPECT_EQ(result.Header.Status.Success, row.success);
        EXPECT_EQ(result.Header.Status.ErrorCode, row.code);
        EXPECT_EQ(result.Post.Content, row.content);
        EXPECT_EQ(result.Post.MoreText, row.moreText);
        EXPECT_EQ(result.Post.Categories.value(0).Name, row.category);
        EXPECT_EQ(result.Pings.size(), row.pings);
        EXPECT_EQ(result.Header.InfoText, QStringLiteral("GetPost srv-1 : "));
        EXPECT_EQ(result.Header.Source, 16);
        if (row.code == 96) {
            EXPECT_EQ(result.Header.Status.ErrorMessage,
                      QStringLiteral("http://127.0.0.1/?p=77 got problem, please try it later!"));
        }
    }
}

TEST_F(BlogFunctionTest, AnUntitledPostWithABodyTakesItsDate) {
    mapper_->post.Status = Ok();
    mapper_->post.Description = QStringLiteral("<p>b</p>");
    mapper_->post.DateCreated = DateTimeFromQDateTime(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    TVeyTaskGetPostCompleteRec result;
    MakeInterfaced<TVeyBlogFunction>()->GetPost(Request(), result);
    EXPECT_TRUE(result.Header.Status.Success);
    EXPECT_EQ(result.Post.Title,
              QLocale::system().toString(QDate(2026, 3, 4), QLocale::ShortFormat));
}

// The reads use the blog's account and proxy, as the blog task does.
TEST_F(BlogFunctionTest, TheHostCarriesAccountAndProxy) {
    TVeyTaskGetPostRec request = Request();
    request.Blog.Account.UserName = QStringLiteral("ann");
    request.Blog.Account.Password = QStringLiteral("pw");
    request.Blog.BlogID = 12;
    request.Blog.Host.Proxy.UseProxy = true;
    request.Blog.Host.Proxy.HTTPProxy.Host = QStringLiteral("127.0.0.1");
    request.Blog.Host.Proxy.HTTPProxy.Port = 3128;
    TVeyTaskGetPostCompleteRec result;
    IPtr<IVeyBlogFunction> function(MakeInterfaced<TVeyBlogFunction>());
    function->SetHostKind(9);
    function->GetPost(request, result);
    EXPECT_EQ(mapper_->host.UserName, QStringLiteral("ann"));
    EXPECT_EQ(mapper_->host.Password, QStringLiteral("pw"));
    EXPECT_EQ(mapper_->host.BlogValue, 12);
    EXPECT_EQ(mapper_->host.TaskId, 31);
    EXPECT_EQ(mapper_->host.Proxy.HTTPProxy.Port, 3128);
    EXPECT_EQ(mapper_->host.BlogText, QStringLiteral("srv-1"));
}

TEST_F(BlogFunctionTest, TrackBacksAndCommentsWithTheirFallback) {
    TVeyTaskGetTrackBackPingRec pingRequest;
    pingRequest.Blog.Text1 = QStringLiteral("srv-1");
    pingRequest.PostKey = QStringLiteral("5");
    pingRequest.Value = 8;
    TVeyTaskGetTrackBackPingCompleteRec pings;
    MakeInterfaced<TVeyBlogFunction>()->GetTrackBackPing(pingRequest, pings);
    EXPECT_TRUE(pings.Header.Status.Success);
    EXPECT_EQ(pings.Value, 8);
    ASSERT_EQ(pings.Pings.size(), 1);
    EXPECT_EQ(pings.Pings[0].URL, QStringLiteral("http://127.0.0.1/p"));
    EXPECT_EQ(pings.Header.InfoText, QStringLiteral("GetTrackBackPing srv-1 : "));

    // Neither comments nor trackbacks: the comment read's status, found 0,
    // the download time now.
    mapper_->comments = Fail(128);
    mapper_->pings = Fail(128);
    TVeyTaskGetCommentsRec request;
    request.PostKey = QStringLiteral("5");
    TVeyTaskGetCommentsCompleteRec comments;
    const TDateTime before = Now();
    MakeInterfaced<TVeyBlogFunction>()->GetComments(request, comments);
    EXPECT_FALSE(comments.Header.Status.Success);
    EXPECT_EQ(comments.Header.Status.ErrorCode, 128);
    EXPECT_EQ(comments.Found, 0);
    EXPECT_GE(comments.DownloadTime, before);

    // Trackbacks stand in for a comment feed that failed.
    mapper_->pings = Ok();
    MakeInterfaced<TVeyBlogFunction>()->GetComments(request, comments);
    EXPECT_TRUE(comments.Header.Status.Success);
    EXPECT_EQ(comments.Found, 1);
    ASSERT_EQ(comments.Comments.size(), 1);
    EXPECT_EQ(comments.Comments[0].Text1, QStringLiteral("Ping"));
}

// A stop from another thread ends the running read aborted; later reads on
// the same object reach no server.
TEST_F(BlogFunctionTest, TerminateEndsTheRunningReadAndEveryLaterOne) {
    mapper_->hang = true;
    mapper_->post.Status = Ok();
    mapper_->post.Title = QStringLiteral("T");
    mapper_->post.Description = QStringLiteral("b");
    IPtr<IVeyBlogFunction> function(MakeInterfaced<TVeyBlogFunction>());
    TVeyTaskGetPostCompleteRec result;
    std::thread reader([&] { function->GetPost(Request(), result); });
    ASSERT_TRUE(mapper_->WaitEntered());
    EXPECT_TRUE(function->Terminate());
    reader.join();
    EXPECT_EQ(result.Header.Action, 12);
    EXPECT_FALSE(result.Header.Status.Success);
    EXPECT_EQ(result.Header.Status.ErrorCode, 4);
    EXPECT_EQ(result.Header.Status.ErrorClass, QStringLiteral("EJebAbortException"));
    EXPECT_EQ(mapper_->Calls(), QStringList{QStringLiteral("post 77")})
        << "no ping or category read after the stop";

    TVeyTaskGetPostCompleteRec later;
    function->GetPost(Request(), later);
    EXPECT_EQ(later.Header.Status.ErrorCode, 4);
    EXPECT_EQ(mapper_->Calls().size(), 1);
}

TEST(BlogFunctionExport, HandsOutANewReaderEachTime) {
    const HMODULE oskelle = LoadServiceLibrary(TestOutputDir() + QStringLiteral("/Oskelle.so"));
    ASSERT_NE(oskelle, 0u);
    using TFactory = void (*)(IInterface**);
    const auto factory = reinterpret_cast<TFactory>(GetProcAddress(oskelle, "GetBlogFunction"));
    ASSERT_NE(factory, nullptr);
    IInterface* first = nullptr;
    IInterface* second = nullptr;
    factory(&first);
    factory(&second);
    const IPtr<IInterface> heldFirst = IPtr<IInterface>::Attach(first);
    const IPtr<IInterface> heldSecond = IPtr<IInterface>::Attach(second);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    void* reader = nullptr;
    ASSERT_EQ(first->QueryInterface(IVeyBlogFunction::IID, &reader), S_OK);
    static_cast<IVeyBlogFunction*>(reader)->_Release();
}

}  // namespace
