#pragma once

#include "DataSet.h"
#include "Interfaces.h"
#include "LannixBlogListIntf.h"

#include <functional>
#include <memory>
#include <vector>

class IKibPublishing;

class TdmBlogListProfile;

// Kinds of OnProfilesChanged.
inline constexpr int kProfilesReloaded = 0;
inline constexpr int kProfileAdded = 1;
inline constexpr int kProfileChanged = 2;
inline constexpr int kProfileRemoved = 3;
inline constexpr int32_t kAllBlogsProfileId = -1;

// One consumer's view of the blog groups: its own cursor ("All Blogs" first,
// then the groups by name), filter and change event.
class TKibBlogListProfileDataController {
public:
    using TProfilesChangedEvent = std::function<void(int Kind, int32_t ProfileId)>;

    TKibBlogListProfileDataController(TdmBlogListProfile& module, TClientDataSet& list);

    [[nodiscard]] int GetCount() const;
    // Leaves the record as it was when the view is empty.
    void GetFocusedProfile(TKibBlogListProfileRec& Profile);
    [[nodiscard]] int32_t GetFocusedId();
    void GetFocusedName(QString& Name);
    // Exact, case-sensitive.
    bool FindByName(const QString& Name, int32_t& Id);
    void FocusById(int32_t Id);
    // False: user groups only.
    void SetShowAll(bool ShowAll);
    [[nodiscard]] TClientDataSet& GetDataSource() { return view_; }

    TProfilesChangedEvent OnProfilesChanged;

private:
    TdmBlogListProfile& module_;
    TClientDataSet view_{QStringLiteral("cdsProfileView")};
};

// The blog groups, stored through the task layer, and the hidden set of
// blogs that the blog-list view shows.
class TdmBlogListProfile {
public:
    // Publishing: the account wizard that the group wizard's blog tree
    // offers; null: not offered.
    explicit TdmBlogListProfile(const IKibPublishing* Publishing = nullptr);
    ~TdmBlogListProfile();
    TdmBlogListProfile(const TdmBlogListProfile&) = delete;
    TdmBlogListProfile& operator=(const TdmBlogListProfile&) = delete;

    void Load();
    // False with the store's text in Error when the store refuses; the list
    // and the controllers are then left as they were.
    bool SaveProfile(TKibBlogListProfileRec& Profile, QString* Error = nullptr);
    bool DeleteProfile(int32_t ProfileId, QString* Error = nullptr);
    void SaveWebDiaryVisibility(const TJovIntArray& BlogIds);
    void GetProfileBlogIds(int32_t ProfileId, TJovIntArray& BlogIds);

    [[nodiscard]] TKibBlogListProfileDataController* CreateController();
    void RemoveController(TKibBlogListProfileDataController* Controller);

    void ShowBlogGroupSetup();
    void ShowNewBlogGroup();

    TClientDataSet cdsBlogListProfile{QStringLiteral("cdsBlogListProfile")};
    TClientDataSet cdsBlogListProfileProcess{QStringLiteral("cdsBlogListProfileProcess")};

private:
    void BeginUpdate();
    void EndUpdate(int Kind, int32_t ProfileId);
    void PutRow(const TKibBlogListProfileRec& Profile);
    ILannixBlogList* BlogList();

    std::vector<std::unique_ptr<TKibBlogListProfileDataController>> controllers_;
    IPtr<ILannixBlogList> blogList_;
    const IKibPublishing* publishing_ = nullptr;
};

[[nodiscard]] TdmBlogListProfile* dmBlogListProfile();
void SetdmBlogListProfile(std::unique_ptr<TdmBlogListProfile> module);
