// The session end inside the program: what runs, in which order, and how often.
#include "JebGlimmora.h"
#include "KibSessionEnd.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The end runs once per process, so this is the program's only case of it.
TEST(SessionEnd, EditorsKeepTheirTextBeforeTheShutDownAndASecondEndDoesNothing) {
    (void)EnsureWidgetTestApp();
    const QTemporaryDir dir;
    const TTestSettingsRoot settings(dir.path());
    QStringList steps;
    SetKibKeepUnsavedTextHook([&steps] { steps.append(QStringLiteral("keep")); });
    auto controller = std::make_unique<TJebGlimmora>();
    controller->OnShutdown = [&steps] { steps.append(QStringLiteral("shut down")); };
    controller->OnTerminate = [&steps] { steps.append(QStringLiteral("terminate")); };
    SetJebGlimmora(std::move(controller));

    EndKibSession();
    // The shut-down is posted: the editors have kept their text before it.
    EXPECT_EQ(steps, QStringList{"keep"});
    QElapsedTimer clock;
    clock.start();
    while (steps.size() < 3 && clock.elapsed() < 30000)
        QCoreApplication::processEvents();
    EXPECT_EQ(steps, (QStringList{"keep", "shut down", "terminate"}));

    EndKibSession();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps.size(), 3);

    SetJebGlimmora(nullptr);
    SetKibKeepUnsavedTextHook({});
}

}  // namespace
