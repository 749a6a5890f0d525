// A new user's home has no host file: the services' own public hosts are
// the defaults, seen in the address of a Sina status. A host file dropped
// into the user's folder takes over at the next request, and its removal
// gives the defaults back.

#include "HolvaneIntf.h"
#include "IniFile.h"
#include "JourneyHarness.h"
#include "KibLibraryGetters.h"
#include "KibRoTaskManager.h"
#include "VeyMicroBlogManagerIntf.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace journey;

namespace {

QString HostFile() {
    IPtr<IHolvane> holvane;
    GetSystemService(holvane);
    QString folder;
    if (holvane)
        holvane->GetUserDataFolder(folder);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/MicroBlogHosts.ini");
}

// A Sina status's address as the message lists link it; Sina's are on its
// API host.
QString SinaStatusLink() {
    TVeyMicroBlogGetStatusPermalinkRec request;
    request.ServiceType = 8;
    request.Author = {QStringLiteral("1234"), QStringLiteral("sam"), QStringLiteral("Sam")};
    request.StatusId = QStringLiteral("99");
    TdmRoTaskManager* tasks = dmRoTaskManager();
    return tasks && tasks->StatusPermalink ? tasks->StatusPermalink(request) : QString();
}

TEST(MicroBlogHostsJourney, TheServicesOwnHostsServeUntilAHostFileTakesOver) {
    if (!ProgramStarted())
        GTEST_SKIP() << "the program did not start";
    const QString file = HostFile();
    ASSERT_FALSE(file.isEmpty());
    // Other journeys of this process may have left theirs; a new user has none.
    QByteArray kept;
    if (QFile old(file); old.open(QIODevice::ReadOnly))
        kept = old.readAll();
    QFile::remove(file);
    struct TPutBack {
        QString File;
        QByteArray Text;
        ~TPutBack() {
            if (Text.isEmpty())
                return;
            QFile back(File);
            if (back.open(QIODevice::WriteOnly))
                back.write(Text);
        }
    } putBack{file, kept};

    EXPECT_EQ(SinaStatusLink(), QStringLiteral("http://api.t.sina.com.cn/1234/statuses/99"));

    {
        TIniFile ini(file);
        ASSERT_TRUE(ini.WriteString("MicroBlogHosts", "Sina.Api", "http://127.0.0.1:9"));
    }
    EXPECT_EQ(SinaStatusLink(), QStringLiteral("http://127.0.0.1:9/1234/statuses/99"));

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(SinaStatusLink(), QStringLiteral("http://api.t.sina.com.cn/1234/statuses/99"));
}

}  // namespace
