// The web address of a photo's copy, for inserting a web-album photo.

#include "FbDatabase.h"
#include "LannixOnlineStorage.h"
#include "LannixQuery.h"

#include <QCryptographicHash>

namespace {

// A blog's copies are web copies of upload method 2; the content digest
// tells two copies of one photo apart (its shown size and its full size).
constexpr int kUploadMethodBlog = 2;

}  // namespace

void TLannixOnlineStorage::GetPhotoWebUrl(int32_t PhotoId, int32_t AlbumId, int32_t UploadMethod,
                                          QString& Url, TJovExecResultRec& Result) {
    QString found;
    Run(Result, [&](TFbConnection& c) {
        const auto url = FirstValue(
            c,
            QStringLiteral(
                "select first 1 CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO where CVKDWP_CVKDP_ID = "
                ":PHOTO and CVKDWP_ALBUM_ID = :ALBUM and CVKDWP_UPLOAD_METHOD = :METHOD order by "
                "CVKDWP_ID"),
            {{"PHOTO", PhotoId}, {"ALBUM", AlbumId}, {"METHOD", UploadMethod}});
        if (url)
            found = url->toString();
    });
    Url = Result.Result == 0 ? found : QString();
}

void TLannixOnlineStorage::ReadBlogPictureCopy(int32_t PhotoId, int32_t BlogListId,
                                               const QString& Digest, QString& Url,
                                               TJovExecResultRec& Result) {
    QString found;
    Run(Result, [&](TFbConnection& c) {
        const auto url = FirstValue(
            c,
            QStringLiteral(
                "select first 1 CVKDWP_PHOTO_URL from JEB_VKD_WEB_PHOTO where CVKDWP_CVKDP_ID = "
                ":PHOTO and CVKDWP_ALBUM_ID = :BLOG and CVKDWP_UPLOAD_METHOD = :METHOD and "
                "CVKDWP_PHOTO_HASH = :DIGEST order by CVKDWP_ID desc"),
            {{"PHOTO", PhotoId},
             {"BLOG", BlogListId},
             {"METHOD", kUploadMethodBlog},
             {"DIGEST", Digest}});
        if (url)
            found = url->toString();
    });
    Url = Result.Result == 0 ? found : QString();
}

void TLannixOnlineStorage::SaveBlogPictureCopy(int32_t PhotoId, int32_t BlogListId,
                                               const QString& Digest, const QString& Url,
                                               TJovExecResultRec& Result) {
    const QString urlHash = QString::fromLatin1(
        QCryptographicHash::hash(Url.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "update or insert into JEB_VKD_WEB_PHOTO (CVKDWP_CVKDP_ID, CVKDWP_ALBUM_ID, "
                "CVKDWP_PROP_ID, CVKDWP_UPLOAD_METHOD, CVKDWP_PHOTO_URL, CVKDWP_PHOTO_URL_HASH, "
                "CVKDWP_PHOTO_HASH) values (:PHOTO, :BLOG, 0, :METHOD, :URL, :URLHASH, :DIGEST) "
                "matching (CVKDWP_CVKDP_ID, CVKDWP_ALBUM_ID, CVKDWP_UPLOAD_METHOD, "
                "CVKDWP_PHOTO_HASH)"),
            {{"PHOTO", PhotoId},
             {"BLOG", BlogListId},
             {"METHOD", kUploadMethodBlog},
             {"URL", Url},
             {"URLHASH", urlHash},
             {"DIGEST", Digest}});
    });
}
