#pragma once

// The roles of the EastMoney, Alibaba and RenRen providers, kept as site
// host settings beside the others ("scheme://host", no trailing "/").

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char EastMoneyPassport[] = "EastMoney.Passport";
inline constexpr char EastMoneyBlog[] = "EastMoney.Blog";
inline constexpr char EastMoneyControl[] = "EastMoney.Control";
inline constexpr char EastMoneyVerifyCode[] = "EastMoney.VerifyCode";
}  // namespace VeyProviderRole
