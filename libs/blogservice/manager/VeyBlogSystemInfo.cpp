#include "VeyBlogSystemInfo.h"

#include "Exception.h"
#include "HolvaneIntf.h"
#include "KibLibraryGetters.h"

#include <cstdlib>

TVeySystemInfo::TVeySystemInfo() {
    GetSystemService(service_);
    if (!service_)
        throw Exception(QStringLiteral("The system service is not available"));
}

TVeySystemInfo::TVeySystemInfo(IPtr<IHolvane> service) : service_(std::move(service)) {
    if (!service_)
        throw Exception(QStringLiteral("The system service is not available"));
}

TVeySystemInfo::~TVeySystemInfo() = default;

uint8_t TVeySystemInfo::GetHostKind() {
    return service_->GetHostKind();
}

void TVeySystemInfo::CreateUniqueTempFolder(const QString& baseFolder, QString& folder) {
    service_->CreateUniqueTempFolder(baseFolder, folder);
}

TDateTime TVeySystemInfo::GetTimeZoneOffset() {
    TJebTimeZoneRec zone;
    if (!service_->GetTimeZone(zone))
        return 0;
    const int hours = std::abs(zone.Bias / 60);
    const int minutes = std::abs(zone.Bias % 60);
    const TDateTime offset = (hours * 60 + minutes) / (24.0 * 60.0);
    return zone.Bias < 0 ? -offset : offset;
}

void TVeySystemInfo::CreateTempFolderInWork(QString& folder) {
    QString work;
    service_->GetTempWorkFolder(work);
    service_->CreateUniqueTempFolder(work, folder);
}

void TVeySystemInfo::GetTempWorkFolder(QString& folder) {
    service_->GetTempWorkFolder(folder);
}

void TVeySystemInfo::GetTextSHA1(const QString& text, QString& digest) {
    // Flag 0: the digest of the text's system-code-page bytes.
    service_->GetTextSHA1(text, false, digest);
}

bool TVeySystemInfo::RemoveFolder(const QString& folder) {
    return service_->RemoveFolder(folder);
}

int32_t TVeySystemInfo::NewTaskID() {
    return service_->CreateUniqueID();
}

void TVeySystemInfo::NewGuidText(QString& text) {
    service_->NewGuidText(true, text);
}
