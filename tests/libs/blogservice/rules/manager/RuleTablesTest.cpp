// What the support information, the resource info and the host look-up
// make of given tables.
#include "../GistrelOverride.h"
#include "GistrelTables.h"
#include "RuleManagerSupport.h"
#include "VeyBlogSupportInfo.h"
#include "VeySystemResourceInfo.h"

#include <QFile>

namespace {

// Builds a rule table from pairs of a 1-based rule number and its code, so {3, 24} lands in
// rules[2]. Slots not named stay 0 through the value initialisation, and a repeated number keeps
// its last code. A number must be at least 1 and fit the table, because the index is not checked
// here.
TVeyRuleVector Vector(std::initializer_list<std::pair<int, int>> entries) {
    TVeyRuleVector rules{};
    for (const auto& [n, code] : entries)
        rules[n - 1] = code;
    return rules;
}

// Each row gives one rule table and the five masks expected from it. The masks are written as ORs
// of their parts, which may overlap: the AtomPub features 0x082D | 0x2000 | 0x0800 come to 0x282D,
// as 0x0800 is already in 0x082D. In the last row eight rules fill the eight bits of the support
// mask.
TEST(TBlogSupportInfo, MasksOfRuleVectors) {
    const struct {
        const char* name;
        TVeyRuleVector rules;
        uint16_t features, post, newPost, recent;
        uint8_t support;
    } cases[] = {
        {"no rules", Vector({}), 0, 0, 0, 0, 0},
        {"MetaWeblog with trackbacks", Vector({{3, 24}, {2, 27}, {30, 36}}), 0x2FFF, 0x0100,
         0x0FFF | 0x0100, 0x07FF | 0x0100, 0},
        {"OBlog new post", Vector({{3, 63}, {2, 27}, {36, 1}}), 0x0FFF | 0x2000 | 0x4000, 0, 0x4FFF,
         0x07FF, 0},
        {"Blogger pair, delete and upload", Vector({{3, 3}, {2, 2}, {5, 5}, {15, 28}, {7, 29}}),
         0x0800 | 0x2000 | 0x1000 | 0x0010, 0, 0x0800, 0x0001, 0x03},
        {"AtomPub", Vector({{6, 106}, {3, 103}, {2, 102}, {29, 1}}), 0x082D | 0x2000 | 0x0800,
         0x082D, 0x082D, 0x082D, 0},
        {"every support bit",
         Vector({{5, 1}, {15, 1}, {53, 1}, {39, 1}, {37, 1}, {61, 1}, {35, 1}, {49, 1}}), 0x1000, 0,
         0, 0, 0xFF},
    };
    // One object serves all the rows, so a mask may depend only on the table passed in, not on an
    // earlier call.
    TVeyBlogSupportInfo info;
    for (const auto& c : cases) {
        EXPECT_EQ(info.GetFeatureFlagsRule(c.rules), c.features) << c.name;
        EXPECT_EQ(info.GetPostFeaturesRule(c.rules), c.post) << c.name;
        EXPECT_EQ(info.GetNewPostFeaturesRule(c.rules), c.newPost) << c.name;
        EXPECT_EQ(info.GetRecentPostsFeaturesRule(c.rules), c.recent) << c.name;
        EXPECT_EQ(info.GetSupportMaskRule(c.rules), c.support) << c.name;
    }
}

// Rule 35 decides whether comments are supported here. Code 107 gives 2 as the first value, while
// 426 together with code 410 in rule 49 gives 14 and 2.
TEST(TBlogSupportInfo, CommentSupportAndOperationNames) {
    TVeyBlogSupportInfo info;
    const struct {
        TVeyRuleVector rules;
        bool supported;
        uint8_t first, second;
    } cases[] = {{Vector({}), false, 0, 0},
                 {Vector({{35, 107}}), true, 2, 0},
                 {Vector({{35, 426}, {49, 410}}), true, 14, 2}};
    for (const auto& c : cases) {
        // Both outputs start at 9, a value no row expects. The unsupported row wants 0 and 0,
        // which shows that the call writes them even when it answers false.
        uint8_t first = 9;
        uint8_t second = 9;
        EXPECT_EQ(info.GetCommentSupportRule(c.rules, first, second), c.supported);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    TVeyStringArray names;
    // The names come out in the order of the rule numbers, not of the list: rule 1 maps to
    // VeyOperationNames[0] and rule 5 to VeyOperationNames[4].
    info.GetSupportedOperationsRule(Vector({{5, 5}, {1, 1}}), names);
    EXPECT_EQ(names, TVeyStringArray({QString::fromLatin1(VeyOperationNames[0]),
                                      QString::fromLatin1(VeyOperationNames[4])}));
}

// Gistrel's engine and provider tables as a test gives them.
class TTableGistrel : public TGistrel {
public:
    bool GetSupportedBlogEngines(TVeySupportedBlogEngineInfoArray& Engines,
                                 QString& ErrorText) override {
        // The neighbouring numbers of the first engine differ (5, 6, 2001, 7, 1), so a mixed-up
        // column shows in the test. The second engine has 0 where the first has 5 and 1, and must
        // be left out of the result.
        Engines = {{1, QStringLiteral("Usable"), 5, QStringLiteral("t2"), QStringLiteral("home"),
                    QStringLiteral("t4"), 6, 2001, 7, 1, QStringLiteral("last")},
                   {2, QStringLiteral("Unusable"), 0, {}, {}, {}, 0, 3001, 8, 0, {}}};
        ErrorText.clear();
        return true;
    }
    bool GetCustomBlogProviders(TVeySupportedHostInfoArray& Hosts, QString& ErrorText) override {
        Hosts.clear();
        // Categories 0, 3 and 7 have a bit in an 8-bit group mask and 8 has none. Host ids are 100
        // plus the category, so an id in a result tells which category let it through.
        for (const uint8_t category : {uint8_t(0), uint8_t(3), uint8_t(7), uint8_t(8)}) {
            TVeySupportedHostInfoRec host;
            host.HostId = 100 + category;
            host.Category = category;
            host.SignUpURL = QStringLiteral("https://sign.example/%1").arg(category);
            host.Links = {{1, QStringLiteral("api.example"), QStringLiteral("/x"), 443, 0, 1}};
            Hosts.append(host);
        }
        ErrorText.clear();
        return true;
    }
};

// The resource info gets the table class above through its interface, so engines and providers
// come from those fixed rows.
TEST(TSystemResourceInfo, UsableEnginesAndProvidersOfTheGroupsAsked) {
    TVeySystemResourceInfo info{IPtr<IGistrel>(MakeInterfaced<TTableGistrel>())};
    TVeySupportedBlogEngineArray engines;
    info.GetSupportedBlogEngines(engines);
    ASSERT_EQ(engines.size(), 1);
    EXPECT_EQ(engines[0].DisplayName, QStringLiteral("Usable"));
    EXPECT_EQ(engines[0].Text2, QStringLiteral("t2"));
    EXPECT_EQ(engines[0].Number, 6);
    EXPECT_EQ(engines[0].EngineId, 7);

    // A provider is returned when the bit 1 << Category is set in the groups. 0x08 is 1 << 3 and
    // gives host 103 alone; 0xFF gives 100, 103 and 107 but not 108, whose category 8 lies beyond
    // the mask.
    const struct {
        uint8_t groups;
        std::vector<int32_t> ids;
    } cases[] = {{0x00, {}}, {0xFF, {100, 103, 107}}, {0x08, {103}}};
    for (const auto& c : cases) {
        TVeyCustomBSPArray providers;
        info.GetBlogServiceProviders(c.groups, providers);
        std::vector<int32_t> ids;
        for (const TVeyCustomBSPRec& p : providers)
            ids.push_back(p.Id);
        EXPECT_EQ(ids, c.ids) << int(c.groups);
    }
    TVeyCustomBSPArray providers;
    info.GetBlogServiceProviders(0x01, providers);
    ASSERT_EQ(providers.size(), 1);
    EXPECT_EQ(providers[0].SignUpURL, QStringLiteral("https://sign.example/0"));
    EXPECT_EQ(providers[0].ApiPort, 443);
    EXPECT_EQ(providers[0].ApiSSL, 1);
}

// Each host puts a placeholder in a different place: a label of the host name, the whole host, or
// a part of the path. In "..blogname...named.example" the placeholder ends with two dots and the
// third is the ordinary separator.
const char kPlaceholderHosts[] = R"({"format": "tarnwick-gistrel-tables", "version": 1,
 "hosts": [
  {"hostId": 700, "name": "Named", "hostKind": 3001, "domains": ["named.example"],
   "links": [{"linkValue": 700, "host": "..blogname...named.example", "path": "/api/..username..",
              "port": 80}]},
  {"hostId": 701, "name": "Hosted", "hostKind": 3001, "domains": ["hosted.example"],
   "links": [{"linkValue": 701, "host": "..bloghost..", "path": "/rpc", "port": 80}]},
  {"hostId": 702, "name": "Pathed", "hostKind": 3001, "domains": ["pathed.example"],
   "links": [{"linkValue": 702, "host": "api.pathed.example", "path": "/..blogname../rpc",
              "port": 80}]}]})";

