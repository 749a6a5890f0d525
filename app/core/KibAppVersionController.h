#pragma once

#include "Interfaces.h"

#include <cstdint>
#include <memory>

class TJebRegEdit;

struct IKibAppVersionController : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{2501F40C-DA84-4F50-9490-5207ACE562B0}");
    virtual void CheckVersion() = 0;
};

// Keeps the user-interface version in the registry and drops the settings
// that an older user interface left behind.
class TKibAppVersionController final : public TInterfacedObjectOf<IKibAppVersionController> {
public:
    static constexpr int32_t CurrentUIVersion = 1;

    TKibAppVersionController();
    ~TKibAppVersionController() override;

    void CheckVersion() override;
    [[nodiscard]] int32_t ReadUIVersion() const;
    void WriteUIVersion(int32_t value);
    [[nodiscard]] int32_t StoredVersion() const { return storedVersion_; }

private:
    int32_t storedVersion_ = 0;
    std::unique_ptr<TJebRegEdit> registry_;
};

// The program-wide instance, held by the creation list.
[[nodiscard]] TKibAppVersionController* KibAppVersionController();
void SetKibAppVersionController(IPtr<TKibAppVersionController> controller);
