/*
 * Keeps the FTP accounts with their folders, the record of which photo was copied to which web
 * album, and the lookup of a blog's photo storage. Passwords are encrypted with the session's pass
 * key on the way in and decrypted on the way out, so the same key must serve both. Reads collect
 * into local variables and fill the caller's output after Run has reported success. A web photo
 * copy is built in steps: SaveWebPhotoCopy makes the row, SetWebPhotoServiceId attaches the
 * service's id to it, and FindWebPhotoByServiceId can find it only after that.
 */
#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixOnlineStorage.h"
#include "LannixQuery.h"

#include <QCryptographicHash>
#include <stdexcept>

namespace {

// The default folder's name as the schema's triggers and the storage lists
// read it; older saves wrote one of the other two spellings.
const QString kDefaultFolderName = QStringLiteral("VEY_DEFAULT_ALBUM");

}  // namespace

// Returns all accounts sorted by name. On failure Accounts keeps what the caller had in it, and an
// exception while reading one row fails the whole list.
void TLannixOnlineStorage::GetFTPAccounts(TVeyFTPInfoArray& Accounts, TJovExecResultRec& Result) {
    TVeyFTPInfoArray read;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "select CVKDF_ID, CVKDF_NAME, CVKDF_USERNAME, CVKDF_PASSWORD, CVKDF_HOSTNAME, "
                "CVKDF_PORT, CVKDF_REMOTE_PATH, CVKDF_URL_LINK, CVKDF_USE_PASSIVE from JEB_VKD_FTP "
                "order by CVKDF_NAME"));
        for (; !q.Eof(); q.Next()) {
            TVeyFTPInfoRec account;
            account.Id = q.Field(0).toInt();
            account.Name = q.Field(1).toString();
            account.Username = q.Field(2).toString();
            // An empty column means an account without a password, the form in which
            // SaveFTPAccount stores one, so there is nothing to decrypt.
            const QString cipher = q.Field(3).toString();
            account.Password =
                cipher.isEmpty() ? QString() : LannixCipher::Decrypt(cipher, passKey);
            account.HostName = q.Field(4).toString();
            // A null port reads as 21, the standard FTP port. A stored 0 is not null and stays 0.
            account.Port = q.Field(5).isNull() ? 21 : q.Field(5).toInt();
            account.RemotePath = q.Field(6).toString();
            account.URL = q.Field(7).toString();
            // Passive mode is the default: only an explicit N turns it off, so a null column reads
            // as on.
            account.UsePassive = q.Field(8).toString() != QStringLiteral("N");
            read.append(account);
        }
    });
    if (Result.Result == 0)
        Accounts = read;
}

// Stores the account and its folders in one Run, so they are saved together. Folders are added or
// updated but not removed: one that is missing from Record.Folders stays in the table. The id in
// Record changes only after success.
void TLannixOnlineStorage::SaveFTPAccount(TVeySaveFTPAccountRec& Record,
                                          TJovExecResultRec& Result) {
    const TVeyFTPInfoRec& account = Record.Account;
    const QString passKey = PassKey();
    int32_t id = account.Id;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // Matching on the id makes this an update for a known account and an insert otherwise. An
        // empty password is written as null, so saving an account with the password left blank
        // drops the stored one.
        RunQuery(
            q,
            QStringLiteral(
                "update or insert into JEB_VKD_FTP (CVKDF_ID, CVKDF_NAME, CVKDF_USERNAME, "
                "CVKDF_PASSWORD, CVKDF_HOSTNAME, CVKDF_PORT, CVKDF_REMOTE_PATH, CVKDF_URL_LINK, "
                "CVKDF_USE_PASSIVE) values (:ID, :NAME, :USERNAME, :PASSWORD, :HOSTNAME, :PORT, "
                ":REMOTE_PATH, :URL, :PASSIVE) matching (CVKDF_ID) returning CVKDF_ID"),
            {{"ID", id},
             {"NAME", account.Name},
             {"USERNAME", account.Username},
             {"PASSWORD", account.Password.isEmpty()
                              ? QVariant()
                              : QVariant(LannixCipher::Encrypt(account.Password, passKey))},
             {"HOSTNAME", account.HostName},
             {"PORT", account.Port},
             {"REMOTE_PATH", account.RemotePath},
             {"URL", account.URL},
             {"PASSIVE", YesNo(account.UsePassive)}});
        // The id the database returns replaces the one passed in, as a new account's folders below
        // must refer to the row just made.
        if (!q.Eof())
            id = q.Field(0).toInt();
        // Brings the default folder to the current spelling before the folders are written. The
        // next statement matches by name, so with an old spelling still in place it would find
        // nothing and add a second default folder.
        TFbQuery renamed(c);
        RunQuery(
            renamed,
            QStringLiteral("update JEB_VKD_FTP_DIR set CVKDFD_NAME = :DEFAULT where "
                           "CVKDFD_CVKDF_ID = :ACCOUNT "
                           "and CVKDFD_NAME in ('JEB_VEY_DEFAULT_ALBUM', 'JEB_WS_DEFAULT_ALBUM')"),
            {{"DEFAULT", kDefaultFolderName}, {"ACCOUNT", id}});
        for (const TVeyFTPFolderRec& folder : Record.Folders) {
            TFbQuery f(c);
            // A folder is known by account and name together. The default folder goes in under its
            // fixed name whatever folder.Name says, so saving it again meets the same row.
            RunQuery(
                f,
                QStringLiteral(
                    "update or insert into JEB_VKD_FTP_DIR (CVKDFD_CVKDF_ID, CVKDFD_NAME, "
                    "CVKDFD_IS_ROOT) values (:ACCOUNT, :NAME, :ROOT) matching (CVKDFD_CVKDF_ID, "
                    "CVKDFD_NAME)"),
                {{"ACCOUNT", id},
                 {"NAME", folder.IsDefault ? kDefaultFolderName : folder.Name},
                 {"ROOT", YesNo(folder.IsDefault)}});
        }
    });
    if (Result.Result == 0)
        Record.Account.Id = id;
}

