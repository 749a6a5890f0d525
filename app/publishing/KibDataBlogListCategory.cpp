/*
 * Gathers accounts, blogs and categories into one tree held in memory and keeps a set of views in
 * step with it. A reload collects fixed and stored rows in a plain vector, adds placeholders,
 * brings everything into index order and then opens the module's data set and the own copies from
 * the finished list. Shared views are cursors on the module's rows and see changes directly, while
 * own copies are handed the same rows separately. Single rows added between reloads go through a
 * second cursor on the module's rows, then to the own copies. Focus is noted before a reload and
 * sought again by row id afterwards, with controls held off in between.
 */
#include "KibDataBlogListCategory.h"

#include "DataSet.h"
#include "KibDataMyArticle.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

namespace {

const QString kId = QStringLiteral("Id");
const QString kPid = QStringLiteral("Pid");
const QString kServerId = QStringLiteral("ServerCategoryId");
const QString kName = QStringLiteral("CategoryName");
const QString kSelection = QStringLiteral("Selection");
const QString kType = QStringLiteral("CategoryType");
const QString kImage = QStringLiteral("ImageIndex");
const QString kBlogId = QStringLiteral("DBBlogListId");
const QString kSubNode = QStringLiteral("AccountSubNodeExists");
// The type comes first, so rows group by node kind and then by name. IndexLess has to follow the
// same order, because reloads hand over rows that are already sorted.
const QString kIndex = QStringLiteral("CategoryType;CategoryName");

bool IsBlogNode(int16_t type) {
    return type == BlogCategoryType::WebDiaryBlog || type == BlogCategoryType::Blog;
}

bool IsAccountNode(int16_t type) {
    return type == BlogCategoryType::WebDiaryAccount || type == BlogCategoryType::Account;
}

// Falls back to the given text when no translation is installed.
QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// Columns of the module's data set and of an own copy; the own copy has no
// sub-node flag. Both name columns are 100 wide, so nothing is cut.
void AddColumns(TClientDataSet& data, bool module) {
    data.AddField(kId, TFieldType::Integer);
    data.AddField(kPid, TFieldType::Integer);
    data.AddField(kServerId, TFieldType::String, 100);
    data.AddField(kName, TFieldType::String, 100);
    data.AddField(kSelection, TFieldType::Boolean);
    data.AddField(kType, TFieldType::Integer);
    data.AddField(kImage, TFieldType::Integer);
    data.AddField(kBlogId, TFieldType::Integer);
    // The flag comes last so that the eight columns before it have the same positions in both
    // layouts.
    if (module)
        data.AddField(kSubNode, TFieldType::Boolean);
    data.CreateDataSet();
    // Every reload replaces the rows and nothing undoes to a save point: a
    // log would only keep each reload's rows alive until the next one.
    data.SetLogChanges(false);
}

// Column positions as AddColumns makes them; a rebuild writes every row of
// every copy, so the names are not looked up per value.
enum Column { cId, cPid, cServerId, cName, cSelection, cType, cImage, cBlogId, cSubNode };
// cSubNode has position 8, which is also the number of columns before it, 0 to 7.
constexpr int kOwnCopyColumns = cSubNode;

// An own copy's columns, for loading its rows in one pass.
const QList<TSourceColumn>& OwnCopyColumns() {
    // The order must match the Column enum, since ValuesOf supplies the values by position and not
    // by name.
    static const QList<TSourceColumn> columns = {
        {kId, TFieldType::Integer},           {kPid, TFieldType::Integer},
        {kServerId, TFieldType::String, 100}, {kName, TFieldType::String, 100},
        {kSelection, TFieldType::Boolean},    {kType, TFieldType::Integer},
        {kImage, TFieldType::Integer},        {kBlogId, TFieldType::Integer}};
    return columns;
}

void WriteRow(TClientDataSet& data, const TVeyBlogListCategoryTreeListRec& row,
              int32_t imageIndex) {
    data.Append();
    data.SetFieldValue(cId, row.Id);
    data.SetFieldValue(cPid, row.Pid);
    data.SetFieldValue(cServerId, row.ServerCategoryId);
    data.SetFieldValue(cName, row.CategoryName);
    // A node that is not a category has no tick at all, so it holds null and not false. ValuesOf
    // keeps the same rule for reloaded rows.
    data.SetFieldValue(cSelection, row.CategoryType == BlogCategoryType::Category
                                       ? QVariant(row.Selection)
                                       : QVariant());
    data.SetFieldValue(cType, row.CategoryType);
    data.SetFieldValue(cImage, imageIndex);
    data.SetFieldValue(cBlogId, row.DBBlogListId);
    // Nine fields mean the module's set and eight an own copy, where position 8 does not exist.
    // The flag starts false; AddRow sets it on the parent once a blog arrives.
    if (data.FieldCount() > cSubNode)
        data.SetFieldValue(cSubNode, false);
    data.Post();
}

// Leaves DBBlogListId at its initial value; the copying constructor fills it in separately.
TVeyBlogListCategoryTreeListRec ReadRow(TClientDataSet& data) {
    TVeyBlogListCategoryTreeListRec row;
    row.Id = data.FieldByName(kId).AsInteger();
    row.Pid = data.FieldByName(kPid).AsInteger();
    row.CategoryName = data.FieldByName(kName).AsString();
    row.ServerCategoryId = data.FieldByName(kServerId).AsString();
    row.CategoryType = static_cast<int16_t>(data.FieldByName(kType).AsInteger());
    row.Selection = data.FieldByName(kSelection).AsBoolean();
    return row;
}

// Null when there is no root object or it hands out no list, so callers test the result before
// using it.
IPtr<ILannixBlogList> BlogListDomain() {
    IPtr<ILannixBlogList> list;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogList(list.put());
    return list;
}

// Created on first use and empty until SetdmBlogListCategory fills it.
std::unique_ptr<TdmBlogListCategory>& Slot() {
    static std::unique_ptr<TdmBlogListCategory> module;
    return module;
}

}  // namespace

