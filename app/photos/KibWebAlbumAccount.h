#pragma once

class IKibPhotoHost;
class QWidget;

// True when a web album account exists; otherwise offers its set-up and
// answers whether the set-up made one, so a share can go on.
[[nodiscard]] bool EnsureWebAlbumAccount(IKibPhotoHost& host, QWidget* owner);
