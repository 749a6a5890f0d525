#pragma once

// The manager's answers that need no network: a user's homepage, a status's
// address, the program's own account on a service, a service's reply and
// forwarding rules, the services offered and the names mentioned in a text.
// Any thread; nothing raises.

#include "VeyMicroBlogManagerIntf.h"

struct IGistrel;

namespace VeyMicroBlogUtils {

void GetUserHomepage(const TVeyMicroBlogGetUserHomepageRec& request, QString& address);
void GetStatusPermalink(const TVeyMicroBlogGetStatusPermalinkRec& request, QString& address);
// From the program's own accounts where the service keeps one, emptied
// where it has none to give, else unchanged.
void GetOfficialAccount(int32_t serviceType, TKibMicroblogUserNameInfoRec& account);
// Fields a service does not name keep their values.
void BuildReplyText(int32_t serviceType, TVeyMicroBlogServerAdditionalInfoRec& rules);
// The services Gistrel lists that the host kind offers, in the kind's order;
// the list is left as it was when Gistrel has none.
void GetSupportedServices(IGistrel& gistrel, uint8_t hostKind,
                          TVeyMicroBlogProviderInfoArray& services);
// Binds Gistrel and the host kind of the loaded system service.
void GetSupportedServices(TVeyMicroBlogProviderInfoArray& services);
void ExtractMentions(int32_t serviceType, const QString& text, QStringList& mentions);

// The program's own account per service type, empty by default; ignored
// for a service that keeps none.
void SetOfficialAccount(int32_t serviceType, const TKibMicroblogUserNameInfoRec& account);

}  // namespace VeyMicroBlogUtils
