#pragma once

#include <QApplication>

// One widget application per test process, made on first use on the test's
// main thread; a fixture or another test file may have made it already.
inline QApplication& EnsureWidgetTestApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}
