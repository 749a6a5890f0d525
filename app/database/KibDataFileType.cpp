#include "KibDataFileType.h"

#include "FbDatabase.h"
#include "FbRowSource.h"
#include "JebLibData.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"

#include <QAbstractItemView>
#include <QSet>

namespace {

std::unique_ptr<TdmFileType> gFileType;
std::unique_ptr<TdmCommon> gCommon;

void CollectNames(TClientDataSet& ds, const QString& field, QSet<QString>& names) {
    if (!ds.Active())
        return;
    const int index = ds.FieldIndex(field);
    if (index < 0)
        throw EDataSetError(QStringLiteral("Field '%1' not found").arg(field));
    for (int row = 0; row < ds.RecordCount(); ++row)
        names.insert(ds.ValueAt(row, index).toString());
}

}  // namespace

TdmFileType* dmFileType() {
    return gFileType.get();
}

void SetdmFileType(std::unique_ptr<TdmFileType> module) {
    auto old = std::exchange(gFileType, std::move(module));
    old.reset();
}

TdmCommon* dmCommon() {
    return gCommon.get();
}

void SetdmCommon(std::unique_ptr<TdmCommon> module) {
    auto old = std::exchange(gCommon, std::move(module));
    old.reset();
}

TdmFileType::TdmFileType(TdmTavrickDB* database) : database_(database) {
    cdsFileType.AddField(QStringLiteral("CVKDFT_ID"), TFieldType::Integer);
    cdsFileType.AddField(QStringLiteral("CVKDFT_FILE_EXT"), TFieldType::String, 10);
}

void TdmFileType::Initialize() {
    LoadFileTypes();
}

void TdmFileType::LoadFileTypes() {
    TdmTavrickDB* database = database_ ? database_ : dmTavrickDB();
    if (!database)
        throw Exception(QStringLiteral("The database module is not available."));
    cdsFileType.Close();
    TFbQuery query(database->Connection());
    if (OpenSQLQuery(query, QStringLiteral("select cast(CVKDFT_ID as Integer) as CVKDFT_ID, "
                                           "CVKDFT_FILE_EXT from JEB_VKD_FILE_TYPE")) ==
        kOpenSQLOpened)
        OpenDataSetFromQuery(cdsFileType, query);
    else
        cdsFileType.CreateDataSet();
}

QString TdmCommon::MakeUniqueName(TClientDataSet& DataSet, TClientDataSet* Second,
                                  const QString& BaseName, const QString& FieldName) {
    QSet<QString> names;
    CollectNames(DataSet, FieldName, names);
    if (Second && Second->Active() && !Second->IsEmpty())
        CollectNames(*Second, FieldName, names);
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(BaseName).arg(n);
        if (!names.contains(candidate))
            return candidate;
    }
}

bool TdmCommon::IsOverTreeNode(const QAbstractItemView* Tree, int X, int Y) const {
    return Tree && Tree->indexAt(QPoint(X, Y)).isValid();
}
