#include "LannixBlogList.h"

#include "FbDatabase.h"
#include "LannixCipher.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

#include <QDir>

namespace {

const char* const kStoragePrefix[] = {"PHOTO", "MUSIC", "VIDEO", "MISC"};

TVeySelectedAlbumRec& StorageOf(TVeyTargetStorageRec& storage, int kind) {
    switch (kind) {
        case kStoragePhoto:
            return storage.Photo;
        case kStorageMusic:
            return storage.Music;
        case kStorageVideo:
            return storage.Video;
        default:
            return storage.Misc;
    }
}

bool YesNo(const QVariant& value) {
    return value.toString() == QStringLiteral("Y");
}

const QString kBlogColumns = QStringLiteral(
    "select cast(CVKDBL_ID as Integer) as CVKDBL_ID, cast(CVKDBL_CVKDBA_ID as Integer) as "
    "CVKDBL_CVKDBA_ID, CVKDBL_NAME, CVKDBL_URL, CVKDBL_LIST_ID, CVKDBL_TYPE, "
    "cast(CVKDBL_PHOTO_STORAGE_ID as Integer) as CVKDBL_PHOTO_STORAGE_ID, "
    "CVKDBL_PHOTO_STORAGE_TYPE, cast(CVKDBL_MUSIC_STORAGE_ID as Integer) as "
    "CVKDBL_MUSIC_STORAGE_ID, CVKDBL_MUSIC_STORAGE_TYPE, cast(CVKDBL_VIDEO_STORAGE_ID as "
    "Integer) as CVKDBL_VIDEO_STORAGE_ID, CVKDBL_VIDEO_STORAGE_TYPE, "
    "cast(CVKDBL_MISC_STORAGE_ID as Integer) as CVKDBL_MISC_STORAGE_ID, "
    "CVKDBL_MISC_STORAGE_TYPE, CVKDBL_API_LINK, "
    "case when CVKDBL_BLOG_TEMPLATE is null then 'N' else 'Y' end as TEMPLATE_EXISTS "
    "from JEB_VKD_BLOG_LIST ");

TVeyBlogListInfoRec BlogOfRow(TFbConnection& connection, const TFbQuery& q) {
    TVeyBlogListInfoRec blog;
    blog.Id = q.FieldByName(QStringLiteral("CVKDBL_ID")).toInt();
    blog.AccountId = q.FieldByName(QStringLiteral("CVKDBL_CVKDBA_ID")).toInt();
    blog.Name = q.FieldByName(QStringLiteral("CVKDBL_NAME")).toString();
    blog.HomePage = q.FieldByName(QStringLiteral("CVKDBL_URL")).toString();
    blog.ServerBlogListId = q.FieldByName(QStringLiteral("CVKDBL_LIST_ID")).toString();
    blog.WebDiaryKind = static_cast<uint8_t>(q.FieldByName(QStringLiteral("CVKDBL_TYPE")).toInt());
    for (int kind = 0; kind < 4; ++kind) {
        TVeySelectedAlbumRec& album = StorageOf(blog.Storage, kind);
        const QString prefix = QStringLiteral("CVKDBL_%1_STORAGE_").arg(kStoragePrefix[kind]);
        album.Id = q.FieldByName(prefix + QStringLiteral("ID")).toInt();
        album.AlbumType =
            static_cast<uint8_t>(q.FieldByName(prefix + QStringLiteral("TYPE")).toInt());
        if (album.Id != 0)
            album.Name = LannixBlogRows::StorageName(connection, album.AlbumType, album.Id);
    }
    return blog;
}

}  // namespace

namespace LannixBlogRows {

QString StorageName(TFbConnection& connection, int32_t type, int32_t id) {
    TFbQuery q(connection);
    RunQuery(q, QStringLiteral("select ALBUMNAME from JEB_GET_ALBUM_NAME(:T, :I)"),
             {{"T", type}, {"I", id}});
    return q.Eof() ? QString() : q.Field(0).toString();
}

void ReadStorages(TFbConnection& connection, int32_t blogId, TVeyTargetStorageRec& storage) {
    TFbQuery q(connection);
    RunQuery(q, kBlogColumns + QStringLiteral("where CVKDBL_ID = :ID"), {{"ID", blogId}});
    if (!q.Eof())
        storage = BlogOfRow(connection, q).Storage;
}

}  // namespace LannixBlogRows

