/*
 * Brings the process-wide state of a test program back to a known point between cases. A baseline
 * of environment variables and the code page is taken before main and can be taken again later. A
 * listener runs the reset after each case: it empties the module slots, then the hooks, then
 * restores the baseline. The settings root object handles its own variable and slots for a
 * narrower scope, within a case.
 */
#include "TestProgramState.h"

#include "CodePage.h"
#include "JebGlimmora.h"
#include "JovFileStorage.h"
#include "JovOptionFrames.h"
#include "KibAppPathController.h"
#include "KibAppVersionController.h"
#include "KibDataArticle.h"
#include "KibDataArticleCategory.h"
#include "KibDataArticleMonthView.h"
#include "KibDataArticleStatusView.h"
#include "KibDataArticleTag.h"
#include "KibDataBloggingDB.h"
#include "KibDataFTPAccounts.h"
#include "KibDataFileType.h"
#include "KibDataMainFunction.h"
#include "KibDataMyArticle.h"
#include "KibDataOptions.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoTag.h"
#include "KibDataPingProvider.h"
#include "KibDataResourceManager.h"
#include "KibDataTavrickDB.h"
#include "KibDataToDoTask.h"
#include "KibDialogs.h"
#include "KibDlgCaptchaAuthentication.h"
#include "KibDlgRename.h"
#include "KibDummyMain.h"
#include "KibLibDlg.h"
#include "KibLoadDatabaseFlow.h"
#include "KibProgram.h"
#include "KibWizardProxySetup.h"
#include "dmApplicationMain.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <array>
#include <optional>

namespace {

// The index here is also the index into TBaseline::Values, whose size follows this array, so a new
// name needs no other change.
constexpr std::array kVariables = {
    "HOME",
    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",
    "XDG_CACHE_HOME",
    "XDG_RUNTIME_DIR",
    "XDG_DOCUMENTS_DIR",
    "TMPDIR",
    "TARNWICK_SETTINGS_ROOT",
    "TARNWICK_DB_PASSWORD",
    "TARNWICK_CODEPAGE",
};

struct TBaseline {
    // An empty optional means the variable was not set, which differs from set to an empty string.
    // If TMPDIR was unset at the start and a case sets it, Restore removes it again.
    std::array<std::optional<QByteArray>, kVariables.size()> Values;
    int CodePage = 0;

    void Take() {
        for (size_t i = 0; i < kVariables.size(); ++i)
            Values[i] = qEnvironmentVariableIsSet(kVariables[i])
                            ? std::optional<QByteArray>(qgetenv(kVariables[i]))
                            : std::nullopt;
        CodePage = SystemCodePage();
    }
    void Restore() const {
        for (size_t i = 0; i < kVariables.size(); ++i) {
            if (Values[i])
                qputenv(kVariables[i], *Values[i]);
            else
                qunsetenv(kVariables[i]);
        }
        SetSystemCodePage(CodePage);
    }
};

// Built on first use, so a static initializer in another unit that calls it still gets a filled
// baseline.
TBaseline& Baseline() {
    static TBaseline baseline = [] {
        TBaseline b;
        b.Take();
        return b;
    }();
    return baseline;
}

// Taken before main, before any case changes the environment.
[[maybe_unused]] const TBaseline& gStartBaseline = Baseline();

void EmptyModuleSlots() {
    // Users of the store first, the store module last: each module reaches
    // the store through its slot while it goes.
    SetJebGlimmora(nullptr);
    SetKibDummyMain(nullptr);
    // The navigation modules were made last and read the others.
    SetdmArticleStatusView(nullptr);
    SetdmResourceManager(nullptr);
    SetdmPhotoTag(nullptr);
    SetdmArticleTag(nullptr);
    SetdmArticleCategory(nullptr);
    SetdmApplicationMain(nullptr);
    SetdmMainFunction(nullptr);
    SetdmPhotoAlbum(nullptr);
    SetdmMyArticle(nullptr);
    SetdmBloggingDB(nullptr);
    SetdmArticleMonthViewMode(nullptr);
    SetdmArticle(nullptr);
    SetdmToDoTask(nullptr);
    SetdmPingProvider(nullptr);
    SetdmFTPAccounts(nullptr);
    SetdmFileType(nullptr);
    SetdmCommon(nullptr);
    SetdmOptions(nullptr);
    SetdmTavrickDB(nullptr);
    // A module made outside its slot leaves the task layer bound.
    LannixRoot() = nullptr;
    DatabaseToken() = TJovDBAuthenticateToken();
    SetJovFileStorage(nullptr);
    SetKibAppPathController(nullptr);
    SetKibAppVersionController(nullptr);
}

void EmptyHooks() {
    SetKibMessageAnswerHook({});
    SetKibFileDialogHook({});
    SetKibRenameNameExists({});
    ClearKibRegistrations();
    SetKibProxyServerProvider({});
    SetKibTokenCaptchaRegistrar({});
    SetKibSplashObserver({});
    SetKibObjectTrace({});
    SetKibApplicationMessageHandler({});
    SetArticleManagerTokenReceiver({});
    SetShownTagProvidersSource({});
    SetShownPingProvidersSource({});
    JovOptionHooks() = {};
    SetKibRememberedPasswordHooks({});
}

class TResetAfterEveryCase : public ::testing::EmptyTestEventListener {
public:
    // GoogleTest calls this once the fixture has been torn down and destroyed, so fixture members
    // can still use the slots in their destructors.
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProgramState(); }
};

}  // namespace

void ResetProgramStateAfterEveryCase() {
    static bool installed = false;
    if (installed)
        return;
    // A second call would otherwise append a second listener and run the reset twice per case.
    // GoogleTest owns the appended listener and deletes it.
    installed = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new TResetAfterEveryCase);
}

// Later resets return to the values of this moment, not those from before main. Slots and hooks
// are not part of it: they are still emptied.
void KeepProgramStateBaseline() {
    Baseline().Take();
}

// Modules go first, while the hooks and the environment of the case are still in place for their
// destructors.
void ResetProgramState() {
    EmptyModuleSlots();
    EmptyHooks();
    Baseline().Restore();
}

// The variable is set before the path controller is made, and the storage comes after the
// controller.
TTestSettingsRoot::TTestSettingsRoot(const QString& root, TFiles files, const QString& exeName) {
    if (qEnvironmentVariableIsSet("TARNWICK_SETTINGS_ROOT"))
        previous_ = qgetenv("TARNWICK_SETTINGS_ROOT");
    qputenv("TARNWICK_SETTINGS_ROOT", root.toUtf8());
    SetKibAppPathController(
        std::make_unique<TKibAppPathController>(exeName, CreateLocalFolderSource()));
    if (files == TFiles::Storage)
        SetJovFileStorage(std::make_unique<TJovFileStorage>());
}

// The slots end up empty, not with their earlier contents; only the variable gets its previous
// value back. With nested objects, the outer one is therefore left without its controller once the
// inner one ends.
TTestSettingsRoot::~TTestSettingsRoot() {
    SetJovFileStorage(nullptr);
    SetKibAppPathController(nullptr);
    if (previous_)
        qputenv("TARNWICK_SETTINGS_ROOT", *previous_);
    else
        qunsetenv("TARNWICK_SETTINGS_ROOT");
}
