#include "KibDataBloggingDB.h"

#include "CoreLog.h"
#include "DataSet.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "KibDataMyArticle.h"
#include "KibDataStore.h"
#include "KibDataTavrickDB.h"
#include "KibWaitCursor.h"
#include "LannixArticleIntf.h"
#include "LannixBlogListIntf.h"

#include <QUuid>
#include <algorithm>

namespace {

std::unique_ptr<TdmBloggingDB> gBloggingDB;

const QString kHostSql = QStringLiteral(
    "select cast(CVKDBH_ID as Integer) as CVKDBH_ID, CVKDBH_NAME, CVKDBH_URL, CVKDBH_HOST_NAME, "
    "CVKDBH_HOST_PORT, CVKDBH_END_POINT, CVKDBH_HOST_TYPE, CVKDBH_HOST_GUID, CVKDBH_CVKDBE_ID, "
    "CVKDBH_DATE_CREATED, CVKDBH_TIME_CREATED, CVKDBH_DATE_MODIFIED, CVKDBH_TIME_MODIFIED from "
    "JEB_VKD_BLOG_HOST");

const char* const kStorageColumns[] = {"PHOTO", "MUSIC", "VIDEO", "MISC"};

void DefineHostFields(TClientDataSet& ds) {
    using T = TFieldType;
    ds.AddField(QStringLiteral("CVKDBH_ID"), T::Integer);
    ds.AddField(QStringLiteral("CVKDBH_NAME"), T::String, 50);
    ds.AddField(QStringLiteral("CVKDBH_URL"), T::String);
    ds.AddField(QStringLiteral("CVKDBH_HOST_NAME"), T::String, 255);
    ds.AddField(QStringLiteral("CVKDBH_HOST_PORT"), T::Integer);
    ds.AddField(QStringLiteral("CVKDBH_END_POINT"), T::String, 255);
    ds.AddField(QStringLiteral("CVKDBH_HOST_TYPE"), T::Integer);
    ds.AddField(QStringLiteral("CVKDBH_CVKDBE_ID"), T::LargeInt);
    ds.AddField(QStringLiteral("CVKDBH_DATE_CREATED"), T::DateTime);
    ds.AddField(QStringLiteral("CVKDBH_TIME_CREATED"), T::DateTime);
    ds.AddField(QStringLiteral("CVKDBH_DATE_MODIFIED"), T::DateTime);
    ds.AddField(QStringLiteral("CVKDBH_TIME_MODIFIED"), T::DateTime);
    ds.AddField(QStringLiteral("TotalAccount"), T::Integer, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("Registered"), T::Boolean, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("HostURL"), T::String, 255, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("CVKDBH_HOST_GUID"), T::String, 32);
}

void DefineBlogListFields(TClientDataSet& ds) {
    using T = TFieldType;
    ds.AddField(QStringLiteral("CVKDBL_ID"), T::Integer);
    ds.AddField(QStringLiteral("CVKDBL_CVKDBA_ID"), T::Integer);
    ds.AddField(QStringLiteral("CVKDBL_NAME"), T::String, 254);
    ds.AddField(QStringLiteral("CVKDBL_URL"), T::String);
    ds.AddField(QStringLiteral("CVKDBL_LIST_ID"), T::String, 255);
    ds.AddField(QStringLiteral("SyncPost"), T::Integer, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("BlogURLInString"), T::String, 255, TFieldKind::InternalCalc);
    for (const char* kind : kStorageColumns) {
        ds.AddField(QStringLiteral("CVKDBL_%1_STORAGE_ID").arg(kind), T::Integer);
        ds.AddField(QStringLiteral("CVKDBL_%1_STORAGE_TYPE").arg(kind), T::Integer);
    }
}

QVariant NullForZero(const QVariant& value) {
    return value.isNull() || value.toInt() == 0 ? QVariant() : QVariant(value.toInt());
}

bool IsPrimaryKeyViolation(const EFbError& e, const char* key) {
    return e.HasStatusCode(kFbUniqueKeyViolation) && e.Message().contains(QString::fromLatin1(key));
}

}  // namespace

// TVeyBlogSubject

