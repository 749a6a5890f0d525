/*
 * Keeps the category tree in one shared table and carries added and removed nodes into the
 * controllers' views. A bound view is a clone of the shared table and sees its rows directly; an
 * unbound one works on its own copy, which has to get each new row as well. Adding from a view
 * runs through AddItem, OnAdd and AddCategory to the article store, and the tree changes only once
 * the store has accepted. AddCategory, DeleteCategory and Reload wrap their changes in BeginUpdate
 * and EndUpdate.
 */
#include "KibDataArticleCategory.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"
#include "LannixArticleIntf.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<TdmArticleCategory> gModule;

const QString kName = QStringLiteral("CategoryName");
const QString kType = QStringLiteral("CategoryType");
const QString kId = QStringLiteral("Id");
const QString kSelection = QStringLiteral("Selection");
constexpr int kAllCategoriesType = 2;
constexpr int kAllTypes = 0x000F;

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// The pointer comes back empty while there is no root object, so each caller tests it before use.
IPtr<ILannixArticle> ArticleDomain() {
    IPtr<ILannixArticle> article;
    if (LannixRoot())
        LannixRoot()->GetArticle(article.put());
    return article;
}

// Bookmark 0 means that none was kept. A bookmark whose row has gone, as after a delete, falls
// back to the first row; an empty set is left alone.
void GoTo(TClientDataSet& cursor, TBookmark row) {
    if (row != 0 && cursor.RowOfBookmark(row) >= 0)
        cursor.GotoBookmark(row);
    else if (!cursor.IsEmpty())
        cursor.First();
}

}  // namespace

TdmArticleCategory* dmArticleCategory() {
    return gModule.get();
}

