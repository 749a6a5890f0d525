#include "KibAppVersionController.h"

#include "KibAppPathController.h"
#include "KibRegistry.h"

#include <QFile>

namespace {

const QString kKey = QStringLiteral("\\Software\\Tesmar\\Pennolo");
const QString kValue = QStringLiteral("AppUIVersion");

IPtr<TKibAppVersionController> gController;

}  // namespace

int32_t TKibAppVersionController::ReadUIVersion() const {
    int32_t value = 0;
    return KibRegistry::ReadInteger(kKey, kValue, value) ? value : 0;
}

void TKibAppVersionController::WriteUIVersion(int32_t value) {
    (void)KibRegistry::WriteInteger(kKey, kValue, value);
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
