/*
 * Keeps the journal's entries and their groups in in-memory datasets and writes changes to the
 * database. LoadArticles and LoadMonthArticles build a statement that OpenArticles runs into
 * cdsArticle, and cdsArticleClone is a second cursor on those rows with its own filter and sort
 * order. Initialize must run before the group lists are used, since it reads the groups and clones
 * them for the different views. Changes to flags, groups and deletions go to the store first and
 * are then mirrored in the open lists, so a refused write leaves the lists as they were. Day
 * counts and the recent list are separate caches that are read again after a change. The methods
 * at the end are data steps that create the fixed groups and convert stored data.
 */
#include "KibDataArticle.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "JebLibData.h"
#include "KibDataArticleMonthView.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"
#include "KibWaitCursor.h"
#include "ObjStringUtils.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QUuid>

namespace {

// Owns the shared module. It is empty until SetdmArticle is called, so dmArticle can return null.
std::unique_ptr<TdmArticle> gModule;

// The context must stay the same as in the QT_TRANSLATE_NOOP marks of AddDefaultGroups, or the
// group names would not be found in the translations.
QString Tr(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// The text column is selected as an empty blob, so a list does not fetch the bodies of its entries
// while the field still exists in the dataset. The string must begin with "select " in exactly
// seven characters, because LoadArticles cuts them off to put "select distinct " in front.
const QString kArticleColumns = QStringLiteral(
    "select cast(JEB_VKD_ARTICLE.CVKDAR_ID as Integer) as CVKDAR_ID, "
    "cast(JEB_VKD_ARTICLE.CVKDAR_CVKDAG_ID as Integer) as CVKDAR_CVKDAG_ID, "
    "cast(JEB_VKD_ARTICLE.CVKDAR_CVKDS_ID as Integer) as CVKDAR_CVKDS_ID, "
    "JEB_VKD_ARTICLE.CVKDAR_ARTICLE_TITLE, "
    "cast(NULL as blob sub_type 1 segment size 512) as CVKDAR_ARTICLE_TEXT, "
    "JEB_VKD_ARTICLE.CVKDAR_ARTICLE_TYPE, JEB_VKD_ARTICLE.CVKDAR_MOOD, "
    "JEB_VKD_ARTICLE.CVKDAR_WHEATHER, JEB_VKD_ARTICLE.CVKDAR_TEMPERATURE, "
    "JEB_VKD_ARTICLE.CVKDAR_TEMPERATURE_UNIT, JEB_VKD_ARTICLE.CVKDAR_READ_ONLY, "
    "JEB_VKD_ARTICLE.CVKDAR_OPTIONAL, JEB_VKD_ARTICLE.CVKDAR_ARTICLE_DATE, "
    "JEB_VKD_ARTICLE.CVKDAR_ARTICLE_TIME, JEB_VKD_ARTICLE.CVKDAR_DRAFT, "
    "JEB_VKD_ARTICLE.CVKDAR_LOCK, JEB_VKD_ARTICLE.CVKDAR_PUBLISH_STATUS, "
    "JEB_VKD_ARTICLE.CVKDAR_DATE_CREATED, JEB_VKD_ARTICLE.CVKDAR_TIME_CREATED, "
    "JEB_VKD_ARTICLE.CVKDAR_DATE_MODIFIED, JEB_VKD_ARTICLE.CVKDAR_TIME_MODIFIED, "
    "JEB_VKD_ARTICLE.CVKDAR_LAST_PUB_DATETIME, JEB_VKD_ARTICLE.CVKDAR_POST_COUNT");

// Matches entries with neither a category of their own nor one on a blog post. Unlike the
// conditions below it brings its own " where", so it is appended straight after the table name.
const QString kNoCategoryCondition = QStringLiteral(
    " where (CVKDAR_ID not in (select CVKDAC_CVKDAR_ID from JEB_VKD_ARTICLE_CATEGORY) and "
    "(CVKDAR_ID not in (select CVKDPP_CVKDAR_ID from JEB_VKD_POST_PROPERTY inner join "
    "JEB_VKD_BLOG_POST_CATEGORY on CVKDPP_ID = CVKDBPC_CVKDPP_ID)))");
// Left joins keep an entry that has only one of the two kinds of category. An entry with several
// matches comes back several times, which is why the users of these joins select or count distinct
// rows.
const QString kCategoryJoins = QStringLiteral(
    " left join JEB_VKD_ARTICLE_CATEGORY on CVKDAR_ID = CVKDAC_CVKDAR_ID left join "
    "JEB_VKD_POST_PROPERTY on CVKDAR_ID = CVKDPP_CVKDAR_ID left join JEB_VKD_BLOG_POST_CATEGORY "
    "on CVKDPP_ID = CVKDBPC_CVKDPP_ID left join JEB_VKD_BLOG_CATEGORY on CVKDBPC_CVKDBC_ID = "
    "CVKDBC_ID");
// The outer parentheses matter: LoadArticles may append " and " with a date clause, which would
// otherwise bind to the second half of the "or" alone. Blog categories are matched by name without
// regard to case.
const QString kCategoryCondition = QStringLiteral(
    "((CVKDAC_CVKDACV_ID = :CVKDAC_CVKDACV_ID) or (CVKDBC_CATEGORY_NAME collate "
    "UNICODE_ENUS_CI = :CVKDBC_CATEGORY_NAME))");
const QString kNoTagCondition = QStringLiteral(
    "((select COUNT(CVKDAT_TAG_NAME) from JEB_VKD_ARTICLE_TAG where CVKDAR_ID = "
    "CVKDAT_CVKDAR_ID) = 0)");
// Used by both LoadArticles and CountArticles, so that the list and the number shown for it follow
// the same rule.
const QString kPublishedCondition = QStringLiteral(
    "(JEB_VKD_ARTICLE.CVKDAR_POST_COUNT > 0) and (JEB_VKD_ARTICLE.CVKDAR_PUBLISH_STATUS in "
    "(4, 3))");
// A missing post count means the same as 0. The outer parentheses let a date clause be added after
// it.
const QString kNeverPostedCondition =
    QStringLiteral("((CVKDAR_POST_COUNT is NULL) or (CVKDAR_POST_COUNT = 0))");

// The parameter names equal the column names. SaveGroupRow and InsertGroup both bind all eight of
// them.
const QString kGroupInsert = QStringLiteral(
    "insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, CVKDAG_NAME, CVKDAG_PID, CVKDAG_TYPE, "
    "CVKDAG_DATE_CREATED, CVKDAG_TIME_CREATED, CVKDAG_DATE_MODIFIED, CVKDAG_TIME_MODIFIED) "
    "values (:CVKDAG_ID, :CVKDAG_NAME, :CVKDAG_PID, :CVKDAG_TYPE, :CVKDAG_DATE_CREATED, "
    ":CVKDAG_TIME_CREATED, :CVKDAG_DATE_MODIFIED, :CVKDAG_TIME_MODIFIED)");

// Gives the period condition for a list: today, yesterday, the last seven days, this month, last
// month, this year or last year for 0 to 6. Month and year differences count calendar boundaries,
// so on 1 February an entry of 31 January belongs to last month. Any other kind gives an empty
// text, which means no period.
QString DateFilterClause(int16_t kind) {
    switch (kind) {
        case 0:
            return QStringLiteral("datediff(day, CVKDAR_ARTICLE_DATE, current_date) = 0");
        case 1:
            return QStringLiteral("datediff(day, CVKDAR_ARTICLE_DATE, current_date) = 1");
        case 2:
            // Today counts as day 0, so an entry six days old is included and one seven days old
            // is not. The lower bound keeps future dates out, as their difference is negative.
            return QStringLiteral(
                "((datediff(day, CVKDAR_ARTICLE_DATE, current_date) >= 0) and (datediff(day, "
                "CVKDAR_ARTICLE_DATE, current_date) < 7))");
        case 3:
            return QStringLiteral("datediff(month, CVKDAR_ARTICLE_DATE, current_date) = 0");
        case 4:
            return QStringLiteral("datediff(month, CVKDAR_ARTICLE_DATE, current_date) = 1");
        case 5:
            return QStringLiteral("datediff(year, CVKDAR_ARTICLE_DATE, current_date) = 0");
        case 6:
            return QStringLiteral("datediff(year, CVKDAR_ARTICLE_DATE, current_date) = 1");
        default:
            return {};
    }
}

// Defines the entry fields for several datasets. With withTimeAndPosts false, the entry time, the
// posting columns and the four results computed from them or from the type are left out, so such a
// dataset must use CalcCommonFields and not CalcArticleFields.
void AddArticleFields(TClientDataSet& ds, bool withTimeAndPosts, int textSize) {
    ds.AddField(QStringLiteral("CVKDAR_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_CVKDAG_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_CVKDS_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_ARTICLE_TITLE"), TFieldType::String, 254);
    ds.AddField(QStringLiteral("CVKDAR_ARTICLE_TEXT"), TFieldType::String, textSize);
    ds.AddField(QStringLiteral("CVKDAR_ARTICLE_TYPE"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_MOOD"), TFieldType::LargeInt);
    ds.AddField(QStringLiteral("CVKDAR_WHEATHER"), TFieldType::LargeInt);
    ds.AddField(QStringLiteral("CVKDAR_TEMPERATURE"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_TEMPERATURE_UNIT"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_READ_ONLY"), TFieldType::String, 1);
    ds.AddField(QStringLiteral("CVKDAR_OPTIONAL"), TFieldType::String);
    ds.AddField(QStringLiteral("CVKDAR_ARTICLE_DATE"), TFieldType::DateTime);
    if (withTimeAndPosts)
        ds.AddField(QStringLiteral("CVKDAR_ARTICLE_TIME"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDAR_DRAFT"), TFieldType::String, 1);
    ds.AddField(QStringLiteral("CVKDAR_LOCK"), TFieldType::String, 1);
    ds.AddField(QStringLiteral("CVKDAR_PUBLISH_STATUS"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAR_DATE_CREATED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDAR_TIME_CREATED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDAR_DATE_MODIFIED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDAR_TIME_MODIFIED"), TFieldType::DateTime);
    if (withTimeAndPosts) {
        ds.AddField(QStringLiteral("CVKDAR_LAST_PUB_DATETIME"), TFieldType::DateTime);
        ds.AddField(QStringLiteral("CVKDAR_POST_COUNT"), TFieldType::Integer);
    }
    ds.AddField(QStringLiteral("FileState"), TFieldType::Integer, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("EnableEvent"), TFieldType::Integer, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("DraftIconIndex"), TFieldType::Integer, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("LockIconIndex"), TFieldType::Integer, 0, TFieldKind::InternalCalc);
    if (withTimeAndPosts) {
        ds.AddField(QStringLiteral("ProcessedPublishStatus"), TFieldType::Integer, 0,
                    TFieldKind::InternalCalc);
        ds.AddField(QStringLiteral("LastModified"), TFieldType::DateTime, 0,
                    TFieldKind::InternalCalc);
        ds.AddField(QStringLiteral("ArticleDateTime"), TFieldType::DateTime, 0,
                    TFieldKind::InternalCalc);
        ds.AddField(QStringLiteral("ArticleFormat"), TFieldType::Integer, 0,
                    TFieldKind::InternalCalc);
    }
    ds.AddField(QStringLiteral("ArticleStatus"), TFieldType::Integer, 0, TFieldKind::InternalCalc);
    ds.AddField(QStringLiteral("ArticlePreview"), TFieldType::String, 500,
                TFieldKind::InternalCalc);
}

double DoubleOr(const QVariant& v, double fallback) {
    return v.isNull() ? fallback : v.toDouble();
}

// The four fields that every article row computes.
void CalcCommonFields(TClientDataSet& ds) {
    // Filled only while it is null, so a state that was set on the row survives the next
    // calculation. The other three fields are computed anew on each run.
    if (ds.FieldByName(QStringLiteral("FileState")).IsNull())
        ds.SetFieldValue(QStringLiteral("FileState"), 1);
    ds.SetFieldValue(QStringLiteral("EnableEvent"), 1);
    ds.SetFieldValue(QStringLiteral("DraftIconIndex"),
                     ds.FieldValue(QStringLiteral("CVKDAR_DRAFT")).toString() == u"Y" ? 1 : 0);
    ds.SetFieldValue(QStringLiteral("LockIconIndex"),
                     ds.FieldValue(QStringLiteral("CVKDAR_LOCK")).toString() == u"Y" ? 1 : 0);
}

// Writes fields that exist only in datasets defined with withTimeAndPosts set to true.
void CalcArticleFields(TClientDataSet& ds) {
    CalcCommonFields(ds);
    const QVariant posts = ds.FieldValue(QStringLiteral("CVKDAR_POST_COUNT"));
    // An entry without posts reports status 0, whatever its status column still holds.
    ds.SetFieldValue(QStringLiteral("ProcessedPublishStatus"),
                     posts.isNull() || posts.toInt() <= 0
                         ? QVariant(0)
                         : ds.FieldValue(QStringLiteral("CVKDAR_PUBLISH_STATUS")));
    const QVariant modified = ds.FieldValue(QStringLiteral("CVKDAR_DATE_MODIFIED"));
    // A date is a whole number of days and a time is a fraction of a day, so 45000 and 0.5 add up
    // to 45000.5, noon of that day. Without a date the result is null; a missing time counts as
    // midnight.
    ds.SetFieldValue(
        QStringLiteral("LastModified"),
        modified.isNull()
            ? QVariant()
            : QVariant(modified.toDouble() +
                       DoubleOr(ds.FieldValue(QStringLiteral("CVKDAR_TIME_MODIFIED")), 0)));
    const QVariant date = ds.FieldValue(QStringLiteral("CVKDAR_ARTICLE_DATE"));
    ds.SetFieldValue(
        QStringLiteral("ArticleDateTime"),
        date.isNull()
            ? QVariant()
            : QVariant(date.toDouble() +
                       DoubleOr(ds.FieldValue(QStringLiteral("CVKDAR_ARTICLE_TIME")), 0)));
    const int kind = ds.FieldValue(QStringLiteral("CVKDAR_ARTICLE_TYPE")).toInt();
    // Types 0 and 50 give format 0, types 1 and 51 give format 1, and other types leave it null. A
    // null type reads as 0 and so also gives format 0.
    QVariant format;
    if (kind == 0 || kind == 50)
        format = 0;
    else if (kind == 1 || kind == 51)
        format = 1;
    ds.SetFieldValue(QStringLiteral("ArticleFormat"), format);
}

void AddGroupFields(TClientDataSet& ds) {
    ds.AddField(QStringLiteral("CVKDAG_ID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAG_PID"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAG_NAME"), TFieldType::String, 50);
    ds.AddField(QStringLiteral("CVKDAG_TYPE"), TFieldType::Integer);
    ds.AddField(QStringLiteral("CVKDAG_DATE_CREATED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDAG_TIME_CREATED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDAG_DATE_MODIFIED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("CVKDAG_TIME_MODIFIED"), TFieldType::DateTime);
    ds.AddField(QStringLiteral("SortField"), TFieldType::Integer, 0, TFieldKind::Calculated);
}

// Ranks the groups with fixed ids in the order -1, -10, -9, -2, -8. All other groups share 0, so
// this field alone does not order them among themselves.
int GroupSortField(int id) {
    switch (id) {
        case -1:
            return 1;
        case -10:
            return 2;
        case -9:
            return 3;
        case -2:
            return 4;
        case -8:
            return 5;
        default:
            return 0;
    }
}

const QString kNoCollectionFilter = QStringLiteral("CVKDAG_TYPE <> 3 and CVKDAG_TYPE <> 5");

// The Active check comes first, so a closed list simply gives false. On success the cursor stands
// on the found row, and callers edit or delete that row right afterwards.
bool LocateId(TClientDataSet& ds, const QString& field, int32_t id) {
    return ds.Active() && ds.Locate(field, id);
}

}  // namespace

TdmArticle* dmArticle() {
    return gModule.get();
}

// The new module is in place before the old one is destroyed, so code that runs during the
// destruction and calls dmArticle gets the new module, not the dying one.
void SetdmArticle(std::unique_ptr<TdmArticle> module) {
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

// The result has at most 40 characters: a title of 41 is cut to 37 plus three dots.
QString ShortArticleTitle(const QString& title) {
    return title.size() <= 40 ? title : title.left(37) + QStringLiteral("...");
}

// The database pointer is kept but not owned. It may be null, in which case Database() looks for
// the shared module on each call.
TdmArticle::TdmArticle(TdmTavrickDB* database) : database_(database) {
    for (TClientDataSet* ds : {&cdsArticle, &cdsArticleClone})
        AddArticleFields(*ds, true, 0);
    for (TClientDataSet* ds : {&cdsArticle, &cdsArticleClone}) {
        // The group's name and type are looked up in cdsArticleCategoryFullData through the
        // entry's group id. They are therefore not part of the statement, and a renamed group
        // needs no new read of the entries.
        ds->AddLookupField(QStringLiteral("CollectionName"), TFieldType::String, 50,
                           QStringLiteral("CVKDAR_CVKDAG_ID"), cdsArticleCategoryFullData,
                           QStringLiteral("CVKDAG_ID"), QStringLiteral("CVKDAG_NAME"));
        ds->AddLookupField(QStringLiteral("CollectionType"), TFieldType::Integer, 0,
                           QStringLiteral("CVKDAR_CVKDAG_ID"), cdsArticleCategoryFullData,
                           QStringLiteral("CVKDAG_ID"), QStringLiteral("CVKDAG_TYPE"));
    }
    cdsArticle.SetOnCalcFields(CalcArticleFields);
    cdsArticleClone.SetOnCalcFields(CalcArticleFields);
    // These two lists lack the time and posting fields, hence the smaller calculation.
    for (TClientDataSet* ds : {&cdsSearchArticle, &cdsArticleFromDialog}) {
        AddArticleFields(*ds, false, 100);
        ds->SetOnCalcFields(CalcCommonFields);
    }

    cdsRecentArticleLoad.AddField(QStringLiteral("CVKDAR_ID"), TFieldType::Integer);
    cdsRecentArticleLoad.AddField(QStringLiteral("CVKDAR_ARTICLE_TITLE"), TFieldType::String, 254);
    cdsRecentArticleLoad.AddField(QStringLiteral("CVKDAR_DATE_MODIFIED"), TFieldType::DateTime);
    cdsRecentArticleLoad.AddField(QStringLiteral("CVKDAR_TIME_MODIFIED"), TFieldType::DateTime);
    cdsRecentArticleLoad.AddField(QStringLiteral("LastModified"), TFieldType::DateTime, 0,
                                  TFieldKind::Calculated);
    cdsRecentArticleLoad.SetOnCalcFields([](TClientDataSet& ds) {
        ds.SetFieldValue(QStringLiteral("LastModified"),
                         DoubleOr(ds.FieldValue(QStringLiteral("CVKDAR_DATE_MODIFIED")), 0) +
                             DoubleOr(ds.FieldValue(QStringLiteral("CVKDAR_TIME_MODIFIED")), 0));
    });

    cdsMostRecentArticleUI.AddField(QStringLiteral("CVKDAR_ID"), TFieldType::Integer);
    cdsMostRecentArticleUI.AddField(QStringLiteral("CVKDAR_ARTICLE_TITLE"), TFieldType::String,
                                    254);
    cdsMostRecentArticleUI.AddField(QStringLiteral("LastModifiedDateTime"), TFieldType::DateTime);
    // Created at once, so the dataset is open when LoadRecentArticles empties it for the first
    // time.
    cdsMostRecentArticleUI.CreateDataSet();

    AddArticleFields(cdsArticleUnsave, false, 100);
    cdsArticleUnsave.AddField(QStringLiteral("CVKDAR_BLOG_QUEUE"), TFieldType::String, 1);
    cdsArticleUnsave.AddField(QStringLiteral("PostExist"), TFieldType::Boolean, 0,
                              TFieldKind::Calculated);
    // The name is an ordinary stored field here, while the type on the next lines is still looked
    // up. In cdsArticle both are looked up.
    cdsArticleUnsave.AddField(QStringLiteral("CollectionName"), TFieldType::String, 50);
    cdsArticleUnsave.AddLookupField(QStringLiteral("CollectionType"), TFieldType::Integer, 0,
                                    QStringLiteral("CVKDAR_CVKDAG_ID"), cdsArticleCategoryFullData,
                                    QStringLiteral("CVKDAG_ID"), QStringLiteral("CVKDAG_TYPE"));

    cdsArticleToPublish.AddField(QStringLiteral("ArticleId"), TFieldType::Integer);
    cdsArticleToPublish.AddField(QStringLiteral("ArticleTitle"), TFieldType::String, 254);
    cdsArticleToPublish.AddField(QStringLiteral("IsDraft"), TFieldType::Boolean);
    cdsArticleToPublish.AddField(QStringLiteral("IsLock"), TFieldType::Boolean);
    cdsArticleToPublish.AddField(QStringLiteral("PublishDateTime"), TFieldType::DateTime);
    cdsArticleToPublish.CreateDataSet();
    // The entries to publish are kept with the latest date first; ClearArticlesToPublish relies on
    // the dataset having been created above.
    cdsArticleToPublish.AddIndex(QStringLiteral("DatePublishSort"),
                                 QStringLiteral("PublishDateTime"), {.Descending = true});
    cdsArticleToPublish.SetIndexName(QStringLiteral("DatePublishSort"));

    // Work tables of the data steps: cdsForUpdate belongs to AssignArticleGuids and
    // cdsUpdateVersion18 to CopyKeywordsToTags.
    cdsForUpdate.AddField(QStringLiteral("CVKDAR_ID"), TFieldType::Integer);
    cdsUpdateVersion18.AddField(QStringLiteral("CVKDABP_CVKDAR_ID"), TFieldType::Integer);
    cdsUpdateVersion18.AddField(QStringLiteral("CVKDABP_KEYWORD"), TFieldType::String);

    for (TClientDataSet* ds : {&cdsArticleCategoryFullData, &cdsArticleCategory,
                               &cdsArticleCategoryChoose, &cdsArticleCategoryClone})
        AddGroupFields(*ds);
    for (TClientDataSet* ds : {&cdsArticleCategoryFullData, &cdsArticleCategory,
                               &cdsArticleCategoryChoose, &cdsArticleCategoryClone})
        ds->SetOnCalcFields([](TClientDataSet& row) {
            row.SetFieldValue(QStringLiteral("SortField"),
                              GroupSortField(row.FieldValue(QStringLiteral("CVKDAG_ID")).toInt()));
        });

    // Both sort orders use the date and then the title, ignoring case. LoadArticles picks
    // DateTitleSort and LoadMonthArticles picks DateAscTitleSort.
    const QString fields = QStringLiteral("CVKDAR_ARTICLE_DATE;CVKDAR_ARTICLE_TITLE");
    cdsArticleClone.AddIndex(QStringLiteral("DateTitleSort"), fields,
                             {.Descending = true, .CaseInsensitive = true},
                             QStringLiteral("CVKDAR_ARTICLE_DATE"));
    cdsArticleClone.AddIndex(QStringLiteral("DateAscTitleSort"), fields,
                             {.Descending = false, .CaseInsensitive = true});

    // The default source gives 32 upper-case hexadecimal digits without braces or hyphens.
    uniqueText_ = [] { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); };
}

TdmArticle::~TdmArticle() = default;

// The database given to the constructor wins over the shared one. The choice is made on each call,
// so the shared module may be created after this one; with neither, the call throws.
TdmTavrickDB& TdmArticle::Database() const {
    TdmTavrickDB* database = database_ ? database_ : dmTavrickDB();
    if (!database)
        throw Exception(QStringLiteral("The database module is not available."));
    return *database;
}

// Fetched on first use and then kept. If the root is missing or gives nothing, article_ stays
// empty, so the next call tries again instead of remembering the failure.
ILannixArticle& TdmArticle::ArticleDomain() {
    if (!article_) {
        if (LannixRoot())
            LannixRoot()->GetArticle(article_.put());
        if (!article_)
            throw Exception(QStringLiteral("The entries of the journal are not available."));
    }
    return *article_;
}

// RemoveArticles asks this function before each deletion, and true keeps the entry. An empty
// function means that no entry is held back.
void TdmArticle::SetJobInProgressQuery(std::function<bool(int32_t)> query) {
    jobInProgress_ = std::move(query);
}

// Called once for each entry after the store has deleted it, and not for refused or failed ones.
void TdmArticle::SetArticleDeletedHandler(std::function<void(int32_t)> handler) {
    articleDeleted_ = std::move(handler);
}

void TdmArticle::SetArticleUpdatedReceiver(
    std::function<void(const TJovArticleInfoRec&)> receiver) {
    articleUpdated_ = std::move(receiver);
}

// AssignArticleGuids calls the source without testing it, so it must not be empty, and it has to
// give a different text on each call.
void TdmArticle::SetUniqueTextSource(std::function<QString()> source) {
    uniqueText_ = std::move(source);
}

// The order matters: the groups are read before their clones are made, and LoadRecentArticles
// fills the list that TakeRecentList copies at the end.
void TdmArticle::Initialize() {
    LoadArticleDates();
    LoadGroups();
    LoadRecentArticles();
    // On a repeated run the dataset already exists, so it is emptied and the clone made the first
    // time is kept.
    if (cdsArticleUnsave.Active()) {
        cdsArticleUnsave.EmptyDataSet();
    } else {
        cdsArticleUnsave.CreateDataSet();
        cdsArticleUnsaveClone.CloneCursor(cdsArticleUnsave, true);
    }
    // Three cursors on one set of groups, each with its own position and filter, so moving in one
    // view leaves the others where they are.
    cdsArticleCategory.CloneCursor(cdsArticleCategoryFullData, false, true);
    cdsArticleCategoryChoose.CloneCursor(cdsArticleCategoryFullData, false, true);
    cdsArticleCategoryClone.CloneCursor(cdsArticleCategoryFullData, false, true);
    // Only these two hide the group types 3 and 5; cdsArticleCategoryClone and the full data still
    // contain them.
    for (TClientDataSet* ds : {&cdsArticleCategory, &cdsArticleCategoryChoose}) {
        ds->SetFilter(kNoCollectionFilter);
        ds->SetFiltered(true);
    }
    // The list just loaded is the one the backstage shows: no second sort of
    // the article table.
    TakeRecentList();
}

void TdmArticle::ReadTodaysListAhead() {
    LoadArticles(0, 0, 0, QString(), DatePart(Now()));
    // Set last, because both LoadArticles and OpenArticles clear the flag.
    todaysListAhead_ = true;
}

// Article lists

void TdmArticle::OpenArticles(const QString& sql, const QList<TSqlParam>& params) {
    // Whatever is opened now replaces the rows that were read ahead.
    todaysListAhead_ = false;
    TFbQuery query(Database().Connection());
    query.SetSQL(sql);
    for (const TSqlParam& p : params)
        query.SetParam(p.Name, p.Value);
    // The query is opened before the old list is closed, so a statement that fails leaves the
    // shown entries in place.
    query.Open();
    cdsArticle.Close();
    OpenDataSetFromQuery(cdsArticle, query);
    // cdsArticle was closed and filled again, so the clone has to be attached anew. The callers
    // then set its filter and sort order.
    cdsArticleClone.CloneCursor(cdsArticle, true);
    // Recorded only after a successful load. LoadArticles runs this statement again for an unknown
    // view and compares against it to recognise the list read ahead.
    lastSql_ = sql;
    lastParams_ = params;
}

// Builds one statement from the view mode, its argument and the period, and runs it unless the
// same list was just read ahead. Name serves the category and tag views, and Date serves view 0.
// Values are bound as parameters, so names with quotes do not disturb the statement.
void TdmArticle::LoadArticles(uint8_t ViewMode, int32_t ModeArgument, int16_t DateFilterKind,
                              const QString& Name, TDateTime Date) {
    TKibControlsOff off1(cdsArticle);
    TKibControlsOff off2(cdsArticleClone);
    QString sql = kArticleColumns + QStringLiteral(" from JEB_VKD_ARTICLE");
    QList<TSqlParam> params;
    bool known = true;
    // Tells the period clause below whether it continues a condition with "and" or has to start
    // one with "where".
    bool hasCondition = true;
    switch (ViewMode) {
        // The view of a single day. The date is its whole condition, so DateFilterKind is ignored
        // for it.
        case 0:
            sql +=
                QStringLiteral(" where JEB_VKD_ARTICLE.CVKDAR_ARTICLE_DATE = :CVKDAR_ARTICLE_DATE");
            params.append({QStringLiteral("CVKDAR_ARTICLE_DATE"), DateParam(Date)});
            break;
        case 1:
            sql += QStringLiteral(" where JEB_VKD_ARTICLE.CVKDAR_CVKDAG_ID = :CVKDAR_CVKDAG_ID");
            params.append({QStringLiteral("CVKDAR_CVKDAG_ID"), ModeArgument});
            break;
        case 4:
            sql += QStringLiteral(" where JEB_VKD_ARTICLE.CVKDAR_DRAFT = :CVKDAR_DRAFT");
            params.append({QStringLiteral("CVKDAR_DRAFT"), QStringLiteral("Y")});
            break;
        // The status view. Its arguments have the same meaning as the kinds in CountArticles, so
        // change both together.
        case 5:
            switch (ModeArgument) {
                case 1:
                    // All entries, so there is no "where" yet and a period clause must open one.
                    hasCondition = false;
                    break;
                case 3:
                    sql += QStringLiteral(" where ") + kPublishedCondition;
                    break;
                case 4:
                    sql += QStringLiteral(" where JEB_VKD_ARTICLE.CVKDAR_DRAFT = :CVKDAR_DRAFT");
                    params.append({QStringLiteral("CVKDAR_DRAFT"), QStringLiteral("Y")});
                    break;
                case 5:
                    sql += QStringLiteral(" where JEB_VKD_ARTICLE.CVKDAR_LOCK = :CVKDAR_LOCK");
                    params.append({QStringLiteral("CVKDAR_LOCK"), QStringLiteral("Y")});
                    break;
                case 6:
                    sql += QStringLiteral(" where ") + kNeverPostedCondition;
                    break;
                case 7:
                    sql += QStringLiteral(" where (CVKDAR_POST_COUNT > 0)");
                    break;
                default:
                    known = false;
            }
            break;
        case 6:
            // The category joins can return an entry more than once, so the seven characters
            // "select " are replaced by "select distinct ". This branch rebuilds the whole
            // statement instead of extending it.
            sql = QStringLiteral("select distinct ") + kArticleColumns.mid(7) +
                  QStringLiteral(" from JEB_VKD_ARTICLE");
            if (ModeArgument == NoCategoryId()) {
                sql += kNoCategoryCondition;
            } else {
                sql += kCategoryJoins + QStringLiteral(" where ") + kCategoryCondition;
                params.append({QStringLiteral("CVKDAC_CVKDACV_ID"), ModeArgument});
                params.append({QStringLiteral("CVKDBC_CATEGORY_NAME"), Name});
            }
            break;
        case 7:
            // Argument 12 stands for the entries without tags; for other arguments the tag is
            // found by Name, ignoring case.
            if (ModeArgument == 12) {
                sql += QStringLiteral(" where ") + kNoTagCondition + QStringLiteral(" ");
            } else {
                sql = kArticleColumns +
                      QStringLiteral(
                          " from JEB_VKD_ARTICLE, JEB_VKD_ARTICLE_TAG where CVKDAR_ID = "
                          "CVKDAT_CVKDAR_ID and CVKDAT_TAG_NAME collate UNICODE_ENUS_CI = "
                          ":CVKDAT_TAG_NAME");
                params.append({QStringLiteral("CVKDAT_TAG_NAME"), Name});
            }
            break;
        default:
            known = false;
    }
    // The period is not appended in this branch, since the remembered statement already contains
    // the one it was loaded with. If nothing was ever loaded there is nothing to repeat, and the
    // call returns.
    if (!known) {
        // No statement of its own: the view shows what the last one showed.
        sql = lastSql_;
        params = lastParams_;
        if (sql.isEmpty())
            return;
    } else if (ViewMode != 0) {
        // With period 3, a folder view continues with " and datediff(month, ...) = 0", while the
        // view of all entries gets " where datediff(month, ...) = 0".
        const QString clause = DateFilterClause(DateFilterKind);
        if (!clause.isEmpty())
            sql += (hasCondition ? QStringLiteral(" and ") : QStringLiteral(" where ")) + clause;
    }
    // Only the first list after the sign-in can be the one read ahead.
    const bool readAhead = todaysListAhead_ && known && ViewMode == 0 && cdsArticle.Active() &&
                           sql == lastSql_ && params == lastParams_;
    // Cleared on both paths, so rows read ahead are used at most once. The comparison covers the
    // bound date too: if midnight passed since the reading, today's list is queried again.
    todaysListAhead_ = false;
    if (!readAhead)
        OpenArticles(sql, params);
    // The statement already selects drafts only. The filter on top makes an entry leave the clone
    // as soon as its draft flag is posted as 'N', without another query.
    if (ViewMode == 4) {
        cdsArticleClone.SetFilter(QStringLiteral("CVKDAR_DRAFT = 'Y'"));
        cdsArticleClone.SetFiltered(true);
    } else if (ViewMode == 5) {
        // A status view keeps whatever filter the clone had.
        cdsArticleClone.SetFilter(filterKept_);
        cdsArticleClone.SetFiltered(filteredKept_);
    } else {
        cdsArticleClone.SetFiltered(false);
    }
    // OpenArticles attaches the clone afresh, so its filter is remembered here for the next status
    // view to put back.
    filterKept_ = cdsArticleClone.Filter();
    filteredKept_ = cdsArticleClone.Filtered();
    cdsArticleClone.SetIndexName(QStringLiteral("DateTitleSort"));
}

// Loads one calendar month, with Month counted from 1, sorted from the oldest day to the newest.
// The statement is remembered like any other, so an unknown view in LoadArticles would show this
// month again.
void TdmArticle::LoadMonthArticles(int Month, int Year) {
    TKibWaitCursor cursor;
    TKibControlsOff off1(cdsArticle);
    TKibControlsOff off2(cdsArticleClone);
    OpenArticles(kArticleColumns +
                     QStringLiteral(" from JEB_VKD_ARTICLE where (extract(year from "
                                    "JEB_VKD_ARTICLE.CVKDAR_ARTICLE_DATE) = :YEAR_NO) and "
                                    "(extract(month from JEB_VKD_ARTICLE.CVKDAR_ARTICLE_DATE) = "
                                    ":MONTH_NO)"),
                 {{QStringLiteral("YEAR_NO"), Year}, {QStringLiteral("MONTH_NO"), Month}});
    cdsArticleClone.SetFiltered(false);
    // A status view opened after a month starts without a filter.
    filterKept_ = cdsArticleClone.Filter();
    filteredKept_ = false;
    cdsArticleClone.SetIndexName(QStringLiteral("DateAscTitleSort"));
}

// Reads the number of entries per day, counted by the database in one grouped statement. It also
// runs after entries were stored or deleted, and a list read ahead may then be out of date, so
// that flag is cleared.
void TdmArticle::LoadArticleDates() {
    todaysListAhead_ = false;
    // Set before the query, so that StoreDateRow and RemoveDateRow try again later even if this
    // read fails. datesLoaded_ turns true only after the last row.
    datesWanted_ = true;
    datesLoaded_ = false;
    dayCounts_.clear();
    TFbQuery query(Database().Connection());
    if (OpenSQLQuery(query, QStringLiteral("select CVKDAR_ARTICLE_DATE, cast(count(*) as Integer) "
                                           "from JEB_VKD_ARTICLE group by CVKDAR_ARTICLE_DATE")) !=
        kOpenSQLOpened)
        return;
    for (; !query.Eof(); query.Next()) {
        const QDate day = query.Field(0).toDate();
        // Entries without a date form a group whose date is null; that gives an invalid QDate and
        // is skipped.
        if (day.isValid())
            dayCounts_.insert(day, query.Field(1).toInt());
    }
    datesLoaded_ = true;
}

// Both ends are included. Days without entries are absent from the result rather than listed with
// 0, and First after Last gives an empty map.
QMap<QDate, int> TdmArticle::ArticleDayCounts(QDate First, QDate Last) const {
    QMap<QDate, int> days;
    for (auto it = dayCounts_.lowerBound(First); it != dayCounts_.end() && it.key() <= Last; ++it)
        days.insert(it.key(), it.value());
    return days;
}

// False means that the day counts are not loaded; true with an empty array means a year without
// entries.
bool TdmArticle::GetYearlyCounts(int Year, TKibArticleYearlyCountArray& Counts) const {
    Counts.clear();
    if (!datesLoaded_)
        return false;
    const QMap<QDate, int> days = ArticleDayCounts(QDate(Year, 1, 1), QDate(Year, 12, 31));
    // The map runs in date order, so the days of a month are adjacent and a new element is needed
    // only when the month changes. With 2 entries on 3 January, 1 on 9 January and 4 on 1 March
    // the result is month 1 with 3 and month 3 with 4; February does not appear.
    for (auto it = days.begin(); it != days.end(); ++it) {
        const int month = it.key().month();
        if (Counts.isEmpty() || Counts.back().Month != month)
            Counts.append({month, 0});
        Counts.back().ArticleCount += it.value();
    }
    return true;
}

// Brings the row in cdsArticle in line with Info and does not write to the database. The result is
// true when the row was already listed; both an added row and a closed list give false.
bool TdmArticle::StoreArticleRow(const TJovArticleInfoRec& Info) {
    if (!cdsArticle.Active())
        return false;
    TKibControlsOff off(cdsArticle);
    const bool found = cdsArticle.Locate(QStringLiteral("CVKDAR_ID"), Info.ArticleId);
    if (found) {
        cdsArticle.Edit();
        // An entry that already has posts gets status 4 when it is stored again; one without posts
        // keeps its status.
        if (cdsArticle.FieldValue(QStringLiteral("CVKDAR_POST_COUNT")).toInt() > 0)
            cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_PUBLISH_STATUS"), 4);
    } else {
        // Only a new row gets its type, creation time and posting defaults here. One reading of
        // the clock serves both the date and the time, so they cannot fall on different sides of
        // midnight.
        const TDateTime now = Now();
        cdsArticle.Append();
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_ID"), Info.ArticleId);
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_ARTICLE_TYPE"), Info.ArticleType);
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_DATE_CREATED"), DatePart(now));
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_TIME_CREATED"), TimePart(now));
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_PUBLISH_STATUS"), 0);
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_LAST_PUB_DATETIME"), QVariant());
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_POST_COUNT"), 0);
    }
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_CVKDAG_ID"), Info.Collection.Id);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_ARTICLE_TITLE"), Info.Title);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_MOOD"), Info.Mood);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_WHEATHER"), Info.Weather);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_TEMPERATURE"), Info.Temperature);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_TEMPERATURE_UNIT"), Info.TemperatureUnit);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_ARTICLE_DATE"), Info.EntryDate);
    // An entry without a time stores null, which CalcArticleFields treats as midnight in
    // ArticleDateTime.
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_ARTICLE_TIME"),
                             IsNoDateTime(Info.EntryTime) ? QVariant() : QVariant(Info.EntryTime));
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_DATE_MODIFIED"), Info.ModifiedDate);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_TIME_MODIFIED"), Info.ModifiedTime);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_DRAFT"), YesNo(Info.Draft));
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_LOCK"), YesNo(Info.Locked));
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_READ_ONLY"), QStringLiteral("N"));
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_CVKDS_ID"), 0);
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_OPTIONAL"), QVariant());
    // The list does not carry the body, just as the select in kArticleColumns leaves it out.
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_ARTICLE_TEXT"), QString());
    cdsArticle.Post();
    return found;
}

// Takes the row off the list and leaves the stored entry alone. False means that the list is
// closed or does not hold the entry.
bool TdmArticle::RemoveArticleRow(int32_t ArticleId) {
    if (!LocateId(cdsArticle, QStringLiteral("CVKDAR_ID"), ArticleId))
        return false;
    cdsArticle.Delete();
    return true;
}

void TdmArticle::RemoveArticle(int32_t ArticleId) {
    RemoveArticles({{ArticleId, QString()}});
}

// Deletes the entries one by one, and a refused or failed one does not stop the rest. Entries with
// a job in progress are gathered for one notice and the store's error texts for one message, both
// shown at the end.
void TdmArticle::RemoveArticles(const TKibArticleTitleInfoArray& Articles) {
    QString refused;
    QStringList failures;
    int removed = 0;
    {
        // The block limits this lock: list updates resume before the caches are read again and
        // before a message box waits for the user.
        TKibControlsOff off(cdsArticleClone);
        for (const TKibArticleTitleInfoRec& item : Articles) {
            if (jobInProgress_ && jobInProgress_(item.Id)) {
                if (!refused.trimmed().isEmpty())
                    refused += QStringLiteral("\r\n");
                refused += ShortArticleTitle(item.Title);
                continue;
            }
            TJovExecResultRec result;
            ArticleDomain().DeleteArticle(item.Id, result);
            if (result.Result != 0) {
                // The store kept it, so the lists keep it too.
                failures << result.Error.ErrorMessage;
                continue;
            }
            // The order is the store, then the handler, then the row, so the handler runs while
            // the entry is still in the list.
            if (articleDeleted_)
                articleDeleted_(item.Id);
            // The clone and cdsArticle share their rows, so deleting here removes the entry from
            // both.
            if (LocateId(cdsArticleClone, QStringLiteral("CVKDAR_ID"), item.Id))
                cdsArticleClone.Delete();
            ++removed;
        }
    }
    // The day counts and the recent list are read once for the whole deletion.
    if (removed > 0) {
        // RemoveDateRow ignores the id and reads all counts again, so one call covers the whole
        // deletion. removed > 0 also guarantees that Articles has a last element.
        RemoveDateRow(Articles.back().Id);
        LoadRecentArticles();
    }
    if (!refused.trimmed().isEmpty())
        ShowInfoMessage(Tr("The entries below cannot be deleted due to related tasks in progress, "
                           "please wait until the tasks are completed or terminated and delete "
                           "again: \r\n\r\n%s")
                            .replace(QStringLiteral("%s"), refused));
    if (!failures.isEmpty())
        ShowErrorMessage(failures.join(QStringLiteral("\r\n")));
}

// The SQL writes of this module pass through here. The query is created inside the callback, on
// the same connection that RunWrite is given, and a failure reaches the caller as an exception.
void TdmArticle::ExecuteWrite(const QString& sql, const QList<TSqlParam>& params) {
    TFbConnection& connection = Database().Connection();
    RunWrite(connection, [&] {
        TFbQuery query(connection);
        query.SetSQL(sql);
        for (const TSqlParam& p : params)
            query.SetParam(p.Name, p.Value);
        query.Execute();
    });
}

void TdmArticle::WriteFlag(const QString& column, int32_t articleId, bool value) {
    // The column is one of two fixed names, never a caller's text.
    Q_ASSERT(column == u"CVKDAR_LOCK" || column == u"CVKDAR_DRAFT");
    // Both places marked %1 are replaced, so CVKDAR_LOCK gives "set CVKDAR_LOCK = :CVKDAR_LOCK"
    // and the parameter carries the column's name. Flags are stored as texts from YesNo, not as
    // numbers.
    ExecuteWrite(QStringLiteral("update JEB_VKD_ARTICLE set %1 = :%1 where CVKDAR_ID = :CVKDAR_ID")
                     .arg(column),
                 {{column, YesNo(value)}, {QStringLiteral("CVKDAR_ID"), articleId}});
}

// Repeats a stored flag in an open list. An entry that is not listed is ignored. With removeRow
// the row leaves the list, which suits a view of flagged entries, while the entry itself stays in
// the store.
void TdmArticle::MirrorFlag(TClientDataSet& list, const QString& column, int32_t articleId,
                            bool value, bool removeRow) {
    if (!LocateId(list, QStringLiteral("CVKDAR_ID"), articleId))
        return;
    if (removeRow) {
        list.Delete();
        return;
    }
    list.Edit();
    list.SetFieldValue(column, YesNo(value));
    list.Post();
}

// If the write throws, MirrorFlag is not reached and List keeps its old value. The three methods
// that follow work the same way.
void TdmArticle::LockArticle(TClientDataSet& List, int32_t ArticleId) {
    WriteFlag(QStringLiteral("CVKDAR_LOCK"), ArticleId, true);
    MirrorFlag(List, QStringLiteral("CVKDAR_LOCK"), ArticleId, true, false);
}

void TdmArticle::MarkDraft(TClientDataSet& List, int32_t ArticleId) {
    WriteFlag(QStringLiteral("CVKDAR_DRAFT"), ArticleId, true);
    MirrorFlag(List, QStringLiteral("CVKDAR_DRAFT"), ArticleId, true, false);
}

void TdmArticle::UnlockArticle(TClientDataSet& List, int32_t ArticleId, bool RemoveRow) {
    WriteFlag(QStringLiteral("CVKDAR_LOCK"), ArticleId, false);
    MirrorFlag(List, QStringLiteral("CVKDAR_LOCK"), ArticleId, false, RemoveRow);
}

void TdmArticle::UnmarkDraft(TClientDataSet& List, int32_t ArticleId, bool RemoveRow) {
    WriteFlag(QStringLiteral("CVKDAR_DRAFT"), ArticleId, false);
    MirrorFlag(List, QStringLiteral("CVKDAR_DRAFT"), ArticleId, false, RemoveRow);
}

// The current state is read from List, not from the store, so an entry missing from List counts as
// unlocked and is locked. The result is the new state. RemoveRow takes effect only when unlocking.
bool TdmArticle::ToggleLock(TClientDataSet& List, int32_t ArticleId, bool RemoveRow) {
    const bool locked = LocateId(List, QStringLiteral("CVKDAR_ID"), ArticleId) &&
                        List.FieldValue(QStringLiteral("CVKDAR_LOCK")).toString() == u"Y";
    if (locked) {
        UnlockArticle(List, ArticleId, RemoveRow);
        return false;
    }
    LockArticle(List, ArticleId);
    return true;
}

// Works like ToggleLock, on the draft flag: true means that the entry is a draft now.
bool TdmArticle::ToggleDraft(TClientDataSet& List, int32_t ArticleId, bool RemoveRow) {
    const bool drafted = LocateId(List, QStringLiteral("CVKDAR_ID"), ArticleId) &&
                         List.FieldValue(QStringLiteral("CVKDAR_DRAFT")).toString() == u"Y";
    if (drafted) {
        UnmarkDraft(List, ArticleId, RemoveRow);
        return false;
    }
    MarkDraft(List, ArticleId);
    return true;
}

void TdmArticle::SetArticleLock(int32_t ArticleId, bool Lock) {
    // The store first, so that the row never shows a lock the store refused.
    WriteFlag(QStringLiteral("CVKDAR_LOCK"), ArticleId, Lock);
    MirrorFlag(cdsArticleClone, QStringLiteral("CVKDAR_LOCK"), ArticleId, Lock, false);
}

// The store decides first, and any result other than 0 leaves the row unchanged. An entry that is
// not in cdsArticle still gets its new status in the store.
void TdmArticle::SetPublishStatus(int32_t ArticleId, uint8_t Status) {
    TJovExecResultRec result;
    ArticleDomain().SetPublishStatus(ArticleId, Status, result);
    if (result.Result != 0 || !LocateId(cdsArticle, QStringLiteral("CVKDAR_ID"), ArticleId))
        return;
    TKibControlsOff off(cdsArticle);
    cdsArticle.Edit();
    cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_PUBLISH_STATUS"), Status);
    cdsArticle.Post();
}

void TdmArticle::SetArticleTag(int32_t ArticleId, const QString& TagName, TJovArticleInfoRec& Info,
                               uint8_t Flag) {
    ArticleDomain().SetArticleTag(ArticleId, TagName, Info, Flag);
}

void TdmArticle::ReloadArticle(const TJovArticleInfoRec& Info) {
    // Info is a reference and may point into data that the refreshes below change, so the receiver
    // gets a copy taken beforehand.
    const TJovArticleInfoRec copy = Info;
    LoadRecentArticles();
    StoreDateRow(copy.ArticleId, copy.EntryDate);
    if (articleUpdated_)
        articleUpdated_(copy);
}

// The day an entry moved from is not known here: the counts are read again.
void TdmArticle::StoreDateRow(int32_t, TDateTime) {
    // Until the counts have been asked for once there is nothing to keep up to date, and the query
    // is saved.
    if (datesWanted_)
        LoadArticleDates();
}

// The month view shows entries too, so it is refreshed when it exists, even if the day counts were
// never asked for.
void TdmArticle::RemoveDateRow(int32_t) {
    if (datesWanted_)
        LoadArticleDates();
    if (dmArticleMonthViewMode())
        dmArticleMonthViewMode()->Refresh();
}

// Recent articles and counts

void TdmArticle::LoadRecentArticles() {
    // Loads up to ten entries into cdsRecentArticleLoad and copies them to the list for display.
    // The computed LastModified becomes a plain stored field there.
    TJovExecResultRec result;
    ArticleDomain().LoadRecentArticles(10, cdsRecentArticleLoad, result);
    TKibControlsOff off(cdsMostRecentArticleUI);
    // Emptied before the result is checked, so a failed or empty load shows no entries instead of
    // outdated ones.
    cdsMostRecentArticleUI.EmptyDataSet();
    if (result.Result != 0 || !cdsRecentArticleLoad.Active() || cdsRecentArticleLoad.IsEmpty())
        return;
    for (cdsRecentArticleLoad.First(); !cdsRecentArticleLoad.Eof(); cdsRecentArticleLoad.Next()) {
        cdsMostRecentArticleUI.Append();
        cdsMostRecentArticleUI.SetFieldValue(
            QStringLiteral("CVKDAR_ID"),
            cdsRecentArticleLoad.FieldValue(QStringLiteral("CVKDAR_ID")));
        cdsMostRecentArticleUI.SetFieldValue(
            QStringLiteral("CVKDAR_ARTICLE_TITLE"),
            cdsRecentArticleLoad.FieldValue(QStringLiteral("CVKDAR_ARTICLE_TITLE")));
        cdsMostRecentArticleUI.SetFieldValue(
            QStringLiteral("LastModifiedDateTime"),
            cdsRecentArticleLoad.FieldValue(QStringLiteral("LastModified")));
        cdsMostRecentArticleUI.Post();
    }
}

// Queries the entries modified last, newest first, without touching any dataset. A negative Count
// is bound as 0.
TJovLastModifiedArticleArray TdmArticle::GetLastModifiedArticles(int Count) {
    TJovLastModifiedArticleArray list;
    TFbQuery query(Database().Connection());
    query.SetSQL(
        QStringLiteral("select CVKDAR_ID, CVKDAR_ARTICLE_TITLE from JEB_VKD_ARTICLE order by "
                       "CVKDAR_DATE_MODIFIED desc, CVKDAR_TIME_MODIFIED desc rows :ROW_COUNT"));
    query.SetParam(QStringLiteral("ROW_COUNT"), std::max(Count, 0));
    for (query.Open(); !query.Eof(); query.Next())
        list.append({query.Field(0).toInt(), query.Field(1).toString()});
    return list;
}

// Fills recent_ and recentTitles_ from rows already in memory. ValueAt reads by row number, so the
// dataset's cursor does not move.
void TdmArticle::TakeRecentList() {
    recent_.clear();
    recentTitles_.clear();
    if (!cdsMostRecentArticleUI.Active())
        return;
    for (int row = 0; row < cdsMostRecentArticleUI.RecordCount(); ++row) {
        const TJovLastModifiedArticleRec r{
            cdsMostRecentArticleUI
                .ValueAt(row, cdsMostRecentArticleUI.FieldIndex(QStringLiteral("CVKDAR_ID")))
                .toInt(),
            cdsMostRecentArticleUI
                .ValueAt(row,
                         cdsMostRecentArticleUI.FieldIndex(QStringLiteral("CVKDAR_ARTICLE_TITLE")))
                .toString()};
        recent_.append(r);
        recentTitles_ << r.Title;
    }
}

// Does the same as TakeRecentList but asks the database, so it also sees changes made since the
// last load.
void TdmArticle::RefreshRecentList() {
    recent_ = GetLastModifiedArticles(10);
    recentTitles_.clear();
    for (const TJovLastModifiedArticleRec& r : recent_)
        recentTitles_ << r.Title;
}

// Position is an index into recentTitles_ as well, because both lists are always filled in the
// same order. An index outside the list throws.
int32_t TdmArticle::GetRecentArticleId(int Position) const {
    if (Position < 0 || Position >= recent_.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Position));
    return recent_[Position].ArticleId;
}

// Runs a statement whose first column is a count. A database error is passed on to the caller,
// unlike in CountArticles, which gives 0 when the query does not open.
int TdmArticle::CountOf(const QString& sql, const QList<TSqlParam>& params) {
    TFbQuery query(Database().Connection());
    query.SetSQL(sql);
    for (const TSqlParam& p : params)
        query.SetParam(p.Name, p.Value);
    query.Open();
    return query.Eof() ? 0 : query.Field(0).toInt();
}

// The kinds match the arguments of the status view in LoadArticles, and 1 counts all entries. An
// unknown kind gives 0 without a query.
int TdmArticle::CountArticles(int StatusKind) {
    QString where;
    switch (StatusKind) {
        case 1:
            break;
        case 3:
            where = QStringLiteral(" where ") + kPublishedCondition;
            break;
        case 4:
            where = QStringLiteral(" where CVKDAR_DRAFT = 'Y'");
            break;
        case 5:
            where = QStringLiteral(" where CVKDAR_LOCK = 'Y'");
            break;
        case 6:
            where = QStringLiteral(" where ") + kNeverPostedCondition;
            break;
        case 7:
            where = QStringLiteral(" where CVKDAR_POST_COUNT > 0");
            break;
        default:
            return 0;
    }
    TFbQuery query(Database().Connection());
    if (OpenSQLQuery(query, QStringLiteral("select count(CVKDAR_ID) from JEB_VKD_ARTICLE") +
                                where) != kOpenSQLOpened)
        return 0;
    return query.Eof() ? 0 : query.Field(0).toInt();
}

// Built from the same pieces as view 6 of LoadArticles, so the number agrees with that list when
// no period is set. The count is distinct because the joins can repeat an entry.
int TdmArticle::CountInCategory(int32_t CategoryId, const QString& CategoryName) {
    if (CategoryId == NoCategoryId())
        return CountOf(QStringLiteral("select count(distinct CVKDAR_ID) from JEB_VKD_ARTICLE") +
                           kNoCategoryCondition,
                       {});
    return CountOf(QStringLiteral("select count(distinct CVKDAR_ID) from JEB_VKD_ARTICLE") +
                       kCategoryJoins + QStringLiteral(" where ") + kCategoryCondition,
                   {{QStringLiteral("CVKDAC_CVKDACV_ID"), CategoryId},
                    {QStringLiteral("CVKDBC_CATEGORY_NAME"), CategoryName}});
}

int TdmArticle::CountWithTag(const QString& TagName) {
    // A blank name asks for the entries without any tag; LoadArticles asks for the same list with
    // argument 12.
    if (TagName.trimmed().isEmpty())
        return CountOf(
            QStringLiteral("select count(CVKDAR_ID) from JEB_VKD_ARTICLE where ") + kNoTagCondition,
            {});
    return CountOf(
        QStringLiteral("select count(CVKDAR_ID) from JEB_VKD_ARTICLE, JEB_VKD_ARTICLE_TAG where "
                       "(CVKDAR_ID = CVKDAT_CVKDAR_ID) and (CVKDAT_TAG_NAME collate "
                       "UNICODE_ENUS_CI = :CVKDAT_TAG_NAME)"),
        {{QStringLiteral("CVKDAT_TAG_NAME"), TagName}});
}

void TdmArticle::ClearArticlesToPublish() {
    cdsArticleToPublish.EmptyDataSet();
}

// Collections

void TdmArticle::LoadGroups() {
    TKibControlsOff off(cdsArticleCategoryFullData);
    // Closed before the query, so after a failed read the list is created empty and open, not left
    // with old groups.
    cdsArticleCategoryFullData.Close();
    TFbQuery query(Database().Connection());
    if (OpenSQLQuery(query, QStringLiteral(
                                "select cast(CVKDAG_ID as Integer) as CVKDAG_ID, "
                                "cast(CVKDAG_PID as Integer) as CVKDAG_PID, CVKDAG_NAME, "
                                "CVKDAG_TYPE, CVKDAG_DATE_CREATED, CVKDAG_TIME_CREATED, "
                                "CVKDAG_DATE_MODIFIED, CVKDAG_TIME_MODIFIED from "
                                "JEB_VKD_ARTICLE_GROUP order by CVKDAG_NAME")) != kOpenSQLOpened) {
        cdsArticleCategoryFullData.CreateDataSet();
        return;
    }
    OpenDataSetFromQuery(cdsArticleCategoryFullData, query);
    query.Close();
    // A store without a drafts group gets one, with an id from the generator because Id is 0. This
    // has to come after the list is opened, as SaveGroupRow appends the new row to it.
    if (!cdsArticleCategoryFullData.Locate(QStringLiteral("CVKDAG_TYPE"), kGroupTypeDrafts)) {
        const TDateTime now = Now();
        (void)SaveGroupRow(cdsArticleCategoryFullData, false, 0, kGroupTypeDrafts, 0, Tr("Draft"),
                           TimePart(now), DatePart(now));
    }
    if (cdsArticleCategoryFullData.Locate(QStringLiteral("CVKDAG_TYPE"), kGroupTypeUnclassified)) {
        // Shown so; the store keeps its own name.
        cdsArticleCategoryFullData.Edit();
        cdsArticleCategoryFullData.SetFieldValue(QStringLiteral("CVKDAG_NAME"),
                                                 Tr("Unclassified Journals"));
        cdsArticleCategoryFullData.Post();
    }
    // The Locate calls above moved the cursor, so it goes back to the first group.
    cdsArticleCategoryFullData.First();
}

// Adds a group when Id is 0 and otherwise renames or moves the group with that id, in the store
// and in Target. NoStore limits the change to Target. Type counts only for a new group. The result
// is the group's id.
int32_t TdmArticle::SaveGroupRow(TClientDataSet& Target, bool NoStore, int32_t Id, int16_t Type,
                                 int32_t ParentId, const QString& Name, TDateTime Time,
                                 TDateTime Date) {
    TKibControlsOff off(Target);
    // Remembers the row the user stands on, since Locate and Append below move the cursor.
    const TBookmark kept = Target.GetBookmark();
    const bool isNew = Id == 0;
    // An unknown id returns before anything is written. When found, the cursor stays on that row
    // until Edit further down, so do not move it in between.
    if (!isNew && !Target.Locate(QStringLiteral("CVKDAG_ID"), Id))
        return Id;
    int32_t id = Id;
    // The new id is drawn before the insert, because both the statement and the row in Target need
    // it. It is drawn with NoStore as well.
    if (isNew)
        id = Database()
                 .NextId(QStringLiteral("JEB_GET_CVKDAG_ID"), QStringLiteral("CVKDAG_ID"))
                 .toInt();
    // A parent of 0 means the top level and is stored as null.
    const QVariant parent = ParentId == 0 ? QVariant() : QVariant(ParentId);
    // The store first: a row the store refused never reaches the lists.
    if (!NoStore) {
        if (isNew)
            ExecuteWrite(kGroupInsert, {{QStringLiteral("CVKDAG_ID"), id},
                                        {QStringLiteral("CVKDAG_NAME"), Name},
                                        {QStringLiteral("CVKDAG_PID"), parent},
                                        {QStringLiteral("CVKDAG_TYPE"), Type},
                                        {QStringLiteral("CVKDAG_DATE_CREATED"), DateParam(Date)},
                                        {QStringLiteral("CVKDAG_TIME_CREATED"), TimeParam(Time)},
                                        {QStringLiteral("CVKDAG_DATE_MODIFIED"), DateParam(Date)},
                                        {QStringLiteral("CVKDAG_TIME_MODIFIED"), TimeParam(Time)}});
        else
            ExecuteWrite(QStringLiteral(
                             "update JEB_VKD_ARTICLE_GROUP set CVKDAG_NAME = :CVKDAG_NAME, "
                             "CVKDAG_PID = :CVKDAG_PID, CVKDAG_DATE_MODIFIED = "
                             ":CVKDAG_DATE_MODIFIED, CVKDAG_TIME_MODIFIED = :CVKDAG_TIME_MODIFIED "
                             "where CVKDAG_ID = :OLD_CVKDAG_ID"),
                         {{QStringLiteral("CVKDAG_NAME"), Name},
                          {QStringLiteral("CVKDAG_PID"), parent},
                          {QStringLiteral("CVKDAG_DATE_MODIFIED"), DateParam(Date)},
                          {QStringLiteral("CVKDAG_TIME_MODIFIED"), TimeParam(Time)},
                          {QStringLiteral("OLD_CVKDAG_ID"), id}});
    }
    // The creation date and time are set only once, on a new row; the modification values below
    // are set for both cases.
    if (isNew) {
        Target.Append();
        Target.SetFieldValue(QStringLiteral("CVKDAG_ID"), id);
        Target.SetFieldValue(QStringLiteral("CVKDAG_TYPE"), Type);
        Target.SetFieldValue(QStringLiteral("CVKDAG_DATE_CREATED"), DatePart(Date));
        Target.SetFieldValue(QStringLiteral("CVKDAG_TIME_CREATED"), TimePart(Time));
    } else {
        Target.Edit();
    }
    Target.SetFieldValue(QStringLiteral("CVKDAG_NAME"), Name);
    Target.SetFieldValue(QStringLiteral("CVKDAG_PID"), parent);
    Target.SetFieldValue(QStringLiteral("CVKDAG_DATE_MODIFIED"), DatePart(Date));
    Target.SetFieldValue(QStringLiteral("CVKDAG_TIME_MODIFIED"), TimePart(Time));
    Target.Post();
    // Bookmark 0 means that there was no row to return to, and the check skips a bookmark that is
    // no longer valid.
    if (kept != 0 && Target.BookmarkValid(kept))
        Target.GotoBookmark(kept);
    return id;
}

// The caller supplies the id, which lets the data steps create groups with fixed negative ids. The
// open lists are not changed.
void TdmArticle::InsertGroup(const QString& name, int32_t parentId, int32_t id, int16_t type) {
    const TDateTime now = Now();
    ExecuteWrite(kGroupInsert,
                 {{QStringLiteral("CVKDAG_ID"), id},
                  {QStringLiteral("CVKDAG_NAME"), name},
                  {QStringLiteral("CVKDAG_PID"), parentId == 0 ? QVariant() : QVariant(parentId)},
                  {QStringLiteral("CVKDAG_TYPE"), type},
                  {QStringLiteral("CVKDAG_DATE_CREATED"), DateParam(now)},
                  {QStringLiteral("CVKDAG_TIME_CREATED"), TimeParam(now)},
                  {QStringLiteral("CVKDAG_DATE_MODIFIED"), DateParam(now)},
                  {QStringLiteral("CVKDAG_TIME_MODIFIED"), TimeParam(now)}});
}

// Sets the type as well, which the update in SaveGroupRow does not. An id that does not exist
// changes nothing.
void TdmArticle::UpdateGroup(const QString& name, int32_t parentId, int32_t id, int16_t type) {
    const TDateTime now = Now();
    ExecuteWrite(
        QStringLiteral("update JEB_VKD_ARTICLE_GROUP set CVKDAG_NAME = :CVKDAG_NAME, CVKDAG_PID = "
                       ":CVKDAG_PID, CVKDAG_TYPE = :CVKDAG_TYPE, CVKDAG_DATE_MODIFIED = "
                       ":CVKDAG_DATE_MODIFIED, CVKDAG_TIME_MODIFIED = :CVKDAG_TIME_MODIFIED where "
                       "CVKDAG_ID = :OLD_CVKDAG_ID"),
        {{QStringLiteral("CVKDAG_NAME"), name},
         {QStringLiteral("CVKDAG_PID"), parentId == 0 ? QVariant() : QVariant(parentId)},
         {QStringLiteral("CVKDAG_TYPE"), type},
         {QStringLiteral("CVKDAG_DATE_MODIFIED"), DateParam(now)},
         {QStringLiteral("CVKDAG_TIME_MODIFIED"), TimeParam(now)},
         {QStringLiteral("OLD_CVKDAG_ID"), id}});
}

void TdmArticle::WriteGroup(const QString& Name, int32_t ParentId, bool Insert, int32_t Id,
                            int16_t Type) {
    if (!Insert) {
        UpdateGroup(Name, ParentId, Id, Type);
        return;
    }
    // An insert that meets an existing primary key turns into an update, so a step can run twice
    // with the same outcome. Other database errors are passed on.
    try {
        InsertGroup(Name, ParentId, Id, Type);
    } catch (const EFbError& e) {
        if (!IsUniqueViolationOf(e, QStringLiteral("PK_JEB_VKD_ARTICLE_GROUP")))
            throw;
        // Already there (a step run again): make the row match the step.
        UpdateGroup(Name, ParentId, Id, Type);
    }
}

// Looks in the database, not in the loaded groups. 0 means not found, and if several groups match,
// the first row returned is taken.
int32_t TdmArticle::FindGroupId(int32_t ParentId, const QString& Name) {
    TFbQuery query(Database().Connection());
    query.SetSQL(QStringLiteral(
        "select CVKDAG_ID, CVKDAG_NAME from JEB_VKD_ARTICLE_GROUP where CVKDAG_PID = :CVKDAG_PID "
        "and CVKDAG_NAME = :CVKDAG_NAME"));
    query.SetParam(QStringLiteral("CVKDAG_PID"), ParentId);
    query.SetParam(QStringLiteral("CVKDAG_NAME"), Name);
    query.Open();
    return query.Eof() ? 0 : query.Field(0).toInt();
}

// kGroupTypeNone tells the caller that no group has this id.
int16_t TdmArticle::GetGroupType(int32_t Id) {
    TFbQuery query(Database().Connection());
    query.SetSQL(
        QStringLiteral("select CVKDAG_TYPE from JEB_VKD_ARTICLE_GROUP where CVKDAG_ID = :ID"));
    query.SetParam(QStringLiteral("ID"), Id);
    query.Open();
    return query.Eof() ? kGroupTypeNone : static_cast<int16_t>(query.Field(0).toInt());
}

void TdmArticle::MoveArticleToGroup(int32_t GroupId, int32_t ArticleId) {
    // Moving counts as a modification. The same moment is used for the statement and for the row,
    // so both show equal times.
    const TDateTime now = Now();
    ExecuteWrite(QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_CVKDAG_ID = :CVKDAR_CVKDAG_ID, "
                                "CVKDAR_DATE_MODIFIED = :CVKDAR_DATE_MODIFIED, "
                                "CVKDAR_TIME_MODIFIED = :CVKDAR_TIME_MODIFIED where CVKDAR_ID = "
                                ":OLD_CVKDAR_ID"),
                 {{QStringLiteral("CVKDAR_CVKDAG_ID"), GroupId},
                  {QStringLiteral("CVKDAR_DATE_MODIFIED"), DateParam(now)},
                  {QStringLiteral("CVKDAR_TIME_MODIFIED"), TimeParam(now)},
                  {QStringLiteral("OLD_CVKDAR_ID"), ArticleId}});
    // An entry that is not in the current list needs no mirror; its move is already stored.
    if (LocateId(cdsArticle, QStringLiteral("CVKDAR_ID"), ArticleId)) {
        cdsArticle.Edit();
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_CVKDAG_ID"), GroupId);
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_DATE_MODIFIED"), DatePart(now));
        cdsArticle.SetFieldValue(QStringLiteral("CVKDAR_TIME_MODIFIED"), TimePart(now));
        cdsArticle.Post();
    }
}

