#pragma once

// The roles of the MySpace, StockStar and BanDao providers, kept as site host settings beside
// the others ("scheme://host", no trailing "/").

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char MySpaceBlog[] = "MySpace.Blog";
inline constexpr char MySpaceLogin[] = "MySpace.Login";
inline constexpr char MySpaceHome[] = "MySpace.Home";
inline constexpr char MySpacePhoto[] = "MySpace.Photo";
inline constexpr char MySpaceUpload[] = "MySpace.Upload";
inline constexpr char MySpaceAjax[] = "MySpace.Ajax";
inline constexpr char MySpacePicture[] = "MySpace.Picture";
inline constexpr char MySpaceIcon[] = "MySpace.Icon";
inline constexpr char StockStarMember[] = "StockStar.Member";
inline constexpr char StockStarBlog[] = "StockStar.Blog";
inline constexpr char StockStarPortal[] = "StockStar.Portal";
inline constexpr char BanDaoBlog[] = "BanDao.Blog";
}  // namespace VeyProviderRole
