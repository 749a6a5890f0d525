/*
 * Reads the blog-post profiles from the database into a table, adds the built-in "All Blogs" row
 * and hangs filtered cursors on the result. The constructor only lays out the fields; the rows
 * arrive with LoadProfiles, which closes the table and builds everything again. The default mark
 * is not stored but worked out for each row from defaultProfileId_.
 */
#include "KibDataBlogPostSetup.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "JebLibData.h"
#include "KibDataBloggingDB.h"
#include "KibDataTavrickDB.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const QString kId = QStringLiteral("CVKDBPP_ID");
const QString kName = QStringLiteral("CVKDBPP_NAME");
const QString kUnsave = QStringLiteral("Unsave");
// Repeats the field names of kId and kUnsave as text, so a renamed field must be changed here too.
const QString kCloneFilter = QStringLiteral("Unsave = False and CVKDBPP_ID <> -1");

std::unique_ptr<TdmBlogPostSetup>& Slot() {
    static std::unique_ptr<TdmBlogPostSetup> module;
    return module;
}

}  // namespace

TdmBlogPostSetup::TdmBlogPostSetup() {
    cdsBlogPostSetup.AddField(kId, TFieldType::Integer);
    cdsBlogPostSetup.AddField(kName, TFieldType::String, 100);
    cdsBlogPostSetup.AddField(QStringLiteral("CVKDBPP_DATE_CREATED"), TFieldType::DateTime);
    cdsBlogPostSetup.AddField(QStringLiteral("CVKDBPP_TIME_CREATED"), TFieldType::DateTime);
    cdsBlogPostSetup.AddField(QStringLiteral("CVKDBPP_DATE_MODIFIED"), TFieldType::DateTime);
    cdsBlogPostSetup.AddField(QStringLiteral("CVKDBPP_TIME_MODIFIED"), TFieldType::DateTime);
    // Not a database column: LoadProfiles writes it into each row, and the clones filter on it.
    // DefaultProfile below is only calculated and is never written by the load.
    cdsBlogPostSetup.AddField(kUnsave, TFieldType::Boolean, 0, TFieldKind::InternalCalc);
    cdsBlogPostSetup.AddField(QStringLiteral("DefaultProfile"), TFieldType::Boolean, 0,
                              TFieldKind::Calculated);
    for (const char* column : {"CVKDPB_ID", "CVKDPB_CVKDBPP_ID", "CVKDPB_CVKDBL_ID"})
        cdsBlogAdded.AddField(QString::fromLatin1(column), TFieldType::Integer);
    for (const char* column : {"CVKDPB_DATE_CREATED", "CVKDPB_TIME_CREATED", "CVKDPB_DATE_MODIFIED",
                               "CVKDPB_TIME_MODIFIED"})
        cdsBlogAdded.AddField(QString::fromLatin1(column), TFieldType::DateTime);
    // Finds the row of cdsBlogListClone whose CVKDBL_ID equals CVKDPB_CVKDBL_ID and shows its
    // CVKDBL_NAME. That cursor is attached in LoadProfiles, so names cannot resolve before it has
    // run.
    cdsBlogAdded.AddLookupField(QStringLiteral("BlogName"), TFieldType::String, 100,
                                QStringLiteral("CVKDPB_CVKDBL_ID"), cdsBlogListClone,
                                QStringLiteral("CVKDBL_ID"), QStringLiteral("CVKDBL_NAME"));
    cdsBlogAdded.CreateDataSet();
}

void TdmBlogPostSetup::CalcFields(TClientDataSet& data) {
    data.SetFieldValue(QStringLiteral("DefaultProfile"),
                       data.FieldByName(kId).AsInteger() == defaultProfileId_);
}

void TdmBlogPostSetup::LoadProfiles() {
    // Closed before the checks, so when one of them throws, the table is left closed instead of
    // showing rows from an earlier database.
    cdsBlogPostSetup.Close();
    if (!dmTavrickDB())
        throw Exception(QStringLiteral("The database is not open."));
    TFbQuery query(dmTavrickDB()->Connection());
    // The cast makes the id fit the Integer field declared in the constructor; the column names
    // have to match the declared fields as well.
    if (OpenSQLQuery(query,
                     QStringLiteral("select cast(CVKDBPP_ID as Integer) as CVKDBPP_ID, "
                                    "CVKDBPP_NAME, CVKDBPP_DATE_CREATED, CVKDBPP_TIME_CREATED, "
                                    "CVKDBPP_DATE_MODIFIED, CVKDBPP_TIME_MODIFIED from "
                                    "JEB_VKD_BLOG_POST_PROFILE")) != kOpenSQLOpened)
        throw Exception(QStringLiteral("The blog profiles could not be read."));
    OpenDataSetFromQuery(cdsBlogPostSetup, query);
    // The clones share the table, so the default mark is the table's.
    cdsBlogPostSetup.SetTableOnCalcFields([this](TClientDataSet& data) { CalcFields(data); });
    // Taken once, so the date and time parts belong to the same moment and created equals
    // modified.
    const QDateTime now = QDateTime::currentDateTime();
    cdsBlogPostSetup.Append();
    // The same -1 that kCloneFilter shuts out, which is how the row shows in the main table but
    // not in the clones.
    cdsBlogPostSetup.SetFieldValue(kId, -1);
    cdsBlogPostSetup.SetFieldValue(kName, QCoreApplication::translate("Tarnwick", "All Blogs"));
    for (const char* column : {"CVKDBPP_DATE_CREATED", "CVKDBPP_DATE_MODIFIED"})
        cdsBlogPostSetup.SetFieldValue(QString::fromLatin1(column), now.date());
    for (const char* column : {"CVKDBPP_TIME_CREATED", "CVKDBPP_TIME_MODIFIED"})
        cdsBlogPostSetup.SetFieldValue(QString::fromLatin1(column), now.time());
    cdsBlogPostSetup.SetFieldValue(kUnsave, false);
    cdsBlogPostSetup.Post();
    // The query brings no value for Unsave, so each row is given the explicit False that
    // kCloneFilter asks for. This has to be done before the clones are filtered.
    for (cdsBlogPostSetup.First(); !cdsBlogPostSetup.Eof(); cdsBlogPostSetup.Next()) {
        cdsBlogPostSetup.Edit();
        cdsBlogPostSetup.SetFieldValue(kUnsave, false);
        cdsBlogPostSetup.Post();
    }
    // "All Blogs" gets no special place here; it is sorted among the user's profiles by its
    // translated name.
    cdsBlogPostSetup.SetIndexFieldNames(kName);
    for (TClientDataSet* clone : {&cdsBlogPostSetupClone, &cdsBlogProfileCombo}) {
        clone->CloneCursor(cdsBlogPostSetup, true);
        clone->SetFilter(kCloneFilter);
        clone->SetFiltered(true);
    }
    cdsBlogProfileCombo.SetIndexFieldNames(kName);
    if (dmBloggingDB())
        cdsBlogListClone.CloneCursor(dmBloggingDB()->BlogList(), true);
}

TdmBlogPostSetup* dmBlogPostSetup() {
    return Slot().get();
}

void SetdmBlogPostSetup(std::unique_ptr<TdmBlogPostSetup> module) {
    Slot() = std::move(module);
}
