/*
 * Lets the core tests get their QApplication from the widget test helper.
 */
#pragma once

#include "TestWidgetApp.h"

inline QApplication& EnsureCoreTestApp() {
    return EnsureWidgetTestApp();
}
