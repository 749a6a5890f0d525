/*
 * Loads the article templates from the store into cdsTemplate and deletes them from both. The
 * fields are defined once in the constructor; Reload closes the set, refills it and marks the
 * loaded rows through FileState. DeleteTemplate changes the store first and then the row, trying
 * to leave the cursor where it was.
 */
#include "KibDataTemplate.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "JebLibData.h"
#include "KibDataStore.h"
#include "KibDataSupport.h"

namespace {

// Created on first use, so it does not depend on the order in which static objects of different
// source files are built.
std::unique_ptr<TdmTemplate>& Slot() {
    static std::unique_ptr<TdmTemplate> module;
    return module;
}

const QString kId = QStringLiteral("CVKDTP_ID");
const QString kFileState = QStringLiteral("FileState");

}  // namespace

TdmTemplate* dmTemplate() {
    return Slot().get();
}

void SetdmTemplate(std::unique_ptr<TdmTemplate> module) {
    Slot() = std::move(module);
}

TdmTemplate::TdmTemplate() {
    DefineFields();
}

void TdmTemplate::DefineFields() {
    cdsTemplate.AddField(kId, TFieldType::Integer);
    cdsTemplate.AddField(QStringLiteral("CVKDTP_TEMPLATE_TITLE"), TFieldType::String, 30);
    cdsTemplate.AddField(QStringLiteral("CVKDTP_DATE_CREATED"), TFieldType::DateTime);
    cdsTemplate.AddField(QStringLiteral("CVKDTP_DATE_MODIFIED"), TFieldType::DateTime);
    cdsTemplate.AddField(QStringLiteral("CVKDTP_TIME_CREATED"), TFieldType::DateTime);
    cdsTemplate.AddField(QStringLiteral("CVKDTP_TIME_MODIFIED"), TFieldType::DateTime);
    // Not a column of the select in Reload; the value is set on the client side.
    cdsTemplate.AddField(kFileState, TFieldType::Integer, 0, TFieldKind::InternalCalc);
}

void TdmTemplate::Reload() {
    TKibControlsOff off(cdsTemplate);
    cdsTemplate.Close();
    TFbQuery query(StoreConnection());
    // If the query does not open, the set stays closed, which DeleteTemplate allows for by testing
    // Active.
    if (OpenSQLQuery(
            query,
            QStringLiteral("select cast(CVKDTP_ID as Integer) as CVKDTP_ID, "
                           "CVKDTP_TEMPLATE_TITLE, CVKDTP_DATE_CREATED, CVKDTP_DATE_MODIFIED, "
                           "CVKDTP_TIME_CREATED, CVKDTP_TIME_MODIFIED from JEB_VKD_TEMPLATE")) !=
        kOpenSQLOpened)
        return;
    OpenDataSetFromQuery(cdsTemplate, query);
    // A stored template is 1; rows that others add for unsaved templates say 0.
    cdsTemplate.SetTableOnCalcFields([](TClientDataSet& ds) {
        // Only a null is filled in, so a 0 written for an unsaved template survives later
        // recalculations.
        if (ds.FieldValue(kFileState).isNull())
            ds.SetFieldValue(kFileState, 1);
    });
    // Covers rows loaded before the handler was installed; those that already have a value are
    // passed over.
    for (cdsTemplate.First(); !cdsTemplate.Eof(); cdsTemplate.Next()) {
        if (!cdsTemplate.FieldValue(kFileState).isNull())
            continue;
        cdsTemplate.Edit();
        cdsTemplate.SetFieldValue(kFileState, 1);
        cdsTemplate.Post();
    }
    cdsTemplate.First();
}

void TdmTemplate::DeleteTemplate(int32_t TemplateId) {
    RunStoreWrite([&](TFbQuery& query) {
        query.SetSQL(QStringLiteral("delete from JEB_VKD_TEMPLATE where CVKDTP_ID = :ID"));
        query.SetParam(QStringLiteral("ID"), TemplateId);
        query.Execute();
    });
    // The store delete is already done here; a closed set simply has no row to drop.
    if (!cdsTemplate.Active())
        return;
    TKibControlsOff off(cdsTemplate);
    // A bookmark of 0 stands for no position, as in an empty set.
    const TBookmark here = cdsTemplate.IsEmpty() ? 0 : cdsTemplate.GetBookmark();
    if (cdsTemplate.Locate(kId, TemplateId)) {
        // Locate has moved the cursor. With the cursor on template 5 and template 9 deleted, it
        // goes back to 5; if 9 itself was current, its bookmark is gone and the cursor stays where
        // Delete leaves it.
        const bool wasHere = cdsTemplate.GetBookmark() == here;
        cdsTemplate.Delete();
        if (!wasHere && here != 0 && cdsTemplate.BookmarkValid(here))
            cdsTemplate.GotoBookmark(here);
    }
}
