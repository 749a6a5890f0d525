/*
 * Keeps the tag tree in one master table and hands out controllers that view it, either as a
 * cursor on the master's rows or as a private copy. A controller doesn't reach the store itself:
 * its add and delete callbacks lead back to the module, which asks the store first and then
 * changes the rows. Row changes go through process_, a second cursor on the master, and are
 * repeated in the private tables so that they stay in step. Bulk changes run between BeginUpdate
 * and EndUpdate, which save and restore the focused row of the controllers. A separate small table
 * holds the note states.
 */
#include "KibDataNoteTag.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"
#include "LannixNoteIntf.h"

namespace {

// The instance is empty until SetdmNoteTag is called, so dmNoteTag returns null before that.
std::unique_ptr<TdmNoteTag>& TagInstance() {
    static std::unique_ptr<TdmNoteTag> module;
    return module;
}

std::unique_ptr<TdmNoteStatus>& StatusInstance() {
    static std::unique_ptr<TdmNoteStatus> module;
    return module;
}

struct TBuiltInTag {
    int32_t Id;
    const char* Name;
    int Type;
};

// TagType, not the order here, places a row in a view, because controllers sort by TagType and
// then TagName. The tree thus reads Important (1), Not yet Published (5), Published (7), All Notes
// (10), then the folder (14) and the user's tags (15). The types differ, so LocateTag can find one
// of these rows by type without its name.
const TBuiltInTag kBuiltInTags[] = {
    {-7, "All Notes", 10},
    {-4, "Important", 1},
    {-5, "Not yet Published", 5},
    {-6, "Published", 7},
};

constexpr int32_t kFolderId = -3;

// The controller's constructor copies rows by position, fields 0 to 4. A column added here needs
// that loop extended too.
void DeclareTagColumns(TClientDataSet& table) {
    table.AddField(QStringLiteral("Id"), TFieldType::Integer);
    table.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    table.AddField(QStringLiteral("TagName"), TFieldType::String, 50);
    table.AddField(QStringLiteral("TagType"), TFieldType::Integer);
    table.AddField(QStringLiteral("Selection"), TFieldType::Boolean);
    table.CreateDataSet();
}

// Searches on name and type together, so a user tag called "Important" isn't confused with the
// built-in row of that name.
bool LocateUserTag(TClientDataSet& table, const QString& name) {
    return table.Locate(QStringLiteral("TagName;TagType"), QVariantList{name, kNoteUserTagType},
                        {true, false});
}

// Gives an empty pointer when there is no root object; callers test it before use.
IPtr<ILannixNote> NoteStore() {
    IPtr<ILannixNote> store;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetNote(store.put());
    return store;
}

}  // namespace

TdmNoteTag* dmNoteTag() {
    return TagInstance().get();
}

// The previous module is destroyed here together with its controllers, so pointers obtained from
// its NewController must no longer be used.
void SetdmNoteTag(std::unique_ptr<TdmNoteTag> module) {
    TagInstance() = std::move(module);
}

TdmNoteStatus* dmNoteStatus() {
    return StatusInstance().get();
}

void SetdmNoteStatus(std::unique_ptr<TdmNoteStatus> module) {
    StatusInstance() = std::move(module);
}

// Controllers

TVeyNoteTagDataController::TVeyNoteTagDataController(TClientDataSet& master, bool sharesMaster)
    : table_(std::make_unique<TClientDataSet>(QStringLiteral("cdsNoteTagView"))),
      sharesMaster_(sharesMaster) {
    if (sharesMaster) {
        table_->CloneCursor(master, true);
    } else {
        DeclareTagColumns(*table_);
        // The master is walked through a temporary clone, which leaves the master's own cursor
        // where it is.
        TClientDataSet all;
        all.CloneCursor(master, true);
        for (all.First(); !all.Eof(); all.Next()) {
            table_->Append();
            for (int i = 0; i < 5; ++i)
                table_->SetFieldValue(i, all.FieldValue(i));
            table_->Post();
        }
    }
    table_->SetIndexFieldNames(QStringLiteral("TagType;TagName"));
    table_->First();
}