// ---- TVeyBlogListCategoryDataController ----

TVeyBlogListCategoryDataController::TVeyBlogListCategoryDataController(bool shared,
                                                                       TClientDataSet& source)
    : shared_(shared),
      data_(std::make_unique<TClientDataSet>(shared ? QStringLiteral("cdsBlogListCategoryClone")
                                                    : QStringLiteral("cdsBlogListCategoryCopy"))) {
    if (shared) {
        data_->CloneCursor(source, true);
    } else {
        AddColumns(*data_, false);
        TKibControlsOff off(*data_);
        // The copy is made by walking the source's own cursor, so its position is saved and its
        // controls are held off until it is back in place, also when a row fails to copy.
        const TBookmark at = source.GetBookmark();
        source.DisableControls();
        try {
            for (source.First(); !source.Eof(); source.Next()) {
                TVeyBlogListCategoryTreeListRec row = ReadRow(source);
                row.DBBlogListId = source.FieldByName(kBlogId).AsInteger();
                AppendRow(row, source.FieldByName(kImage).AsInteger());
            }
        } catch (...) {
            source.EnableControls();
            throw;
        }
        if (at != 0 && source.BookmarkValid(at))
            source.GotoBookmark(at);
        source.EnableControls();
    }
    data_->SetIndexFieldNames(kIndex);
    // The types are a bit mask with bit n for node type n. 343 is 256+64+16+4+2+1, bits 8, 6, 4,
    // 2, 1 and 0: categories, both kinds of blog and the three fixed nodes. Accounts (3 and 5) and
    // placeholders (7) stay hidden until a view asks for them.
    SetTypeFilter(343);
}

// A row must have its type's bit set and also match every blog filter, so two filters with
// different ids let nothing through. Fixed nodes, accounts and placeholders carry blog id 0 after
// a reload and drop out as soon as a filter names another id.
bool TVeyBlogListCategoryDataController::Passes(TClientDataSet& row) const {
    const QVariant type = row.FieldValue(cType);
    if (type.isNull())
        return false;
    const int kind = type.toInt();
    // The range test comes before the shift, which is undefined for a negative count. With the
    // mask 343, a category (1 << 8 = 256) passes and a placeholder (1 << 7 = 128) does not.
    if (kind < 0 || kind > 8 || (typeFilter_ & (1u << kind)) == 0)
        return false;
    if (blogFilters_.empty())
        return true;
    const QVariant blog = row.FieldValue(cBlogId);
    if (blog.isNull())
        return false;
    for (const int32_t id : blogFilters_)
        if (blog.toInt() != id)
            return false;
    return true;
}

