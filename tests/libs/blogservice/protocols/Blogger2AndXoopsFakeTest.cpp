// Blogger 2.0, b2 and XOOPS calls against the fake.

#include "../../../support/fakes/FakeXmlRpcPeer.h"
#include "../LoopbackCaller.h"
#include "VeyBlogApi.h"

#include <gtest/gtest.h>

namespace {

using TFake = TFakeXmlRpcPeer;

using FakeXmlRpc::Array;
using FakeXmlRpc::Bool;
using FakeXmlRpc::Int;
using FakeXmlRpc::Params;
using FakeXmlRpc::Script;
using FakeXmlRpc::Str;
using FakeXmlRpc::Struct;

std::unique_ptr<TVeyBlogApi> ClientOn(const TFake& fake) {
    auto client = std::make_unique<TVeyBlogApi>();
    client->Caller().SetHTTPCallerFactory(&LoopbackCaller);
    // The default record switches no proxy on, so the request goes straight to the loopback port.
    client->SetProxy(false, TKibProxyRec{});
    client->SetBlog(
        {0, 0, QStringLiteral("127.0.0.1"), fake.Port(), QStringLiteral("/api"), false});
    return client;
}

const TVeyBlogger2LoginRec kLogin{QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("k"),
                                  QStringLiteral("client"), QStringLiteral("token")};

// Two requests differ only in title and date. The first sets a category but no title, and the
// category must not be sent. The second adds the title, and the whole postOptions member appears
// with it.
TEST(Blogger2, PostStructCarriesItsOptionsOnlyWithATitle) {
    TFake fake(Script({{"blogger2.newPost", {TFake::Answer(Int(17))}}}));
    // The final true is the publish choice; it comes back below as doPublish in the third
    // parameter.
    TVeyBlogger2NewPostRec request{kLogin, {}, true};
    request.Post.BlogId = QStringLiteral("3");
    request.Post.Body = QStringLiteral("Body");
    request.Post.Options.Categories = {QStringLiteral("a")};
    TVeyBlogger2NewPostResultRec result;
    ClientOn(fake)->Blogger2NewPost(request, result);
    // The fake answers with an integer, yet the id is delivered as text: Int(17) becomes "17".
    EXPECT_EQ(result.PostId, QStringLiteral("17"));
    // The same request is changed and sent again, so the category is still set and only the title
    // and the date are new.
    request.Post.Options.Title = QStringLiteral("Title");
    request.Post.DateCreated = EncodeDateTime(2020, 1, 2, 3, 4, 5);
    ClientOn(fake)->Blogger2NewPost(request, result);

    const QJsonArray calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2);
    // Parameters are checked by position: login struct, post struct, then options. The token and
    // the client name of kLogin must not show up among the login members.
    const QJsonArray bare = Params(calls[0]);
    EXPECT_EQ(TFake::MemberNames(bare[0]),
              (QStringList{QStringLiteral("username"), QStringLiteral("password"),
                           QStringLiteral("appkey")}));
    EXPECT_EQ(TFake::MemberNames(bare[1]),
              (QStringList{QStringLiteral("blogID"), QStringLiteral("body")}));
    EXPECT_EQ(TFake::Member(bare[2], QStringLiteral("doPublish")), Bool(true));
    const QJsonValue titled = Params(calls[1])[1];
    // The names are compared as an ordered list, so the order in which the members are written
    // counts as well.
    EXPECT_EQ(TFake::MemberNames(titled),
              (QStringList{QStringLiteral("blogID"), QStringLiteral("body"),
                           QStringLiteral("dateCreated"), QStringLiteral("title"),
                           QStringLiteral("postOptions")}));
    // The title is sent twice, once in the post itself and once in postOptions beside the
    // categories.
    EXPECT_EQ(TFake::MemberNames(TFake::Member(titled, QStringLiteral("postOptions"))),
              (QStringList{QStringLiteral("title"), QStringLiteral("categories")}));
}

