#pragma once

#include "JovViewController.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// A view controller of a main-window module: the Active flag that the main
// window sets on the controller of the shown view, the module's kind of the
// view, its row count and the begin/end-update notifications.
class TJovModuleViewController : public TJovCustomViewController {
public:
    explicit TJovModuleViewController(uint16_t kind) : kind_(kind) {}

    [[nodiscard]] bool Active() const noexcept { return Flag; }
    void SetActive(bool active) noexcept { Flag = active; }
    [[nodiscard]] uint16_t Kind() const noexcept { return kind_; }

    [[nodiscard]] virtual int GetItemCount() { return 0; }
    // Fires OnFocusChanged with the row count.
    void DoFocusChanged() override;
    virtual void DoBeginUpdate();
    virtual void DoEndUpdate();

    TNotifyEvent OnBeginUpdate;
    TNotifyEvent OnEndUpdate;

private:
    uint16_t kind_;
};

// One view that a module offers the main window.
struct TJovSupportedViewRec {
    QString Name;
    uint16_t Kind = 0;
    QString Caption;
    bool IsDefault = false;
};
using TJovSupportedViewArray = std::vector<TJovSupportedViewRec>;

// A module's view list: creates one controller per kind, keeps them in order
// and owns none (the main window removes and frees them through the list).
class TJovModuleViewList : public TJovViewListController {
public:
    using TFactory = std::function<TJovModuleViewController*(uint16_t kind)>;
    explicit TJovModuleViewList(TFactory factory) : factory_(std::move(factory)) {}

    // Nil for a kind the module does not know.
    TJovModuleViewController* CreateView(uint16_t kind);
    [[nodiscard]] TJovModuleViewController* View(int index) const;
    // The first controller whose Active flag is set, else nil.
    [[nodiscard]] TJovModuleViewController* GetActiveView() const;

private:
    TFactory factory_;
};

// The empty navigation frame of a view whose pane comes with a later part of
// the program: a named, blank widget.
[[nodiscard]] QWidget* NewEmptyNamedFrame(const QString& objectName, QWidget* parent = nullptr);
