#include "CoreTestSupport.h"
#include "JovForms.h"
#include "KibObjThemeManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Page 0 -> 1 -> 2 (finish); each move fills the record for its target.
class TTestWizard : public TfrmJovWizard {
public:
    TTestWizard() {
        SetFreeOnClose(false);
        AddPage(new QWidget, QStringLiteral("second"));
        edit = new QLineEdit;
        AddPage(edit, QStringLiteral("third"));
    }
    QLineEdit* edit = nullptr;
    std::vector<int> nextFrom;

protected:
    void NextPage(int current, TJovPageInfoRec& info) override {
        nextFrom.push_back(current);
        info.PageIndex = current + 1;
        info.Title = QStringLiteral("Page %1").arg(current + 1);
        info.Back = {true, 1, QString(), true};
        info.Next = {true, static_cast<uint8_t>(current + 1 == 2 ? 2 : 1), QString(), true};
        info.Cancel = {true, 2, QString(), true};
        info.FocusControl = current + 1 == 2 ? edit : nullptr;
        ApplyPageInfo(info);
    }
};

struct TCaptionCase {
    const char* Name;
    int Button;  // 0 Back, 1 Next, 2 Cancel
    uint8_t Kind;
    const char* Expected;
};

class WizardCaptionTest : public ::testing::TestWithParam<TCaptionCase> {};

TEST_P(WizardCaptionTest, CaptionByKind) {
    const TCaptionCase& c = GetParam();
    TTestWizard wizard;
    TJovPageInfoRec info;
    TJovButtonPropertiesRec rec{true, c.Kind, QStringLiteral("Own"), true};
    QAction* actions[] = {wizard.acBack(), wizard.acNext(), wizard.acCancel()};
    (c.Button == 0 ? info.Back : c.Button == 1 ? info.Next : info.Cancel) = rec;
    actions[c.Button]->setText(QStringLiteral("Before"));
    wizard.ApplyPageInfo(info);
    EXPECT_EQ(actions[c.Button]->text(), QString::fromUtf8(c.Expected));
    EXPECT_EQ(actions[c.Button]->data().toInt(), c.Kind) << "the kind is kept with the action";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WizardCaptionTest,
    ::testing::Values(TCaptionCase{"BackOwn", 0, 0, "Own"}, TCaptionCase{"Back", 0, 1, "&Back"},
                      TCaptionCase{"BackUnchanged", 0, 2, "Before"},
                      TCaptionCase{"NextOwn", 1, 0, "Own"}, TCaptionCase{"Next", 1, 1, "&Next"},
                      TCaptionCase{"Finish", 1, 2, "&Finish"}, TCaptionCase{"Ok", 1, 3, "&OK"},
                      TCaptionCase{"Close", 2, 1, "&Close"},
                      TCaptionCase{"Cancel", 2, 2, "&Cancel"}, TCaptionCase{"Skip", 2, 3, "&Skip"},
                      TCaptionCase{"CancelOwn", 2, 0, "Own"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WizardTest, HiddenButtonKeepsCaptionAndState) {
    TTestWizard wizard;
    wizard.acBack()->setText(QStringLiteral("Before"));
    wizard.acBack()->setEnabled(true);
    TJovPageInfoRec info;
    info.Back = {false, 0, QStringLiteral("Other"), false};
    wizard.ApplyPageInfo(info);
    EXPECT_FALSE(wizard.acBack()->isVisible());
    wizard.acBack()->setVisible(true);
    EXPECT_TRUE(wizard.acBack()->isEnabled());
    EXPECT_EQ(wizard.acBack()->text(), QStringLiteral("Before"));
}

TEST(WizardTest, NextMovesThroughPagesAndFinishes) {
    auto wizard = std::make_unique<TTestWizard>();
    EXPECT_FALSE(wizard->cxpcWizardPage()->tabBar()->isVisibleTo(wizard.get()));
    EXPECT_EQ(wizard->acBack()->text(), QStringLiteral("&Back"));
    bool finished = false;
    QTimer::singleShot(0, wizard.get(), [&] {
        wizard->acNext()->trigger();
        EXPECT_TRUE(wizard->IsCurrentPage(1));
        EXPECT_EQ(wizard->lblPageMainTitle()->text(), QStringLiteral("Page 1"));
        EXPECT_EQ(wizard->acNext()->text(), QStringLiteral("&Next"));
        wizard->GoNext();
        EXPECT_EQ(wizard->GetPageIndex(), 2);
        EXPECT_EQ(wizard->acNext()->text(), QStringLiteral("&Finish"));
        EXPECT_EQ(wizard->focusWidget(), wizard->edit);
        finished = true;
        wizard->FinishWizard();
    });
    EXPECT_TRUE(wizard->Execute());
    EXPECT_TRUE(finished);
    EXPECT_EQ(wizard->nextFrom, (std::vector<int>{0, 1}));
}

TEST(WizardTest, EscapeCancelsTheRun) {
    TTestWizard wizard;
    QTimer::singleShot(0, &wizard, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&wizard, &escape);
    });
    EXPECT_FALSE(wizard.Execute());
    EXPECT_EQ(wizard.ModalResult(), mrCancel);
}

TEST(FormsTest, PageColoursByTag) {
    TTestWizard wizard;
    wizard.cxpcWizardPage()->widget(1)->setProperty("Tag", 1);
    TJovThemeInfoRec theme;
    theme.LightBackground = 0x00102030;
    wizard.ApplyPageColors(theme);
    EXPECT_EQ(wizard.cxtsMain()->palette().color(QPalette::Window), QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(wizard.cxpcWizardPage()->widget(1)->palette().color(QPalette::Window),
              QColor(Qt::white));
}

TEST(FormsTest, ClosedFormFreesItselfAndLeavesTheList) {
    QPointer<TfrmJov> form = new TfrmJov;
    const HWND handle = form->Handle();
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(JovForms().back(), form.data());
    form->show();
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(JovForms().empty());
}

class TTaskWindow : public TfrmTask {
protected:
    void GetStorageName(QString& name) const override { name = QStringLiteral("TestTask"); }
};

TEST(FormsTest, TaskWindowRemembersWhoClosedItAndEscCloses) {
    QPointer<TTaskWindow> byUser = new TTaskWindow;
    EXPECT_EQ(byUser->windowTitle(), QStringLiteral("Tesmar Pennolo"));
    EXPECT_EQ(byUser->parentWidget(), nullptr) << "its own task-bar button";
    byUser->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(byUser.data(), &escape);
    ASSERT_FALSE(byUser.isNull());
    EXPECT_FALSE(byUser->isVisible());
    EXPECT_TRUE(byUser->IsClosedByUser());

    QPointer<TTaskWindow> byProgram = new TTaskWindow;
    byProgram->show();
    byProgram->CloseByProgram();
    EXPECT_FALSE(byProgram->IsClosedByUser());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(byUser.isNull());
    EXPECT_TRUE(byProgram.isNull());
}

}  // namespace
