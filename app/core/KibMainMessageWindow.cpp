/*
 * Keeps one process-wide window handle, 0 until set, without any locking.
 */
#include "KibMainMessageWindow.h"

namespace {

HWND gMainMessageWindow = 0;

}  // namespace

HWND KibMainMessageWindow() {
    return gMainMessageWindow;
}

void SetKibMainMessageWindow(HWND handle) {
    gMainMessageWindow = handle;
}
