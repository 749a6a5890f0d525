#include "Holvane.h"
#include "VeyBlogSystemInfo.h"
#include "VeyNetTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TKibPostBlogListInfoRec Target(int32_t blogID, int32_t jobID) {
    TKibPostBlogListInfoRec target;
    target.BlogID = blogID;
    target.JobID = jobID;
    target.JobType = 100;
    return target;
}

TVeyPublishPostRec Publish(int32_t taskID, QList<TVeyPublishPostTaskRec> tasks) {
    TVeyPublishPostRec request;
    request.Header.TaskID = taskID;
    request.Tasks = std::move(tasks);
    return request;
}

TKibDBPostInfoRec Post(int32_t postID, uint8_t kind, int32_t jobID = 0) {
    TKibDBPostInfoRec post;
    post.PostID = postID;
    post.Kind = kind;
    post.JobID = jobID;
    return post;
}

struct NetTaskTest : ::testing::Test {
    IPtr<THolvane> service = MakeInterfaced<THolvane>();
    TVeySystemInfo info{IPtr<IHolvane>(service.get())};
    // Blog list 20 supports pages and comments, the others nothing.
    IPtr<TVeyNetTask> registry = MakeInterfaced<TVeyNetTask>(
        info, [](int32_t blogListID, uint8_t) { return blogListID == 20; });
};

TEST_F(NetTaskTest, PublishLeavesOutTargetsInFlightAndGroupsPerArticle) {
    TVeyNetPublishPostRec first;
    registry->PreparePublish(Publish(1, {{5, 0, {Target(2, 52)}}}), first);
    ASSERT_EQ(first.Posts.size(), 1);

    TVeyNetPublishPostRec output;
    registry->PreparePublish(Publish(2, {{5, 1, {Target(1, 51), Target(2, 99)}}}), output);
    ASSERT_EQ(output.Posts.size(), 1);
    EXPECT_EQ(output.Posts[0].ArticleID, 5);
    ASSERT_EQ(output.Posts[0].Blogs.size(), 1);
    EXPECT_EQ(output.Posts[0].Blogs[0].BlogID, 1);
    EXPECT_EQ(output.Header.TaskID, 2);
    EXPECT_EQ(output.Header.ReferenceID, 51);

    TVeyNetPublishPostRec alternating;
    registry->PreparePublish(
        Publish(3, {{6, 0, {Target(7, 61)}}, {7, 0, {Target(7, 71)}}, {6, 0, {Target(8, 62)}}}),
        alternating);
    ASSERT_EQ(alternating.Posts.size(), 3);
    EXPECT_EQ(alternating.Posts[0].ArticleID, 6);
    EXPECT_EQ(alternating.Posts[1].ArticleID, 7);
    EXPECT_EQ(alternating.Posts[2].ArticleID, 6);

    int32_t subTask = 0;
    EXPECT_TRUE(registry->FindPublish(5, 2, subTask));
    EXPECT_EQ(subTask, 52);
    EXPECT_TRUE(registry->Unregister(52));
    EXPECT_FALSE(registry->FindPublish(5, 2, subTask));
    EXPECT_FALSE(registry->Unregister(52));

    TVeyNetPublishPostRec nothing;
    nothing.Header.TaskID = -5;
    registry->PreparePublish(Publish(4, {{5, 0, {Target(1, 51)}}}), nothing);
    EXPECT_TRUE(nothing.Posts.isEmpty());
    EXPECT_EQ(nothing.Header.TaskID, -5) << "the header is copied only when something registered";
}

TEST_F(NetTaskTest, BlogListsOfAnAccountInFlightGiveMinusOne) {
    TVeyGetBlogListsRec request;
    request.Header.TaskID = 1;
    request.Blog.Account.Kind = 33;
    request.BlogURL = QStringLiteral("http://127.0.0.1/");
    TVeyNetGetBlogListsRec first, second;
    registry->PrepareGetBlogLists(request, first);
    EXPECT_GT(first.SubTaskID, 0);
    EXPECT_EQ(first.BlogURL, request.BlogURL);
    registry->PrepareGetBlogLists(request, second);
    EXPECT_EQ(second.SubTaskID, -1);
    EXPECT_TRUE(registry->Unregister(first.SubTaskID));
}

