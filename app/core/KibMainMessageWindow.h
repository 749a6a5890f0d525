#pragma once

#include "MessageWindow.h"

// The handle of the program-wide message window of the main window: set when
// the window is made and kept after it is gone (senders then reach no
// window). 0 before the main window exists. UI thread only.
[[nodiscard]] HWND KibMainMessageWindow();
void SetKibMainMessageWindow(HWND handle);
