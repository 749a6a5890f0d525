#include "BlogSideFixture.h"
#include "DataSet.h"
#include "LannixBlogAccountIntf.h"
#include "LannixBlogListIntf.h"
#include "LannixBlogPostIntf.h"
#include "LannixSignedInStore.h"

namespace {

// Post counts, comments and blog groups of the layer on a real store.
class LannixBlogSide : public LannixSignedInStore {
protected:
    void SignedIn() override {
        for (const QString& sql : BlogSideFixture())
            Execute(sql);
        root_->GetBlogPost(posts_.put());
        root_->GetBlogList(lists_.put());
        ASSERT_TRUE(posts_ && lists_);
    }

    // The comment fields the comment view declares, by name.
    static void DeclareComments(TClientDataSet& table) {
        table.AddField(QStringLiteral("CVKDPCM_ID"), TFieldType::LargeInt);
        table.AddField(QStringLiteral("CVKDAR_ARTICLE_TITLE"), TFieldType::String, 254);
        table.AddField(QStringLiteral("CVKDPCM_AUTHOR_NAME"), TFieldType::String, 100);
        table.AddField(QStringLiteral("CVKDPCM_STATUS"), TFieldType::Integer);
    }

    static QList<int> Column(TClientDataSet& table, const QString& field) {
        QList<int> values;
        for (int row = 0; row < table.RecordCount(); ++row)
            values.append(table.ValueAt(row, table.FieldIndex(field)).toInt());
        return values;
    }

