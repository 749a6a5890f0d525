#include "VeyContext.h"

#include "CoreTestSupport.h"
#include "KibLibraryLoader.h"
#include "TestHttpServer.h"
#include "TestWidgetApp.h"

#include "../../support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// A task whose list is given by the test.
class TListTask final : public TInterfacedObjectOf<IVeyContextTask> {
public:
    explicit TListTask(QString text) : text_(std::move(text)) {}
    QString GetContextText() override { return text_; }
    void StartDownload(HWND) override {}
    void StopDownload() override {}

private:
    QString text_;
};

const QString kOneEntry = QStringLiteral("clRed\n5000\nOnly entry\n7\nhttp://ctx.example/go?id=");

TVeyContext* ContextWith(const QString& list) {
    EnsureWidgetTestApp();
    TVeyContext* context = VeyContext();
    context->SetTask(MakeInterfaced<TListTask>(list));
    context->Reload();
    return context;
}

QString CacheText(const QString& file, const QByteArray& content) {
    CoreTest::WriteFile(file, content);
    return TVeyContextTask(QStringLiteral("http://svc"), file).GetContextText();
}

}  // namespace

TEST(ContextList, CacheFileIsUsedOnlyWhenMarkedAndWellFormed) {
    const QString builtIn = VeyContextBuiltInLines(QStringLiteral("http://svc")).join('\n');
    const QString file = CoreTest::FreshFolder(QStringLiteral("ctx1")) + "/VeyContext.dat";
    EXPECT_EQ(TVeyContextTask(QStringLiteral("http://svc"), file).GetContextText(), builtIn);
    struct Case {
        const char* name;
        QByteArray content;
        QString expected;
    };
    const Case cases[] = {
        {"good", "Tesmar list 2\r\n-1\r\n4000\r\nHi \xc3\xa4\r\n3\r\nhttp://b/?u=\r\n",
         QString::fromUtf8("-1\n4000\nHi \xc3\xa4\n3\nhttp://b/?u=")},
        {"no marker", "Other\n-1\n4000\nHi\n3\nhttp://b/", builtIn},
        {"empty", "", builtIn},
        {"short", "Tesmar\n-1\n4000\n", builtIn},
        {"time not a number", "Tesmar\n-1\nsoon\nHi\n3\nhttp://b/", builtIn},
        {"unknown colour", "Tesmar\nclPlaid\n4000\nHi\n3\nhttp://b/", builtIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CacheText(file, c.content), c.expected);
    }
}

TEST(ContextList, ColourLines) {
    bool ok = false;
    EXPECT_FALSE(VeyContextColor("-1", ok).has_value());
    EXPECT_TRUE(ok);
    EXPECT_EQ(*VeyContextColor("clRed", ok), QColor(255, 0, 0));
    EXPECT_EQ(*VeyContextColor("$00FF0000", ok), QColor(0, 0, 255));  // BGR
    EXPECT_EQ(*VeyContextColor("255", ok), QColor(255, 0, 0));
    (void)VeyContextColor("red-ish", ok);
    EXPECT_FALSE(ok);
}

class ContextDownload : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureWidgetTestApp();
        (void)LoadServiceLibrary(QStringLiteral("Brackel.dll"));
    }

    // Starts a download and waits for the window's answer.
    WPARAM Download(const QString& file) {
        std::atomic<WPARAM> answer{0};
        TMessageWindow window([&](UINT msg, WPARAM w, LPARAM) -> LRESULT {
            if (msg == WM_VEY_CONTEXT_DOWNLOADED)
                answer = w;
            return 0;
        });
        auto task = MakeInterfaced<TVeyContextTask>(
            QStringLiteral("http://127.0.0.1:%1").arg(server.Port()), file);
        task->StartDownload(window.Handle());
        EXPECT_TRUE(ProcessEventsUntil([&] { return answer != 0; }));
        return answer;
    }

    TTestHttpServer server;
};

TEST_F(ContextDownload, GoodListIsStoredAndAnnounced) {
    server.On("GET", "/VeyContextSvr.dll",
              TTestReply::Of(200, "Tesmar 1\n-1\n4000\nFrom the server\n12\nhttp://b/?u=\n"));
    const QString file = CoreTest::FreshFolder(QStringLiteral("dl1")) + "/sub/VeyContext.dat";
    EXPECT_EQ(Download(file), VeyContextStored);
    EXPECT_EQ(server.LastRequest().query, "ID=0&lang=0");
    EXPECT_EQ(TVeyContextTask(QStringLiteral("http://svc"), file).GetContextText(),
              "-1\n4000\nFrom the server\n12\nhttp://b/?u=");
}

