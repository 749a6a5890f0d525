/*
 * Fills a table of blog posts or pages from the store for one blog or one account, and keeps it
 * current while it is shown. Load records the chosen list, type and date range, queries the store,
 * and then opens a second cursor over the same rows. The observer's callback checks a changed post
 * against those recorded choices, reads its row again and merges it through the second cursor, so
 * the focused row is not moved by the search. Lookups, removals and merges depend on that cursor,
 * so they do nothing until a Load has succeeded.
 */
#include "KibDataBlogPost.h"

#include "CoreLog.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "KibBlogPostMaintenance.h"
#include "KibDataArticle.h"
#include "KibDataMyArticle.h"
#include "KibDataStore.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "LannixBlogPostIntf.h"

#include <QDateTime>
#include <cmath>

namespace {

// Stops at "from " so that each caller appends its own table list. Column names must match those
// in DefineFields, because Upsert copies values by name. The article text is cut to its first 200
// characters, so this table never holds the full text of a longer article.
const QString kSelect = QStringLiteral(
    "select cast(JEB_VKD_ARTICLE.CVKDAR_ID as Integer) as CVKDAR_ID, "
    "cast(JEB_VKD_ARTICLE.CVKDAR_CVKDAG_ID as Integer) as CVKDAR_CVKDAG_ID, "
    "cast(JEB_VKD_ARTICLE.CVKDAR_CVKDS_ID as Integer) as CVKDAR_CVKDS_ID, "
    "JEB_VKD_ARTICLE.CVKDAR_ARTICLE_TITLE, substring(JEB_VKD_ARTICLE.CVKDAR_ARTICLE_TEXT from 1 "
    "for 200) as CVKDAR_ARTICLE_TEXT, JEB_VKD_ARTICLE.CVKDAR_ARTICLE_TYPE, "
    "JEB_VKD_ARTICLE.CVKDAR_MOOD, JEB_VKD_ARTICLE.CVKDAR_WHEATHER, "
    "JEB_VKD_ARTICLE.CVKDAR_TEMPERATURE, JEB_VKD_ARTICLE.CVKDAR_TEMPERATURE_UNIT, "
    "JEB_VKD_ARTICLE.CVKDAR_READ_ONLY, JEB_VKD_ARTICLE.CVKDAR_OPTIONAL, "
    "JEB_VKD_ARTICLE.CVKDAR_ARTICLE_DATE, JEB_VKD_ARTICLE.CVKDAR_ARTICLE_TIME, CVKDAR_DRAFT, "
    "CVKDAR_LOCK, JEB_VKD_ARTICLE.CVKDAR_DATE_CREATED, JEB_VKD_ARTICLE.CVKDAR_TIME_CREATED, "
    "JEB_VKD_ARTICLE.CVKDAR_DATE_MODIFIED, JEB_VKD_ARTICLE.CVKDAR_TIME_MODIFIED, "
    "JEB_VKD_POST_PROPERTY.CVKDPP_PID, cast(JEB_VKD_POST_PROPERTY.CVKDPP_ORDER as Integer) as "
    "CVKDPP_ORDER, JEB_VKD_POST_PROPERTY.CVKDPP_TYPE, JEB_VKD_POST_PROPERTY.CVKDPP_PERMALINK, "
    "JEB_VKD_POST_PROPERTY.CVKDPP_POST_DATE, JEB_VKD_POST_PROPERTY.CVKDPP_POST_TIME, "
    "JEB_VKD_POST_PROPERTY.CVKDPP_ID, JEB_VKD_POST_PROPERTY.CVKDPP_CVKDAR_ID, "
    "JEB_VKD_POST_PROPERTY.CVKDPP_POST_ID, JEB_VKD_POST_PROPERTY.CVKDPP_CVKDBL_ID, "
    "JEB_VKD_POST_PROPERTY.CVKDPP_GUID, JEB_VKD_POST_PROPERTY.CVKDPP_USE_FOR_PING from ");
// Opens the where clause, which is why every condition added after it begins with " and".
const QString kArticleJoin =
    QStringLiteral(" where JEB_VKD_ARTICLE.CVKDAR_ID = JEB_VKD_POST_PROPERTY.CVKDPP_CVKDAR_ID");

// The periods of the query, measured against the bound day :TODAY.
QString RangeCondition(int16_t range) {
    // datediff subtracts the post date from today, so a past post gives a positive number: a post
    // of 9 March seen on 10 March gives 1 day.
    const auto diff = [](const char* unit) {
        return QStringLiteral("datediff(%1, CVKDPP_POST_DATE, cast(:TODAY as date))")
            .arg(QLatin1String(unit));
    };
    switch (range) {
        case 0:
            return QStringLiteral(" and ") + diff("day") + QStringLiteral(" = 0");
        case 1:
            return QStringLiteral(" and ") + diff("day") + QStringLiteral(" = 1");
        case 2:
            // Today and the six days before it. The lower bound keeps out posts dated in the
            // future, whose difference is negative.
            return QStringLiteral(" and ((") + diff("day") + QStringLiteral(" >= 0) and ") +
                   diff("day") + QStringLiteral(" < 7)");
        case 3:
            return QStringLiteral(" and ") + diff("month") + QStringLiteral(" = 0");
        case 4:
            // Month differences ignore the day, so 29 February and 1 March are one month apart
            // although only a day separates them.
            return QStringLiteral(" and ") + diff("month") + QStringLiteral(" = 1");
        case 5:
            return QStringLiteral(" and ") + diff("year") + QStringLiteral(" = 0");
        case 6:
            return QStringLiteral(" and ") + diff("year") + QStringLiteral(" = 1");
        default:
            // Any other range means no date limit. Load also relies on the empty text to know that
            // :TODAY is not in the query.
            return {};
    }
}

// A stored date or time as a day count, whichever form the value came in.
double DayValue(const QVariant& value) {
    // Days are the whole part and the time of day is the fraction, so 18:00 as a QTime becomes
    // 64800000 / 86400000 = 0.75. Values that are already numbers pass through.
    switch (value.typeId()) {
        case QMetaType::QDate: {
            const QDate d = value.toDate();
            return EncodeDateTime(d.year(), d.month(), d.day());
        }
        case QMetaType::QTime:
            return value.toTime().msecsSinceStartOfDay() / 86400000.0;
        case QMetaType::QDateTime:
            return DateTimeFromQDateTime(value.toDateTime());
        default:
            return value.toDouble();
    }
}

// The date of one field with the time of day of another.
QVariant AsDateTime(const QVariant& date, const QVariant& time) {
    // Without a date the result is null even if a time is present; without a time it is the start
    // of the day.
    if (date.isNull())
        return {};
    const double day = std::floor(DayValue(date));
    if (time.isNull())
        return day;
    const double t = DayValue(time);
    // Each part is trimmed because either field may carry both date and time: a date of 45000.3
    // with a time of 45010.75 gives 45000.75.
    return day + (t - std::floor(t));
}

}  // namespace

