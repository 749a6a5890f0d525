/*
 * Checks which targets the shell policy lets the program open: web addresses by their scheme, and
 * local files only when the program has recorded writing them.
 */
#include "CoreTestSupport.h"
#include "KibShellPolicy.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(ShellPolicy, OnlyWebAddressesAndOwnFiles) {
    const QString folder = CoreTest::FreshFolder(QStringLiteral("shell"));
    const QString own = folder + QStringLiteral("/report.html");
    const QString foreign = folder + QStringLiteral("/tool.sh");
    CoreTest::WriteFile(own, "<p>x</p>");
    CoreTest::WriteFile(foreign, "#!/bin/sh\n");
    // Both files exist on disk; this call alone separates them. Without it the report would be
    // refused like the script.
    KibRememberWrittenFile(own);
    struct TCase {
        const char* name;
        QString target;
        bool allowed;
    };
    const TCase cases[] = {
        {"https address", QStringLiteral("https://127.0.0.1/x"), true},
        {"http address", QStringLiteral("http://127.0.0.1:8080/a?b=c"), true},
        {"file the program wrote", own, true},
        {"its file address", QStringLiteral("file://") + own, true},
        {"file the program did not write", foreign, false},
        {"other scheme", QStringLiteral("ftp://127.0.0.1/x"), false},
        {"javascript", QStringLiteral("javascript:alert(1)"), false},
        {"command", QStringLiteral("xterm"), false},
        {"empty", QString(), false},
    };
    // Only the decision is asked for, so nothing is launched. The recorded file must be accepted
    // both as a plain path and as a file address.
    for (const TCase& c : cases)
        EXPECT_EQ(KibShellMayOpen(c.target), c.allowed) << c.name;
}