void TLannixOnlineStorage::DeleteFTPAccount(int32_t Id, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("delete from JEB_VKD_FTP where CVKDF_ID = :ID"), {{"ID", Id}});
    });
}

// Reads one folder with the account it belongs to. Unlike the other reads here, a missing row
// counts as failure, and Target is then left blank and not with its former content.
void TLannixOnlineStorage::ReadFTPFolder(int32_t FolderId, TVeyFTPFolderTargetRec& Target,
                                         TJovExecResultRec& Result) {
    Target = TVeyFTPFolderTargetRec{};
    TVeyFTPFolderTargetRec read;
    bool found = false;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // The inner join means that a folder whose account row does not exist is treated like a
        // folder that is not stored.
        RunQuery(
            q,
            QStringLiteral(
                "select CVKDF_ID, CVKDF_NAME, CVKDF_USERNAME, CVKDF_PASSWORD, CVKDF_HOSTNAME, "
                "CVKDF_PORT, CVKDF_REMOTE_PATH, CVKDF_URL_LINK, CVKDF_USE_PASSIVE, CVKDFD_NAME, "
                "CVKDFD_IS_ROOT from JEB_VKD_FTP_DIR join JEB_VKD_FTP on CVKDF_ID = "
                "CVKDFD_CVKDF_ID where CVKDFD_ID = :ID"),
            {{"ID", FolderId}});
        // Leaving the work early is a normal end for Run, which reports success; the found flag
        // carries the news to the check after it.
        if (q.Eof())
            return;
        found = true;
        TVeyFTPInfoRec& account = read.Account;
        account.Id = q.Field(0).toInt();
        account.Name = q.Field(1).toString();
        account.Username = q.Field(2).toString();
        const QString cipher = q.Field(3).toString();
        account.Password = cipher.isEmpty() ? QString() : LannixCipher::Decrypt(cipher, passKey);
        account.HostName = q.Field(4).toString();
        account.Port = q.Field(5).isNull() ? 21 : q.Field(5).toInt();
        account.RemotePath = q.Field(6).toString();
        account.URL = q.Field(7).toString();
        account.UsePassive = q.Field(8).toString() != QStringLiteral("N");
        read.FolderId = FolderId;
        read.Name = q.Field(9).toString();
        // Older saves marked the default folder by one of the other spellings.
        read.IsDefault = q.Field(10).toString() == QStringLiteral("Y") ||
                         read.Name == kDefaultFolderName ||
                         read.Name == QStringLiteral("JEB_VEY_DEFAULT_ALBUM") ||
                         read.Name == QStringLiteral("JEB_WS_DEFAULT_ALBUM");
    });
    // Checked before found, because a failed query also leaves found false, and the message below
    // would then replace the real error.
    if (Result.Result != 0)
        return;
    if (!found) {
        // Run has already reset Result, so the error code remains 0 and just the flag and the
        // message need setting.
        Result.Result = 1;
        Result.Error.ErrorMessage =
            QStringLiteral("The FTP folder %1 is not stored.").arg(FolderId);
        return;
    }
    Target = read;
}

