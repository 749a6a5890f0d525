#include "LannixBlogAccount.h"
#include "LannixBlogList.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

#include <QSet>

namespace {

// Secrets are kept enciphered with the store's pass key; an empty one is null.
QVariant Secret(const QString& text, const QString& passKey) {
    if (text.isEmpty())
        return {};
    return LannixCipher::Encrypt(text, passKey);
}

int32_t NewKey(TFbConnection& connection, const QString& procedure) {
    TFbQuery q(connection);
    RunQuery(q, QStringLiteral("select * from ") + procedure);
    return q.Field(0).toInt();
}

void WriteAccount(TFbConnection& c, bool insert, const TJovBlogAccountInfoRec& account,
                  const QString& passKey) {
    TFbQuery q(c);
    if (insert)
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_USER_NAME, "
            "CVKDBA_PASSWORD, CVKDBA_CVKDBH_ID, CVKDBA_NEW_MEDIA, CVKDBA_SIMPLE_HTML, "
            "CVKDBA_BLOG_URL, CVKDBA_SUPPORT_ALERT, CVKDBA_SUPPORT_PAGE, CVKDBA_USERHASH, "
            "CVKDBA_TOKEN, CVKDBA_TOKEN_SECRET, CVKDBA_ACCOUNT_ICO, CVKDBA_ALERT_IMAGE) values "
            "(:ID, :NAME, :USER_NAME, :PASSWORD, :HOST, :NEW_MEDIA, :SIMPLE_HTML, :URL, :ALERT, "
            ":PAGE, :USERHASH, :TOKEN, :TOKEN_SECRET, :ICO, :ALERT_IMAGE)"));
    else
        q.SetSQL(QStringLiteral(
            "update JEB_VKD_BLOG_ACCOUNT set CVKDBA_NAME = :NAME, CVKDBA_USER_NAME = :USER_NAME, "
            "CVKDBA_PASSWORD = :PASSWORD, CVKDBA_CVKDBH_ID = :HOST, CVKDBA_NEW_MEDIA = "
            ":NEW_MEDIA, CVKDBA_SIMPLE_HTML = :SIMPLE_HTML, CVKDBA_BLOG_URL = :URL, "
            "CVKDBA_SUPPORT_ALERT = :ALERT, CVKDBA_SUPPORT_PAGE = :PAGE, CVKDBA_USERHASH = "
            ":USERHASH, CVKDBA_TOKEN = :TOKEN, CVKDBA_TOKEN_SECRET = :TOKEN_SECRET, "
            "CVKDBA_ACCOUNT_ICO = :ICO, CVKDBA_ALERT_IMAGE = :ALERT_IMAGE where CVKDBA_ID = :ID"));
    BindParams(q,
               {{"ID", account.Id},
                {"NAME", account.Name},
                {"USER_NAME", TLannixBlogAccount::EncipherUserName(account.Id, account.UserName)},
                {"PASSWORD", Secret(account.Password, passKey)},
                {"HOST", account.HostId},
                {"NEW_MEDIA", YesNo(account.CapabilityFlags & kBlogCapNewMedia)},
                {"SIMPLE_HTML", YesNo(account.SimpleHTML != 0)},
                {"URL", account.Permalink},
                {"ALERT", YesNo(account.CapabilityFlags & kBlogCapAlert)},
                {"PAGE", YesNo(account.CapabilityFlags & kBlogCapPage)},
                {"USERHASH",
                 account.UserName.isEmpty() ? QString() : LannixCipher::TextSHA1(account.UserName)},
                {"TOKEN", Secret(account.Token, passKey)},
                {"TOKEN_SECRET", Secret(account.TokenSecret, passKey)},
                {"ICO", account.AccountIcon.isEmpty() ? QVariant() : QVariant(account.AccountIcon)},
                {"ALERT_IMAGE",
                 account.AlertImage.isEmpty() ? QVariant() : QVariant(account.AlertImage)}});
    q.Execute();
    if (!insert && q.RowsAffected() == 0)
        throw ELannixError(QStringLiteral("There is no blog account %1.").arg(account.Id));
}

void BindStorage(TFbQuery& q, const char* prefix, const TVeySelectedAlbumRec& album) {
    const QString name = QString::fromLatin1(prefix);
    q.SetParam(name + QStringLiteral("_ID"), album.Id == 0 ? QVariant() : QVariant(album.Id));
    q.SetParam(name + QStringLiteral("_TYPE"),
               album.Id == 0 ? QVariant() : QVariant(static_cast<int>(album.AlbumType)));
}

