#include "ArticlesTestSupport.h"

#include "KibLibraryLoader.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <thread>

namespace {

// The shared download queue keeps its folder for the whole process, so the
// cache folder is changed once and put back when the program ends.
class TArticleLibraries final : public ::testing::Environment {
public:
    void SetUp() override {
        hadCache_ = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        oldCache_ = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
    }
    void TearDown() override {
        if (hadCache_)
            qputenv("XDG_CACHE_HOME", oldCache_);
        else
            qunsetenv("XDG_CACHE_HOME");
    }

private:
    QTemporaryDir cache_;
    bool hadCache_ = false;
    QByteArray oldCache_;
};

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new TArticleLibraries);

}  // namespace

void LoadArticleLibraries() {
    static const bool loaded = [] {
        // Completions reach the UI thread through the application's queue; the
        // built-in pictures are drawn with its fonts.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_articles";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        for (const char* name :
             {"Holvane.dll", "Brackel.dll", "Eskrow.dll", "Harrowin.dll", "Lannix.dll"})
            (void)LoadServiceLibrary(QString::fromLatin1(name));
        return true;
    }();
    (void)loaded;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
