#pragma once

// The roles of the CNStock, ChinaCom, 10JQKA and CCStock providers, kept as
// site host settings beside the others ("scheme://host", no trailing "/").
// CNStock's users have blogs on sub-domains of its blog host.

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char CNStockPortal[] = "CNStock.Portal";
inline constexpr char CNStockPassport[] = "CNStock.Passport";
inline constexpr char CNStockBlog[] = "CNStock.Blog";
inline constexpr char ChinaComBlog[] = "ChinaCom.Blog";
inline constexpr char TenJQKAPassport[] = "10JQKA.Passport";
inline constexpr char TenJQKABlog[] = "10JQKA.Blog";
inline constexpr char TenJQKAPost[] = "10JQKA.Post";
inline constexpr char TenJQKAPortal[] = "10JQKA.Portal";
inline constexpr char CCStockPassport[] = "CCStock.Passport";
inline constexpr char CCStockBlog[] = "CCStock.Blog";
}  // namespace VeyProviderRole
