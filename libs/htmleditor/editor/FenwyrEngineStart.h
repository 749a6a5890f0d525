#pragma once

#include <QString>

// Qt's web engine ends the whole process when it cannot start: run as root
// with its sandbox on, or without its helper program. Every object that
// needs it asks here first, so that the program stays up and says why.
struct TFenwyrEngineStartFacts {
    bool Root = false;
    // QTWEBENGINE_DISABLE_SANDBOX set, or --no-sandbox among the engine's flags.
    bool SandboxOff = false;
    // The engine's helper program, and whether it is there.
    QString Helper;
    bool HelperFound = false;
};

[[nodiscard]] TFenwyrEngineStartFacts CurrentEngineStartFacts();
// Why the engine would not start, empty when it can.
[[nodiscard]] QString EngineStartProblem(const TFenwyrEngineStartFacts& facts);
// What the user is told: the reason and the way out.
[[nodiscard]] QString EngineStartMessage(const QString& problem);
// The same when the engine's page process ended abnormally (status as the
// engine numbers it: 1 abnormal, 2 crashed, 3 killed).
[[nodiscard]] QString EngineEndedMessage(int status, int exitCode);