// Records where a photo's copy lies in a web album, with one row per photo and album.
void TLannixOnlineStorage::SaveWebPhotoCopy(const TVeyWebPhotoCopyRec& Copy,
                                            TJovExecResultRec& Result) {
    // Forty uppercase hex digits of the SHA-1 over the address in UTF-8. Both statements below
    // write it together with the address, so the two always belong to each other; a changed case
    // or encoding would no longer match the stored rows.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(Copy.URL.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    Run(Result, [&](TFbConnection& c) {
        // A copy saved again keeps its service properties.
        bool stored = false;
        {
            // The block ends this query before the write begins.
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral("select 1 from JEB_VKD_WEB_PHOTO where CVKDWP_CVKDP_ID = "
                                    ":PHOTO and CVKDWP_ALBUM_ID = :ALBUM"),
                     {{"PHOTO", Copy.PhotoId}, {"ALBUM", Copy.AlbumId}});
            stored = !q.Eof();
        }
        TFbQuery q(c);
        // Insert and update use the same parameter names, so one list serves both. Only the insert
        // sets CVKDWP_PROP_ID, to 0, which SetWebPhotoServiceId reads as no properties yet.
        RunQuery(q,
                 stored ? QStringLiteral("update JEB_VKD_WEB_PHOTO set CVKDWP_UPLOAD_METHOD = "
                                         ":METHOD, CVKDWP_PHOTO_URL = :URL, CVKDWP_PHOTO_URL_HASH "
                                         "= :HASH where CVKDWP_CVKDP_ID = :PHOTO and "
                                         "CVKDWP_ALBUM_ID = :ALBUM")
                        : QStringLiteral("insert into JEB_VKD_WEB_PHOTO (CVKDWP_CVKDP_ID, "
                                         "CVKDWP_ALBUM_ID, CVKDWP_PROP_ID, CVKDWP_UPLOAD_METHOD, "
                                         "CVKDWP_PHOTO_URL, CVKDWP_PHOTO_URL_HASH) values "
                                         "(:PHOTO, :ALBUM, 0, :METHOD, :URL, :HASH)"),
                 {{"PHOTO", Copy.PhotoId},
                  {"ALBUM", Copy.AlbumId},
                  {"METHOD", static_cast<int>(Copy.UploadMethod)},
                  {"URL", Copy.URL},
                  {"HASH", hash}});
    });
}

// Gives a copy the id under which the service knows the photo. The first call for a copy inserts a
// properties row and links it; later calls find the link and change that row, so a copy does not
// gather several.
void TLannixOnlineStorage::SetWebPhotoServiceId(int32_t PhotoId, int32_t AlbumId,
                                                const QString& ServicePhotoId,
                                                TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        // One service-properties row per copy, made with its first id.
        int32_t prop = 0;
        // Kept apart from prop, as a copy without properties and a missing copy both leave prop at
        // 0.
        bool copy = false;
        {
            TFbQuery q(c);
            RunQuery(q,
                     QStringLiteral("select CVKDWP_PROP_ID from JEB_VKD_WEB_PHOTO where "
                                    "CVKDWP_CVKDP_ID = :PHOTO and CVKDWP_ALBUM_ID = :ALBUM"),
                     {{"PHOTO", PhotoId}, {"ALBUM", AlbumId}});
            copy = !q.Eof();
            if (copy)
                prop = q.Field(0).toInt();
        }
        // Thrown inside the work, so it ends up in Result as an ordinary failure with error code
        // 0. Without the check, a properties row would be inserted that no copy refers to.
        if (!copy)
            throw std::runtime_error("The photo has no copy in that web album.");
        TFbQuery q(c);
        // With prop 57, say, row 57 gets the new service id and the link in JEB_VKD_WEB_PHOTO
        // needs no change.
        if (prop != 0) {
            RunQuery(q,
                     QStringLiteral("update JEB_VKD_PHOTO_SERVICE_PROP set CVKDPSP_PHOTO_ID = "
                                    ":SERVICE where CVKDPSP_ID = :PROP"),
                     {{"PROP", prop}, {"SERVICE", ServicePhotoId}});
            return;
        }
        RunQuery(q,
                 QStringLiteral("insert into JEB_VKD_PHOTO_SERVICE_PROP (CVKDPSP_PHOTO_ID) values "
                                "(:SERVICE) returning CVKDPSP_ID"),
                 {{"SERVICE", ServicePhotoId}});
        if (!q.Eof())
            prop = q.Field(0).toInt();
        // Stores the new row's id in the copy. Without this link the next call would read 0 again
        // and insert another row, and FindWebPhotoByServiceId, which joins over it, would not find
        // the photo.
        TFbQuery link(c);
        RunQuery(link,
                 QStringLiteral("update JEB_VKD_WEB_PHOTO set CVKDWP_PROP_ID = :PROP where "
                                "CVKDWP_CVKDP_ID = :PHOTO and CVKDWP_ALBUM_ID = :ALBUM"),
                 {{"PROP", prop}, {"PHOTO", PhotoId}, {"ALBUM", AlbumId}});
    });
}

