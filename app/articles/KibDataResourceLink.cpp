/*
 * Keeps the photo links of one owner as rows in memory and drops a row when its photo is deleted
 * elsewhere. A deletion announced to the manager is passed to the store once; Notify then leads
 * through Update and the observer's callback to RemoveLink, which takes the row out without a
 * second store call. Rows enter through AddResource, which admits photos only and one row per
 * photo. The display set is a clone of cdsReferee with a cursor of its own, so lookups do not move
 * the position the view shows.
 */
#include "KibDataResourceLink.h"

#include "CoreLog.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"

#include <QBuffer>
#include <mutex>

namespace {

const QString kId = QStringLiteral("CVKDREL_ID");
const QString kRefereeId = QStringLiteral("CVKDREL_REFEREE_ID");
const QString kRefereeType = QStringLiteral("CVKDREL_REFEREE_TYPE");
const QString kThumbnail = QStringLiteral("CVKDREL_REFEREE_THUMBNAIL");
const QString kThumbnailExt = QStringLiteral("CVKDREL_REFEREE_THUMBNAIL_EXT");
const QString kTitle = QStringLiteral("CVKDREL_REFEREE_TITLE");
const QString kDescription = QStringLiteral("CVKDREL_DESCRIPTION");

// Recursive, so a thread that is already inside an announcement can take it again without
// deadlocking on itself.
std::recursive_mutex& AnnouncementLock() {
    static std::recursive_mutex lock;
    return lock;
}

IPtr<ILannixRichContent> RichContent() {
    IPtr<ILannixRichContent> content;
    if (LannixRoot())
        LannixRoot()->GetRichContent(content.put());
    return content;
}

}  // namespace

// TKibObjResourceLinkManager

TKibObjResourceLinkManager* GetResourceLinkManager() {
    static TKibObjResourceLinkManager manager;
    return &manager;
}

// Update receives nothing but the observer, so the deletion is parked in state_, lastId_ and
// lastKind_ for it to read. The lock is held until Notify returns; otherwise another thread's
// announcement could overwrite these fields halfway through.
void TKibObjResourceLinkManager::ResourceDeleted(int32_t resourceId, uint8_t kind) {
    std::lock_guard guard(AnnouncementLock());
    state_ = 1;
    lastId_ = resourceId;
    lastKind_ = kind;
    // Asked for again at each announcement until one is obtained, so a manager created before the
    // root exists still reaches the store later.
    if (!content_)
        content_ = RichContent();
    if (content_)
        content_->RemoveResource(resourceId, kind);
    Notify();
}

// The observer stays owned by the pair of calls: it must come back through DestroyObserver, which
// detaches it before deleting so that the subject keeps no dangling pointer.
TKibObjResourceLinkOberserver* TKibObjResourceLinkManager::CreateObserver() {
    auto* observer = new TKibObjResourceLinkOberserver;
    Attach(observer);
    return observer;
}

void TKibObjResourceLinkManager::DestroyObserver(TKibObjResourceLinkOberserver* observer) {
    Detach(observer);
    delete observer;
}

// The cast gives null for an observer of another class, and an empty callback is skipped because
// calling an empty std::function throws.
void TKibObjResourceLinkManager::Update(TKibObserver* observer) {
    auto* links = dynamic_cast<TKibObjResourceLinkOberserver*>(observer);
    if (links && state_ == 1 && links->OnResourceDeleted)
        links->OnResourceDeleted(lastId_, lastKind_);
}

// TdmResourceLink

TdmResourceLink::TdmResourceLink() : content_(RichContent()) {
    cdsReferee.AddField(kId, TFieldType::LargeInt);
    cdsReferee.AddField(kRefereeId, TFieldType::LargeInt);
    cdsReferee.AddField(kRefereeType, TFieldType::Integer);
    cdsReferee.AddField(kThumbnail, TFieldType::Blob);
    cdsReferee.AddField(kThumbnailExt, TFieldType::String);
    cdsReferee.AddField(kTitle, TFieldType::String);
    cdsReferee.AddField(kDescription, TFieldType::String);
    cdsReferee.CreateDataSet();
    cdsRefereeDisplay.CloneCursor(cdsReferee, true);
    observer_ = GetResourceLinkManager()->CreateObserver();
    // The callback captures this, which is why the destructor has to destroy the observer before
    // the object goes.
    observer_->OnResourceDeleted = [this](int32_t id, uint8_t kind) {
        HandleResourceDeleted(id, kind);
    };
}

TdmResourceLink::~TdmResourceLink() {
    GetResourceLinkManager()->DestroyObserver(observer_);
}

// On success the cdsReferee cursor stands on the row found; RemoveLink relies on that for its
// Delete.
bool TdmResourceLink::LocateReferee(int32_t resourceId) {
    return cdsReferee.Locate(QStringLiteral("CVKDREL_REFEREE_ID;CVKDREL_REFEREE_TYPE"),
                             QVariantList{qint64(resourceId), int(kLannixResourcePhoto)});
}

