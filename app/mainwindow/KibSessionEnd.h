#pragma once

#include <functional>

class QGuiApplication;

// Asks every open editor window to keep its unsaved text; the editor
// windows fill it in. Empty, nothing is asked.
void SetKibKeepUnsavedTextHook(std::function<void()> hook);

// The desktop ends the session, or a termination signal came: the open
// editors keep their text, then the controller shuts the program down
// without asking (its shut-down saves the window layout). Runs once.
void EndKibSession();

// Ends the session when the desktop's session manager asks for the data.
void InstallKibSessionEnd(QGuiApplication& app);