TEST_F(ContextDownload, FailuresLeaveTheCacheAlone) {
    const QString file = CoreTest::FreshFolder(QStringLiteral("dl2")) + "/VeyContext.dat";
    CoreTest::WriteFile(file, "Tesmar old\n-1\n4000\nOld\n1\nhttp://b/");
    server.On("GET", "/VeyContextSvr.dll", TTestReply::Of(500, "broken"));
    EXPECT_EQ(Download(file), VeyContextNotStored);
    EXPECT_TRUE(
        TVeyContextTask(QStringLiteral("http://svc"), file).GetContextText().contains("Old"));
}

TEST_F(ContextDownload, ShortListFromTheServerKeepsTheBuiltInList) {
    server.On("GET", "/VeyContextSvr.dll", TTestReply::Of(200, "Tesmar\n-1\n4000\n"));
    const QString file = CoreTest::FreshFolder(QStringLiteral("dl3")) + "/VeyContext.dat";
    EXPECT_EQ(Download(file), VeyContextStored);
    EXPECT_EQ(TVeyContextTask(QStringLiteral("http://svc"), file).GetContextText(),
              VeyContextBuiltInLines(QStringLiteral("http://svc")).join('\n'));
}

TEST(ContextLabel, RotatesWithBlankPauses) {
    TVeyContext* context =
        ContextWith(VeyContextBuiltInLines(QStringLiteral("http://svc")).join('\n'));
    TVeyContextLabel label;
    label.resize(2000, 20);
    EXPECT_TRUE(label.text() == VeyContextSlogan(0) || label.text() == VeyContextSlogan(1));
    EXPECT_EQ(label.Timer()->interval(), 3000);
    label.Tick();
    EXPECT_EQ(label.text(), "");
    EXPECT_EQ(label.Timer()->interval(), 2000);
    label.Tick();
    EXPECT_FALSE(label.text().isEmpty());
    EXPECT_EQ(label.Timer()->interval(), 30000);
    EXPECT_EQ(label.Hint(), label.text());
    EXPECT_EQ(context->BaseURL(), "http://svc/VeyContextSvr.dll?URLID=");
}

TEST(ContextLabel, OneEntryKeepsShowingAndHoverStopsTheRotation) {
    TVeyContext* context = ContextWith(kOneEntry);
    TVeyContextLabel label;
    label.resize(2000, 20);
    EXPECT_EQ(label.text(), "Only entry");
    label.Tick();
    label.Tick();
    EXPECT_EQ(label.text(), "Only entry");
    EXPECT_EQ(context->Index(), 0);
    EXPECT_EQ(label.FontColor(), QColor(255, 0, 0));
    EXPECT_EQ(label.Timer()->interval(), 5000);

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&label, &enter);
    label.Tick();
    EXPECT_EQ(label.text(), "Only entry");
    EXPECT_EQ(label.Timer()->interval(), 3000);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    label.Tick();
    EXPECT_EQ(label.text(), "");
}

TEST(ContextLabel, LongTextIsCutWithDotsAndTheHintKeepsIt) {
    const QString longText = QStringLiteral("A rather long context text that will never fit");
    ContextWith(QStringLiteral("-1\n1000\n%1\n1\nhttp://b/").arg(longText));
    TVeyContextLabel label;
    label.resize(80, 20);
    label.show();
    label.Tick();
    label.Tick();
    EXPECT_EQ(label.Hint(), longText);
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("\u00B7\u00B7\u00B7")));
    const int narrow = label.text().size();
    label.resize(200, 20);
    EXPECT_GT(label.text().size(), narrow);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(ContextLabel, ClickOpensOnlyWebAddresses) {
    std::mutex lock;
    QStringList opened;
    SetVeyContextOpenHook([&](const QString& url) {
        std::lock_guard guard(lock);
        opened << url;
    });
    const auto clickWith = [&](const QString& baseURL) {
        ContextWith(QStringLiteral("-1\n1000\nText\n42\n%1").arg(baseURL));
        TVeyContextLabel label;
        label.Tick();
        label.Tick();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &release);
    };
    clickWith(QStringLiteral("file:///etc/passwd?"));
    clickWith(QStringLiteral("http://ctx.example/go?id="));
    EXPECT_TRUE(ProcessEventsUntil([&] {
        std::lock_guard guard(lock);
        return !opened.isEmpty();
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard guard(lock);
    EXPECT_EQ(opened, QStringList{"http://ctx.example/go?id=42"});
}
