#include "KibDataLocation.h"

#include "CoreLog.h"
#include "DateTime.h"
#include "FbDatabase.h"
#include "FbRowSource.h"
#include "KibDataStore.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"
#include "KibLibDlg.h"

#include <QDate>
#include <QTime>

namespace {

std::unique_ptr<TdmLocation>& Slot() {
    static std::unique_ptr<TdmLocation> module;
    return module;
}

const QString kId = QStringLiteral("CVKDLC_ID");
const QString kName = QStringLiteral("CVKDLC_LOCATION");
const QString kUse = QStringLiteral("CVKDLC_USE");

// A location name is unique in the store (its key); any unique-key refusal
// on this table is a name that another row has.
bool IsDuplicate(const EFbError& e) {
    return e.HasStatusCode(kFbUniqueKeyViolation);
}

// The row's value of a column as the store takes it: dates and times are
// held as date-time numbers in the list.
QVariant StoreValue(TClientDataSet& dataSet, const QString& field) {
    const QVariant value = dataSet.FieldValue(field);
    if (value.isNull() || (!field.contains(u"_DATE_") && !field.contains(u"_TIME_")))
        return value;
    const QDateTime at = QDateTimeFromDateTime(value.toDouble());
    return field.contains(u"_DATE_") ? QVariant(at.date()) : QVariant(at.time());
}

}  // namespace

TdmLocation* dmLocation() {
    return Slot().get();
}

void SetdmLocation(std::unique_ptr<TdmLocation> module) {
    Slot() = std::move(module);
}

TdmLocation::TdmLocation() {
    DeclareFields();
}

void TdmLocation::DeclareFields() {
    cdsLocation_.AddField(kId, TFieldType::Integer);
    cdsLocation_.AddField(kName, TFieldType::String, 50);
    cdsLocation_.AddField(kUse, TFieldType::String, 1);
    for (const char* name : {"CVKDLC_DATE_CREATED", "CVKDLC_TIME_CREATED", "CVKDLC_DATE_MODIFIED",
                             "CVKDLC_TIME_MODIFIED"})
        cdsLocation_.AddField(QString::fromLatin1(name), TFieldType::DateTime);
}

void TdmLocation::Reload() {
    TKibControlsOff off(cdsLocation_);
    cdsLocation_.Close();
    TFbQuery q(StoreConnection());
    q.SetSQL(QStringLiteral(
        "select cast(CVKDLC_ID as Integer) as CVKDLC_ID, CVKDLC_LOCATION, CVKDLC_USE, "
        "CVKDLC_DATE_CREATED, CVKDLC_TIME_CREATED, CVKDLC_DATE_MODIFIED, CVKDLC_TIME_MODIFIED "
        "from JEB_VKD_LOCATION"));
    q.Open();
    TFbQueryRowSource rows(q);
    cdsLocation_.Open(rows);
    cdsLocationClone_.CloneCursor(cdsLocation_, true);
}

bool TdmLocation::LocationExists(const QString& name) {
    TFbQuery q(StoreConnection());
    q.SetSQL(
        QStringLiteral("select CVKDLC_ID from JEB_VKD_LOCATION where CVKDLC_LOCATION = :NAME"));
    q.SetParam(QStringLiteral("NAME"), name);
    q.Open();
    return !q.Eof();
}

int32_t TdmLocation::AddLocation(TClientDataSet& dataSet, const QString& name, int32_t id,
                                 const QString& use) {
    const bool isNew = id == 0;
    // One moment for both stamps, so a new row's created and modified agree.
    const QDateTime now = QDateTime::currentDateTime();
    QVariantList before;
    if (isNew) {
        id = dmTavrickDB()->NextId(QStringLiteral("JEB_GET_CVKDLC_ID"), kId).toInt();
        dataSet.Append();
        dataSet.SetFieldValue(kId, id);
        dataSet.SetFieldValue(QStringLiteral("CVKDLC_DATE_CREATED"), now.date());
        dataSet.SetFieldValue(QStringLiteral("CVKDLC_TIME_CREATED"), now.time());
    } else {
        for (int f = 0; f < dataSet.FieldCount(); ++f)
            before.append(dataSet.FieldValue(f));
        dataSet.Edit();
    }
    dataSet.SetFieldValue(QStringLiteral("CVKDLC_DATE_MODIFIED"), now.date());
    dataSet.SetFieldValue(QStringLiteral("CVKDLC_TIME_MODIFIED"), now.time());
    dataSet.SetFieldValue(kName, name);
    dataSet.SetFieldValue(kUse, use);
    dataSet.Post();
    if (SaveLocation(dataSet, isNew, id))
        return id;
    // The list keeps what the table has.
    if (dataSet.Locate(kId, id)) {
        if (isNew) {
            dataSet.Delete();
        } else {
            dataSet.Edit();
            for (int f = 0; f < before.size(); ++f)
                dataSet.SetFieldValue(f, before[f]);
            dataSet.Post();
        }
    }
    return 0;
}