int32_t TVeyNoteTagDataController::AddTag(const QString& name, bool select) {
    // The id starts at 0 because AddMicroBlogTag leaves it untouched when the store refuses the
    // tag; 0 then tells the caller that nothing was added.
    int32_t id = 0;
    if (OnAddTag)
        OnAddTag(name.trimmed(), kNoteUserTagType, id, false);
    if (id > 0) {
        // The callback was told not to select, so the mark is set here, on this controller's
        // table. With a private table it stays out of the other views; on a shared one it changes
        // the master's row.
        if (select)
            SelectTag(id);
        (void)LocateId(id);
    }
    return id;
}

bool TVeyNoteTagDataController::LocateId(int32_t id) {
    return table_->Locate(QStringLiteral("Id"), id);
}

bool TVeyNoteTagDataController::LocateTag(int type, const QString& name) {
    if (type == kNoteUserTagType)
        return LocateUserTag(*table_, name);
    return table_->Locate(QStringLiteral("TagType"), type);
}

QString TVeyNoteTagDataController::GetFocusedTagName() {
    return table_->IsEmpty() ? QString() : table_->FieldValue(QStringLiteral("TagName")).toString();
}

int TVeyNoteTagDataController::GetFocusedTagType() {
    return table_->IsEmpty() ? 0 : table_->FieldValue(QStringLiteral("TagType")).toInt();
}

bool TVeyNoteTagDataController::GetFocusedSelection() {
    return !table_->IsEmpty() && table_->FieldValue(QStringLiteral("Selection")).toBool();
}

// Appends to the array without clearing it, so the caller passes an empty one to get just the
// current selection.
void TVeyNoteTagDataController::GetSelectedTags(TVeyTagInfoArray& tags) {
    if (table_->IsEmpty())
        return;
    const TBookmark mark = table_->GetBookmark();
    // An edit still open is posted before the walk, so that a Selection just changed is counted.
    if (table_->State() != TDataSetState::Browse)
        table_->Post();
    for (table_->First(); !table_->Eof(); table_->Next())
        if (table_->FieldValue(QStringLiteral("Selection")).toBool())
            tags.append(
                {table_->FieldValue(QStringLiteral("TagName")).toString(),
                 static_cast<uint8_t>(table_->FieldValue(QStringLiteral("TagType")).toInt())});
    if (table_->BookmarkValid(mark))
        table_->GotoBookmark(mark);
}

void TVeyNoteTagDataController::SetSelectedTags(const TVeyTagInfoArray& tags) {
    const QVariant focused =
        table_->IsEmpty() ? QVariant() : table_->FieldValue(QStringLiteral("Id"));
    // Each row visited is written, chosen or not, so an empty array clears the marks. Selection
    // isn't part of the sort index, so posting doesn't move a row during the walk.
    for (table_->First(); !table_->Eof(); table_->Next()) {
        const QString name = table_->FieldValue(QStringLiteral("TagName")).toString();
        const bool chosen = std::any_of(tags.cbegin(), tags.cend(),
                                        [&](const TVeyTagInfoRec& t) { return t.Name == name; });
        table_->Edit();
        table_->SetFieldValue(QStringLiteral("Selection"), chosen);
        table_->Post();
    }
    if (focused.isNull() || !table_->Locate(QStringLiteral("Id"), focused))
        table_->First();
}

void TVeyNoteTagDataController::SelectTag(int32_t id) {
    if (!LocateId(id))
        return;
    table_->Edit();
    table_->SetFieldValue(QStringLiteral("Selection"), true);
    table_->Post();
}

void TVeyNoteTagDataController::ToggleFocusedTag() {
    // Also covers the empty table, for which GetFocusedTagType gives 0.
    if (GetFocusedTagType() != kNoteUserTagType)
        return;
    table_->Edit();
    table_->SetFieldValue(QStringLiteral("Selection"), !GetFocusedSelection());
    table_->Post();
}