void WriteBlog(TFbConnection& c, bool insert, int32_t accountId, const TVeyBlogListInfoRec& blog) {
    TFbQuery q(c);
    if (insert)
        q.SetSQL(QStringLiteral(
            "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, CVKDBL_LIST_ID, "
            "CVKDBL_CVKDBA_ID, CVKDBL_TYPE, CVKDBL_PHOTO_STORAGE_ID, CVKDBL_PHOTO_STORAGE_TYPE, "
            "CVKDBL_MUSIC_STORAGE_ID, CVKDBL_MUSIC_STORAGE_TYPE, CVKDBL_VIDEO_STORAGE_ID, "
            "CVKDBL_VIDEO_STORAGE_TYPE, CVKDBL_MISC_STORAGE_ID, CVKDBL_MISC_STORAGE_TYPE) values "
            "(:ID, :NAME, :URL, :LIST_ID, :ACCOUNT, :KIND, :PHOTO_ID, :PHOTO_TYPE, :MUSIC_ID, "
            ":MUSIC_TYPE, :VIDEO_ID, :VIDEO_TYPE, :MISC_ID, :MISC_TYPE)"));
    else
        q.SetSQL(QStringLiteral(
            "update JEB_VKD_BLOG_LIST set CVKDBL_NAME = :NAME, CVKDBL_URL = :URL, "
            "CVKDBL_LIST_ID = :LIST_ID, CVKDBL_CVKDBA_ID = :ACCOUNT, CVKDBL_TYPE = :KIND, "
            "CVKDBL_PHOTO_STORAGE_ID = :PHOTO_ID, CVKDBL_PHOTO_STORAGE_TYPE = :PHOTO_TYPE, "
            "CVKDBL_MUSIC_STORAGE_ID = :MUSIC_ID, CVKDBL_MUSIC_STORAGE_TYPE = :MUSIC_TYPE, "
            "CVKDBL_VIDEO_STORAGE_ID = :VIDEO_ID, CVKDBL_VIDEO_STORAGE_TYPE = :VIDEO_TYPE, "
            "CVKDBL_MISC_STORAGE_ID = :MISC_ID, CVKDBL_MISC_STORAGE_TYPE = :MISC_TYPE "
            "where CVKDBL_ID = :ID"));
    BindParams(q, {{"ID", blog.Id},
                   {"NAME", blog.Name},
                   {"URL", blog.HomePage},
                   {"LIST_ID", blog.ServerBlogListId},
                   {"ACCOUNT", accountId},
                   {"KIND", static_cast<int>(blog.WebDiaryKind)}});
    BindStorage(q, "PHOTO", blog.Storage.Photo);
    BindStorage(q, "MUSIC", blog.Storage.Music);
    BindStorage(q, "VIDEO", blog.Storage.Video);
    BindStorage(q, "MISC", blog.Storage.Misc);
    q.Execute();
}

// Stored blogs of the account by their key at the service.
QHash<QString, int32_t> StoredBlogs(TFbConnection& c, int32_t accountId) {
    QHash<QString, int32_t> blogs;
    TFbQuery q(c);
    q.SetSQL(
        QStringLiteral("select cast(CVKDBL_ID as Integer), CVKDBL_LIST_ID from "
                       "JEB_VKD_BLOG_LIST where CVKDBL_CVKDBA_ID = :A"));
    q.SetParam(QStringLiteral("A"), accountId);
    for (q.Open(); !q.Eof(); q.Next())
        blogs.insert(q.Field(1).toString(), q.Field(0).toInt());
    return blogs;
}

void CountPosts(TFbConnection& c, const QString& sql, int32_t accountId,
                const std::function<void(int32_t, int32_t, int32_t)>& add) {
    TFbQuery q(c);
    q.SetSQL(sql);
    if (accountId != 0)
        q.SetParam(QStringLiteral("A"), accountId);
    for (q.Open(); !q.Eof(); q.Next())
        add(q.Field(0).toInt(), q.Field(1).toInt(), q.Field(2).toInt());
}

// Posts and pages (type 1) published to each blog.
const QString kBlogCounts = QStringLiteral(
    "select cast(CVKDBL_ID as Integer), "
    "cast(sum(case when CVKDPP_ID is not null and coalesce(CVKDPP_TYPE, 0) <> 1 then 1 else 0 "
    "end) as Integer), "
    "cast(sum(case when CVKDPP_TYPE = 1 then 1 else 0 end) as Integer) "
    "from JEB_VKD_BLOG_LIST left join JEB_VKD_POST_PROPERTY on CVKDPP_CVKDBL_ID = CVKDBL_ID ");

