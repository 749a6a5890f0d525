#pragma once

// The blog engines the program supports, for the account wizard's choice of
// a common blog server: the server's name and its homepage as a link.

#include "KibFrameCustomList.h"
#include "VeyRuleManagerIntf.h"

class TframCustomBlogServer : public TframCustomList {
public:
    explicit TframCustomBlogServer(QWidget* owner = nullptr);

    // Replaces every row with the engines, in order.
    void Load(const TVeySupportedBlogEngineArray& engines);
    // The focused row's engine; the output stays as it was when none.
    bool GetFocusedEngine(TVeySupportedBlogEngineRec& engine) const;
    void GetHomepage(QString& address) const;
    // Focuses the first row whose name contains the text; false when none.
    bool FocusEngine(const QString& name) { return FocusRow(name); }

    std::function<void()> OnServerOpen;
    std::function<void(const QString& address)> OnHomepageClick;

private:
    TVeySupportedBlogEngineArray engines_;
};
