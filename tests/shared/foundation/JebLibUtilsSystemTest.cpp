#include "Exception.h"
#include "JebLibUtils.h"
#include "ScriptApplication.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QResource>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

namespace {

using U = TJebLibUtils;

// Sets an environment variable for one scope.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const QByteArray& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = QByteArray(old);
        setenv(name, value.constData(), 1);
        tzset();
    }
    ~TScopedEnv() {
        if (old_)
            setenv(name_, old_->constData(), 1);
        else
            unsetenv(name_);
        tzset();
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

TEST(JebLibUtilsSystem, ContentTypes) {
    EXPECT_EQ(U::ContentTypeTable().size(), 177u);
    struct Case {
        QString extension, type;
    };
    const Case byExtension[] = {
        {"jpg", "image/jpeg"},
        {".JPG", "image/jpeg"},
        {"xsl", "text/xsl"},
        {"xls", "application/x-excel"},
        {"Z", "application/x-compress"},
        {"lha", "application/x-lzh"},
        {"xdma", "application/x-xdma"},
        {".XDM", "application/x-xdma"},
        {"", "application/octet-stream"},
        {".", "application/octet-stream"},
        {"unknownext", "application/octet-stream"},
        {"CSSX", "application/octet-stream"},
    };
    for (const Case& c : byExtension)
        EXPECT_EQ(U::GetContentTypeByExt(c.extension), c.type) << c.extension.toStdString();

    const Case byType[] = {
        {"jpg", "Image/PJPEG"},        {"xsl", "application/vnd.ms-excel"},
        {"xdm", "application/x-xdma"}, {"", "application/activemessage"},
        {"", "text/unknown"},
    };
    for (const Case& c : byType)
        EXPECT_EQ(U::GetExtByContentType(c.type), c.extension) << c.type.toStdString();
}

TEST(JebLibUtilsSystem, UnixTimeUsesTheOffsetOfTheInstant) {
    {
        TScopedEnv tz("TZ", "Europe/Berlin");
        struct Case {
            const char* name;
            TDateTime local;
            int64_t unix;
        };
        const Case cases[] = {
            {"winter, one hour ahead", EncodeDateTime(2024, 1, 15, 12), 1705316400},
            {"summer, two hours ahead", EncodeDateTime(2024, 7, 15, 12), 1721037600},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(U::DateTimeToUnix(c.local), c.unix) << c.name;
            EXPECT_EQ(U::DateTimeToUnixStr(c.local), QString::number(c.unix)) << c.name;
            EXPECT_EQ(U::DateTimeToUnixMs(c.local), c.unix * 1000) << c.name;
            EXPECT_DOUBLE_EQ(U::UnixStrToDateTime(QString::number(c.unix)), c.local) << c.name;
        }
        EXPECT_EQ(U::DateTimeToUnixMsStr(EncodeDateTime(2024, 7, 15, 12, 0, 0, 250)),
                  "1721037600250");
        // Only the first ten characters count.
        EXPECT_DOUBLE_EQ(U::UnixStrToDateTime("1234567890123"),
                         EncodeDateTime(2009, 2, 14, 0, 31, 30));
    }
    {
        TScopedEnv tz("TZ", "Asia/Shanghai");
        EXPECT_EQ(U::DateTimeToUnix(EncodeDateTime(1970, 1, 1)), -28800);
    }

    const TDateTime before = Now();
    for (const QString& bad : {QString(), QStringLiteral("abc")}) {
        const TDateTime value = U::UnixStrToDateTime(bad);
        EXPECT_GE(value, before);
        EXPECT_LE(value, Now());
    }
    const int64_t nowSeconds = U::NowUnixStr().toLongLong();
    const int64_t nowMs = U::NowUnixMsStr().toLongLong();
    EXPECT_LE(std::llabs(nowMs / 1000 - nowSeconds), 1);
    EXPECT_LE(std::llabs(nowSeconds - QDateTime::currentSecsSinceEpoch()), 1);

    int y, m, d, h, n, s, ms;
    U::DecodeDateTime(EncodeDateTime(2024, 2, 29, 1, 2, 3, 4), y, m, d, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}),
              (std::vector<int>{2024, 2, 29, 1, 2, 3, 4}));
}

TEST(JebLibUtilsSystem, DateTimeLessHasAMicroDayResolution) {
    const TDateTime a = 45000.0000001;
    const TDateTime tenMs = 10.0 / 86400000.0;
    EXPECT_FALSE(U::DateTimeLess(a, a + tenMs));
    EXPECT_TRUE(U::DateTimeLess(a, a + 10 * tenMs));
    EXPECT_FALSE(U::DateTimeLess(a + 10 * tenMs, a));
}

class JebLibUtilsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir().mkpath(root_.filePath("tmp")));
        ASSERT_TRUE(QDir().mkpath(root_.filePath("home")));
        tmp_.emplace("TMPDIR", root_.filePath("tmp").toUtf8());
        home_.emplace("HOME", root_.filePath("home").toUtf8());
    }
    void TearDown() override {
        home_.reset();
        tmp_.reset();
    }

    QTemporaryDir root_;
    std::optional<TScopedEnv> tmp_;
    std::optional<TScopedEnv> home_;
};

TEST_F(JebLibUtilsFiles, TemporaryNamesAreCreatedAndUnique) {
    const QString tmp = QDir(root_.filePath("tmp")).canonicalPath();
    // Only the first three characters of the prefix are kept; "~" never occurs
    // in the random part, so its absence shows the cut.
    const QString a = U::GetTempFileNameExt("abc~~~", ".jpg");
    const QString b = U::GetTempFileNameExt("abc~~~", ".jpg");
    for (const QString& name : {a, b}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile()) << name.toStdString();
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(QDir(info.path()).canonicalPath(), tmp);
        EXPECT_TRUE(info.fileName().startsWith("abc")) << name.toStdString();
        EXPECT_FALSE(info.fileName().contains('~')) << name.toStdString();
        EXPECT_TRUE(name.endsWith(".jpg"));
    }
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(U::GetTempFileNameExt("../x", ".t")).isFile());

    EXPECT_EQ(U::ProductTempFolder(), QDir::tempPath() + "/Lumivo");
    const QString file = U::CreateTempName("pre", false);
    EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_TRUE(file.endsWith(".tmp"));
    EXPECT_TRUE(file.startsWith(U::ProductTempFolder() + "/pre"));

    const QString folder = U::CreateTempName("fol", true);
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_NE(folder, U::CreateTempName("fol", true));
}

