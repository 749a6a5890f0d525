#include "KibProgram.h"

#include "JebGlimmora.h"
#include "JovFileStorage.h"
#include "KibAppPathController.h"
#include "KibAppVersionController.h"
#include "KibDummyMain.h"
#include "KibLibSys.h"
#include "KibLibraryLoader.h"
#include "LibraryOnDemand.h"
#include "KibSplash.h"
#include "dmApplicationMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cmath>

const QString kKibInstanceName =
    QStringLiteral("TESMAR_PENNOLO-{A559E9F1-4832-4F6C-81CD-9A09C99059E3}");
const QString kKibImageLibrary = QStringLiteral("Harrowin.dll");

const QStringList& KibServiceLibraries() {
    static const QStringList libraries = {
        QStringLiteral("Gistrel.dll"), QStringLiteral("Brackel.dll"), QStringLiteral("Holvane.dll"),
        QStringLiteral("Eskrow.dll"),  QStringLiteral("Lannix.dll"),  QStringLiteral("Quisset.dll"),
        QStringLiteral("Dunmere.dll"), QStringLiteral("Fenwyr.dll"),  QStringLiteral("Kordel.dll"),
        QStringLiteral("Oskelle.dll"),
    };
    return libraries;
}

namespace {

int gSplashSteps = 0;
bool gTerminateRequested = false;
TKibObjectTrace gTrace;
TKibApplicationMessageHandler gApplicationMessageHandler;
HWND gApplicationWindow = 0;
TKibSplashObserver gSplashObserver;

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// An entry whose object lives in a program-wide reference of its unit.
template <class Get, class Make, class Set>
TKibCreationEntry Entry(const char* className, Get get, Make make, Set set) {
    TKibCreationEntry entry;
    entry.ClassName = QString::fromLatin1(className);
    entry.Exists = [get] { return get() != nullptr; };
    entry.Create = [make] { make(); };
    entry.Free = [set] { set(nullptr); };
    return entry;
}

std::vector<TKibCreationEntry>& RegisteredObjects() {
    static std::vector<TKibCreationEntry> entries;
    return entries;
}

std::vector<std::pair<QString, std::function<void()>>>& RegisteredReloads() {
    static std::vector<std::pair<QString, std::function<void()>>> reloads;
    return reloads;
}

// The post-open order of the registered modules.
const char* const kRegisteredReloadOrder[] = {
    "TdmBlogListProfile", "TdmArticleCategory", "TdmArticleTag",    "TdmPhotoTag",
    "TdmLocation",        "TdmMediaLibrary",    "TdmRoTaskManager", "TdmTemplate",
    "TdmSchedulerResource"};

// A placeholder, unless an area above the core registered the class.
TKibCreationEntry Empty(const char* className) {
    const QString name = QString::fromLatin1(className);
    for (const TKibCreationEntry& registered : RegisteredObjects()) {
        if (!name.isEmpty() && registered.ClassName == name)
            return registered;
    }
    TKibCreationEntry entry;
    entry.ClassName = name;
    return entry;
}

}  // namespace

void RegisterKibGlobalObject(TKibCreationEntry entry) {
    auto& entries = RegisteredObjects();
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const auto& e) { return e.ClassName == entry.ClassName; });
    if (same != entries.end())
        *same = std::move(entry);
    else
        entries.push_back(std::move(entry));
}

void RegisterKibDataModuleReload(const QString& className, std::function<void()> reload) {
    auto& reloads = RegisteredReloads();
    const auto same = std::find_if(reloads.begin(), reloads.end(),
                                   [&](const auto& r) { return r.first == className; });
    if (same != reloads.end())
        same->second = std::move(reload);
    else
        reloads.emplace_back(className, std::move(reload));
}

void ClearKibRegistrations() {
    RegisteredObjects().clear();
    RegisteredReloads().clear();
}

TKibLibraryBinding ServiceLibraryLoader() {
    // The image library draws the splash and the HTML editor library is
    // mapped at every start (its web engine is not); the others open when
    // first asked for, as the first window needs few of them. A missing file
    // still stops the start with the loader's message.
    return {[](const QString& fileName) {
                const bool atStart =
                    fileName == kKibImageLibrary || fileName == QLatin1String("Fenwyr.dll");
                if (atStart || !LoadLibraryOnDemand(fileName))
                    (void)LoadServiceLibrary(fileName);
            },
            [] { FreeServiceLibraries(); }};
}

void SetKibApplicationMessageHandler(TKibApplicationMessageHandler handler) {
    gApplicationMessageHandler = std::move(handler);
}

HWND KibApplicationWindow() {
    return gApplicationWindow;
}

