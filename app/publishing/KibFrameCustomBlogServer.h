#pragma once

// The blog engines the program supports, one row each, for the account
// wizard's choice of a common blog server.

#include "VeyRuleManagerIntf.h"

#include <QWidget>
#include <functional>

class QTreeWidget;

class TframCustomBlogServer : public QWidget {
public:
    explicit TframCustomBlogServer(QWidget* owner = nullptr);

    void Load(const TVeySupportedBlogEngineArray& engines);
    // False while no row is focused.
    bool GetFocusedEngine(TVeySupportedBlogEngineRec& engine) const;
    // Focuses the first row whose name contains the text; false when none.
    bool FocusEngine(const QString& name);
    void FocusList();

    std::function<void()> OnDblClick;
    std::function<void(const QString& address)> OnLink;

private:
    QTreeWidget* list_ = nullptr;
    TVeySupportedBlogEngineArray engines_;
};
