// Cancel ends every wizard that shows it (some once left it unbound, so the
// button did nothing).
#include "JovForms.h"
#include "KibWizardInsertVideo.h"
#include "KibWizardMyCommentSetup.h"
#include "KibWizardUploadBlog.h"
#include "KibWizardWPPageProperties.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <functional>
#include <memory>

namespace {

TEST(WizardCancel, CancelEndsTheWizard) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "needs the widget application of this program";
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TfrmJovWizard>()> Make;
    } wizards[] = {
        {"insert video", [] { return std::make_unique<TfrmKibWizardInsertVideo>(); }},
        {"my comment", [] { return std::make_unique<TfrmKibWizardMyCommentSetup>(); }},
        {"page properties", [] { return std::make_unique<TfrmKibWizardWPPageProperties>(); }},
        {"share", [] { return std::make_unique<TfrmKibWizardUploadBlog>(); }},
    };
    for (const auto& w : wizards) {
        SCOPED_TRACE(w.Name);
        const std::unique_ptr<TfrmJovWizard> wizard = w.Make();
        wizard->SetFreeOnClose(false);
        ASSERT_TRUE(wizard->acCancel()->isVisible());
        wizard->acCancel()->trigger();
        EXPECT_EQ(wizard->ModalResult(), mrCancel);
    }
}

}  // namespace
