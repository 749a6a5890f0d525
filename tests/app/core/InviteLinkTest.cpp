// The web-diary invite address: the service's invite page with the user's
// name as the one query value.
#include "JebGlimmora.h"
#include "Registry.h"

#include <gtest/gtest.h>
#include <QUrlQuery>

namespace {

// ASSERT_TRUE leaves only this helper, so if the key can't be opened the failure is recorded but
// the calling loop still goes on with its case.
void SetServiceAddress(const QString& address) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Tesmar\\Pennolo\\WebDiary"), true));
    registry.WriteString(QStringLiteral("ServiceAddress"), address);
}

TEST(InviteLink, IsTheInvitePageWithTheEncodedUserName) {
    const struct {
        const char* address;
        const char* user;
        const char* link;
    } cases[] = {
        {"", "jo", ""},
        {"http://127.0.0.1:8089", "", ""},
        {"http://127.0.0.1:8089", "jo", "http://127.0.0.1:8089/jeb_invite.php?u=jo"},
        {" http://127.0.0.1:8089/ ", "jo", "http://127.0.0.1:8089/jeb_invite.php?u=jo"},
        {"http://127.0.0.1:8089", "Jo & Ann=#1 ü",
         "http://127.0.0.1:8089/jeb_invite.php?u=Jo%20%26%20Ann%3D%231%20%C3%BC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << " / " << c.user);
        // The address is stored before the manager is built, so it is in place whenever the
        // manager reads it.
        SetServiceAddress(QString::fromUtf8(c.address));
        TKibSNSAccountManager manager;
        TJovBlogAccountInfoRec account;
        account.Id = TKibSNSAccountManager::kAccountId;
        account.UserName = QString::fromUtf8(c.user);
        manager.SetCurrentAccount(account);
        // The filler text makes the cases with an empty link prove that GetInviteLink clears its
        // output and doesn't leave it as it was.
        QString link = QStringLiteral("stale");
        manager.GetInviteLink(link);
        EXPECT_EQ(link, QString::fromUtf8(c.link));
        if (!link.isEmpty()) {
            // Decoding catches a name that was cut short: left unescaped, the & in the last case
            // would end the value after "Jo ".
            EXPECT_EQ(QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded),
                      account.UserName);
        }
    }
    SetServiceAddress(QString());
}

}  // namespace
