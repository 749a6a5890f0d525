#pragma once

#include <cstdint>

// What the web album view asks of the account wizards, which stand above the
// photo area. Each runs its wizard modally on the UI thread and returns when
// it closes; a wizard shows its own failures, so no call reports one.
class IKibWebAlbumSetup {
public:
    // A new account on a photo service.
    virtual void AddWebAlbumAccount() = 0;
    // The settings of the photo service account (an album node of kind 3).
    virtual void ConfigureWebAlbumAccount(int32_t accountId) = 0;
    // The settings of the online storage account (an album node of kind 7).
    virtual void ConfigureOnlineStorage(int32_t accountId) = 0;
    // The account's albums read again from its service.
    virtual void RefreshWebAlbumAccount(int32_t accountId) = 0;

protected:
    ~IKibWebAlbumSetup() = default;
};