// Defined here because the header only forward-declares TClientDataSet, and unique_ptr needs the
// complete type to delete it.
TVeyBlogListCategoryDataController::~TVeyBlogListCategoryDataController() = default;

// AddRow calls this for own copies alone; a shared view already has the row through the common
// rows, and a second append would double it.
void TVeyBlogListCategoryDataController::AppendRow(const TVeyBlogListCategoryTreeListRec& row,
                                                   int32_t imageIndex) {
    WriteRow(*data_, row, imageIndex);
}

void TVeyBlogListCategoryDataController::LoadRows(const QList<QVariantList>& rows) {
    TRowListSource source(OwnCopyColumns(), rows);
    data_->Open(source);
}

void TVeyBlogListCategoryDataController::DisableControls() {
    data_->DisableControls();
}

void TVeyBlogListCategoryDataController::EnableControls() {
    data_->EnableControls();
}

void TVeyBlogListCategoryDataController::ApplyFilter() {
    // A test of the row's values, where a filter text would be parsed and
    // walked for every row of every rebuild; set again, so that the view
    // is filtered anew. Without a type, every row shows.
    data_->SetOnFilterRecord([this](TClientDataSet& row) { return Passes(row); });
    // 0x1FF covers bits 0 to 8, the nine node types. With none of them set the filter is off
    // altogether, so blog filters have no effect then either.
    data_->SetFiltered((typeFilter_ & 0x1FF) != 0);
}

// Drops the blog filters too, so a view that wants both must set the types first and the blog
// after.
void TVeyBlogListCategoryDataController::SetTypeFilter(uint16_t types) {
    typeFilter_ = types;
    blogFilters_.clear();
    ApplyFilter();
}

// Adds to the filters already set and does not replace them. To move a view from one blog to
// another, call SetTypeFilter first, which clears the list.
void TVeyBlogListCategoryDataController::SetBlogFilter(int32_t blogId) {
    blogFilters_.push_back(blogId);
    ApplyFilter();
}

// 0 stands for an empty view; Refocus and RestoreFocus read it as no focus to go back to.
int32_t TVeyBlogListCategoryDataController::FocusedId() {
    return data_->IsEmpty() ? 0 : data_->FieldByName(kId).AsInteger();
}

// Goes to the first row when the old one can no longer be found, for instance because a changed
// filter hides it.
void TVeyBlogListCategoryDataController::Refocus(int32_t id) {
    if (id == 0 || !data_->Locate(kId, id))
        data_->First();
}

// Leaves the record as the caller passed it when the id is not found. The search moves the view's
// cursor, so the focus is put back afterwards.
void TVeyBlogListCategoryDataController::GetRow(int32_t id, TVeyBlogListCategoryTreeListRec& row) {
    TKibControlsOff off(*data_);
    const int32_t focused = FocusedId();
    if (data_->Locate(kId, id))
        row = ReadRow(*data_);
    Refocus(focused);
}

// An empty view leaves the record unchanged.
void TVeyBlogListCategoryDataController::GetFocusedRow(TVeyBlogListCategoryTreeListRec& row) {
    if (!data_->IsEmpty())
        row = ReadRow(*data_);
}

// Here the cursor move is the result, so unlike in GetRow the old focus is not restored.
void TVeyBlogListCategoryDataController::LocateFirstChild(int32_t id) {
    TKibControlsOff off(*data_);
    (void)data_->Locate(kPid, id);
}

// Judges by one child alone. A reload gives a blog a placeholder only when it has no category, so
// the type of the child found is enough to tell.
bool TVeyBlogListCategoryDataController::HasCategories(int32_t blogId) {
    TKibControlsOff off(*data_);
    const int32_t focused = FocusedId();
    bool has = false;
    if (data_->Locate(kPid, blogId))
        has = data_->FieldByName(kType).AsInteger() != BlogCategoryType::Placeholder;
    Refocus(focused);
    return has;
}