// The same periods as RangeCondition, decided in memory for a single date. The two must change
// together, or a changed post would be judged differently from the rows the query returned.
bool PostDateInRange(const QDate& date, int16_t range, const QDate& today) {
    switch (range) {
        case 0:
            return date == today;
        case 1:
            return date == today.addDays(-1);
        case 2: {
            // daysTo is negative for a date after today, so future posts fail. With today at 10
            // March, the range runs from 4 to 10 March.
            const qint64 days = date.daysTo(today);
            return days >= 0 && days < 7;
        }
        case 3:
            return date.year() == today.year() && date.month() == today.month();
        case 4: {
            // Going through the date carries the year along: from January 2024 this gives December
            // 2023, which subtracting one from the month number would not.
            const QDate last = QDate(today.year(), today.month(), 1).addMonths(-1);
            return date.year() == last.year() && date.month() == last.month();
        }
        case 5:
            return date.year() == today.year();
        case 6:
            return date.year() == today.year() - 1;
        default:
            return true;
    }
}

// The fields come first because the indexes name them. The observer gets its callback before the
// link is made on it, so a notification arriving through the link finds a handler.
TdmBlogPost::TdmBlogPost() {
    DefineFields();
    cdsBlogPost.AddIndex(QStringLiteral("PostDateTimeTitleSort"),
                         QStringLiteral("PostDateTime;CVKDAR_ARTICLE_TITLE"),
                         TIndexOptions{false, true}, QStringLiteral("PostDateTime"));
    cdsBlogPost.AddIndex(
        QStringLiteral("PageOrderTitleSort"),
        QStringLiteral("CVKDPP_TYPE;CVKDPP_ORDER;CVKDAR_ARTICLE_TITLE;PostDateTime"),
        TIndexOptions{false, true}, QStringLiteral("CVKDPP_TYPE"));
    // Without the module controller_ stays unset; account details and blog names are then left
    // empty.
    if (TdmMyArticle* module = dmMyArticle())
        controller_ = module->CreateBlogListController();
    observer_ = std::make_unique<TKibBlogPostObserver>();
    observer_->OnPostChanged = [this](const TJovPostPropertyInfoRec& info) { PostChanged(info); };
    link_ = std::make_unique<TKibBlogPostObserverLink>(*observer_);
}

