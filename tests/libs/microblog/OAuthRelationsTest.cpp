// The OAuth operations on users, relations, favourites, blocks, direct
// messages and comments: the form bodies per service, and each operation
// against the loopback service with every request's signature checked.

#include "OAuthSupport.h"

namespace OAuthApiTests {

TEST_F(OAuthApi, RelationBodiesPerService) {
    const struct {
        int32_t type;
        const char* follow;
        const char* unfollow;
        const char* favorite;
        const char* block;
    } cases[] = {
        {kKibMBTwitter, "", "", "", ""},
        {kKibMBFanfou, "", "", "", ""},
        {kKibMBSina, "id=a%20b%26c", "id=a%20b%26c", "", ""},
        {kKibMBQQ, "format=xml&name=a%20b%26c", "format=xml&name=a%20b%26c", "format=xml&id=7",
         "format=xml&name=a%20b%26c"},
        {kKibMB163, "screen_name=a%20b%26c", "user_id=a%20b%26c", "", "user_id=a%20b%26c"},
        {kKibMBSohu, "", "", "", ""},
        {kKibMBPlurk, "user_id=a%20b%26c&follow=true", "user_id=a%20b%26c&follow=false",
         "ids=%5B7%5D", "user_id=a%20b%26c"},
    };
    const QString target = QStringLiteral("a b&c");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto api = MakeInterfaced<TKibMicroBlogOAuthApi>();
        api->SetServiceType(c.type);
        EXPECT_EQ(api->FriendShipBody(target, true), c.follow);
        EXPECT_EQ(api->FriendShipBody(target, false), c.unfollow);
        EXPECT_EQ(api->FavoriteBody(QStringLiteral("7")), c.favorite);
        EXPECT_EQ(api->BlockBody(target), c.block);
    }
}