// Trace and splash

void SetKibObjectTrace(TKibObjectTrace trace) {
    gTrace = std::move(trace);
}

void KibTraceObject(const QString& event, const QString& className) {
    if (gTrace)
        gTrace(event, className);
}

int SplashPercent(int step) {
    return static_cast<int>(std::lround(step * 100.0 / kKibSplashTotalSteps));
}

void SetKibSplashObserver(TKibSplashObserver observer) {
    gSplashObserver = std::move(observer);
}

void ShowSplashProgress(const QString& text) {
    ++gSplashSteps;
    const int percent = SplashPercent(gSplashSteps);
    const QString line = ResourceText("(%1%) Loading %2...").arg(percent).arg(text);
    if (TfrmKibSplash* splash = TfrmKibSplash::Instance())
        splash->SetProgressText(line);
    if (gSplashObserver)
        gSplashObserver(gSplashSteps, percent, line);
}

int SplashStepCount() {
    return gSplashSteps;
}
void ResetSplashStepCount() {
    gSplashSteps = 0;
}

void RequestApplicationTerminate() {
    gTerminateRequested = true;
    QCoreApplication::quit();
}

bool ApplicationTerminateRequested() {
    return gTerminateRequested;
}

// TKibCreationList

TKibCreationList::TKibCreationList(std::vector<TKibCreationEntry> entries)
    : entries_(std::move(entries)) {}

TKibCreationList::~TKibCreationList() {
    FreeAll();
}

void TKibCreationList::CreateAll(const std::function<void(const TKibCreationEntry&)>& step) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const TKibCreationEntry& entry = entries_[i];
        if (step)
            step(entry);
        if (!entry.Create || (entry.Exists && entry.Exists()))
            continue;
        entry.Create();
        created_.push_back(i);
        KibTraceObject(QStringLiteral("create"), entry.ClassName);
    }
}

void TKibCreationList::FreeAll() {
    while (!created_.empty()) {
        const TKibCreationEntry& entry = entries_[created_.back()];
        created_.pop_back();
        KibTraceObject(QStringLiteral("free"), entry.ClassName);
        if (entry.Free)
            entry.Free();
    }
}

std::vector<TKibCreationEntry> KibGlobalObjectEntries(const QString& exeName) {
    std::vector<TKibCreationEntry> entries;
    entries.push_back(Entry(
        "TKibAppPathController", KibAppPathController,
        [exeName] { SetKibAppPathController(std::make_unique<TKibAppPathController>(exeName)); },
        [](std::nullptr_t) { SetKibAppPathController(nullptr); }));
    entries.push_back(Entry(
        "TJovFileStorage", JovFileStorage,
        [] { SetJovFileStorage(std::make_unique<TJovFileStorage>()); },
        [](std::nullptr_t) { SetJovFileStorage(nullptr); }));
    entries.push_back(Entry(
        "TKibAppVersionController", KibAppVersionController,
        [] {
            SetKibAppVersionController(MakeInterfaced<TKibAppVersionController>());
            KibAppVersionController()->CheckVersion();
        },
        [](std::nullptr_t) { SetKibAppVersionController(nullptr); }));
    entries.push_back(Entry(
        "TJebGlimmora", JebGlimmora, [] { SetJebGlimmora(std::make_unique<TJebGlimmora>()); },
        [](std::nullptr_t) { SetJebGlimmora(nullptr); }));
    // The areas above the core fill their places from the composition layer.
    for (const char* name : {"TKibScheduler", "TKibThreadPrint", "TdmTavrickDB", "", "TdmImages"})
        entries.push_back(Empty(name));
    entries.push_back(Entry(
        "TdmApplicationMain", dmApplicationMain,
        [] {
            SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
            // A handler set before start-up still gets what the module leaves unhandled.
            TKibApplicationMessageHandler earlier = gApplicationMessageHandler;
            dmApplicationMain()->InstallApplicationHooks();
            if (earlier && gApplicationMessageHandler)
                gApplicationMessageHandler = [module = gApplicationMessageHandler, earlier](
                                                 UINT msg, WPARAM wParam, LPARAM lParam) {
                    return module(msg, wParam, lParam) || earlier(msg, wParam, lParam);
                };
        },
        [](std::nullptr_t) { SetdmApplicationMain(nullptr); }));
    for (const char* name : {"TdmOptions",
                             "TdmIcons",
                             "TdmCommon",
                             "",
                             "TdmArticleMonthViewMode",
                             "TdmArticle",
                             "TdmBloggingDB",
                             "TdmBlogPostMaintenance",
                             "TdmBlogListProfile",
                             "TdmMyArticle",
                             "TdmImageUploadMethod",
                             "TKibBlogTaskController",
                             "TdmTemplate",
                             "TdmLocation",
                             "TdmFileType",
                             "TdmPhotoAlbum",
                             "TdmToDoTask",
                             "TdmBlogPostSetup",
                             "TdmMediaLibrary",
                             "",
                             "TdmFTPAccounts",
                             "TdmTrackPingURL",
                             "TdmMainFormControl",
                             "TdmMainFunction",
                             "TdmArticleManagerUtils",
                             "TdmMicroBlogAccount",
                             "TdmArticleStatusView",
                             "TdmArticleCategory",
                             "TdmBlogListCategory",
                             "TdmArticleTag",
                             "TdmBlogTemplate",
                             "TdmNoteStatus",
                             "TdmNoteTag",
                             "TdmPhotoTag",
                             "TdmMicroBlogList",
                             "TJovMyArticles",
                             "TJovMyPhotos",
                             "TJovMyNotes",
                             "TJovMyScheduler",
                             "TdmPingProvider",
                             "TdmRoTaskManager",
                             "TdmSchedulerResource"})
        entries.push_back(Empty(name));
    // Last, because the main window it creates uses everything above.
    entries.push_back(Entry(
        "TfrmKibDummyMain", KibDummyMain,
        [] { SetKibDummyMain(std::make_unique<TfrmKibDummyMain>()); },
        [](std::nullptr_t) { SetKibDummyMain(nullptr); }));
    return entries;
}

