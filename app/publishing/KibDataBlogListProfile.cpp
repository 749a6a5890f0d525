/*
 * Keeps the blog groups in an in-memory table and brings changes to it from the store. A change
 * goes to the store first, then into the table, and last to the controllers as an event. Rows are
 * written through a second cursor on the same table, so finding a row to edit does not move the
 * public cursor. Each controller has a cursor of its own, with its own filter, order and focus.
 * Table changes sit between BeginUpdate and EndUpdate, which must be called as a pair.
 */
#include "KibDataBlogListProfile.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibWizardBlogProfile.h"

#include <algorithm>

namespace {

std::unique_ptr<TdmBlogListProfile>& Slot() {
    static std::unique_ptr<TdmBlogListProfile> module;
    return module;
}

const QString kId = QStringLiteral("ProfileId");
const QString kName = QStringLiteral("ProfileName");
const QString kType = QStringLiteral("ProfileType");

// Runs one change on the store; a missing store fails like the store would.
template <class Call>
bool CallStore(ILannixBlogList* store, QString* error, Call call) {
    TJovExecResultRec result;
    if (store) {
        call(*store, result);
    } else {
        result.Result = 1;
        result.Error.ErrorMessage = QStringLiteral("No database is open.");
    }
    // Zero is the only success. On success the caller's Error string is not touched, so it may
    // still hold an older text.
    if (result.Result == 0)
        return true;
    if (error)
        *error = result.Error.ErrorMessage;
    return false;
}

}  // namespace

TdmBlogListProfile* dmBlogListProfile() {
    return Slot().get();
}

// The module given before is destroyed by the assignment, together with its controllers; pointers
// from CreateController are dead after that. A null module empties the slot.
void SetdmBlogListProfile(std::unique_ptr<TdmBlogListProfile> module) {
    Slot() = std::move(module);
}

// TKibBlogListProfileDataController

TKibBlogListProfileDataController::TKibBlogListProfileDataController(TdmBlogListProfile& module,
                                                                     TClientDataSet& list)
    : module_(module) {
    view_.CloneCursor(list, true);
    // The type leads the index, so a name only orders rows within one type.
    view_.SetIndexFieldNames(QStringLiteral("ProfileType;ProfileName"));
    view_.First();
}

int TKibBlogListProfileDataController::GetCount() const {
    return view_.RecordCount();
}

void TKibBlogListProfileDataController::GetFocusedProfile(TKibBlogListProfileRec& Profile) {
    if (view_.IsEmpty())
        return;
    Profile.Id = view_.FieldValue(kId).toInt();
    Profile.Name = view_.FieldValue(kName).toString();
    Profile.Type = static_cast<int16_t>(view_.FieldValue(kType).toInt());
    // Cleared for every type, so a record used twice does not keep the ids of the group it held
    // before.
    Profile.BlogIds.clear();
    // The blog ids are not columns of the table; they are fetched from the store each time, and
    // only for user groups.
    if (Profile.Type == kBlogGroupUser)
        module_.GetProfileBlogIds(Profile.Id, Profile.BlogIds);
}

// Zero stands for an empty view. It is also the id by which SaveProfile recognises a new group, so
// check it before saving with it.
int32_t TKibBlogListProfileDataController::GetFocusedId() {
    return view_.IsEmpty() ? 0 : view_.FieldValue(kId).toInt();
}

void TKibBlogListProfileDataController::GetFocusedName(QString& Name) {
    Name = view_.IsEmpty() ? QString() : view_.FieldValue(kName).toString();
}

bool TKibBlogListProfileDataController::FindByName(const QString& Name, int32_t& Id) {
    Id = 0;
    const int name = view_.FieldIndex(kName);
    // Reads the rows by number instead of moving the cursor, so the focused group stays focused.
    // With equal names the first row in view order wins.
    for (int row = 0; row < view_.RecordCount(); ++row) {
        if (view_.ValueAt(row, name).toString() == Name) {
            Id = view_.ValueAt(row, view_.FieldIndex(kId)).toInt();
            return true;
        }
    }
    return false;
}

