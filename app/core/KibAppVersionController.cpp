#include "KibAppVersionController.h"

#include "CoreLog.h"
#include "JebRegEdit.h"
#include "KibAppPathController.h"

#include <QFile>

namespace {

const QString kKey = QStringLiteral("\\Software\\Tesmar\\Pennolo");
const QString kValue = QStringLiteral("AppUIVersion");

IPtr<TKibAppVersionController> gController;

}  // namespace

TKibAppVersionController::TKibAppVersionController() : registry_(std::make_unique<TJebRegEdit>()) {}

TKibAppVersionController::~TKibAppVersionController() = default;

int32_t TKibAppVersionController::ReadUIVersion() const {
    int32_t value = 0;
    try {
        return registry_->ReadInteger(HKEY_CURRENT_USER, kKey, kValue, value) ? value : 0;
    } catch (const ERegistryException& e) {
        // A value of another type counts as none.
        qCDebug(lcCore) << "stored interface version unreadable:" << e.what();
        return 0;
    }
}

void TKibAppVersionController::WriteUIVersion(int32_t value) {
    try {
        (void)registry_->WriteInteger(HKEY_CURRENT_USER, kKey, kValue, value);
    } catch (const ERegistryException& e) {
        // An unwritable store leaves the check to the next start.
        qCWarning(lcCore) << "interface version not stored:" << e.what();
    }
}

void TKibAppVersionController::CheckVersion() {
    storedVersion_ = ReadUIVersion();
    if (storedVersion_ > 0)
        return;
    // Only the step of version 0 has work: the article grid layout changed.
    if (TKibAppPathController* paths = KibAppPathController()) {
        const QString gridFile = paths->GetArticleGridFile();
        if (QFile::exists(gridFile))
            QFile::remove(gridFile);
    }
    WriteUIVersion(CurrentUIVersion);
}

TKibAppVersionController* KibAppVersionController() {
    return gController.get();
}

void SetKibAppVersionController(IPtr<TKibAppVersionController> controller) {
    IPtr<TKibAppVersionController> old = std::exchange(gController, nullptr);
    old = nullptr;
    gController = std::move(controller);
}
