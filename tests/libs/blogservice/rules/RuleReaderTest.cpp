/*
 * Checks how the rule reader answers from its tables, with a small host list installed in place of
 * the usual one. The fixture writes that list to a temporary file and points an environment
 * variable at it before any reader is made. The tests then look hosts up by address or by id and
 * compare API rows, rules and priorities. The last test checks the format header alone and needs
 * no fixture.
 */
#include "GistrelOverride.h"
#include "GistrelTables.h"
#include "VeyTypeUIRule.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Host 500 has three links and a path mark for post addresses; host 501 has no links and is marked
// as a micro blog. The ssl field is given as the number 1, and links without it count as not SSL.
const char kOverride[] = R"({"format": "tarnwick-gistrel-tables", "version": 1,
 "hosts": [
  {"hostId": 500, "name": "Three Links", "hostKind": 3001, "engineNumber": 1, "hostClass": 2,
   "hostText": "three", "domains": ["three.example"], "postPathMark": "/post/",
   "links": [{"linkValue": 1, "host": "a.three.example", "path": "/x", "port": 8080},
             {"linkValue": 2, "host": "b.three.example", "path": "/y", "port": 443, "ssl": 1},
             {"linkValue": 3, "host": "c.three.example", "path": "/z", "port": 80}]},
  {"hostId": 501, "name": "Micro", "domains": ["micro.example"], "microBlog": true}]})";

class RuleReader : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against the
        // usual tables by mistake.
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(override_.Install(dir_.filePath(QStringLiteral("override.json")), kOverride));
    }
    void TearDown() override { override_.Restore(); }
    // Each call builds a new reader over a new table object, so no state in either passes from one
    // lookup to the next.
    IPtr<TVeyBlogRule> Reader() const {
        return MakeInterfaced<TVeyBlogRule>(IPtr<IGistrel>(MakeInterfaced<TGistrel>()));
    }
    // Declared before the override so that it is destroyed after it: the variable is put back
    // before the file disappears.
    QTemporaryDir dir_;
    TGistrelOverride override_;
};

TEST_F(RuleReader, ThreeApiLinksGiveThreeRows) {
    uint8_t result = 0;
    TVeyApiInfoArray apis;
    Reader()->GetApiInfoByAddress(QStringLiteral("http://www.three.example/"), result, apis);
    EXPECT_EQ(result, VeyApiInfoFound);
    ASSERT_EQ(apis.size(), 3);
    EXPECT_EQ(apis[1].ApiHost, QStringLiteral("b.three.example"));
    EXPECT_TRUE(apis[1].ApiSSL);
    // The fields of the host itself are repeated on each row; address, port and SSL come from the
    // link.
    for (const TVeyApiInfoRec& api : apis) {
        EXPECT_EQ(api.HostKind, 3001);
        EXPECT_EQ(api.HostClass, 2);
        EXPECT_EQ(api.EngineNumber, 1);
        EXPECT_EQ(api.HostText, QStringLiteral("three"));
    }
}

// The result code tells the cases apart, since the list of rows stays empty in all four. The path
// "/post/12" is recognised by the host's "/post/" mark.
TEST_F(RuleReader, AddressesThatAreNoBlogGiveTheirResult) {
    const struct {
        const char* address;
        uint8_t result;
    } cases[] = {{"", VeyApiInfoNoHost},
                 {"http://nowhere.example/", VeyApiInfoNoHost},
                 {"http://three.example/post/12", VeyApiInfoPostAddress},
                 {"http://micro.example/u", VeyApiInfoMicroBlogAddress}};
    for (const auto& c : cases) {
        uint8_t result = 0;
        TVeyApiInfoArray apis;
        Reader()->GetApiInfoByAddress(QString::fromUtf8(c.address), result, apis);
        EXPECT_EQ(result, c.result) << c.address;
        EXPECT_TRUE(apis.isEmpty()) << c.address;
    }
}

TEST_F(RuleReader, HostRuleFromTheTables) {
    TVeyHostInfoRec info;
    Reader()->GetHostRule(500, info);
    EXPECT_EQ(info.HostKind, 3001);
    EXPECT_EQ(info.EngineName, QStringLiteral("WordPress"));
    // The first link supplies the host name and the port of this endpoint.
    EXPECT_EQ(info.HostName, QStringLiteral("a.three.example"));
    EXPECT_EQ(info.EndPoints[12].Port, 8080);
    // Operations count from one and the vector from zero, hence the subtraction. The host entry
    // lists no rules, so this code is not read from it.
    EXPECT_EQ(info.Rules[VeyOp::NewPost - 1], VeyApi::MetaWeblogNewPost);
    EXPECT_EQ(info.ContentKinds, 1);

    TVeyRuleVector rules;
    Reader()->GetRuleVector(2001, rules);
    EXPECT_EQ(rules[VeyOp::GetBlogLists - 1], VeyApi::WPGetUsersBlogs);
    EXPECT_EQ(rules[VeyOp::UploadMedia - 1], VeyApi::WPNewMediaObject);
    // An unknown kind has to overwrite the codes left from kind 2001 with zeros, not leave them in
    // place.
    Reader()->GetRuleVector(4242, rules);
    EXPECT_TRUE(std::all_of(rules.begin(), rules.end(), [](int32_t c) { return c == 0; }));

    QList<TVeyIntegerArray> priorities;
    Reader()->GetRulePriorities(priorities);
    ASSERT_EQ(priorities.size(), VeyOperationCount);
    // The list is compared in order, so a changed preference fails even with the same codes.
    EXPECT_EQ(priorities[VeyOp::NewPost - 1], (TVeyIntegerArray{0, 24, 12, 3, 38}));
}

TEST(GistrelFormat, RefusesAnotherVersion) {
    QString why;
    EXPECT_FALSE(TGistrel::CheckFormat(
        QJsonObject{{"format", "tarnwick-gistrel-tables"}, {"version", 2}}, why));
    // A refusal has to give a reason as well.
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(TGistrel::CheckFormat(
        QJsonObject{{"format", "tarnwick-gistrel-tables"}, {"version", 1}}, why));
}

}  // namespace
