#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Test programs run many cases in one process, in any order. The program keeps
// module slots, hooks and environment variables for the whole process;
// ResetProgramState() empties every slot and hook, sets the code page back and
// restores HOME, the XDG folders, TMPDIR and the program's own variables to
// the values kept as the baseline.
void ResetProgramState();

// Keeps the environment as it is now as the baseline; a test program's global
// set-up calls it once it has chosen its HOME. Without a call, the baseline is
// the environment the process started with.
void KeepProgramStateBaseline();

// From now on every case of the test program ends with ResetProgramState(),
// after its fixture is gone, so the next case starts from the baseline
// whatever the last one left behind.
void ResetProgramStateAfterEveryCase();

// A settings root of its own for as long as the object lives: the settings
// override points there and the folder controller uses the local folders, so
// the root holds whether or not an earlier case loaded the system service.
class TTestSettingsRoot {
public:
    enum class TFiles { None, Storage };
    explicit TTestSettingsRoot(const QString& root, TFiles files = TFiles::Storage,
                               const QString& exeName = QStringLiteral("/x/tarnwick"));
    ~TTestSettingsRoot();
    TTestSettingsRoot(const TTestSettingsRoot&) = delete;
    TTestSettingsRoot& operator=(const TTestSettingsRoot&) = delete;

private:
    std::optional<QByteArray> previous_;
};
