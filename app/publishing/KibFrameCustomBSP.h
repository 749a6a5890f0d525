#pragma once

// The blog providers the program supports, one row each, for the account
// wizard's choice of a provider.

#include "VeyRuleManagerIntf.h"

#include <QWidget>
#include <functional>

class QTreeWidget;

class TframCustomBSP : public QWidget {
public:
    explicit TframCustomBSP(QWidget* owner = nullptr);

    void Load(const TVeyCustomBSPArray& providers);
    // False while no row is focused.
    bool GetFocusedProvider(TVeyCustomBSPRec& provider) const;
    // Focuses the first row whose name contains the text; false when none.
    bool FocusProvider(const QString& name);
    void FocusList();

    std::function<void()> OnDblClick;
    std::function<void(const QString& address)> OnLink;

private:
    QTreeWidget* list_ = nullptr;
    TVeyCustomBSPArray providers_;
};