void TVeyBlogSubject::Attach(TVeyBlogObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TVeyBlogSubject::Detach(TVeyBlogObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TVeyBlogSubject::Notify(int32_t accountId) {
    const std::vector<TVeyBlogObserver*> observers = observers_;
    for (TVeyBlogObserver* observer : observers) {
        if (observer->OnAccountRemoved)
            observer->OnAccountRemoved(accountId);
    }
}

// TdmBloggingDB

TdmBloggingDB* dmBloggingDB() {
    return gBloggingDB.get();
}

void SetdmBloggingDB(std::unique_ptr<TdmBloggingDB> module) {
    gBloggingDB = std::move(module);
}

TdmBloggingDB::TdmBloggingDB()
    : cdsBlogHost_(std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogHost"))),
      cdsBlogHostClone_(std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogHostClone"))),
      cdsBlogHostShow_(std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogHostShow"))),
      cdsBlogHostFiltered_(std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogHostFiltered"))),
      cdsBlogList_(std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogList"))),
      cdsCreateAccountWarning_(
          std::make_unique<TClientDataSet>(QStringLiteral("cdsCreateAccountWarning"))),
      cdsOutboxPost_(std::make_unique<TClientDataSet>(QStringLiteral("cdsOutboxPost"))),
      cdsOutboxPostClone_(std::make_unique<TClientDataSet>(QStringLiteral("cdsOutboxPostClone"))) {
    DefineHostFields(*cdsBlogHost_);
    DefineBlogListFields(*cdsBlogList_);
    cdsBlogList_->CreateDataSet();
    cdsBlogList_->SetTableOnCalcFields([](TClientDataSet& ds) {
        ds.SetFieldValue(QStringLiteral("BlogURLInString"),
                         ds.FieldValue(QStringLiteral("CVKDBL_URL")).toString().left(255));
    });
    cdsCreateAccountWarning_->AddField(QStringLiteral("WarnMessage"), TFieldType::String);
    cdsCreateAccountWarning_->AddField(QStringLiteral("Id"), TFieldType::AutoInc);
    cdsCreateAccountWarning_->CreateDataSet();
    cdsOutboxPost_->AddField(QStringLiteral("CVKDPP_ID"), TFieldType::Integer);
    cdsOutboxPost_->AddField(QStringLiteral("CVKDPP_CVKDAR_ID"), TFieldType::Integer);
    cdsOutboxPost_->AddField(QStringLiteral("CVKDPP_CVKDBL_ID"), TFieldType::Integer);
    cdsOutboxPost_->AddField(QStringLiteral("CVKDPP_USE_FOR_PING"), TFieldType::String, 1);
    cdsOutboxPost_->CreateDataSet();
    cdsOutboxPostClone_->CloneCursor(*cdsOutboxPost_, true);
}

TdmBloggingDB::~TdmBloggingDB() = default;

void TdmBloggingDB::Initialize() {
    LoadBlogHosts();
    LoadBlogLists();
}

void TdmBloggingDB::LoadBlogHosts() {
    TClientDataSet& hosts = *cdsBlogHost_;
    hosts.DisableControls();
    struct TEnable {
        TClientDataSet& ds;
        ~TEnable() { ds.EnableControls(); }
    } enable{hosts};
    hosts.Close();
    {
        TFbQuery q(StoreConnection());
        q.SetSQL(kHostSql);
        q.Open();
        TFbQueryRowSource rows(q);
        hosts.Open(rows);
    }
    hosts.SetTableOnCalcFields([](TClientDataSet& ds) {
        ds.SetFieldValue(QStringLiteral("HostURL"),
                         ds.FieldValue(QStringLiteral("CVKDBH_URL")).toString().left(255));
    });
    TFbQuery count(StoreConnection());
    count.SetSQL(QStringLiteral(
        "select count(CVKDBA_ID) from JEB_VKD_BLOG_ACCOUNT where CVKDBA_CVKDBH_ID = :ID"));
    for (hosts.First(); !hosts.Eof(); hosts.Next()) {
        count.SetParam(QStringLiteral("ID"), hosts.FieldValue(QStringLiteral("CVKDBH_ID")));
        count.Open();
        const int total = count.Field(0).toInt();
        count.Close();
        hosts.Edit();
        hosts.SetFieldValue(QStringLiteral("TotalAccount"), total);
        hosts.SetFieldValue(QStringLiteral("Registered"), total > 0);
        hosts.Post();
    }
    cdsBlogHostClone_->CloneCursor(hosts, true);
    cdsBlogHostShow_->CloneCursor(hosts, true);
    cdsBlogHostFiltered_->CloneCursor(hosts, true);
    cdsBlogHostFiltered_->SetFilter(QStringLiteral("CVKDBH_HOST_TYPE > 1"));
    cdsBlogHostFiltered_->SetFiltered(true);
}

void TdmBloggingDB::LoadBlogLists() {
    IPtr<ILannixBlogList> blogList;
    if (LannixRoot())
        LannixRoot()->GetBlogList(blogList.put());
    if (!blogList)
        return;
    TVeyBlogListInfoArray blogs;
    TJovExecResultRec result;
    blogList->GetBlogLists(blogs, result);
    if (result.Result != 0)
        return;
    TClientDataSet& ds = *cdsBlogList_;
    ds.DisableControls();
    ds.EmptyDataSet();
    for (const TVeyBlogListInfoRec& blog : blogs) {
        ds.Append();
        ds.SetFieldValue(QStringLiteral("CVKDBL_ID"), blog.Id);
        ds.SetFieldValue(QStringLiteral("CVKDBL_CVKDBA_ID"), blog.AccountId);
        ds.SetFieldValue(QStringLiteral("CVKDBL_NAME"), blog.Name);
        ds.SetFieldValue(QStringLiteral("CVKDBL_URL"), blog.HomePage);
        ds.SetFieldValue(QStringLiteral("CVKDBL_LIST_ID"), blog.ServerBlogListId);
        const TVeySelectedAlbumRec* storages[] = {&blog.Storage.Photo, &blog.Storage.Music,
                                                  &blog.Storage.Video, &blog.Storage.Misc};
        for (int i = 0; i < 4; ++i) {
            ds.SetFieldValue(QStringLiteral("CVKDBL_%1_STORAGE_ID").arg(kStorageColumns[i]),
                             storages[i]->Id);
            ds.SetFieldValue(QStringLiteral("CVKDBL_%1_STORAGE_TYPE").arg(kStorageColumns[i]),
                             static_cast<int>(storages[i]->AlbumType));
        }
        ds.Post();
    }
    ds.EnableControls();
}

void TdmBloggingDB::WriteBlogListRow(TClientDataSet& dataSet, bool insert) {
    // The blog's default album is its photo storage.
    RunStoreWrite([&](TFbQuery& q) {
        if (insert)
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_URL, "
                "CVKDBL_LIST_ID, CVKDBL_PHOTO_STORAGE_ID, CVKDBL_PHOTO_STORAGE_TYPE, "
                "CVKDBL_CVKDBA_ID) values (:CVKDBL_ID, :CVKDBL_NAME, :CVKDBL_URL, "
                ":CVKDBL_LIST_ID, :CVKDBL_PHOTO_STORAGE_ID, :CVKDBL_PHOTO_STORAGE_TYPE, "
                ":CVKDBL_CVKDBA_ID)"));
        else
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_BLOG_LIST set CVKDBL_NAME = :CVKDBL_NAME, CVKDBL_URL = "
                ":CVKDBL_URL, CVKDBL_LIST_ID = :CVKDBL_LIST_ID, CVKDBL_CVKDBA_ID = "
                ":CVKDBL_CVKDBA_ID, CVKDBL_PHOTO_STORAGE_ID = :CVKDBL_PHOTO_STORAGE_ID, "
                "CVKDBL_PHOTO_STORAGE_TYPE = :CVKDBL_PHOTO_STORAGE_TYPE where CVKDBL_ID = "
                ":OLD_CVKDBL_ID"));
        const QVariant id = dataSet.FieldValue(QStringLiteral("CVKDBL_ID"));
        q.SetParam(insert ? QStringLiteral("CVKDBL_ID") : QStringLiteral("OLD_CVKDBL_ID"), id);
        for (const char* name : {"CVKDBL_NAME", "CVKDBL_URL", "CVKDBL_LIST_ID"})
            q.SetParam(QString::fromLatin1(name),
                       dataSet.FieldValue(QString::fromLatin1(name)).toString());
        q.SetParam(QStringLiteral("CVKDBL_CVKDBA_ID"),
                   dataSet.FieldValue(QStringLiteral("CVKDBL_CVKDBA_ID")).toInt());
        const QVariant storage =
            NullForZero(dataSet.FieldValue(QStringLiteral("CVKDBL_PHOTO_STORAGE_ID")));
        q.SetParam(QStringLiteral("CVKDBL_PHOTO_STORAGE_ID"), storage);
        q.SetParam(QStringLiteral("CVKDBL_PHOTO_STORAGE_TYPE"),
                   storage.isNull()
                       ? QVariant()
                       : dataSet.FieldValue(QStringLiteral("CVKDBL_PHOTO_STORAGE_TYPE")));
        q.Execute();
    });
}

void TdmBloggingDB::SaveBlogListRow(TClientDataSet& dataSet, bool insert, int32_t blogId) {
    if (!dataSet.Locate(QStringLiteral("CVKDBL_ID"), blogId))
        throw Exception(QStringLiteral("There is no blog %1 in the list.").arg(blogId));
    try {
        WriteBlogListRow(dataSet, insert);
    } catch (const EFbError& e) {
        if (!insert || !IsPrimaryKeyViolation(e, "PK_JEB_VKD_BLOG_LIST"))
            throw;
        WriteBlogListRow(dataSet, false);
    }
}

void TdmBloggingDB::RefreshAfterAccountChange(int32_t accountId) {
    LoadBlogLists();
    if (ReloadBlogCategories)
        ReloadBlogCategories();
    if (RemoveTemplateAccount)
        RemoveTemplateAccount(accountId);
    if (ReloadOnlineAlbums)
        ReloadOnlineAlbums();
    subject_.Notify(accountId);
}

void TdmBloggingDB::RefreshBlogData() {
    TKibWaitCursor busy;
    LoadBlogLists();
    if (ReloadBlogCategories)
        ReloadBlogCategories();
    if (ReloadOnlineAlbums)
        ReloadOnlineAlbums();
}

int32_t TdmBloggingDB::GetBlogIdOfPost(int32_t postPropertyId) {
    return ReadStoreValue(QStringLiteral("select CVKDPP_CVKDBL_ID from JEB_VKD_POST_PROPERTY "
                                         "where CVKDPP_ID = :ID"),
                          {{QStringLiteral("ID"), postPropertyId}})
        .toInt();
}

void TdmBloggingDB::ClearPostId(int32_t postPropertyId) {
    const int32_t blogId = GetBlogIdOfPost(postPropertyId);
    RunStoreWrite([&](TFbQuery& q) {
        q.SetSQL(QStringLiteral(
            "update JEB_VKD_POST_PROPERTY set CVKDPP_POST_ID = :CVKDPP_POST_ID, "
            "CVKDPP_POST_STATUS = :CVKDPP_POST_STATUS where CVKDPP_ID = :CVKDPP_ID"));
        q.SetParam(QStringLiteral("CVKDPP_POST_ID"), QVariant());
        q.SetParam(QStringLiteral("CVKDPP_POST_STATUS"), -1);
        q.SetParam(QStringLiteral("CVKDPP_ID"), postPropertyId);
        q.Execute();
    });
    PostRefreshMyArticles();
    if (RefreshPostInfo)
        RefreshPostInfo(blogId);
}

void TdmBloggingDB::SetPostStatus(int32_t postPropertyId, int32_t status) {
    RunStoreWrite([&](TFbQuery& q) {
        q.SetSQL(
            QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_STATUS = "
                           ":CVKDPP_POST_STATUS where CVKDPP_ID = :CVKDPP_ID"));
        q.SetParam(QStringLiteral("CVKDPP_POST_STATUS"), status);
        q.SetParam(QStringLiteral("CVKDPP_ID"), postPropertyId);
        q.Execute();
    });
    PostRefreshMyArticles();
}

void TdmBloggingDB::DeletePostProperty(int32_t articleId, int32_t blogId) {
    RunStoreWrite([&](TFbQuery& q) {
        q.SetSQL(
            QStringLiteral("delete from JEB_VKD_POST_PROPERTY where CVKDPP_CVKDAR_ID = :A "
                           "and CVKDPP_CVKDBL_ID = :B"));
        q.SetParam(QStringLiteral("A"), articleId);
        q.SetParam(QStringLiteral("B"), blogId);
        q.Execute();
    });
    PostRefreshMyArticles();
}

void TdmBloggingDB::GetPostPermalink(int32_t postPropertyId, QString& text) {
    TFbQuery q(StoreConnection());
    q.SetSQL(
        QStringLiteral("select CVKDPP_PERMALINK, CVKDPP_CVKDBL_ID from "
                       "JEB_VKD_POST_PROPERTY where CVKDPP_ID = :ID"));
    q.SetParam(QStringLiteral("ID"), postPropertyId);
    q.Open();
    text.clear();
    if (q.Eof())
        return;
    text = q.Field(0).toString();
    if (text.isEmpty() && dmMyArticle())
        dmMyArticle()->GetNodePermalink(q.Field(1).toInt(), text);
}

void TdmBloggingDB::GetPostInfo(int32_t postPropertyId, int32_t& articleId, int32_t& blogId,
                                QString& serverPostId, QString& title, uint8_t& postType) {
    TFbQuery q(StoreConnection());
    q.SetSQL(
        QStringLiteral("select CVKDPP_CVKDBL_ID, CVKDPP_CVKDAR_ID, CVKDPP_POST_ID, CVKDPP_TYPE, "
                       "CVKDAR_ARTICLE_TITLE from JEB_VKD_POST_PROPERTY, JEB_VKD_ARTICLE where "
                       "CVKDPP_CVKDAR_ID = CVKDAR_ID and CVKDPP_ID = :ID"));
    q.SetParam(QStringLiteral("ID"), postPropertyId);
    q.Open();
    if (q.Eof())
        return;
    blogId = q.Field(0).toInt();
    articleId = q.Field(1).toInt();
    serverPostId = q.Field(2).isNull() ? QString() : q.Field(2).toString();
    postType = static_cast<uint8_t>(q.Field(3).toInt() & 0xFF);
    title = q.Field(4).toString();
}

int32_t TdmBloggingDB::GetArticleIdOfPost(int32_t postPropertyId) {
    try {
        return ReadStoreValue(QStringLiteral("select cast(CVKDPP_CVKDAR_ID as Integer) as "
                                             "CVKDPP_CVKDAR_ID from JEB_VKD_POST_PROPERTY where "
                                             "CVKDPP_ID = :ID"),
                              {{QStringLiteral("ID"), postPropertyId}})
            .toInt();
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "post property" << postPropertyId << "not read:" << e.what();
        throw Exception(QStringLiteral("Error gettting post id and blog id"));
    }
}

void TdmBloggingDB::GetPostArticleAndBlog(int32_t postPropertyId, int32_t& articleId,
                                          int32_t& blogId) {
    articleId = 0;
    blogId = 0;
    TFbQuery q(StoreConnection());
    q.SetSQL(
        QStringLiteral("select CVKDPP_CVKDAR_ID, CVKDPP_CVKDBL_ID from "
                       "JEB_VKD_POST_PROPERTY where CVKDPP_ID = :ID"));
    q.SetParam(QStringLiteral("ID"), postPropertyId);
    q.Open();
    if (q.Eof())
        return;
    articleId = q.Field(0).toInt();
    blogId = q.Field(1).toInt();
}

void TdmBloggingDB::GetPostArticleTitle(int32_t postPropertyId, QString& title) {
    title = ReadStoreValue(QStringLiteral("select CVKDAR_ARTICLE_TITLE from "
                                          "JEB_VKD_POST_PROPERTY, JEB_VKD_ARTICLE where "
                                          "CVKDPP_CVKDAR_ID = CVKDAR_ID and CVKDPP_ID = :ID"),
                           {{QStringLiteral("ID"), postPropertyId}})
                .toString();
}

void TdmBloggingDB::PostRefreshMyArticles() {
    if (RefreshMyArticles)
        RefreshMyArticles();
}

void TdmBloggingDB::SetBlogPing(int32_t articleId, int32_t blogId, bool value) {
    Q_UNUSED(articleId);
    Q_UNUSED(blogId);
    Q_UNUSED(value);
}

void TdmBloggingDB::AssignBlogPostGuids() {
    QList<int32_t> ids;
    {
        TFbQuery q(StoreConnection());
        q.SetSQL(QStringLiteral(
            "select cast(CVKDBP_ID as Integer) as CVKDBP_ID from JEB_VKD_BLOG_POST"));
        for (q.Open(); !q.Eof(); q.Next())
            ids << q.Field(0).toInt();
    }
    for (int32_t id : ids) {
        const QString guid =
            NewUniqueText ? NewUniqueText() : QUuid::createUuid().toString(QUuid::Id128).toUpper();
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(
                QStringLiteral("update JEB_VKD_BLOG_POST set CVKDBP_GUID = :CVKDBP_GUID "
                               "where CVKDBP_ID = :CVKDBP_ID"));
            q.SetParam(QStringLiteral("CVKDBP_GUID"), guid);
            q.SetParam(QStringLiteral("CVKDBP_ID"), id);
            q.Execute();
        });
    }
}

