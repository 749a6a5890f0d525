#include "KibMBServices.h"
#include "KibMicroBlogCommonApiIntf.h"
#include "VeyMBServiceURLTable.h"
#include "VeyMicroBlogUtils.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct TServiceTypeRow {
    const char* Name;
    int32_t Type;
};

// Every type the store and the wire know.
const TServiceTypeRow Types[] = {
    {"Twitter", kKibMBTwitter},
    {"Jiwai", kKibMBJiwai},
    {"Fanfou", kKibMBFanfou},
    {"Zuosa", kKibMBZuosa},
    {"Minicloud", kKibMBMinicloud},
    {"Minicloud2", kKibMBMinicloud2},
    {"Follow5", kKibMBFollow5},
    {"Sina", kKibMBSina},
    {"Sina2", kKibMBSina2},
    {"QQ", kKibMBQQ},
    {"163", kKibMB163},
    {"Sohu", kKibMBSohu},
    {"Plurk", kKibMBPlurk},
    {"EmoticonsOnly", kKibMBEmoticonsOnly},
    {"Renren", kKibMBRenren},
};

// Types no service has: below, between none, above the table.
const int32_t Outside[] = {0, -1, kKibMBServiceCount + 1, 100};

}  // namespace

TEST(ServiceTable, HoldsEveryServiceTypeOnce) {
    std::map<int32_t, int> seen;
    for (const TKibMBService* service : KibMBServices())
        ++seen[service->Type()];
    for (const TServiceTypeRow& row : Types) {
        EXPECT_EQ(seen[row.Type], 1) << row.Name;
        const TKibMBService* found = FindKibMBService(row.Type);
        ASSERT_NE(found, nullptr) << row.Name;
        EXPECT_EQ(found->Type(), row.Type) << row.Name;
        EXPECT_EQ(&KibMBService(row.Type), found) << row.Name;
    }
    EXPECT_EQ(seen.size(), std::size(Types));
    EXPECT_EQ(KibMBServices().size(), static_cast<size_t>(kKibMBServiceCount));
    EXPECT_EQ(TVeyMBServiceURLTable::ServiceCount, kKibMBServiceCount);
    // Types are the table's rows plus one, ascending.
    for (size_t i = 0; i < KibMBServices().size(); ++i)
        EXPECT_EQ(KibMBServices()[i]->Type(), static_cast<int32_t>(i + 1));
    std::map<int32_t, int> offered;
    for (const TKibMBService* service : KibMBOfferedServices()) {
        EXPECT_EQ(FindKibMBService(service->Type()), service) << service->Type();
        EXPECT_EQ(++offered[service->Type()], 1) << service->Type();
    }
    for (int32_t type : Outside) {
        EXPECT_EQ(FindKibMBService(type), nullptr) << type;
        EXPECT_TRUE(KibMBService(type).Cells().empty()) << type;
    }
}

TEST(ServiceTable, RangeChecksAskTheTable) {
    using namespace VeyMicroBlogUtils;
    const TKibMicroblogUserNameInfoRec own{QStringLiteral("7"), QStringLiteral("own"),
                                           QStringLiteral("Own")};
    const TKibMicroblogUserNameInfoRec callers{QStringLiteral("9"), QStringLiteral("caller"),
                                               QStringLiteral("Caller")};
    for (const TKibMBService* service : KibMBServices()) {
        const int32_t type = service->Type();
        for (int32_t op = 1; op <= TVeyMBServiceURLTable::OperationCount; ++op)
            EXPECT_EQ(TVeyMBServiceURLTable::IsSupported(type, op), service->RawPath(op) != nullptr)
                << type << " " << op;

        QStringList mentions;
        ExtractMentions(type, QStringLiteral("@ann hello"), mentions);
        EXPECT_EQ(!mentions.isEmpty(), service->NamesMentions()) << type;

        SetOfficialAccount(type, own);
        TKibMicroblogUserNameInfoRec account = callers;
        GetOfficialAccount(type, account);
        SetOfficialAccount(type, {});
        switch (service->OfficialAccount()) {
            case TKibMBOfficialAccount::Stored:
                EXPECT_EQ(account.ScreenName, own.ScreenName) << type;
                break;
            case TKibMBOfficialAccount::Empty:
                EXPECT_TRUE(account.ScreenName.isEmpty()) << type;
                break;
            case TKibMBOfficialAccount::Unchanged:
                EXPECT_EQ(account.ScreenName, callers.ScreenName) << type;
                break;
        }
    }
    for (int32_t type : Outside) {
        for (int32_t op = 1; op <= TVeyMBServiceURLTable::OperationCount; ++op)
            EXPECT_FALSE(TVeyMBServiceURLTable::IsSupported(type, op)) << type << " " << op;
        QStringList mentions;
        ExtractMentions(type, QStringLiteral("@ann hello"), mentions);
        EXPECT_TRUE(mentions.isEmpty()) << type;
        SetOfficialAccount(type, own);
        TKibMicroblogUserNameInfoRec account = callers;
        GetOfficialAccount(type, account);
        EXPECT_EQ(account.ScreenName, callers.ScreenName) << type;
    }
}

// The protocols rank below the table and find a service's quirks through
// the lookup the table registers: without it every service would be read
// as one with no quirk.
TEST(ServiceTable, TheProtocolsReadEachServicesOwnQuirks) {
    for (const TKibMBService* service : KibMBServices()) {
        const TKibMBProtocolQuirks& quirks = KibMBProtocolQuirks(service->Type());
        EXPECT_EQ(&quirks, &service->ProtocolQuirks()) << service->Type();
        EXPECT_GE(quirks.CodePage, 0) << service->Type();
        EXPECT_NE(quirks.AnswerFormat, 0) << service->Type();
    }
    for (int32_t type : Outside) {
        const TKibMBProtocolQuirks& quirks = KibMBProtocolQuirks(type);
        EXPECT_EQ(quirks.Dialect, TKibMBDialect::None) << type;
        EXPECT_LT(quirks.CodePage, 0) << type;
        EXPECT_FALSE(quirks.OAuth) << type;
    }
}
