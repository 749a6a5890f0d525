#pragma once

#include "VeyContext.h"

#include <QPointer>
#include <memory>
#include <vector>

class QWidget;

// One window's context label, filling its panel.
class TKibContextLabelController {
public:
    explicit TKibContextLabelController(QWidget* panel);
    ~TKibContextLabelController();
    TKibContextLabelController(const TKibContextLabelController&) = delete;
    TKibContextLabelController& operator=(const TKibContextLabelController&) = delete;

    [[nodiscard]] TVeyContextLabel* Label() const { return label_; }
    void Start() {}

private:
    // The panel may go first and take the label with it.
    QPointer<TVeyContextLabel> label_;
};

// The labels of every open window; owns its controllers.
class TKibContextLabelManager {
public:
    explicit TKibContextLabelManager(int flag);

    TKibContextLabelController* AddLabel(QWidget* panel);
    // A controller not in the list changes nothing.
    void RemoveLabel(TKibContextLabelController* controller);
    [[nodiscard]] int Count() const { return int(list_.size()); }

private:
    int flag_;
    std::vector<std::unique_ptr<TKibContextLabelController>> list_;
};

// The program's one manager, made on first use.
[[nodiscard]] TKibContextLabelManager& KibContextLabels();