// Appends to the array without clearing it. The walk covers the rows this view shows, so a ticked
// category hidden by the filter is not collected.
void TVeyBlogListCategoryDataController::GetSelectedCategories(int32_t blogId,
                                                               TJovBlogCategoryArray& categories) {
    if (data_->IsEmpty())
        return;
    TKibControlsOff off(*data_);
    const int32_t focused = FocusedId();
    for (data_->First(); !data_->Eof(); data_->Next()) {
        if (data_->FieldByName(kType).AsInteger() != BlogCategoryType::Category ||
            data_->FieldByName(kBlogId).AsInteger() != blogId ||
            !data_->FieldByName(kSelection).AsBoolean())
            continue;
        TJovBlogCategoryRec category;
        category.Id = data_->FieldByName(kId).AsInteger();
        category.CategoryId = data_->FieldByName(kServerId).AsString();
        category.Name = data_->FieldByName(kName).AsString();
        category.BlogId = blogId;
        categories.append(category);
    }
    Refocus(focused);
}

// Adds ticks and never removes one: categories missing from the array keep their state, and
// entries that match no row are skipped.
void TVeyBlogListCategoryDataController::SetSelections(const TJovBlogCategoryArray& categories) {
    const int32_t focused = FocusedId();
    TKibControlsOff off(*data_);
    // The filter is lifted so that rows this view hides can be found and ticked as well.
    // ApplyFilter turns it on again on both ways out, before the focus is sought.
    data_->SetFiltered(false);
    try {
        for (const TJovBlogCategoryRec& category : categories) {
            bool found = false;
            // The most exact key available decides: the row id, else the server's id within the
            // blog, else the name within the blog. A record with Id 0 and a CategoryId of blanks
            // is therefore looked up by blog and name.
            if (category.Id != 0)
                found = data_->Locate(kId, category.Id);
            else if (!category.CategoryId.trimmed().isEmpty())
                found = data_->Locate(QStringLiteral("ServerCategoryId;DBBlogListId"),
                                      QVariantList{category.CategoryId, category.BlogId});
            else
                found = data_->Locate(QStringLiteral("DBBlogListId;CategoryName"),
                                      QVariantList{category.BlogId, category.Name});
            if (!found)
                continue;
            data_->Edit();
            data_->SetFieldValue(kSelection, true);
            data_->Post();
        }
    } catch (...) {
        ApplyFilter();
        Refocus(focused);
        throw;
    }
    ApplyFilter();
    Refocus(focused);
}

// Works on hidden rows too, as the filter is off during the search. The node type is not checked
// here, so the id should be that of a category; an unknown id changes nothing.
void TVeyBlogListCategoryDataController::SetSelection(int32_t id, bool value) {
    const int32_t focused = FocusedId();
    TKibControlsOff off(*data_);
    data_->SetFiltered(false);
    if (data_->Locate(kId, id)) {
        data_->Edit();
        data_->SetFieldValue(kSelection, value);
        data_->Post();
    }
    ApplyFilter();
    Refocus(focused);
}

// Acts on the focused row and ignores anything but a category. Neither the index nor the filter
// reads the tick, so the row keeps its place and no refocus is needed.
void TVeyBlogListCategoryDataController::ToggleSelection() {
    if (data_->IsEmpty() || data_->FieldByName(kType).AsInteger() != BlogCategoryType::Category)
        return;
    const bool value = data_->FieldByName(kSelection).AsBoolean();
    data_->Edit();
    data_->SetFieldValue(kSelection, !value);
    data_->Post();
}

// Must run before the rows are replaced; RestoreFocus compares against the id kept here.
void TVeyBlogListCategoryDataController::RememberFocus() {
    focusedId_ = FocusedId();
}

void TVeyBlogListCategoryDataController::RestoreFocus() {
    if (focusedId_ != 0 && data_->Locate(kId, focusedId_))
        return;
    data_->First();
    // The handler hears of it only when a row had the focus before and is now gone, not when the
    // view was empty. It gets the row now focused, or a default record if the view has become
    // empty, and runs while the controls are still off.
    if (focusedId_ == 0 || !OnFocusLost)
        return;
    TVeyBlogListCategoryTreeListRec row;
    GetFocusedRow(row);
    OnFocusLost(row);
}

// ---- TdmBlogListCategory ----

