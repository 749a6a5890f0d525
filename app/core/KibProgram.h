#pragma once

#include "MessageWindow.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TKibLibSys;

// The name of the single-instance guard.
extern const QString kKibInstanceName;

// The libraries of the preload order, in order; Harrowin comes before them.
[[nodiscard]] const QStringList& KibServiceLibraries();
extern const QString kKibImageLibrary;

// One entry of the creation list: the class it creates (for the trace and
// the splash), and how. An entry without Create is a step that creates
// nothing; Create does nothing while the entry's reference is already set.
struct TKibCreationEntry {
    QString ClassName;
    std::function<void()> Create;
    std::function<bool()> Exists;
    std::function<void()> Free;  // empties the reference, then frees
};

// Runs the creation list and, at the end, frees in the reverse order what it
// created, each object exactly once.
class TKibCreationList {
public:
    explicit TKibCreationList(std::vector<TKibCreationEntry> entries);
    ~TKibCreationList();
    TKibCreationList(const TKibCreationList&) = delete;
    TKibCreationList& operator=(const TKibCreationList&) = delete;

    // Each entry is one splash step, also when it creates nothing.
    void CreateAll(const std::function<void(const TKibCreationEntry&)>& step);
    void FreeAll();

    [[nodiscard]] int Count() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<TKibCreationEntry> entries_;
    std::vector<size_t> created_;  // indexes, in creation order
};

// The 53 entries of the program's own list; the areas above the core fill
// their places by registering (placeholders otherwise).
[[nodiscard]] std::vector<TKibCreationEntry> KibGlobalObjectEntries(const QString& exeName);

// The areas above the core make their global objects through the list too:
// an entry registered before start-up takes the place of the list's
// placeholder of the same class name (it keeps its position).
void RegisterKibGlobalObject(TKibCreationEntry entry);
// A step of the post-open callback for a registered object; the steps run
// in the order of kKibRegisteredReloadOrder, after the core's modules.
void RegisterKibDataModuleReload(const QString& className, std::function<void()> reload);
// Forgets every registration (tests).
void ClearKibRegistrations();

// A trace of the global objects: "create X" and "free X", in order.
using TKibObjectTrace = std::function<void(const QString& event, const QString& className)>;
void SetKibObjectTrace(TKibObjectTrace trace);
void KibTraceObject(const QString& event, const QString& className);

// Splash steps: the counter, the percentage of a fixed 66 and the text.
constexpr int kKibSplashTotalSteps = 66;
[[nodiscard]] int SplashPercent(int step);
using TKibSplashObserver = std::function<void(int step, int percent, const QString& text)>;
void SetKibSplashObserver(TKibSplashObserver observer);
void ShowSplashProgress(const QString& text);
[[nodiscard]] int SplashStepCount();
void ResetSplashStepCount();  // a new run of the program body in tests and timings

// The application object's terminate request (Esc on the splash, a failed
// open); start-up finishes its steps, then the program ends.
void RequestApplicationTerminate();
[[nodiscard]] bool ApplicationTerminateRequested();

struct TKibLibraryBinding {
    std::function<void(const QString& fileName)> Load;  // raises when it cannot
    std::function<void()> FreeAll;                      // last loaded first
};
// The program's loader: LoadServiceLibrary and FreeServiceLibraries.
[[nodiscard]] TKibLibraryBinding ServiceLibraryLoader();

// The application object's own window: a later start's message 6579 arrives
// here. The area that handles application messages sets the handler; it
// returns true when it took the message.
using TKibApplicationMessageHandler = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam)>;
void SetKibApplicationMessageHandler(TKibApplicationMessageHandler handler);
[[nodiscard]] HWND KibApplicationWindow();

// The text of --help: the command line of the program.
[[nodiscard]] QString KibUsageText();

struct TKibStartupOptions {
    QString InstanceName = kKibInstanceName;
    QString ExeName;
    bool ShowSplash = true;
    TKibLibraryBinding Libraries = ServiceLibraryLoader();
};

// The registered post-open steps, in their fixed order (the composition
// layer's post-open callback runs them after the store's own modules).
void RunKibDataModuleReloads();

// The program body from the guard to the end of the creation list, and the
// shut-down after the message loop.
class TKibProgram {
public:
    explicit TKibProgram(TKibStartupOptions options);
    ~TKibProgram();
    TKibProgram(const TKibProgram&) = delete;
    TKibProgram& operator=(const TKibProgram&) = delete;

    // False when another instance runs: it has been told, and this process
    // ends with exit code 0. Raises what a step raises, after cleaning up.
    [[nodiscard]] bool StartUp();
    // Frees the global objects, the guard, then the libraries. Runs once.
    void ShutDown();

private:
    void LoadServiceLibraries();
    void CreateGlobalObjects();

    TKibStartupOptions options_;
    std::unique_ptr<TMessageWindow> applicationWindow_;
    std::unique_ptr<TKibLibSys> guard_;
    std::unique_ptr<TKibCreationList> objects_;
    bool librariesLoaded_ = false;
    bool shutDown_ = false;
};
