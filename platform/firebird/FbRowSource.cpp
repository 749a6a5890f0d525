/*
 * Copies the current row of an open query into a value list, then steps the cursor, so repeated
 * calls walk the select forwards.
 */
#include "FbRowSource.h"

#include "FbDatabase.h"

QList<TSourceColumn> TFbQueryRowSource::Columns() const {
    QList<TSourceColumn> columns;
    if (!query_.Active())
        return columns;
    for (int i = 0; i < query_.FieldCount(); ++i)
        columns.append(TSourceColumn{query_.FieldName(i), TFieldType::String, 0});
    return columns;
}

bool TFbQueryRowSource::NextRow(QVariantList& values) {
    if (!query_.Active() || query_.Eof())
        return false;
    values.clear();
    for (int i = 0; i < query_.FieldCount(); ++i)
        values.append(query_.Field(i));
    // Step after copying: Field reads the current row.
    query_.Next();
    return true;
}