// Returns the photo's id, or 0 for an empty service id, for no match and for a failed query alike;
// the local result is dropped, so a caller cannot tell these apart.
int32_t TLannixOnlineStorage::FindWebPhotoByServiceId(int32_t AlbumId,
                                                      const QString& ServicePhotoId) {
    // Keeps an empty id from matching properties rows whose service id is empty too.
    if (ServicePhotoId.isEmpty())
        return 0;
    int32_t photo = 0;
    TJovExecResultRec result;
    Run(result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // The search stays within one album, so the same service id in another album does not
        // count. If several copies match, one of them is returned and the query sets no order
        // among them.
        RunQuery(
            q,
            QStringLiteral("select first 1 w.CVKDWP_CVKDP_ID from JEB_VKD_WEB_PHOTO w join "
                           "JEB_VKD_PHOTO_SERVICE_PROP p on p.CVKDPSP_ID = w.CVKDWP_PROP_ID where "
                           "w.CVKDWP_ALBUM_ID = :ALBUM and p.CVKDPSP_PHOTO_ID = :SERVICE"),
            {{"ALBUM", AlbumId}, {"SERVICE", ServicePhotoId}});
        if (!q.Eof())
            photo = q.Field(0).toInt();
    });
    return photo;
}

void TLannixOnlineStorage::DeleteWebPhotoCopy(int32_t PhotoId, int32_t AlbumId,
                                              TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("delete from JEB_VKD_WEB_PHOTO where CVKDWP_CVKDP_ID = :PHOTO "
                                "and CVKDWP_ALBUM_ID = :ALBUM"),
                 {{"PHOTO", PhotoId}, {"ALBUM", AlbumId}});
    });
}

void TLannixOnlineStorage::ReadWebPhotoCopy(int32_t PhotoId, int32_t AlbumId,
                                            TVeyWebPhotoCopyRec& Copy, TJovExecResultRec& Result) {
    // The ids are filled in at once with method 0 and an empty address. A copy that is not stored
    // comes back in just this form with a successful Result, so an empty URL is the caller's sign.
    Copy = {PhotoId, AlbumId, 0, QString()};
    TVeyWebPhotoCopyRec read = Copy;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select CVKDWP_UPLOAD_METHOD, CVKDWP_PHOTO_URL from "
                                "JEB_VKD_WEB_PHOTO where CVKDWP_CVKDP_ID = :PHOTO and "
                                "CVKDWP_ALBUM_ID = :ALBUM"),
                 {{"PHOTO", PhotoId}, {"ALBUM", AlbumId}});
        if (q.Eof())
            return;
        read.UploadMethod = static_cast<uint8_t>(q.Field(0).toInt());
        read.URL = q.Field(1).toString();
    });
    // After a failure Copy keeps the blank form set at the start, not a half-read one.
    if (Result.Result == 0)
        Copy = read;
}

// Tells which storage a blog's photos go to, as an id with its kind. The id alone is not enough,
// since the kind is stored beside it in a column of its own.
void TLannixOnlineStorage::ReadBlogPhotoStorage(int32_t BlogListId, int32_t& Id, uint8_t& Kind,
                                                TJovExecResultRec& Result) {
    Id = 0;
    Kind = 0;
    int32_t id = 0;
    uint8_t kind = 0;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select CVKDBL_PHOTO_STORAGE_ID, CVKDBL_PHOTO_STORAGE_TYPE from "
                                "JEB_VKD_BLOG_LIST where CVKDBL_ID = :ID"),
                 {{"ID", BlogListId}});
        // An unknown blog and a blog with no storage chosen give the same answer, 0 and 0 with
        // success. The kind is not even read when the id is null, so a leftover kind does not
        // reach the caller.
        if (q.Eof() || q.Field(0).isNull())
            return;
        id = q.Field(0).toInt();
        kind = static_cast<uint8_t>(q.Field(1).toInt());
    });
    if (Result.Result == 0) {
        Id = id;
        Kind = kind;
    }
}