void TKibBlogListProfileDataController::FocusById(int32_t Id) {
    // With the controls off, attached controls are not led through the search and see just the
    // position it ends on.
    view_.DisableControls();
    (void)view_.Locate(kId, Id);
    view_.EnableControls();
}

void TKibBlogListProfileDataController::SetShowAll(bool ShowAll) {
    if (ShowAll) {
        // The filter is switched off before its text is cleared, and below the text is set before
        // it is switched on, so an active filter never runs with a half-made condition.
        view_.SetFiltered(false);
        view_.SetFilter(QString());
        return;
    }
    view_.SetFilter(QStringLiteral("ProfileType = %1").arg(kBlogGroupUser));
    view_.SetFiltered(true);
}

// TdmBlogListProfile

TdmBlogListProfile::TdmBlogListProfile(const IKibPublishing* Publishing) : publishing_(Publishing) {
    cdsBlogListProfile.AddField(kId, TFieldType::Integer);
    cdsBlogListProfile.AddField(kName, TFieldType::String, 50);
    cdsBlogListProfile.AddField(kType, TFieldType::Integer);
    cdsBlogListProfile.CreateDataSet();
    // This cursor can be cloned only now, when CreateDataSet has made the table. PutRow and
    // DeleteProfile search and write through it.
    cdsBlogListProfileProcess.CloneCursor(cdsBlogListProfile, true);
}

TdmBlogListProfile::~TdmBlogListProfile() = default;

// The pointer is owned by blogList_, and the next call may release it. Use it for one operation
// and do not keep it. It can be null, which every caller has to handle.
ILannixBlogList* TdmBlogListProfile::BlogList() {
    // Asked again while a store is open, so a reopened store is the one used.
    if (LannixRoot()) {
        blogList_.reset();
        LannixRoot()->GetBlogList(blogList_.put());
    }
    return blogList_.get();
}

void TdmBlogListProfile::BeginUpdate() {
    cdsBlogListProfile.DisableControls();
    for (const auto& controller : controllers_)
        controller->GetDataSource().DisableControls();
}

// Each controller's controls come back on just before its own event, so a handler sees the
// finished table while later controllers are still waiting.
void TdmBlogListProfile::EndUpdate(int Kind, int32_t ProfileId) {
    cdsBlogListProfile.EnableControls();
    // A handler may create or remove controllers: walk a copy.
    std::vector<TKibBlogListProfileDataController*> list;
    for (const auto& controller : controllers_)
        list.push_back(controller.get());
    for (TKibBlogListProfileDataController* controller : list) {
        controller->GetDataSource().EnableControls();
        if (controller->OnProfilesChanged)
            controller->OnProfilesChanged(Kind, ProfileId);
    }
}

// Adds or renames by id. An existing row gets a new name only; id and type are written once, when
// the row is appended.
void TdmBlogListProfile::PutRow(const TKibBlogListProfileRec& Profile) {
    if (cdsBlogListProfileProcess.Locate(kId, Profile.Id)) {
        cdsBlogListProfileProcess.Edit();
    } else {
        cdsBlogListProfileProcess.Append();
        cdsBlogListProfileProcess.SetFieldValue(kId, Profile.Id);
        cdsBlogListProfileProcess.SetFieldValue(kType, Profile.Type);
    }
    cdsBlogListProfileProcess.SetFieldValue(kName, Profile.Name);
    cdsBlogListProfileProcess.Post();
}

void TdmBlogListProfile::Load() {
    ILannixBlogList* store = BlogList();
    BeginUpdate();
    try {
        cdsBlogListProfile.EmptyDataSet();
        // The table is emptied before this test, so without a store the list ends up with no rows
        // at all, not even "All Blogs".
        if (store) {
            TKibBlogListProfileArray profiles;
            store->GetProfiles(profiles);
            // This entry is not read from the store; it is added on each load, after the stored
            // groups, and the views sort it into place.
            profiles.append({kAllBlogsProfileId, QStringLiteral("All Blogs"), kBlogGroupAll, {}});
            for (const TKibBlogListProfileRec& profile : profiles) {
                // Ids below -10000 are kept out of the list: -10000 and the -1 of "All Blogs"
                // pass, -10001 does not.
                if (profile.Id >= -10000)
                    PutRow(profile);
            }
        }
    } catch (const std::exception& e) {
        // The error stops here so that EndUpdate still runs; otherwise the controls would stay
        // disabled and no controller would hear of the reload.
        qCWarning(lcCore) << "blog groups not loaded:" << e.what();
    }
    EndUpdate(kProfilesReloaded, 0);
    cdsBlogListProfile.First();
}

