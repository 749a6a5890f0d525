/*
 * Runs parameterised statements for the store's domains: RunQuery sets the text before BindParams
 * fills the named values, and FirstValue does both on a query of its own.
 */
#include "LannixQuery.h"

#include "FbDatabase.h"

void BindParams(TFbQuery& q, TLannixParams params) {
    for (const auto& [name, value] : params)
        q.SetParam(name, value);
}

void RunQuery(TFbQuery& q, const QString& sql, TLannixParams params) {
    q.SetSQL(sql);
    BindParams(q, params);
    q.Execute();
}

std::optional<QVariant> FirstValue(TFbConnection& c, const QString& sql, TLannixParams params) {
    TFbQuery q(c);
    RunQuery(q, sql, params);
    if (q.Eof())
        return std::nullopt;
    // A null column still yields a QVariant here; only a missing row gives nullopt.
    return q.Field(0);
}
