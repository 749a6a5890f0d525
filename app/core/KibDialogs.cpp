#include "KibDialogs.h"

#include "HolvaneIntf.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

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

QString FolderWithSeparator(const QString& file) {
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

}  // namespace

QString KibFilterText(const TJovFileFilterItemArray& filters) {
    QStringList items;
    for (const TJovFileFilterItemRec& item : filters)
        items << QStringLiteral("%1 (%2)|%2").arg(item.Description, item.Mask);
    return items.join(QLatin1Char('|'));
}

void SetKibFileDialogHook(TKibFileDialogHook hook) {
    Hook() = std::move(hook);
}

bool TKibOpenDialog::Run(uint8_t kind, const QString& title, bool many, QStringList& files) {
    TJovWinBrowseDialogSettingsRec* settings = SettingsOf(kind);
    TKibFileDialogRequest request{title, KibFilterText(settings->Filters), settings->Folder,
                                  settings->DefaultExt, many};
    files.clear();
    bool confirmed = false;
    if (Hook()) {
        confirmed = Hook()(request, files);
    } else {
        QFileDialog dialog(QApplication::activeWindow(), title, settings->Folder,
                           QtFilter(settings->Filters));
        dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        QString ext = settings->DefaultExt;
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
        confirmed = dialog.exec() == QDialog::Accepted;
        if (confirmed)
            files = dialog.selectedFiles();
    }
    if (!confirmed || files.isEmpty())
        return false;
    settings->Folder = FolderWithSeparator(files.first());
    return true;
}

bool TKibOpenDialog::ExecuteOpen(uint8_t kind, const QString& title, QString& fileName,
                                 const QString&) {
    QStringList files;
    if (!Run(kind, title, false, files))
        return false;
    fileName = files.first();
    return true;
}

bool TKibOpenDialog::ExecuteOpenMany(uint8_t kind, const QString& title, QStringList* files,
                                     const QString&) {
    if (!files)
        return false;
    QStringList chosen;
    if (!Run(kind, title, true, chosen))
        return false;
    *files = chosen;
    return true;
}

TKibDialogs::TKibDialogs(IPtr<IHolvane> system) : system_(std::move(system)) {
    if (!system_)
        GetSystemService(system_);
    if (system_ && system_->GetOSVersionKind() == 7)
        openDialog_ = MakeInterfaced<TKibVistaOpenDialog>();
    else
        openDialog_ = MakeInterfaced<TKibOpenDialog>();
    QString pictures;
    QString database;
    QString documents;
    if (system_) {
        system_->GetPicturesFolder(pictures);
        system_->GetDatabaseFolder(database);
        system_->GetDocumentsFolder(documents);
    }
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

TKibDialogs::~TKibDialogs() = default;

void TKibDialogs::GetOpenDialog(IPtr<IKibOpenDialog>& dialog) {
    dialog = openDialog_;
}

TKibLibDlg* TKibDialogs::GetMessageDialog() {
    return messageDialog_.get();
}