class THostApiInfo : public RuleManagerOnStore {
protected:
    // The base class is set up first and the host table is installed on top of it. A failed
    // install ends the test before its body runs.
    void SetUp() override {
        RuleManagerOnStore::SetUp();
        ASSERT_TRUE(
            override_.Install(dir_.filePath(QStringLiteral("hosts.json")), kPlaceholderHosts));
    }
    // Undoes SetUp in reverse order, so the override is gone before the base class tears down.
    void TearDown() override {
        override_.Restore();
        RuleManagerOnStore::TearDown();
    }
    TGistrelOverride override_;
};

TEST_F(THostApiInfo, PlaceholdersTakeTheBlogAddressAndUserName) {
    // The expected path is "/api/jane", so only the part of the user name before the dot goes into
    // the placeholder.
    manager_->SetUserName(QStringLiteral("jane.doe"));
    const struct {
        const char* url;
        const char* host;
        const char* path;
    } cases[] = {
        {"https://myblog.named.example/", "myblog.named.example", "/api/jane"},
        {"http://Blog.Hosted.Example:8080/x", "Blog.Hosted.Example", "/rpc"},
        {"http://pathed.example/mine/post", "api.pathed.example", "/mine/rpc"},
    };
    // The blog name is the first host label for "myblog.named.example" but the first path segment,
    // "mine", for "pathed.example/mine/post". The hosted row matches its lower-case domain despite
    // the capitals, keeps the blog's own spelling and drops port 8080.
    for (const auto& c : cases) {
        uint8_t found = 0;
        uint8_t result = 0;
        TVeyApiInfoArray apis;
        manager_->GetHostApiInfo(QString::fromLatin1(c.url), found, result, apis);
        EXPECT_EQ(found, 1) << c.url;
        EXPECT_EQ(result, VeyApiInfoFound) << c.url;
        ASSERT_EQ(apis.size(), 1) << c.url;
        EXPECT_EQ(apis[0].ApiHost, QString::fromLatin1(c.host)) << c.url;
        EXPECT_EQ(apis[0].ApiPath, QString::fromLatin1(c.path)) << c.url;
    }
    // Found starts at 1 here and at 0 in the loop, the opposite of what is expected each time, so
    // a call that left it untouched would fail.
    uint8_t found = 1;
    uint8_t result = 0;
    TVeyApiInfoArray apis;
    manager_->GetHostApiInfo(QStringLiteral("http://unknown.example/"), found, result, apis);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(result, VeyApiInfoNoHost);
}

}  // namespace
