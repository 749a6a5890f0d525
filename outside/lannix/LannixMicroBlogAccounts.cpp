// Reading, saving and deleting the micro-blog accounts themselves.

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixMicroBlogAccount.h"
#include "LannixQuery.h"

namespace {

QVariant BytesOrNull(const QByteArray& bytes) {
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

// Secrets are kept enciphered with the store's pass key; an empty one is null.
QVariant Secret(const QString& text, const QString& passKey) {
    return text.isEmpty() ? QVariant() : QVariant(LannixCipher::Encrypt(text, passKey));
}

const QString kColumns = QStringLiteral(
    "CVKDMBA_ID, CVKDMBA_NAME, CVKDMBA_HOST_ID, CVKDMBA_USER_ID, CVKDMBA_USER_NAME, "
    "CVKDMBA_DISPLAY_NAME, CVKDMBA_PASSWORD, CVKDMBA_TOKEN, CVKDMBA_TOKEN_SECRET, "
    "CVKDMBA_APP_KEY, CVKDMBA_APP_SECRET_KEY, CVKDMBA_HOMEPAGE, CVKDMBA_LOCATION, "
    "CVKDMBA_ABOUT_ME, CVKDMBA_PICTURE_URL, CVKDMBA_PROTECT_UPDATE, CVKDMBA_FOLLOWER_COUNT");

void ReadRow(TFbQuery& q, const QString& key, TVeyMicroBlogAccountRec& a) {
    a.AccountId = q.Field(0).toInt();
    a.AccountName = q.Field(1).toString();
    a.ServiceProvider = q.Field(2).toInt();
    a.AccountUserId = q.Field(3).toString();
    a.Username = q.Field(4).toString();
    a.DisplayName = q.Field(5).toString();
    a.Password = LannixCipher::Decrypt(q.Field(6).toString(), key);
    a.Token = LannixCipher::Decrypt(q.Field(7).toString(), key);
    a.TokenSecret = LannixCipher::Decrypt(q.Field(8).toString(), key);
    a.AppKey = q.Field(9).toString();
    a.PrivateKey = LannixCipher::Decrypt(q.Field(10).toString(), key);
    a.Homepage = q.Field(11).toString();
    a.Location = q.Field(12).toString();
    a.AboutMe = q.Field(13).toString();
    a.PictureURL = q.Field(14).toString();
    a.ProtectUpdate = q.Field(15).toString() == QLatin1String("Y");
    a.FollowerCount = q.Field(16).toInt();
}

}  // namespace

void TLannixMicroBlogAccount::ReadAccounts(TVeyMicroBlogAccountArray& Accounts,
                                           TJovExecResultRec& Result) {
    TVeyMicroBlogAccountArray read;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("select ") + kColumns +
                        QStringLiteral(" from JEB_VKD_MICRO_BLOG_ACCOUNT order by CVKDMBA_ID"));
        const QString& key = PassKey();
        for (; !q.Eof(); q.Next()) {
            TVeyMicroBlogAccountRec account;
            ReadRow(q, key, account);
            read.append(account);
        }
    });
    if (Result.Result == 0)
        Accounts = read;
}

