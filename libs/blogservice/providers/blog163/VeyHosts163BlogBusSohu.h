#pragma once

// The settings of the 163, BlogBus and Sohu providers, kept with the other
// site hosts (ProviderHost): hosts as "scheme://host[:port]", and for the
// entries named ...Domain a bare mail or service domain.

namespace VeyRole163 {
inline constexpr char Blog[] = "163.Blog";        // user blogs: sub-domains or paths
inline constexpr char Account[] = "163.Account";  // the central sign-in, over HTTPS
inline constexpr char Api[] = "163.Api";          // cross-domain posting, captchas
inline constexpr char Domain163[] = "163.MailDomain163";
inline constexpr char Domain126[] = "163.MailDomain126";
inline constexpr char DomainYeah[] = "163.MailDomainYeah";
inline constexpr char DomainPopo[] = "163.MailDomainPopo";
}  // namespace VeyRole163

namespace VeyRoleBlogBus {
inline constexpr char Passport[] = "BlogBus.Passport";
inline constexpr char Main[] = "BlogBus.Main";    // "/user/" and the application pages
inline constexpr char App[] = "BlogBus.App";      // user plug-ins
inline constexpr char Admin[] = "BlogBus.Admin";  // blog administration
inline constexpr char Files[] = "BlogBus.Files";  // uploads
}  // namespace VeyRoleBlogBus

namespace VeyRoleSohu {
inline constexpr char Passport[] = "Sohu.Passport";
inline constexpr char Blog[] = "Sohu.Blog";      // management pages, services, captchas
inline constexpr char Upload[] = "Sohu.Upload";  // pictures
inline constexpr char ServiceDomain[] = "Sohu.ServiceDomain";  // of the users' blog addresses
inline constexpr char MailDomain[] = "Sohu.MailDomain";        // completes a bare user name
}  // namespace VeyRoleSohu