TdmBlogPost::~TdmBlogPost() {
    // The link goes first because it refers to observer_, whose callback uses this object. The
    // module is asked for again below, as it may no longer exist by then.
    link_.reset();
    if (controller_ && dmMyArticle())
        dmMyArticle()->RemoveBlogListController(controller_);
}

void TdmBlogPost::DefineFields() {
    using T = TFieldType;
    const auto add = [this](const char* name, T type, int size = 0,
                            TFieldKind kind = TFieldKind::Data) {
        cdsBlogPost.AddField(QString::fromLatin1(name), type, size, kind);
    };
    // Calculated fields are absent from the query; CalcFields derives them for each row.
    const TFieldKind calc = TFieldKind::Calculated;
    add("DraftIconIndex", T::Integer, 0, calc);
    add("LockIconIndex", T::Integer, 0, calc);
    add("CVKDPP_ID", T::LargeInt);
    add("CVKDPP_PID", T::LargeInt);
    add("CVKDAR_ID", T::Integer);
    add("CVKDAR_CVKDAG_ID", T::Integer);
    add("CVKDAR_CVKDS_ID", T::Integer);
    add("CVKDAR_ARTICLE_TITLE", T::String, 254);
    add("CVKDAR_ARTICLE_TEXT", T::Blob);
    add("CVKDAR_ARTICLE_TYPE", T::Integer);
    add("CVKDAR_MOOD", T::LargeInt);
    add("CVKDAR_WHEATHER", T::LargeInt);
    add("CVKDAR_TEMPERATURE", T::Integer);
    add("CVKDAR_TEMPERATURE_UNIT", T::Integer);
    add("CVKDAR_READ_ONLY", T::String, 1);
    add("CVKDAR_OPTIONAL", T::Blob);
    add("CVKDAR_ARTICLE_DATE", T::DateTime);
    add("CVKDAR_ARTICLE_TIME", T::DateTime);
    add("CVKDAR_DATE_CREATED", T::DateTime);
    add("CVKDAR_TIME_CREATED", T::DateTime);
    add("CVKDAR_DATE_MODIFIED", T::DateTime);
    add("CVKDAR_TIME_MODIFIED", T::DateTime);
    add("CVKDPP_POST_DATE", T::DateTime);
    add("CVKDPP_CVKDAR_ID", T::LargeInt);
    add("CVKDPP_CVKDBL_ID", T::LargeInt);
    add("CollectionName", T::String, 50, calc);
    add("CVKDPP_TYPE", T::Integer);
    add("CVKDPP_PERMALINK", T::Blob);
    add("CVKDPP_GUID", T::String, 32);
    add("CVKDAR_DRAFT", T::String, 1);
    add("CVKDPP_USE_FOR_PING", T::String, 1);
    add("CVKDPP_POST_ID", T::Blob);
    add("CVKDAR_LOCK", T::String, 1);
    add("CVKDPP_POST_TIME", T::DateTime);
    add("CVKDPP_ORDER", T::Integer);
    add("BlogName", T::String, 254, calc);
    add("PostDateTime", T::DateTime, 0, calc);
    add("ArticleDateTime", T::DateTime, 0, calc);
    add("ArticleFormat", T::Integer, 0, calc);
    add("LastModified", T::DateTime, 0, calc);
    add("Published", T::Boolean, 0, calc);
}

