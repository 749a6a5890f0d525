#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QAction;

// The photo commands of the main window. Only the new-photo command does
// something: it runs the add-photo wizard for a local photo.
class TdmMainFormControl : public QObject {
public:
    TdmMainFormControl();
    ~TdmMainFormControl() override;

    // The add-photo wizard in a mode (0: a local photo), supplied by the
    // photo part; unset, the new-photo command is disabled.
    static void SetAddPhotoWizard(std::function<void(int mode)> run);

    void acNewPhotoExecute();
    [[nodiscard]] QAction* Action(const QString& name) const;

    QAction* acNewPhotoGroup = nullptr;
    QAction* acDeletePhotoGroup = nullptr;
    QAction* acRenamePhotoGroup = nullptr;
    QAction* acNewPhoto = nullptr;
    QAction* acDeletePhoto = nullptr;
    QAction* acViewPhoto = nullptr;
    QAction* acDeleteFavouriteAlbum = nullptr;
    QAction* acAddAlbumToFavourite = nullptr;
};

[[nodiscard]] TdmMainFormControl* dmMainFormControl();
void SetdmMainFormControl(std::unique_ptr<TdmMainFormControl> module);
