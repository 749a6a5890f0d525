#pragma once

#include "DataSet.h"

#include <memory>

// The stored trackback ping addresses.
class TdmTrackPingURL {
public:
    // Reads them again; called after each database open. Database errors raise.
    void LoadUrls();

    TClientDataSet cdsTrackbackPing{QStringLiteral("cdsTrackbackPing")};
    TClientDataSet cdsTrackbackPingClone{QStringLiteral("cdsTrackbackPingClone")};
};

[[nodiscard]] TdmTrackPingURL* dmTrackPingURL();
void SetdmTrackPingURL(std::unique_ptr<TdmTrackPingURL> module);