const QString kAccountCounts = QStringLiteral(
    "select cast(CVKDBL_CVKDBA_ID as Integer), "
    "cast(sum(case when CVKDPP_ID is not null and coalesce(CVKDPP_TYPE, 0) <> 1 then 1 else 0 "
    "end) as Integer), "
    "cast(sum(case when CVKDPP_TYPE = 1 then 1 else 0 end) as Integer) "
    "from JEB_VKD_BLOG_LIST left join JEB_VKD_POST_PROPERTY on CVKDPP_CVKDBL_ID = CVKDBL_ID "
    "group by CVKDBL_CVKDBA_ID");

}  // namespace

void TLannix::GetBlogAccount(ILannixBlogAccount** result) {
    const auto session = Session();
    HandOutDomain<ILannixBlogAccount>(
        session ? MakeInterfaced<TLannixBlogAccount>(session) : nullptr, result);
}

QString TLannixBlogAccount::EncipherUserName(int32_t accountId, const QString& userName) {
    return LannixCipher::Encrypt(userName + QString::fromLatin1(kBlogUserNameMarker),
                                 QString::number(accountId));
}

bool TLannixBlogAccount::AccountExists(const QList<int32_t>& HostIds, const QString& UserName) {
    bool exists = false;
    (void)Run([&](TFbConnection& c) {
        const QString hash = LannixCipher::TextSHA1(UserName);
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select count(*) from JEB_VKD_BLOG_ACCOUNT where "
                           "CVKDBA_CVKDBH_ID = :H and CVKDBA_USERHASH = :U"));
        for (int32_t host : HostIds) {
            BindParams(q, {{"H", host}, {"U", hash}});
            q.Open();
            exists = q.Field(0).toInt() > 0;
            q.Close();
            if (exists)
                return;
        }
    });
    return exists;
}

void TLannixBlogAccount::GetAccountPostCounts(TJovBlogAccountPostCountArray& Counts) {
    TJovBlogAccountPostCountArray counts;
    const bool ok = Run([&](TFbConnection& c) {
        CountPosts(c, kAccountCounts, 0, [&](int32_t id, int32_t posts, int32_t pages) {
            counts.append({id, posts, pages});
        });
    });
    if (ok)
        Counts = counts;
}

void TLannixBlogAccount::GetBlogPostCounts(int32_t AccountId, TJovBlogListPostCountArray& Counts) {
    TJovBlogListPostCountArray counts;
    const bool ok = Run([&](TFbConnection& c) {
        CountPosts(c,
                   kBlogCounts + QStringLiteral("where CVKDBL_CVKDBA_ID = :A group by CVKDBL_ID"),
                   AccountId, [&](int32_t id, int32_t posts, int32_t pages) {
                       counts.append({id, posts, pages, 0});
                   });
    });
    if (ok)
        Counts = counts;
}

void TLannixBlogAccount::SaveAccountWithBlogs(bool IsNew, TVeyBlogAccountCompleteInfoRec& Info,
                                              TJovExecResultRec& Result) {
    TVeyBlogAccountCompleteInfoRec info = Info;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        if (IsNew && info.Account.Id == 0)
            info.Account.Id = NewKey(c, QStringLiteral("JEB_GET_CVKDBA_ID"));
        WriteAccount(c, IsNew, info.Account, passKey);
        const QHash<QString, int32_t> stored = StoredBlogs(c, info.Account.Id);
        QSet<int32_t> kept;
        for (qsizetype i = 0; i < info.Blogs.size(); ++i) {
            TVeyBlogListInfoRec& blog = info.Blogs[i];
            const auto found = stored.constFind(blog.ServerBlogListId);
            const bool insert = found == stored.constEnd();
            blog.Id = insert ? NewKey(c, QStringLiteral("JEB_GET_CVKDBL_ID")) : found.value();
            blog.AccountId = info.Account.Id;
            WriteBlog(c, insert, info.Account.Id, blog);
            kept.insert(blog.Id);
            // What the blog brings, by its position.
            if (i < info.Categories.size()) {
                info.Categories[i].BlogId = blog.Id;
                LannixBlogRows::StoreCategories(c, blog.Id, info.Categories[i].Categories);
            }
            if (i < info.Labels.size())
                info.Labels[i].BlogId = blog.Id;
            if (i < info.Tags.size())
                info.Tags[i].BlogId = blog.Id;
            if (i < info.PageTemplates.size())
                info.PageTemplates[i].BlogId = blog.Id;
        }
        TFbQuery del(c);
        del.SetSQL(QStringLiteral("delete from JEB_VKD_BLOG_LIST where CVKDBL_ID = :ID"));
        for (int32_t id : stored) {
            if (kept.contains(id))
                continue;
            del.SetParam(QStringLiteral("ID"), id);
            del.Execute();
        }
    });
    if (Result.Result == 0)
        Info = info;
}

