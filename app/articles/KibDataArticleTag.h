#pragma once

#include "DataSet.h"
#include "GistrelIntf.h"
#include "KibTreeNodes.h"
#include "LannixPhotoIntf.h"

#include <functional>
#include <memory>
#include <vector>

// The fixed nodes of the article tag tree, in tree order.
struct TKibArticleTagRec {
    int32_t Id = 0;
    QString Name;
    uint8_t TagType = 0;
    int32_t SortControl = 0;
};

// One view of the article tag tree. Bound, it shares the rows and check
// marks of the module's table; unbound, it keeps a copy of its own that the
// module keeps in step with every node added or removed.
class TVeyTagDataController {
public:
    using TAddEvent = std::function<void(const QString& name, int type, int& id, bool selection)>;
    using TDeleteEvent = std::function<void(int type, const QString& name)>;
    static constexpr int kItemType = 15;

    TVeyTagDataController(TClientDataSet& shared, bool bound);
    ~TVeyTagDataController();
    TVeyTagDataController(const TVeyTagDataController&) = delete;
    TVeyTagDataController& operator=(const TVeyTagDataController&) = delete;

    int AddItem(const QString& name, bool selectNew);
    void DeleteFocused();
    void FocusItem(int type, const QString& name);
    void FocusId(int id);
    [[nodiscard]] int GetFocusedId();
    [[nodiscard]] QString GetFocusedName();
    [[nodiscard]] int GetFocusedType();
    [[nodiscard]] bool GetFocusedSelection();
    void GetSelectedItems(TVeyTagInfoArray& items);
    void SetSelectedItems(const TVeyTagInfoArray& items);
    void SelectId(int id);
    void ToggleFocusedSelection();
    void SetTypeMask(TKibNodeTypeMask mask);
    void SetShowAllTypes(bool value);
    void SetNameFilter(const QString& text);
    [[nodiscard]] bool IsEmpty() const;
    void CommitEdit();
    void BeginUpdate();
    void EndUpdate();

    [[nodiscard]] bool Bound() const { return bound_; }
    [[nodiscard]] TClientDataSet& View() { return view_; }
    [[nodiscard]] TClientDataSet& Lookup() { return lookup_; }
    [[nodiscard]] TKibNodeTypeMask TypeMask() const { return mask_; }

    TAddEvent OnAdd;
    TDeleteEvent OnDelete;
    std::function<void()> OnRefresh;

private:
    bool bound_;
    TClientDataSet own_{QStringLiteral("cdsTagOwn")};
    TClientDataSet view_{QStringLiteral("cdsTagView")};
    TClientDataSet lookup_{QStringLiteral("cdsTagLookup")};
    TKibNodeTypeMask mask_ = 0;
    bool showAll_ = false;
    QString nameFilter_;
};

// The article tag tree: fixed nodes, "My Tags" while user tags exist, and
// the stored tags under it.
class TdmArticleTag {
public:
    TdmArticleTag();
    ~TdmArticleTag();
    TdmArticleTag(const TdmArticleTag&) = delete;
    TdmArticleTag& operator=(const TdmArticleTag&) = delete;

    TVeyTagDataController* CreateController(bool bound);
    void RemoveController(TVeyTagDataController* controller);
    void BeginUpdate();
    void EndUpdate(bool refresh);
    void AddNode(int id, int pid, int sortControl, const QString& name, int type, bool selection);
    void RemoveNode(int type, const QString& name);
    [[nodiscard]] bool NodeExists(int id);
    [[nodiscard]] int FindTagId(const QString& name);
    void AddTag(const QString& name, int type, int& id, bool selection);
    void DeleteTag(int type, const QString& name);
    void Reload();
    [[nodiscard]] bool Loaded() const { return loaded_; }
    [[nodiscard]] static const std::vector<TKibArticleTagRec>& FixedNodes();

    TClientDataSet cdsArticleTag{QStringLiteral("cdsArticleTag")};

private:
    std::vector<std::unique_ptr<TVeyTagDataController>> controllers_;
    int counter_ = 0;
    bool loaded_ = false;
};

[[nodiscard]] TdmArticleTag* dmArticleTag();
void SetdmArticleTag(std::unique_ptr<TdmArticleTag> module);

// Where the tag providers come from: false with an error text when they
// cannot be had. Unset, the resource manager is asked.
using TKibTagProviderSource = std::function<bool(TVeyTagProviderArray&, QString& errorText)>;

// The outside tagging services, each with its Show switch; made for one job
// and freed after it.
class TdmTagProvider {
public:
    explicit TdmTagProvider(TKibTagProviderSource source = {});
    ~TdmTagProvider();
    TdmTagProvider(const TdmTagProvider&) = delete;
    TdmTagProvider& operator=(const TdmTagProvider&) = delete;

    void Load();
    void SetAllShown(bool value);
    void SelectAll() { SetAllShown(true); }
    void GetShownProviderIds(QList<int32_t>& ids);

    TClientDataSet cdsTagProviders{QStringLiteral("cdsTagProviders")};

private:
    TKibTagProviderSource source_;
};
