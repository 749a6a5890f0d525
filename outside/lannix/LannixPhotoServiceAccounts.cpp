// Photo-service accounts and their albums in the online-storage domain.

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixOnlineStorage.h"
#include "LannixQuery.h"

void TLannixOnlineStorage::ReadPhotoServiceAccount(int32_t Id, TVeyPhotoServiceAccountRec& Account,
                                                   TJovExecResultRec& Result) {
    Account = TVeyPhotoServiceAccountRec{};
    TVeyPhotoServiceAccountRec read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("select CVKDWPA_ID, CVKDWPA_NAME, CVKDWPA_HOST_ID, CVKDWPA_AUTH_METHOD, "
                           "CVKDWPA_USERID, CVKDWPA_USERNAME, CVKDWPA_PASSWORD, CVKDWPA_TOKEN, "
                           "CVKDWPA_HOMEPAGE from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_ID = :ID"),
            {{"ID", Id}});
        if (q.Eof())
            return;
        read.Id = q.Field(0).toInt();
        read.Name = q.Field(1).toString();
        read.HostId = q.Field(2).toInt();
        read.AuthMethod = static_cast<uint8_t>(q.Field(3).toInt());
        read.UserId = q.Field(4).toString();
        read.UserName = q.Field(5).toString();
        // The password and the token are kept enciphered with the store's pass key.
        const auto secret = [&](int field) {
            const QString stored = q.Field(field).toString();
            return stored.isEmpty() ? QString() : LannixCipher::Decrypt(stored, PassKey());
        };
        read.Password = secret(6);
        read.Token = secret(7);
        read.Homepage = q.Field(8).toString();
    });
    if (Result.Result == 0)
        Account = read;
}

void TLannixOnlineStorage::AddPhotoServiceAlbum(TVeyPhotoServiceAlbumRec& Album,
                                                TJovExecResultRec& Result) {
    int32_t id = 0;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, "
                "CVKDWPAB_DESCRIPTION, CVKDWPAB_PERMALINK, CVKDWPAB_CVKDWPA_ID) values (:ALBUM_ID, "
                ":NAME, :DESCRIPTION, :PERMALINK, :ACCOUNT) returning CVKDWPAB_ID"),
            {{"ALBUM_ID", Album.ServerAlbumId.left(50)},
             {"NAME", Album.Title},
             {"DESCRIPTION",
              Album.Description.isEmpty() ? QVariant() : QVariant(Album.Description)},
             {"PERMALINK", Album.Permalink.isEmpty() ? QVariant() : QVariant(Album.Permalink)},
             {"ACCOUNT", Album.AccountId}});
        if (!q.Eof())
            id = q.Field(0).toInt();
    });
    if (Result.Result == 0)
        Album.Id = id;
}

namespace {

QVariant NullIfEmpty(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The store's one spelling of the default album.
QString StoredAlbumKey(const QString& key) {
    return VeyIsDefaultAlbumKey(key) ? QStringLiteral("VEY_DEFAULT_ALBUM") : key.left(50);
}

void WriteAccount(TFbConnection& c, TVeyPhotoServiceAccountRec& account, const QString& passKey) {
    const auto secret = [&](const QString& text) {
        return text.isEmpty() ? QVariant() : QVariant(LannixCipher::Encrypt(text, passKey));
    };
    TFbQuery q(c);
    RunQuery(q,
             QStringLiteral(
                 "update or insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, "
                 "CVKDWPA_HOST_ID, CVKDWPA_AUTH_METHOD, CVKDWPA_USERID, CVKDWPA_USERNAME, "
                 "CVKDWPA_PASSWORD, CVKDWPA_TOKEN, CVKDWPA_HOMEPAGE) values (:ID, :NAME, :HOST, "
                 ":METHOD, :USERID, :USERNAME, :PASSWORD, :TOKEN, :HOMEPAGE) matching (CVKDWPA_ID) "
                 "returning CVKDWPA_ID"),
             {{"ID", account.Id},
              {"NAME", account.Name},
              {"HOST", account.HostId},
              {"METHOD", static_cast<int>(account.AuthMethod)},
              {"USERID", NullIfEmpty(account.UserId)},
              {"USERNAME", NullIfEmpty(account.UserName)},
              {"PASSWORD", secret(account.Password)},
              {"TOKEN", secret(account.Token)},
              {"HOMEPAGE", NullIfEmpty(account.Homepage)}});
    if (!q.Eof())
        account.Id = q.Field(0).toInt();
}

// Albums and groups are matched by their service ids, so the photos' copies
// in the albums that stay are kept.
// The account's rows of a table that the save did not keep (the kept ids are
// the store's own numbers).
void DeleteRowsNotKept(TFbConnection& c, const QString& table, const QString& accountColumn,
                       const QString& idColumn, int32_t accountId, const QStringList& kept) {
    QString sql = QStringLiteral("delete from %1 where %2 = :ACCOUNT").arg(table, accountColumn);
    if (!kept.isEmpty())
        sql += QStringLiteral(" and %1 not in (%2)").arg(idColumn, kept.join(u','));
    TFbQuery gone(c);
    RunQuery(gone, sql, {{"ACCOUNT", accountId}});
}

void WriteAlbums(TFbConnection& c, TVeyPhotoServiceAccountRec& account) {
    QStringList kept;
    for (TVeyPhotoServiceAlbumRec& album : account.Albums) {
        album.AccountId = account.Id;
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "update or insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_CVKDWPA_ID, "
            "CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, CVKDWPAB_DESCRIPTION, CVKDWPAB_PERMALINK) values "
            "(:ACCOUNT, :ALBUM_ID, :NAME, :DESCRIPTION, :PERMALINK) matching "
            "(CVKDWPAB_CVKDWPA_ID, CVKDWPAB_ALBUM_ID) returning CVKDWPAB_ID"));
        q.SetParam(QStringLiteral("ACCOUNT"), account.Id);
        // The schema's delete trigger knows the default album by its name.
        const QString key = StoredAlbumKey(album.ServerAlbumId);
        BindParams(q, {{"ALBUM_ID", key},
                       {"NAME", VeyIsDefaultAlbumKey(key) ? key : album.Title},
                       {"DESCRIPTION", NullIfEmpty(album.Description)},
                       {"PERMALINK", NullIfEmpty(album.Permalink)}});
        q.Execute();
        if (!q.Eof())
            album.Id = q.Field(0).toInt();
        kept.append(QString::number(album.Id));
    }
    DeleteRowsNotKept(c, QStringLiteral("JEB_VKD_WEB_PHOTO_ALBUM"),
                      QStringLiteral("CVKDWPAB_CVKDWPA_ID"), QStringLiteral("CVKDWPAB_ID"),
                      account.Id, kept);
}