// TKibProgram

TKibProgram::TKibProgram(TKibStartupOptions options) : options_(std::move(options)) {}

TKibProgram::~TKibProgram() {
    ShutDown();
}

bool TKibProgram::StartUp() {
    applicationWindow_ =
        std::make_unique<TMessageWindow>([](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (gApplicationMessageHandler)
                (void)gApplicationMessageHandler(msg, wParam, lParam);
            return 0;
        });
    gApplicationWindow = applicationWindow_->Handle();
    guard_ = std::make_unique<TKibLibSys>(options_.InstanceName, gApplicationWindow);
    if (guard_->IsSecondInstance())
        return false;
    try {
        QCoreApplication::setApplicationName(QStringLiteral("Tesmar Pennolo"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Tesmar Pennolo"));
        librariesLoaded_ = true;
        if (options_.Libraries.Load)
            options_.Libraries.Load(kKibImageLibrary);
        if (options_.ShowSplash)
            TfrmKibSplash::ShowSplash();
        struct TSplashCloser {
            ~TSplashCloser() { TfrmKibSplash::HideSplash(); }
        } splashCloser;
        LoadServiceLibraries();
        ShowSplashProgress(ResourceText("resources"));
        ShowSplashProgress(ResourceText("application"));
        CreateGlobalObjects();
    } catch (...) {
        ShutDown();
        throw;
    }
    return true;
}

void TKibProgram::LoadServiceLibraries() {
    for (const QString& library : KibServiceLibraries()) {
        if (options_.Libraries.Load)
            options_.Libraries.Load(library);
        ShowSplashProgress(library);
    }
}

void TKibProgram::CreateGlobalObjects() {
    objects_ = std::make_unique<TKibCreationList>(KibGlobalObjectEntries(options_.ExeName));
    objects_->CreateAll(
        [](const TKibCreationEntry&) { ShowSplashProgress(ResourceText("application")); });
}

void TKibProgram::ShutDown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    FreeMainWindow();
    objects_.reset();
    guard_.reset();
    gApplicationWindow = 0;
    applicationWindow_.reset();
    if (librariesLoaded_ && options_.Libraries.FreeAll)
        options_.Libraries.FreeAll();
    librariesLoaded_ = false;
}

QString KibUsageText() {
    return QStringLiteral(
        "Usage: tarnwick [store-file [password]]\n"
        "       tarnwick --help | --version\n"
        "\n"
        "Opens the store file (a journal, *.jov) and signs in to it. Without a file\n"
        "the load-database window opens, with the last store or a new first one.\n"
        "\n"
        "  store-file  the journal to open\n"
        "  password    its password; the environment variable TARNWICK_DB_PASSWORD\n"
        "              gives it instead, so that it does not show in the process list\n"
        "  --help      show this text and exit\n"
        "  --version   show the version and exit\n");
}

void RunKibDataModuleReloads() {
    for (const char* name : kRegisteredReloadOrder) {
        for (const auto& [className, reload] : RegisteredReloads()) {
            if (className == QLatin1String(name) && reload)
                reload();
        }
    }
}
