#pragma once

#include "IKibWebAlbumSetup.h"

// The account wizards of a photo module made by a test: none of its tests
// opens one, so each call does nothing. One for the whole run, as the module
// it is handed may live in the program's slot until the test frees it.
class TKibNoWebAlbumSetup final : public IKibWebAlbumSetup {
public:
    void AddWebAlbumAccount() override {}
    void ConfigureWebAlbumAccount(int32_t) override {}
    void ConfigureOnlineStorage(int32_t) override {}
    void RefreshWebAlbumAccount(int32_t) override {}
};

[[nodiscard]] inline IKibWebAlbumSetup& NoWebAlbumSetup() {
    static TKibNoWebAlbumSetup setup;
    return setup;
}
