// Photo-service accounts and their albums in the online-storage domain.

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixOnlineStorage.h"

void TLannixOnlineStorage::ReadPhotoServiceAccount(int32_t Id, TVeyPhotoServiceAccountRec& Account,
                                                   TJovExecResultRec& Result) {
    Account = TVeyPhotoServiceAccountRec{};
    TVeyPhotoServiceAccountRec read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select CVKDWPA_ID, CVKDWPA_NAME, CVKDWPA_HOST_ID, CVKDWPA_AUTH_METHOD, "
            "CVKDWPA_USERID, CVKDWPA_USERNAME, CVKDWPA_PASSWORD, CVKDWPA_TOKEN, CVKDWPA_HOMEPAGE "
            "from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_ID = :ID"));
        q.SetParam(QStringLiteral("ID"), Id);
        q.Open();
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
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_WEB_PHOTO_ALBUM (CVKDWPAB_ALBUM_ID, CVKDWPAB_NAME, "
            "CVKDWPAB_DESCRIPTION, CVKDWPAB_PERMALINK, CVKDWPAB_CVKDWPA_ID) values (:ALBUM_ID, "
            ":NAME, :DESCRIPTION, :PERMALINK, :ACCOUNT) returning CVKDWPAB_ID"));
        q.SetParam(QStringLiteral("ALBUM_ID"), Album.ServerAlbumId.left(50));
        q.SetParam(QStringLiteral("NAME"), Album.Title);
        q.SetParam(QStringLiteral("DESCRIPTION"),
                   Album.Description.isEmpty() ? QVariant() : QVariant(Album.Description));
        q.SetParam(QStringLiteral("PERMALINK"),
                   Album.Permalink.isEmpty() ? QVariant() : QVariant(Album.Permalink));
        q.SetParam(QStringLiteral("ACCOUNT"), Album.AccountId);
        q.Execute();
        if (!q.Eof())
            id = q.Field(0).toInt();
    });
    if (Result.Result == 0)
        Album.Id = id;
}
