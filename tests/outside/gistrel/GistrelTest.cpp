// The loaded Gistrel.so, as Oskelle binds it.
#include "LoadedGistrel.h"

#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test binds the library through LoadGistrel and queries its built-in tables: rules by blog
// kind, engines by name, hosts, and HTML tags with their attributes and events. The tables are
// linked by numbers, so an engine's BlogType is the kind under which GetHostRules finds its
// operation codes. Lookups that find nothing return false, which the tests check beside the
// successful ones.
TEST(Gistrel, TheBuiltInTablesHoldTheWordPressKindAndEngine) {
    const IPtr<IGistrel> gistrel = LoadGistrel();
    ASSERT_TRUE(gistrel);
    TVeyResRuleArray rules;
    QString error;
    ASSERT_TRUE(gistrel->GetHostRules(2001, rules, error));
    // Gives the code for one operation, or 0 if the kind has no rule for it. With several rules
    // for the same operation the last one counts.
    const auto rule = [&rules](int op) {
        int32_t code = 0;
        for (const TVeyResRuleRec& r : rules)
            if (r.Operation == op)
                code = r.Code;
        return code;
    };
    EXPECT_EQ(rule(1), 401);
    EXPECT_EQ(rule(3), 24);
    EXPECT_EQ(rule(15), 424);
    EXPECT_EQ(rule(47), 408);
    EXPECT_EQ(rule(10), 32);
    // No rules exist for kind 4242, and the call says so with false and an error text, not with an
    // empty success.
    EXPECT_FALSE(gistrel->GetHostRules(4242, rules, error));
    EXPECT_FALSE(error.isEmpty());

    TVeySupportedBlogEngineInfoRec engine;
    // The lower-case spelling finds the engine whose name is given back below as WordPress.
    ASSERT_TRUE(gistrel->GetBlogEngineByName(QStringLiteral("wordpress"), engine, error));
    // Leads back to the kind whose rules were read above, so engine table and rule table agree.
    EXPECT_EQ(engine.BlogType, 2001);
    QString name;
    EXPECT_TRUE(gistrel->GetEngineName(engine.Id, name, error));
    EXPECT_EQ(name, QStringLiteral("WordPress"));
}

TEST(Gistrel, AtomPubEngineHasAKindWithAndOneWithoutMedia) {
    const IPtr<IGistrel> gistrel = LoadGistrel();
    ASSERT_TRUE(gistrel);
    QString error;
    TVeySupportedBlogEngineInfoRec engine;
    ASSERT_TRUE(gistrel->GetBlogEngineByName(QStringLiteral("atompub"), engine, error));
    EXPECT_EQ(engine.Id, 12);
    EXPECT_EQ(engine.Usable, 1);
    TVeySupportedBlogEngineInfoArray engines;
    ASSERT_TRUE(gistrel->GetSupportedBlogEngines(engines, error));
    // The site groups' tables add engines of their own beside these.
    EXPECT_EQ(
        std::count_if(engines.begin(), engines.end(), [](const auto& e) { return e.Id == 12; }), 1);

    struct TCase {
        int32_t Kind;
        int32_t Upload;
    };
    // The two kinds share their codes for operations 1, 3 and 5 and differ in operation 15, the
    // media upload: 110 for kind 2012, 0 for kind 2013.
    for (const TCase& c : {TCase{2012, 110}, TCase{2013, 0}}) {
        TVeyResRuleArray rules;
        ASSERT_TRUE(gistrel->GetHostRules(c.Kind, rules, error));
        QMap<int32_t, int32_t> byOperation;
        for (const TVeyResRuleRec& r : rules)
            byOperation[r.Operation] = r.Code;
        EXPECT_EQ(byOperation.value(1), 109) << c.Kind;
        EXPECT_EQ(byOperation.value(3), 103) << c.Kind;
        EXPECT_EQ(byOperation.value(5), 105) << c.Kind;
        // value() gives 0 for a missing key, so kind 2013 passes with a rule of code 0 as well as
        // with no rule at all.
        EXPECT_EQ(byOperation.value(15), c.Upload) << c.Kind;
    }
}

