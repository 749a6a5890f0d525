#pragma once

#include <QCoreApplication>

// One application object per test process, made on first use on the test's
// main thread; other test files may have made it already.
inline QCoreApplication& EnsureTestApp() {
    if (auto* app = QCoreApplication::instance())
        return *app;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}
