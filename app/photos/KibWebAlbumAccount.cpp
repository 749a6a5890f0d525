#include "KibWebAlbumAccount.h"

#include "IKibPhotoHost.h"

#include "KibLibDlg.h"

bool EnsureWebAlbumAccount(IKibPhotoHost& host, QWidget* owner) {
    if (host.HasConfiguredWebAlbum())
        return true;
    if (AskYesNo(QStringLiteral("You have not yet set up your web album account. Do you want to "
                                "set up now?"),
                 owner) != 6)
        return false;
    host.SetUpWebAlbum(owner);
    return host.HasConfiguredWebAlbum();
}