void TLannix::GetBlogList(ILannixBlogList** result) {
    const auto session = Session();
    HandOutDomain<ILannixBlogList>(session ? MakeInterfaced<TLannixBlogList>(session) : nullptr,
                                   result);
}

void TLannixBlogList::SetBlogStorage(int32_t BlogId, uint8_t StorageKind,
                                     const TVeySelectedAlbumRec& Album, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        if (StorageKind > kStorageMisc)
            throw ELannixError(QStringLiteral("Unknown storage kind %1.").arg(StorageKind));
        const QString prefix =
            QStringLiteral("CVKDBL_%1_STORAGE_").arg(kStoragePrefix[StorageKind]);
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("update JEB_VKD_BLOG_LIST set %1ID = :SID, %1TYPE = :STYPE "
                           "where CVKDBL_ID = :ID")
                .arg(prefix),
            {{"SID", Album.Id == 0 ? QVariant() : QVariant(Album.Id)},
             {"STYPE", Album.Id == 0 ? QVariant() : QVariant(static_cast<int>(Album.AlbumType))},
             {"ID", BlogId}});
        if (q.RowsAffected() == 0)
            throw ELannixError(QStringLiteral("There is no blog %1.").arg(BlogId));
    });
}

void TLannixBlogList::SetAsWebAlbum(int32_t BlogId, bool Value, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral(
                     "update JEB_VKD_BLOG_LIST set CVKDBL_AS_WEB_ALBUM = :V where CVKDBL_ID = :ID"),
                 {{"V", Value ? QStringLiteral("Y") : QStringLiteral("N")}, {"ID", BlogId}});
    });
}

bool TLannixBlogList::GetBlogRecord(int32_t AccountId, const QString& ServerBlogListId,
                                    TVeyBlogListInfoRec& Blog) {
    bool found = false;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(kBlogColumns + QStringLiteral("where CVKDBL_CVKDBA_ID = :A order by CVKDBL_ID"));
        q.SetParam(QStringLiteral("A"), AccountId);
        for (q.Open(); !q.Eof() && !found; q.Next()) {
            if (q.FieldByName(QStringLiteral("CVKDBL_LIST_ID")).toString() != ServerBlogListId)
                continue;
            Blog = BlogOfRow(c, q);
            found = true;
        }
    });
    return found;
}

void TLannixBlogList::GetBlogLists(TVeyBlogListInfoArray& Blogs, TJovExecResultRec& Result) {
    TVeyBlogListInfoArray blogs;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(kBlogColumns + QStringLiteral("order by CVKDBL_ID"));
        for (q.Open(); !q.Eof(); q.Next())
            blogs.append(BlogOfRow(c, q));
    });
    if (Result.Result == 0)
        Blogs = blogs;
}

