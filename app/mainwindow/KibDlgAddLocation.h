#pragma once

#include "JovForms.h"

#include <functional>

class QLineEdit;
class QTableView;
class TdmLocation;

// Keeps the list of place names that photos can be given.
class TfrmKibDlgAddLocation : public TfrmJovWizard {
public:
    explicit TfrmKibDlgAddLocation(QWidget* parent = nullptr, TdmLocation* module = nullptr);

    void AddTypedLocation();
    void RenameFocusedLocation();
    void DeleteFocusedLocation();
    // The use switch of the focused row, written at once.
    void SetFocusedUse(bool use);
    void FocusLocation(int32_t id);

    // Asks for the new name; false when the user cancels. The rename dialog
    // by default.
    std::function<bool(const QString& current, QString& name)> AskNewName;

    [[nodiscard]] QLineEdit* cxedLocation() const { return edit_; }
    [[nodiscard]] QTableView* cxgldbtvLocation() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] bool HasFocusedRow();

    TdmLocation& module_;
    QLineEdit* edit_ = nullptr;
    QTableView* grid_ = nullptr;
};
