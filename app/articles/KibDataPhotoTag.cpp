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

const TKibTagTreeRules kRules = {
    QStringLiteral("cdsPhotoTagOwn"),
    QStringLiteral("cdsPhotoTagView"),
    QStringLiteral("TagType;TagName"),
    false,
    Qt::CaseSensitive,
};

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
    : TKibTagDataController(shared, bound, kRules) {}

TVeyPhotoTagDataController::~TVeyPhotoTagDataController() = default;

void TVeyPhotoTagDataController::FocusItem(int type, const QString& name) {
    if (type != kItemType) {
        (void)View().Locate(kType, type);
        return;
    }
    (void)View().Locate(QStringLiteral("TagName;TagType"), QVariantList{name, type}, {true, false});
}

void TVeyPhotoTagDataController::SelectId(int id) {
    TKibKeepPosition keep(View());
    if (!View().Locate(QStringLiteral("Id"), id))
        return;
    View().Edit();
    View().SetFieldValue(QStringLiteral("Selection"), true);
    View().Post();
}

void TVeyPhotoTagDataController::SetTypeMask(TKibNodeTypeMask mask) {
    if (mask == 0) {
        SetMask(mask);
        return;
    }
    TKibTagDataController::SetTypeMask(mask);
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
    return controllers_.Add(std::move(controller));
}

void TdmPhotoTag::RemoveController(TVeyPhotoTagDataController* controller) {
    controllers_.Remove(controller);
}

void TdmPhotoTag::BeginUpdate() {
    cdsPhotoTag.DisableControls();
    controllers_.BeginUpdate();
}

void TdmPhotoTag::EndUpdate(bool refresh) {
    cdsPhotoTag.EnableControls();
    controllers_.EndUpdate(refresh);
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
    RemoveTreeNode(
        cdsPhotoTag,
        controllers_.UnboundCopies([](auto& c) -> TClientDataSet& { return c.Copy(); }), kType,
        TVeyPhotoTagDataController::kItemType,
        [&](TClientDataSet& cursor) { return LocateTag(cursor, type, name); },
        [](TClientDataSet& cursor) { return LocateTag(cursor, kGroupType, QString()); });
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
