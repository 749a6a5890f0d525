// Keyword searches of articles, notes and photos for the Search window.

#include "DataSet.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "LannixArticle.h"
#include "LannixNote.h"
#include "LannixPhoto.h"
#include "LannixQuery.h"

namespace {

// Runs the select with the keyword bound as :K and opens the caller's table
// with its rows.
int32_t OpenSearch(TFbConnection& c, const QString& sql, const QString& keyword,
                   TClientDataSet& table) {
    // The row source reads from this query, so both live until Open has drawn its rows.
    TFbQuery q(c);
    // Runs before the table is touched: when the select fails, the caller's table keeps the rows
    // it had.
    RunQuery(q, sql, {{"K", keyword}});
    TFbQueryRowSource rows(q);
    // Closing first detaches the table from rows it may share with clones. Open then builds new
    // ones, and a clone keeps the old result instead of seeing it replaced.
    table.Close();
    table.Open(rows);
    return table.RecordCount();
}

// One value bound as K serves both places in the condition. The id is cast so that the table gets
// an Integer field, and the last modified article comes first.
const QString kArticleSearch = QStringLiteral(
    "select cast(CVKDAR_ID as Integer) as CVKDAR_ID, CVKDAR_ARTICLE_TITLE, CVKDAR_DRAFT, "
    "CVKDAR_LOCK, CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TIME, CVKDAR_DATE_CREATED, "
    "CVKDAR_TIME_CREATED, CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED, CVKDAR_POST_COUNT, "
    "CVKDAR_LAST_PUB_DATETIME, CVKDAR_ARTICLE_TYPE, CVKDAR_PUBLISH_STATUS "
    "from JEB_VKD_ARTICLE where CVKDAR_ARTICLE_TITLE containing :K or "
    "CVKDAR_ARTICLE_TEXT containing :K "
    "order by CVKDAR_DATE_MODIFIED desc, CVKDAR_TIME_MODIFIED desc");

// Note ids are cast to BigInt, unlike article ids, so readers of this table need a 64-bit value.
const QString kNoteSearch = QStringLiteral(
    "select cast(CVKDN_ID as BigInt) as CVKDN_ID, CVKDN_CONTENT, CVKDN_DATE_TIME_MODIFIED, "
    "CVKDN_PRIORITY, CVKDN_OWN_NOTE from JEB_VKD_NOTE where CVKDN_CONTENT containing :K "
    "order by CVKDN_DATE_TIME_MODIFIED desc");

}  // namespace

int32_t TLannixArticle::SearchArticles(const TKibArticleSearchInfoRec& Info, TClientDataSet& Table,
                                       TJovExecResultRec& Result) {
    int32_t count = 0;
    Run(Result,
        [&](TFbConnection& c) { count = OpenSearch(c, kArticleSearch, Info.Keyword, Table); });
    // The count is set inside the work, perhaps before a later step fails; it is handed out only
    // when Result reports success, and 0 stands for a failure as well as for no match.
    return Result.Result == 0 ? count : 0;
}

int32_t TLannixNote::SearchNotes(const TKibNoteSearchInfoRec& Info, TClientDataSet& Table,
                                 TJovExecResultRec& Result) {
    int32_t count = 0;
    Run(Result, [&](TFbConnection& c) { count = OpenSearch(c, kNoteSearch, Info.Keyword, Table); });
    return Result.Result == 0 ? count : 0;
}

int32_t TLannixPhoto::SearchPhotos(const TKibPhotoSearchInfoRec& Info, TClientDataSet& Table,
                                   TJovExecResultRec& Result) {
    // Built at each call, because the column list comes from LannixPhotoListColumns and not from a
    // constant here.
    const QString sql = QStringLiteral("select ") + LannixPhotoListColumns() +
                        QStringLiteral(
                            " from JEB_VKD_PHOTO where CVKDP_NAME containing :K or "
                            "CVKDP_DESCRIPTION containing :K or CVKDP_COMMENT containing :K "
                            "order by CVKDP_DATE_MODIFIED desc, CVKDP_TIME_MODIFIED desc");
    int32_t count = 0;
    Run(Result, [&](TFbConnection& c) { count = OpenSearch(c, sql, Info.Keyword, Table); });
    return Result.Result == 0 ? count : 0;
}
