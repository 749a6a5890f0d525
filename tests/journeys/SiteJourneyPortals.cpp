/*
 * Drives the program's own windows through steps a user takes at a blog site, and reports a failed
 * step as a value, not as a test assertion. A window the step expects is given its answer first,
 * by a TModalAnswer, a file dialog hook or message answers; then the command that opens it runs,
 * and the step polls for the outcome. Results are read from the windows or from the store.
 * Captchas are handled apart, by a timer that answers while its object lives, so that object has
 * to exist before the step that may raise one.
 */
#include "SiteJourneyPortals.h"

#include "JourneyHarness.h"
#include "TestPaths.h"

#include "JebDBTreeList.h"
#include "JebNavBar.h"
#include "KibDialogs.h"
#include "KibDlgAddCategory.h"
#include "KibDlgCaptchaAuthentication.h"
#include "KibFrameBlogCategories.h"
#include "KibFrameCustomBlogServer.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"
#include "KibWizardBlogAccount.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace journey {

struct TPortalCaptchas::TState {
    QTimer Timer;
    QStringList Codes;
    int Shown = 0;
};

// The timer is both sender and context of the connection and is part of the state, so the lambda's
// raw pointer cannot outlive what it points to.
TPortalCaptchas::TPortalCaptchas(QStringList codes) : state_(std::make_unique<TState>()) {
    TState* state = state_.get();
    state->Codes = std::move(codes);
    QObject::connect(&state->Timer, &QTimer::timeout, &state->Timer, [state] {
        // Answering one may close and delete other windows: held by guards.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget>& w : windows) {
            auto* dialog = w ? dynamic_cast<TfrmKibDlgCaptchaAuthentication*>(w.data()) : nullptr;
            if (!dialog)
                continue;
            // One window may ask again later: each showing is answered once.
            if (!dialog->isVisible())
                dialog->setProperty("answered", false);
            if (!dialog->isVisible() || dialog->property("answered").toBool())
                continue;
            // Set before the click: should that run an event loop, the next tick finds the window
            // answered and does not type again.
            dialog->setProperty("answered", true);
            // The index stops at the last code: with two codes the third showing gives min(2, 1) =
            // 1. With no codes it is -1, for which value() returns an empty string.
            const QString code = state->Codes.value(
                std::min<int>(state->Shown, static_cast<int>(state->Codes.size()) - 1));
            ++state->Shown;
            Shot(QStringLiteral("captcha-%1").arg(state->Shown), dialog);
            Type(dialog->cxedPictureCharacters(), code);
            Click(dialog->btnOk());
            return;
        }
    });
    state->Timer.start(50);
}

TPortalCaptchas::~TPortalCaptchas() {
    state_->Timer.stop();
}

int TPortalCaptchas::Shown() const {
    return state_->Shown;
}

// Reads inside out: the lambda walks the wizard's pages once it is open, while the code below it
// opens the wizard and then reads added and failure. A step that gives up closes the wizard, which
// would otherwise stay open over what follows.
int32_t AddPortalAccount(const TPortalAccount& account, QString& failure) {
    bool added = false;
    TModalAnswer wizardAnswer(Named(QStringLiteral("frmKibWizardBlogAccount")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardBlogAccount&>(w);
        const auto page = [&wizard] { return WizardPage(wizard); };
        const auto settled = [&] { return WizardSettled(wizard); };
        const auto shot = [&](const char* step) {
            Shot(account.Shots + QLatin1Char('-') + QLatin1String(step), &w);
        };
        TypeBlogAddress(wizard, account.Homepage);
        shot("homepage");
        wizard.acNext()->trigger();
        // Page 12 may or may not come, so it is passed when met and not required.
        if (page() == 12) {
            shot("special-hint");
            wizard.acNext()->trigger();
        }
        if (!WaitFor([&] { return page() == 3; }, std::chrono::seconds(20))) {
            failure = QStringLiteral("no account page (page %1): %2")
                          .arg(page())
                          .arg(MessagesShown().join(QLatin1Char('|')));
            w.close();
            return;
        }
        TypeAccount(wizard, account.Name, account.User, account.Password);
        shot("account");
        wizard.acNext()->trigger();
        (void)settled();
        // With an engine named, the wizard has to stop at page 11, where the server is chosen by
        // hand; with none, this whole branch is left out.
        if (!account.Engine.isEmpty()) {
            if (page() != 11) {
                failure = QStringLiteral("no manual set-up page (page %1)").arg(page());
                w.close();
                return;
            }
            shot("manual-setup");
            wizard.rbCustom()->setChecked(true);
            wizard.acNext()->trigger();
            wizard.rbCustomServer()->setChecked(true);
            wizard.acNext()->trigger();
            if (!wizard.ServerFrame()->FocusEngine(account.Engine)) {
                failure = account.Engine + QStringLiteral(" is not among the blog servers");
                w.close();
                return;
            }
            shot("servers");
            wizard.acNext()->trigger();
            // Read before Next and with nothing typed, so it is the address the wizard itself
            // filled in.
            if (account.EndPoint)
                *account.EndPoint = wizard.edEndPoint()->text();
            shot("endpoint");
            wizard.acNext()->trigger();
            (void)settled();
        }
        // No template and no backup: the posts are written here.
        for (int skip : {13, 17, 18}) {
            // Each page number is tried once, in rising order. Pages may be missing, but a 17
            // coming after 18 would be left standing and fail below.
            if (page() == skip) {
                shot(skip == 18 ? "backup-skipped" : "step-skipped");
                wizard.PressCancel();
                (void)settled();
            }
        }
        // Page 4 alone is not enough; the wizard must also say the account was added.
        added = page() == 4 && wizard.AccountAdded();
        shot("setup-complete");
        if (!added)
            failure = QStringLiteral("the wizard ended on page %1: %2")
                          .arg(page())
                          .arg(MessagesShown().join(QLatin1Char('|')));
        if (page() == 4)
            wizard.acNext()->trigger();
        if (w.isVisible())
            w.close();
    });
    if (!RunCommand(QStringLiteral("acNewBlogAccount"))) {
        failure = QStringLiteral("no Blog Account command");
        return 0;
    }
    if (!WaitFor([&] { return wizardAnswer.Answered(); }, std::chrono::seconds(60))) {
        failure = QStringLiteral("no account wizard");
        return 0;
    }
    if (!added)
        return 0;
    // An account may have several blogs, and first 1 takes a single row. An empty text, when there
    // is no row, becomes 0 in toInt, the failure value.
    return StoreScalar(QStringLiteral("select first 1 l.CVKDBL_ID from JEB_VKD_BLOG_LIST l join "
                                      "JEB_VKD_BLOG_ACCOUNT a on a.CVKDBA_ID = l.CVKDBL_CVKDBA_ID "
                                      "where a.CVKDBA_NAME = '%1'")
                           .arg(account.Name))
        .toInt();
}

