// The account wizard's checks that need no window, as tables.
#include "KibWizardBlogAccountChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace KibAccountChecks;

TEST(BlogAccountChecks, AddressForms) {
    struct Row {
        const char* Name;
        const char* Typed;
        TUrlCheck Check;
        const char* Kept;
    };
    const Row rows[] = {
        {"no scheme gets http", " example.com/blog ", TUrlCheck::Ok, "http://example.com/blog"},
        {"https in any case", "HTTPS://example.com", TUrlCheck::Ok, "HTTPS://example.com"},
        {"another scheme", "ftp://example.com", TUrlCheck::Invalid, "ftp://example.com"},
        {"nothing after the scheme", "http://", TUrlCheck::Invalid, "http://"},
        {"blank", "   ", TUrlCheck::Empty, ""},
    };
    for (const Row& row : rows) {
        QString url = QString::fromLatin1(row.Typed);
        EXPECT_EQ(NormalizeUrl(url), row.Check) << row.Name;
        EXPECT_EQ(url, QString::fromLatin1(row.Kept)) << row.Name;
    }
    // The scheme is matched in either case, and an address without one comes back unchanged.
    EXPECT_EQ(StripScheme("HTTP://a.b/x"), "a.b/x");
    EXPECT_EQ(StripScheme("https://a.b/x"), "a.b/x");
    EXPECT_EQ(StripScheme("a.b/x"), "a.b/x");
}

TEST(BlogAccountChecks, DomainPathAndHost) {
    // A closing index page or slash is dropped, while a plain last segment stays:
    // "/blog/index.php" gives "/blog", but "/a/b" remains "/a/b".
    const std::pair<const char*, const char*> rows[] = {
        {"http://example.com/blog/index.php", "example.com/blog"},
        {"http://example.com/blog/", "example.com/blog"},
        {"http://example.com", "example.com"},
        {"https://example.com/index.html", "example.com"},
        {"http://example.com/a/b", "example.com/a/b"},
    };
    for (const auto& [homepage, path] : rows)
        EXPECT_EQ(DomainPath(homepage), path) << homepage;
    // The port counts as part of the host and only the path goes.
    EXPECT_EQ(HomepageHost("http://example.com:8080/blog/"), "example.com:8080");
}

TEST(BlogAccountChecks, PlaceholdersOfTheEndPoint) {
    struct Row {
        const char* Name;
        const char* EndPoint;
        bool Common;
        const char* Text;
        // Start and Length give the selection for the edit field: the place of the first replaced
        // text. When nothing was replaced they are 0 and -1.
        int Start;
        int Length;
    };
    // In the user name row "api.host/" takes 9 characters, so the selection starts at 9 and covers
    // the 2 characters of "jo", although both markers are replaced. A domain path is replaced
    // once, and its second marker stays as text.
    const Row rows[] = {
        {"domain path, first only", "..domainpath../xmlrpc.php?..domainpath..", true,
         "example.com/blog/xmlrpc.php?..domainpath..", 0, 16},
        {"user name in any case", "api.host/..UserName../..username..", false, "api.host/jo/jo", 9,
         2},
        {"blog name marker", "..blogname...host.com/api", false, "[Your Blog Name].host.com/api", 0,
         16},
        {"blog host", "..bloghost../api", false, "example.com/api", 0, 11},
        {"nothing to replace", "api.host/xmlrpc", false, "api.host/xmlrpc", 0, -1},
        {"common server ignores the others", "..username../x", true, "..username../x", 0, -1},
    };
    for (const Row& row : rows) {
        // The homepage ends in index.php, so the domain path put in is "example.com/blog", 16
        // characters long.
        const TPlaceholderRec r = ReplacePlaceholders(row.EndPoint, row.Common,
                                                      "http://example.com/blog/index.php", "jo");
        EXPECT_EQ(r.Text, row.Text) << row.Name;
        EXPECT_EQ(r.SelStart, row.Start) << row.Name;
        EXPECT_EQ(r.SelLength, row.Length) << row.Name;
    }
}

TEST(BlogAccountChecks, AccountFields) {
    struct Row {
        const char* Name;
        QString Account;
        QString User;
        QString Password;
        bool WebAuth;
        const char* Message;
        // The field to return to: 0 for the name, 1 for the user, 2 for the password. An accepted
        // row gives 0 as well.
        int Focus;
    };
    // Exactly 50 characters pass; the next row adds one more and is refused.
    const QString fifty(50, QLatin1Char('n'));
    const Row rows[] = {
        {"empty name", "  ", "u", "p", false, "Please enter a valid Blog Account Name.", 0},
        {"50 characters", fifty, "u", "p", false, "", 0},
        {"51 characters", fifty + "x", "u", "p", false,
         "Blog account names cannot exceed 50 characters.", 0},
        {"no user", "n", " ", "p", false, "Please enter a valid Username.", 1},
        {"web authorization needs no user", "n", "", "", true, "", 0},
        {"100 character user", "n", QString(100, 'u'), "p", false, "", 0},
        {"101 character user", "n", QString(101, 'u'), "p", false,
         "Usernames cannot exceed 100 characters.", 1},
        {"51 character password", "n", "u", QString(51, 'p'), false,
         "Password cannot exceed 50 characters.", 2},
    };
    for (const Row& row : rows) {
        QString name = row.Account;
        QString user = row.User;
        // Starting from -1 shows that the check writes the focus itself, on accepted rows too.
        int focus = -1;
        EXPECT_EQ(CheckAccountFields(name, user, row.Password, row.WebAuth, focus), row.Message)
            << row.Name;
        EXPECT_EQ(focus, row.Focus) << row.Name;
        // The name is trimmed in place even when the check refuses it, so "  " comes back empty.
        EXPECT_EQ(name, row.Account.trimmed()) << row.Name;
    }
}

TEST(BlogAccountChecks, SupportMailEncodesEveryValue) {
    // These values hold "&", "?" and "=", which would split the mail address into further fields
    // if they were put in unencoded.
    TVeyApiInfoRec api;
    api.ApiName = "Meta&Weblog";
    api.ApiHost = "h.example";
    api.ApiPath = "/x?y=1";
    const QString mail =
        SupportMailAddress("help@example.com", "http://a.example/?b=1&c=2#d", {api});
    EXPECT_TRUE(mail.startsWith("mailto:help%40example.com?subject=New%20Blog%20Server"));
    // No raw separator of a value reaches the address.
    const QString body = mail.mid(mail.indexOf("&Body=") + 6);
    EXPECT_FALSE(body.contains('&'));
    EXPECT_FALSE(body.contains('#'));
    EXPECT_TRUE(body.contains("http%3A%2F%2Fa.example%2F%3Fb%3D1%26c%3D2%23d"));
    // The name's own "&" has become %26, and %0A ends its line in the mail body.
    EXPECT_TRUE(body.contains("API%20Name%3A%20Meta%26Weblog%0A"));
    EXPECT_TRUE(body.contains("http%3A%2F%2Fh.example%2Fx%3Fy%3D1"));
}

}  // namespace
