#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test of this program sees a home, configuration, data and temp
// folder of its own, set before the first folder is asked for.
class HolvaneTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(home_->isValid());
        const QByteArray home = home_->path().toUtf8();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("TMPDIR", home + "/tmp");
        QDir().mkpath(home_->path() + QStringLiteral("/tmp"));
        static int argc = 1;
        static char name[] = "test_holvane";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }

    void TearDown() override {
        app_.reset();
        home_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] const auto* environment =
    ::testing::AddGlobalTestEnvironment(new HolvaneTestEnvironment);

}  // namespace
