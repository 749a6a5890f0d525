// What the blog library reads of an article task from its worker threads
// runs on the UI thread, where the task lives.
#include "../../../support/NullArticleProperties.h"
#include "JovPropertiesOnUIThread.h"
#include "MessageWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIODevice>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// The program's other cases make widgets: the application is a widgets one.
void EnsureWidgetsApp() {
    // Qt allows one application object per process, so one made by an earlier case is kept.
    if (QCoreApplication::instance())
        return;
    // QApplication holds on to argc and argv for its whole life, hence static storage. The object
    // is left undeleted for later cases.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class TThreadCheckingProperties final : public TNullArticleProperties {
public:
    QString GetTitle() override {
        Check();
        return QStringLiteral("t");
    }
    TVeyTagInfoArray GetTags() override {
        Check();
        return {{QStringLiteral("tag"), 15}};
    }
    void SetExcerpt(const QString&) override {
        Check();
        // Thrown after Check, so the refused call is still counted.
        throw std::runtime_error("refused");
    }
    // Atomic because a call that wrongly stayed on the worker would count there while the test's
    // thread may be reading.
    std::atomic<int> offThread{0};
    std::atomic<int> calls{0};

private:
    void Check() {
        ++calls;
        if (QThread::currentThread() != qApp->thread())
            ++offThread;
    }
};

TEST(ArticleTaskFromWorkers, PropertiesAreReadOnTheUIThreadAndFailuresComeBack) {
    EnsureWidgetsApp();
    (void)TKibArticleTaskThreadSafe::Instance();  // made on the UI thread
    // Kept beside the proxy so that the counts can be read from the object itself at the end.
    auto inner = MakeInterfaced<TThreadCheckingProperties>();
    const IPtr<IJovArticleTaskProperties> proxy(
        MakeInterfaced<TJovPropertiesOnUIThread>(IPtr<IJovArticleTaskProperties>(inner.get())));
    std::atomic<bool> done{false};
    QString title;
    int tags = 0;
    bool raised = false;
    std::thread worker([&] {
        title = proxy->GetTitle();
        tags = static_cast<int>(proxy->GetTags().size());
        try {
            proxy->SetExcerpt(QStringLiteral("x"));
        } catch (const std::exception&) {
            // The exception thrown on the UI thread has to surface here, in the thread that made
            // the call.
            raised = true;
        }
        done = true;
    });
    // Messages must be served while the worker runs, because its calls are carried out on this
    // thread. Joining straight away would leave both threads waiting for each other.
    EXPECT_TRUE(WaitWithMessages(
        [&](int slice) {
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
            return done.load();
        },
        30000));
    worker.join();
    EXPECT_EQ(title, QStringLiteral("t"));
    EXPECT_EQ(tags, 1);
    EXPECT_TRUE(raised);
    // One call each for GetTitle, GetTags and SetExcerpt.
    EXPECT_EQ(inner->calls.load(), 3);
    EXPECT_EQ(inner->offThread.load(), 0);
}

}  // namespace
