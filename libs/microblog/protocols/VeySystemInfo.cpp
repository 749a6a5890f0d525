#include "VeySystemInfo.h"

#include "Exception.h"
#include "HolvaneIntf.h"
#include "KibLibraryGetters.h"

namespace {
constexpr uint8_t ClosingState = 4;
}  // namespace

TVeySystemInfo::TVeySystemInfo() {
    GetSystemService(service_);
    if (!service_)
        throw Exception(QStringLiteral("Holvane.dll cannot be loaded."));
}

TVeySystemInfo::~TVeySystemInfo() {
    BeginClosing();
}

uint8_t TVeySystemInfo::GetServiceState() {
    return closing_ ? ClosingState : service_->GetHostKind();
}

int32_t TVeySystemInfo::NewTaskID() {
    return closing_ ? 0 : service_->CreateUniqueID();
}

void TVeySystemInfo::NewGuidText(QString& text) {
    text.clear();
    if (!closing_)
        service_->NewGuidText(true, text);
}