void TdmBloggingDB::RewriteBloggerListIds() {
    QList<TVeyBlogListIdUpdateRec> updates;
    {
        TFbQuery q(StoreConnection());
        q.SetSQL(QStringLiteral(
            "select cast(CVKDBL_ID as Integer), CVKDBL_LIST_ID from JEB_VKD_BLOG_ACCOUNT, "
            "JEB_VKD_BLOG_LIST where CVKDBA_ID = CVKDBL_CVKDBA_ID and CVKDBA_CVKDBH_ID = 1"));
        for (q.Open(); !q.Eof(); q.Next())
            updates.append({q.Field(0).toInt(), QStringLiteral("http://%1/feeds/%2/posts/default")
                                                    .arg(BloggerFeedHost, q.Field(1).toString())});
    }
    for (const TVeyBlogListIdUpdateRec& update : updates) {
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(
                QStringLiteral("update JEB_VKD_BLOG_LIST set CVKDBL_LIST_ID = "
                               ":CVKDBL_LIST_ID where CVKDBL_ID = :OLD_CVKDBL_ID"));
            q.SetParam(QStringLiteral("CVKDBL_LIST_ID"), update.ListId);
            q.SetParam(QStringLiteral("OLD_CVKDBL_ID"), update.BlogId);
            q.Execute();
        });
    }
    IPtr<ILannixBlogList> blogList;
    if (LannixRoot())
        LannixRoot()->GetBlogList(blogList.put());
    if (blogList) {
        TJovExecResultRec result;
        blogList->NotifyBlogListIdsChanged(result);
    }
}

