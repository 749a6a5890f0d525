#pragma once

#include <QCoreApplication>

// The script engine needs an application object, as the program has; made
// once, kept for the rest of the run.
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_foundation";
    static char* argv[] = {name, nullptr};
    // The static keeps it reachable.
    static QCoreApplication* app =
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}
