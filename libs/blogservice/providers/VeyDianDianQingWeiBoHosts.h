#pragma once

// The roles of the DianDian provider, kept as site host settings beside the
// others ("scheme://host", no trailing "/"; the blogs' domain a bare name).

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char DianDianMain[] = "DianDian.Main";
inline constexpr char DianDianDomain[] = "DianDian.Domain";
inline constexpr char DianDianStatic[] = "DianDian.Static";
}  // namespace VeyProviderRole
