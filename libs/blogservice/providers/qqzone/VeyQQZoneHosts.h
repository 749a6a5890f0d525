#pragma once

// The roles of the QQ Zone provider, kept as site host settings beside the
// others ("scheme://host", no trailing "/"). The zone domain that the account
// and route hosts end in is the template download's QQZoneHost.

#include "VeyProviderHosts.h"

namespace VeyProviderRole {
inline constexpr char QQZoneCheck[] = "QQZone.Check";
inline constexpr char QQZoneLogin[] = "QQZone.Login";
inline constexpr char QQZoneLoginPage[] = "QQZone.LoginPage";
inline constexpr char QQZoneCaptcha[] = "QQZone.Captcha";
inline constexpr char QQZoneRoot[] = "QQZone.Root";
inline constexpr char QQZoneBlogData[] = "QQZone.BlogData";
inline constexpr char QQZoneRoute[] = "QQZone.Route";
inline constexpr char QQZoneUserPage[] = "QQZone.UserPage";
inline constexpr char QQZoneStatic[] = "QQZone.Static";
inline constexpr char QQZoneImageCache[] = "QQZone.ImageCache";
inline constexpr char QQZoneUpload1[] = "QQZone.Upload1";
inline constexpr char QQZoneUpload2[] = "QQZone.Upload2";
inline constexpr char QQZoneUpload3[] = "QQZone.Upload3";
inline constexpr char QQZoneUpload4[] = "QQZone.Upload4";
// Not a host: the site's fixed seven characters at the head of the write
// addresses' guard key.
inline constexpr char QQZoneGuardKey[] = "QQZone.GuardKey";
}  // namespace VeyProviderRole
