#include "VeyBlogSupportInfo.h"

#include "VeyTypeUIRule.h"

namespace {

int32_t Entry(const TVeyRuleVector& rules, int n) {
    return rules[n - 1];
}

bool Has(const TVeyRuleVector& rules, int n) {
    return Entry(rules, n) != 0;
}

struct THostRules {
    TVeyHostInfoRec Info;
};

// Every host question reads the host and its vector afresh.
THostRules ReadHost(int32_t hostId) {
    THostRules host;
    auto rule = MakeInterfaced<TVeyBlogRule>();
    rule->GetHostRule(hostId, host.Info);
    return host;
}

TVeyRuleVector RulesOf(int32_t hostId) {
    return ReadHost(hostId).Info.Rules;
}

constexpr uint16_t kCategories = 0x0010;
constexpr uint16_t kTrackbacks = 0x0100;
constexpr uint16_t kPublish = 0x0800;
constexpr uint16_t kMedia = 0x1000;
constexpr uint16_t kRecent = 0x2000;
constexpr uint16_t kOBlogCategories = 0x4000;

}  // namespace

uint16_t TVeyBlogSupportInfo::GetPostMask(int32_t code) {
    switch (code) {
        case 6:
            return 0x0009;
        case 14:
            return 0x0519;
        case 26:
            return 0x07FF;
        case 40:
            return 0x000B;
        case 106:
            return 0x082D;
        default:
            return 0;
    }
}

uint16_t TVeyBlogSupportInfo::RecentPostsMask(int32_t code) {
    switch (code) {
        case 2:
            return 0x0001;
        case 11:
            return 0x0519;
        case 27:
            return 0x07FF;
        case 41:
            return 0x000B;
        case 53:
            return 0x0009;
        case 102:
            return 0x082D;
        default:
            return 0;
    }
}

uint16_t TVeyBlogSupportInfo::NewPostMask(int32_t code) {
    switch (code) {
        case 3:
            return 0x0800;
        case 12:
            return 0x0D19;
        case 24:
            return 0x0FFF;
        case 38:
            return 0x081A;
        case 56:
            return 0x0009;
        case 63:
            return 0x4FFF;
        case 103:
            return 0x082D;
        default:
            return 0;
    }
}

uint16_t TVeyBlogSupportInfo::PairMask(int32_t newPost, int32_t recentPosts) {
    struct TPair {
        int32_t NewPost;
        int32_t Recent;
        uint16_t Mask;
    };
    static constexpr TPair pairs[] = {{3, 2, 0x0800},    {12, 11, 0x0D19}, {24, 27, 0x0FFF},
                                      {63, 27, 0x0FFF},  {38, 41, 0x081B}, {56, 53, 0x0009},
                                      {103, 102, 0x082D}};
    for (const TPair& p : pairs)
        if (p.NewPost == newPost && p.Recent == recentPosts)
            return p.Mask;
    return 0;
}

void TVeyBlogSupportInfo::GetSupportedOperationsRule(const TVeyRuleVector& Rules,
                                                     TVeyStringArray& Names) {
    Names.clear();
    for (int n = 1; n <= VeyOperationCount; ++n)
        if (Has(Rules, n))
            Names.append(QString::fromLatin1(VeyOperationNames[n - 1]));
}

uint16_t TVeyBlogSupportInfo::GetFeatureFlagsRule(const TVeyRuleVector& Rules) {
    uint16_t mask = PairMask(Entry(Rules, 3), Entry(Rules, 2));
    if (Has(Rules, 2))
        mask |= kRecent;
    if (Has(Rules, 7) || Has(Rules, 10) || Has(Rules, 11))
        mask |= kCategories;
    if (Has(Rules, 15))
        mask |= kMedia;
    if (Has(Rules, 29))
        mask |= kPublish;
    if (Has(Rules, 30))
        mask |= kTrackbacks;
    if (Has(Rules, 36))
        mask |= kOBlogCategories;
    return mask;
}

uint16_t TVeyBlogSupportInfo::GetPostFeaturesRule(const TVeyRuleVector& Rules) {
    return GetPostMask(Entry(Rules, 6)) | (Has(Rules, 30) ? kTrackbacks : 0);
}

uint16_t TVeyBlogSupportInfo::GetNewPostFeaturesRule(const TVeyRuleVector& Rules) {
    return NewPostMask(Entry(Rules, 3)) | (Has(Rules, 30) ? kTrackbacks : 0);
}

uint16_t TVeyBlogSupportInfo::GetRecentPostsFeaturesRule(const TVeyRuleVector& Rules) {
    return RecentPostsMask(Entry(Rules, 2)) | (Has(Rules, 30) ? kTrackbacks : 0);
}

bool TVeyBlogSupportInfo::SupportsDeletePostRule(const TVeyRuleVector& Rules) {
    return Has(Rules, 5);
}

