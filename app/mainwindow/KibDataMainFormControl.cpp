/*
 * Creates the photo actions of the main window and runs the add-photo wizard when the new-photo
 * action is triggered. The wizard is a function kept apart from the module, so it can be supplied
 * before or after the module exists; the action is enabled to match in both cases.
 */
#include "KibDataMainFormControl.h"

#include "KibWaitCursor.h"

#include <QAction>
#include <QCoreApplication>

namespace {

std::unique_ptr<TdmMainFormControl> gModule;

std::function<void(int)>& AddPhotoWizard() {
    static std::function<void(int)> run;
    return run;
}

}  // namespace

TdmMainFormControl* dmMainFormControl() {
    return gModule.get();
}

void SetdmMainFormControl(std::unique_ptr<TdmMainFormControl> module) {
    // Destroys the module held before, together with its actions.
    gModule = std::move(module);
}

void TdmMainFormControl::SetAddPhotoWizard(std::function<void(int mode)> run) {
    AddPhotoWizard() = std::move(run);
    if (gModule)
        gModule->acNewPhoto->setEnabled(bool(AddPhotoWizard()));
}

TdmMainFormControl::TdmMainFormControl() {
    setObjectName(QStringLiteral("dmMainFormControl"));
    const auto make = [this](const char* name, const char* caption) {
        auto* action =
            new QAction(QCoreApplication::translate("TdmMainFormControl", caption), this);
        // The object name is the key by which Action finds the command; an unknown name gives null
        // there.
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    acNewPhotoGroup = make("acNewPhotoGroup", "&New Album");
    acDeletePhotoGroup = make("acDeletePhotoGroup", "&Delete Album");
    acRenamePhotoGroup = make("acRenamePhotoGroup", "&Rename Album");
    acNewPhoto = make("acNewPhoto", "New &Photo");
    acDeletePhoto = make("acDeletePhoto", "Delete Photo");
    acViewPhoto = make("acViewPhoto", "View Photo");
    acDeleteFavouriteAlbum = make("acDeleteFavouriteAlbum", "Delete Favourite Album");
    acAddAlbumToFavourite = make("acAddAlbumToFavourite", "Add Album To Favourite");
    acNewPhoto->setEnabled(bool(AddPhotoWizard()));
    connect(acNewPhoto, &QAction::triggered, this, [this] { acNewPhotoExecute(); });
}

TdmMainFormControl::~TdmMainFormControl() = default;

QAction* TdmMainFormControl::Action(const QString& name) const {
    return findChild<QAction*>(name);
}

void TdmMainFormControl::acNewPhotoExecute() {
    // Runs a copy, so that a wizard replaced by SetAddPhotoWizard during the call is not destroyed
    // while it runs.
    const std::function<void(int)> run = AddPhotoWizard();
    if (!run)
        return;
    // The cursor comes back also when the wizard fails.
    const TKibWaitCursor wait;
    run(0);
}
