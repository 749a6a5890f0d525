#include "CoreTestApp.h"
#include "KibTerminationSignals.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <csignal>
#include <vector>

namespace {

void OtherHandler(int) {}

struct sigaction Disposition(int signal) {
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    return action;
}

// Runs the event loop until the handler saw count signals or the limit passes.
void WaitForSignals(const std::vector<int>& seen, size_t count) {
    QElapsedTimer clock;
    clock.start();
    while (seen.size() < count && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Another handler takes the signals meanwhile, as the database engine's does
// when a store is attached; the signals come back, reach the handler in the
// event loop, and the earlier handlers return at the end.
TEST(TerminationSignals, ReclaimsTakenSignalsAndRestoresTheEarlierHandlers) {
    EnsureCoreTestApp();
    struct sigaction other {};
    other.sa_handler = &OtherHandler;
    sigemptyset(&other.sa_mask);
    struct sigaction savedTerm {
    }, savedInt{};
    ASSERT_EQ(::sigaction(SIGTERM, &other, &savedTerm), 0);
    ASSERT_EQ(::sigaction(SIGINT, &other, &savedInt), 0);

    std::vector<int> seen;
    {
        TKibTerminationSignals signalsHandler([&seen](int signal) { seen.push_back(signal); });
        ASSERT_TRUE(signalsHandler.Installed());
        EXPECT_FALSE(signalsHandler.Reclaim()) << "nothing was taken yet";

        ::raise(SIGTERM);
        WaitForSignals(seen, 1);
        EXPECT_EQ(seen, std::vector<int>{SIGTERM});

        ASSERT_EQ(::sigaction(SIGINT, &other, nullptr), 0);
        EXPECT_TRUE(signalsHandler.Reclaim());
        EXPECT_NE(Disposition(SIGINT).sa_handler, &OtherHandler);
        ::raise(SIGINT);
        ::raise(SIGTERM);
        WaitForSignals(seen, 3);
        EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGINT, SIGTERM}));
    }
    EXPECT_EQ(Disposition(SIGTERM).sa_handler, &OtherHandler);
    EXPECT_EQ(Disposition(SIGINT).sa_handler, &OtherHandler);
    ::sigaction(SIGTERM, &savedTerm, nullptr);
    ::sigaction(SIGINT, &savedInt, nullptr);
}

}  // namespace