bool InsertPortalPicture(TfrmKibRichTextEditor& window, const QString& file) {
    // Stands in for the file dialog and holds its own copy of the path. It is cleared after the
    // wait in either outcome, so that a later dialog is not answered with this picture.
    SetKibFileDialogHook([file](const TKibFileDialogRequest&, QStringList& files) {
        files = {file};
        return true;
    });
    const bool ran = RunCommand(QStringLiteral("acPicture"), &window);
    const bool shown = ran && WaitObjectInBody(window, std::chrono::seconds(10));
    SetKibFileDialogHook({});
    return shown;
}

QString DeletePortalPost(int32_t blog, const QString& title) {
    if (!ShowWebDiaryNode(blog))
        return QStringLiteral("the blog is not in the Web Diary tree");
    int row = -1;
    if (!WaitFor([&] { return (row = FindRow(LibraryGrid(), title)) >= 0; },
                 std::chrono::seconds(10)))
        return QStringLiteral("the blog's posts do not list the post");
    SelectRow(LibraryGrid(), row);
    Shot(QStringLiteral("blog-posts"), MainWindow());
    TModalAnswer confirm(Named(QStringLiteral("frmKibDlgDeleteBlogConfirmation")),
                         [&](QWidget& dialog) {
                             Shot(QStringLiteral("delete-question"), &dialog);
                             Click(Find<QRadioButton>(QStringLiteral("rbLocalWeb"), &dialog));
                             Click(Find<QPushButton>(QStringLiteral("btnYes"), &dialog));
                         });
    SetMessageAnswers({{QStringLiteral("delete"), IDYES}, {QStringLiteral("Delete"), IDYES}});
    if (!RunCommand(QStringLiteral("acDeleteBlog")))
        return QStringLiteral("Delete Post is not enabled");
    // Only the question is waited for, not the delete itself; a caller that needs the result has
    // to wait for the job.
    if (!WaitFor([&] { return confirm.Answered(); }, std::chrono::seconds(10)))
        return QStringLiteral("no question what goes");
    return {};
}

QString AddBlogCategory(TfrmKibRichTextEditor& window, const QString& blogName,
                        const QString& name) {
    if (const QString failed = OpenInfoPane(window); !failed.isEmpty())
        return failed;
    TJebNavBar* pane = window.NavBar();
    // The stem fits both Category and Categories. Were several captions to match, the last would
    // stay active.
    for (int i : pane->GroupOrder())
        if (pane->GroupCaption(i).contains(QStringLiteral("Categor")))
            pane->SetActiveGroup(i);
    QAbstractItemView* tree = nullptr;
    QModelIndex blog;
    if (const QString failed = FindCategoryRow(
            window, blogName, QStringLiteral("the blog is not in the Category page"), tree, blog);
        !failed.isEmpty())
        return failed;
    // Scrolled first, as the click goes to a position in the viewport, and a row outside it cannot
    // be hit.
    tree->scrollTo(blog);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(blog).center());
    QApplication::processEvents();
    auto* add = window.findChild<QPushButton*>(QStringLiteral("btnAddBlogCategory"));
    if (!add || !add->isEnabled())
        return QStringLiteral("Add Category is not enabled");
    bool typed = false;
    TModalAnswer dialog(Named(QStringLiteral("frmKibDlgAddCategory")), [&](QWidget& w) {
        auto& ask = static_cast<TfrmKibDlgAddCategory&>(w);
        ask.cxedCategoryName()->setText(name);
        Shot(QStringLiteral("category-name"), &w);
        Click(ask.btnOk());
        typed = true;
    });
    Click(add);
    if (!WaitFor([&] { return dialog.Answered(); }, std::chrono::seconds(10)) || !typed)
        return QStringLiteral("no window asked for the category's name");
    QModelIndexList added;
    (void)WaitFor(
        [&] {
            added = TreeMatch(tree, name);
            return added.size() == 1;
        },
        std::chrono::seconds(10));
    // Exactly one match counts: a name found twice after ten seconds fails like one not found.
    if (added.size() != 1)
        return QStringLiteral("the new category is not listed");
    Shot(QStringLiteral("category-added"), &window);
    return {};
}

QString EntryPublishStatus(const QString& title) {
    return StoreScalar(QStringLiteral("select CVKDAR_PUBLISH_STATUS from JEB_VKD_ARTICLE where "
                                      "CVKDAR_ARTICLE_TITLE = '%1'")
                           .arg(title));
}

QString PortalPicture() {
    return TestDataDir() + QStringLiteral("/peers/wordpress/picture.png");
}

}  // namespace journey
