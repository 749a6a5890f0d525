// The blog library's side of the blog-post domain: the rows of an article's
// posts on its blogs (JEB_VKD_POST_PROPERTY) with their blog and account.
#include "FbDatabase.h"
#include "LannixBlogAccountIntf.h"
#include "LannixBlogPost.h"
#include "LannixCipher.h"
#include "LannixQuery.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>

#include <utility>

namespace {

// Columns 0-3 the blog list, 4-9 its account, then the post property.
const QString kPostColumns = QStringLiteral(
    "select cast(L.CVKDBL_ID as Integer), L.CVKDBL_NAME, L.CVKDBL_URL, L.CVKDBL_LIST_ID, "
    "cast(A.CVKDBA_ID as Integer), cast(A.CVKDBA_CVKDBH_ID as Integer), A.CVKDBA_USER_NAME, "
    "A.CVKDBA_PASSWORD, A.CVKDBA_TOKEN, A.CVKDBA_TOKEN_SECRET, L.CVKDBL_API_LINK");
const QString kBlogJoin = QStringLiteral(
    " from JEB_VKD_BLOG_LIST L join JEB_VKD_BLOG_ACCOUNT A on A.CVKDBA_ID = L.CVKDBL_CVKDBA_ID ");

void ReadBlogAndAccount(const TFbQuery& q, const QString& passKey, TJovPostBlogListPartRec& blog,
                        TJovPostAccountPartRec& account) {
    blog.BlogId = q.Field(0).toInt();
    blog.Name = q.Field(1).toString();
    blog.URL = q.Field(2).toString();
    blog.ServerBlogId = q.Field(3).toString();
    account.AccountId = q.Field(4).toInt();
    account.Kind = q.Field(5).toInt();
    QString userName =
        LannixCipher::Decrypt(q.Field(6).toString(), QString::number(account.AccountId));
    userName.remove(QString::fromLatin1(kBlogUserNameMarker));
    account.UserName = userName;
    account.Password = LannixCipher::Decrypt(q.Field(7).toString(), passKey);
    account.Token = LannixCipher::Decrypt(q.Field(8).toString(), passKey);
    account.TokenSecret = LannixCipher::Decrypt(q.Field(9).toString(), passKey);
    blog.APILink = q.Field(10).toString();
}

// The blog and its account by the blog's id; a blog that is gone is an error.
void ReadBlog(TFbQuery& q, int32_t blogId, const QString& passKey, TJovPostBlogListPartRec& blog,
              TJovPostAccountPartRec& account) {
    RunQuery(q, kPostColumns + kBlogJoin + QStringLiteral("where L.CVKDBL_ID = :BLOG"),
             {{"BLOG", blogId}});
    if (q.Eof())
        throw ELannixError(QStringLiteral("There is no blog %1.").arg(blogId));
    ReadBlogAndAccount(q, passKey, blog, account);
}

TDateTime PostDate(const QVariant& date, const QVariant& time) {
    const QDate d = date.toDate();
    if (!d.isValid())
        return NoDateTime;
    return DateTimeFromQDateTime(QDateTime(d, time.toTime()));
}

bool ReadImportInfo(TFbConnection& c, const QString& where, const QVariant& key,
                    const QString& passKey, TVeyImportPostInfoRec& info) {
    TFbQuery q(c);
    RunQuery(
        q,
        kPostColumns +
            QStringLiteral(", cast(P.CVKDPP_ID as Integer), cast(P.CVKDPP_CVKDAR_ID as Integer), "
                           "P.CVKDPP_POST_ID, P.CVKDPP_PERMALINK") +
            kBlogJoin +
            QStringLiteral("join JEB_VKD_POST_PROPERTY P on P.CVKDPP_CVKDBL_ID = L.CVKDBL_ID ") +
            where,
        {{"KEY", key}});
    if (q.Eof())
        return false;
    TVeyImportPostInfoRec found;
    ReadBlogAndAccount(q, passKey, found.BlogList, found.Account);
    found.PostId = q.Field(11).toInt();
    found.ArticleId = q.Field(12).toInt();
    found.PostKey = q.Field(13).toString();
    found.Permalink = q.Field(14).toString();
    info = found;
    return true;
}

// Updates the columns of the article's row for the blog, or adds the row.
void WritePost(TFbConnection& c, int32_t articleId, int32_t blogId,
               const QList<std::pair<QString, QVariant>>& columns) {
    QStringList assignments;
    QStringList names;
    QStringList params;
    for (int i = 0; i < columns.size(); ++i) {
        assignments << columns[i].first + QStringLiteral(" = :V%1").arg(i);
        names << columns[i].first;
        params << QStringLiteral(":V%1").arg(i);
    }
    const auto bind = [&](TFbQuery& q) {
        for (int i = 0; i < columns.size(); ++i)
            q.SetParam(QStringLiteral("V%1").arg(i), columns[i].second);
        BindParams(q, {{"ARTICLE", articleId}, {"BLOG", blogId}});
    };
    TFbQuery q(c);
    q.SetSQL(QStringLiteral("update JEB_VKD_POST_PROPERTY set ") + assignments.join(u',') +
             QStringLiteral(" where CVKDPP_CVKDAR_ID = :ARTICLE and CVKDPP_CVKDBL_ID = :BLOG"));
    bind(q);
    q.Execute();
    if (q.RowsAffected() > 0)
        return;
    q.SetSQL(QStringLiteral("insert into JEB_VKD_POST_PROPERTY (CVKDPP_CVKDAR_ID, "
                            "CVKDPP_CVKDBL_ID, CVKDPP_GUID, ") +
             names.join(u',') + QStringLiteral(") values (:ARTICLE, :BLOG, :GUID, ") +
             params.join(u',') + QStringLiteral(")"));
    bind(q);
    q.SetParam(QStringLiteral("GUID"), QUuid::createUuid().toString(QUuid::Id128).toUpper());
    q.Execute();
}

}  // namespace

