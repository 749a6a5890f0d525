#pragma once

// The micro-blog manager's task ids and unique names, from the process-wide
// system service. No lock: the service is safe from any thread. From the
// start of destruction every answer is neutral (state 4, id 0, empty name),
// so a task thread still running at shut-down never reaches the service.

#include "Interfaces.h"

#include <QString>
#include <atomic>
#include <cstdint>

struct IHolvane;

class TVeySystemInfo {
public:
    // Binds the loaded system service; raises when Holvane is not loaded.
    TVeySystemInfo();
    ~TVeySystemInfo();
    TVeySystemInfo(const TVeySystemInfo&) = delete;
    TVeySystemInfo& operator=(const TVeySystemInfo&) = delete;

    [[nodiscard]] uint8_t GetServiceState();
    [[nodiscard]] int32_t NewTaskID();
    void NewGuidText(QString& text);
    // The first step of destruction; the service reference lives on until
    // the object goes, so an answer under way still has it.
    void BeginClosing() { closing_ = true; }

private:
    std::atomic<bool> closing_{false};
    IPtr<IHolvane> service_;
};
