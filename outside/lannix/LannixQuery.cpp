#include "LannixQuery.h"

#include "FbDatabase.h"

void RunQuery(TFbQuery& q, const QString& sql, TLannixParams params) {
    q.SetSQL(sql);
    for (const auto& [name, value] : params)
        q.SetParam(name, value);
    q.Execute();
}

std::optional<QVariant> FirstValue(TFbConnection& c, const QString& sql, TLannixParams params) {
    TFbQuery q(c);
    RunQuery(q, sql, params);
    if (q.Eof())
        return std::nullopt;
    return q.Field(0);
}