// A group that is missing or hidden by the filter leaves the focus where it is, and the caller is
// not told.
void TdmArticle::FocusCategory(int32_t Id) {
    (void)LocateId(cdsArticleCategory, QStringLiteral("CVKDAG_ID"), Id);
}

// Does not check for an existing tag: a repeated one fails on the table's key, and
// CopyKeywordsToTags depends on that error.
void TdmArticle::InsertArticleTag(const QString& TagName, int32_t ArticleId) {
    ExecuteWrite(QStringLiteral("insert into JEB_VKD_ARTICLE_TAG (CVKDAT_CVKDAR_ID, "
                                "CVKDAT_TAG_NAME) values(:CVKDAT_CVKDAR_ID, :CVKDAT_TAG_NAME)"),
                 {{QStringLiteral("CVKDAT_CVKDAR_ID"), ArticleId},
                  {QStringLiteral("CVKDAT_TAG_NAME"), TagName}});
}

// Data steps

void TdmArticle::AddDefaultGroups() {
    struct TGroup {
        int32_t Id;
        int32_t ParentId;
        int16_t Type;
        const char* Name;
    };
    // The names are only marked for translation here and translated by Tr when the step runs, so
    // the stored names follow the language in use at that time. The root group -1 stands before
    // its children -3 to -7, so a parent is written first.
    static const TGroup kGroups[] = {
        {-1, 0, kGroupTypeRoot, QT_TRANSLATE_NOOP("Tarnwick", "My Entries")},
        {-2, 0, kGroupTypeUnclassified, QT_TRANSLATE_NOOP("Tarnwick", "Unclassified")},
        {-3, -1, kGroupTypeFolder, QT_TRANSLATE_NOOP("Tarnwick", "Entries")},
        {-4, -1, kGroupTypeFolder, QT_TRANSLATE_NOOP("Tarnwick", "Diaries")},
        {-5, -1, kGroupTypeFolder, QT_TRANSLATE_NOOP("Tarnwick", "Lyrics")},
        {-6, -1, kGroupTypeFolder, QT_TRANSLATE_NOOP("Tarnwick", "News")},
        {-7, -1, kGroupTypeFolder, QT_TRANSLATE_NOOP("Tarnwick", "Personal")},
        {-8, 0, kGroupTypeUnsaved, QT_TRANSLATE_NOOP("Tarnwick", "Unsaved Entries")},
    };
    for (const TGroup& g : kGroups)
        WriteGroup(Tr(g.Name), g.ParentId, true, g.Id, g.Type);
}