bool TdmLocation::SaveLocation(TClientDataSet& dataSet, bool isNew, int32_t id) {
    if (!dataSet.Locate(kId, id))
        return false;
    TFbConnection& connection = StoreConnection();
    try {
        TFbQuery q(connection);
        if (isNew) {
            q.SetSQL(QStringLiteral(
                "insert into JEB_VKD_LOCATION (CVKDLC_ID, CVKDLC_LOCATION, CVKDLC_USE, "
                "CVKDLC_DATE_CREATED, CVKDLC_TIME_CREATED, CVKDLC_DATE_MODIFIED, "
                "CVKDLC_TIME_MODIFIED) values (:CVKDLC_ID, :CVKDLC_LOCATION, :CVKDLC_USE, "
                ":CVKDLC_DATE_CREATED, :CVKDLC_TIME_CREATED, :CVKDLC_DATE_MODIFIED, "
                ":CVKDLC_TIME_MODIFIED)"));
            for (const char* name :
                 {"CVKDLC_ID", "CVKDLC_LOCATION", "CVKDLC_USE", "CVKDLC_DATE_CREATED",
                  "CVKDLC_TIME_CREATED", "CVKDLC_DATE_MODIFIED", "CVKDLC_TIME_MODIFIED"}) {
                const QString field = QString::fromLatin1(name);
                q.SetParam(field, StoreValue(dataSet, field));
            }
        } else {
            q.SetSQL(QStringLiteral(
                "update JEB_VKD_LOCATION set CVKDLC_LOCATION = :CVKDLC_LOCATION, CVKDLC_USE = "
                ":CVKDLC_USE, CVKDLC_DATE_MODIFIED = :CVKDLC_DATE_MODIFIED, CVKDLC_TIME_MODIFIED "
                "= :CVKDLC_TIME_MODIFIED where CVKDLC_ID = :OLD_CVKDLC_ID"));
            for (const char* name : {"CVKDLC_LOCATION", "CVKDLC_USE", "CVKDLC_DATE_MODIFIED",
                                     "CVKDLC_TIME_MODIFIED"}) {
                const QString field = QString::fromLatin1(name);
                q.SetParam(field, StoreValue(dataSet, field));
            }
            q.SetParam(QStringLiteral("OLD_CVKDLC_ID"), id);
        }
        q.Execute();
        connection.Transaction().CommitRetaining();
        return true;
    } catch (const EFbError& e) {
        connection.Transaction().RollbackRetaining();
        if (!IsDuplicate(e))
            throw;
        qCDebug(lcCore) << "Location refused as a duplicate:" << e.Message();
        ShowErrorMessage(QStringLiteral("File Name exist"));
        return false;
    } catch (...) {
        connection.Transaction().RollbackRetaining();
        throw;
    }
}

void TdmLocation::DeleteLocationRow(TClientDataSet& dataSet, int32_t id) {
    if (dataSet.Locate(kId, id))
        dataSet.Delete();
    TFbConnection& connection = StoreConnection();
    try {
        TFbQuery q(connection);
        q.SetSQL(QStringLiteral("delete from JEB_VKD_LOCATION where CVKDLC_ID = :ID"));
        q.SetParam(QStringLiteral("ID"), id);
        q.Execute();
        connection.Transaction().CommitRetaining();
    } catch (...) {
        connection.Transaction().RollbackRetaining();
        throw;
    }
}
