#pragma once

#include "DataSet.h"
#include "VeyBlogApiRecords.h"

// The page templates of one blog for the page wizard's template box; the
// built-in default comes first.
class TdmBlogListPageTemplate {
public:
    TdmBlogListPageTemplate();

    void Load(int32_t BlogId);
    [[nodiscard]] TClientDataSet& GetDataSource() { return cdsPageTemplate; }
    [[nodiscard]] int32_t GetDefaultId();
    void GetCurrent(TKibPageTemplateRec& Template);
    bool FindByServerId(const QString& ServerTemplateId, int32_t& Id);

    TClientDataSet cdsPageTemplate{QStringLiteral("cdsPageTemplate")};
    TClientDataSet cdsPageTemplateProcess{QStringLiteral("cdsPageTemplateProcess")};
};
