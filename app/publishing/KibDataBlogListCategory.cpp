#include "KibDataBlogListCategory.h"

#include "DataSet.h"
#include "KibDataMyArticle.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>
#include <array>
#include <exception>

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
const QString kIndex = QStringLiteral("CategoryType;CategoryName");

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
constexpr int kOwnCopyColumns = cSubNode;

// An own copy's columns, for loading its rows in one pass.
const QList<TSourceColumn>& OwnCopyColumns() {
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
    data.SetFieldValue(cSelection, row.CategoryType == BlogCategoryType::Category
                                       ? QVariant(row.Selection)
                                       : QVariant());
    data.SetFieldValue(cType, row.CategoryType);
    data.SetFieldValue(cImage, imageIndex);
    data.SetFieldValue(cBlogId, row.DBBlogListId);
    if (data.FieldCount() > cSubNode)
        data.SetFieldValue(cSubNode, false);
    data.Post();
}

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

IPtr<ILannixBlogList> BlogListDomain() {
    IPtr<ILannixBlogList> list;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetBlogList(list.put());
    return list;
}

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
    SetTypeFilter(343);
}

TVeyBlogListCategoryDataController::~TVeyBlogListCategoryDataController() = default;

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
    data_->SetFilter(filterText_);
    data_->SetFiltered(!filterText_.isEmpty());
}

void TVeyBlogListCategoryDataController::SetTypeFilter(uint16_t types) {
    typeFilter_ = types;
    QString text;
    for (int type = 0; type <= 8; ++type) {
        if ((types & (1u << type)) == 0)
            continue;
        const QString term = QStringLiteral("CategoryType = %1").arg(type);
        text = text.isEmpty() ? term : QStringLiteral("%1 or %2").arg(text, term);
    }
    filterText_ = text;
    ApplyFilter();
}

void TVeyBlogListCategoryDataController::SetBlogFilter(int32_t blogId) {
    filterText_ = QStringLiteral("((%1) and (DBBlogListId = %2))").arg(filterText_).arg(blogId);
    ApplyFilter();
}

int32_t TVeyBlogListCategoryDataController::FocusedId() {
    return data_->IsEmpty() ? 0 : data_->FieldByName(kId).AsInteger();
}

void TVeyBlogListCategoryDataController::Refocus(int32_t id) {
    if (id == 0 || !data_->Locate(kId, id))
        data_->First();
}

void TVeyBlogListCategoryDataController::GetRow(int32_t id, TVeyBlogListCategoryTreeListRec& row) {
    TKibControlsOff off(*data_);
    const int32_t focused = FocusedId();
    if (data_->Locate(kId, id))
        row = ReadRow(*data_);
    Refocus(focused);
}

void TVeyBlogListCategoryDataController::GetFocusedRow(TVeyBlogListCategoryTreeListRec& row) {
    if (!data_->IsEmpty())
        row = ReadRow(*data_);
}

void TVeyBlogListCategoryDataController::LocateFirstChild(int32_t id) {
    TKibControlsOff off(*data_);
    (void)data_->Locate(kPid, id);
}

bool TVeyBlogListCategoryDataController::HasCategories(int32_t blogId) {
    TKibControlsOff off(*data_);
    const int32_t focused = FocusedId();
    bool has = false;
    if (data_->Locate(kPid, blogId))
        has = data_->FieldByName(kType).AsInteger() != BlogCategoryType::Placeholder;
    Refocus(focused);
    return has;
}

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

