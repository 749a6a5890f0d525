#include "BlogSideStore.h"
#include "KibDataTemplate.h"
#include "KibDlgDeleteBlogConfirmation.h"
#include "KibDlgRequestPassword.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

class PasswordDialog : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown.append(request.Text);
            return TKibMessageAnswer{};
        });
    }
    void TearDown() override { SetKibMessageAnswerHook({}); }
    QStringList shown;
};

TEST_F(PasswordDialog, ChecksAsATable) {
    struct Case {
        QString given;
        QString current;
        QString password;
        QString confirm;
        QString message;  // empty: accepted
        QString focus;
    };
    const Case cases[] = {
        // No current password given: only the new one and its confirmation.
        {"", "ignored", "new", "new", "", ""},
        {"", "", "   ", "   ", "Please enter a password.", "cxtedPassword"},
        {"", "", "new", " ", "Please confirm your password.", "cxtedConfirmPassword"},
        {"", "", "new", "New", "Your password does not match.", "cxtedConfirmPassword"},
        // Blanks belong to a password, also to its confirmation.
        {"", "", " new ", "new", "Your password does not match.", "cxtedConfirmPassword"},
        {"", "", " new ", " new ", "", ""},
        {"old", "", "new", "new", "Please enter a password.", "cxtedCurrentPassword"},
        {"old", "Old", "new", "new", "You've entered a wrong current password.",
         "cxtedCurrentPassword"},
        {"old", "old", "new", "new", "", ""},
        // A current password with blanks can be confirmed as it was set.
        {" old ", " old ", "new", "new", "", ""},
        {" old ", "old", "new", "new", "You've entered a wrong current password.",
         "cxtedCurrentPassword"},
    };
    for (const Case& c : cases) {
        shown.clear();
        TfrmKibDlgRequestPassword dialog;
        dialog.show();
        dialog.Prepare(false, c.given);
        EXPECT_EQ(dialog.cxtedCurrentPassword()->isEnabled(), !c.given.isEmpty());
        dialog.cxtedCurrentPassword()->setText(c.current);
        dialog.cxtedPassword()->setText(c.password);
        dialog.cxtedConfirmPassword()->setText(c.confirm);
        dialog.acOkExecute();
        const std::string label = (c.given + "|" + c.current + "|" + c.password).toStdString();
        EXPECT_EQ(shown.value(0), c.message) << label;
        EXPECT_EQ(dialog.ModalResult(), c.message.isEmpty() ? mrOk : mrNone) << label;
        if (!c.focus.isEmpty()) {
            ASSERT_NE(dialog.focusWidget(), nullptr) << label;
            EXPECT_EQ(dialog.focusWidget()->objectName(), c.focus) << label;
        }
        QString typed;
        dialog.GetNewPassword(typed);
        EXPECT_EQ(typed, c.password);
    }
    TfrmKibDlgRequestPassword dialog;
    dialog.Prepare(true, "");
    EXPECT_EQ(dialog.windowTitle(), "Enter Password");
    dialog.Prepare(false, "");
    EXPECT_EQ(dialog.windowTitle(), "Change Password");
}

TEST(DeletePostDialog, ShowsAmpersandsAndDefaultsToNoAndTheWebPost) {
    (void)EnsureWidgetTestApp();
    TfrmKibDlgDeleteBlogConfirmation dialog;
    dialog.SetFreeOnClose(false);
    EXPECT_TRUE(dialog.rbLocalWeb()->isChecked());
    EXPECT_FALSE(dialog.IsArchiveOnly());
    EXPECT_TRUE(dialog.btnNo()->isDefault());
    // Enter answers No.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.rbLocalOnly()->setChecked(true);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &enter);
    });
    EXPECT_EQ(dialog.Execute("Delete \"Salt & Pepper\"?"), mrNo);
    EXPECT_EQ(dialog.lblMessage()->text(), "Delete \"Salt & Pepper\"?");
    EXPECT_TRUE(dialog.IsArchiveOnly());
    QTimer::singleShot(0, &dialog, [&] { dialog.btnYes()->click(); });
    EXPECT_EQ(dialog.Execute("again"), mrYes);
}

using TemplateList = BlogSideStore;

TEST_F(TemplateList, ReloadMarksStoredRowsAndDeleteGoesToTheStoreFirst) {
    for (int id = 1; id <= 2; ++id)
        Execute(QStringLiteral("insert into JEB_VKD_TEMPLATE (CVKDTP_ID, CVKDTP_TEMPLATE_TITLE, "
                               "CVKDTP_TEMPLATE_CONTENT) values (%1, 'Template %1', 'x')")
                    .arg(id));
    TdmTemplate module;
    module.Reload();
    EXPECT_EQ(ColumnOf(module.cdsTemplate, "FileState"), QStringList({"1", "1"}));
    module.DeleteTemplate(1);
    EXPECT_EQ(ColumnOf(module.cdsTemplate, "CVKDTP_ID"), QStringList({"2"}));
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_TEMPLATE").toInt(), 1);
    // Committed: another attachment sees it.
    TFbConnection other;
    other.Open(path_);
    other.Transaction().Start();
    TFbQuery q(other);
    q.SetSQL("select count(*) from JEB_VKD_TEMPLATE");
    q.Open();
    EXPECT_EQ(q.Field(0).toInt(), 1);
    q.Close();
    other.Close();

    // A store that refuses keeps the row where the user sees it.
    dmTavrickDB()->Connection().Close();
    EXPECT_ANY_THROW(module.DeleteTemplate(2));
    EXPECT_EQ(module.cdsTemplate.RecordCount(), 1);
}

}  // namespace