TdmBlogListCategory::TdmBlogListCategory()
    : data_(std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogListCategory"))),
      process_(std::make_unique<TClientDataSet>(QStringLiteral("cdsBlogListCategoryProcess"))) {
    AddColumns(*data_, true);
    // A second cursor on the same rows lets AddRow search and append without moving the module's
    // own cursor. The filter below is set on data_ alone, so AddRow can still find an account that
    // data_ hides.
    process_->CloneCursor(*data_, true);
    // An account shows once it has a blog.
    data_->SetOnFilterRecord([](TClientDataSet& row) {
        const QVariant type = row.FieldValue(cType);
        if (type.isNull())
            return false;
        return !IsAccountNode(int16_t(type.toInt())) || row.FieldValue(cSubNode).toBool();
    });
}

// Members are destroyed in reverse order of declaration, so the controllers and process_, which
// may be clones, go before the data_ they were cloned from.
TdmBlogListCategory::~TdmBlogListCategory() = default;

int32_t TdmBlogListCategory::ImageIndexOf(int16_t type, int32_t id) const {
    switch (type) {
        case BlogCategoryType::Top:
            return 158;
        case BlogCategoryType::DefaultGroup:
        case BlogCategoryType::Placeholder:
        case BlogCategoryType::Category:
            return 48;
        case BlogCategoryType::ByBlogGroup:
        case BlogCategoryType::WebDiaryBlog:
        case BlogCategoryType::Blog:
            return 151;
        case BlogCategoryType::WebDiaryAccount:
        case BlogCategoryType::Account:
            // The hook wins when set; otherwise the article module is asked, and without one the
            // account gets -1.
            if (neighbours_.BlogIconIndex)
                return neighbours_.BlogIconIndex(id);
            return dmMyArticle() ? dmMyArticle()->GetBlogIconIndex(id) : -1;
        default:
            return 0;
    }
}

void TdmBlogListCategory::AddRow(int32_t id, int32_t pid, bool selection, int16_t type,
                                 const QString& name, const QString& serverId, int32_t blogListId) {
    const int32_t image = ImageIndexOf(type, id);
    // The first blog below an account sets the account's flag, which makes the module's filter
    // show it. A later blog finds the flag set and skips the edit.
    if ((type == BlogCategoryType::WebDiaryBlog || type == BlogCategoryType::Blog) &&
        process_->Locate(kId, pid) && !process_->FieldByName(kSubNode).AsBoolean()) {
        process_->Edit();
        process_->SetFieldValue(kSubNode, true);
        process_->Post();
    }
    TVeyBlogListCategoryTreeListRec row;
    row.Id = id;
    row.Pid = pid;
    row.CategoryName = name;
    row.ServerCategoryId = serverId;
    row.CategoryType = type;
    row.DBBlogListId = blogListId;
    row.Selection = selection;
    WriteRow(*process_, row, image);
    // Shared views have the row from the write above; own copies hold separate rows and need their
    // own.
    for (const auto& controller : controllers_)
        if (!controller->Shared())
            controller->AppendRow(row, image);
}

// The rows of a rebuild, gathered before any data set takes them.
struct TdmBlogListCategory::TTreeRow {
    int32_t Id = 0;
    int32_t Pid = 0;
    int16_t Type = 0;
    QString Name;
    QString ServerId;
    int32_t BlogId = 0;
    int32_t Image = 0;
    bool SubNode = false;
};

namespace {

using TTreeRow = TdmBlogListCategory::TTreeRow;

// The index order, with text compared as the data set compares it. Equal
// rows keep their order (the sorts and merges below are stable), so a data
// set that takes the rows in this order finds them sorted.
bool IndexLess(const TTreeRow& a, const TTreeRow& b) {
    // A blog "Zoo" (6) comes before a category "Art" (8) whatever their names. Within one type the
    // comparison is case-sensitive, so "Zoo" comes before "apple".
    if (a.Type != b.Type)
        return a.Type < b.Type;
    return a.Name.compare(b.Name) < 0;
}

// The values must stand in the order of the Column enum. Categories get false for the tick, so a
// reload starts with nothing ticked in shared views and own copies alike.
QVariantList ValuesOf(const TTreeRow& row, bool module) {
    QVariantList values;
    values.reserve(module ? cSubNode + 1 : kOwnCopyColumns);
    values << row.Id << row.Pid << row.ServerId << row.Name
           << (row.Type == BlogCategoryType::Category ? QVariant(false) : QVariant())
           << int(row.Type) << row.Image << row.BlogId;
    if (module)
        values << row.SubNode;
    return values;
}

// Read from the data set itself, so that reopening it keeps the columns and sizes AddColumns gave
// it.
QList<TSourceColumn> ColumnsOf(TClientDataSet& data) {
    QList<TSourceColumn> columns;
    for (int i = 0; i < data.FieldCount(); ++i) {
        const TFieldDef& def = data.FieldDef(i);
        columns.append({def.Name, def.DataType, def.Size});
    }
    return columns;
}

}  // namespace

// firstOfId holds positions in rows, so the vector must not be reordered until the last row is
// appended. A blog can mark only a parent that is already there: an account must come before its
// blogs to get its flag.
void TdmBlogListCategory::AppendTreeRow(std::vector<TTreeRow>& rows,
                                        QHash<int32_t, size_t>& firstOfId, int32_t id, int32_t pid,
                                        int16_t type, const QString& name, const QString& serverId,
                                        int32_t blogListId) const {
    // A blog marks the first earlier row of its parent's id, as a search of
    // the rows so far would find it.
    if (IsBlogNode(type))
        if (const auto parent = firstOfId.constFind(pid); parent != firstOfId.cend())
            rows[*parent].SubNode = true;
    // The first row with an id keeps the entry. If id 5 is at position 3 and turns up again at
    // position 9, a later blog with parent 5 marks position 3.
    if (!firstOfId.contains(id))
        firstOfId.insert(id, rows.size());
    TTreeRow& row = rows.emplace_back();
    row.Id = id;
    row.Pid = pid;
    row.Type = type;
    row.Name = name;
    row.ServerId = serverId;
    row.BlogId = blogListId;
    row.Image = ImageIndexOf(type, id);
}

// The top node has parent 0 and the two groups hang below it, so it is appended first.
void TdmBlogListCategory::AppendFixedRows(std::vector<TTreeRow>& rows,
                                          QHash<int32_t, size_t>& firstOfId) const {
    AppendTreeRow(rows, firstOfId, kBlogCategoryTopId, 0, BlogCategoryType::Top,
                  QStringLiteral("Tesmar Pennolo"), QString(), 0);
    AppendTreeRow(rows, firstOfId, kBlogCategoryDefaultId, kBlogCategoryTopId,
                  BlogCategoryType::DefaultGroup, ResourceText("Default Categories"), QString(), 0);
    AppendTreeRow(rows, firstOfId, kBlogCategoryByBlogId, kBlogCategoryTopId,
                  BlogCategoryType::ByBlogGroup, ResourceText("By Blog"), QString(), 0);
}

void TdmBlogListCategory::AppendStoredRows(ILannixBlogList& list, std::vector<TTreeRow>& rows,
                                           QHash<int32_t, size_t>& firstOfId) const {
    TVeyBlogListCategoryTreeListArray stored;
    TJovExecResultRec result;
    list.GetCategoryTree(stored, result);
    // A failed read becomes an exception here; ReloadCategories holds it back until the views work
    // again.
    if (result.Result != 0)
        throw Exception(result.Error.ErrorMessage);
    rows.reserve(rows.size() + size_t(stored.size()));
    for (const TVeyBlogListCategoryTreeListRec& row : std::as_const(stored)) {
        // An account hangs below the top node whatever parent the store gives, and carries blog id
        // 0. The account with id 1 gets its own node type.
        if (row.CategoryType == BlogCategoryType::Account)
            AppendTreeRow(
                rows, firstOfId, row.Id, kBlogCategoryTopId,
                row.Id == 1 ? BlogCategoryType::WebDiaryAccount : BlogCategoryType::Account,
                row.CategoryName, row.ServerCategoryId, 0);
        else
            AppendTreeRow(rows, firstOfId, row.Id, row.Pid,
                          row.Pid == 1 ? BlogCategoryType::WebDiaryBlog : row.CategoryType,
                          row.CategoryName, row.ServerCategoryId, row.DBBlogListId);
    }
}

std::vector<TTreeRow> TdmBlogListCategory::WithPlaceholders(std::vector<TTreeRow> rows) const {
    // Sorting comes first because the placeholder numbers follow this order.
    std::stable_sort(rows.begin(), rows.end(), IndexLess);
    // A placeholder for each blog without a category, numbered in the
    // module's order of the blogs; they sort after every row before them.
    QSet<int32_t> withCategories;
    for (const TTreeRow& row : rows)
        if (row.Type == BlogCategoryType::Category)
            withCategories.insert(row.Pid);
    std::vector<TTreeRow> placeholders;
    int32_t next = kBlogCategoryFirstPlaceholderId;
    const QString notAvailable = ResourceText(":: Not Available ::");
    for (const TTreeRow& row : rows) {
        if (!IsBlogNode(row.Type) || withCategories.contains(row.Id))
            continue;
        TTreeRow& placeholder = placeholders.emplace_back();
        // If blogs 4, 9 and 12 come in this order and only 9 has a category, 4 gets placeholder
        // 1100001 and 12 gets 1100002. The numbers start anew with each reload, so a placeholder's
        // id may belong to another blog next time.
        placeholder.Id = next++;
        placeholder.Pid = row.Id;
        placeholder.Type = BlogCategoryType::Placeholder;
        placeholder.Name = notAvailable;
        placeholder.Image = ImageIndexOf(placeholder.Type, placeholder.Id);
    }
    if (placeholders.empty())
        return rows;
    std::vector<TTreeRow> merged;
    merged.reserve(rows.size() + placeholders.size());
    // Both inputs must be sorted. The placeholders are, as they share one type and one name; being
    // type 7, they land between the blogs (6) and the categories (8). The move iterators empty
    // both sources, which are not used again.
    std::merge(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()),
               std::make_move_iterator(placeholders.begin()),
               std::make_move_iterator(placeholders.end()), std::back_inserter(merged), IndexLess);
    return merged;
}