    IPtr<ILannixBlogPost> posts_;
    IPtr<ILannixBlogList> lists_;
};

TEST_F(LannixBlogSide, PostCountsTakePublishedPostsOnly) {
    // Blog 11: two published posts (one with an empty type); the unpublished
    // post and both pages do not count.
    EXPECT_EQ(posts_->GetBlogPostCount(11), 2);
    EXPECT_EQ(posts_->GetBlogPostCount(12), 1);
    EXPECT_EQ(posts_->GetBlogPostCount(99), 0);
    EXPECT_EQ(posts_->GetAccountPostCount(1), 3);
    EXPECT_EQ(posts_->GetAccountPostCount(2), 1);
}

TEST_F(LannixBlogSide, CommentsLoadByKindAndPeriodNewestFirst) {
    struct Case {
        uint8_t kind;
        int16_t period;
        QList<int> ids;
        QList<int> kinds;
    };
    const Case cases[] = {
        {kCommentKindAll, 7, {1002, 1003, 1001, 1004}, {2, 3, 1, 2}},
        {kCommentKindApproved, 7, {1001}, {1}},
        {kCommentKindPending, 7, {1002, 1004}, {2, 2}},
        {kCommentKindSpam, 7, {1003}, {3}},
        // None of the fixture's comments is from today.
        {kCommentKindPending, 0, {}, {}},
    };
    for (const Case& c : cases) {
        TClientDataSet table;
        DeclareComments(table);
        TJovExecResultRec result;
        posts_->LoadComments(11, c.kind, c.period, table, result);
        ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        EXPECT_EQ(Column(table, "CVKDPCM_ID"), c.ids) << int(c.kind) << " " << c.period;
        EXPECT_EQ(Column(table, "CVKDPCM_STATUS"), c.kinds) << int(c.kind);
    }
    TClientDataSet table;
    DeclareComments(table);
    TJovExecResultRec result;
    posts_->LoadComments(11, kCommentKindApproved, 7, table, result);
    table.First();
    EXPECT_EQ(table.FieldValue("CVKDAR_ARTICLE_TITLE").toString(), "Alpha");
    EXPECT_EQ(table.FieldValue("CVKDPCM_AUTHOR_NAME").toString(), "Ann");

    // A field the store does not have fails the load and leaves the table.
    TClientDataSet wrong;
    wrong.AddField(QStringLiteral("NO_SUCH_FIELD"), TFieldType::Integer);
    posts_->LoadComments(11, kCommentKindAll, 7, wrong, result);
    EXPECT_EQ(result.Result, 1);
    EXPECT_FALSE(wrong.Active());

    EXPECT_EQ(posts_->GetCommentCount(11, kCommentKindAll), 4);
    EXPECT_EQ(posts_->GetCommentCount(11, kCommentKindPending), 2);
    EXPECT_EQ(posts_->GetCommentCount(12, kCommentKindSpam), 0);
}

TEST_F(LannixBlogSide, GroupsAreSavedReadAndDeleted) {
    TJovExecResultRec result;
    TKibBlogListProfileRec group{0, QStringLiteral("Travel"), kBlogGroupUser, {12, 11, 12}};
    lists_->SaveProfile(group, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    ASSERT_NE(group.Id, 0);
    TJovIntArray ids;
    lists_->GetProfileBlogIds(group.Id, ids, result);
    EXPECT_EQ(ids, TJovIntArray({12, 11}));

    // The same name twice is refused with the store's error; nothing changes.
    TKibBlogListProfileRec twin{0, QStringLiteral("Travel"), kBlogGroupUser, {21}};
    lists_->SaveProfile(twin, result);
    EXPECT_EQ(result.Result, 1);
    EXPECT_FALSE(result.Error.ErrorMessage.isEmpty());
    EXPECT_EQ(twin.Id, 0);

    // Saving again renames and replaces the blogs.
    group.Name = QStringLiteral("Trips");
    group.BlogIds = {21};
    lists_->SaveProfile(group, result);
    ASSERT_EQ(result.Result, 0);
    lists_->GetProfileBlogIds(group.Id, ids, result);
    EXPECT_EQ(ids, TJovIntArray({21}));

    // The visibility set keeps its fixed id and is written twice in place.
    TKibBlogListProfileRec visible{
        kWebDiaryVisibilityId, QStringLiteral("WebDiaryVisibility"), kBlogGroupVisibility, {11}};
    lists_->SaveProfile(visible, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    visible.BlogIds = {11, 12};
    lists_->SaveProfile(visible, result);
    ASSERT_EQ(result.Result, 0);
    lists_->GetProfileBlogIds(kWebDiaryVisibilityId, ids, result);
    EXPECT_EQ(ids, TJovIntArray({11, 12}));

    TKibBlogListProfileArray all;
    lists_->GetProfiles(all);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].Name, "Trips");
    EXPECT_EQ(all[0].Type, kBlogGroupUser);
    EXPECT_EQ(all[1].Id, kWebDiaryVisibilityId);
    EXPECT_EQ(all[1].Type, kBlogGroupVisibility);

    lists_->DeleteProfile(group.Id, result);
    EXPECT_EQ(result.Result, 0);
    EXPECT_EQ(Count("select count(*) from JEB_VKD_PROFILE_BLOG where CVKDPB_CVKDBPP_ID > 0"), 0);
    lists_->DeleteProfile(group.Id, result);
    EXPECT_EQ(result.Result, 1);
}

// Service tokens run to hundreds of characters and are kept enciphered: a
// new account and an edit of one both store them whole, never in the clear.
TEST_F(LannixBlogSide, LongTokensAreStoredEncipheredAndReadBack) {
    IPtr<ILannixBlogAccount> accounts;
    root_->GetBlogAccount(accounts.put());
    ASSERT_TRUE(accounts);
    const QString token = QStringLiteral("tokA") + QString(508, u'a');
    const QString secret = QStringLiteral("secB") + QString(508, u'b');
    const auto readBack = [&](int32_t id) {
        TVeyAccountBlogListTreeArray nodes;
        TJovExecResultRec result;
        lists_->GetAccountBlogListTree(QString(), 0, nodes, result);
        EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
        for (const TVeyAccountBlogListTreeRec& node : nodes)
            if (node.Pid == -1 && node.Id == id)
                return node.Token;
        ADD_FAILURE() << "account " << id << " not read";
        return TKibWebAuthTokenInfoRec();
    };

    TVeyBlogAccountCompleteInfoRec info;
    info.Account.Name = QStringLiteral("Long Token");
    info.Account.UserName = QStringLiteral("writer");
    info.Account.Token = token;
    info.Account.TokenSecret = secret;
    info.Account.HostId = 1;
    TJovExecResultRec result;
    accounts->SaveAccountWithBlogs(true, info, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    ASSERT_GT(info.Account.Id, 0);
    TKibWebAuthTokenInfoRec read = readBack(info.Account.Id);
    EXPECT_EQ(read.Token, token);
    EXPECT_EQ(read.TokenSecret, secret);

    // The edit of account 2 of the fixture, in the other order of lengths.
    ASSERT_TRUE(accounts->UpdateAccountBasicInfo(
        2, QStringLiteral("Account Two"), QStringLiteral("other"), QString(), secret, token));
    read = readBack(2);
    EXPECT_EQ(read.Token, secret);
    EXPECT_EQ(read.TokenSecret, token);

    // Twelve characters of the clear text: the cipher text is random base64, in
    // which four letters of any case turn up about once in a hundred runs.
    EXPECT_EQ(Count("select count(*) from JEB_VKD_BLOG_ACCOUNT where CVKDBA_TOKEN containing "
                    "'tokAaaaaaaaa' or CVKDBA_TOKEN containing 'secBbbbbbbbb' or "
                    "CVKDBA_TOKEN_SECRET containing 'tokAaaaaaaaa' or CVKDBA_TOKEN_SECRET "
                    "containing 'secBbbbbbbbb'"),
              0);
}

// User names are kept enciphered: an e-mail address, as most sites sign in
// with, takes several times its length in the store.
TEST_F(LannixBlogSide, AnEmailAddressAsUserNameIsStored) {
    IPtr<ILannixBlogAccount> accounts;
    root_->GetBlogAccount(accounts.put());
    ASSERT_TRUE(accounts);
    TVeyBlogAccountCompleteInfoRec info;
    info.Account.Name = QStringLiteral("Mail Name");
    info.Account.UserName = QStringLiteral("jane.tea.writer@example-mail.test");
    info.Account.HostId = 1;
    TJovExecResultRec result;
    accounts->SaveAccountWithBlogs(true, info, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    EXPECT_GT(Count(QStringLiteral("select char_length(CVKDBA_USER_NAME) from "
                                   "JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = %1")
                        .arg(info.Account.Id)),
              100);
    EXPECT_EQ(Count("select count(*) from JEB_VKD_BLOG_ACCOUNT where CVKDBA_USER_NAME "
                    "containing 'example-mail'"),
              0);
}

}  // namespace
