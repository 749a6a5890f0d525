/*
 * Declares a task window that holds one search frame, a bar of actions and their menus, and keeps
 * the number of the default engine. Callers start a search with a request record or open the
 * window for a module kind, then reach the frame and some of the commands through the getters. The
 * base class hooks for the storage name, messages, closing and showing are overridden here.
 */
#pragma once

#include "JovForms.h"
#include "KibSearchTypes.h"

class QActionGroup;
class QMenu;
class QToolBar;
class TframSearch;

// The Search window: one search frame under a bar of commands.
class TfrmKibSearch : public TfrmTask {
public:
    TfrmKibSearch();
    ~TfrmKibSearch() override;

    void SearchWith(const TKibSearchInfoRec& request);
    void ShowForModule(int16_t kind);

    // Null until frame_ is set, as are the action and menu getters below for their own pointers.
    [[nodiscard]] TframSearch* Frame() const { return frame_; }
    [[nodiscard]] int16_t Engine() const { return engine_; }
    [[nodiscard]] QAction* acEdit() const { return acEdit_; }
    [[nodiscard]] QAction* acCopy() const { return acCopy_; }
    [[nodiscard]] QMenu* EngineMenu() const { return engineMenu_; }
    void SetDefaultEngine(int16_t engine);
    void UpdateEditCommand(int kind, int count);

protected:
    void GetStorageName(QString& name) const override;
    LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PassSearchFinished(TKibSearchSummaryRec& summary);
    void PressEngine(int16_t engine);

    TframSearch* frame_ = nullptr;
    QToolBar* bar_ = nullptr;
    QAction* acGo_ = nullptr;
    QAction* acEdit_ = nullptr;
    QAction* acInfoBar_ = nullptr;
    QAction* acToggleRibbon_ = nullptr;
    QAction* acCopy_ = nullptr;
    QMenu* resultMenu_ = nullptr;
    QMenu* webMenu_ = nullptr;
    QMenu* engineMenu_ = nullptr;
    QActionGroup* defaultEngines_ = nullptr;
    int16_t engine_ = 0;
};
