#include "LannixOnlineStorage.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixPhotoIntf.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

void TLannix::GetOnlineStorage(ILannixOnlineStorage** result) {
    const auto session = Session();
    HandOutDomain<ILannixOnlineStorage>(
        session ? MakeInterfaced<TLannixOnlineStorage>(session) : nullptr, result);
}

void TLannixOnlineStorage::ExportWebPicture(const QString& Key, const QString& Folder,
                                            TJovExecResultRec& Result, QString& File) {
    File.clear();
    // The key names the file, so only a digest is taken.
    static const QRegularExpression digest(QStringLiteral("^[0-9A-Fa-f]{40}$"));
    if (!digest.match(Key).hasMatch() || Folder.isEmpty())
        return;
    QString written;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "select CVKDP_ORIGINAL, CVKDFT_FILE_EXT from JEB_VKD_PHOTO left join "
                "JEB_VKD_FILE_TYPE on CVKDFT_ID = CVKDP_CVKDFT_ID where CVKDP_ORIGIN = :ORIGIN and "
                "CVKDP_NAME = :KEY"),
            {{"ORIGIN", static_cast<int>(kPhotoOriginWebPicture)}, {"KEY", Key}});
        if (q.Eof())
            return;
        const QByteArray picture = q.Field(0).toByteArray();
        if (picture.isEmpty())
            return;
        QString extension = q.Field(1).toString().toLower();
        if (extension.startsWith(u'.'))
            extension.remove(0, 1);
        const QDir folder(Folder);
        if (!folder.mkpath(QStringLiteral(".")))
            throw ELannixError(QStringLiteral("Cannot create the folder %1.").arg(Folder));
        const QString path =
            folder.filePath(extension.isEmpty() ? Key : Key + QLatin1Char('.') + extension);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size() ||
            !file.commit())
            throw ELannixError(QStringLiteral("Cannot write the file %1.").arg(path));
        written = path;
    });
    if (Result.Result == 0)
        File = written;
}