void TdmBlogListCategory::LoadOwnCopies(const std::vector<TTreeRow>& rows) {
    std::vector<TVeyBlogListCategoryDataController*> copies;
    for (const auto& controller : controllers_)
        if (!controller->Shared())
            copies.push_back(controller.get());
    // Without own copies the ordering work below would have no taker.
    if (copies.empty())
        return;
    // The module's shown rows, then the accounts its filter hides, each in
    // its place of the index order: the copy finds them sorted.
    std::vector<const TTreeRow*> shown;
    // Pointers into rows avoid copying the strings, and rows stays unchanged while they are used.
    // Both lists keep its order, so each is sorted as the merge requires.
    std::vector<const TTreeRow*> hidden;
    shown.reserve(rows.size());
    for (const TTreeRow& row : rows)
        (IsAccountNode(row.Type) && !row.SubNode ? hidden : shown).push_back(&row);
    const auto less = [](const TTreeRow* a, const TTreeRow* b) { return IndexLess(*a, *b); };
    std::vector<const TTreeRow*> ordered;
    ordered.reserve(rows.size());
    // On a tie std::merge takes from the first range. Of two accounts with the same type and name,
    // the one with a blog comes first even if the other stood before it in rows.
    std::merge(shown.begin(), shown.end(), hidden.begin(), hidden.end(),
               std::back_inserter(ordered), less);
    QList<QVariantList> values;
    values.reserve(qsizetype(ordered.size()));
    for (const TTreeRow* row : ordered)
        values.append(ValuesOf(*row, false));
    for (TVeyBlogListCategoryDataController* copy : copies)
        copy->LoadRows(values);
}

