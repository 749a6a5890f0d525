#pragma once

#include "DataSet.h"
#include "KibObserver.h"
#include "LannixArticleIntf.h"
#include "LannixRichContentIntf.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>

class TKibObjResourceLinkOberserver;

// The photo links of one owner for one view; drops its row of a photo that
// is deleted anywhere in the program.
class TdmResourceLink {
public:
    TdmResourceLink();
    ~TdmResourceLink();
    TdmResourceLink(const TdmResourceLink&) = delete;
    TdmResourceLink& operator=(const TdmResourceLink&) = delete;

    void LoadLinks(int32_t ownerId, uint8_t ownerType, const TKibResourceInfoArray& links);
    void AddResource(TKibResourceInfoRec record);
    void AddPhotoLink(int32_t photoId);
    // With inStore the store forgets the link first; a failure there keeps
    // the row.
    void RemoveLink(int32_t resourceId, bool inStore);
    void RemoveFocusedLink();
    void ClearLinks();
    [[nodiscard]] int32_t GetFocusedRefereeId();
    [[nodiscard]] TClientDataSet& GetDisplaySource() { return cdsRefereeDisplay; }
    void GetResources(TKibResourceInfoArray& links);
    [[nodiscard]] bool IsEmpty() const { return cdsReferee.IsEmpty(); }
    void HandleResourceDeleted(int32_t resourceId, uint8_t kind);

    TClientDataSet cdsReferee{QStringLiteral("cdsReferee")};
    TClientDataSet cdsRefereeDisplay{QStringLiteral("cdsRefereeDisplay")};

private:
    [[nodiscard]] bool LocateReferee(int32_t resourceId);

    IPtr<ILannixRichContent> content_;
    TKibObjResourceLinkOberserver* observer_ = nullptr;
    int32_t ownerId_ = 0;
    uint8_t ownerType_ = 0;
};

class TKibObjResourceLinkOberserver final : public TKibObserver {
public:
    std::function<void(int32_t resourceId, uint8_t kind)> OnResourceDeleted;
};

// Told when a note or photo is deleted: tells the store once and every open
// link list. Announcements are serialised; an observer must not announce.
class TKibObjResourceLinkManager final : public TKibSubject {
public:
    void ResourceDeleted(int32_t resourceId, uint8_t kind);
    TKibObjResourceLinkOberserver* CreateObserver();
    void DestroyObserver(TKibObjResourceLinkOberserver* observer);
    // The store's interface: set for tests; otherwise asked of the task
    // layer on first use.
    void SetRichContent(IPtr<ILannixRichContent> content) { content_ = std::move(content); }

protected:
    void Update(TKibObserver* observer) override;

private:
    IPtr<ILannixRichContent> content_;
    uint8_t state_ = 0;
    int32_t lastId_ = 0;
    uint8_t lastKind_ = 0;
};

[[nodiscard]] TKibObjResourceLinkManager* GetResourceLinkManager();
