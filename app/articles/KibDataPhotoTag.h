#pragma once

#include "DataSet.h"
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

// One view of the photo tag tree, bound to the module's rows or holding a
// copy of its own (see the article tag controller). Photo tags are told
// apart by their exact names.
class TVeyPhotoTagDataController {
public:
    using TAddEvent = std::function<void(const QString& name, int type, int& id, bool selection)>;
    using TDeleteEvent = std::function<void(int type, const QString& name)>;
    static constexpr int kItemType = 15;

    TVeyPhotoTagDataController(TClientDataSet& shared, bool bound);
    ~TVeyPhotoTagDataController();
    TVeyPhotoTagDataController(const TVeyPhotoTagDataController&) = delete;
    TVeyPhotoTagDataController& operator=(const TVeyPhotoTagDataController&) = delete;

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
    void BeginUpdate();
    void EndUpdate();

    [[nodiscard]] bool Bound() const { return bound_; }
    [[nodiscard]] TClientDataSet& View() { return view_; }
    // The unbound copy's own rows, for the module; unused when bound.
    [[nodiscard]] TClientDataSet& Copy() { return own_; }
    [[nodiscard]] TKibNodeTypeMask TypeMask() const { return mask_; }

    TAddEvent OnAdd;
    TDeleteEvent OnDelete;
    std::function<void()> OnRefresh;

private:
    bool bound_;
    TClientDataSet own_{QStringLiteral("cdsPhotoTagOwn")};
    TClientDataSet view_{QStringLiteral("cdsPhotoTagView")};
    TKibNodeTypeMask mask_ = 0;
    QString nameFilter_;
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

    std::vector<std::unique_ptr<TVeyPhotoTagDataController>> controllers_;
    int counter_ = 0;
    IPtr<IVeyDBTaskPhoto> photos_;
    ILannix* photosRoot_ = nullptr;
};

[[nodiscard]] TdmPhotoTag* dmPhotoTag();
void SetdmPhotoTag(std::unique_ptr<TdmPhotoTag> module);
