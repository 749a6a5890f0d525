#pragma once

#include "DataSet.h"
#include "KibDataArticle.h"

// The rows an article list frame shows: a cursor onto the host's table.
class TdmArticleList {
public:
    TdmArticleList();

    // The layout of the host's table.
    static void DefineFields(TClientDataSet& DataSet);

    [[nodiscard]] TClientDataSet& GetDisplaySource() { return cdsArticleListDisplay; }
    [[nodiscard]] bool IsEmpty() const { return cdsArticleListDisplay.IsEmpty(); }
    [[nodiscard]] bool IsFocusedFolder();
    void GetFocusedArticle(TKibArticleTitleInfoRec& Info);
    // The kind byte of the focused row: 0 rich text, 1 the second kind;
    // -1 for the folder row.
    [[nodiscard]] int FocusedKind();
    void LoadFrom(TClientDataSet& DataSet);
    void ClearFlatFilter();
    void ApplyFlatFilter();

    TClientDataSet cdsArticleList{QStringLiteral("cdsArticleList")};
    TClientDataSet cdsArticleListDisplay{QStringLiteral("cdsArticleListDisplay")};
};
