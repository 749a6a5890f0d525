#pragma once

#include "DataSet.h"
#include "KibTagDataController.h"
#include "KibTreeNodes.h"
#include "LannixPhotoIntf.h"

#include <functional>
#include <memory>
#include <vector>

struct ILannix;

// The fixed nodes of the photo tag tree, in tree order.
struct TKibPhotoTagRec {
    int32_t Id = 0;
    QString Name;
    uint8_t TagType = 0;
};

// One view of the photo tag tree. Photo tags are told apart by their exact
// names.
class TVeyPhotoTagDataController : public TKibTagDataController {
public:
    TVeyPhotoTagDataController(TClientDataSet& shared, bool bound);
    ~TVeyPhotoTagDataController() override;

    void FocusItem(int type, const QString& name) override;
    void SelectId(int id) override;
    // An empty mask keeps the filter the view has.
    void SetTypeMask(TKibNodeTypeMask mask) override;

    // The unbound copy's own rows, for the module; unused when bound.
    [[nodiscard]] TClientDataSet& Copy() { return Own(); }
};

// The photo tag tree: fixed nodes, "My Tags" while user tags exist, and the
// stored photo tags under it.
class TdmPhotoTag {
public:
    TdmPhotoTag();
    ~TdmPhotoTag();
    TdmPhotoTag(const TdmPhotoTag&) = delete;
    TdmPhotoTag& operator=(const TdmPhotoTag&) = delete;

    TVeyPhotoTagDataController* CreateController(bool bound);
    void RemoveController(TVeyPhotoTagDataController* controller);
    void BeginUpdate();
    void EndUpdate(bool refresh);
    void AddNode(int id, int pid, const QString& name, int type, bool selection);
    void RemoveNode(int type, const QString& name);
    [[nodiscard]] bool NodeExists(int id);
    [[nodiscard]] int FindTagId(const QString& name);
    void AddTag(const QString& name, int type, int& id, bool selection);
    void DeleteTag(int type, const QString& name);
    void Reload();
    [[nodiscard]] static const std::vector<TKibPhotoTagRec>& FixedNodes();

    TClientDataSet cdsPhotoTag{QStringLiteral("cdsPhotoTag")};

private:
    IPtr<IVeyDBTaskPhoto> Photos();

    TKibTreeViews<TVeyPhotoTagDataController> controllers_;
    int counter_ = 0;
    IPtr<IVeyDBTaskPhoto> photos_;
    ILannix* photosRoot_ = nullptr;
};

[[nodiscard]] TdmPhotoTag* dmPhotoTag();
void SetdmPhotoTag(std::unique_ptr<TdmPhotoTag> module);