int32_t TLannixBlogPost::VerifyPost(const TJovVerifyPostInfo& Info, TJovExecResultRec& Result) {
    int32_t id = 0;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        const bool keyed = !Info.PostKey.isEmpty();
        q.SetSQL(QStringLiteral("select cast(CVKDPP_ID as Integer) from JEB_VKD_POST_PROPERTY "
                                "where CVKDPP_CVKDAR_ID = :ARTICLE and CVKDPP_CVKDBL_ID = :BLOG") +
                 (keyed ? QStringLiteral(" and CVKDPP_POST_ID = :KEY") : QString()));
        BindParams(q, {{"ARTICLE", Info.ArticleId}, {"BLOG", Info.BlogId}});
        if (keyed)
            q.SetParam(QStringLiteral("KEY"), Info.PostKey);
        q.Open();
        if (!q.Eof())
            id = q.Field(0).toInt();
    });
    return id;
}

void TLannixBlogPost::GetPublishPostInfo(int32_t ArticleId, int32_t BlogId,
                                         TVeyPublishPostInfoRec& Info, TJovExecResultRec& Result) {
    TVeyPublishPostInfoRec info;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        ReadBlog(q, BlogId, passKey, info.BlogList, info.Account);
        q.Close();
        RunQuery(
            q,
            QStringLiteral(
                "select cast(CVKDPP_ID as Integer), CVKDPP_POST_ID, CVKDPP_PERMALINK, "
                "CVKDPP_POST_STATUS, CVKDPP_USE_CURRENT, CVKDPP_ALLOW_PING, CVKDPP_ALLOW_COMMENT, "
                "CVKDPP_POST_DATE, CVKDPP_POST_TIME from JEB_VKD_POST_PROPERTY where "
                "CVKDPP_CVKDAR_ID = :ARTICLE and CVKDPP_CVKDBL_ID = :BLOG"),
            {{"ARTICLE", ArticleId}, {"BLOG", BlogId}});
        if (q.Eof())
            return;
        info.PostId = q.Field(0).toInt();
        info.PostKey = q.Field(1).toString();
        info.Permalink = q.Field(2).toString();
        info.PostStatus = q.Field(3).isNull() ? -1 : static_cast<int16_t>(q.Field(3).toInt());
        info.UseCurrentDate = q.Field(4).toString() == QLatin1String("Y") ? 1 : 0;
        info.AllowPing = static_cast<int16_t>(q.Field(5).toInt());
        info.AllowComment = static_cast<int16_t>(q.Field(6).toInt());
        info.PostDate = PostDate(q.Field(7), q.Field(8));
        q.Close();
        q.SetSQL(
            QStringLiteral("select C.CVKDBC_CATEGORY_ID, C.CVKDBC_CATEGORY_NAME from "
                           "JEB_VKD_BLOG_POST_CATEGORY PC join "
                           "JEB_VKD_BLOG_CATEGORY C on C.CVKDBC_ID = PC.CVKDBPC_CVKDBC_ID where "
                           "PC.CVKDBPC_CVKDPP_ID = :POST order by PC.CVKDBPC_ID"));
        q.SetParam(QStringLiteral("POST"), info.PostId);
        for (q.Open(); !q.Eof(); q.Next()) {
            info.CategoryIds.append(q.Field(0).toString());
            info.CategoryNames.append(q.Field(1).toString());
        }
    });
    if (Result.Result == 0)
        Info = info;
}

void TLannixBlogPost::UpdatePostRecord(int32_t ArticleId, int32_t BlogId, int16_t Status,
                                       TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        WritePost(c, ArticleId, BlogId, {{QStringLiteral("CVKDPP_POST_STATUS"), Status}});
    });
}

void TLannixBlogPost::SavePostResult(const TJovPostResultRec& Post, TJovExecResultRec& Result) {
    QList<std::pair<QString, QVariant>> columns = {
        {QStringLiteral("CVKDPP_POST_ID"), Post.PostKey},
        {QStringLiteral("CVKDPP_PERMALINK"), Post.Permalink},
        {QStringLiteral("CVKDPP_POST_STATUS"), Post.PostStatus},
    };
    // Without a date the row keeps its own (or, when new, today's).
    if (!IsNoDateTime(Post.PostDate)) {
        const QDateTime when = QDateTimeFromDateTime(Post.PostDate);
        columns.append({QStringLiteral("CVKDPP_POST_DATE"), when.date()});
        columns.append({QStringLiteral("CVKDPP_POST_TIME"), when.time()});
    }
    // A post the blog took (its id and date came back) shares the entry.
    const bool shared = !Post.PostKey.isEmpty() && !IsNoDateTime(Post.PostDate);
    Run(Result, [&](TFbConnection& c) {
        WritePost(c, Post.ArticleId, Post.BlogId, columns);
        if (shared)
            MarkArticleShared(c, Post.ArticleId, Now(), false);
    });
}

