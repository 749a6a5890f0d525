/*
 * Builds the import wizard's in-memory lists and records what each import run reports. The
 * constructor declares the fields first, because both ways of opening a list rely on them, then
 * reads the blog list and creates the result lists empty. AddImportResult and AddFailedPost later
 * store plain numbers and codes, while calculated and lookup fields turn those into the texts and
 * blog names on display. Result and failure rows refer to a blog only by its local id, so their
 * names depend on the blog list being loaded.
 */
#include "KibDataImportPostWizard.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "JebLibData.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcImportPost, "tarnwick.publishing.import")

const QString kBlogListSQL = QStringLiteral(
    "select cast(CVKDBL_ID as Integer) as CVKDBL_ID, cast(CVKDBL_CVKDBA_ID as Integer) as "
    "CVKDBL_CVKDBA_ID, CVKDBL_NAME, CVKDBL_URL, CVKDBL_LIST_ID, cast('Y' as char(1)) as "
    "SelectForImport from JEB_VKD_BLOG_LIST");

// A count never set reads as 0.
QString CountText(TClientDataSet& data, const char* field, const QString& negative) {
    // Zero is a real count and prints as "0"; just a value below zero is replaced by the given
    // text.
    const int count = data.FieldByName(QString::fromLatin1(field)).AsInteger();
    return count < 0 ? negative : QString::number(count);
}

}  // namespace

// LoadBlogList catches standard exceptions from the database, so the result lists are still
// created when the blogs cannot be read. cdsImportBlogTree receives its fields but stays closed
// here.
TdmImportPostWizard::TdmImportPostWizard() {
    DeclareFields();
    LoadBlogList();
    cdsSelectedBlogList.CreateDataSet();
    cdsImportResult.CreateDataSet();
    cdsFailedPost.CreateDataSet();
}