TEST(Gistrel, TablesStillToBeFilledAnswerNoData) {
    const IPtr<IGistrel> gistrel = LoadGistrel();
    ASSERT_TRUE(gistrel);
    QString error;
    TVeySupportedHostInfoArray hosts;
    // Only the site-provider hosts are built in so far; the first groups
    // come first, in the main table.
    ASSERT_TRUE(gistrel->GetSupportedHosts(hosts, error));
    QList<int32_t> ids;
    for (const TVeySupportedHostInfoRec& host : hosts)
        ids << host.HostId;
    ASSERT_GE(ids.size(), 5);
    // The order counts here, not just the membership. Hosts after the first five are left open, so
    // adding to the end of the table does not break this test.
    EXPECT_EQ(ids.mid(0, 5), (QList<int32_t>{78, 12, 10003, 1, 10001}));
    EXPECT_FALSE(gistrel->GetHostByAddress(QStringLiteral("http://blog.example/"), hosts, error));
    TVeyResPingRuleArray pings;
    EXPECT_FALSE(gistrel->GetPingRules(1, pings, error));
    TVeyHTMLTagPropertiesRec tag;
    EXPECT_FALSE(gistrel->GetHTMLTagProperties(QStringLiteral("marquee"), tag, error));
    EXPECT_FALSE(error.isEmpty());
    TVeyPingServiceProviderArray providers;
    // Unlike the lookups above, the list of ping services reports success; its content is not
    // checked.
    EXPECT_TRUE(gistrel->GetPingServiceProviders(providers, error));
}

// Tag, an attribute with its allowed values (empty: free), and an event.
struct TagCase {
    const char* Tag;
    const char* Attribute;
    QStringList Values;
    const char* Event;
};

TEST(Gistrel, TheThreeTagsHaveTheirAttributesValuesAndEvents) {
    const IPtr<IGistrel> gistrel = LoadGistrel();
    ASSERT_TRUE(gistrel);
    const TagCase cases[] = {
        {"a", "target", {"_blank", "_self", "_parent", "_top"}, "onclick"},
        {"a", "href", {}, "onmouseover"},
        {"A", "title", {}, "onfocus"},
        {"img", "align", {"top", "middle", "bottom", "left", "right"}, "onload"},
        {"img", "loading", {"eager", "lazy"}, "onerror"},
        {"table",
         "frame",
         {"void", "above", "below", "hsides", "lhs", "rhs", "vsides", "box", "border"},
         "ondblclick"},
        {"table", "rules", {"none", "groups", "rows", "cols", "all"}, "onkeyup"},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(std::string(c.Tag) + " " + c.Attribute);
        TVeyHTMLTagPropertiesRec tag;
        // Seeded with text so that the empty check after the call proves that success clears the
        // error.
        QString error = QStringLiteral("stale");
        ASSERT_TRUE(gistrel->GetHTMLTagProperties(QString::fromLatin1(c.Tag), tag, error));
        EXPECT_TRUE(error.isEmpty());
        // The case with an upper-case A finds the same tag, and the answer carries the name in
        // lower case.
        EXPECT_EQ(tag.TagName, QString::fromLatin1(c.Tag).toLower());
        // Counts how often each attribute name occurs; a second entry for the same name would
        // leave it open which list of values applies.
        QMap<QString, int> seen;
        for (const TVeyHTMLTagAttributesRec& a : tag.Attributes)
            ++seen[a.Attribute];
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        // Without this flag a missing attribute would pass unnoticed, since the loop would then
        // compare nothing.
        bool found = false;
        for (const TVeyHTMLTagAttributesRec& a : tag.Attributes) {
            if (a.Attribute != QString::fromLatin1(c.Attribute))
                continue;
            found = true;
            // List comparison includes the order, so the values have to come in the order of the
            // table above. An empty list stands for an attribute that takes free text.
            EXPECT_EQ(a.Values, c.Values);
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(tag.Events.contains(QString::fromLatin1(c.Event)));
    }
    TVeyHTMLTagPropertiesRec anchor;
    QString error;
    ASSERT_TRUE(gistrel->GetHTMLTagProperties(QStringLiteral("a"), anchor, error));
    // onload is among the events of img, so its absence here shows that the tags do not all share
    // one list of events.
    EXPECT_FALSE(anchor.Events.contains(QStringLiteral("onload")));
}

}  // namespace
