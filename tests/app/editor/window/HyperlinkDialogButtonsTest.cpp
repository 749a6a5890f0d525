// The program's hyperlink dialog: its "Hyperlinks..." button opens the link
// library and its properties button the HTML property editor.

#include "../../../support/TestWait.h"
#include "EditorWindowFixture.h"
#include "KibDlgHTMLPropertyEditor.h"
#include "KibDlgHyperlinkEditor.h"
#include "KibEditorWindowLink.h"
#include "KibWizardLinkArchive.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs the steps once a window of the type is the modal one; gives up, as
// a failure, when none comes within the test wait limit.
// The wait ends with the context object too.
template <typename W>
void WhenModalOf(std::function<void(W&)> steps, QObject* context = qApp,
                 QDeadlineTimer deadline = QDeadlineTimer(kTestWaitLimit)) {
    // The check runs from a timer because opening a modal window blocks its caller: arm the wait
    // first, and the timer then fires inside the window's own event loop. The steps are copied
    // into the lambda, so the wait outlives this call.
    QTimer::singleShot(10, context, [steps, context, deadline] {
        // With no modal window the cast gets null and gives null, so "none yet" and "a window of
        // another type" both lead to another try.
        auto* window = dynamic_cast<W*>(QApplication::activeModalWidget());
        if (window) {
            steps(*window);
            return;
        }
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "no modal window of the kind came";
            return;
        }
        // Passes on the same deadline, so the limit covers the whole wait and doesn't start afresh
        // every 10 ms.
        WhenModalOf<W>(steps, context, deadline);
    });
}

class HyperlinkDialogButtons : public EditorWindow {};

TEST_F(HyperlinkDialogButtons, BothButtonsOpenTheirWindowsAndCancelKeepsTheLink) {
    LinkKibEditorWindow();
    // Setting an empty set hands back the installed hooks, which is how the test reads them; they
    // are put back before the dialog is used.
    const TKibEditorWindowHooks hooks = SetKibEditorWindowHooks({});
    EXPECT_TRUE(hooks.EditHyperlink);
    (void)SetKibEditorWindowHooks(hooks);

    IPtr<TJovArticleTask> task = MakeTask();
    TJovHyperlinkInfoRec link;
    link.LinkText = QStringLiteral("shown text");
    link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://127.0.0.1/a")},
                           {QStringLiteral("target"), QStringLiteral("_blank")}};
    const TJovHyperlinkInfoRec before = link;
    QStringList opened;
    // Armed before EditHyperlink is called below, since that call returns only once the dialog is
    // closed. The locals captured by reference are still alive then.
    WhenModalOf<TfrmKibDlgHyperlinkEditor>([&](TfrmKibDlgHyperlinkEditor& dialog) {
        auto* links = dialog.findChild<QPushButton*>(QStringLiteral("btnLinks"));
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("btnProperties"));
        if (!links || !properties) {
            ADD_FAILURE() << "the dialog has no link or property button";
            // The dialog must be closed on this path too, or EditHyperlink would go on waiting.
            dialog.SetModalResult(mrCancel);
            return;
        }
        EXPECT_TRUE(links->isEnabled());
        EXPECT_TRUE(properties->isEnabled());
        // Each inner wait is armed before its click for the same reason, and is tied to the dialog
        // so that it can't fire after the dialog is gone.
        WhenModalOf<TfrmKibWizardLinkArchive>(
            [&](TfrmKibWizardLinkArchive& library) {
                opened << library.windowTitle();
                library.acOk()->trigger();  // nothing to choose without a web diary
            },
            &dialog);
        links->click();
        EXPECT_EQ(dialog.URLBox()->text(), QStringLiteral("http://127.0.0.1/a"));
        EXPECT_EQ(dialog.DisplayBox()->text(), QStringLiteral("shown text"));
        WhenModalOf<TfrmKibDlgHTMLPropertyEditor>(
            [&](TfrmKibDlgHTMLPropertyEditor& editor) {
                opened << editor.windowTitle() + u' ' + editor.lblTag()->text();
                editor.btnCancel()->click();
            },
            &dialog);
        properties->click();
        // The link's target "_blank" shows as the ticked box, also after the property editor was
        // cancelled.
        EXPECT_TRUE(dialog.NewWindowBox()->isChecked());
        dialog.SetModalResult(mrCancel);
    });
    EXPECT_EQ(hooks.EditHyperlink(*task, link, nullptr), 2);
    // Proves that both windows came, in this order; a button that opened nothing would leave an
    // entry out.
    EXPECT_EQ(opened, QStringList({"Link Library", "HTML Property Editor <a>"}));
    EXPECT_EQ(link.LinkText, before.LinkText);
    // Fatal on a mismatch, because the loop indexes both lists by the same counter.
    ASSERT_EQ(link.LinkAttributes.size(), before.LinkAttributes.size());
    for (qsizetype i = 0; i < link.LinkAttributes.size(); ++i) {
        EXPECT_EQ(link.LinkAttributes[i].Name, before.LinkAttributes[i].Name);
        EXPECT_EQ(link.LinkAttributes[i].Value, before.LinkAttributes[i].Value);
    }
}

}  // namespace
