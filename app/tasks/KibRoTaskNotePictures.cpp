#include "KibRoTaskNotePictures.h"

#include "CoreLog.h"
#include "KibAppPathController.h"
#include "KibDataTavrickDB.h"
#include "LannixRichContentIntf.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

QString PictureFolder() {
    const QString work =
        KibAppPathController() ? KibAppPathController()->GetTempWorkFolder() : QString();
    const QString folder =
        (work.isEmpty() ? QDir::tempPath() + u'/' : work) + QStringLiteral("NotePictures");
    return QDir().mkpath(folder) ? folder : QString();
}

}  // namespace

QString KibNotePictureFile(const TJovNoteInfoRec& note) {
    const auto photo = std::find_if(
        note.Pictures.cbegin(), note.Pictures.cend(), [](const TKibResourceInfoRec& p) {
            return p.RefereeType == kLannixResourcePhoto && p.RefereeId > 0;
        });
    if (photo == note.Pictures.cend())
        return QString();
    IPtr<IVeyDBTaskPhoto> photos;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetPhoto(photos.put());
    TJovPhotoInfoRec info;
    const QString folder = PictureFolder();
    if (!photos || folder.isEmpty() ||
        !photos->GetPhotoInfo(photo->RefereeId, kPhotoInfoProperties, info)) {
        qCWarning(lcCore) << "note" << note.NoteId << "goes without its photo" << photo->RefereeId;
        return QString();
    }
    // The service takes the picture's kind from the file's extension.
    const QString name =
        info.UniqueId.isEmpty() ? QString::number(photo->RefereeId) : info.UniqueId;
    const QString path = folder + u'/' + name + u'.' +
                         (info.Format.isEmpty() ? QStringLiteral("jpg") : info.Format.toLower());
    QFile file(path);
    TJovExecResultRec result;
    if (file.open(QIODevice::WriteOnly))
        photos->LoadPhotoPicture(photo->RefereeId, &file, result);
    file.close();
    if (result.Result != 0 || file.size() == 0) {
        qCWarning(lcCore) << "note" << note.NoteId << "goes without its photo" << photo->RefereeId
                          << result.Error.ErrorMessage;
        QFile::remove(path);
        return QString();
    }
    return path;
}