TEST_F(OAuthApi, CommentBodiesPerService) {
    const struct {
        int32_t type;
        const char* status;
        const char* comment;
        const char* body;
    } cases[] = {
        {kKibMBSina, "5", "", "id=5&comment=a%20%26%20b"},
        {kKibMBSina, "5", "c9", "id=5&cid=c9&comment=a%20%26%20b"},
        {kKibMBQQ, "5", "", "format=xml&content=a%20%26%20b&clientip=127.0.0.1&jing=&wei=&reid=5"},
        {kKibMBQQ, "", "", "format=xml&content=a%20%26%20b&clientip=127.0.0.1&jing=&wei="},
        {kKibMB163, "5", "c9", "id=c9&status=a%20%26%20b"},
        {kKibMB163, "5", "", "id=5&status=a%20%26%20b"},
        {kKibMBSohu, "5", "c9", "id=5&comment=a%20%26%20b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.comment);
        auto api = MakeInterfaced<TKibMicroBlogOAuthApi>();
        api->SetServiceType(c.type);
        TJebMBMicroBlogReplyCommentRec request;
        request.StatusId = c.status;
        request.CommentId = c.comment;
        request.Text = QStringLiteral("a & b");
        EXPECT_EQ(api->ReplyCommentBody(request), c.body);
    }
}

TEST_F(OAuthApi, QQNamesTheFirstUserOfAnAnswerThatIsNotTheAccount) {
    const struct {
        const char* answer;
        const char* nick;
    } cases[] = {
        {"<data><user><alice>Alice</alice><bob>Bob</bob></user></data>", "Bob"},
        {"<data><user><bob>Bob</bob><ALICE>Alice</ALICE><carol>C</carol></user></data>", "Bob"},
        {"<data><user><alice>Alice</alice></user></data>", ""},
        {"<data><user><bob>Bob</bob></user></data>", ""},  // the account is not among them
        {"<data><text>t</text></data>", ""},
    };
    auto api = MakeInterfaced<TKibMicroBlogOAuthApi>();
    api->SetServiceType(kKibMBQQ);
    api->SetUserInfo({QStringLiteral("1"), QStringLiteral("alice"), {}});
    for (const auto& c : cases)
        EXPECT_EQ(api->GetOtherUserNick(QString::fromUtf8(c.answer)), c.nick) << c.answer;
}

TEST_F(OAuthApi, ShowUserAnswers) {
    const struct {
        const char* name;
        QJsonObject fault;  // empty: the service's own answer
        bool found;
        bool success;
        int code;
        const char* message;
    } cases[] = {
        {"profile", {}, true, true, 0, ""},
        {"hidden from the account", {{"path", "users/show"}, {"status", 401}}, false, true, 0, ""},
        {"empty answer", {{"path", "users/show"}, {"form", "empty"}}, false, false, 106, nullptr},
        {"no profile",
         {{"path", "users/show"}, {"body", "<?xml version=\"1.0\"?><nobody/>"}},
         false,
         false,
         96,
         "<?xml version=\"1.0\"?><nobody/>"},
        {"server error", {{"path", "users/show"}, {"status", 500}}, false, false, 0, ""},
    };
    TOAuthFake fake(kKibMBTwitter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject script = OAuthScript(kKibMBTwitter);
        if (!c.fault.isEmpty())
            script["faults"] = QJsonArray{c.fault};
        fake.Replace(script);
        auto facade = SignedFacade(kKibMBTwitter);
        TJebMBMicroBlogShowUserRec request;
        request.Url = fake.Url("/1/users/show.xml?screen_name=bob");
        TJebMBMicroBlogShowUserResultRec result;
        facade->ShowUser(request, result);
        const TVeyExecutionStatusRec status = StatusOf(*facade);
        EXPECT_EQ(result.Found, c.found);
        EXPECT_EQ(status.Success, c.success) << Text(status);
        if (c.found) {
            EXPECT_EQ(result.Profile.User.Id, "bob");
        }
        if (!c.success && c.code != 0) {
            EXPECT_EQ(status.ErrorCode, c.code);
            EXPECT_EQ(status.ErrorClass, "EJebServerError");
            if (c.message) {
                EXPECT_EQ(status.ErrorMessage, c.message);
            }
        }
        ExpectAllSigned(fake);
    }
}

TEST_F(OAuthApi, FollowingSomeoneAlreadyFollowedIsTheRelationAsked) {
    const struct {
        int32_t type;
        const char* path;
        QJsonObject fault;
    } cases[] = {
        {kKibMBSina, "/friendships/create.xml", {{"path", "friendships/create"}, {"status", 403}}},
        {kKibMBFanfou,
         "/friendships/create.xml?id=carol",
         {{"path", "friendships/create"}, {"form", "hash"}, {"message", "已经是你关注的人了"}}},
        {kKibMBSohu,
         "/friendships/create/carol.json",
         {{"path", "friendships/create"}, {"status", 400}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        QJsonObject script = OAuthScript(c.type);
        TOAuthFake fake(c.type, script);
        auto facade = SignedFacade(c.type);
        TJebMBMicroBlogFriendShipCreateRec request;
        request.Url = fake.Url(c.path);
        request.FormValue = QStringLiteral("carol");
        TJebMBMicroBlogFriendShipCreateResultRec result;
        facade->FriendShipCreate(request, result);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(result.Relation, 4);
        EXPECT_EQ(result.Profile.User.Id, "carol");
        EXPECT_TRUE(fake.State().value("friends")["alice"].toArray().contains("carol"));

        script["faults"] = QJsonArray{c.fault};
        fake.Replace(script);
        facade->FriendShipCreate(request, result);
        const TVeyExecutionStatusRec status = StatusOf(*facade);
        EXPECT_TRUE(status.Success) << Text(status);
        EXPECT_EQ(result.Relation, 5);
        EXPECT_FALSE(status.ErrorMessage.isEmpty()) << "the service's words stay";
        ExpectAllSigned(fake);
    }
}

TEST_F(OAuthApi, FriendShipExistsReadsEachServicesAnswer) {
    const struct {
        int32_t type;
        const char* path;  // %1: the one who may be followed
    } cases[] = {
        {kKibMBTwitter, "/1/friendships/exists.xml?user_a=alice&user_b=%1"},
        {kKibMBSohu, "/friendships/show.json?source_id=alice&target_id=%1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TOAuthFake fake(c.type);
        auto facade = SignedFacade(c.type);
        for (const auto& [name, exists] : {std::pair{"bob", true}, std::pair{"carol", false}}) {
            TJebMBMicroBlogFriendShipExistsRec request;
            request.Url = fake.Url(QString::fromLatin1(c.path).arg(QLatin1String(name)));
            TJebMBMicroBlogFriendShipExistsResultRec result;
            result.Exists = !exists;
            facade->FriendShipExists(request, result);
            EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
            EXPECT_EQ(result.Exists, exists) << name;
        }
        ExpectAllSigned(fake);
    }
}

TEST_F(OAuthApi, NetEaseAndPlurkChangeRelationsByTheirBodies) {
    {
        TOAuthFake fake(kKibMB163);
        auto facade = SignedFacade(kKibMB163);
        TJebMBMicroBlogFriendShipCreateRec follow;
        follow.Url = fake.Url("/friendships/create.json");
        follow.FormValue = QStringLiteral("carol");
        TJebMBMicroBlogFriendShipCreateResultRec followed;
        facade->FriendShipCreate(follow, followed);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(followed.Relation, 4);
        EXPECT_EQ(followed.Profile.User.Id, "carol");
        EXPECT_EQ(fake.LastRequest().value("body").toString(), "screen_name=carol");

        TJebMBMicroBlogFriendShipDestroyRec unfollow;
        unfollow.Url = fake.Url("/friendships/destroy.json");
        unfollow.FormValue = QStringLiteral("carol");
        TJebMBMicroBlogFriendShipDestroyResultRec unfollowed;
        facade->FriendShipDestroy(unfollow, unfollowed);
        EXPECT_TRUE(unfollowed.Done) << Text(StatusOf(*facade));
        EXPECT_EQ(fake.LastRequest().value("body").toString(), "user_id=carol");
        EXPECT_FALSE(fake.State().value("friends")["alice"].toArray().contains("carol"));

        TJebMBMicroBlogBlocksCreateRec block;
        block.Url = fake.Url("/blocks/create.json");
        block.UserId = QStringLiteral("dave");
        TJebMBMicroBlogBlocksCreateResultRec blocked;
        facade->BlocksCreate(block, blocked);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(blocked.Profile.User.Id, "dave");
        EXPECT_TRUE(fake.State().value("blocks")["alice"].toArray().contains("dave"));
        ExpectAllSigned(fake);
    }
    {
        TOAuthFake fake(kKibMBPlurk);
        auto facade = SignedFacade(kKibMBPlurk);
        TJebMBMicroBlogFavoritesCreateRec favorite;
        favorite.Url = fake.Url("/APP/Timeline/favoritePlurks");
        favorite.Id = QStringLiteral("7");
        TJebMBMicroBlogFavoritesCreateResultRec favored;
        facade->FavoritesCreate(favorite, favored);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(fake.LastRequest().value("body").toString(), "ids=%5B7%5D");

        TJebMBMicroBlogFriendShipDestroyRec unfollow;
        unfollow.Url = fake.Url("/APP/FriendsFans/setFollowing");
        unfollow.FormValue = QStringLiteral("bob");
        TJebMBMicroBlogFriendShipDestroyResultRec unfollowed;
        facade->FriendShipDestroy(unfollow, unfollowed);
        EXPECT_TRUE(unfollowed.Done) << Text(StatusOf(*facade));
        const QJsonObject state = fake.State();
        EXPECT_TRUE(state.value("friends")["alice"].toArray().isEmpty());
        bool favorited = false;
        for (const QJsonValue& s : state.value("statuses").toArray())
            favorited |= s["id"] == "7" && s["favorited"].toBool();
        EXPECT_TRUE(favorited);
        ExpectAllSigned(fake);
    }
}

TEST_F(OAuthApi, QQRelationsFavouritesBlocksAndMessages) {
    QJsonObject script = OAuthScript(kKibMBQQ);
    script["friends"] =
        QJsonObject{{"alice", QJsonArray{"bob", "carol"}}, {"bob", QJsonArray{"alice"}}};
    script["messages"] = QJsonArray{QJsonObject{
        {"id", "m1"}, {"sender", "bob"}, {"recipient", "alice"}, {"text", "hi"}, {"created", 1}}};
    TOAuthFake fake(kKibMBQQ, script);
    auto facade = SignedFacade(kKibMBQQ);
    // Both ways, or not at all.
    for (const auto& [name, exists] : {std::pair{"bob", true}, std::pair{"carol", false}}) {
        TJebMBMicroBlogFriendShipExistsRec check;
        check.Url = fake.Url(QStringLiteral("/api/friends/check?format=xml&names=%1&flag=2")
                                 .arg(QLatin1String(name)));
        TJebMBMicroBlogFriendShipExistsResultRec checked;
        facade->FriendShipExists(check, checked);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(checked.Exists, exists) << name;
    }

    TJebMBMicroBlogFavoritesCreateRec favorite;
    favorite.Url = fake.Url("/api/fav/addt");
    favorite.Id = QStringLiteral("5");
    TJebMBMicroBlogFavoritesCreateResultRec favored;
    facade->FavoritesCreate(favorite, favored);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    EXPECT_EQ(favored.Status.Id, "5");
    EXPECT_EQ(fake.LastRequest().value("body").toString(), "format=xml&id=5");

    TJebMBMicroBlogBlocksCreateRec block;
    block.Url = fake.Url("/api/friends/addblacklist");
    block.UserId = QStringLiteral("dave");
    TJebMBMicroBlogBlocksCreateResultRec blocked;
    facade->BlocksCreate(block, blocked);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    EXPECT_TRUE(fake.State().value("blocks")["alice"].toArray().contains("dave"));

    TJebMBMicroBlogDestroyDirectMessasgeRec remove;
    remove.Url = fake.Url("/api/private/del");
    remove.Id = QStringLiteral("m1");
    TJebMBMicroBlogDestroyDirectMessasgeResultRec removed;
    facade->DestroyDirectMessage(remove, removed);
    EXPECT_TRUE(removed.Done) << Text(StatusOf(*facade));
    EXPECT_EQ(fake.LastRequest().value("body").toString(), "format=xml&id=m1");
    EXPECT_TRUE(fake.State().value("messages").toArray().isEmpty());
    ExpectAllSigned(fake);
}

TEST_F(OAuthApi, SohuLooksInTheInboxForAMessageNotInTheSentBox) {
    QJsonObject script = OAuthScript(kKibMBSohu);
    script["messages"] = QJsonArray{ScriptMessage("m1", "bob", "alice", QStringLiteral("in"), 1),
                                    ScriptMessage("m2", "alice", "bob", QStringLiteral("out"), 2)};
    TOAuthFake fake(kKibMBSohu, script);
    auto facade = SignedFacade(kKibMBSohu);
    const auto remove = [&](const char* id) {
        TJebMBMicroBlogDestroyDirectMessasgeRec request;
        request.Url = fake.Url(QStringLiteral("/direct_messages/destroy/%1.json").arg(id));
        request.Id = QLatin1String(id);
        TJebMBMicroBlogDestroyDirectMessasgeResultRec result;
        facade->DestroyDirectMessage(request, result);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(result.Message.Id, id);
        return result.Done;
    };
    EXPECT_TRUE(remove("m2"));
    EXPECT_EQ(fake.Requests().size(), 1);
    EXPECT_EQ(fake.LastRequest().value("query").toString().section('&', 0, 0), "type=out");
    EXPECT_TRUE(remove("m1"));
    const QList<QJsonObject> sent = fake.Requests();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].value("query").toString().section('&', 0, 0), "type=out");
    EXPECT_EQ(sent[2].value("query").toString().section('&', 0, 0), "type=in");
    EXPECT_TRUE(fake.State().value("messages").toArray().isEmpty());
    ExpectAllSigned(fake);
}

TEST_F(OAuthApi, NetEaseMessagesGoOnFromTheLastOneHeldUntilAPageAddsNothing) {
    QJsonObject script = OAuthScript(kKibMB163);
    script["messages"] = QJsonArray{ScriptMessage("m2", "bob", "alice", QStringLiteral("二"), 2),
                                    ScriptMessage("m1", "bob", "alice", QStringLiteral("一"), 1)};
    TOAuthFake fake(kKibMB163, script);
    auto facade = SignedFacade(kKibMB163);
    TJebMBMicroBlogGetDirectMessagesRec request;
    request.Url = fake.Url("/direct_messages.json?count=20");
    TJebMBMicroBlogGetDirectMessagesResultRec result;
    facade->GetDirectMessages(request, result);
    EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
    ASSERT_EQ(result.Messages.size(), 2);
    EXPECT_EQ(result.Messages.front().Text, QStringLiteral("二"));
    const QList<QJsonObject> sent = fake.Requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[1].value("query").toString().contains("&since_id=m1&"))
        << sent[1].value("query").toString().toStdString();
    ExpectAllSigned(fake);
}

TEST_F(OAuthApi, CommentsAreReadAnsweredAndDeleted) {
    {
        const int32_t type = kKibMBSina;
        QJsonObject script = OAuthScript(type);
        script["comments"] = QJsonArray{QJsonObject{{"id", "c2"},
                                                    {"status", "5"},
                                                    {"user", "bob"},
                                                    {"text", "第二"},
                                                    {"created", 1300000102}},
                                        QJsonObject{{"id", "c1"},
                                                    {"status", "5"},
                                                    {"user", "bob"},
                                                    {"text", "first"},
                                                    {"created", 1300000101}}};
        TOAuthFake fake(type, script);
        auto facade = SignedFacade(type);
        TJebMBMicroBlogGetCommentsRec read;
        read.Url = fake.Url("/statuses/comments_timeline.xml?page=%d");
        TJebMBMicroBlogGetCommentsResultRec comments;
        facade->GetComments(read, comments);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        ASSERT_EQ(comments.Comments.size(), 2);
        EXPECT_EQ(comments.Comments.front().Comment.Text, QStringLiteral("第二"));

        TJebMBMicroBlogReplyCommentRec reply;
        reply.Url = fake.Url("/statuses/reply.xml");
        reply.StatusId = QStringLiteral("5");
        reply.CommentId = QStringLiteral("c1");
        reply.Text = QStringLiteral("回复 & more");
        TJebMBMicroBlogReplyCommentResultRec replied;
        facade->ReplyComment(reply, replied);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        EXPECT_EQ(replied.Comment.Comment.Text, reply.Text);
        const QString id = replied.Comment.Comment.Id;
        ASSERT_FALSE(id.isEmpty());

        TJebMBMicroBlogDeleteCommentRec remove;
        remove.Url = fake.Url(QStringLiteral("/statuses/comment_destroy/%1.xml").arg(id));
        TJebMBMicroBlogDeleteCommentResultRec removed;
        facade->DeleteComment(remove, removed);
        EXPECT_TRUE(removed.Done) << Text(StatusOf(*facade));
        EXPECT_EQ(removed.Comment.Comment.Id, id);
        EXPECT_EQ(fake.State().value("comments").toArray().size(), 2);
        ExpectAllSigned(fake);

        // Without an address nothing is sent, and the operation fails.
        const qsizetype before = fake.Requests().size();
        facade->DeleteComment({}, removed);
        EXPECT_FALSE(StatusOf(*facade).Success);
        EXPECT_FALSE(removed.Done);
        EXPECT_EQ(fake.Requests().size(), before);
    }
    {
        // Sohu answers its comment addresses in XML, though the rest in JSON.
        QJsonObject script = OAuthScript(kKibMBSohu);
        script["comments"] = QJsonArray{QJsonObject{
            {"id", "c1"}, {"status", "5"}, {"user", "bob"}, {"text", "x"}, {"created", 1}}};
        TOAuthFake fake(kKibMBSohu, script);
        auto facade = SignedFacade(kKibMBSohu);
        // Read in Sohu's own form: the comment, its author, the status it answers.
        TJebMBMicroBlogGetCommentsRec read;
        read.Url = fake.Url("/statuses/comments_timeline.xml?page=%d");
        TJebMBMicroBlogGetCommentsResultRec comments;
        facade->GetComments(read, comments);
        EXPECT_TRUE(StatusOf(*facade).Success) << Text(StatusOf(*facade));
        ASSERT_EQ(comments.Comments.size(), 1);
        const TJebMBMicroBlogCommentInfoRec& comment = comments.Comments.front();
        EXPECT_EQ(comment.Comment.Id, QStringLiteral("c1"));
        EXPECT_EQ(comment.Comment.Text, QStringLiteral("x"));
        EXPECT_EQ(comment.Comment.User.Id, QStringLiteral("bob"));
        EXPECT_FALSE(comment.Comment.User.ScreenName.isEmpty());
        EXPECT_EQ(comment.Status.Id, QStringLiteral("5"));
        EXPECT_FALSE(comment.Status.User.Id.isEmpty());

        TJebMBMicroBlogDeleteCommentRec remove;
        remove.Url = fake.Url("/statuses/comment_destroy/c1.xml");
        TJebMBMicroBlogDeleteCommentResultRec removed;
        facade->DeleteComment(remove, removed);
        EXPECT_TRUE(removed.Done) << Text(StatusOf(*facade));
        EXPECT_TRUE(fake.State().value("comments").toArray().isEmpty());
        ExpectAllSigned(fake);
    }
}

}  // namespace OAuthApiTests
