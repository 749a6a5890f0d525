#pragma once

#include "DataSet.h"
#include "GistrelIntf.h"
#include "KibTagDataController.h"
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

// One view of the article tag tree. Article tags are told apart by their
// names in any letter case.
class TVeyTagDataController : public TKibTagDataController {
public:
    TVeyTagDataController(TClientDataSet& shared, bool bound);
    ~TVeyTagDataController() override;

    void FocusItem(int type, const QString& name) override;
    void SelectId(int id) override;
    void CommitEdit();

    // An unfiltered cursor on the view's rows.
    [[nodiscard]] TClientDataSet& Lookup() { return lookup_; }

private:
    TClientDataSet lookup_{QStringLiteral("cdsTagLookup")};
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
    TKibTreeViews<TVeyTagDataController> controllers_;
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
