#pragma once

// The roles of the JRJ, BabyTree and KaiXin001 providers, kept as site host
// settings beside the others ("scheme://host", no trailing "/").

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char JRJSignOn[] = "JRJ.SignOn";
inline constexpr char JRJMember[] = "JRJ.Member";
inline constexpr char JRJBlog[] = "JRJ.Blog";
inline constexpr char JRJUpload[] = "JRJ.Upload";
inline constexpr char JRJPicture[] = "JRJ.Picture";
inline constexpr char BabyTreeMain[] = "BabyTree.Main";
inline constexpr char BabyTreeHome[] = "BabyTree.Home";
inline constexpr char BabyTreeUpload[] = "BabyTree.Upload";
inline constexpr char BabyTreeStatic[] = "BabyTree.Static";
inline constexpr char KaiXin001Main[] = "KaiXin001.Main";
inline constexpr char KaiXin001Security[] = "KaiXin001.Security";
inline constexpr char KaiXin001Static[] = "KaiXin001.Static";
}  // namespace VeyProviderRole