void TLannixMicroBlogAccount::SaveAccount(TVeyMicroBlogAccountRec& Account,
                                          TJovExecResultRec& Result) {
    int32_t id = Account.AccountId;
    Run(Result, [&](TFbConnection& c) {
        const bool insert = id == 0;
        if (insert) {
            TFbQuery key(c);
            RunQuery(key, QStringLiteral("select CVKDMBA_ID from JEB_GET_CVKDMBA_ID"));
            id = key.Field(0).toInt();
        }
        TFbQuery q(c);
        if (insert) {
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, CVKDMBA_NAME, "
                "CVKDMBA_HOST_ID, CVKDMBA_USER_ID, CVKDMBA_USER_NAME, CVKDMBA_DISPLAY_NAME, "
                "CVKDMBA_PASSWORD, CVKDMBA_TOKEN, CVKDMBA_TOKEN_SECRET, CVKDMBA_APP_KEY, "
                "CVKDMBA_APP_SECRET_KEY, CVKDMBA_HOMEPAGE, CVKDMBA_LOCATION, CVKDMBA_ABOUT_ME, "
                "CVKDMBA_PICTURE_URL, CVKDMBA_PROTECT_UPDATE, CVKDMBA_FOLLOWER_COUNT, "
                "CVKDMBA_PICTURE, CVKDMBA_PICTURE_16) values (:ID, :NAME, :HOST, :USER_ID, "
                ":USER_NAME, :DISPLAY_NAME, :PASSWORD, :TOKEN, :TOKEN_SECRET, :APP_KEY, "
                ":APP_SECRET, :HOMEPAGE, :LOCATION, :ABOUT_ME, :PICTURE_URL, :PROTECT, "
                ":FOLLOWERS, :PICTURE, :PICTURE_16)"));
        } else {
            // Pictures the caller does not bring stay as stored.
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_MICRO_BLOG_ACCOUNT set CVKDMBA_NAME = :NAME, CVKDMBA_HOST_ID = "
                ":HOST, CVKDMBA_USER_ID = :USER_ID, CVKDMBA_USER_NAME = :USER_NAME, "
                "CVKDMBA_DISPLAY_NAME = :DISPLAY_NAME, CVKDMBA_PASSWORD = :PASSWORD, "
                "CVKDMBA_TOKEN = :TOKEN, CVKDMBA_TOKEN_SECRET = :TOKEN_SECRET, CVKDMBA_APP_KEY = "
                ":APP_KEY, CVKDMBA_APP_SECRET_KEY = :APP_SECRET, CVKDMBA_HOMEPAGE = :HOMEPAGE, "
                "CVKDMBA_LOCATION = :LOCATION, CVKDMBA_ABOUT_ME = :ABOUT_ME, CVKDMBA_PICTURE_URL = "
                ":PICTURE_URL, CVKDMBA_PROTECT_UPDATE = :PROTECT, CVKDMBA_FOLLOWER_COUNT = "
                ":FOLLOWERS, CVKDMBA_PICTURE = coalesce(:PICTURE, CVKDMBA_PICTURE), "
                "CVKDMBA_PICTURE_16 = coalesce(:PICTURE_16, CVKDMBA_PICTURE_16) where "
                "CVKDMBA_ID = :ID"));
        }
        const QString& key = PassKey();
        BindParams(q,
                   {{"ID", id},
                    {"NAME", Account.AccountName},
                    {"HOST", Account.ServiceProvider},
                    {"USER_ID", TextOrNull(Account.AccountUserId)},
                    {"USER_NAME", TextOrNull(Account.Username)},
                    {"DISPLAY_NAME", TextOrNull(Account.DisplayName.left(50))},
                    {"PASSWORD", Secret(Account.Password, key)},
                    {"TOKEN", Secret(Account.Token, key)},
                    {"TOKEN_SECRET", Secret(Account.TokenSecret, key)},
                    {"APP_KEY", TextOrNull(Account.AppKey)},
                    {"APP_SECRET", Secret(Account.PrivateKey, key)},
                    {"HOMEPAGE", TextOrNull(Account.Homepage)},
                    {"LOCATION", TextOrNull(Account.Location.left(100))},
                    {"ABOUT_ME", TextOrNull(Account.AboutMe)},
                    {"PICTURE_URL", TextOrNull(Account.PictureURL)},
                    {"PROTECT", Account.ProtectUpdate ? QStringLiteral("Y") : QStringLiteral("N")},
                    {"FOLLOWERS", Account.FollowerCount},
                    {"PICTURE", BytesOrNull(Account.Picture)},
                    {"PICTURE_16", BytesOrNull(Account.Picture16)}});
        q.Execute();
        if (!insert && q.RowsAffected() == 0)
            throw ELannixError(QStringLiteral("Microblog account not found."));
    });
    if (Result.Result == 0)
        Account.AccountId = id;
}

void TLannixMicroBlogAccount::DeleteAccount(int32_t AccountId, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("delete from JEB_VKD_MICRO_BLOG_ACCOUNT where CVKDMBA_ID = :ID"),
                 {{"ID", AccountId}});
        if (q.RowsAffected() == 0)
            throw ELannixError(QStringLiteral("Microblog account not found."));
    });
}