bool TdmBlogListProfile::SaveProfile(TKibBlogListProfileRec& Profile, QString* Error) {
    // Remembered before the store call, which gets Profile by reference and may fill in the id. A
    // group given with id 0 that returns as 7 is announced as kProfileAdded with 7; one given as 7
    // is announced as kProfileChanged.
    const int32_t givenId = Profile.Id;
    if (!CallStore(BlogList(), Error, [&](ILannixBlogList& store, TJovExecResultRec& result) {
            store.SaveProfile(Profile, result);
        }))
        return false;
    BeginUpdate();
    PutRow(Profile);
    EndUpdate(givenId != 0 ? kProfileChanged : kProfileAdded, Profile.Id);
    return true;
}

bool TdmBlogListProfile::DeleteProfile(int32_t ProfileId, QString* Error) {
    if (!CallStore(BlogList(), Error, [&](ILannixBlogList& store, TJovExecResultRec& result) {
            store.DeleteProfile(ProfileId, result);
        }))
        return false;
    BeginUpdate();
    // The row may be absent from the table, as Load skips some ids; the removal is announced all
    // the same.
    if (cdsBlogListProfileProcess.Locate(kId, ProfileId))
        cdsBlogListProfileProcess.Delete();
    EndUpdate(kProfileRemoved, ProfileId);
    return true;
}

void TdmBlogListProfile::SaveWebDiaryVisibility(const TJovIntArray& BlogIds) {
    if (ILannixBlogList* store = BlogList()) {
        // The visible blogs are stored as a profile under a fixed id with a type of its own.
        TKibBlogListProfileRec visible{kWebDiaryVisibilityId, QStringLiteral("WebDiaryVisibility"),
                                       kBlogGroupVisibility, BlogIds};
        TJovExecResultRec result;
        store->SaveProfile(visible, result);
        if (result.Result != 0)
            qCWarning(lcCore) << "visible blogs not stored:" << result.Error.ErrorMessage;
    }
    // No row is written here; the empty pair serves to send the event to the controllers.
    BeginUpdate();
    EndUpdate(kProfileChanged, kWebDiaryVisibilityId);
}

void TdmBlogListProfile::GetProfileBlogIds(int32_t ProfileId, TJovIntArray& BlogIds) {
    BlogIds.clear();
    if (ILannixBlogList* store = BlogList()) {
        TJovExecResultRec result;
        store->GetProfileBlogIds(ProfileId, BlogIds, result);
    }
}

TKibBlogListProfileDataController* TdmBlogListProfile::CreateController() {
    // The vector holds pointers, so a controller keeps its address when the vector grows. The
    // module owns it until RemoveController, which ignores a pointer it does not know.
    controllers_.push_back(
        std::make_unique<TKibBlogListProfileDataController>(*this, cdsBlogListProfile));
    return controllers_.back().get();
}

void TdmBlogListProfile::RemoveController(TKibBlogListProfileDataController* Controller) {
    std::erase_if(controllers_, [&](const auto& c) { return c.get() == Controller; });
}

void TdmBlogListProfile::ShowBlogGroupSetup() {
    TfrmKibWizardBlogProfile wizard;
    // The wizard lives on the stack and is destroyed at the end of this method, so it must not
    // free itself when it closes.
    wizard.SetFreeOnClose(false);
    wizard.BlogTree()->SetPublishing(publishing_);
    (void)wizard.Execute(kBlogProfileWizardSetup);
}

void TdmBlogListProfile::ShowNewBlogGroup() {
    TfrmKibWizardBlogProfile wizard;
    wizard.SetFreeOnClose(false);
    wizard.BlogTree()->SetPublishing(publishing_);
    (void)wizard.Execute(kBlogProfileWizardNewGroup);
}