void TdmBlogPost::CalcFields(TClientDataSet& ds) {
    const auto value = [&ds](const char* name) { return ds.FieldValue(QString::fromLatin1(name)); };
    const auto set = [&ds](const char* name, const QVariant& v) {
        ds.SetFieldValue(QString::fromLatin1(name), v);
    };
    set("DraftIconIndex", value("CVKDAR_DRAFT").toString() == u"Y" ? 1 : 0);
    set("LockIconIndex", value("CVKDAR_LOCK").toString() == u"Y" ? 1 : 0);
    set("PostDateTime", AsDateTime(value("CVKDPP_POST_DATE"), value("CVKDPP_POST_TIME")));
    set("ArticleDateTime", AsDateTime(value("CVKDAR_ARTICLE_DATE"), value("CVKDAR_ARTICLE_TIME")));
    set("LastModified", AsDateTime(value("CVKDAR_DATE_MODIFIED"), value("CVKDAR_TIME_MODIFIED")));
    // Types 0 and 50 give format 0, and 1 and 51 give format 1. A null type is tested separately
    // because toInt turns it into 0, which would pass for a real format.
    const QVariant type = value("CVKDAR_ARTICLE_TYPE");
    const int format = type.toInt();
    set("ArticleFormat", type.isNull()                   ? QVariant()
                         : (format == 0 || format == 50) ? QVariant(0)
                         : (format == 1 || format == 51) ? QVariant(1)
                                                         : QVariant());
    set("Published", !value("CVKDPP_POST_ID").toString().isEmpty());
    QString blogName;
    if (controller_ && !value("CVKDPP_CVKDBL_ID").isNull())
        controller_->GetNodeNameById(value("CVKDPP_CVKDBL_ID").toInt(), blogName);
    set("BlogName", blogName);
    QString collection;
    if (TdmArticle* articles = dmArticle(); articles && !value("CVKDAR_CVKDAG_ID").isNull())
        collection = articles->cdsArticleCategory
                         .Lookup(QStringLiteral("CVKDAG_ID"), value("CVKDAR_CVKDAG_ID"),
                                 QStringLiteral("CVKDAG_NAME"))
                         .toString();
    set("CollectionName", collection);
}

// A function in today_ replaces the system date, and both the query and the check of changed posts
// take their day from here.
QDate TdmBlogPost::Today() const {
    return today_ ? today_() : QDate::currentDate();
}

// blogPost_ keeps ownership of the returned pointer, and the next call may release it, so callers
// should not hold on to it. It can be null.
ILannixBlogPost* TdmBlogPost::BlogPost() {
    // Asked again while a store is open, so a reopened store is the one used.
    if (LannixRoot()) {
        blogPost_.reset();
        LannixRoot()->GetBlogPost(blogPost_.put());
    }
    return blogPost_.get();
}

