#pragma once

#include "JovForms.h"

class QAction;
class QLabel;

// "Target Not Assigned": assign a target album, pick one for this upload,
// or stop.
class TfrmKibDlgTargetNotAssigned : public TfrmJovDialog {
public:
    explicit TfrmKibDlgTargetNotAssigned(QWidget* parent = nullptr);

    static constexpr int kAssign = 0;
    static constexpr int kCustom = 1;
    static constexpr int kCancel = 2;

    // kAssign, kCustom or kCancel (also when closed another way).
    int Execute();

    [[nodiscard]] QLabel* lblConfirmMessage() const { return message_; }
    [[nodiscard]] QAction* acGoAssign() const { return assign_; }
    [[nodiscard]] QAction* acSelectCustom() const { return custom_; }
    [[nodiscard]] int Choice() const { return choice_; }

private:
    void Choose(int choice);

    QLabel* message_ = nullptr;
    QAction* assign_ = nullptr;
    QAction* custom_ = nullptr;
    int choice_ = kCancel;
};
