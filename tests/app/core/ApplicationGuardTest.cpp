/*
 * Checks that an exception thrown in an event handler, a timer slot or a message window handler
 * ends in an error box and not in the end of the program. The global environment creates the real
 * application object, and the fixture's answer hook takes the place of the box and records each
 * request. Tests throw through a small QObject or a message window and then look at what was
 * recorded.
 */
#include "CoreTestApp.h"
#include "Exception.h"
#include "KibApplication.h"
#include "KibLibDlg.h"
#include "MessageWindow.h"
#include "SilentAbort.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

namespace {

// The program's application object runs this whole test process, made
// before any test so that every one of them finds it.
class TApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance())
            return;
        // Qt keeps referring to argc and argv for as long as the application object lives, so they
        // are static. The object itself is not deleted and lasts as long as the process.
        static int argc = 1;
        static char name[] = "test_app_core";
        static char* argv[] = {name, nullptr};
        new TKibApplication(argc, argv);
        // The other tests keep the message windows' own handling.
        SetMessageExceptionHandler({});
    }
};

// Initializing this variable registers the environment before the tests run; googletest takes over
// the object.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

// An object whose event handler raises what it is told to.
class TThrower : public QObject {
public:
    std::function<void()> Raise;

protected:
    bool event(QEvent* event) override {
        // Raise runs before the base class sees the event, so an exception leaves event() itself,
        // as it would from any handler.
        if (event->type() == QEvent::User && Raise)
            Raise();
        return QObject::event(event);
    }
};

class ApplicationGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment leaves an existing application object alone. If that is a plain one, it
        // has no guard to test, so the tests are skipped.
        if (!dynamic_cast<TKibApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "another application object runs this process";
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown_.push_back(request);
            // Runs while the box counts as open, which lets a test cause a second error at exactly
            // that moment.
            if (onShown_)
                onShown_();
            return TKibMessageAnswer{};
        });
    }
    void TearDown() override { SetKibMessageAnswerHook({}); }

    // sendEvent delivers at once through the application object, so any error has been dealt with
    // when it returns. The result is false when the handler threw.
    bool Send(TThrower& target) {
        QEvent event(QEvent::User);
        return QCoreApplication::sendEvent(&target, &event);
    }

    std::vector<TKibMessageRequest> shown_;
    std::function<void()> onShown_;
};

TEST_F(ApplicationGuardTest, ErrorsOfHandlersAreShownAndTheProgramGoesOn) {
    TThrower target;
    struct TCase {
        const char* Name;
        std::function<void()> Raise;
        const char* Shown;  // nullptr: nothing shown
    };
    const TCase cases[] = {
        {"program error", [] { throw Exception(QStringLiteral("Journal is gone.")); },
         "Journal is gone."},
        {"standard error", [] { throw std::runtime_error("bad things"); }, "bad things"},
        {"anything", [] { throw 42; }, "An unknown error occurred."},
        {"silent abort", [] { Abort(); }, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        shown_.clear();
        target.Raise = c.Raise;
        EXPECT_FALSE(Send(target));
        if (!c.Shown) {
            EXPECT_TRUE(shown_.empty());
            continue;
        }
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_.front().Text, QString::fromLatin1(c.Shown));
        EXPECT_EQ(shown_.front().Icon, TKibMessageIcon::Error);
    }
    // A slot of a timer, run by the event loop.
    shown_.clear();
    // Tells the normal end from the 30 second timer, which only keeps a broken run from hanging.
    // The 5 ms timer can fire only if the loop survived the exception before it.
    bool ran = false;
    QEventLoop loop;
    QTimer::singleShot(0, &target, [] { throw Exception(QStringLiteral("From a slot.")); });
    QTimer::singleShot(5, &loop, [&] {
        ran = true;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, [&loop] { loop.quit(); });
    loop.exec();
    EXPECT_TRUE(ran);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front().Text, "From a slot.");
}

TEST_F(ApplicationGuardTest, AnErrorWhileTheBoxIsUpIsOnlyLogged) {
    TThrower target;
    target.Raise = [] { throw Exception(QStringLiteral("first")); };
    TThrower second;
    second.Raise = [] { throw Exception(QStringLiteral("second")); };
    // A box for the second error would call this hook again, which would send the error again
    // without end. Just the first request may therefore be recorded.
    onShown_ = [&] { EXPECT_FALSE(Send(second)); };
    EXPECT_FALSE(Send(target));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front().Text, "first");
}

TEST_F(ApplicationGuardTest, ErrorsOfMessageWindowHandlersAreShown) {
    int handled = 0;
    TMessageWindow window([&handled](UINT, WPARAM, LPARAM) -> LRESULT {
        ++handled;
        throw Exception(QStringLiteral("Handler failed."));
    });
    // The environment removed the handler for message window errors, so this test installs it. The
    // local object below takes it out again even when an ASSERT leaves the function early.
    TKibApplication::GuardMessageWindows();
    struct TRestore {
        ~TRestore() { SetMessageExceptionHandler({}); }
    } restore;
    (void)PostMessage(window.Handle(), 5000, 0, 0);
    // The message was posted, so it arrives only while events are processed. The number of rounds
    // is limited so that a lost message fails the test instead of blocking it.
    for (int i = 0; i < 500 && shown_.empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(handled, 1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front().Text, "Handler failed.");
}

}  // namespace
