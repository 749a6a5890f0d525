/*
 * Loads the stored trackback addresses into a client data set and holds the one shared module that
 * owns it; the accessor gives null until a module has been handed over.
 */
#include "KibDataTrackPingURL.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "JebLibData.h"
#include "KibDataTavrickDB.h"

namespace {

std::unique_ptr<TdmTrackPingURL>& Slot() {
    static std::unique_ptr<TdmTrackPingURL> module;
    return module;
}

}  // namespace

void TdmTrackPingURL::LoadUrls() {
    // Controls stay off while the rows change, and both the catch block and the normal end switch
    // them on again, so a failed load does not leave them off.
    cdsTrackbackPing.DisableControls();
    try {
        cdsTrackbackPing.Close();
        if (!dmTavrickDB())
            throw Exception(QStringLiteral("The database is not open."));
        TFbQuery query(dmTavrickDB()->Connection());
        if (OpenSQLQuery(query,
                         QStringLiteral("select cast(CVKDTPU_ID as Integer) as CVKDTPU_ID, "
                                        "CVKDTPU_URL, cast('N' as char(1)) as IsSelected from "
                                        "JEB_VKD_TRACKBACK_PING_URL")) != kOpenSQLOpened)
            throw Exception(QStringLiteral("The trackback addresses could not be read."));
        OpenDataSetFromQuery(cdsTrackbackPing, query);
        // The clone shares the rows but has its own cursor, so it is taken again after the refill.
        cdsTrackbackPingClone.CloneCursor(cdsTrackbackPing, true);
    } catch (...) {
        cdsTrackbackPing.EnableControls();
        throw;
    }
    cdsTrackbackPing.EnableControls();
}

TdmTrackPingURL* dmTrackPingURL() {
    return Slot().get();
}

void SetdmTrackPingURL(std::unique_ptr<TdmTrackPingURL> module) {
    // The module held before is destroyed here, and pointers to it go stale.
    Slot() = std::move(module);
}
