// Whether the web engine can start, told before it is asked to: it ends
// the whole process when it cannot.
#include "FenwyrEngineStart.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineStart, ProblemOfEachSituation) {
    const struct {
        bool Root, SandboxOff, HelperFound;
        const char* Problem;  // a part of the problem; nullptr: it starts
    } cases[] = {
        {false, false, true, nullptr},
        {true, true, true, nullptr},
        {true, false, true, "does not run as root with its sandbox on"},
        {false, false, false, "helper program /x/QtWebEngineProcess was not found"},
        {true, false, false, "helper program"},
    };
    for (const auto& c : cases) {
        TFenwyrEngineStartFacts facts;
        facts.Root = c.Root;
        facts.SandboxOff = c.SandboxOff;
        facts.Helper = QStringLiteral("/x/QtWebEngineProcess");
        facts.HelperFound = c.HelperFound;
        const QString problem = EngineStartProblem(facts);
        SCOPED_TRACE(problem.toStdString());
        if (c.Problem)
            EXPECT_TRUE(problem.contains(QLatin1String(c.Problem)));
        else
            EXPECT_TRUE(problem.isEmpty());
    }
    const QString sandbox =
        EngineStartMessage(QStringLiteral("the web engine does not run as root with its sandbox on"));
    EXPECT_TRUE(sandbox.startsWith(QStringLiteral("The HTML editor could not start: the web engine")));
    EXPECT_TRUE(sandbox.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")));
}

}  // namespace
