/*
 * Carries out the shorter article operations on the journal store: deleting, tagging, setting the
 * publish status, listing recent entries, counting by month and looking up picture rows. The SQL
 * runs inside a callback given to Run, which supplies the connection. Methods with a
 * TJovExecResultRec hand it to Run for the outcome. The others discard what Run returns, and the
 * plain lookups among them start from a default that stays when no row is found. Reading a
 * statement starts straight after RunQuery, which leaves it on its first row.
 */
#include "LannixArticle.h"

#include "DataSet.h"
#include "FbDatabase.h"
#include "LannixQuery.h"
#include "LannixRoot.h"

#include <QDate>
#include <QTime>

namespace {

// The rows of an open statement, for the caller's table.
class TQueryRows final : public IRowSource {
public:
    // Borrows the statement and does not own it, so the query must already be open and must
    // outlive this object.
    explicit TQueryRows(TFbQuery& query) : query_(query) {}
    // The columns are declared as String whatever their SQL type, so an id cast to Integer in the
    // select is a String column in the caller's table too.
    [[nodiscard]] QList<TSourceColumn> Columns() const override {
        QList<TSourceColumn> columns;
        for (int i = 0; i < query_.FieldCount(); ++i)
            columns.append({query_.FieldName(i), TFieldType::String, 0});
        return columns;
    }
    // Copies the current row first and advances afterwards, because the open statement already
    // stands on its first row. Two rows give true, true, false. At the end the caller's list is
    // left as it was.
    [[nodiscard]] bool NextRow(QVariantList& values) override {
        if (query_.Eof())
            return false;
        values.clear();
        for (int i = 0; i < query_.FieldCount(); ++i)
            values.append(query_.Field(i));
        query_.Next();
        return true;
    }

private:
    TFbQuery& query_;
};

// Fills the descriptive part of the record, without text, content or tags. The Field indexes 0 to
// 13 follow the order of the select list, so a new column belongs at its end. The left join keeps
// an article whose group row is gone, with an empty collection name.
void FillInfo(TFbConnection& c, int32_t articleId, TJovArticleInfoRec& info) {
    TFbQuery q(c);
    RunQuery(
        q,
        QStringLiteral(
            "select CVKDAR_ARTICLE_TYPE, CVKDAR_DRAFT, CVKDAR_LOCK, CVKDAR_ARTICLE_TITLE, "
            "CVKDAR_ARTICLE_DATE, CVKDAR_ARTICLE_TIME, CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED, "
            "CVKDAR_CVKDAG_ID, CVKDAG_NAME, CVKDAR_MOOD, CVKDAR_WHEATHER, CVKDAR_TEMPERATURE, "
            "CVKDAR_TEMPERATURE_UNIT from JEB_VKD_ARTICLE left join JEB_VKD_ARTICLE_GROUP on "
            "CVKDAG_ID = CVKDAR_CVKDAG_ID where CVKDAR_ID = :ID"),
        {{"ID", articleId}});
    if (q.Eof())
        throw Exception(QStringLiteral("The entry does not exist."));
    // Reset only once the row is known to exist, so a missing article leaves the caller's record
    // untouched, and no field survives from an earlier article.
    info = TJovArticleInfoRec{};
    info.ArticleType = static_cast<uint8_t>(q.Field(0).toInt());
    info.Draft = q.Field(1).toString() == u"Y";
    info.Locked = q.Field(2).toString() == u"Y";
    info.Title = q.Field(3).toString();
    info.EntryDate = DateOf(q.Field(4));
    info.EntryTime = TimeOf(q.Field(5));
    info.ModifiedDate = DateOf(q.Field(6));
    info.ModifiedTime = TimeOf(q.Field(7));
    info.Collection.Id = q.Field(8).toInt();
    info.Collection.Name = q.Field(9).toString();
    info.Mood = q.Field(10).toInt();
    info.Weather = q.Field(11).toInt();
    info.Temperature = q.Field(12).toInt();
    info.TemperatureUnit = q.Field(13).toInt();
    info.ArticleId = articleId;
}

}  // namespace

// Without a session no object is made and a null pointer goes to HandOutDomain in its place.
void TLannix::GetArticle(ILannixArticle** result) {
    const auto session = Session();
    HandOutDomain<ILannixArticle>(session ? MakeInterfaced<TLannixArticle>(session) : nullptr,
                                  result);
}

void TLannixArticle::DeleteArticle(int32_t ArticleId, TJovExecResultRec& Result) {
    // The rows of tags, categories, posts and properties go with it (cascade).
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // The affected rows are not checked, so deleting an id that does not exist is no error.
        RunQuery(q, QStringLiteral("delete from JEB_VKD_ARTICLE where CVKDAR_ID = :ID"),
                 {{"ID", ArticleId}});
    });
}

void TLannixArticle::SetArticleTag(int32_t ArticleId, const QString& TagName,
                                   TJovArticleInfoRec& Info, uint8_t Flag) {
    (void)Run([&](TFbConnection& c) {
        const QString name = TagName.trimmed();
        // A nonzero Flag adds the tag and zero removes it. Adding a blank name changes nothing,
        // yet Info is still filled. Removal ignores case, so "travel" also takes away "Travel".
        if (Flag != 0 && !name.isEmpty()) {
            TagArticle(c, ArticleId, name);
        } else if (Flag == 0) {
            TFbQuery q(c);
            RunQuery(
                q,
                QStringLiteral("delete from JEB_VKD_ARTICLE_TAG where CVKDAT_CVKDAR_ID = :ID and "
                               "CVKDAT_TAG_NAME collate UNICODE_ENUS_CI = :NAME"),
                {{"ID", ArticleId}, {"NAME", name}});
        }
        // Read in the same callback as the change. An article that does not exist makes this
        // throw.
        FillInfo(c, ArticleId, Info);
    });
}