void TLannixBlogList::GetAccountBlogListTree(const QString& AccountKey, int32_t Version,
                                             TVeyAccountBlogListTreeArray& Nodes,
                                             TJovExecResultRec& Result) {
    Q_UNUSED(AccountKey);
    Q_UNUSED(Version);
    TVeyAccountBlogListTreeArray nodes;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        QHash<int32_t, TVeyAccountBlogListTreeRec> accounts;
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select cast(CVKDBA_ID as Integer) as CVKDBA_ID, CVKDBA_NAME, CVKDBA_PASSWORD, "
            "cast(CVKDBA_CVKDBH_ID as Integer) as CVKDBA_CVKDBH_ID, CVKDBA_NEW_MEDIA, "
            "CVKDBA_SIMPLE_HTML, CVKDBA_BLOG_URL, CVKDBA_SUPPORT_ALERT, CVKDBA_SUPPORT_PAGE, "
            "CVKDBA_TOKEN, CVKDBA_TOKEN_SECRET, CVKDBA_ACCOUNT_ICO, CVKDBA_ALERT_IMAGE "
            "from JEB_VKD_BLOG_ACCOUNT order by CVKDBA_ID"));
        for (q.Open(); !q.Eof(); q.Next()) {
            TVeyAccountBlogListTreeRec node;
            node.Id = q.Field(0).toInt();
            node.Pid = -1;
            node.Name = q.Field(1).toString();
            node.Password = LannixCipher::Decrypt(q.Field(2).toString(), passKey);
            node.HostId = q.Field(3).toInt();
            node.CapabilityFlags = (YesNo(q.Field(4)) ? kBlogCapNewMedia : 0) |
                                   (YesNo(q.Field(7)) ? kBlogCapAlert : 0) |
                                   (YesNo(q.Field(8)) ? kBlogCapPage : 0);
            node.SimpleHTML = YesNo(q.Field(5));
            node.Permalink = q.Field(6).toString();
            node.Token.Token = LannixCipher::Decrypt(q.Field(9).toString(), passKey);
            node.Token.TokenSecret = LannixCipher::Decrypt(q.Field(10).toString(), passKey);
            node.AccountIcon = q.Field(11).toByteArray();
            node.AlertImage = q.Field(12).toByteArray();
            node.BlogListType = node.Id == 1 ? 9 : 14;
            accounts.insert(node.Id, node);
            nodes.append(node);
        }
        q.Close();
        q.SetSQL(kBlogColumns + QStringLiteral("order by CVKDBL_CVKDBA_ID, CVKDBL_ID"));
        for (q.Open(); !q.Eof(); q.Next()) {
            const TVeyBlogListInfoRec blog = BlogOfRow(c, q);
            const TVeyAccountBlogListTreeRec account = accounts.value(blog.AccountId);
            TVeyAccountBlogListTreeRec node;
            node.Id = blog.Id;
            node.Pid = blog.AccountId;
            node.Name = blog.Name;
            node.ServerBlogListId = blog.ServerBlogListId;
            node.Token = account.Token;
            node.HostId = account.HostId;
            node.Permalink = blog.HomePage;
            node.APILink = q.FieldByName(QStringLiteral("CVKDBL_API_LINK")).toString();
            node.Storage = blog.Storage;
            node.TemplateExist = YesNo(q.FieldByName(QStringLiteral("TEMPLATE_EXISTS")));
            if (blog.AccountId == 1) {
                const uint8_t kind = blog.WebDiaryKind;
                node.BlogListType = kind >= kWebDiaryPublic && kind <= kWebDiaryShared
                                        ? static_cast<uint8_t>(10 + kind)
                                        : 10;
            } else {
                node.BlogListType = 15;
            }
            nodes.append(node);
        }
    });
    if (Result.Result == 0)
        Nodes = nodes;
}

void TLannixBlogList::NotifyBlogListIdsChanged(TJovExecResultRec& Result) {
    // The layer keeps no copy of the ids that would go stale.
    Result = TJovExecResultRec{};
}

bool TLannixBlogList::GetBlogTemplateFolder(int32_t BlogId, const QString& TemplateRoot,
                                            QString& Folder) {
    bool exists = false;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select count(*) from JEB_VKD_BLOG_LIST where CVKDBL_ID = :ID and "
                                "CVKDBL_BLOG_TEMPLATE is not null"),
                 {{"ID", BlogId}});
        exists = q.Field(0).toInt() > 0;
    });
    if (!exists)
        return false;
    Folder = QDir(TemplateRoot).filePath(QString::number(BlogId)) + u'/';
    return true;
}

bool TLannixBlogList::SaveBlogTemplate(int32_t BlogId, const QString& Template) {
    bool stored = false;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("update JEB_VKD_BLOG_LIST set CVKDBL_BLOG_TEMPLATE = :T, "
                           "CVKDBL_BLOG_TEMPLATE_HASH = :H where CVKDBL_ID = :ID"),
            {{"T", Template.toUtf8()}, {"H", LannixCipher::TextSHA1(Template)}, {"ID", BlogId}});
        stored = q.RowsAffected() > 0;
    });
    return ok && stored;
}

void TLannixBlogList::GetBlogTemplates(const QString& TemplateRoot,
                                       TVeyBlogListTemplateArray& Templates) {
    Templates.clear();
    TVeyBlogListTemplateArray rows;
    const bool ok = Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select cast(CVKDBL_ID as Integer), CVKDBL_NAME from "
                           "JEB_VKD_BLOG_LIST where CVKDBL_BLOG_TEMPLATE is not null "
                           "order by CVKDBL_ID"));
        for (q.Open(); !q.Eof(); q.Next()) {
            const int32_t blog = q.Field(0).toInt();
            // A template row's id stays apart from the blog ids and the
            // catalogue's first row (-1).
            rows.append({-1 - blog, blog, q.Field(1).toString(),
                         QDir(TemplateRoot).filePath(QString::number(blog)), 2, true});
        }
    });
    if (ok)
        Templates = rows;
}
