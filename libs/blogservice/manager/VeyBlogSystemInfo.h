#pragma once

#include "DateTime.h"
#include "Interfaces.h"

#include <QString>
#include <cstdint>

struct IHolvane;

// The blog library's one path to the system service. Holds no state but the
// service reference and takes no lock: the service is safe from any thread.
class TVeySystemInfo {
public:
    // Binds the loaded system service; raises when it cannot be bound.
    TVeySystemInfo();
    explicit TVeySystemInfo(IPtr<IHolvane> service);
    ~TVeySystemInfo();
    TVeySystemInfo(const TVeySystemInfo&) = delete;
    TVeySystemInfo& operator=(const TVeySystemInfo&) = delete;

    [[nodiscard]] uint8_t GetHostKind();
    void CreateUniqueTempFolder(const QString& baseFolder, QString& folder);
    // The local zone's offset from UTC as a fraction of a day; 0 when the
    // zone cannot be read.
    [[nodiscard]] TDateTime GetTimeZoneOffset();
    void CreateTempFolderInWork(QString& folder);
    void GetTempWorkFolder(QString& folder);
    void GetTextSHA1(const QString& text, QString& digest);
    bool RemoveFolder(const QString& folder);
    [[nodiscard]] int32_t NewTaskID();
    void NewGuidText(QString& text);

private:
    IPtr<IHolvane> service_;
};
