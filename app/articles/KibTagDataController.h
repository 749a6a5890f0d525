#pragma once

#include "DataSet.h"
#include "KibTreeNodes.h"
#include "LannixPhotoIntf.h"

#include <functional>

// How one tag tree keeps and compares its rows.
struct TKibTagTreeRules {
    QString OwnName;   // the name of an unbound view's own table
    QString ViewName;  // the name of the view's cursor
    QString IndexFieldNames;
    bool SortControl = false;
    // How a check list handed in is matched against the node names.
    Qt::CaseSensitivity NameCase = Qt::CaseSensitive;
};

// One view of a tag tree. Bound, it shares the rows and check marks of the
// module's table; unbound, it keeps a copy of its own that the module keeps
// in step with every node added or removed. What differs between the trees
// (how a node is found, where a check mark is set, what an empty mask does)
// is left to each tree's controller.
class TKibTagDataController {
public:
    using TAddEvent = std::function<void(const QString& name, int type, int& id, bool selection)>;
    using TDeleteEvent = std::function<void(int type, const QString& name)>;
    static constexpr int kItemType = 15;

    virtual ~TKibTagDataController();
    TKibTagDataController(const TKibTagDataController&) = delete;
    TKibTagDataController& operator=(const TKibTagDataController&) = delete;

    int AddItem(const QString& name, bool selectNew);
    void DeleteFocused();
    virtual void FocusItem(int type, const QString& name) = 0;
    void FocusId(int id);
    [[nodiscard]] int GetFocusedId();
    [[nodiscard]] QString GetFocusedName();
    [[nodiscard]] int GetFocusedType();
    [[nodiscard]] bool GetFocusedSelection();
    void GetSelectedItems(TVeyTagInfoArray& items);
    void SetSelectedItems(const TVeyTagInfoArray& items);
    virtual void SelectId(int id) = 0;
    void ToggleFocusedSelection();
    virtual void SetTypeMask(TKibNodeTypeMask mask);
    void SetShowAllTypes(bool value);
    void SetNameFilter(const QString& text);
    [[nodiscard]] bool IsEmpty() const;
    void BeginUpdate();
    void EndUpdate();

    [[nodiscard]] bool Bound() const { return bound_; }
    [[nodiscard]] TClientDataSet& View() { return view_; }

    TAddEvent OnAdd;
    TDeleteEvent OnDelete;
    std::function<void()> OnRefresh;

protected:
    TKibTagDataController(TClientDataSet& shared, bool bound, const TKibTagTreeRules& rules);

    // The unbound view's own rows; unused when bound.
    [[nodiscard]] TClientDataSet& Own() { return own_; }
    void SetMask(TKibNodeTypeMask mask) { mask_ = mask; }

private:
    bool bound_;
    Qt::CaseSensitivity nameCase_;
    TClientDataSet own_;
    TClientDataSet view_;
    TKibNodeTypeMask mask_ = 0;
    QString nameFilter_;
};