void TdmResourceLink::LoadLinks(int32_t ownerId, uint8_t ownerType,
                                const TKibResourceInfoArray& links) {
    // Remembered because RemoveLink has to name the owner when it removes a link from the store.
    ownerId_ = ownerId;
    ownerType_ = ownerType;
    ClearLinks();
    for (const TKibResourceInfoRec& link : links)
        AddResource(link);
    cdsRefereeDisplay.CloneCursor(cdsReferee, true);
    cdsRefereeDisplay.First();
}

// Taken by value, since missing preview data is filled into the copy. Other resource types are
// ignored, and a duplicate keeps the first row: photos 5, 7, 5 give two rows.
void TdmResourceLink::AddResource(TKibResourceInfoRec record) {
    if (record.RefereeType != kLannixResourcePhoto)
        return;
    TKibControlsOff off(cdsReferee);
    if (LocateReferee(record.RefereeId))
        return;
    // An unset thumbnail means it must be fetched, along with its extension and title; one that is
    // set but empty is taken as it is. After this block the optional always holds a value, which
    // the dereference below needs.
    if (!record.Thumbnail) {
        QBuffer preview;
        preview.open(QIODevice::ReadWrite);
        if (content_)
            content_->GetResourcePreview(record.RefereeId, &preview, record.ThumbnailExt,
                                         record.Title);
        record.Thumbnail = preview.data();
    }
    cdsReferee.Append();
    cdsReferee.SetFieldValue(kId, qint64(record.Id));
    cdsReferee.SetFieldValue(kRefereeId, qint64(record.RefereeId));
    cdsReferee.SetFieldValue(kRefereeType, int(record.RefereeType));
    cdsReferee.SetFieldValue(kThumbnail, *record.Thumbnail);
    cdsReferee.SetFieldValue(kThumbnailExt, record.ThumbnailExt);
    cdsReferee.SetFieldValue(kTitle, record.Title);
    cdsReferee.SetFieldValue(kDescription, record.Description);
    cdsReferee.Post();
}

// Leaving the thumbnail unset is what makes AddResource fetch the preview and title.
void TdmResourceLink::AddPhotoLink(int32_t photoId) {
    TKibResourceInfoRec record;
    record.RefereeId = photoId;
    record.RefereeType = kLannixResourcePhoto;
    AddResource(std::move(record));
}

// A photo without a row returns before the store is touched.
void TdmResourceLink::RemoveLink(int32_t resourceId, bool inStore) {
    if (!LocateReferee(resourceId))
        return;
    if (inStore && content_)
        content_->RemoveLink(ownerId_, ownerType_, kLannixResourcePhoto, resourceId);
    cdsReferee.Delete();
}

// The id comes from the display cursor; RemoveLink then finds the same row again through the
// cursor of cdsReferee.
void TdmResourceLink::RemoveFocusedLink() {
    if (!cdsRefereeDisplay.IsEmpty())
        RemoveLink(GetFocusedRefereeId(), true);
}

void TdmResourceLink::ClearLinks() {
    TKibControlsOff off(cdsReferee);
    cdsReferee.EmptyDataSet();
}

// Returns 0 when there is no row to be focused.
int32_t TdmResourceLink::GetFocusedRefereeId() {
    if (cdsRefereeDisplay.IsEmpty())
        return 0;
    return static_cast<int32_t>(cdsRefereeDisplay.FieldValue(kRefereeId).toLongLong());
}

// Appends to the array without clearing it and leaves the cdsReferee cursor at the end. The
// thumbnail is set in each record, even when empty, so passing the list back to LoadLinks fetches
// no previews.
void TdmResourceLink::GetResources(TKibResourceInfoArray& links) {
    for (cdsReferee.First(); !cdsReferee.Eof(); cdsReferee.Next()) {
        TKibResourceInfoRec link;
        link.Id = static_cast<int32_t>(cdsReferee.FieldValue(kId).toLongLong());
        link.Description = cdsReferee.FieldValue(kDescription).toString();
        link.RefereeId = static_cast<int32_t>(cdsReferee.FieldValue(kRefereeId).toLongLong());
        link.RefereeType = static_cast<uint8_t>(cdsReferee.FieldValue(kRefereeType).toInt());
        link.Title = cdsReferee.FieldValue(kTitle).toString();
        link.Thumbnail = cdsReferee.FieldValue(kThumbnail).toByteArray();
        link.ThumbnailExt = cdsReferee.FieldValue(kThumbnailExt).toString();
        links.append(link);
    }
}

// The manager has already told the store, so only the row is removed here.
void TdmResourceLink::HandleResourceDeleted(int32_t resourceId, uint8_t kind) {
    if (kind == kLannixResourcePhoto)
        RemoveLink(resourceId, false);
}
