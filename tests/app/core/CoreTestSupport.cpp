/*
 * Moves the whole test process into one temporary home before the first case runs and hands out
 * scratch folders below it. A global gtest environment owns that folder and, if none exists yet,
 * the QApplication. The CoreTest helpers reach the folder through a static member, so their paths
 * are useful only between SetUp and TearDown.
 */
#include "CoreTestSupport.h"

#include "TestProgramState.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

class TCoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        const QString root = home_->path();
        QDir(root).mkpath(QStringLiteral("run"));
        QFile::setPermissions(root + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                 QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/run")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
        // Qt picks its platform plugin while QApplication is constructed, so this must be set
        // before; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qunsetenv("TARNWICK_SETTINGS_ROOT");
        KeepProgramStateBaseline();
        ResetProgramStateAfterEveryCase();
        if (!QCoreApplication::instance()) {
            // QApplication refers to argc and argv for its whole life, so they must outlive SetUp.
            static int argc = 1;
            static char name[] = "test_app_core";
            static char* argv[] = {name, nullptr};
            app_ = std::make_unique<QApplication>(argc, argv);
        }
    }
    void TearDown() override {
        ResetProgramState();
        app_.reset();
        home_.reset();
    }

    static QString Root() { return home_ ? home_->path() : QString(); }

private:
    static inline std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QApplication> app_;
};

// gtest owns and deletes the environment; the variable exists to run the registration during
// static initialisation.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TCoreEnvironment);

}  // namespace

namespace CoreTest {

QString Home() {
    return TCoreEnvironment::Root();
}

QString FreshFolder(const QString& name) {
    const QString folder = Home() + QStringLiteral("/cases/") + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves only this function; the calling test goes on, marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

}  // namespace CoreTest
