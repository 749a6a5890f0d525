#pragma once

// Where each site provider's roles live: "scheme://host[:port]" without a
// trailing "/", kept as settings ("Software\Tesmar\Pennolo\SiteHosts" in the
// registry store, one value per role) with the sites' own as defaults.

#include <QString>

namespace VeyProviderRole {
inline constexpr char CSDNBlog[] = "CSDN.Blog";
inline constexpr char BloggerService[] = "Blogger.Service";
inline constexpr char BloggerAccounts[] = "Blogger.Accounts";
inline constexpr char BloggerTerms[] = "Blogger.Terms";
}  // namespace VeyProviderRole

[[nodiscard]] QString ProviderHost(const char* role);
// The built-in value of a role; empty for an unknown one.
[[nodiscard]] QString DefaultProviderHost(const char* role);