bool TVeyBlogSupportInfo::SupportsUploadMediaRule(const TVeyRuleVector& Rules) {
    return Has(Rules, 15);
}

bool TVeyBlogSupportInfo::SupportsPagesRule(const TVeyRuleVector& Rules) {
    return Has(Rules, 53);
}

bool TVeyBlogSupportInfo::SupportsAlertsRule(const TVeyRuleVector& Rules) {
    return Has(Rules, 39);
}

bool TVeyBlogSupportInfo::SupportsNewCategoryRule(const TVeyRuleVector& Rules) {
    return Has(Rules, 37);
}

bool TVeyBlogSupportInfo::SupportsPrepareLoginRule(const TVeyRuleVector& Rules) {
    return Has(Rules, 61);
}

bool TVeyBlogSupportInfo::GetCommentSupportRule(const TVeyRuleVector& Rules, uint8_t& First,
                                                uint8_t& Second) {
    if (!Has(Rules, 35)) {
        First = 0;
        Second = 0;
        return false;
    }
    First = Has(Rules, 49) ? 14 : 2;
    Second = Entry(Rules, 35) == 107 ? 0 : 2;
    return true;
}

bool TVeyBlogSupportInfo::SupportsEditCommentRule(const TVeyRuleVector& Rules) {
    return Has(Rules, 49);
}

uint8_t TVeyBlogSupportInfo::GetSupportMaskRule(const TVeyRuleVector& Rules) {
    static constexpr int entries[] = {5, 15, 53, 39, 37, 61, 35, 49};
    uint8_t mask = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (Has(Rules, entries[bit]))
            mask |= uint8_t(1u << bit);
    return mask;
}

void TVeyBlogSupportInfo::GetSupportedOperations(int32_t HostId, TVeyStringArray& Names) {
    GetSupportedOperationsRule(RulesOf(HostId), Names);
}

uint16_t TVeyBlogSupportInfo::GetFeatureFlags(int32_t HostId) {
    return GetFeatureFlagsRule(RulesOf(HostId));
}

uint16_t TVeyBlogSupportInfo::GetPostFeatures(int32_t HostId) {
    return GetPostFeaturesRule(RulesOf(HostId));
}

uint16_t TVeyBlogSupportInfo::GetNewPostFeatures(int32_t HostId) {
    return GetNewPostFeaturesRule(RulesOf(HostId));
}

uint16_t TVeyBlogSupportInfo::GetRecentPostsFeatures(int32_t HostId) {
    return GetRecentPostsFeaturesRule(RulesOf(HostId));
}

bool TVeyBlogSupportInfo::SupportsDeletePost(int32_t HostId) {
    return SupportsDeletePostRule(RulesOf(HostId));
}

bool TVeyBlogSupportInfo::SupportsUploadMedia(int32_t HostId) {
    return SupportsUploadMediaRule(RulesOf(HostId));
}

int32_t TVeyBlogSupportInfo::GetLimitValue(int32_t HostId) {
    const THostRules host = ReadHost(HostId);
    if (host.Info.HostKind == 34)
        return 20;
    return Has(host.Info.Rules, 2) ? 9999999 : 0;
}

bool TVeyBlogSupportInfo::SupportsPages(int32_t HostId) {
    return SupportsPagesRule(RulesOf(HostId));
}

bool TVeyBlogSupportInfo::SupportsAlerts(int32_t HostId) {
    return SupportsAlertsRule(RulesOf(HostId));
}

bool TVeyBlogSupportInfo::SupportsNewCategory(int32_t HostId) {
    return SupportsNewCategoryRule(RulesOf(HostId));
}

bool TVeyBlogSupportInfo::SupportsPostNewCategory(int32_t HostId) {
    if (Has(RulesOf(HostId), 64))
        return true;
    auto rule = MakeInterfaced<TVeyBlogRule>();
    TKibHostSpecAttrInfoRec attribute;
    return rule->GetHostAttribute(HostId, attribute) && attribute.Flag != 0;
}

uint8_t TVeyBlogSupportInfo::GetCategoryCreation(int32_t HostId) {
    if (SupportsPostNewCategory(HostId))
        return 2;
    return SupportsNewCategory(HostId) ? 1 : 0;
}

bool TVeyBlogSupportInfo::SupportsPrepareLogin(int32_t HostId) {
    return SupportsPrepareLoginRule(RulesOf(HostId));
}

bool TVeyBlogSupportInfo::GetCommentSupport(int32_t HostId, uint8_t& First, uint8_t& Second) {
    return GetCommentSupportRule(RulesOf(HostId), First, Second);
}

bool TVeyBlogSupportInfo::SupportsEditComment(int32_t HostId) {
    return SupportsEditCommentRule(RulesOf(HostId));
}

uint8_t TVeyBlogSupportInfo::GetSupportMask(int32_t HostId) {
    return GetSupportMaskRule(RulesOf(HostId));
}