void TVeyBlogListCategoryDataController::SetSelections(const TJovBlogCategoryArray& categories) {
    const int32_t focused = FocusedId();
    TKibControlsOff off(*data_);
    data_->SetFiltered(false);
    try {
        for (const TJovBlogCategoryRec& category : categories) {
            bool found = false;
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

void TVeyBlogListCategoryDataController::ToggleSelection() {
    if (data_->IsEmpty() || data_->FieldByName(kType).AsInteger() != BlogCategoryType::Category)
        return;
    const bool value = data_->FieldByName(kSelection).AsBoolean();
    data_->Edit();
    data_->SetFieldValue(kSelection, !value);
    data_->Post();
}

void TVeyBlogListCategoryDataController::RememberFocus() {
    focusedId_ = FocusedId();
}

void TVeyBlogListCategoryDataController::RestoreFocus() {
    if (focusedId_ != 0 && data_->Locate(kId, focusedId_))
        return;
    data_->First();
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
    process_->CloneCursor(*data_, true);
}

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
    if (rebuilding_)
        return;  // the own copies take every row at the end, in index order
    for (const auto& controller : controllers_)
        if (!controller->Shared())
            controller->AppendRow(row, image);
}

void TdmBlogListCategory::AddPlaceholders() {
    // The blogs that hold a category from one walk over the rows: a look-up
    // per blog would walk the categories once per blog.
    QSet<int32_t> withCategories;
    const int pid = process_->FieldIndex(kPid);
    const int processType = process_->FieldIndex(kType);
    for (int row = 0, count = process_->RecordCount(); row < count; ++row)
        if (process_->ValueAt(row, processType).toInt() == BlogCategoryType::Category)
            withCategories.insert(process_->ValueAt(row, pid).toInt());
    // The blogs in the module's order.
    QList<int32_t> blogs;
    const int id = data_->FieldIndex(kId);
    const int type = data_->FieldIndex(kType);
    for (int row = 0, count = data_->RecordCount(); row < count; ++row) {
        const int t = data_->ValueAt(row, type).toInt();
        if (t == BlogCategoryType::WebDiaryBlog || t == BlogCategoryType::Blog)
            blogs.append(data_->ValueAt(row, id).toInt());
    }
    int32_t next = kBlogCategoryFirstPlaceholderId;
    for (const int32_t blog : blogs)
        if (!withCategories.contains(blog))
            AddRow(next++, blog, false, BlogCategoryType::Placeholder,
                   ResourceText(":: Not Available ::"), QString(), 0);
}

void TdmBlogListCategory::CopyToOwnCopies() {
    std::vector<TVeyBlogListCategoryDataController*> copies;
    for (const auto& controller : controllers_)
        if (!controller->Shared())
            copies.push_back(controller.get());
    if (copies.empty())
        return;
    QList<QVariantList> rows;
    const auto collect = [&rows](TClientDataSet& from, bool hiddenOnly) {
        const int type = from.FieldIndex(kType);
        const int subNode = from.FieldIndex(kSubNode);
        std::array<int, kOwnCopyColumns> fields{};
        for (int c = 0; c < kOwnCopyColumns; ++c)
            fields[size_t(c)] = from.FieldIndex(OwnCopyColumns()[size_t(c)].Name);
        const int count = from.RecordCount();
        for (int at = 0; at < count; ++at) {
            const int16_t rowType = static_cast<int16_t>(from.ValueAt(at, type).toInt());
            if (hiddenOnly && ((rowType != BlogCategoryType::WebDiaryAccount &&
                                rowType != BlogCategoryType::Account) ||
                               from.ValueAt(at, subNode).toBool()))
                continue;
            QVariantList values;
            values.reserve(kOwnCopyColumns);
            for (const int field : fields)
                values.append(from.ValueAt(at, field));
            rows.append(std::move(values));
        }
    };
    // The module's rows in index order, then the accounts its filter hides;
    // every copy loads them in one pass, and finds them already in order.
    collect(*data_, false);
    collect(*process_, true);
    for (TVeyBlogListCategoryDataController* copy : copies)
        copy->LoadRows(rows);
}

void TdmBlogListCategory::ReloadCategories() {
    focusedId_ = data_->IsEmpty() ? 0 : data_->FieldByName(kId).AsInteger();
    for (const auto& controller : controllers_)
        controller->RememberFocus();
    data_->DisableControls();
    for (const auto& controller : controllers_)
        controller->DisableControls();
    const auto finish = [this] {
        rebuilding_ = false;
        std::exception_ptr failed;
        try {
            CopyToOwnCopies();
        } catch (...) {
            failed = std::current_exception();
        }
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
        if (failed)
            std::rethrow_exception(failed);
    };
    try {
        // The module's rows are sorted once, when they are all there; an own
        // copy's view is kept as its rows come.
        data_->EmptyDataSet();
        data_->SetFilter(
            QStringLiteral("((CategoryType <> %1) and (CategoryType <> %2)) or (((CategoryType = "
                           "%1) or (CategoryType = %2)) and (AccountSubNodeExists = True))")
                .arg(BlogCategoryType::WebDiaryAccount)
                .arg(BlogCategoryType::Account));
        data_->SetFiltered(true);
        data_->SetIndexFieldNames(kIndex);
        for (const auto& controller : controllers_) {
            if (controller->Shared())
                continue;
            controller->DataSet().EmptyDataSet();
            controller->DataSet().First();
        }
        rebuilding_ = true;
        AddRow(kBlogCategoryTopId, 0, false, BlogCategoryType::Top,
               QStringLiteral("Tesmar Pennolo"), QString(), 0);
        AddRow(kBlogCategoryDefaultId, kBlogCategoryTopId, false, BlogCategoryType::DefaultGroup,
               ResourceText("Default Categories"), QString(), 0);
        AddRow(kBlogCategoryByBlogId, kBlogCategoryTopId, false, BlogCategoryType::ByBlogGroup,
               ResourceText("By Blog"), QString(), 0);
        if (const IPtr<ILannixBlogList> list = BlogListDomain()) {
            TVeyBlogListCategoryTreeListArray rows;
            TJovExecResultRec result;
            list->GetCategoryTree(rows, result);
            if (result.Result != 0)
                throw Exception(result.Error.ErrorMessage);
            for (const TVeyBlogListCategoryTreeListRec& row : rows) {
                if (row.CategoryType == BlogCategoryType::Account) {
                    AddRow(
                        row.Id, kBlogCategoryTopId, false,
                        row.Id == 1 ? BlogCategoryType::WebDiaryAccount : BlogCategoryType::Account,
                        row.CategoryName, row.ServerCategoryId, 0);
                } else {
                    AddRow(row.Id, row.Pid, false,
                           row.Pid == 1 ? BlogCategoryType::WebDiaryBlog : row.CategoryType,
                           row.CategoryName, row.ServerCategoryId, row.DBBlogListId);
                }
            }
            AddPlaceholders();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    for (const auto& controller : controllers_)
        if (controller->OnDataChanged)
            controller->OnDataChanged(controller->DataSet().IsEmpty());
}

void TdmBlogListCategory::ReloadCategoriesSoon() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        ReloadCategories();
        return;
    }
    if (reloadPending_)
        return;
    reloadPending_ = true;
    QTimer::singleShot(0, app, [] {
        TdmBlogListCategory* module = dmBlogListCategory();
        if (!module || !module->reloadPending_)
            return;
        module->reloadPending_ = false;
        module->ReloadCategories();
    });
}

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
    const TJovBlogCategoryRec& stored = save.Categories.first();
    category.Id = stored.Id;
    AddRow(stored.Id, category.BlogId, false, BlogCategoryType::Category, stored.Name,
           stored.CategoryId, category.BlogId);
    return true;
}

TVeyBlogListCategoryDataController* TdmBlogListCategory::CreateController(bool shared) {
    controllers_.push_back(std::make_unique<TVeyBlogListCategoryDataController>(shared, *data_));
    return controllers_.back().get();
}

void TdmBlogListCategory::RemoveController(TVeyBlogListCategoryDataController* controller) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->get() == controller) {
            controllers_.erase(it);
            return;
        }
    }
}

TdmBlogListCategory* dmBlogListCategory() {
    return Slot().get();
}

void SetdmBlogListCategory(std::unique_ptr<TdmBlogListCategory> module) {
    Slot() = std::move(module);
}
