#pragma once

// The Yes/No question before notes or published messages are deleted, with
// two options and a hint that explains one of them.

#include "JovForms.h"

#include <QString>

class QLabel;
class QRadioButton;

// What the dialog asks. HintExplainsOption1: the hint stands under option 1,
// else under option 2. An empty option text hides that option.
struct TKibDeleteNoteQuestionRec {
    QString Caption;
    QString Message;
    QString Option1;
    QString Option2;
    QString Hint;
    bool HintExplainsOption1 = false;
};

class TfrmKibDlgDeleteNoteConfirmation : public TfrmJovDialog {
public:
    explicit TfrmKibDlgDeleteNoteConfirmation(QWidget* parent = nullptr);

    // True when the user answers Yes.
    bool Execute(const TKibDeleteNoteQuestionRec& question);
    // 1 or 2: the checked option that is shown; 0 for none.
    [[nodiscard]] int GetChosenOption() const;

    [[nodiscard]] QRadioButton* rbOption1() const { return option1_; }
    [[nodiscard]] QRadioButton* rbOption2() const { return option2_; }
    [[nodiscard]] QLabel* lblExtraOptionHint() const { return hint_; }
    [[nodiscard]] QLabel* lblMessage() const { return message_; }

private:
    QLabel* message_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QLabel* hint_ = nullptr;
};