// The filter is left at its defaults, and still all four members have to be written.
TEST(Blogger2, FiltersAlwaysSendTheirBooleans) {
    TFake fake(Script({{"blogger2.getPosts",
                        {TFake::Answer(Array({Struct({{"postID", Int(42)},
                                                      {"blogID", Str(QStringLiteral("3"))},
                                                      {"body", Str(QStringLiteral("B"))}})}))}}}));
    TVeyBlogger2GetPostsResultRec result;
    auto client = ClientOn(fake);
    client->Blogger2GetPosts({kLogin, QStringLiteral("3"), {}}, result);
    ASSERT_TRUE(StatusOf(*client).Success) << StatusOf(*client).ErrorMessage.toStdString();
    ASSERT_EQ(result.Posts.size(), 1);
    EXPECT_EQ(result.Posts[0].PostId, QStringLiteral("42"));
    // The blog id is a plain string parameter between the login struct and the filter struct, not
    // a member of either.
    const QJsonArray sent = Params(fake.Calls()[0]);
    EXPECT_EQ(sent[1], Str(QStringLiteral("3")));
    EXPECT_EQ(
        TFake::MemberNames(sent[2]),
        (QStringList{QStringLiteral("returnAllPosts"), QStringLiteral("includeDraftPosts"),
                     QStringLiteral("includeFuturePosts"), QStringLiteral("returnOnlyPostIDs")}));
}

// The four answers are used up in order, one for each case, so the case list must keep the order
// of the script. A false or 0 is a valid answer and the call succeeds; a struct can't be read as a
// boolean and the call fails.
TEST(Blogger2, FlexibleBooleans) {
    TFake fake(Script({{"blogger2.deletePost",
                        {TFake::Answer(Int(1)), TFake::Answer(Bool(false)),
                         TFake::Answer(Struct({{"ok", Bool(true)}})), TFake::Answer(Int(0))}}}));
    struct TCase {
        const char* name;
        bool result;
        bool success;
    };
    for (const TCase c : {TCase{"int 1", true, true}, TCase{"false", false, true},
                          TCase{"struct", false, false}, TCase{"int 0", false, true}}) {
        SCOPED_TRACE(c.name);
        auto client = ClientOn(fake);
        // Starts as the opposite of the expected value, so a call that never writes the variable
        // is noticed. In the struct case it starts true and must come back false even though the
        // call fails.
        bool deleted = !c.result;
        client->Blogger2DeletePost({kLogin, {}, false}, deleted);
        EXPECT_EQ(deleted, c.result);
        EXPECT_EQ(StatusOf(*client).Success, c.success);
    }
}