void TLannixBlogPost::SaveNewPostResult(const TJovPostResultRec& Post, TJovExecResultRec& Result) {
    SavePostResult(Post, Result);
}

void TLannixBlogPost::SaveEditPostResult(const TJovPostResultRec& Post, TJovExecResultRec& Result) {
    SavePostResult(Post, Result);
}

void TLannixBlogPost::GetImportPostInfo(int32_t PostId, TVeyImportPostInfoRec& Info,
                                        TJovExecResultRec& Result) {
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        (void)ReadImportInfo(c, QStringLiteral("where P.CVKDPP_ID = :KEY"), PostId, passKey, Info);
    });
}

void TLannixBlogPost::GetImportPostInfoEx(int32_t BlogId, TVeyImportPostInfoRec& Info,
                                          TJovExecResultRec& Result) {
    TVeyImportPostInfoRec info;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        ReadBlog(q, BlogId, passKey, info.BlogList, info.Account);
    });
    Info = Result.Result == 0 ? info : TVeyImportPostInfoRec{};
}

void TLannixBlogPost::GetCommentDownloadInfo(int32_t ArticleId, QList<TVeyImportPostInfoRec>& Posts,
                                             TJovExecResultRec& Result) {
    QList<TVeyImportPostInfoRec> posts;
    const QString passKey = PassKey();
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(kPostColumns +
                 QStringLiteral(", cast(P.CVKDPP_ID as Integer), P.CVKDPP_POST_ID, "
                                "P.CVKDPP_PERMALINK") +
                 kBlogJoin +
                 QStringLiteral("join JEB_VKD_POST_PROPERTY P on P.CVKDPP_CVKDBL_ID = L.CVKDBL_ID "
                                "where P.CVKDPP_CVKDAR_ID = :ARTICLE and P.CVKDPP_POST_ID is not "
                                "null and P.CVKDPP_POST_ID <> '' order by L.CVKDBL_ID"));
        q.SetParam(QStringLiteral("ARTICLE"), ArticleId);
        for (q.Open(); !q.Eof(); q.Next()) {
            TVeyImportPostInfoRec post;
            ReadBlogAndAccount(q, passKey, post.BlogList, post.Account);
            post.PostId = q.Field(11).toInt();
            post.ArticleId = ArticleId;
            post.PostKey = q.Field(12).toString();
            post.Permalink = q.Field(13).toString();
            posts.append(post);
        }
    });
    Posts = Result.Result == 0 ? posts : QList<TVeyImportPostInfoRec>{};
}

void TLannixBlogPost::OperationD(int32_t PostId, int32_t Status, TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("update JEB_VKD_POST_PROPERTY set CVKDPP_POST_STATUS = :STATUS "
                                "where CVKDPP_ID = :POST"),
                 {{"STATUS", Status}, {"POST", PostId}});
        if (q.RowsAffected() == 0)
            throw ELannixError(QStringLiteral("There is no post %1.").arg(PostId));
    });
}

void TLannixBlogPost::GetImportPostInfoByText(const QString& PostKey, TVeyImportPostInfoRec& Info) {
    const QString passKey = PassKey();
    (void)Run([&](TFbConnection& c) {
        (void)ReadImportInfo(c, QStringLiteral("where P.CVKDPP_POST_ID = :KEY"), PostKey, passKey,
                             Info);
    });
}

void TLannixBlogPost::GetArticlePosts(int32_t ArticleId, uint8_t ListKind,
                                      TJovArticlePostArray& Posts, TJovExecResultRec& Result) {
    TJovArticlePostArray posts;
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(
            QStringLiteral("select cast(CVKDPP_ID as Integer), cast(CVKDPP_CVKDBL_ID as "
                           "Integer), CVKDPP_POST_ID, CVKDPP_TYPE from JEB_VKD_POST_PROPERTY "
                           "where CVKDPP_CVKDAR_ID = :ARTICLE order by CVKDPP_CVKDBL_ID"));
        q.SetParam(QStringLiteral("ARTICLE"), ArticleId);
        for (q.Open(); !q.Eof(); q.Next()) {
            TJovArticlePostRec post;
            post.PostId = q.Field(0).toInt();
            post.BlogId = q.Field(1).toInt();
            post.PostKey = q.Field(2).toString();
            post.Kind = static_cast<uint8_t>(q.Field(3).toInt());
            if (ListKind == kArticlePostsPublished && post.PostKey.isEmpty())
                continue;
            posts.append(post);
        }
    });
    if (Result.Result == 0)
        Posts = posts;
}
