#pragma once

// The roles of the TaoBao, Bokee, HiMop and SouFun providers, kept as site host settings beside
// the others ("scheme://host", no trailing "/").

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char TaoBaoLogin[] = "TaoBao.Login";
inline constexpr char TaoBaoBlog[] = "TaoBao.Blog";
inline constexpr char TaoBaoCaptcha[] = "TaoBao.Captcha";
inline constexpr char TaoBaoHome[] = "TaoBao.Home";
inline constexpr char TaoBaoIcon[] = "TaoBao.Icon";
inline constexpr char BokeeHost[] = "Bokee.Host";
inline constexpr char HiMopHi[] = "HiMop.Hi";
inline constexpr char HiMopLogin[] = "HiMop.Login";
inline constexpr char HiMopHome[] = "HiMop.Home";
inline constexpr char HiMopBlog[] = "HiMop.Blog";
inline constexpr char HiMopUpload[] = "HiMop.Upload";
inline constexpr char HiMopIcon[] = "HiMop.Icon";
inline constexpr char SouFunBlog[] = "SouFun.Blog";
inline constexpr char SouFunUpload[] = "SouFun.Upload";
inline constexpr char SouFunIcon[] = "SouFun.Icon";
}  // namespace VeyProviderRole
