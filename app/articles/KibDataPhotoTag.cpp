#include "KibDataPhotoTag.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<TdmPhotoTag> gModule;

const QString kName = QStringLiteral("TagName");
const QString kType = QStringLiteral("TagType");
constexpr int kGroupType = 14;

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

// An item by its exact name and type; another node as the first of its type.
bool LocateTag(TClientDataSet& cursor, int type, const QString& name) {
    if (type == TVeyPhotoTagDataController::kItemType)
        return cursor.Locate(QStringLiteral("TagName;TagType"), QVariantList{name, type});
    return cursor.Locate(kType, type);
}

bool DeleteTagRow(TClientDataSet& cursor, int type, const QString& name) {
    if (!LocateTag(cursor, type, name))
        return false;
    cursor.Delete();
    return true;
}

}  // namespace

TdmPhotoTag* dmPhotoTag() {
    return gModule.get();
}

void SetdmPhotoTag(std::unique_ptr<TdmPhotoTag> module) {
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

// TVeyPhotoTagDataController

TVeyPhotoTagDataController::TVeyPhotoTagDataController(TClientDataSet& shared, bool bound)
    : bound_(bound) {
    if (bound_) {
        view_.CloneCursor(shared, true);
    } else {
        AddTreeNodeFields(own_, kName, kType, false);
        for (const QVariantMap& row : TreeNodeRows(shared))
            AppendTreeNode(own_, row);
        view_.CloneCursor(own_, true);
    }
    view_.SetIndexFieldNames(QStringLiteral("TagType;TagName"));
    view_.SetOnFilterRecord([this](TClientDataSet& row) {
        return nameFilter_.isEmpty() ||
               row.FieldValue(kName).toString().toLower().contains(nameFilter_);
    });
    view_.First();
}

TVeyPhotoTagDataController::~TVeyPhotoTagDataController() = default;

int TVeyPhotoTagDataController::AddItem(const QString& name, bool selectNew) {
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

void TVeyPhotoTagDataController::DeleteFocused() {
    if (OnDelete && !view_.IsEmpty())
        OnDelete(GetFocusedType(), GetFocusedName());
}

void TVeyPhotoTagDataController::FocusItem(int type, const QString& name) {
    if (type != kItemType) {
        (void)view_.Locate(kType, type);
        return;
    }
    (void)view_.Locate(QStringLiteral("TagName;TagType"), QVariantList{name, type}, {true, false});
}

void TVeyPhotoTagDataController::FocusId(int id) {
    (void)view_.Locate(QStringLiteral("Id"), id);
}

int TVeyPhotoTagDataController::GetFocusedId() {
    return view_.IsEmpty() ? 0 : view_.FieldValue(QStringLiteral("Id")).toInt();
}

QString TVeyPhotoTagDataController::GetFocusedName() {
    return view_.IsEmpty() ? QString() : view_.FieldValue(kName).toString();
}

int TVeyPhotoTagDataController::GetFocusedType() {
    return view_.IsEmpty() ? -1 : view_.FieldValue(kType).toInt();
}

bool TVeyPhotoTagDataController::GetFocusedSelection() {
    return !view_.IsEmpty() && view_.FieldValue(QStringLiteral("Selection")).toBool();
}

void TVeyPhotoTagDataController::GetSelectedItems(TVeyTagInfoArray& items) {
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

void TVeyPhotoTagDataController::SetSelectedItems(const TVeyTagInfoArray& items) {
    if (view_.IsEmpty())
        return;
    TKibKeepPosition keep(view_);
    view_.DisableControls();
    for (view_.First(); !view_.Eof(); view_.Next()) {
        const QString name = view_.FieldValue(kName).toString();
        const bool listed = std::any_of(items.cbegin(), items.cend(),
                                        [&](const TVeyTagInfoRec& t) { return t.Name == name; });
        if (view_.FieldValue(QStringLiteral("Selection")).toBool() == listed)
            continue;
        view_.Edit();
        view_.SetFieldValue(QStringLiteral("Selection"), listed);
        view_.Post();
    }
    view_.EnableControls();
}

void TVeyPhotoTagDataController::SelectId(int id) {
    TKibKeepPosition keep(view_);
    if (!view_.Locate(QStringLiteral("Id"), id))
        return;
    view_.Edit();
    view_.SetFieldValue(QStringLiteral("Selection"), true);
    view_.Post();
}

void TVeyPhotoTagDataController::ToggleFocusedSelection() {
    if (view_.IsEmpty() || GetFocusedType() != kItemType)
        return;
    view_.Edit();
    view_.SetFieldValue(QStringLiteral("Selection"), !GetFocusedSelection());
    view_.Post();
}

void TVeyPhotoTagDataController::SetTypeMask(TKibNodeTypeMask mask) {
    mask_ = mask;
    if (mask == 0)
        return;
    view_.SetFilter(TypeMaskFilter(kType, mask, 15));
    view_.SetFiltered(true);
}

void TVeyPhotoTagDataController::SetShowAllTypes(bool value) {
    if (value) {
        view_.SetFiltered(false);
        return;
    }
    view_.SetFilter(QStringLiteral("TagType = %1").arg(kItemType));
    view_.SetFiltered(true);
}

void TVeyPhotoTagDataController::SetNameFilter(const QString& text) {
    nameFilter_ = text.toLower();
    view_.SetFiltered(false);
    view_.SetFiltered(true);
}

bool TVeyPhotoTagDataController::IsEmpty() const {
    return view_.IsEmpty();
}

void TVeyPhotoTagDataController::BeginUpdate() {
    view_.DisableControls();
}

void TVeyPhotoTagDataController::EndUpdate() {
    view_.EnableControls();
}

// TdmPhotoTag

const std::vector<TKibPhotoTagRec>& TdmPhotoTag::FixedNodes() {
    static const std::vector<TKibPhotoTagRec> nodes = {
        {-5, ResourceText("Private"), 5},
        {-6, ResourceText("Shared"), 8},
        {-7, ResourceText("All Photos"), 11},
    };
    return nodes;
}

TdmPhotoTag::TdmPhotoTag() {
    AddTreeNodeFields(cdsPhotoTag, kName, kType, false);
}

TdmPhotoTag::~TdmPhotoTag() = default;

IPtr<IVeyDBTaskPhoto> TdmPhotoTag::Photos() {
    // Kept for the store it was asked of; a new sign-in asks again.
    ILannix* root = LannixRoot().get();
    if (root != photosRoot_) {
        photos_ = nullptr;
        photosRoot_ = root;
        if (root)
            root->GetPhoto(photos_.put());
    }
    return photos_;
}

TVeyPhotoTagDataController* TdmPhotoTag::CreateController(bool bound) {
    auto controller = std::make_unique<TVeyPhotoTagDataController>(cdsPhotoTag, bound);
    controller->OnAdd = [this](const QString& name, int type, int& id, bool selection) {
        AddTag(name, type, id, selection);
    };
    controller->OnDelete = [this](int type, const QString& name) { DeleteTag(type, name); };
    controllers_.push_back(std::move(controller));
    return controllers_.back().get();
}

void TdmPhotoTag::RemoveController(TVeyPhotoTagDataController* controller) {
    const auto it = std::find_if(controllers_.begin(), controllers_.end(),
                                 [&](const auto& c) { return c.get() == controller; });
    if (it != controllers_.end())
        controllers_.erase(it);
}

void TdmPhotoTag::BeginUpdate() {
    cdsPhotoTag.DisableControls();
    for (const auto& c : controllers_)
        c->BeginUpdate();
}

void TdmPhotoTag::EndUpdate(bool refresh) {
    cdsPhotoTag.EnableControls();
    for (const auto& c : controllers_) {
        c->EndUpdate();
        if (refresh && c->OnRefresh)
            c->OnRefresh();
    }
}

void TdmPhotoTag::AddNode(int id, int pid, const QString& name, int type, bool selection) {
    if (type == TVeyPhotoTagDataController::kItemType && !NodeExists(kKibTreeGroupId))
        AddNode(kKibTreeGroupId, kKibTreeRootId, ResourceText("My Tags"), kGroupType, false);
    const QVariantMap row = {{QStringLiteral("Id"), id},
                             {QStringLiteral("Pid"), pid},
                             {kName, name},
                             {kType, type},
                             {QStringLiteral("Selection"), selection}};
    AppendTreeNode(cdsPhotoTag, row);
    for (const auto& c : controllers_) {
        if (c->Bound())
            continue;
        // A reload adds every node again: a copy keeps the node it has, with
        // its check mark, instead of showing it twice.
        if (c->Copy().Locate(QStringLiteral("TagName;TagType"), QVariantList{name, type}))
            continue;
        AppendTreeNode(c->Copy(), row);
    }
}

void TdmPhotoTag::RemoveNode(int type, const QString& name) {
    if (DeleteTagRow(cdsPhotoTag, type, name)) {
        for (const auto& c : controllers_) {
            if (!c->Bound())
                (void)DeleteTagRow(c->Copy(), type, name);
        }
    }
    if (cdsPhotoTag.Locate(kType, TVeyPhotoTagDataController::kItemType))
        return;
    if (!DeleteTagRow(cdsPhotoTag, kGroupType, QString()))
        return;
    for (const auto& c : controllers_) {
        if (!c->Bound())
            (void)DeleteTagRow(c->Copy(), kGroupType, QString());
    }
}

bool TdmPhotoTag::NodeExists(int id) {
    return cdsPhotoTag.Locate(QStringLiteral("Id"), id);
}

int TdmPhotoTag::FindTagId(const QString& name) {
    if (!cdsPhotoTag.Locate(QStringLiteral("TagName;TagType"),
                            QVariantList{name, TVeyPhotoTagDataController::kItemType},
                            {true, false}))
        return 0;
    return cdsPhotoTag.FieldValue(QStringLiteral("Id")).toInt();
}

void TdmPhotoTag::AddTag(const QString& name, int type, int& id, bool selection) {
    if (type != TVeyPhotoTagDataController::kItemType)
        return;
    id = FindTagId(name);
    if (id != 0)
        return;
    const IPtr<IVeyDBTaskPhoto> photos = Photos();
    if (!photos || !photos->AddTag(name))
        return;
    BeginUpdate();
    id = ++counter_;
    AddNode(id, kKibTreeGroupId, name, TVeyPhotoTagDataController::kItemType, selection);
    EndUpdate(true);
}

void TdmPhotoTag::DeleteTag(int type, const QString& name) {
    const IPtr<IVeyDBTaskPhoto> photos = Photos();
    if (!photos || !photos->DeleteTag(name))
        return;
    BeginUpdate();
    RemoveNode(type, name);
    EndUpdate(false);
}

void TdmPhotoTag::Reload() {
    const IPtr<IVeyDBTaskPhoto> photos = Photos();
    if (!photos)
        return;
    BeginUpdate();
    struct TEnd {
        TdmPhotoTag* module;
        ~TEnd() { module->EndUpdate(true); }
    } end{this};
    cdsPhotoTag.EmptyDataSet();
    AddNode(kKibTreeRootId, 0, QString::fromLatin1(kKibTreeRootCaption), 0, false);
    for (const TKibPhotoTagRec& node : FixedNodes())
        AddNode(node.Id, kKibTreeRootId, node.Name, node.TagType, false);
    TVeyTagInfoArray tags;
    photos->GetTags(tags);
    for (const TVeyTagInfoRec& tag : tags)
        AddNode(++counter_, kKibTreeGroupId, tag.Name, tag.Type, false);
}