// Called once, by the constructor. LoadBlogList merely closes and reopens the blog list, so the
// fields and handlers set here serve each later reload too.
void TdmImportPostWizard::DeclareFields() {
    using T = TFieldType;
    TClientDataSet& blogs = cdsImportPostBlogList;
    blogs.AddField(QStringLiteral("BlogURLInString"), T::String, 255, TFieldKind::Calculated);
    blogs.AddRequiredField(QStringLiteral("CVKDBL_ID"), T::Integer);
    blogs.AddRequiredField(QStringLiteral("CVKDBL_CVKDBA_ID"), T::Integer);
    blogs.AddField(QStringLiteral("CVKDBL_NAME"), T::String, 254);
    blogs.AddField(QStringLiteral("CVKDBL_URL"), T::String);
    // The query supplies the constant 'Y' for this field, so each blog starts out chosen, and a
    // reload sets the choice back to 'Y'.
    blogs.AddRequiredField(QStringLiteral("SELECTFORIMPORT"), T::String, 1);
    blogs.AddField(QStringLiteral("CVKDBL_LIST_ID"), T::String);
    blogs.SetOnCalcFields([](TClientDataSet& data) {
        data.FieldByName(QStringLiteral("BlogURLInString"))
            .SetAsString(data.FieldByName(QStringLiteral("CVKDBL_URL")).AsString());
    });

    TClientDataSet& results = cdsImportResult;
    results.AddRequiredField(QStringLiteral("BlogListLocalID"), T::Integer);
    for (const char* count :
         {"TotalBlogFound", "TotalSuccessDownload", "TotalFailDownload", "TotalSkip"})
        results.AddField(QString::fromLatin1(count), T::Integer);
    // The name is not stored with the result. It is found by matching BlogListLocalID with
    // CVKDBL_ID, so an id that is not in the blog list has no name to show.
    results.AddLookupField(QStringLiteral("BlogListName"), T::String, 254,
                           QStringLiteral("BlogListLocalID"), blogs, QStringLiteral("CVKDBL_ID"),
                           QStringLiteral("CVKDBL_NAME"));
    results.AddField(QStringLiteral("PostType"), T::Integer);
    // Text twins of the numeric counts: the stored numbers keep their negative markers, and the
    // views show words or a dash instead.
    for (const char* shown :
         {"DisplayTotalBlog", "DisplayTotalSuccess", "DisplayTotalFail", "DisplayTotalSkip"})
        results.AddField(QString::fromLatin1(shown), T::String, 0, TFieldKind::Calculated);
    results.SetOnCalcFields([](TClientDataSet& data) {
        const QString dash = QStringLiteral("-");
        // The found count has its own wording: -1 shows as "Not Supported" here but as "-" in the
        // three other columns.
        data.FieldByName(QStringLiteral("DisplayTotalBlog"))
            .SetAsString(CountText(data, "TotalBlogFound", QStringLiteral("Not Supported")));
        data.FieldByName(QStringLiteral("DisplayTotalSuccess"))
            .SetAsString(CountText(data, "TotalSuccessDownload", dash));
        data.FieldByName(QStringLiteral("DisplayTotalFail"))
            .SetAsString(CountText(data, "TotalFailDownload", dash));
        data.FieldByName(QStringLiteral("DisplayTotalSkip"))
            .SetAsString(CountText(data, "TotalSkip", dash));
    });

    // Ids and titles are kept whole, however long the server sends them.
    TClientDataSet& failed = cdsFailedPost;
    failed.AddField(QStringLiteral("ServerPostId"), T::String);
    failed.AddField(QStringLiteral("PostTitle"), T::String);
    failed.AddField(QStringLiteral("PostDateTime"), T::DateTime);
    // The raw reason code is kept beside ErrorMessage, which holds the text that FailureText has
    // already chosen for it.
    failed.AddField(QStringLiteral("ReasonFail"), T::Integer);
    failed.AddField(QStringLiteral("DBBlogListId"), T::Integer);
    failed.AddLookupField(QStringLiteral("BlogListName"), T::String, 254,
                          QStringLiteral("DBBlogListId"), blogs, QStringLiteral("CVKDBL_ID"),
                          QStringLiteral("CVKDBL_NAME"));
    failed.AddField(QStringLiteral("ErrorMessage"), T::String);

    // Here the blog name is an ordinary stored field, unlike the lookups above, so code that adds
    // a row has to supply it.
    TClientDataSet& selected = cdsSelectedBlogList;
    selected.AddRequiredField(QStringLiteral("BlogListLocalID"), T::Integer);
    selected.AddField(QStringLiteral("BlogListName"), T::String, 254);
    selected.AddField(QStringLiteral("BlogListServerID"), T::String, 255);
    for (const char* count :
         {"TotalBlogFound", "TotalSuccessDownload", "TotalFailDownload", "TotalSkip"})
        selected.AddField(QString::fromLatin1(count), T::Integer);

    TClientDataSet& tree = cdsImportBlogTree;
    tree.AddRequiredField(QStringLiteral("ID"), T::Integer);
    tree.AddRequiredField(QStringLiteral("NAME"), T::String, 254);
    tree.AddRequiredField(QStringLiteral("PID"), T::Integer);
    tree.AddRequiredField(QStringLiteral("TABLETYPE"), T::Integer);
    tree.AddField(QStringLiteral("IsSelected"), T::String, 1);
    tree.AddField(QStringLiteral("TreeID"), T::Integer, 0, TFieldKind::Calculated);
    tree.AddField(QStringLiteral("TreePID"), T::Integer, 0, TFieldKind::Calculated);
    tree.AddField(QStringLiteral("RepublishTo"), T::Integer);
    tree.AddField(QStringLiteral("RepublishToName"), T::String, 100);
}

// Leaves the list open whether it was filled from the query or, with no database, an unopened
// query or a standard exception, created empty.
void TdmImportPostWizard::LoadBlogList() {
    TClientDataSet& blogs = cdsImportPostBlogList;
    blogs.Close();
    bool opened = false;
    if (TdmTavrickDB* database = dmTavrickDB()) {
        try {
            TFbQuery query(database->Connection());
            if (OpenSQLQuery(query, kBlogListSQL) == kOpenSQLOpened) {
                OpenDataSetFromQuery(blogs, query);
                // Set only after the rows have been copied, so an exception halfway through the
                // copy also ends in the empty list below.
                opened = true;
            }
        } catch (const std::exception& error) {
            // The wizard still opens; its lists then show no blog names.
            qCWarning(lcImportPost) << "The import blog list could not be read:" << error.what();
        }
    }
    if (!opened)
        blogs.CreateDataSet();
    // Ordering by account id keeps the blogs of one account next to each other.
    blogs.SetIndexFieldNames(QStringLiteral("CVKDBL_CVKDBA_ID"));
}

