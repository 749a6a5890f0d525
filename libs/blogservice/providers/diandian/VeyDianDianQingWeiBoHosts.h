#pragma once

// The roles of the DianDian and QingWeiBo providers, kept as site host
// settings beside the others ("scheme://host", no trailing "/"; the blogs'
// domain a bare name).

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char DianDianMain[] = "DianDian.Main";
inline constexpr char DianDianDomain[] = "DianDian.Domain";
inline constexpr char DianDianStatic[] = "DianDian.Static";

inline constexpr char QingWeiBoQing[] = "QingWeiBo.Qing";          // pages, editors, AJAX
inline constexpr char QingWeiBoSso[] = "QingWeiBo.Sso";            // the sign-in call (HTTPS)
inline constexpr char QingWeiBoSsoHttp[] = "QingWeiBo.SsoHttp";    // captcha and hand-over
inline constexpr char QingWeiBoApi[] = "QingWeiBo.Api";            // picture upload
inline constexpr char QingWeiBoSinaBlog[] = "QingWeiBo.SinaBlog";  // the captcha's Referer
// Not hosts, kept beside them: the blog icon handed to the account, the web
// address inside the browser text the forms go with, and the upload's
// application key.
inline constexpr char QingWeiBoIcon[] = "QingWeiBo.Icon";
inline constexpr char QingWeiBoAgentAddress[] = "QingWeiBo.AgentAddress";
inline constexpr char QingWeiBoUploadKey[] = "QingWeiBo.UploadKey";
}  // namespace VeyProviderRole