void TdmBlogListCategory::ReloadCategories() {
    // The ids have to be noted before anything is replaced, since opening the new rows loses the
    // old positions.
    focusedId_ = data_->IsEmpty() ? 0 : data_->FieldByName(kId).AsInteger();
    for (const auto& controller : controllers_)
        controller->RememberFocus();
    data_->DisableControls();
    for (const auto& controller : controllers_)
        controller->DisableControls();
    // A failed read leaves every view with the fixed rows alone.
    std::exception_ptr thrown;
    std::vector<TTreeRow> rows;
    QHash<int32_t, size_t> firstOfId;
    AppendFixedRows(rows, firstOfId);
    // Without a store the tree consists of the fixed rows alone, and that is not an error.
    if (const IPtr<ILannixBlogList> list = BlogListDomain()) {
        // The fixed rows are the first entries, so cutting back to this size drops a partly read
        // store. Their types 0, 1 and 2 are already in index order, which matters when a failed
        // read skips the sort.
        const size_t fixed = rows.size();
        try {
            AppendStoredRows(*list, rows, firstOfId);
            rows = WithPlaceholders(std::move(rows));
        } catch (...) {
            thrown = std::current_exception();
            rows.resize(fixed);
        }
    }
    try {
        // The module's rows, sorted already, in one pass; its clones share them.
        data_->SetFiltered(true);
        data_->SetIndexFieldNames(kIndex);
        QList<QVariantList> values;
        values.reserve(qsizetype(rows.size()));
        for (const TTreeRow& row : rows)
            values.append(ValuesOf(row, true));
        TRowListSource source(ColumnsOf(*data_), std::move(values));
        data_->Open(source);
        LoadOwnCopies(rows);
    } catch (...) {
        // The first failure is the one reported; a later one while loading does not replace it.
        if (!thrown)
            thrown = std::current_exception();
    }
    // When the module's own row is gone, all views start from their first row. RestoreFocus then
    // still looks for each view's own remembered row.
    if (focusedId_ == 0 || !data_->Locate(kId, focusedId_)) {
        data_->First();
        for (const auto& controller : controllers_)
            controller->DataSet().First();
    }
    for (const auto& controller : controllers_)
        controller->RestoreFocus();
    data_->EnableControls();
    for (const auto& controller : controllers_)
        controller->EnableControls();
    // Thrown only after every view has its controls back, as an earlier exit would leave them
    // switched off. The change handlers below are not called in that case.
    if (thrown)
        std::rethrow_exception(thrown);
    // Handlers run last, with rows, focus and controls in place. They must not create or remove
    // controllers, because that would change the vector being walked.
    for (const auto& controller : controllers_)
        if (controller->OnDataChanged)
            controller->OnDataChanged(controller->DataSet().IsEmpty());
}

