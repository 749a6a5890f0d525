#pragma once

// The roles of the Blog51, CNTV and Blog39 providers, kept as site host settings beside the
// others ("scheme://host", no trailing "/").

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char Blog51Portal[] = "Blog51.Portal";
inline constexpr char Blog51Passport[] = "Blog51.Passport";
inline constexpr char Blog51Member[] = "Blog51.Member";
inline constexpr char Blog51Home[] = "Blog51.Home";
inline constexpr char Blog51Diary[] = "Blog51.Diary";
inline constexpr char Blog51Photo[] = "Blog51.Photo";
inline constexpr char CNTVPassport[] = "CNTV.Passport";
inline constexpr char CNTVBlog[] = "CNTV.Blog";
inline constexpr char CNTVMember[] = "CNTV.Member";
inline constexpr char Blog39Passport[] = "Blog39.Passport";
inline constexpr char Blog39Blog[] = "Blog39.Blog";
}  // namespace VeyProviderRole
