#pragma once

// The input checks of the blog-account wizard that need no window: address
// forms, the placeholders of remote publishing addresses, the account
// fields and the support mail.

#include "VeyRuleManagerIntf.h"

#include <QString>

namespace KibAccountChecks {

// What the account's columns hold; the wizard's boxes take no more.
inline constexpr int kMaxNameLength = 50;
inline constexpr int kMaxUserNameLength = 100;
inline constexpr int kMaxPasswordLength = 50;
inline constexpr int kMaxEndPointLength = 255;

enum class TUrlCheck { Ok, Empty, Invalid };

// Trims the address; one without "://" gets "http://" in front. Only http
// and https with something after "://" pass.
[[nodiscard]] TUrlCheck NormalizeUrl(QString& url);

// The address without a leading "http://" or "https://" (any case).
[[nodiscard]] QString StripScheme(const QString& url);

// The homepage without its scheme as host and path; a last path segment
// with a "." (a file name) and a final "/" are dropped.
[[nodiscard]] QString DomainPath(const QString& homepage);
// The part between "://" and the first "/".
[[nodiscard]] QString HomepageHost(const QString& homepage);

// The endpoint with its first placeholder replaced and the part to select;
// SelLength -1 selects the whole text.
struct TPlaceholderRec {
    QString Text;
    int SelStart = 0;
    int SelLength = -1;
};
[[nodiscard]] TPlaceholderRec ReplacePlaceholders(const QString& endPoint, bool commonServer,
                                                  const QString& homepage, const QString& userName);
inline constexpr const char* kBlogNameMarker = "[Your Blog Name]";

// The account fields, trimmed in place; the message of the first failed
// check, empty when they pass. Focus: 0 name, 1 user name, 2 password.
[[nodiscard]] QString CheckAccountFields(QString& name, QString& userName, const QString& password,
                                         bool webAuthorization, int& focus);

// The support mail, every value percent-encoded.
[[nodiscard]] QString SupportMailAddress(const QString& supportAddress, const QString& homepage,
                                         const TVeyApiInfoArray& apis);

}  // namespace KibAccountChecks
