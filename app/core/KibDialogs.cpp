/*
 * Shows the open-file dialogs and keeps, for each kind of file, the folder, extension and filters
 * they start with. TKibDialogs fills these settings from the system service and hands out one
 * shared dialog object. ExecuteOpen and ExecuteOpenMany send pictures straight to Run and other
 * kinds through RunOtherKind, which the Vista variant overrides to reach Run as well. Run asks the
 * hook if one is set, else the Qt dialog, and remembers the chosen folder for the next call.
 */
#include "KibDialogs.h"

#include "CoreLog.h"
#include "HolvaneIntf.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// One hook for the whole process, returned by reference so that SetKibFileDialogHook can replace
// it. An empty function tests as false and means the real dialog.
TKibFileDialogHook& Hook() {
    static TKibFileDialogHook hook;
    return hook;
}

// The "|" filter form as the platform dialog reads it.
QString QtFilter(const TJovFileFilterItemArray& filters) {
    QStringList items;
    for (const TJovFileFilterItemRec& item : filters) {
        QString mask = item.Mask;
        mask.replace(QLatin1Char(';'), QLatin1Char(' '));
        items << QStringLiteral("%1 (%2)").arg(item.Description, mask);
    }
    return items.join(QStringLiteral(";;"));
}

// A dialog made on its own, without the program's settings, still offers
// the pictures first.
const TJovFileFilterItemArray& DefaultPictureFilters() {
    // Built on the first call, so the translated texts stay in the language active at that moment.
    static const TJovFileFilterItemArray filters = {
        {QObject::tr("Pictures"), QStringLiteral("*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.webp")},
        {QObject::tr("All Files"), QStringLiteral("*")}};
    return filters;
}

QString FolderWithSeparator(const QString& file) {
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

}  // namespace

// PNG and GIF items give "PNG (*.png)|*.png|GIF (*.gif)|*.gif". An empty list gives an empty text,
// which Run takes as a request without filters.
QString KibFilterText(const TJovFileFilterItemArray& filters) {
    QStringList items;
    for (const TJovFileFilterItemRec& item : filters)
        items << QStringLiteral("%1 (%2)|%2").arg(item.Description, item.Mask);
    return items.join(QLatin1Char('|'));
}

// Passing an empty function brings the real dialog back.
void SetKibFileDialogHook(TKibFileDialogHook hook) {
    Hook() = std::move(hook);
}

