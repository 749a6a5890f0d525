/*
 * Runs one table of settings writes twice, against a location that cannot be written and against a
 * normal folder, and checks the reported success both times. In the failing run the Qt log is
 * captured as well, to show that it names the setting without revealing the stored value.
 */
#include "CoreTestSupport.h"
#include "JovFileDataUtils.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

// The messages logged while it lives.
class TLogCapture {
public:
    TLogCapture() { previous_ = qInstallMessageHandler(&Handle); }
    ~TLogCapture() { qInstallMessageHandler(previous_); }
    // Static because Qt takes a plain function pointer as handler, which cannot carry an object.
    // The list outlives a capture and has to be cleared before use.
    static QStringList& Messages() {
        static QStringList messages;
        return messages;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text) {
        Messages() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

// One write to try. Both stores are passed in so that login and application options fit a single
// table; an entry ignores the one it does not need.
struct TWriteCase {
    const char* Name;
    std::function<bool(TJovFileDataUtilsLogin&, TJovFileDataUtilsAppOptions&)> Write;
};

const TWriteCase kWrites[] = {
    {"remembered password",
     [](auto& login, auto&) {
         return login.WriteRememberedPassword(QStringLiteral("/j.jov"),
                                              QStringLiteral("cipher-of-the-password"));
     }},
    {"recent database",
     [](auto& login, auto&) { return login.AddRecentDatabase(QStringLiteral("/j.jov")); }},
    {"auto sign-in", [](auto& login, auto&) { return login.SetAutoSignIn("/j.jov", 1); }},
    {"restore folder",
     [](auto& login, auto&) { return login.SetRestoreFolder(QStringLiteral("/restore")); }},
    {"startup mode", [](auto&, auto& options) { return options.SetStartupMode(3); }},
    {"two-value alert",
     [](auto&, auto& options) { return options.SetIncomingBlogCommentAlert(1, 4); }},
    {"font",
     [](auto&, auto& options) {
         return options.SetArticleEditorFont({QStringLiteral("Arial"), 12, 0});
     }},
};

// A settings folder that cannot be written (a plain file stands where it
// should be; root may write anywhere else) makes every write give false, and
// the log names the key but never the value.
TEST(SettingsWrites, FailedWritesAreReportedWithoutTheirValues) {
    const QString blocked = CoreTest::FreshFolder(QStringLiteral("blocked-settings")) + "/Options";
    // Creates a plain file named Options, so the two paths below lead through a file as if it were
    // a folder and can never be opened.
    CoreTest::WriteFile(blocked);
    TJovFileDataUtilsLogin login(blocked + "/DBLogin.ini");
    TJovFileDataUtilsAppOptions options(blocked + "/AppOption.ini");
    // Starts after the stores are constructed, so only messages of the writes themselves are
    // collected.
    const TLogCapture capture;
    TLogCapture::Messages().clear();
    for (const TWriteCase& c : kWrites)
        EXPECT_FALSE(c.Write(login, options)) << c.Name;
    const QString log = TLogCapture::Messages().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Password"))) << log.toStdString();
    // The cipher text is the value the first table entry tries to store, so finding it would mean
    // that a failed write leaks the password into the log.
    EXPECT_FALSE(log.contains(QStringLiteral("cipher-of-the-password"))) << log.toStdString();
}

// The same calls succeed here, which proves that the failures above come from the location and not
// from the arguments.
TEST(SettingsWrites, WritesToAWritableFolderSucceed) {
    const QString folder = CoreTest::FreshFolder(QStringLiteral("writable-settings"));
    TJovFileDataUtilsLogin login(folder + "/DBLogin.ini");
    TJovFileDataUtilsAppOptions options(folder + "/AppOption.ini");
    for (const TWriteCase& c : kWrites)
        EXPECT_TRUE(c.Write(login, options)) << c.Name;
    // The table has just remembered a password for this path, so there is a real entry to remove
    // before the read must come back empty.
    EXPECT_TRUE(login.ForgetPassword(QStringLiteral("/j.jov")));
    QString text;
    login.ReadRememberedPassword(QStringLiteral("/j.jov"), text);
    EXPECT_TRUE(text.isEmpty());
}

}  // namespace
