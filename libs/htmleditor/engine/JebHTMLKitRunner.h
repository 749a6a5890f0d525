#pragma once

// Runs the editing kit's functions in its own script world and waits for
// their answer. The wait is bounded and keeps the event loop running, so the
// page keeps working while the caller waits.

#include <QString>
#include <QVariant>

class QWebEnginePage;
class QWebEngineScript;

// The world of the kit and the bridge; page scripts run in the main world.
inline constexpr unsigned kJebKitWorld = 1;  // QWebEngineScript::ApplicationWorld
inline constexpr int kJebKitWaitMs = 10000;

// The kit, with the web channel's client in front of it when withBridge.
[[nodiscard]] QWebEngineScript JebKitScript(bool withBridge);
// Source for the kit's world, run on the top frame once the document is ready.
[[nodiscard]] QWebEngineScript JebKitWorldScript(const QString& name, const QString& source);
// A script resource's text; empty, with a warning, when it is missing.
[[nodiscard]] QString JebReadResource(const QString& path);

// Script text for __jeb.<name>(args...), the arguments written as JSON.
[[nodiscard]] QString JebKitCall(const char* name, const QVariantList& args);

// The script's value, or an invalid QVariant when the page gave none in time.
[[nodiscard]] QVariant RunJebKit(QWebEnginePage* page, const QString& script,
                                 int waitMs = kJebKitWaitMs);
// How many waits for a page are running on this thread. Work that would
// start another wait from inside a page's own callback waits until it is 0.
[[nodiscard]] int JebKitWaitDepth();

// The same in another world (0: the page's own scripts).
[[nodiscard]] QVariant RunPageScript(QWebEnginePage* page, const QString& script, unsigned world,
                                     int waitMs = kJebKitWaitMs);
