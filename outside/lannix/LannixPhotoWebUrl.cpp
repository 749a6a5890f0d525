// The web address of a photo's copy, for inserting a web-album photo.

#include "FbDatabase.h"
#include "LannixOnlineStorage.h"

void TLannixOnlineStorage::GetPhotoWebUrl(int32_t PhotoId, int32_t AlbumId, int32_t UploadMethod,
                                          QString& Url, TJovExecResultRec& Result) {
    QString found;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select first 1 CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO where CVKDWP_CVKDP_ID = "
            ":PHOTO and CVKDWP_ALBUM_ID = :ALBUM and CVKDWP_UPLOAD_METHOD = :METHOD order by "
            "CVKDWP_ID"));
        q.SetParam(QStringLiteral("PHOTO"), PhotoId);
        q.SetParam(QStringLiteral("ALBUM"), AlbumId);
        q.SetParam(QStringLiteral("METHOD"), UploadMethod);
        q.Open();
        if (!q.Eof())
            found = q.Field(0).toString();
    });
    Url = Result.Result == 0 ? found : QString();
}