TEST(Xoops, PostsSplitTheirDescriptionAndNeedAnId) {
    // Has no postid, which is what makes the getPost call fail. The ampersand and the bold tags
    // inside hometext show that the inner markup is passed on unchanged.
    const QJsonObject post = Struct(
        {{"title", Str(QStringLiteral("T"))},
         {"link", Str(QStringLiteral("http://127.0.0.1/n/1"))},
         {"description",
          Str(QStringLiteral("<hometext>Home & <b>bold</b></hometext><moretext>More</moretext>"))},
         {"dateCreated", TFake::Value("dateTime", QStringLiteral("20240102T03:04:05"))}});
    // The reverse of the post above: it has an id, but neither a moretext part nor a date.
    const QJsonObject homeOnly =
        Struct({{"postid", Str(QStringLiteral("9"))},
                {"description", Str(QStringLiteral("<hometext>Only</hometext>"))}});
    TFake fake(Script(
        {{"xoops.getPost", {TFake::Answer(post)}},
         {"xoops.getRecentPosts", {TFake::Answer(Array({homeOnly}))}},
         {"xoops.newPost", {TFake::Answer(Int(17)), TFake::Answer(Str(QStringLiteral("17")))}}}));
    TVeyXoopsGetPostResultRec read;
    auto client = ClientOn(fake);
    client->XoopsGetPost({QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p")}, read);
    EXPECT_FALSE(StatusOf(*client).Success);
    EXPECT_EQ(StatusOf(*client).ErrorMessage, QStringLiteral("No such post ID."));
    // What the answer held is read all the same.
    EXPECT_EQ(read.HomeText, QStringLiteral("Home & <b>bold</b>"));
    EXPECT_EQ(read.MoreText, QStringLiteral("More"));
    EXPECT_EQ(read.Title, QStringLiteral("T"));
    EXPECT_FALSE(IsNoDateTime(read.DateCreated));

    TVeyXoopsGetRecentPostsResultRec recent;
    auto lister = ClientOn(fake);
    lister->XoopsGetRecentPosts({QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p"), 5},
                                recent);
    ASSERT_TRUE(StatusOf(*lister).Success);
    ASSERT_EQ(recent.Posts.size(), 1);
    EXPECT_EQ(recent.Posts[0].HomeText, QStringLiteral("Only"));
    // A missing part gives an empty text and a missing date gives the "no date" value; neither
    // makes the call fail.
    EXPECT_TRUE(recent.Posts[0].MoreText.isEmpty());
    EXPECT_TRUE(IsNoDateTime(recent.Posts[0].DateCreated));

    // The first round gets the id as an integer and the second as a string; both must end as "17".
    for (int i = 0; i < 2; ++i) {
        TVeyXoopsNewPostResultRec made;
        ClientOn(fake)->XoopsNewPost({QStringLiteral("1"),
                                      QStringLiteral("u"),
                                      QStringLiteral("p"),
                                      {QStringLiteral("c"), QStringLiteral("t"), {}, {}},
                                      true},
                                     made);
        EXPECT_EQ(made.PostId, QStringLiteral("17"));
    }
    // The last recorded call is the second newPost. Its fourth parameter is the post struct, which
    // names hometext and moretext although the request fills only two of its four post fields. The
    // publish flag follows as the fifth.
    const QJsonArray newPost = Params(fake.Calls().last());
    EXPECT_EQ(TFake::MemberNames(newPost[3]),
              (QStringList{QStringLiteral("categories"), QStringLiteral("title"),
                           QStringLiteral("hometext"), QStringLiteral("moretext")}));
    EXPECT_EQ(newPost[4], Bool(true));
}

// Unlike the missing parts of a XOOPS post, a missing categoryName is an error, and the message
// names the absent key.
TEST(B2, CategoriesNeedTheirMembers) {
    // The first answer is complete and the second leaves out categoryName; the two calls below
    // take them in that order.
    TFake fake(Script(
        {{"b2.getCategories",
          {TFake::Answer(Array(
               {Struct({{"categoryID", Int(1)}, {"categoryName", Str(QStringLiteral("News"))}})})),
           TFake::Answer(Array({Struct({{"categoryID", Int(2)}})}))}}}));
    TVeyB2GetCategoriesResultRec result;
    auto client = ClientOn(fake);
    client->B2GetCategories({QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p")},
                            result);
    ASSERT_TRUE(StatusOf(*client).Success);
    ASSERT_EQ(result.Categories.size(), 1);
    EXPECT_EQ(result.Categories[0].CategoryId, QStringLiteral("1"));
    EXPECT_EQ(result.Categories[0].CategoryName, QStringLiteral("News"));

    // A second client keeps this failure apart from the success recorded by the first.
    auto second = ClientOn(fake);
    second->B2GetCategories({QStringLiteral("1"), QStringLiteral("u"), QStringLiteral("p")},
                            result);
    EXPECT_FALSE(StatusOf(*second).Success);
    EXPECT_EQ(StatusOf(*second).ErrorMessage, QStringLiteral("Key [categoryName] not found"));
}

}  // namespace
