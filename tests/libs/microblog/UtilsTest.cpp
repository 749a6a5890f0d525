// The manager's answers without the network: homepages and status
// addresses per service, the service rules, the offered services by host
// kind (over Gistrel's own tables) and the mentions in a text.

#include "GistrelTables.h"
#include "Support.h"
#include "VeyMicroBlogUtils.h"

#include <gtest/gtest.h>

using MicroBlogTest::TScopedServiceSettings;

namespace {

using namespace VeyMicroBlogUtils;

const TKibMicroblogUserNameInfoRec Author{QStringLiteral("42"), QStringLiteral("ann"),
                                          QStringLiteral("Ann")};
const TKibMicroblogUserNameInfoRec Forwarder{QStringLiteral("7"), QStringLiteral("bo b"),
                                             QStringLiteral("Bob")};

TEST(MicroBlogUtils, HomepagesAndStatusAddressesPerService) {
    TKibMicroBlogServiceSettings sina = MicroBlogServiceSettings(kKibMBSina);
    sina.ApiHost = {QStringLiteral("https"), QStringLiteral("api.sina.test")};
    const TScopedServiceSettings scoped(kKibMBSina, sina);
    struct {
        int32_t type;
        const char* homepage;
        const char* permalink;  // of a forward: status 100 by Ann forwarding 9 by "bo b"
    } const rows[] = {
        {1, "http://twitter.com/ann", "http://twitter.com/bo%20b/status/9"},
        {2, "http://jiwai.de/ann/", "http://jiwai.de/bo%20b/statuses/9"},
        {3, "http://fanfou.com/ann", "http://fanfou.com/statuses/9"},
        {4, "http://zuosa.com/ann", "http://zuosa.com/Status/9"},
        {6, "http://digu.com/ann", "http://digu.com/detail/9"},
        {7, "http://www.follow5.com/f5/mwfm/profile?aid=42",
         "http://www.follow5.com/f5/mwfm/home?c=note&nid=9"},
        {8, "http://weibo.com/42", "http://api.sina.test/42/statuses/100"},
        {10, "http://t.qq.com/ann", "http://t.qq.com/t/9"},
        {11, "http://t.163.com/ann", "http://t.163.com/bo%20b/status/9"},
        {12, "http://t.sohu.com/u/42", "http://t.sohu.com/m/100"},
        {13, "http://www.plurk.com/ann", ""},
        {14, "", ""},
        {15, "", ""},
    };
    for (const auto& row : rows) {
        QString address = QStringLiteral("old");
        GetUserHomepage({row.type, Author}, address);
        EXPECT_EQ(address, QLatin1String(row.homepage)) << row.type;
        GetStatusPermalink(
            {row.type, QStringLiteral("100"), QStringLiteral("9"), Author, Forwarder}, address);
        EXPECT_EQ(address, QLatin1String(row.permalink)) << row.type;
    }
    QString plain;
    GetStatusPermalink({1, QStringLiteral("100"), {}, Author, {}}, plain);
    EXPECT_EQ(plain, QStringLiteral("http://twitter.com/ann/status/100"));
}

TEST(MicroBlogUtils, ServiceRulesAndOfficialAccounts) {
    TVeyMicroBlogServerAdditionalInfoRec rules;
    BuildReplyText(kKibMBSina, rules);
    EXPECT_EQ(rules.ReplyNameType, 1);
    EXPECT_EQ(rules.ReplyRule.Flags, 1);
    EXPECT_EQ(rules.ReplyRule.Params, 10);
    EXPECT_EQ(rules.ReplyRule.DefaultReplyContentFormat,
              QStringLiteral("@[displayname] [comment]"));
    EXPECT_EQ(rules.RetweetRule.Flags, 83);
    EXPECT_EQ(rules.RetweetRule.DefaultRetweetContentFormat,
              QStringLiteral("[comment] //@[displayname]: [message]"));
    EXPECT_TRUE(rules.SupportImage);

    TVeyMicroBlogServerAdditionalInfoRec fanfou;
    BuildReplyText(kKibMBFanfou, fanfou);
    EXPECT_EQ(fanfou.RetweetRule.DefaultRetweetContentFormat,
              QString::fromUtf8("转：@[username] [message] [comment]"));
    EXPECT_EQ(fanfou.AutheticationType, 2);

    // Twitter names no forwarding format: an earlier one stays.
    TVeyMicroBlogServerAdditionalInfoRec twitter = fanfou;
    BuildReplyText(kKibMBTwitter, twitter);
    EXPECT_EQ(twitter.RetweetRule.Flags, 37);
    EXPECT_EQ(twitter.RetweetRule.DefaultRetweetContentFormat,
              fanfou.RetweetRule.DefaultRetweetContentFormat);
    EXPECT_EQ(twitter.ContentMaxLength, 140);

    TVeyMicroBlogServerAdditionalInfoRec untouched = fanfou;
    BuildReplyText(kKibMBPlurk, untouched);
    EXPECT_EQ(untouched.ReplyRule.DefaultReplyContentFormat,
              fanfou.ReplyRule.DefaultReplyContentFormat);
    EXPECT_EQ(untouched.AutheticationType, 2);
    EXPECT_EQ(untouched.ContentMaxLength, fanfou.ContentMaxLength);

    TKibMicroblogUserNameInfoRec account{QStringLiteral("x"), QStringLiteral("y"), {}};
    GetOfficialAccount(kKibMBTwitter, account);
    EXPECT_TRUE(account.UserId.isEmpty()) << "empty until a setting names it";
    SetOfficialAccount(kKibMBTwitter, Author);
    GetOfficialAccount(kKibMBTwitter, account);
    EXPECT_EQ(account.ScreenName, QStringLiteral("ann"));
    SetOfficialAccount(kKibMBTwitter, {});
    GetOfficialAccount(kKibMBRenren, account);
    EXPECT_TRUE(account.ScreenName.isEmpty());
    account = Author;
    GetOfficialAccount(kKibMBPlurk, account);
    EXPECT_EQ(account.ScreenName, QStringLiteral("ann"));
}

TEST(MicroBlogUtils, OfferedServicesFollowTheHostKind) {
    auto gistrel = MakeInterfaced<TGistrel>();
    struct {
        uint8_t kind;
        QList<int32_t> types;
    } const rows[] = {
        {10, {1}},
        {4, {1, 9, 10, 11, 12, 3, 5, 6, 8, 15}},
        {11, {}},
        {0, {}},
    };
    for (const auto& row : rows) {
        TVeyMicroBlogProviderInfoArray services;
        GetSupportedServices(*gistrel, row.kind, services);
        QList<int32_t> types;
        for (const auto& s : services)
            types << s.ProviderId;
        EXPECT_EQ(types, row.types) << int(row.kind);
        for (const auto& s : services) {
            EXPECT_FALSE(s.ProviderName.isEmpty());
            EXPECT_FALSE(s.ProviderURL.isEmpty());
        }
    }
    TVeyMicroBlogProviderInfoArray sohu;
    GetSupportedServices(*gistrel, 4, sohu);
    EXPECT_EQ(sohu[4].ProviderName, QStringLiteral("Sohu Weibo"));
    EXPECT_EQ(sohu[4].AdditionalInfo.ContentMaxLength, 300);

    // The rule's service description reads the same rows.
    TVeyMicroBlogServiceRec info;
    QString error;
    ASSERT_TRUE(gistrel->GetMicroBlogInfo(kKibMBSohu, info, error));
    ASSERT_EQ(info.Params.size(), 1);
    EXPECT_EQ(info.Params[0].Text1, QStringLiteral("Sohu Weibo"));
}

TEST(MicroBlogUtils, MentionsNeedAFollowingSeparator) {
    struct {
        const char* name;
        int32_t type;
        const char* text;
        QStringList mentions;
    } const rows[] = {
        {"two in order", 1, "@ann: hi @bob, and", {"ann", "bob"}},
        {"wide colon and comma", 8, "@王五：好 @李四，嗯", {"王五", "李四"}},
        {"one at the very end is not found", 1, "hi @ann", {}},
        {"Plurk has none", 13, "@ann: hi", {}},
        {"Renren has them", 15, "@ann hi", {"ann"}},
    };
    for (const auto& row : rows) {
        QStringList mentions{QStringLiteral("stale")};
        ExtractMentions(row.type, QString::fromUtf8(row.text), mentions);
        QStringList expected;
        for (const QString& m : row.mentions)
            expected << m;
        EXPECT_EQ(mentions, expected) << row.name;
    }
}

}  // namespace
