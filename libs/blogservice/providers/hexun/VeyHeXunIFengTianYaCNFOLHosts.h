#pragma once

// The roles of the HeXun, IFeng, TianYa and CNFOL providers, kept as site
// host settings beside the others ("scheme://host", no trailing "/"; the
// blog domain and the upload-result host are bare host names).

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char HeXunLogin[] = "HeXun.Login";
inline constexpr char HeXunHome[] = "HeXun.Home";
inline constexpr char HeXunPost[] = "HeXun.Post";
inline constexpr char HeXunPhoto[] = "HeXun.Photo";
inline constexpr char HeXunBlogDomain[] = "HeXun.BlogDomain";
inline constexpr char IFengBlog[] = "IFeng.Blog";
inline constexpr char TianYaPassport[] = "TianYa.Passport";
inline constexpr char TianYaBlog[] = "TianYa.Blog";
inline constexpr char TianYaPersonal[] = "TianYa.Personal";
inline constexpr char TianYaPhoto[] = "TianYa.Photo";
inline constexpr char TianYaImageCode[] = "TianYa.ImageCode";
// The caption of the album that takes the pictures of posts.
inline constexpr char TianYaAlbumCaption[] = "TianYa.AlbumCaption";
inline constexpr char CNFOLPassport[] = "CNFOL.Passport";
inline constexpr char CNFOLBlog[] = "CNFOL.Blog";
inline constexpr char CNFOLUploadResult[] = "CNFOL.UploadResult";
}  // namespace VeyProviderRole