TEST_F(NetTaskTest, DeletionsWithNewIds) {
    TVeyDeletePostRec inFlight;
    inFlight.Posts = {Post(2, 0, 700)};
    TVeyNetDeletePostRec running;
    registry->PrepareDelete(inFlight, running);
    ASSERT_EQ(running.Posts.size(), 1);
    EXPECT_EQ(running.Posts[0].SubTaskID, 700);

    struct Case {
        uint8_t kind;
        int16_t jobType;
    };
    for (const Case c : {Case{0, 102}, Case{1, 105}}) {
        TVeyDeletePostRec request;
        request.Header.TaskID = 9;
        request.Posts = {Post(10 + c.kind, c.kind), Post(2, 0)};
        TVeyDeletePostTaskArray tasks;
        TVeyNetDeletePostRec output;
        registry->PrepareDeleteWithNewIds(request, tasks, output);
        ASSERT_EQ(output.Posts.size(), 1);
        const int32_t newID = output.Posts[0].SubTaskID;
        EXPECT_NE(newID, 0);
        EXPECT_EQ(output.Posts[0].Post.JobID, newID);
        EXPECT_EQ(output.Posts[0].Post.JobType, c.jobType);
        ASSERT_EQ(tasks.size(), 2);
        EXPECT_EQ(tasks[0].SubTaskID, newID);
        EXPECT_EQ(tasks[1].SubTaskID, 700) << "the post in flight keeps its id";
    }
}

TEST_F(NetTaskTest, ImportRegistersTheWantedPartsTheHostSupports) {
    struct Case {
        const char* name;
        int32_t posts, pages, comments;
        int32_t blogList;
        std::vector<uint8_t> parts;
    };
    const Case cases[] = {
        {"all parts on a host with pages and comments", 0, 0, 0, 20, {0, 1, 2}},
        {"pages -1 skips pages even where supported", 0, -1, 5, 20, {0, 2}},
        {"a host without pages or comments", 0, 0, 0, 30, {0}},
        {"nothing wanted", -1, -1, -1, 20, {}},
    };
    for (const Case& c : cases) {
        TVeyImportPostRec request;
        request.Header.TaskID = 3;
        request.PostLimit = c.posts;
        request.PageLimit = c.pages;
        request.CommentLimit = c.comments;
        request.Option7 = 7;
        request.Blogs = {{c.blogList, 44, 0}};
        TVeyNetImportPostRec output;
        registry->PrepareImport(request, output);
        std::vector<uint8_t> parts;
        for (const auto& blog : output.Blogs) {
            parts.push_back(blog.Part);
            EXPECT_EQ(blog.SecondID, 44) << c.name;
            EXPECT_TRUE(registry->Unregister(blog.SubTaskID)) << c.name;
        }
        EXPECT_EQ(parts, c.parts) << c.name;
        EXPECT_EQ(output.Option7, c.parts.empty() ? 0 : 7) << c.name;
    }
}

TEST_F(NetTaskTest, GetPostKeepsTheKeysBesideTheirPosts) {
    TVeyGetPostRec request;
    request.PostIDs = {1, 2, 3};
    request.PostKeys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    request.Option3 = 3;
    TVeyNetGetPostRec first, second;
    request.PostIDs = {2};
    request.PostKeys = {QStringLiteral("b")};
    registry->PrepareGetPost(request, first);
    request.PostIDs = {1, 2, 3};
    request.PostKeys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    registry->PrepareGetPost(request, second);
    ASSERT_EQ(second.Posts.size(), 2);
    EXPECT_EQ(second.Posts[0].PostID, 1);
    EXPECT_EQ(second.Posts[1].PostID, 3);
    EXPECT_EQ(second.PostKeys, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(second.Option3, 3);
    EXPECT_NE(second.Posts[0].SubTaskID, second.Posts[1].SubTaskID);
}

TEST_F(NetTaskTest, PrepareAndUnregisterFromManyThreads) {
    constexpr int threads = 8;
    constexpr int perThread = 100;
    std::atomic<int> registered{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                // Every two threads ask for the same posts.
                TVeyGetPostRec request;
                request.PostIDs = {(t / 2) * 1000 + i};
                TVeyNetGetPostRec output;
                registry->PrepareGetPost(request, output);
                if (output.Posts.isEmpty())
                    continue;
                ++registered;
                int32_t ignored = 0;
                (void)registry->FindPublish(1, 1, ignored);
                EXPECT_TRUE(registry->Unregister(output.Posts[0].SubTaskID));
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_GE(registered, threads / 2 * perThread);
    EXPECT_EQ(registry->Count(), 0);
}

}  // namespace
