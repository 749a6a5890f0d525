// The request wrapper's form post as the micro-blog implementations use it.

#include "Exception.h"
#include "KibIndyCaller.h"
#include "Support.h"
#include "TestHttpServer.h"

using namespace MicroBlogTest;

namespace {

class PostText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBrackel(); }

    TKibIndyCaller& Wrapper(const std::string& path) {
        wrapper.SetMode(2);
        header.UserAgent = "agent";
        header.HeaderLines = &lines;
        wrapper.SetCustomHeader(header);
        wrapper.SetURL(QString::fromStdString(server.Url(path)));
        return wrapper;
    }

    TTestHttpServer server;
    TKibIndyCaller wrapper;
    TKibCustomHeaderRec header;
    QStringList lines;
};

TEST_F(PostText, AnEmptyBodyGoesAsAFormOfLengthZero) {
    server.On("POST", "/p", TTestReply::Of(200, "<?xml version=\"1.0\"?><ok/>"));
    QByteArray answer = "stale";
    Wrapper("/p").PostText({}, answer);
    EXPECT_EQ(answer, "<?xml version=\"1.0\"?><ok/>");
    const TTestRequest seen = server.LastRequest();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.Header("Content-Length"), "0");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(seen.body.empty());
}

TEST_F(PostText, ACancelledWrapperSendsNothing) {
    server.On("POST", "/p", TTestReply::Of(200, "ok"));
    TKibIndyCaller& caller = Wrapper("/p");
    caller.Cancel();
    QByteArray answer = "stale";
    caller.PostText("status=x", answer);
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_TRUE(server.Requests().empty());
    TVeyExecutionStatusRec status;
    caller.GetExecutionStatus(status);
    EXPECT_EQ(status.ErrorCode, 4);
}

TEST_F(PostText, A302IsPostedAgainWithTheSameBody) {
    server.On("POST", "/old", TTestReply::Redirect("/new"));
    server.On("POST", "/new", TTestReply::Of(200, "moved"));
    QByteArray answer;
    Wrapper("/old").PostText("status=hello&source=app", answer);
    EXPECT_EQ(answer, "moved");
    const std::vector<TTestRequest> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].path, "/new");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, "status=hello&source=app");
}

TEST_F(PostText, RetryOnceSendsTwiceThenRaisesWithTheFlagClear) {
    server.On("POST", "/busy", TTestReply::Of(503, "busy"));
    TKibIndyCaller& caller = Wrapper("/busy");
    caller.SetRetryOnce(true);
    QByteArray answer;
    EXPECT_THROW(caller.PostText("status=x", answer), Exception);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_FALSE(caller.RetryOnce());
    TVeyExecutionStatusRec status;
    caller.GetExecutionStatus(status);
    EXPECT_FALSE(status.Success);

    server.ClearRequests();
    EXPECT_THROW(caller.PostText("status=x", answer), Exception);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(PostText, TheBaseClearsTheRetryFlagAtEveryReset) {
    auto probe = MakeInterfaced<TProbe>(kKibMBSina);
    probe->Caller().SetRetryOnce(true);
    probe->ResetStatus();
    EXPECT_FALSE(probe->Caller().RetryOnce());
}

}  // namespace