// Renames group -2, so AddDefaultGroups must have created it, and adds group -9. GroupSortField
// knows both ids.
void TdmArticle::AddUnclassifiedAndNotesGroups() {
    WriteGroup(Tr("Unclassified Entries"), 0, false, -2, kGroupTypeUnclassified);
    WriteGroup(Tr("Di Ziras"), 0, true, -9, kGroupTypeNotes);
}

// Creates group -10, the parent that MoveDraftFolderArticles searches for.
void TdmArticle::AddMyDraftsGroup() {
    WriteGroup(Tr("My Drafts"), 0, true, -10, kGroupTypeDrafts);
}

void TdmArticle::AssignArticleGuids() {
    // Closes the work table on every way out, also when a write throws.
    struct TCloser {
        TClientDataSet& ds;
        ~TCloser() { ds.Close(); }
    } closer{cdsForUpdate};
    {
        // The ids are copied to the work table and the query ends with this block, so no cursor
        // stays open on the table while its rows are updated.
        TFbQuery query(Database().Connection());
        query.SetSQL(
            QStringLiteral("select cast(CVKDAR_ID as Integer) as CVKDAR_ID from JEB_VKD_ARTICLE"));
        query.Open();
        cdsForUpdate.Close();
        OpenDataSetFromQuery(cdsForUpdate, query);
    }
    // Each entry gets a text of its own in a separate write, and one that already had a GUID gets
    // a new one. A violation of the entry table's primary key is shown and the loop goes on; other
    // errors end the step.
    for (cdsForUpdate.First(); !cdsForUpdate.Eof(); cdsForUpdate.Next()) {
        try {
            ExecuteWrite(QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_GUID = :CVKDAR_GUID "
                                        "where CVKDAR_ID = :CVKDAR_ID"),
                         {{QStringLiteral("CVKDAR_GUID"), uniqueText_()},
                          {QStringLiteral("CVKDAR_ID"),
                           cdsForUpdate.FieldValue(QStringLiteral("CVKDAR_ID"))}});
        } catch (const EFbError& e) {
            if (!IsUniqueViolationOf(e, QStringLiteral("PK_JEB_VKD_ARTICLE")))
                throw;
            ShowErrorMessage(Tr("Primary key existed"));
        }
    }
}

