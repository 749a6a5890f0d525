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

#include <QKeyEvent>
#include <QWidget>

// A key press sent to a widget of a window leaves its modifiers as the
// application's held keys, and no release clears them: the keys stay "held"
// for every later case (item views then toggle their selection). Holds the
// modifiers as a keyboard would, through a press of a key that does nothing.
inline void HoldTestKeys(QWidget& window, Qt::KeyboardModifiers modifiers) {
    if (!window.windowHandle())
        window.winId();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers);
    QApplication::sendEvent(&window, &press);
}