bool TLannixBlogAccount::DeleteAccount(int32_t AccountId) {
    bool deleted = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("delete from JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = :ID"),
                 {{"ID", AccountId}});
        deleted = q.RowsAffected() > 0;
    });
    return ok && deleted;
}

bool TLannixBlogAccount::UpdateAccountBasicInfo(int32_t AccountId, const QString& Name,
                                                const QString& UserName, const QString& Password,
                                                const QString& Token, const QString& TokenSecret) {
    const QString passKey = PassKey();
    bool updated = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        // A blank token leaves the stored token as it is.
        const bool withToken = !Token.trimmed().isEmpty();
        q.SetSQL(QStringLiteral("update JEB_VKD_BLOG_ACCOUNT set CVKDBA_NAME = :NAME, "
                                "CVKDBA_USER_NAME = :USER_NAME, CVKDBA_USERHASH = :USERHASH, "
                                "CVKDBA_PASSWORD = :PASSWORD") +
                 (withToken ? QStringLiteral(", CVKDBA_TOKEN = :TOKEN, CVKDBA_TOKEN_SECRET = "
                                             ":TOKEN_SECRET")
                            : QString()) +
                 QStringLiteral(" where CVKDBA_ID = :ID"));
        BindParams(q,
                   {{"NAME", Name},
                    {"USER_NAME", EncipherUserName(AccountId, UserName)},
                    {"USERHASH", UserName.isEmpty() ? QString() : LannixCipher::TextSHA1(UserName)},
                    {"PASSWORD", Secret(Password, passKey)}});
        if (withToken) {
            BindParams(q, {{"TOKEN", Secret(Token, passKey)},
                           {"TOKEN_SECRET", Secret(TokenSecret, passKey)}});
        }
        q.SetParam(QStringLiteral("ID"), AccountId);
        q.Execute();
        updated = q.RowsAffected() > 0;
    });
    return ok && updated;
}

void TLannixBlogAccount::GetEncipheredUserName(int32_t AccountId, QString& UserName) {
    QString stored;
    const bool ok = Run([&](TFbConnection& c) {
        if (const auto cell = FirstValue(
                c,
                QStringLiteral(
                    "select CVKDBA_USER_NAME from JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = :ID"),
                {{"ID", AccountId}}))
            stored = cell->toString();
    });
    UserName = ok ? stored : QString();
}

namespace {

// Runs one update that must meet a row.
void UpdateOne(TFbConnection& c, const QString& sql, const QVariant& value, int32_t id,
               const QString& missing) {
    TFbQuery q(c);
    RunQuery(q, sql, {{"VALUE", value}, {"ID", id}});
    if (q.RowsAffected() == 0)
        throw ELannixError(missing);
}

}  // namespace

void TLannixBlogAccount::OperationA(int32_t AccountId, int32_t HostId, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        UpdateOne(c,
                  QStringLiteral("update JEB_VKD_BLOG_ACCOUNT set CVKDBA_CVKDBH_ID = :VALUE where "
                                 "CVKDBA_ID = :ID"),
                  HostId, AccountId, QStringLiteral("There is no account %1.").arg(AccountId));
    });
}

void TLannixBlogAccount::OperationB(int32_t AccountId, int32_t NewMedia,
                                    TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        UpdateOne(c,
                  QStringLiteral("update JEB_VKD_BLOG_ACCOUNT set CVKDBA_NEW_MEDIA = :VALUE where "
                                 "CVKDBA_ID = :ID"),
                  NewMedia != 0 ? QStringLiteral("Y") : QStringLiteral("N"), AccountId,
                  QStringLiteral("There is no account %1.").arg(AccountId));
    });
}

void TLannixBlogAccount::OperationC(int32_t BlogId, int32_t AccountId, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q, QStringLiteral("select 1 from JEB_VKD_BLOG_ACCOUNT where CVKDBA_ID = :ID"),
                 {{"ID", AccountId}});
        if (q.Eof())
            throw ELannixError(QStringLiteral("There is no account %1.").arg(AccountId));
        q.Close();
        UpdateOne(c,
                  QStringLiteral("update JEB_VKD_BLOG_LIST set CVKDBL_CVKDBA_ID = :VALUE where "
                                 "CVKDBL_ID = :ID"),
                  AccountId, BlogId, QStringLiteral("There is no blog %1.").arg(BlogId));
    });
}