int32_t TdmBloggingDB::GetArticleBlogKey(int32_t articleId) {
    IPtr<ILannixArticle> articles;
    if (LannixRoot())
        LannixRoot()->GetArticle(articles.put());
    return articles ? articles->GetPrimaryBlog(articleId) : 0;
}

void TdmBloggingDB::LoadOutboxPosts() {
    TClientDataSet& posts = *cdsOutboxPost_;
    posts.DisableControls();
    struct TEnable {
        TClientDataSet& ds;
        ~TEnable() { ds.EnableControls(); }
    } enable{posts};
    posts.EmptyDataSet();
    TFbQuery q(StoreConnection());
    // Pending (60-62) and failed (160-162) jobs of every kind.
    q.SetSQL(QStringLiteral(
        "select cast(CVKDPP_ID as Integer), cast(CVKDPP_CVKDAR_ID as Integer), "
        "cast(CVKDPP_CVKDBL_ID as Integer), CVKDPP_USE_FOR_PING from JEB_VKD_POST_PROPERTY "
        "where CVKDPP_POST_STATUS between 60 and 62 or CVKDPP_POST_STATUS between 160 and 162 "
        "order by CVKDPP_ID"));
    for (q.Open(); !q.Eof(); q.Next()) {
        posts.Append();
        for (int i = 0; i < 4; ++i)
            posts.SetFieldValue(i, q.Field(i));
        posts.Post();
    }
}

void TdmBloggingDB::RemoveOutboxPost(int32_t postPropertyId) {
    TClientDataSet& posts = *cdsOutboxPostClone_;
    if (posts.Locate(QStringLiteral("CVKDPP_ID"), postPropertyId))
        posts.Delete();
}

bool TdmBloggingDB::ResendOutboxPost(int32_t articleId, int32_t blogId, bool useForPing) {
    if (!ResendPost)
        return false;
    ResendPost(articleId, blogId, useForPing);
    return true;
}