// Splits the keyword text of each blog property row and stores the parts as tags of the entry.
void TdmArticle::CopyKeywordsToTags() {
    {
        TFbQuery query(Database().Connection());
        query.SetSQL(
            QStringLiteral("select cast(CVKDABP_CVKDAR_ID as Integer) as "
                           "CVKDABP_CVKDAR_ID, CVKDABP_KEYWORD from "
                           "JEB_VKD_ARTICLE_BLOG_PROP"));
        query.Open();
        cdsUpdateVersion18.Close();
        OpenDataSetFromQuery(cdsUpdateVersion18, query);
    }
    for (cdsUpdateVersion18.First(); !cdsUpdateVersion18.Eof(); cdsUpdateVersion18.Next()) {
        const int32_t articleId =
            cdsUpdateVersion18.FieldValue(QStringLiteral("CVKDABP_CVKDAR_ID")).toInt();
        const QStringList tags = TObjStringUtils::SplitList(
            cdsUpdateVersion18.FieldValue(QStringLiteral("CVKDABP_KEYWORD")).toString());
        for (const QString& tag : tags) {
            try {
                InsertArticleTag(tag, articleId);
            } catch (const EFbError& e) {
                // Only a unique violation from another constraint is passed on. A repeated tag
                // returns without an exception, so MigrateArticleData still goes on to its next
                // step.
                const bool unique = e.HasStatusCode(kFbUniqueKeyViolation);
                if (unique && !IsUniqueViolationOf(e, QStringLiteral("PK_JEB_VKD_ARTICLE_TAG")))
                    throw;
                // The keywords stay where they are; the copy ends here.
                return;
            }
        }
    }
}