TEST_F(JebLibUtilsFiles, CreateAndRemoveFolders) {
    const QString base = root_.filePath("work");
    EXPECT_EQ(U::CreateFolder(base + "/a/b"), base + "/a/b/");
    EXPECT_EQ(U::CreateFolder(base + "/a/b"), base + "/a/b/");
    EXPECT_EQ(U::CreateFolder(base + "/c/"), base + "/c/");
    EXPECT_EQ(U::CreateFolder(""), "");
    QFile file(base + "/a/b/f.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    EXPECT_TRUE(U::RemoveFolder(base + "/a/"));
    EXPECT_FALSE(QFileInfo::exists(base + "/a"));
    EXPECT_FALSE(U::RemoveFolder(base + "/a"));  // already gone
    EXPECT_FALSE(U::RemoveFolder(""));
    EXPECT_FALSE(U::RemoveFolder("   "));

    // A link goes, the folder it points to stays.
    ASSERT_TRUE(QFile::link(base + "/c", base + "/link"));
    EXPECT_TRUE(U::RemoveFolder(base + "/link"));
    EXPECT_TRUE(QFileInfo(base + "/c").isDir());

    // HOME points into the test folder, so a failing guard costs nothing.
    const QString home = QDir::homePath();
    ASSERT_TRUE(home.startsWith(root_.path()));
    EXPECT_FALSE(U::RemoveFolder(home));
    EXPECT_FALSE(U::RemoveFolder(home + "/"));
    EXPECT_TRUE(QFileInfo(home).isDir());
    // The root is refused by the same guard; it is not tried here on purpose.
}

TEST_F(JebLibUtilsFiles, ResourceTextEndsEveryLineWithCrLf) {
    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/rcc";
    if (!QFileInfo::exists(rcc))
        GTEST_SKIP() << "no rcc";
    QDir dir(root_.path());
    ASSERT_TRUE(dir.mkpath("res/js"));
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath("res/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("js/bbcode", "a\r\nb\nc");
    write("js/utf8", "\xEF\xBB\xBF\xE4\xB8\xAD\n");
    write("js/utf16", QByteArray("\xFF\xFE"
                                 "A\0\n\0",
                                 6));
    write("js/gbk", "\xD6\xD0");
    write("res.qrc",
          "<RCC><qresource prefix=\"/\"><file>js/bbcode</file><file>js/utf8</file>"
          "<file>js/utf16</file><file>js/gbk</file></qresource></RCC>");
    const QString out = dir.filePath("res.rcc");
    ASSERT_EQ(QProcess::execute(rcc, {"--binary", "-o", out, dir.filePath("res/res.qrc")}), 0);
    ASSERT_TRUE(QResource::registerResource(out));

    const QString zhong = QString::fromUtf8("中");
    EXPECT_EQ(U::LoadResourceText("BBCODE", "JS"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(U::LoadResourceText("utf8", "js"), zhong + "\r\n");
    EXPECT_EQ(U::LoadResourceText("utf16", "js"), "A\r\n");
    EXPECT_EQ(U::LoadResourceText("gbk", "js", QString()), zhong + "\r\n");
    EXPECT_EQ(U::LoadResourceText("missing", "js"), "");
    EXPECT_EQ(U::LoadResourceText("bbcode", "js", "NoSuchLibrary.dll"), "");
    QResource::unregisterResource(out);
}

TEST(JebLibUtilsScript, EvaluatesInABareEngine) {
    EnsureApplication();
    EXPECT_EQ(U::EvalScript("", "JavaScript", "1+2"), "3");
    EXPECT_EQ(U::EvalScript("function f(a){return a.split('').reverse().join('');}", "JScript",
                            "f('abc')"),
              "cba");
    EXPECT_EQ(U::EvalScript("", "javascript",
                            "typeof console + typeof print + typeof Qt + typeof XMLHttpRequest"),
              "undefinedundefinedundefinedundefined");

    // Providers evaluate from their task threads.
    QString fromThread;
    std::thread worker(
        [&fromThread] { fromThread = U::EvalScript("var k = 6;", "JavaScript", "k*7"); });
    worker.join();
    EXPECT_EQ(fromThread, "42");
}

TEST(JebLibUtilsScript, ErrorsAndTimeOutsRaise) {
    EnsureApplication();
    struct Case {
        const char* name;
        QString code, language, expression;
    };
    const Case cases[] = {
        {"syntax error in the code", "function (", "JavaScript", "1"},
        {"reference error in the expression", "", "JavaScript", "nothere()"},
        {"thrown by the script", "", "JavaScript", "(function(){throw new Error('boom')})()"},
        {"unsupported language", "", "VBScript", "1"},
    };
    for (const Case& c : cases)
        EXPECT_THROW((void)U::EvalScript(c.code, c.language, c.expression), EJebScriptError)
            << c.name;

    QElapsedTimer timer;
    timer.start();
    try {
        (void)U::EvalScript("", "JavaScript", "for(;;){}", 300);
        ADD_FAILURE() << "an endless loop returned";
    } catch (const EJebScriptError& e) {
        EXPECT_TRUE(e.Message().contains("too long")) << e.what();
    }
    EXPECT_LT(timer.elapsed(), 5000);
}

// A script that takes all the memory it can, or all the time, ends as the
// evaluator's error while the program goes on; so do both call forms.
TEST(JebLibUtilsScript, MemoryAndTimeAreBounded) {
    EnsureApplication();
    struct Case {
        const char* name;
        const char* code;
        int limitMs;
        const char* text;
    };
    const Case cases[] = {
        {"doubling string", "var s = 'x'; for (;;) { s = s + s; s.charAt(s.length - 1); }", 60000,
         "memory"},
        {"growing array", "var a = []; for (;;) a.push(new Array(100000).fill(7));", 60000,
         "memory"},
        {"endless loop", "for (;;) {}", 500, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer timer;
        timer.start();
        try {
            (void)U::EvalScript(c.code, "JavaScript", "1", c.limitMs);
            ADD_FAILURE() << "the script returned";
        } catch (const EJebScriptError& e) {
            EXPECT_TRUE(e.Message().contains(c.text)) << e.what();
        }
        EXPECT_LT(timer.elapsed(), 20000);
        try {
            (void)U::EvalScriptCall(QStringLiteral("function f() { %1 }").arg(c.code),
                                    "JavaScript", "f", {}, c.limitMs);
            ADD_FAILURE() << "the call returned";
        } catch (const EJebScriptError& e) {
            EXPECT_TRUE(e.Message().contains(c.text)) << e.what();
        }
    }
    // The evaluator is whole afterwards.
    EXPECT_EQ(U::EvalScript("", "JavaScript", "6*7"), "42");
}

TEST(JebLibUtilsGuid, Texts) {
    const QRegularExpression dashed(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    const QRegularExpression hex("^[0-9A-F]{32}$");
    EXPECT_TRUE(dashed.match(U::NewGUIDText(false)).hasMatch());
    EXPECT_TRUE(hex.match(U::NewGUIDText(true)).hasMatch());
    EXPECT_NE(U::NewGUIDText(true), U::NewGUIDText(true));
    EXPECT_TRUE(hex.match(U::GUIDToHex("")).hasMatch());
    EXPECT_EQ(U::GUIDToHex("{12345678-9abc-DEF0-1234-56789ABCDEF0}"),
              "123456789abcDEF0123456789ABCDEF0");

    for (const QString& bad :
         {QStringLiteral("12345678-1234-1234-1234-123456789ABC"),
          QStringLiteral("{12345678-1234-1234-1234-123456789ABG}"), QStringLiteral("{}")}) {
        try {
            (void)U::GUIDToHex(bad);
            ADD_FAILURE() << bad.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid GUID string format.");
        }
    }
}

}  // namespace