void TdmBlogPost::Load(uint8_t ListKind, int32_t Key, int16_t DateRange, bool PostedOnly,
                       uint8_t TypeFilter) {
    listKind_ = ListKind;
    typeFilter_ = TypeFilter;
    dateRange_ = DateRange;
    account_ = {};
    if (ListKind == kBlogPostListAccount) {
        blogId_ = 0;
        if (controller_)
            (void)controller_->GetAccountInfo(Key, account_);
        // Set after the lookup, so Belongs can compare accounts even when the controller is absent
        // or found nothing.
        account_.Id = Key;
    } else {
        blogId_ = Key;
        if (controller_)
            controller_->GetAccountInfoOfNode(Key, account_);
    }

    TKibControlsOff off(cdsBlogPost);
    // The focused post is remembered by its key, since its position means nothing once the rows
    // are replaced.
    QVariant focused;
    if (cdsBlogPost.Active()) {
        if (!cdsBlogPost.IsEmpty())
            focused = cdsBlogPost.FieldValue(QStringLiteral("CVKDPP_ID"));
        cdsBlogPost.EmptyDataSet();
        cdsBlogPost.Close();
    }
    // Stays false if the query throws, so that the methods that check it do not work on a
    // half-built table.
    loaded_ = false;

    QString sql = kSelect;
    if (ListKind == kBlogPostListAccount) {
        sql += QStringLiteral("JEB_VKD_ARTICLE , JEB_VKD_POST_PROPERTY, JEB_VKD_BLOG_LIST ") +
               kArticleJoin +
               QStringLiteral(
                   " and JEB_VKD_POST_PROPERTY.CVKDPP_CVKDBL_ID = "
                   "JEB_VKD_BLOG_LIST.CVKDBL_ID and "
                   "JEB_VKD_BLOG_LIST.CVKDBL_CVKDBA_ID = :KEY");
    } else {
        sql += QStringLiteral("JEB_VKD_ARTICLE , JEB_VKD_POST_PROPERTY ") + kArticleJoin +
               QStringLiteral(" and JEB_VKD_POST_PROPERTY.CVKDPP_CVKDBL_ID = :KEY");
    }
    // A row with no type counts as a post but not as a page.
    if (TypeFilter == kBlogPostTypePosts)
        sql += QStringLiteral(
            " and (JEB_VKD_POST_PROPERTY.CVKDPP_TYPE is NULL or "
            "JEB_VKD_POST_PROPERTY.CVKDPP_TYPE = :TYPE)");
    else if (TypeFilter == kBlogPostTypePages)
        sql += QStringLiteral(" and JEB_VKD_POST_PROPERTY.CVKDPP_TYPE = :TYPE");
    sql += RangeCondition(DateRange);
    // A null CVKDPP_POST_ID is dropped as well, because in SQL a comparison with null is not true.
    if (PostedOnly)
        sql += QStringLiteral(" and JEB_VKD_POST_PROPERTY.CVKDPP_POST_ID <> ''");

    TFbQuery query(StoreConnection());
    query.SetSQL(sql);
    query.SetParam(QStringLiteral("KEY"), Key);
    if (TypeFilter == kBlogPostTypePosts || TypeFilter == kBlogPostTypePages)
        query.SetParam(QStringLiteral("TYPE"), int(TypeFilter));
    // Bound only when the condition is in the text, so that the parameter exists in the statement.
    if (!RangeCondition(DateRange).isEmpty())
        query.SetParam(QStringLiteral("TODAY"), Today());
    query.Open();
    OpenDataSetFromQuery(cdsBlogPost, query);
    // Attached before the index is chosen, because both indexes sort on PostDateTime, which is a
    // calculated field.
    cdsBlogPost.SetTableOnCalcFields([this](TClientDataSet& ds) { CalcFields(ds); });
    loaded_ = true;
    // Emptying the table also removed any main page row, so it has to be shown again after a load.
    mainPageShown_ = false;
    cdsBlogPost.SetIndexName(TypeFilter == kBlogPostTypePages
                                 ? QStringLiteral("PageOrderTitleSort")
                                 : QStringLiteral("PostDateTimeTitleSort"));
    if (focused.isNull() || !cdsBlogPost.Locate(QStringLiteral("CVKDPP_ID"), focused))
        cdsBlogPost.First();
    // The clone shares the rows but has its own position, so searching or editing through it
    // leaves the user's focus alone.
    cdsBlogPostProcess.CloneCursor(cdsBlogPost, true);
}

