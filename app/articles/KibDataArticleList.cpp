/*
 * Defines the columns of an article table and gives a list frame its own cursor onto the host's
 * rows. LoadFrom attaches that cursor first; the focus queries and the flat filter then work on it
 * alone.
 */
#include "KibDataArticleList.h"

TdmArticleList::TdmArticleList() {
    DefineFields(cdsArticleList);
}

void TdmArticleList::DefineFields(TClientDataSet& DataSet) {
    using T = TFieldType;
    DataSet.AddField(QStringLiteral("ArticleId"), T::Integer);
    DataSet.AddField(QStringLiteral("ArticlePID"), T::Integer);
    DataSet.AddField(QStringLiteral("ArticleTitle"), T::String, 254);
    DataSet.AddField(QStringLiteral("ArticleType"), T::Integer);
    DataSet.AddField(QStringLiteral("ImageIndex"), T::Integer);
    DataSet.AddField(QStringLiteral("DraftStatus"), T::Boolean);
    DataSet.AddField(QStringLiteral("LockStatus"), T::Boolean);
    DataSet.AddField(QStringLiteral("LastModified"), T::DateTime);
    DataSet.AddField(QStringLiteral("LastPublished"), T::DateTime);
    DataSet.AddField(QStringLiteral("PublishStatus"), T::Integer);
    DataSet.AddField(QStringLiteral("ArticleDateTime"), T::DateTime);
}

bool TdmArticleList::IsFocusedFolder() {
    return !cdsArticleListDisplay.IsEmpty() &&
           cdsArticleListDisplay.FieldValue(QStringLiteral("ArticleType")).toInt() == 0;
}

// Row types run one above the kind: 1 gives 0 and 2 gives 1. A folder row (0), an unknown type and
// an empty list give -1.
int TdmArticleList::FocusedKind() {
    if (cdsArticleListDisplay.IsEmpty())
        return -1;
    switch (cdsArticleListDisplay.FieldValue(QStringLiteral("ArticleType")).toInt()) {
        case 1:
            return 0;
        case 2:
            return 1;
        default:
            return -1;
    }
}

// Info is left untouched when the list is empty, so the caller should set it beforehand.
void TdmArticleList::GetFocusedArticle(TKibArticleTitleInfoRec& Info) {
    if (cdsArticleListDisplay.IsEmpty())
        return;
    Info.Id = cdsArticleListDisplay.FieldValue(QStringLiteral("ArticleId")).toInt();
    Info.Title = cdsArticleListDisplay.FieldValue(QStringLiteral("ArticleTitle")).toString();
}

// Clones a cursor instead of copying rows, so focus and filter here are separate from the host's.
void TdmArticleList::LoadFrom(TClientDataSet& DataSet) {
    cdsArticleListDisplay.CloneCursor(DataSet, true, false);
}

void TdmArticleList::ClearFlatFilter() {
    cdsArticleListDisplay.DisableControls();
    cdsArticleListDisplay.SetFilter(QString());
    cdsArticleListDisplay.SetFiltered(false);
    cdsArticleListDisplay.EnableControls();
}

// Hides the folder rows, which have type 0. The controls stay off until text and flag are both
// set, so attached views see one change.
void TdmArticleList::ApplyFlatFilter() {
    cdsArticleListDisplay.DisableControls();
    cdsArticleListDisplay.SetFilter(QStringLiteral("ArticleType <> %1").arg(0));
    cdsArticleListDisplay.SetFiltered(true);
    cdsArticleListDisplay.EnableControls();
}
