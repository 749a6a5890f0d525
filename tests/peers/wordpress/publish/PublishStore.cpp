#include "PublishStore.h"

#include "FbDatabase.h"
#include "KibLibraryGetters.h"
#include "LannixBlogAccountIntf.h"
#include "LannixTestStore.h"

#include <gtest/gtest.h>

TPublishStore MakePublishStore(const QString& folder, const QString& xmlrpcURL, const QString& user,
                               const QString& password, int articles) {
    TPublishStore store;
    store.Path = TLannixTestStore::CopyTo(folder, QStringLiteral("Journal.JOV"));
    {
        TFbConnection connection;
        connection.Open(store.Path);
        connection.Transaction().Start();
        connection.ExecuteImmediate(QStringLiteral(
            "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_TYPE) values (1, "
            "'g', 0)"));
        for (int id = 1; id <= articles; ++id)
            connection.ExecuteImmediate(
                QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                               "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                               "CVKDAR_CVKDAG_ID) values (%1, current_date, 'a', 1, 'G%1', 1)")
                    .arg(id));
        connection.Transaction().Commit();
        connection.Close();
    }
    GetDBTask(store.Root);
    if (!store.Root ||
        store.Root->Login(store.Path, QString::fromLatin1(TLannixTestStore::kPassword),
                          kLannixLoginKindOrdinary, store.Token) != kLannixLoginOk) {
        ADD_FAILURE() << "the store does not sign in";
        return store;
    }
    IPtr<ILannixBlogAccount> accounts;
    store.Root->GetBlogAccount(accounts.put());
    TVeyBlogAccountCompleteInfoRec info;
    info.Account.Name = QStringLiteral("Peer");
    info.Account.UserName = user;
    info.Account.Password = password;
    info.Account.HostId = 13;
    info.Account.CapabilityFlags = kBlogCapNewMedia | kBlogCapPage;
    TVeyBlogListInfoRec blog;
    blog.Name = QStringLiteral("Tarnwick Peer");
    blog.ServerBlogListId = QStringLiteral("1");
    blog.HomePage = xmlrpcURL;
    info.Blogs << blog;
    TJovExecResultRec result;
    accounts->SaveAccountWithBlogs(true, info, result);
    EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    store.BlogID = info.Blogs.isEmpty() ? 0 : info.Blogs.first().Id;
    // The endpoint is the blog's own API link (the host is a built-in one
    // without an address).
    TFbConnection connection;
    connection.Open(store.Path);
    connection.Transaction().Start();
    connection.ExecuteImmediate(
        QStringLiteral("update JEB_VKD_BLOG_LIST set CVKDBL_API_LINK = '%1' where CVKDBL_ID = %2")
            .arg(xmlrpcURL)
            .arg(store.BlogID));
    connection.Transaction().Commit();
    connection.Close();
    return store;
}
