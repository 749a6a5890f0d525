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

namespace VeyProviderRole {
// The sign-in pages are read and posted over TLS.
inline constexpr char AlibabaLogin[] = "Alibaba.Login";
inline constexpr char AlibabaWorkbench[] = "Alibaba.Workbench";
inline constexpr char AlibabaBlog[] = "Alibaba.Blog";
inline constexpr char AlibabaPicture[] = "Alibaba.Picture";
// A member's blog is "http://<user>.<domain>/"; a bare host name.
inline constexpr char AlibabaBlogDomain[] = "Alibaba.BlogDomain";
}  // namespace VeyProviderRole

namespace VeyProviderRole {
inline constexpr char RenRenMain[] = "RenRen.Main";
inline constexpr char RenRenGuide[] = "RenRen.Guide";
inline constexpr char RenRenBlog[] = "RenRen.Blog";
inline constexpr char RenRenCaptcha[] = "RenRen.Captcha";
inline constexpr char RenRenUpload[] = "RenRen.Upload";
inline constexpr char RenRenStatic[] = "RenRen.Static";
// The domain the log-in names; a bare host name.
inline constexpr char RenRenDomain[] = "RenRen.Domain";
}  // namespace VeyProviderRole
