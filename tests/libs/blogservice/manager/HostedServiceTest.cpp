/*
 * Runs one alert count request through a blog task against two loopback servers, a fake of the
 * diary service for the call and an HTTP server for the icons. The completion handler copies the
 * record and the icon bytes under a mutex. The test waits for that copy, then for the task to end,
 * and checks that alerts without a usable icon are still reported.
 */
#include "../../../support/TestCoreApp.h"
#include "../../../support/TestWait.h"
#include "../../../support/fakes/FakeWebDiaryPeer.h"
#include "KibLibraryLoader.h"
#include "TestHttpServer.h"
#include "VeyBlogTask.h"
#include "VeyTypeApiMapper.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

namespace {

using FakeXmlRpc::Int;
using FakeXmlRpc::Str;

// Builds one alert as the struct the service sends. The text is derived from the type, so type -1
// gives "m-1"; an empty icon address leaves the member out altogether.
QJsonObject Alert(int type, const std::string& icon) {
    QJsonArray members{QJsonArray{QStringLiteral("msg"), Str(QStringLiteral("m%1").arg(type))},
                       QJsonArray{QStringLiteral("url"), Str(QStringLiteral("http://d.invalid/"))},
                       QJsonArray{QStringLiteral("pos"), Int(1)},
                       QJsonArray{QStringLiteral("type"), Int(type)},
                       QJsonArray{QStringLiteral("color1"), Int(1)},
                       QJsonArray{QStringLiteral("color2"), Int(2)},
                       QJsonArray{QStringLiteral("width"), Int(300)}};
    if (!icon.empty())
        members.append(QJsonArray{QStringLiteral("iconurl"), Str(QString::fromStdString(icon))});
    return TFakeXmlRpcPeer::Value("struct", members);
}

// An alert count of the hosted web-diary service through a blog task, on a
// loopback fake of the service.
TEST(HostedServiceTest, AlertCountThroughTheTaskKeepsEveryAlert) {
    EnsureTestApp();
    ASSERT_NE(LoadServiceLibrary(QStringLiteral("Brackel.dll")), 0u);
    TTestHttpServer icons;
    // The one icon on offer. The second alert asks for a path without a reply here, and the third
    // names no icon at all.
    icons.On("GET", "/i.png", TTestReply::Of(200, "PNGDATA", "image/png"));
    TFakeWebDiaryPeer fake(QJsonObject{
        {QStringLiteral("accounts"),
         QJsonObject{{QStringLiteral("acc"),
                      QJsonObject{{QStringLiteral("password"), QStringLiteral("secret")},
                                  {QStringLiteral("has_blog"), 1}}}}},
        {QStringLiteral("alerts"),
         TFakeXmlRpcPeer::Value(
             "array", QJsonArray{Alert(-1, icons.Url("/i.png")), Alert(-1, icons.Url("/gone.png")),
                                 Alert(0, {})})}});
    ASSERT_GT(fake.Port(), 0);

    TVeyTaskGetAlertCountRec request;
    request.Blog.Host.HostId = 89;
    // Operations count from 1 and the rules from 0, hence the subtraction.
    request.Blog.Host.Rules[VeyOp::GetAlertCount - 1] = VeyApi::SorvellGetAlertCount;
    SetHostEndPoints(QStringLiteral("http://127.0.0.1:%1/RPC2").arg(fake.Port()),
                     request.Blog.Host.HostName, request.Blog.Host.EndPoints);
    request.Blog.Account.UserName = QStringLiteral("acc");
    request.Blog.Account.Password = QStringLiteral("secret");
    request.Blog.BlogID = 12;

    std::mutex lock;
    std::optional<TVeyTaskGetAlertCountCompleteRec> done;
    QList<QByteArray> iconBytes;
    TKibBlogTaskEventRec events;
    events.OnGetAlertCountComplete = [&](TVeyTaskGetAlertCountCompleteRec& record) {
        std::lock_guard guard(lock);
        done = record;
        // An alert without an icon adds an empty entry, so positions here match those in
        // MoreAlerts.
        for (const TKibMoreAlertInfoRec& alert : record.MoreAlerts)
            iconBytes.append(alert.Icon ? alert.Icon->data() : QByteArray());
    };
    IPtr<IVeyBlogTask> task = TVeyBlogTask::Start(request, events);
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard guard(lock);
        return done.has_value();
    }));
    (void)task->WaitFor();
    std::lock_guard guard(lock);
    ASSERT_TRUE(done->Header.Status.Success) << done->Header.Status.ErrorMessage.toStdString();
    // The blog id of the request comes back as the account id.
    EXPECT_EQ(done->AccountID, 12);
    // Three alerts were served and three are counted, two of them with the same type.
    EXPECT_EQ(done->AlertCount, 3);
    ASSERT_EQ(done->MoreAlerts.size(), 3);
    EXPECT_TRUE(iconBytes[1].isEmpty()) << "an icon that cannot be fetched stays absent";
    EXPECT_TRUE(iconBytes[2].isEmpty());
    EXPECT_EQ(done->MoreAlerts[0].Text1, QStringLiteral("m-1"));
}

}  // namespace