// Removes the rows but keeps both lists open, so a new run can add to them at once.
// cdsSelectedBlogList is not touched.
void TdmImportPostWizard::ClearResults() {
    cdsImportResult.EmptyDataSet();
    cdsFailedPost.EmptyDataSet();
}

// The five numbers after BlogId do not follow the order of the fields, and mixed-up arguments
// would still compile. AddImportResult(5, 12, kPosts, 2, 1, 9) stores 12 found, 9 imported, 1
// failed and 2 skipped.
void TdmImportPostWizard::AddImportResult(int32_t BlogId, int32_t Found, uint8_t Kind,
                                          int32_t Skipped, int32_t Failed, int32_t Imported) {
    TClientDataSet& results = cdsImportResult;
    const TKibControlsOff off(results);
    // Blog and kind together form the key, so blog 5 can have one row for posts and another for
    // pages. Locate puts the cursor on the match, which Edit then changes; the key fields are
    // written just for a new row.
    if (results.Locate(QStringLiteral("BlogListLocalID;PostType"), QVariantList{BlogId, Kind})) {
        results.Edit();
    } else {
        results.Append();
        results.SetFieldValue(QStringLiteral("BlogListLocalID"), BlogId);
        results.SetFieldValue(QStringLiteral("PostType"), Kind);
    }
    results.SetFieldValue(QStringLiteral("TotalBlogFound"), Found);
    results.SetFieldValue(QStringLiteral("TotalSuccessDownload"), Imported);
    results.SetFieldValue(QStringLiteral("TotalFailDownload"), Failed);
    results.SetFieldValue(QStringLiteral("TotalSkip"), Skipped);
    results.Post();
}

QString TdmImportPostWizard::FailureText(uint8_t Kind, uint8_t Reason, const QString& ErrorText) {
    // Any kind other than posts and pages leaves the noun empty, and reasons 6 and 7 then return
    // an empty text rather than ErrorText.
    const QString item = Kind == kPosts   ? QStringLiteral("post")
                         : Kind == kPages ? QStringLiteral("page")
                                          : QString();
    switch (Reason) {
        case 6:
            return item.isEmpty() ? QString()
                                  : QStringLiteral(
                                        "This %1 is skipped because the "
                                        "synchronization ID has already existed in "
                                        "the database.")
                                        .arg(item);
        case 7:
            return item.isEmpty() ? QString()
                                  : QStringLiteral(
                                        "This %1 is skipped because it has already "
                                        "existed in the database.")
                                        .arg(item);
        case 8:
            // Reasons 8 and 9 speak of comments whatever Kind is passed.
            return QStringLiteral("The post for this comment does not exist.");
        case 9:
            return QStringLiteral(
                "This comment is skipped because it has already existed in "
                "the database.");
        default:
            return ErrorText;
    }
}

// Appends without looking for an earlier row, unlike AddImportResult, so an item reported twice is
// listed twice. For reasons 6 to 9 the caller's ErrorText is not kept.
void TdmImportPostWizard::AddFailedPost(uint8_t Kind, const QString& ServerId,
                                        const QString& ErrorText, uint8_t Reason, int32_t BlogId,
                                        TDateTime Date, const QString& Title) {
    TClientDataSet& failed = cdsFailedPost;
    failed.Append();
    failed.SetFieldValue(QStringLiteral("ServerPostId"), ServerId);
    failed.SetFieldValue(QStringLiteral("PostTitle"), Title);
    failed.SetFieldValue(QStringLiteral("PostDateTime"), Date);
    failed.SetFieldValue(QStringLiteral("DBBlogListId"), BlogId);
    failed.SetFieldValue(QStringLiteral("ReasonFail"), Reason);
    failed.SetFieldValue(QStringLiteral("ErrorMessage"), FailureText(Kind, Reason, ErrorText));
    failed.Post();
}