bool TVeyNoteTagDataController::HasMicroBlogTags() {
    // Looks through a clone, so that asking doesn't move the focused row.
    TClientDataSet look;
    look.CloneCursor(*table_, true);
    return look.Locate(QStringLiteral("TagType"), kNoteUserTagType);
}

// Combines two conditions: the type expression goes in as filter text and the search as a
// callback. Filtering is switched off when both are empty. Whoever changes search_ or typeFilter_
// has to call this for the change to show.
void TVeyNoteTagDataController::ApplyFilter() {
    // The callback holds its own copy of the text, already in lower case from SetSearchText, and
    // compares it with the lowered tag name.
    const QString search = search_;
    table_->SetOnFilterRecord(
        search.isEmpty() ? TClientDataSet::TFilterRecordEvent{} : [search](TClientDataSet& row) {
            return row.FieldValue(QStringLiteral("TagName")).toString().toLower().contains(search);
        });
    table_->SetFilter(typeFilter_);
    table_->SetFiltered(!typeFilter_.isEmpty() || !search.isEmpty());
}

void TVeyNoteTagDataController::SetSearchText(const QString& text) {
    search_ = text.toLower();
    ApplyFilter();
}

// Bit n hides TagType n: mask 0x0022 has bits 1 and 5 set and gives "TagType <> 1 and TagType <>
// 5". A mask of 0 gives no condition. SetShowAll writes the same typeFilter_, so the later of the
// two calls wins.
void TVeyNoteTagDataController::SetHiddenTypes(uint16_t mask) {
    QStringList conditions;
    for (int n = 0; n < 16; ++n)
        if (mask & (1u << n))
            conditions << QStringLiteral("TagType <> %1").arg(n);
    typeFilter_ = conditions.join(QStringLiteral(" and "));
    ApplyFilter();
}

void TVeyNoteTagDataController::SetShowAll(bool all) {
    typeFilter_ = all ? QString() : QStringLiteral("TagType = %1").arg(kNoteUserTagType);
    ApplyFilter();
}

void TVeyNoteTagDataController::DeleteFocusedTag() {
    if (OnDeleteTag && !table_->IsEmpty())
        OnDeleteTag(GetFocusedTagType(), GetFocusedTagName());
}

// Remembers the focus by id, as a bulk change may delete and recreate the rows. 0 stands for an
// empty table; the module's own ids are negative for fixed nodes and start at 1 for tags.
void TVeyNoteTagDataController::Freeze() {
    focusedId_ = table_->IsEmpty() ? 0 : table_->FieldValue(QStringLiteral("Id")).toInt();
    table_->DisableControls();
}

void TVeyNoteTagDataController::Thaw(bool notify) {
    // The focus is restored before the controls come back, so bound views don't show the position
    // left by the bulk change.
    if (!table_->Locate(QStringLiteral("Id"), focusedId_))
        table_->First();
    table_->EnableControls();
    if (notify && OnChanged)
        OnChanged();
}

// The module

TdmNoteTag::TdmNoteTag() : master_(QStringLiteral("cdsNoteTag")) {
    // The columns have to exist before process_ is cloned from the table.
    DeclareTagColumns(master_);
    process_.CloneCursor(master_, true);
}

TdmNoteTag::~TdmNoteTag() = default;

// The module keeps ownership; the returned pointer is good until RemoveController or the module's
// end. The callbacks capture the module, which is sound because it owns the controllers that hold
// them.
TVeyNoteTagDataController* TdmNoteTag::NewController(bool sharesMaster) {
    auto controller = std::make_unique<TVeyNoteTagDataController>(master_, sharesMaster);
    controller->OnAddTag = [this](const QString& name, int type, int32_t& id, bool select) {
        AddMicroBlogTag(name, type, select, id);
    };
    controller->OnDeleteTag = [this](int type, const QString& name) { DeleteTag(type, name); };
    controllers_.push_back(std::move(controller));
    return controllers_.back().get();
}