void SetdmArticleCategory(std::unique_ptr<TdmArticleCategory> module) {
    // The new module is in place before the old one is destroyed, so dmArticleCategory() does not
    // hand out a dying object while that destructor runs.
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

// TVeyCategoryDataController

TVeyCategoryDataController::TVeyCategoryDataController(TClientDataSet& shared, bool bound)
    : bound_(bound) {
    if (bound_) {
        view_.CloneCursor(shared, true);
    } else {
        // The fields must exist before rows go in, and the copy is filled before the view is
        // cloned from it. From here on the copy has its own Selection marks, while bound views
        // share those of the shared table.
        AddTreeNodeFields(own_, kName, kType, false);
        for (const QVariantMap& row : TreeNodeRows(shared))
            AppendTreeNode(own_, row);
        view_.CloneCursor(own_, true);
    }
    // Type leads the order, so the root (0), "Uncategorized" (1) and the group (2) stand above the
    // categories (3), which sort by name among themselves.
    view_.SetIndexFieldNames(QStringLiteral("CategoryType;CategoryName"));
    SetTypeMask(kAllTypes);
}

TVeyCategoryDataController::~TVeyCategoryDataController() = default;

int TVeyCategoryDataController::AddItem(const QString& name, bool) {
    if (!OnAdd)
        return 0;
    int id = 0;
    OnAdd(name.trimmed(), kItemType, id, false);
    // The handler has by now added the node, or found one of that name, so both calls can locate
    // it. With an id of 0 or below, selection and focus stay as they were.
    if (id > 0) {
        SelectId(id);
        FocusId(id);
    }
    return id;
}

void TVeyCategoryDataController::DeleteFocused() {
    if (OnDelete && !view_.IsEmpty())
        OnDelete(GetFocusedId());
}

// An id the view cannot locate sends the focus to "Uncategorized" instead.
void TVeyCategoryDataController::FocusId(int id) {
    if (!view_.Locate(kId, id))
        (void)view_.Locate(kId, kUncategorizedId);
}

int TVeyCategoryDataController::GetFocusedId() {
    return view_.IsEmpty() ? 0 : view_.FieldValue(kId).toInt();
}

QString TVeyCategoryDataController::GetFocusedName() {
    return view_.IsEmpty() ? QString() : view_.FieldValue(kName).toString();
}

// An empty view gives -1, because 0 is the root's own type.
int TVeyCategoryDataController::GetFocusedType() {
    return view_.IsEmpty() ? -1 : view_.FieldValue(kType).toInt();
}

bool TVeyCategoryDataController::GetFocusedSelection() {
    return !view_.IsEmpty() && view_.FieldValue(kSelection).toBool();
}

// Reads by row index, so the cursor, and with it the user's focus, does not move. Items are
// appended to what the array already holds, with only Id and Name filled in.
void TVeyCategoryDataController::GetSelectedItems(TJovArticleCategoryInfoArray& items) {
    const int selection = view_.FieldIndex(kSelection);
    const int id = view_.FieldIndex(kId);
    const int name = view_.FieldIndex(kName);
    for (int row = 0; row < view_.RecordCount(); ++row) {
        if (!view_.ValueAt(row, selection).toBool())
            continue;
        TJovArticleCategoryInfoRec item;
        item.Id = view_.ValueAt(row, id).toInt();
        item.Name = view_.ValueAt(row, name).toString();
        items.append(item);
    }
}

void TVeyCategoryDataController::SetSelectedItems(const TJovArticleCategoryInfoArray& items) {
    if (view_.IsEmpty())
        return;
    // The loop below walks the view's own cursor, so the focused id is kept for the way back, and
    // the controls are off to stop attached widgets from following each step.
    const int focused = GetFocusedId();
    view_.DisableControls();
    for (view_.First(); !view_.Eof(); view_.Next()) {
        const int id = view_.FieldValue(kId).toInt();
        const bool listed =
            std::any_of(items.cbegin(), items.cend(),
                        [&](const TJovArticleCategoryInfoRec& c) { return c.Id == id; });
        // Rows already in the right state are not posted. The list replaces the old selection:
        // with 4 and 6 marked and 6 and 9 listed, 4 is cleared, 6 is skipped and 9 is set.
        if (view_.FieldValue(kSelection).toBool() == listed)
            continue;
        view_.Edit();
        view_.SetFieldValue(kSelection, listed);
        view_.Post();
    }
    (void)view_.Locate(kId, focused);
    view_.EnableControls();
}

// Locate moves the cursor onto the row to edit, and GoTo then puts it back, so selecting a node
// does not change the focused one. An unknown id changes nothing.
void TVeyCategoryDataController::SelectId(int id) {
    const TBookmark kept = view_.GetBookmark();
    if (!view_.Locate(kId, id))
        return;
    view_.Edit();
    view_.SetFieldValue(kSelection, true);
    view_.Post();
    GoTo(view_, kept);
}

void TVeyCategoryDataController::ToggleFocusedSelection() {
    if (view_.IsEmpty() || GetFocusedType() != kItemType)
        return;
    view_.Edit();
    view_.SetFieldValue(kSelection, !GetFocusedSelection());
    view_.Post();
}

// Replaces the whole filter, as SetShowAllTypes and SetShowRoot do, so the last of the three calls
// decides what the view shows.
void TVeyCategoryDataController::SetTypeMask(TKibNodeTypeMask mask) {
    mask_ = mask;
    view_.SetFilter(TypeMaskFilter(kType, mask, kItemType));
    view_.SetFiltered(true);
}

void TVeyCategoryDataController::SetShowAllTypes(bool value) {
    if (value) {
        view_.SetFiltered(false);
        return;
    }
    view_.SetFilter(QStringLiteral("CategoryType = %1").arg(kItemType));
    view_.SetFiltered(true);
}

void TVeyCategoryDataController::SetShowRoot(bool value) {
    if (value) {
        view_.SetFiltered(false);
        return;
    }
    view_.SetFilter(QStringLiteral("CategoryType <> 0"));
    view_.SetFiltered(true);
}

bool TVeyCategoryDataController::IsEmpty() const {
    return view_.IsEmpty();
}

// Looks a node up and returns the cursor to its row. When the id is not found, info keeps its old
// contents.
bool TVeyCategoryDataController::GetNodeInfo(int id, TJovArticleCategoryInfoRec& info) {
    const TBookmark kept = view_.GetBookmark();
    view_.DisableControls();
    const bool found = view_.Locate(kId, id);
    if (found) {
        info.Id = id;
        info.Pid = view_.FieldValue(QStringLiteral("Pid")).toInt();
        info.Name = view_.FieldValue(kName).toString();
        info.CategoryType = static_cast<uint8_t>(view_.FieldValue(kType).toInt());
        info.Selection = view_.FieldValue(kSelection).toBool();
    }
    GoTo(view_, kept);
    view_.EnableControls();
    return found;
}

// Holds a single position: a second save overwrites the first.
void TVeyCategoryDataController::SavePosition() {
    saved_ = view_.GetBookmark();
}

void TVeyCategoryDataController::RestorePosition() {
    GoTo(view_, saved_);
}

void TVeyCategoryDataController::BeginUpdate() {
    view_.DisableControls();
}

void TVeyCategoryDataController::EndUpdate() {
    view_.EnableControls();
}

// TdmArticleCategory

TdmArticleCategory::TdmArticleCategory() {
    AddTreeNodeFields(cdsArticleCategory, kName, kType, false);
    // A second cursor over the same rows. NodeExists and FindCategoryId search with it, so a
    // lookup does not move the cursor of the main table.
    cdsArticleCategoryProcess.CloneCursor(cdsArticleCategory, true);
}

TdmArticleCategory::~TdmArticleCategory() = default;

// The container takes ownership and the caller gets a plain pointer. The handlers capture this
// module, so a controller must not outlive it.
TVeyCategoryDataController* TdmArticleCategory::CreateController(bool bound) {
    auto controller = std::make_unique<TVeyCategoryDataController>(cdsArticleCategory, bound);
    controller->OnAdd = [this](const QString& name, int type, int& id, bool selection) {
        AddCategory(name, type, id, selection);
    };
    controller->OnDelete = [this](int id) { DeleteCategory(id); };
    return controllers_.Add(std::move(controller));
}

void TdmArticleCategory::RemoveController(TVeyCategoryDataController* controller) {
    controllers_.Remove(controller);
}

void TdmArticleCategory::BeginUpdate() {
    cdsArticleCategory.DisableControls();
    controllers_.BeginUpdate();
}

void TdmArticleCategory::EndUpdate(bool refresh) {
    cdsArticleCategory.EnableControls();
    controllers_.EndUpdate(refresh);
}

void TdmArticleCategory::AddNode(int id, int pid, const QString& name, int type, bool selection) {
    // The first category brings the group node with it. The inner call passes type 2, so it does
    // not enter this branch again.
    if (type == TVeyCategoryDataController::kItemType && !NodeExists(kKibTreeGroupId))
        AddNode(kKibTreeGroupId, kKibTreeRootId, ResourceText("All Categories"), kAllCategoriesType,
                false);
    const QVariantMap row = {{kId, id},
                             {QStringLiteral("Pid"), pid},
                             {kName, name},
                             {kType, type},
                             {kSelection, selection}};
    AppendTreeNode(cdsArticleCategory, row);
    // Bound views read the shared table and have the row already; their own copy was never given
    // fields and stays unused.
    for (const auto& c : controllers_) {
        if (!c->Bound())
            AppendTreeNode(c->Copy(), row);
    }
}

// The two finders locate the node itself and the "All Categories" group on whichever cursor the
// helper passes in. Bound views need no step of their own.
void TdmArticleCategory::RemoveNode(int id) {
    RemoveTreeNode(
        cdsArticleCategory,
        controllers_.UnboundCopies([](auto& c) -> TClientDataSet& { return c.Copy(); }), kType,
        TVeyCategoryDataController::kItemType,
        [id](TClientDataSet& cursor) { return cursor.Locate(kId, id); },
        [](TClientDataSet& cursor) { return cursor.Locate(kId, kKibTreeGroupId); });
}

bool TdmArticleCategory::NodeExists(int id) {
    return cdsArticleCategoryProcess.Locate(kId, id);
}

// The type is part of the key, so a category that is itself called "Uncategorized" does not match
// the built-in node of type 1. The result is 0 when there is no such category.
int TdmArticleCategory::FindCategoryId(const QString& name) {
    if (!cdsArticleCategoryProcess.Locate(QStringLiteral("CategoryName;CategoryType"),
                                          QVariantList{name, TVeyCategoryDataController::kItemType},
                                          {true, false}))
        return 0;
    return cdsArticleCategoryProcess.FieldValue(kId).toInt();
}

void TdmArticleCategory::AddCategory(const QString& name, int type, int& id, bool selection) {
    if (type != TVeyCategoryDataController::kItemType)
        return;
    // A known name only hands back its id: if Travel is category 12, adding Travel again sets id
    // to 12 and leaves store and tree alone.
    id = FindCategoryId(name);
    if (id != 0)
        return;
    const IPtr<ILannixArticle> article = ArticleDomain();
    if (!article)
        return;
    // The store comes first because it assigns the id that the new row needs.
    id = article->AddViewCategory({0, name});
    // A refused name adds nothing: the tree stays as the store is.
    if (id <= 0) {
        qCDebug(lcCore) << "the store refused the category" << name;
        return;
    }
    BeginUpdate();
    AddNode(id, kKibTreeGroupId, name, TVeyCategoryDataController::kItemType, selection);
    EndUpdate(true);
}

void TdmArticleCategory::DeleteCategory(int id) {
    // The node goes only after the store has deleted the category, so a refusal leaves the tree in
    // step with the store.
    const IPtr<ILannixArticle> article = ArticleDomain();
    if (!article || !article->DeleteViewCategory(id))
        return;
    BeginUpdate();
    RemoveNode(id);
    EndUpdate(false);
}

void TdmArticleCategory::SavePositions() {
    saved_ = cdsArticleCategory.GetBookmark();
    for (const auto& c : controllers_)
        c->SavePosition();
}

void TdmArticleCategory::RestorePositions() {
    GoTo(cdsArticleCategory, saved_);
    for (const auto& c : controllers_)
        c->RestorePosition();
}

void TdmArticleCategory::Reload() {
    SavePositions();
    BeginUpdate();
    // The destructor runs on each way out of Reload, also when a call below throws. Positions go
    // back before the controls are enabled, so attached widgets do not see the cursor on its way.
    struct TEnd {
        TdmArticleCategory* module;
        ~TEnd() {
            module->RestorePositions();
            module->EndUpdate(true);
        }
    } end{this};
    cdsArticleCategory.EmptyDataSet();
    // Unbound copies hold rows of their own and must be emptied too, or AddNode would append each
    // node to them a second time.
    for (const auto& c : controllers_) {
        if (!c->Bound())
            c->Copy().EmptyDataSet();
    }
    AddNode(kKibTreeRootId, 0, QString::fromLatin1(kKibTreeRootCaption), 0, false);
    AddNode(TVeyCategoryDataController::kUncategorizedId, kKibTreeRootId,
            ResourceText("Uncategorized"), 1, false);
    // Without a store or without categories the tree is just the two fixed nodes above; the group
    // comes with the first category. Rows come in unselected, so marks set before the reload are
    // gone.
    if (const IPtr<ILannixArticle> article = ArticleDomain()) {
        TVeyArticleViewCategoryArray categories;
        article->GetViewCategories(categories);
        for (const TVeyArticleViewCategoryRec& category : categories)
            AddNode(category.Id, kKibTreeGroupId, category.Name,
                    TVeyCategoryDataController::kItemType, false);
    }
}
