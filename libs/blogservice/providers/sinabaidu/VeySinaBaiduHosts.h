#pragma once

// The roles of the Sina and BaiDu providers, read through ProviderHost, and
// the texts both sites are sent as a browser would send them.

#include <QString>

namespace VeyProviderRole {
inline constexpr char SinaLogin[] = "Sina.Login";              // plain paths of the log-in
inline constexpr char SinaLoginSecure[] = "Sina.LoginSecure";  // sign-in page and call
inline constexpr char SinaBlog[] = "Sina.Blog";
inline constexpr char SinaControl[] = "Sina.Control";
inline constexpr char SinaCategory[] = "Sina.Category";
inline constexpr char SinaUpload[] = "Sina.Upload";
inline constexpr char SinaPicture[] = "Sina.Picture";
// "%1" stands for the picture host's number, 0 to 15.
inline constexpr char SinaNumberedPicture[] = "Sina.NumberedPicture";

inline constexpr char BaiDuBlog[] = "BaiDu.Blog";
inline constexpr char BaiDuPassport[] = "BaiDu.Passport";
inline constexpr char BaiDuUpload[] = "BaiDu.Upload";
inline constexpr char BaiDuPhoto[] = "BaiDu.Photo";
inline constexpr char BaiDuStatic[] = "BaiDu.Static";
// Not hosts, kept beside them: the cookie domain the pass-port ticket is
// set on, the public space that names the older space's address, the album
// the pictures go to.
inline constexpr char BaiDuCookieDomain[] = "BaiDu.CookieDomain";
inline constexpr char BaiDuPublicSpace[] = "BaiDu.PublicSpace";
inline constexpr char BaiDuAlbum[] = "BaiDu.Album";
}  // namespace VeyProviderRole

namespace VeyBrowser {
inline const QString Accept = QStringLiteral(
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/x-ms-application, application/x-ms-xbap, application/vnd.ms-xpsdocument, "
    "application/xaml+xml, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*");
inline const QString UserAgent = QStringLiteral(
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0; User-agent: Mozilla/4.0 "
    "(compatible; MSIE 6.0; Windows NT 5.1; SV1; http://www.tesmar.com) ; .NET CLR 1.1.4322; "
    ".NET CLR 2.0.50727; CIBA; .NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; Maxthon 2.0)");
}  // namespace VeyBrowser