void TdmBlogListCategory::ReloadCategoriesSoon() {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to wait for, so the reload happens at
    // once and its exceptions reach the caller.
    if (!app) {
        ReloadCategories();
        return;
    }
    if (reloadPending_)
        return;
    reloadPending_ = true;
    // The lambda captures nothing, because the module may be gone or replaced by the time it runs.
    // It looks the module up again, and a new one that has asked for no reload is left alone.
    QTimer::singleShot(0, app, [] {
        TdmBlogListCategory* module = dmBlogListCategory();
        if (!module || !module->reloadPending_)
            return;
        // Cleared before the reload, so that a request made by a handler during it queues another
        // one, and a reload that throws does not block later requests.
        module->reloadPending_ = false;
        module->ReloadCategories();
    });
}

// On failure the record stays as it was and no view changes. Without a store the answer is false
// too.
bool TdmBlogListCategory::AddCategory(TJovBlogCategoryRec& category) {
    const IPtr<ILannixBlogList> list = BlogListDomain();
    if (!list)
        return false;
    TVeySaveBlogListCategoryRec save;
    save.BlogId = category.BlogId;
    save.Categories.append(category);
    TJovExecResultRec result;
    list->SaveCategories(save, 0, result);
    if (result.Result != 0 || save.Categories.isEmpty())
        return false;
    // The save hands its result back in the same array, so id, name and server id for the new row
    // are read from there and not from the caller's record.
    const TJovBlogCategoryRec& stored = save.Categories.first();
    category.Id = stored.Id;
    // The blog's id serves both as parent and as blog id, since a category hangs directly below
    // its blog. The new row starts without a tick.
    AddRow(stored.Id, category.BlogId, false, BlogCategoryType::Category, stored.Name,
           stored.CategoryId, category.BlogId);
    return true;
}

// The module owns the controller; the caller's pointer stays good until RemoveController or the
// end of the module. Growing the vector moves only the owning pointers, not the controllers.
TVeyBlogListCategoryDataController* TdmBlogListCategory::CreateController(bool shared) {
    controllers_.push_back(std::make_unique<TVeyBlogListCategoryDataController>(shared, *data_));
    return controllers_.back().get();
}

// Destroys the controller, so the pointer must not be used afterwards. A null or unknown pointer
// does nothing. Erasing invalidates the iterator, hence the immediate return.
void TdmBlogListCategory::RemoveController(TVeyBlogListCategoryDataController* controller) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->get() == controller) {
            controllers_.erase(it);
            return;
        }
    }
}

// Null before a module is set and after it is taken away, so callers have to check.
TdmBlogListCategory* dmBlogListCategory() {
    return Slot().get();
}

// Destroys the previous module together with its controllers, which ends the pointers its views
// hold. Passing null leaves no module, and a reload still queued then does nothing.
void SetdmBlogListCategory(std::unique_ptr<TdmBlogListCategory> module) {
    Slot() = std::move(module);
}