void TdmNoteTag::RemoveController(TVeyNoteTagDataController* controller) {
    // A pointer that isn't in the list, null included, changes nothing.
    std::erase_if(controllers_, [controller](const auto& c) { return c.get() == controller; });
}

// Pair each call with EndUpdate, or the controls of the master and the controllers stay disabled.
void TdmNoteTag::BeginUpdate() {
    master_.DisableControls();
    for (const auto& c : controllers_)
        c->Freeze();
}

void TdmNoteTag::EndUpdate(bool notify) {
    master_.EnableControls();
    for (const auto& c : controllers_)
        c->Thaw(notify);
}

void TdmNoteTag::AppendTo(TClientDataSet& table, int32_t id, int32_t pid, const QString& name,
                          int type, bool selection) {
    table.Append();
    table.SetFieldValue(QStringLiteral("Id"), id);
    table.SetFieldValue(QStringLiteral("Pid"), pid);
    table.SetFieldValue(QStringLiteral("TagName"), name);
    table.SetFieldValue(QStringLiteral("TagType"), type);
    table.SetFieldValue(QStringLiteral("Selection"), selection);
    table.Post();
}

void TdmNoteTag::AddTagRow(int32_t id, int32_t pid, const QString& name, int type, bool selection) {
    // The folder appears with the first user tag and is added before it, so that the tag's Pid
    // refers to an existing row. Private tables get the same two rows; sharing controllers see
    // them through the master.
    if (type == kNoteUserTagType && !process_.Locate(QStringLiteral("Id"), kFolderId)) {
        AppendTo(process_, kFolderId, -1, QStringLiteral("My Tags"), kNoteTagFolderType, false);
        for (const auto& c : controllers_)
            if (!c->SharesMaster())
                AppendTo(c->Table(), kFolderId, -1, QStringLiteral("My Tags"), kNoteTagFolderType,
                         false);
    }
    AppendTo(process_, id, pid, name, type, selection);
    for (const auto& c : controllers_)
        if (!c->SharesMaster())
            AppendTo(c->Table(), id, pid, name, type, selection);
}

// Deletes through a clone, so the table's own cursor isn't used for the search. The name counts
// just for user tags; other types are found by type alone, which is why the folder can be removed
// with an empty name.
void TdmNoteTag::RemoveFrom(TClientDataSet& table, int type, const QString& name) {
    TClientDataSet look;
    look.CloneCursor(table, true);
    const bool found = type == kNoteUserTagType ? LocateUserTag(look, name)
                                                : look.Locate(QStringLiteral("TagType"), type);
    if (found)
        look.Delete();
}

void TdmNoteTag::RemoveTagRow(int type, const QString& name) {
    // RemoveFrom doesn't report whether it found a row, so the record count before and after
    // tells. For a name the master doesn't have, the private tables are left alone.
    const int before = process_.RecordCount();
    RemoveFrom(process_, type, name);
    if (process_.RecordCount() != before)
        for (const auto& c : controllers_)
            if (!c->SharesMaster())
                RemoveFrom(c->Table(), type, name);
    // The folder lives as long as one user tag remains; after the last one it is taken out
    // everywhere.
    if (process_.Locate(QStringLiteral("TagType"), kNoteUserTagType))
        return;
    RemoveFrom(process_, kNoteTagFolderType, QString());
    for (const auto& c : controllers_)
        if (!c->SharesMaster())
            RemoveFrom(c->Table(), kNoteTagFolderType, QString());
}

bool TdmNoteTag::HasTagId(int32_t id) {
    return process_.Locate(QStringLiteral("Id"), id);
}

int32_t TdmNoteTag::FindMicroBlogTag(const QString& name) {
    return LocateUserTag(process_, name) ? process_.FieldValue(QStringLiteral("Id")).toInt() : 0;
}

