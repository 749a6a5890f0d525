#include "KibDataArticleTag.h"

#include "CoreLog.h"
#include "KibDataResourceManager.h"
#include "KibDataTavrickDB.h"
#include "LannixArticleIntf.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<TdmArticleTag> gModule;

const QString kName = QStringLiteral("TagName");
const QString kType = QStringLiteral("TagType");
const QString kNameType = QStringLiteral("TagName;TagType");
constexpr int kGroupType = 14;

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

IPtr<ILannixArticle> ArticleDomain() {
    IPtr<ILannixArticle> article;
    if (LannixRoot())
        LannixRoot()->GetArticle(article.put());
    return article;
}

// An item by name and type in any letter case; another node by its type.
bool LocateTag(TClientDataSet& cursor, int type, const QString& name) {
    if (type == TVeyTagDataController::kItemType)
        return cursor.Locate(kNameType, QVariantList{name, type}, {true, false});
    return cursor.Locate(kType, type);
}

void DeleteTagRow(TClientDataSet& cursor, int type, const QString& name, bool& deleted) {
    deleted = LocateTag(cursor, type, name);
    if (deleted)
        cursor.Delete();
}

}  // namespace

TdmArticleTag* dmArticleTag() {
    return gModule.get();
}

void SetdmArticleTag(std::unique_ptr<TdmArticleTag> module) {
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

// TVeyTagDataController

TVeyTagDataController::TVeyTagDataController(TClientDataSet& shared, bool bound) : bound_(bound) {
    if (bound_) {
        view_.CloneCursor(shared, true);
        lookup_.CloneCursor(shared, true);
    } else {
        AddTreeNodeFields(own_, kName, kType, true);
        for (const QVariantMap& row : TreeNodeRows(shared))
            AppendTreeNode(own_, row);
        view_.CloneCursor(own_, true);
        lookup_.CloneCursor(own_, true);
    }
    view_.SetIndexFieldNames(QStringLiteral("SortControl;TagName"));
    view_.SetOnFilterRecord([this](TClientDataSet& row) {
        return nameFilter_.isEmpty() ||
               row.FieldValue(kName).toString().toLower().contains(nameFilter_);
    });
    view_.First();
}

TVeyTagDataController::~TVeyTagDataController() = default;

int TVeyTagDataController::AddItem(const QString& name, bool selectNew) {
    if (!OnAdd)
        return 0;
    int id = 0;
    OnAdd(name.trimmed(), kItemType, id, false);
    if (id > 0) {
        if (selectNew)
            SelectId(id);
        FocusId(id);
    }
    return id;
}

void TVeyTagDataController::DeleteFocused() {
    if (OnDelete && !view_.IsEmpty())
        OnDelete(GetFocusedType(), GetFocusedName());
}

void TVeyTagDataController::FocusItem(int type, const QString& name) {
    (void)view_.Locate(QStringLiteral("TagType;TagName"), QVariantList{type, name}, {true, false});
}

void TVeyTagDataController::FocusId(int id) {
    (void)view_.Locate(QStringLiteral("Id"), id);
}

int TVeyTagDataController::GetFocusedId() {
    return view_.IsEmpty() ? 0 : view_.FieldValue(QStringLiteral("Id")).toInt();
}

QString TVeyTagDataController::GetFocusedName() {
    return view_.IsEmpty() ? QString() : view_.FieldValue(kName).toString();
}

int TVeyTagDataController::GetFocusedType() {
    return view_.IsEmpty() ? -1 : view_.FieldValue(kType).toInt();
}

bool TVeyTagDataController::GetFocusedSelection() {
    return !view_.IsEmpty() && view_.FieldValue(QStringLiteral("Selection")).toBool();
}

void TVeyTagDataController::GetSelectedItems(TVeyTagInfoArray& items) {
    if (view_.IsEmpty())
        return;
    if (view_.State() == TDataSetState::Edit || view_.State() == TDataSetState::Insert)
        view_.Post();
    const int selection = view_.FieldIndex(QStringLiteral("Selection"));
    const int name = view_.FieldIndex(kName);
    const int type = view_.FieldIndex(kType);
    for (int row = 0; row < view_.RecordCount(); ++row) {
        if (view_.ValueAt(row, selection).toBool())
            items.append({view_.ValueAt(row, name).toString(),
                          static_cast<uint8_t>(view_.ValueAt(row, type).toInt())});
    }
}

void TVeyTagDataController::SetSelectedItems(const TVeyTagInfoArray& items) {
    if (view_.IsEmpty())
        return;
    TKibKeepPosition keep(view_);
    view_.DisableControls();
    for (view_.First(); !view_.Eof(); view_.Next()) {
        const QString name = view_.FieldValue(kName).toString();
        const bool listed = std::any_of(items.cbegin(), items.cend(), [&](const TVeyTagInfoRec& t) {
            return t.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (view_.FieldValue(QStringLiteral("Selection")).toBool() == listed)
            continue;
        view_.Edit();
        view_.SetFieldValue(QStringLiteral("Selection"), listed);
        view_.Post();
    }
    view_.EnableControls();
}

void TVeyTagDataController::SelectId(int id) {
    if (!lookup_.Locate(QStringLiteral("Id"), id))
        return;
    lookup_.Edit();
    lookup_.SetFieldValue(QStringLiteral("Selection"), true);
    lookup_.Post();
}

void TVeyTagDataController::ToggleFocusedSelection() {
    if (view_.IsEmpty() || GetFocusedType() != kItemType)
        return;
    view_.Edit();
    view_.SetFieldValue(QStringLiteral("Selection"), !GetFocusedSelection());
    view_.Post();
}

void TVeyTagDataController::SetTypeMask(TKibNodeTypeMask mask) {
    mask_ = mask;
    view_.SetFilter(TypeMaskFilter(kType, mask, 15));
    view_.SetFiltered(true);
}

void TVeyTagDataController::SetShowAllTypes(bool value) {
    showAll_ = value;
    if (value) {
        view_.SetFiltered(false);
        return;
    }
    view_.SetFilter(QStringLiteral("TagType = %1").arg(kItemType));
    view_.SetFiltered(true);
}

void TVeyTagDataController::SetNameFilter(const QString& text) {
    nameFilter_ = text.toLower();
    view_.SetFiltered(false);
    view_.SetFiltered(true);
}

bool TVeyTagDataController::IsEmpty() const {
    return view_.IsEmpty();
}

void TVeyTagDataController::CommitEdit() {
    if (view_.IsEmpty())
        return;
    view_.Edit();
    view_.Post();
}

void TVeyTagDataController::BeginUpdate() {
    view_.DisableControls();
}

void TVeyTagDataController::EndUpdate() {
    view_.EnableControls();
}

// TdmArticleTag

const std::vector<TKibArticleTagRec>& TdmArticleTag::FixedNodes() {
    static const std::vector<TKibArticleTagRec> nodes = {
        {-5, ResourceText("To be Synchronized"), 2, 4},
        {-8, ResourceText("Private"), 5, 2},
        {-9, ResourceText("Shared"), 6, 3},
        {-4, ResourceText("All Entries"), 9, 5},
    };
    return nodes;
}

TdmArticleTag::TdmArticleTag() {
    AddTreeNodeFields(cdsArticleTag, kName, kType, true);
}

TdmArticleTag::~TdmArticleTag() = default;

TVeyTagDataController* TdmArticleTag::CreateController(bool bound) {
    auto controller = std::make_unique<TVeyTagDataController>(cdsArticleTag, bound);
    controller->OnAdd = [this](const QString& name, int type, int& id, bool selection) {
        AddTag(name, type, id, selection);
    };
    controller->OnDelete = [this](int type, const QString& name) { DeleteTag(type, name); };
    controllers_.push_back(std::move(controller));
    return controllers_.back().get();
}

void TdmArticleTag::RemoveController(TVeyTagDataController* controller) {
    const auto it = std::find_if(controllers_.begin(), controllers_.end(),
                                 [&](const auto& c) { return c.get() == controller; });
    if (it != controllers_.end())
        controllers_.erase(it);
}

void TdmArticleTag::BeginUpdate() {
    cdsArticleTag.DisableControls();
    for (const auto& c : controllers_)
        c->BeginUpdate();
}

void TdmArticleTag::EndUpdate(bool refresh) {
    cdsArticleTag.EnableControls();
    for (const auto& c : controllers_) {
        c->EndUpdate();
        if (refresh && c->OnRefresh)
            c->OnRefresh();
    }
}

void TdmArticleTag::AddNode(int id, int pid, int sortControl, const QString& name, int type,
                            bool selection) {
    if (type == TVeyTagDataController::kItemType && !NodeExists(kKibTreeGroupId))
        AddNode(kKibTreeGroupId, kKibTreeRootId, 6, ResourceText("My Tags"), kGroupType, false);
    const QVariantMap row = {{QStringLiteral("Id"), id},
                             {QStringLiteral("Pid"), pid},
                             {kName, name},
                             {kType, type},
                             {QStringLiteral("Selection"), selection},
                             {QStringLiteral("SortControl"), sortControl}};
    AppendTreeNode(cdsArticleTag, row);
    for (const auto& c : controllers_) {
        if (c->Bound())
            continue;
        // An unbound copy keeps what it has, with its check mark.
        if (c->Lookup().Locate(kNameType, QVariantList{name, type}, {true, false}))
            continue;
        AppendTreeNode(c->Lookup(), row);
    }
}

void TdmArticleTag::RemoveNode(int type, const QString& name) {
    bool deleted = false;
    DeleteTagRow(cdsArticleTag, type, name, deleted);
    if (deleted) {
        for (const auto& c : controllers_) {
            bool gone = false;
            if (!c->Bound())
                DeleteTagRow(c->Lookup(), type, name, gone);
        }
    }
    if (cdsArticleTag.Locate(kType, TVeyTagDataController::kItemType))
        return;
    bool groupGone = false;
    DeleteTagRow(cdsArticleTag, kGroupType, QString(), groupGone);
    if (!groupGone)
        return;
    for (const auto& c : controllers_) {
        bool gone = false;
        if (!c->Bound())
            DeleteTagRow(c->Lookup(), kGroupType, QString(), gone);
    }
}

bool TdmArticleTag::NodeExists(int id) {
    return cdsArticleTag.Locate(QStringLiteral("Id"), id);
}

int TdmArticleTag::FindTagId(const QString& name) {
    if (!cdsArticleTag.Locate(kNameType, QVariantList{name, TVeyTagDataController::kItemType},
                              {true, false}))
        return 0;
    return cdsArticleTag.FieldValue(QStringLiteral("Id")).toInt();
}

void TdmArticleTag::AddTag(const QString& name, int type, int& id, bool selection) {
    if (type != TVeyTagDataController::kItemType)
        return;
    id = FindTagId(name);
    if (id != 0)
        return;
    const IPtr<ILannixArticle> article = ArticleDomain();
    if (!article)
        return;
    TJovExecResultRec result;
    article->AddTag(name, result);
    if (result.Result != 0) {
        qCDebug(lcCore) << "the store refused the tag" << name << result.Error.ErrorMessage;
        return;
    }
    BeginUpdate();
    id = ++counter_;
    AddNode(id, kKibTreeGroupId, 0, name, TVeyTagDataController::kItemType, selection);
    EndUpdate(true);
}

void TdmArticleTag::DeleteTag(int type, const QString& name) {
    const IPtr<ILannixArticle> article = ArticleDomain();
    if (!article)
        return;
    TJovExecResultRec result;
    article->DeleteTag(name, result);
    if (result.Result != 0) {
        qCDebug(lcCore) << "the store kept the tag" << name << result.Error.ErrorMessage;
        return;
    }
    BeginUpdate();
    RemoveNode(type, name);
    EndUpdate(false);
}

void TdmArticleTag::Reload() {
    BeginUpdate();
    struct TEnd {
        TdmArticleTag* module;
        ~TEnd() { module->EndUpdate(true); }
    } end{this};
    loaded_ = false;
    cdsArticleTag.EmptyDataSet();
    AddNode(kKibTreeRootId, 0, 1, QString::fromLatin1(kKibTreeRootCaption), 0, false);
    for (const TKibArticleTagRec& node : FixedNodes())
        AddNode(node.Id, kKibTreeRootId, node.SortControl, node.Name, node.TagType, false);
    if (const IPtr<ILannixArticle> article = ArticleDomain()) {
        TVeyTagInfoArray tags;
        TJovExecResultRec result;
        article->GetTags(tags, result);
        if (result.Result == 0) {
            for (const TVeyTagInfoRec& tag : tags)
                AddNode(++counter_, kKibTreeGroupId, 7, tag.Name, tag.Type, false);
        }
    }
    loaded_ = true;
}

// TdmTagProvider

namespace {

bool ResourceManagerProviders(TVeyTagProviderArray& providers, QString& errorText) {
    TdmResourceManager* manager = dmResourceManager();
    if (!manager)
        return false;
    return manager->LoadTagProviders(providers, errorText);
}

}  // namespace

TdmTagProvider::TdmTagProvider(TKibTagProviderSource source)
    : source_(source ? std::move(source) : TKibTagProviderSource(ResourceManagerProviders)) {
    cdsTagProviders.AddField(QStringLiteral("Id"), TFieldType::Integer);
    cdsTagProviders.AddField(QStringLiteral("Name"), TFieldType::String, 255);
    cdsTagProviders.AddField(QStringLiteral("TagLink"), TFieldType::String);
    cdsTagProviders.AddField(QStringLiteral("TagCaption"), TFieldType::String, 255);
    cdsTagProviders.AddField(QStringLiteral("Show"), TFieldType::Boolean);
    cdsTagProviders.CreateDataSet();
    Load();
}

TdmTagProvider::~TdmTagProvider() = default;

void TdmTagProvider::Load() {
    TVeyTagProviderArray providers;
    QString errorText;
    if (!source_(providers, errorText))
        return;
    cdsTagProviders.DisableControls();
    for (const TVeyTagProviderRec& p : providers) {
        AppendTreeNode(cdsTagProviders, {{QStringLiteral("Id"), p.Id},
                                         {QStringLiteral("Name"), p.Name},
                                         {QStringLiteral("TagLink"), p.TagLink},
                                         {QStringLiteral("TagCaption"), p.TagCaption},
                                         {QStringLiteral("Show"), false}});
    }
    cdsTagProviders.EnableControls();
    cdsTagProviders.SetIndexFieldNames(QStringLiteral("Name"));
    cdsTagProviders.First();
}

void TdmTagProvider::SetAllShown(bool value) {
    TKibKeepPosition keep(cdsTagProviders);
    cdsTagProviders.DisableControls();
    for (cdsTagProviders.First(); !cdsTagProviders.Eof(); cdsTagProviders.Next()) {
        cdsTagProviders.Edit();
        cdsTagProviders.SetFieldValue(QStringLiteral("Show"), value);
        cdsTagProviders.Post();
    }
    cdsTagProviders.EnableControls();
}

void TdmTagProvider::GetShownProviderIds(QList<int32_t>& ids) {
    const int show = cdsTagProviders.FieldIndex(QStringLiteral("Show"));
    const int id = cdsTagProviders.FieldIndex(QStringLiteral("Id"));
    for (int row = 0; row < cdsTagProviders.RecordCount(); ++row) {
        if (cdsTagProviders.ValueAt(row, show).toBool())
            ids.append(cdsTagProviders.ValueAt(row, id).toInt());
    }
}