// Pages are listed whether or not they have a post id; for other filters only rows with one are
// loaded.
void TdmBlogPost::LoadForBlog(int32_t BlogId, uint8_t TypeFilter, int16_t DateRange) {
    Load(kBlogPostListBlog, BlogId, DateRange, TypeFilter != kBlogPostTypePages, TypeFilter);
}

int32_t TdmBlogPost::GetAccountPostCount(int32_t AccountKey) {
    ILannixBlogPost* posts = BlogPost();
    return posts ? posts->GetAccountPostCount(AccountKey) : 0;
}

int32_t TdmBlogPost::GetBlogPostCount(int32_t BlogKey) {
    ILannixBlogPost* posts = BlogPost();
    return posts ? posts->GetBlogPostCount(BlogKey) : 0;
}

void TdmBlogPost::GetFocusedTitle(QString& Title) {
    Title = cdsBlogPost.Active() && !cdsBlogPost.IsEmpty()
                ? cdsBlogPost.FieldValue(QStringLiteral("CVKDAR_ARTICLE_TITLE")).toString()
                : QString();
}

// The record is cleared first, so an empty table or a focused row that is not a page yields an
// empty result instead of the caller's old values.
void TdmBlogPost::GetFocusedPage(TKibPageInfoRec& Page) {
    Page = {};
    if (!cdsBlogPost.Active() || cdsBlogPost.IsEmpty() ||
        cdsBlogPost.FieldValue(QStringLiteral("CVKDPP_TYPE")).toInt() != kBlogPostTypePages)
        return;
    Page.ParentId = cdsBlogPost.FieldValue(QStringLiteral("CVKDPP_ID")).toInt();
    Page.Text1 = cdsBlogPost.FieldValue(QStringLiteral("CVKDPP_POST_ID")).toString();
    Page.Text2 = cdsBlogPost.FieldValue(QStringLiteral("CVKDAR_ARTICLE_TITLE")).toString();
}

// Gives 0 before a successful load. The search runs on the clone and does not move the focus.
int32_t TdmBlogPost::GetArticleIdOfPost(int32_t PostPropertyId) {
    if (!loaded_)
        return 0;
    return cdsBlogPostProcess
        .Lookup(QStringLiteral("CVKDPP_ID"), PostPropertyId, QStringLiteral("CVKDPP_CVKDAR_ID"))
        .toInt();
}

void TdmBlogPost::FocusPost(int32_t PostPropertyId) {
    if (!loaded_)
        return;
    TKibControlsOff off(cdsBlogPost);
    // Zero stands for no position to return to. When the post is not in the list, the previously
    // focused row is restored.
    const TBookmark here = cdsBlogPost.IsEmpty() ? 0 : cdsBlogPost.GetBookmark();
    if (!cdsBlogPost.Locate(QStringLiteral("CVKDPP_ID"), PostPropertyId) && here != 0)
        cdsBlogPost.GotoBookmark(here);
}

void TdmBlogPost::First() {
    if (cdsBlogPost.Active())
        cdsBlogPost.First();
}

void TdmBlogPost::RemoveRow(int32_t PostPropertyId) {
    if (loaded_ && cdsBlogPostProcess.Locate(QStringLiteral("CVKDPP_ID"), PostPropertyId))
        cdsBlogPostProcess.Delete();
}