void WriteGroups(TFbConnection& c, TVeyPhotoServiceAccountRec& account) {
    QStringList kept;
    for (TVeyPhotoServiceGroupRec& group : account.Groups) {
        group.AccountId = account.Id;
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("update or insert into JEB_VKD_WEB_PHOTO_GROUP (CVKDWPG_CVKDWPA_ID, "
                           "CVKDWPG_GROUP_ID, CVKDWPG_NAME, CVKDWPG_DESCRIPTION) values (:ACCOUNT, "
                           ":GROUP_ID, :NAME, :DESCRIPTION) matching (CVKDWPG_CVKDWPA_ID, "
                           "CVKDWPG_GROUP_ID) returning CVKDWPG_ID"),
            {{"ACCOUNT", account.Id},
             {"GROUP_ID", group.GroupId.left(50)},
             {"NAME", group.Name},
             {"DESCRIPTION", NullIfEmpty(group.Description)}});
        if (!q.Eof())
            group.Id = q.Field(0).toInt();
        kept.append(QString::number(group.Id));
    }
    DeleteRowsNotKept(c, QStringLiteral("JEB_VKD_WEB_PHOTO_GROUP"),
                      QStringLiteral("CVKDWPG_CVKDWPA_ID"), QStringLiteral("CVKDWPG_ID"),
                      account.Id, kept);
}

}  // namespace

bool TLannixOnlineStorage::SavePhotoServiceAccount(bool UpdateOnly,
                                                   TVeyPhotoServiceAccountRec& Account,
                                                   TJovExecResultRec& Result) {
    TVeyPhotoServiceAccountRec written = Account;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        WriteAccount(c, written, passKey);
        if (UpdateOnly)
            return;
        WriteAlbums(c, written);
        WriteGroups(c, written);
    });
    if (Result.Result != 0)
        return false;
    Account = written;
    return true;
}

void TLannixOnlineStorage::ReadPhotoServiceAlbum(int32_t AlbumId, TVeyPhotoServiceAlbumRec& Album,
                                                 TJovExecResultRec& Result) {
    Album = TVeyPhotoServiceAlbumRec{};
    TVeyPhotoServiceAlbumRec read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "select CVKDWPAB_ID, CVKDWPAB_CVKDWPA_ID, CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, "
                     "CVKDWPAB_DESCRIPTION, CVKDWPAB_PERMALINK from JEB_VKD_WEB_PHOTO_ALBUM where "
                     "CVKDWPAB_ID = :ID"),
                 {{"ID", AlbumId}});
        if (q.Eof())
            throw ELannixError(QStringLiteral("The album %1 is not stored.").arg(AlbumId));
        read.Id = q.Field(0).toInt();
        read.AccountId = q.Field(1).toInt();
        read.ServerAlbumId = q.Field(2).toString();
        read.Title = q.Field(3).toString();
        read.Description = q.Field(4).toString();
        read.Permalink = q.Field(5).toString();
    });
    if (Result.Result == 0)
        Album = read;
}
