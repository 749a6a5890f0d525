#include "LannixQuery.h"

#include "FbDatabase.h"

void RunQuery(TFbQuery& q, const QString& sql, TLannixParams params) {
    q.SetSQL(sql);
    for (const auto& [name, value] : params)
        q.SetParam(name, value);
    q.Execute();
}