// Adds or removes a row that exists only in this table, not in the store. Because it goes through
// Upsert under a fixed id, showing it twice still leaves one row.
void TdmBlogPost::ShowMainPageRow(bool Show) {
    if (!loaded_)
        return;
    mainPageShown_ = Show;
    if (!Show) {
        RemoveRow(kMainPageRowId);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    Upsert({{"CVKDPP_ID", kMainPageRowId},
            {"CVKDPP_PID", 0},
            {"CVKDPP_POST_ID", QString()},
            {"CVKDPP_TYPE", kMainPagePostType},
            {"CVKDPP_POST_DATE", now.date()},
            {"CVKDPP_POST_TIME", now.time()},
            {"CVKDPP_CVKDAR_ID", 0},
            {"CVKDAR_ID", 0},
            {"CVKDPP_CVKDBL_ID", 0},
            {"CVKDPP_GUID", QString()},
            {"CVKDPP_USE_FOR_PING", QStringLiteral("N")},
            {"CVKDPP_ORDER", 0},
            {"CVKDAR_ARTICLE_TITLE", QStringLiteral("Main Page (no parent)")},
            {"CVKDAR_ARTICLE_TYPE", 0},
            {"CVKDAR_READ_ONLY", QStringLiteral("N")},
            {"CVKDAR_DRAFT", QStringLiteral("N")},
            {"CVKDAR_LOCK", QStringLiteral("N")}});
}

// Repeats the type, list and date conditions of Load for one changed post. In an account list, the
// blog's account must be looked up, so without a controller nothing belongs.
bool TdmBlogPost::Belongs(const TJovPostPropertyInfoRec& Info) {
    if (Info.PostType != typeFilter_)
        return false;
    if (listKind_ == kBlogPostListAccount) {
        if (!controller_ || controller_->GetAccountIdOfNode(Info.BlogId) != account_.Id)
            return false;
    } else if (Info.BlogId != blogId_) {
        return false;
    }
    // An undated post fits only where no date limit applies. The query agrees: datediff on a null
    // date is null, so ranges 0 to 6 leave such rows out.
    if (Info.PostDateTime == NoDateTime)
        return dateRange_ > 6 || dateRange_ < 0;
    return PostDateInRange(QDateTimeFromDateTime(Info.PostDateTime).date(), dateRange_, Today());
}

// Uses the column list of Load, so the merged row has the same shape as the loaded ones. Returns
// false, with values untouched, when the store has no such post.
bool TdmBlogPost::ReadStoredRow(int32_t PostPropertyId, QVariantMap& values) {
    TFbQuery query(StoreConnection());
    query.SetSQL(kSelect + QStringLiteral("JEB_VKD_ARTICLE , JEB_VKD_POST_PROPERTY ") +
                 kArticleJoin + QStringLiteral(" and JEB_VKD_POST_PROPERTY.CVKDPP_ID = :ID"));
    query.SetParam(QStringLiteral("ID"), PostPropertyId);
    query.Open();
    if (query.Eof())
        return false;
    for (int i = 0; i < query.FieldCount(); ++i)
        values.insert(query.FieldName(i), query.Field(i));
    return true;
}

void TdmBlogPost::PostChanged(const TJovPostPropertyInfoRec& Info) {
    if (!loaded_ || !Belongs(Info))
        return;
    // The row as the store holds it: the post and its article together.
    QVariantMap values;
    // A failed read is logged and the list stays as it was; the exception does not reach whoever
    // sent the notification.
    try {
        if (!ReadStoredRow(Info.PostPropertyId, values)) {
            qCDebug(lcCore) << "changed post" << Info.PostPropertyId << "is not in the store";
            return;
        }
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "changed post not read:" << e.what();
        return;
    }
    Upsert(values);
}

// Needs an open clone and a CVKDPP_ID in values, which decides between editing and appending. On
// an edit, fields not named in values keep what they had.
void TdmBlogPost::Upsert(const QVariantMap& values) {
    TKibControlsOff off(cdsBlogPost);
    const QVariant id = values.value(QStringLiteral("CVKDPP_ID"));
    if (cdsBlogPostProcess.Locate(QStringLiteral("CVKDPP_ID"), id))
        cdsBlogPostProcess.Edit();
    else
        cdsBlogPostProcess.Append();
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Names the table does not define are skipped, so extra columns do no harm.
        if (cdsBlogPostProcess.FieldIndex(it.key()) >= 0)
            cdsBlogPostProcess.SetFieldValue(it.key(), it.value());
    }
    cdsBlogPostProcess.Post();
}