bool TKibOpenDialog::Run(uint8_t kind, TKibFileDialogRequest request, QStringList& files) {
    TJovWinBrowseDialogSettingsRec* settings = SettingsOf(kind);
    files.clear();
    bool confirmed = false;
    if (Hook()) {
        confirmed = Hook()(request, files);
    } else {
        // The dialog's filters come from the settings, not from parsing the request's "|" text;
        // that text only decides whether filters are shown. The fallback must match the one in
        // PictureRequest, so that a hook and the dialog see the same choices.
        const TJovFileFilterItemArray& filters =
            kind == KibFileKindPicture && settings->Filters.isEmpty() ? DefaultPictureFilters()
                                                                      : settings->Filters;
        QFileDialog dialog(QApplication::activeWindow(), request.Title, request.Folder,
                           request.Filter.isEmpty() ? QString() : QtFilter(filters));
        dialog.setFileMode(request.Many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        // The settings hold the extension with its dot: ".jpg" becomes "jpg", and the "." of the
        // general files becomes an empty suffix.
        QString ext = request.DefaultExt;
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
        confirmed = dialog.exec() == QDialog::Accepted;
        if (confirmed)
            files = dialog.selectedFiles();
    }
    // A confirmation without files counts as a cancel, which a hook can produce. Callers rely on
    // this when they take the first file after a true result.
    if (!confirmed || files.isEmpty())
        return false;
    // Stored only after a confirmation, so a cancel keeps the old start folder. With several files
    // the first one decides.
    settings->Folder = FolderWithSeparator(files.first());
    return true;
}

bool TKibOpenDialog::RunOtherKind(uint8_t, bool, QStringList&) {
    return false;
}

// The empty filter text makes Run show no filters even where the kind's settings have some.
bool TKibVistaOpenDialog::RunOtherKind(uint8_t kind, bool many, QStringList& files) {
    const TJovWinBrowseDialogSettingsRec* settings = SettingsOf(kind);
    return Run(kind, {QString(), QString(), settings->Folder, settings->DefaultExt, many}, files);
}

namespace {

TKibFileDialogRequest PictureRequest(const TJovWinBrowseDialogSettingsRec& pictures,
                                     const QString& title, bool many) {
    const TJovFileFilterItemArray& filters =
        pictures.Filters.isEmpty() ? DefaultPictureFilters() : pictures.Filters;
    return {title, KibFilterText(filters), pictures.Folder, pictures.DefaultExt, many};
}

}  // namespace

// fileName is written only on success, so the caller's value survives a cancel. The title reaches
// the dialog for pictures only.
bool TKibOpenDialog::ExecuteOpen(uint8_t kind, const QString& title, QString& fileName,
                                 const QString&) {
    QStringList files;
    const bool confirmed = kind == KibFileKindPicture
                               ? Run(kind, PictureRequest(*SettingsOf(kind), title, false), files)
                               : RunOtherKind(kind, false, files);
    if (!confirmed)
        return false;
    fileName = files.first();
    return true;
}

bool TKibOpenDialog::ExecuteOpenMany(uint8_t kind, const QString& title, QStringList* files,
                                     const QString&) {
    if (!files)
        return false;
    // Collected in a local list because Run clears the list it is given; the caller's list is
    // replaced only after a confirmation.
    QStringList chosen;
    const bool confirmed = kind == KibFileKindPicture
                               ? Run(kind, PictureRequest(*SettingsOf(kind), title, true), chosen)
                               : RunOtherKind(kind, true, chosen);
    if (!confirmed)
        return false;
    *files = chosen;
    return true;
}

// Binds the service first, since both the choice of dialog class and the start folders depend on
// it. A service passed in is used as it is, without a lookup.
TKibDialogs::TKibDialogs(IPtr<IHolvane> system) : system_(std::move(system)) {
    if (!system_) {
        try {
            GetSystemService(system_);
        } catch (const std::exception& e) {
            // The folders stay empty; the dialogs then start where the platform chooses.
            qCWarning(lcCore) << "file dialogs without the system service:" << e.what();
        }
    }
    // Kinds below 7 are the older Windows versions with the old dialog; this
    // platform reports none of them and gets the dialog that opens every kind.
    if (!system_ || system_->GetOSVersionKind() >= 7)
        openDialog_ = MakeInterfaced<TKibVistaOpenDialog>();
    else
        openDialog_ = MakeInterfaced<TKibOpenDialog>();
    QString pictures;
    QString database;
    QString documents;
    // Without a service the three folders stay empty strings, and the settings below are still
    // filled with extensions and filters.
    if (system_) {
        system_->GetPicturesFolder(pictures);
        system_->GetDatabaseFolder(database);
        system_->GetDocumentsFolder(documents);
    }
    // These filters replace the built-in picture defaults, which apply only while the list is
    // empty. The first item is the one the dialog offers first.
    openDialog_->SetPictureSettings({pictures,
                                     QStringLiteral(".jpg"),
                                     {{QObject::tr("Supported Picture Formats"),
                                       QStringLiteral("*.png;*.gif;*.jpg;*.jpeg;*.bmp")},
                                      {QStringLiteral("PNG"), QStringLiteral("*.png")},
                                      {QStringLiteral("GIF"), QStringLiteral("*.gif")},
                                      {QStringLiteral("JPEG"), QStringLiteral("*.jpg;*.jpeg")},
                                      {QStringLiteral("Bitmaps"), QStringLiteral("*.bmp")}}});
    openDialog_->SetDatabaseSettings({database,
                                      QStringLiteral(".jov"),
                                      {{QObject::tr("Pennolo Pennolo"), QStringLiteral("*.jov")}}});
    openDialog_->SetFileSettings(
        {documents, QStringLiteral("."), {{QObject::tr("All Files"), QStringLiteral("*.*")}}});
    messageDialog_ = std::make_unique<TKibLibDlg>();
    messageDialog_->Title = QStringLiteral("Tesmar Pennolo");
}

// Defined here, where TKibLibDlg is a complete type; the header only forward-declares it and
// unique_ptr has to delete it.
TKibDialogs::~TKibDialogs() = default;

// Every caller gets the same object, so a folder chosen through one caller is the start folder for
// the others.
void TKibDialogs::GetOpenDialog(IPtr<IKibOpenDialog>& dialog) {
    dialog = openDialog_;
}

// The object keeps ownership: callers must not delete the pointer or use it after this object is
// gone.
TKibLibDlg* TKibDialogs::GetMessageDialog() {
    return messageDialog_.get();
}
