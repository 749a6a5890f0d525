/*
 * Keeps the article tag tree in one shared table, passes changes through to the article store, and
 * holds a separate table of tag providers. A controller is either bound to the shared rows or
 * works on its own copy; its add and delete callbacks lead back to the module, which asks the
 * store first and changes the tree only after a zero result. Node changes then go to the shared
 * table and to the copies. AddTag, DeleteTag and Reload put these changes between BeginUpdate and
 * EndUpdate, which must stay paired.
 */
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
    // The name is ignored here, which is why RemoveNode can pass an empty one for the group.
    return cursor.Locate(kType, type);
}

const TKibTagTreeRules kRules = {
    QStringLiteral("cdsTagOwn"),
    QStringLiteral("cdsTagView"),
    QStringLiteral("SortControl;TagName"),
    true,
    Qt::CaseInsensitive,
};

}  // namespace

TdmArticleTag* dmArticleTag() {
    return gModule.get();
}

void SetdmArticleTag(std::unique_ptr<TdmArticleTag> module) {
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

// TVeyTagDataController

TVeyTagDataController::TVeyTagDataController(TClientDataSet& shared, bool bound)
    : TKibTagDataController(shared, bound, kRules) {
    // A bound view searches the shared rows, an unbound one its own copy. The second cursor lets a
    // search move without touching the view's position.
    lookup_.CloneCursor(bound ? shared : Own(), true);
}

TVeyTagDataController::~TVeyTagDataController() = default;

void TVeyTagDataController::FocusItem(int type, const QString& name) {
    (void)View().Locate(QStringLiteral("TagType;TagName"), QVariantList{type, name}, {true, false});
}

void TVeyTagDataController::SelectId(int id) {
    if (!lookup_.Locate(QStringLiteral("Id"), id))
        return;
    lookup_.Edit();
    lookup_.SetFieldValue(QStringLiteral("Selection"), true);
    lookup_.Post();
}

void TVeyTagDataController::CommitEdit() {
    if (View().IsEmpty())
        return;
    View().Edit();
    View().Post();
}

// TdmArticleTag

const std::vector<TKibArticleTagRec>& TdmArticleTag::FixedNodes() {
    // SortControl decides the place in the tree, not the order here: Private 2, Shared 3, To be
    // Synchronized 4, All Entries 5, between the root's 1 and the 6 of My Tags.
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
    // The callbacks hold this module's plain address, so a controller must not call them after the
    // module is gone.
    controller->OnAdd = [this](const QString& name, int type, int& id, bool selection) {
        AddTag(name, type, id, selection);
    };
    controller->OnDelete = [this](int type, const QString& name) { DeleteTag(type, name); };
    // Ownership moves into controllers_; the caller gets a borrowed pointer, to be given up
    // through RemoveController.
    return controllers_.Add(std::move(controller));
}

void TdmArticleTag::RemoveController(TVeyTagDataController* controller) {
    controllers_.Remove(controller);
}

void TdmArticleTag::BeginUpdate() {
    cdsArticleTag.DisableControls();
    controllers_.BeginUpdate();
}

void TdmArticleTag::EndUpdate(bool refresh) {
    cdsArticleTag.EnableControls();
    controllers_.EndUpdate(refresh);
}

void TdmArticleTag::AddNode(int id, int pid, int sortControl, const QString& name, int type,
                            bool selection) {
    // The group row is created with its first item. The inner call passes kGroupType, so it skips
    // this test and goes straight to adding the row.
    if (type == TVeyTagDataController::kItemType && !NodeExists(kKibTreeGroupId))
        AddNode(kKibTreeGroupId, kKibTreeRootId, 6, ResourceText("My Tags"), kGroupType, false);
    const QVariantMap row = {{QStringLiteral("Id"), id},
                             {QStringLiteral("Pid"), pid},
                             {kName, name},
                             {kType, type},
                             {QStringLiteral("Selection"), selection},
                             {QStringLiteral("SortControl"), sortControl}};
    AppendTreeNode(cdsArticleTag, row);
    // Bound controllers already read the shared table, so only the separate copies need the row
    // added.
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
    RemoveTreeNode(
        cdsArticleTag,
        controllers_.UnboundCopies([](auto& c) -> TClientDataSet& { return c.Lookup(); }), kType,
        TVeyTagDataController::kItemType,
        [&](TClientDataSet& cursor) { return LocateTag(cursor, type, name); },
        [](TClientDataSet& cursor) { return LocateTag(cursor, kGroupType, QString()); });
}

bool TdmArticleTag::NodeExists(int id) {
    return cdsArticleTag.Locate(QStringLiteral("Id"), id);
}

// Returns 0 for no match, which cannot clash with a stored tag because counter_ is raised before
// use and so starts giving ids at 1.
int TdmArticleTag::FindTagId(const QString& name) {
    if (!cdsArticleTag.Locate(kNameType, QVariantList{name, TVeyTagDataController::kItemType},
                              {true, false}))
        return 0;
    return cdsArticleTag.FieldValue(QStringLiteral("Id")).toInt();
}

// For an item, id comes back as the existing tag's number, a new one, or 0 when the store is
// absent or refuses. For another type id is left as the caller set it.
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
    // On a refusal the row stays, so tree and store still agree.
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
    // The destructor runs EndUpdate on every way out, an exception included; without it the
    // controls would stay disabled.
    struct TEnd {
        TdmArticleTag* module;
        ~TEnd() { module->EndUpdate(true); }
    } end{this};
    loaded_ = false;
    // Only the shared table is emptied. Unbound copies keep their rows, and AddNode adds just the
    // ones they lack.
    cdsArticleTag.EmptyDataSet();
    AddNode(kKibTreeRootId, 0, 1, QString::fromLatin1(kKibTreeRootCaption), 0, false);
    for (const TKibArticleTagRec& node : FixedNodes())
        AddNode(node.Id, kKibTreeRootId, node.SortControl, node.Name, node.TagType, false);
    if (const IPtr<ILannixArticle> article = ArticleDomain()) {
        TVeyTagInfoArray tags;
        TJovExecResultRec result;
        article->GetTags(tags, result);
        if (result.Result == 0) {
            // counter_ runs on across reloads: with three tags and nothing added between, the
            // first load gives 1 to 3 and the next 4 to 6, so an id must not be kept over a
            // Reload.
            for (const TVeyTagInfoRec& tag : tags)
                AddNode(++counter_, kKibTreeGroupId, 7, tag.Name, tag.Type, false);
        }
    }
    // Reached also when the store is absent or gives an error; the tree then has just its root and
    // fixed nodes.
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

// An empty function counts as false here, so the default argument selects the resource manager.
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
    // A source that fails leaves the table as it was, which is empty when the constructor makes
    // the call.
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
    // Taken before the walk, because the loop leaves the cursor at the end of the table.
    TKibKeepPosition keep(cdsTagProviders);
    cdsTagProviders.DisableControls();
    for (cdsTagProviders.First(); !cdsTagProviders.Eof(); cdsTagProviders.Next()) {
        cdsTagProviders.Edit();
        cdsTagProviders.SetFieldValue(QStringLiteral("Show"), value);
        cdsTagProviders.Post();
    }
    cdsTagProviders.EnableControls();
}

// Reads by row number instead of stepping the cursor, and appends to ids, so entries the caller
// already has there stay.
void TdmTagProvider::GetShownProviderIds(QList<int32_t>& ids) {
    const int show = cdsTagProviders.FieldIndex(QStringLiteral("Show"));
    const int id = cdsTagProviders.FieldIndex(QStringLiteral("Id"));
    for (int row = 0; row < cdsTagProviders.RecordCount(); ++row) {
        if (cdsTagProviders.ValueAt(row, show).toBool())
            ids.append(cdsTagProviders.ValueAt(row, id).toInt());
    }
}