void TdmNoteTag::Reload() {
    BeginUpdate();
    // The views are given back on every path.
    struct TEnd {
        TdmNoteTag& Module;
        ~TEnd() { Module.EndUpdate(true); }
    } end{*this};
    // Sharing controllers are emptied along with the master; private tables need their own call.
    master_.EmptyDataSet();
    for (const auto& c : controllers_)
        if (!c->SharesMaster())
            c->Table().EmptyDataSet();
    AddTagRow(-1, 0, QStringLiteral("Pennolo"), 0, false);
    for (const TBuiltInTag& t : kBuiltInTags)
        AddTagRow(t.Id, -1, QString::fromLatin1(t.Name), t.Type, false);
    const IPtr<ILannixNote> store = NoteStore();
    if (!store)
        return;
    TVeyTagInfoArray tags;
    TJovExecResultRec result;
    store->GetTags(tags, result);
    if (result.Result != 0)
        qCWarning(lcCore) << "note tags not read:" << result.Error.ErrorMessage;
    // The counter isn't reset, so after tags 1 to 3 a second load numbers them from 4. Thaw
    // therefore finds a focused built-in node again, while the focus on a user tag falls back to
    // the first row.
    for (const TVeyTagInfoRec& tag : tags)
        AddTagRow(++counter_, kFolderId, tag.Name, tag.Type, false);
}

// Hands back the id of a tag that already exists, without asking the store or notifying. For
// another type or a refused tag the id keeps the caller's value.
void TdmNoteTag::AddMicroBlogTag(const QString& name, int type, bool select, int32_t& id) {
    if (type != kNoteUserTagType)
        return;
    if (const int32_t existing = FindMicroBlogTag(name); existing != 0) {
        id = existing;
        return;
    }
    const IPtr<ILannixNote> store = NoteStore();
    // The store comes first: the rows change just when it has accepted the tag, so the tree
    // doesn't show one that wasn't saved.
    if (!store || !store->AddTag(name))
        return;
    BeginUpdate();
    id = ++counter_;
    AddTagRow(id, kFolderId, name, type, select);
    EndUpdate(true);
}

void TdmNoteTag::DeleteTag(int type, const QString& name) {
    const IPtr<ILannixNote> store = NoteStore();
    if (!store || !store->DeleteTag(name))
        return;
    BeginUpdate();
    RemoveTagRow(type, name);
    // Unlike adding, deleting doesn't fire OnChanged.
    EndUpdate(false);
}

// The note states

TdmNoteStatus::TdmNoteStatus() : table_(QStringLiteral("cdsNoteStatus")) {
    table_.AddField(QStringLiteral("Id"), TFieldType::AutoInc);
    table_.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    table_.AddField(QStringLiteral("StatusName"), TFieldType::String, 50);
    table_.AddField(QStringLiteral("StatusType"), TFieldType::Integer);
    table_.AddField(QStringLiteral("SequenceIndex"), TFieldType::Integer);
    table_.CreateDataSet();
}

void TdmNoteStatus::Reload() {
    table_.EmptyDataSet();
    // Returns the Id the table assigned, read after Post, so that the root's real Id can serve as
    // Pid of the states instead of an assumed number.
    const auto add = [this](int pid, const char* name, int type, int sequence) {
        table_.Append();
        table_.SetFieldValue(QStringLiteral("Pid"), pid);
        table_.SetFieldValue(QStringLiteral("StatusName"), QString::fromLatin1(name));
        table_.SetFieldValue(QStringLiteral("StatusType"), type);
        table_.SetFieldValue(QStringLiteral("SequenceIndex"), sequence);
        table_.Post();
        return table_.FieldValue(QStringLiteral("Id")).toInt();
    };
    const int root = add(0, "Pennolo", 0, 0);
    // The types 1 to 4 are the numbers TdmNotes::LoadNotes takes as its state. The sequence
    // differs from them: Important 1, Not yet Published 2, Published 3, All Notes 4.
    add(root, "All Notes", 1, 4);
    add(root, "Important", 2, 1);
    add(root, "Not yet Published", 3, 2);
    add(root, "Published", 4, 3);
}