void TLannixArticle::SetPublishStatus(int32_t ArticleId, uint8_t Status,
                                      TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral(
                "update JEB_VKD_ARTICLE set CVKDAR_PUBLISH_STATUS = :STATUS where CVKDAR_ID = :ID"),
            {{"STATUS", static_cast<int>(Status)}, {"ID", ArticleId}});
        // An update that matches no row is not an SQL error, so the count is what reveals a wrong
        // id.
        if (q.RowsAffected() == 0)
            throw Exception(QStringLiteral("The entry does not exist."));
    });
}

void TLannixArticle::LoadRecentArticles(int32_t Count, TClientDataSet& Table,
                                        TJovExecResultRec& Result) {
    Run(Result, [&](TFbConnection& c) {
        TFbQuery q(c);
        // A negative Count becomes 0, which gives a table with columns and no rows. Both q and the
        // row source end with the callback, so the table has to take its rows during Open.
        RunQuery(q,
                 QStringLiteral(
                     "select cast(CVKDAR_ID as Integer) as CVKDAR_ID, CVKDAR_ARTICLE_TITLE, "
                     "CVKDAR_DATE_MODIFIED, CVKDAR_TIME_MODIFIED from JEB_VKD_ARTICLE "
                     "order by CVKDAR_DATE_MODIFIED desc, CVKDAR_TIME_MODIFIED desc rows :COUNT"),
                 {{"COUNT", std::max(Count, 0)}});
        TQueryRows rows(q);
        Table.Open(rows);
    });
}

void TLannixArticle::AddTag(const QString& Name, TJovExecResultRec& Result) {
    // The name is checked inside the callback, so the exception for an empty one is raised under
    // Run and not in the caller.
    Run(Result, [&](TFbConnection& c) { StoreArticleTagName(c, TagNameOf(Name)); });
}

int32_t TLannixArticle::GetArticleOpenValue(int32_t ArticleId) {
    // An article that is not found also answers 0, the same as an article stored with type 0.
    int32_t kind = 0;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(
            q,
            QStringLiteral("select CVKDAR_ARTICLE_TYPE from JEB_VKD_ARTICLE where CVKDAR_ID = :ID"),
            {{"ID", ArticleId}});
        if (!q.Eof())
            kind = q.Field(0).toInt();
    });
    return kind;
}

// Only months with entries get an element: three entries in March and one in July give {3, 3} and
// {7, 1}. The caller fills in the empty months.
void TLannixArticle::GetYearlyCounts(int32_t Year, TKibArticleYearlyCountArray& Counts) {
    Counts.clear();
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        q.SetSQL(QStringLiteral(
            "select cast(extract(month from CVKDAR_ARTICLE_DATE) as Integer) as M, "
            "cast(count(CVKDAR_ID) as Integer) as N from JEB_VKD_ARTICLE "
            "where CVKDAR_ARTICLE_DATE >= :FIRST_DAY and CVKDAR_ARTICLE_DATE < :NEXT_YEAR "
            "group by 1 order by 1"));
        // The range is half open: for 2024 it runs from 1 January 2024 up to, but not including, 1
        // January 2025. Entries without a date match neither bound and are not counted.
        BindParams(q, {{"FIRST_DAY", QDate(Year, 1, 1)}, {"NEXT_YEAR", QDate(Year + 1, 1, 1)}});
        for (q.Open(); !q.Eof(); q.Next())
            Counts.append({q.Field(0).toInt(), q.Field(1).toInt()});
    });
}

// The key of a picture new to an article's saved form: a new article-object
// id, under which the picture's row is stored when the article is saved.
int32_t TLannixArticle::GetPictureSetting() {
    int32_t value = 0;
    (void)Run([&](TFbConnection& c) {
        if (const auto cell = FirstValue(
                c, QStringLiteral("select cast(CVKDAO_ID as Integer) from JEB_GET_CVKDAO_ID")))
            value = cell->toInt();
    });
    return value;
}

// An article picture is an object row of the article: the photo it shows
// and its kind.
bool TLannixArticle::GetArticlePicture(int32_t Id, int32_t& PhotoId, uint8_t& Kind) {
    // The row is read into locals, so PhotoId and Kind keep their values when the answer is false.
    bool found = false;
    int32_t photo = 0;
    uint8_t kind = 0;
    (void)Run([&](TFbConnection& c) {
        TFbQuery q(c);
        RunQuery(q,
                 QStringLiteral("select cast(CVKDAO_OBJECT_ID as Integer), CVKDAO_OBJECT_TYPE from "
                                "JEB_VKD_ARTICLE_OBJECT where CVKDAO_ID = :ID"),
                 {{"ID", Id}});
        if (q.Eof())
            return;
        found = true;
        photo = q.Field(0).toInt();
        kind = static_cast<uint8_t>(q.Field(1).toInt());
    });
    if (!found)
        return false;
    PhotoId = photo;
    Kind = kind;
    return true;
}
