#include "KibPhotoHooks.h"

#include "KibFramePhotoReferee.h"
#include "KibLibDlg.h"

TKibPhotoHooks& KibPhotoHooks() {
    static TKibPhotoHooks hooks;
    return hooks;
}

bool EnsureWebAlbumAccount(QWidget* owner) {
    const TKibPhotoHooks& hooks = KibPhotoHooks();
    const auto configured = [&hooks] {
        return hooks.HasConfiguredWebAlbum && hooks.HasConfiguredWebAlbum();
    };
    if (configured())
        return true;
    if (AskYesNo(QStringLiteral("You have not yet set up your web album account. Do you want to "
                                "set up now?"),
                 owner) != 6 ||
        !hooks.SetUpWebAlbum)
        return false;
    hooks.SetUpWebAlbum(owner);
    return configured();
}