// Moves the entries of all folders below group -10 to group -2, marks them as drafts and then
// deletes the folders directly under -10.
void TdmArticle::MoveDraftFolderArticles() {
    // Maps each group of type 2 to its parent, kept as a variant so that a null parent, the top
    // level, stays distinct from an id.
    QHash<int32_t, QVariant> parentOf;
    {
        TFbQuery query(Database().Connection());
        query.SetSQL(QStringLiteral(
            "select CVKDAG_ID, CVKDAG_PID from JEB_VKD_ARTICLE_GROUP where CVKDAG_TYPE = 2"));
        for (query.Open(); !query.Eof(); query.Next())
            parentOf.insert(query.Field(0).toInt(), query.Field(1));
    }
    // Climbs from a folder towards the top. If folder 7 lies in 5 and 5 lies in -10, the walk goes
    // 7, 5, -10 and gives true. It gives false at the top level or at a parent that is not of type
    // 2, such as -1.
    const auto underDrafts = [&](int32_t id) {
        // Remembers the parents already visited, so that folders pointing at each other in a
        // circle end the walk instead of looping forever.
        QSet<int32_t> seen;
        QVariant parent = parentOf.value(id);
        while (!parent.isNull()) {
            const int32_t p = parent.toInt();
            if (p == -10)
                return true;
            if (!parentOf.contains(p) || seen.contains(p))
                return false;
            seen.insert(p);
            parent = parentOf.value(p);
        }
        return false;
    };
    QList<QVariant> folders;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it)
        if (underDrafts(it.key()))
            folders << it.key();
    // Without folders the condition list would be empty and the statement would end after "where".
    if (folders.isEmpty())
        return;
    // The ids are bound, one parameter each.
    QStringList conditions;
    QList<TSqlParam> params;
    for (int i = 0; i < folders.size(); ++i) {
        // Two folders give the names F0 and F1 and the condition "CVKDAR_CVKDAG_ID = :F0 or
        // CVKDAR_CVKDAG_ID = :F1".
        const QString name = QStringLiteral("F%1").arg(i);
        conditions << QStringLiteral("CVKDAR_CVKDAG_ID = :%1").arg(name);
        params.append({name, folders[i]});
    }
    ExecuteWrite(QStringLiteral("update JEB_VKD_ARTICLE set CVKDAR_CVKDAG_ID = -2, CVKDAR_DRAFT = "
                                "'Y' where ") +
                     conditions.join(QStringLiteral(" or ")),
                 params);
    // Must follow the update above, so that the entries have left these folders before the folders
    // are deleted.
    ExecuteWrite(QStringLiteral("delete from JEB_VKD_ARTICLE_GROUP where CVKDAG_PID = -10"), {});
}

void TdmArticle::MigrateArticleData() {
    CopyKeywordsToTags();
    MoveDraftFolderArticles();
}
