#pragma once

#include "VeyRuleManagerIntf.h"

// What a host can do, answered from its rule vector. Keeps no state.
class TVeyBlogSupportInfo : public TInterfacedObjectOf<IVeyBlogSupportInfo, IVeyBlogSupportInfoEx> {
public:
    void GetSupportedOperations(int32_t HostId, TVeyStringArray& Names) override;
    uint16_t GetFeatureFlags(int32_t HostId) override;
    uint16_t GetPostFeatures(int32_t HostId) override;
    uint16_t GetNewPostFeatures(int32_t HostId) override;
    uint16_t GetRecentPostsFeatures(int32_t HostId) override;
    bool SupportsDeletePost(int32_t HostId) override;
    bool SupportsUploadMedia(int32_t HostId) override;
    int32_t GetLimitValue(int32_t HostId) override;
    bool SupportsPages(int32_t HostId) override;
    bool SupportsAlerts(int32_t HostId) override;
    bool SupportsNewCategory(int32_t HostId) override;
    bool SupportsPostNewCategory(int32_t HostId) override;
    uint8_t GetCategoryCreation(int32_t HostId) override;
    bool SupportsPrepareLogin(int32_t HostId) override;
    bool GetCommentSupport(int32_t HostId, uint8_t& First, uint8_t& Second) override;
    bool SupportsEditComment(int32_t HostId) override;
    uint8_t GetSupportMask(int32_t HostId) override;

    void GetSupportedOperationsRule(const TVeyRuleVector& Rules, TVeyStringArray& Names) override;
    uint16_t GetFeatureFlagsRule(const TVeyRuleVector& Rules) override;
    uint16_t GetPostFeaturesRule(const TVeyRuleVector& Rules) override;
    uint16_t GetNewPostFeaturesRule(const TVeyRuleVector& Rules) override;
    uint16_t GetRecentPostsFeaturesRule(const TVeyRuleVector& Rules) override;
    bool SupportsDeletePostRule(const TVeyRuleVector& Rules) override;
    bool SupportsUploadMediaRule(const TVeyRuleVector& Rules) override;
    bool SupportsPagesRule(const TVeyRuleVector& Rules) override;
    bool SupportsAlertsRule(const TVeyRuleVector& Rules) override;
    bool SupportsNewCategoryRule(const TVeyRuleVector& Rules) override;
    bool SupportsPrepareLoginRule(const TVeyRuleVector& Rules) override;
    bool GetCommentSupportRule(const TVeyRuleVector& Rules, uint8_t& First,
                               uint8_t& Second) override;
    bool SupportsEditCommentRule(const TVeyRuleVector& Rules) override;
    uint8_t GetSupportMaskRule(const TVeyRuleVector& Rules) override;

    // The base masks of a protocol call, by the code in entry 6, 2 or 3,
    // and of a (NewPost, GetRecentPosts) pair.
    [[nodiscard]] static uint16_t GetPostMask(int32_t code);
    [[nodiscard]] static uint16_t RecentPostsMask(int32_t code);
    [[nodiscard]] static uint16_t NewPostMask(int32_t code);
    [[nodiscard]] static uint16_t PairMask(int32_t newPost, int32_t recentPosts);
};
