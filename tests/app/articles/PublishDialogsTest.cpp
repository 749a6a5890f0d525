/*
 * Runs the template chooser and the dialog for locked articles against a real test store. Rows go
 * in by SQL, the data module or the dialog works on them, and the tests check both what the dialog
 * reports and what the database then holds. Message boxes are answered through Answer and recorded
 * in Shown, and notices to the main window land in a message window owned by the fixture.
 */
#include "BlogSideStore.h"
#include "KibDataArticle.h"
#include "KibDataTemplate.h"
#include "KibDlgArticleModeNotForPost.h"
#include "KibDlgSelectTemplate.h"
#include "MessageWindow.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// The template list of a store with two stored templates.
class SelectTemplate : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        if (HasFatalFailure())
            return;
        SetdmTemplate(std::make_unique<TdmTemplate>());
    }
    void TearDown() override {
        SetdmTemplate(nullptr);
        BlogSideStore::TearDown();
    }
    // Writes straight to the table, so the template module knows nothing of these rows until
    // Reload is called.
    void AddTemplates() {
        for (int id = 1; id <= 2; ++id)
            Execute(QStringLiteral("insert into JEB_VKD_TEMPLATE (CVKDTP_ID, "
                                   "CVKDTP_TEMPLATE_TITLE, CVKDTP_TEMPLATE_CONTENT) values (%1, "
                                   "'Template %1', 'x')")
                        .arg(id));
    }
};

// With an empty list the actions on a template, the create button and the preview's page and zoom
// boxes all have to be off, and the group title says that nothing is selected.
TEST_F(SelectTemplate, WithoutStoredTemplatesNothingCanBeChosen) {
    dmTemplate()->Reload();
    TfrmKibDlgSelectTemplate dialog;
    dialog.Prepare(false, 1);
    dialog.UpdatePreviewControls();
    EXPECT_EQ(dialog.cxgTemplateList()->model()->rowCount(), 0);
    EXPECT_FALSE(dialog.acDeleteTemplate()->isEnabled());
    EXPECT_FALSE(dialog.acEditTemplate()->isEnabled());
    EXPECT_FALSE(dialog.cxbtnCreate()->isEnabled());
    EXPECT_EQ(dialog.gbPreview()->title(), "No Selected Template");
    EXPECT_FALSE(dialog.cxedPageNo()->isEnabled());
    EXPECT_FALSE(dialog.cxcbZoom()->isEnabled());
    EXPECT_FALSE(dialog.acFirstPage()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Insert Template");
}

TEST_F(SelectTemplate, ChoosesDeletesAndOffersOnlyStoredTemplates) {
    AddTemplates();
    dmTemplate()->Reload();
    // A row another module added for a template not saved yet.
    TClientDataSet& list = dmTemplate()->cdsTemplate;
    list.Append();
    list.SetFieldValue("CVKDTP_ID", 9);
    list.SetFieldValue("CVKDTP_TEMPLATE_TITLE", "Unsaved");
    // The row has FileState 0 and no counterpart in the table. The clone that the dialog lists
    // must leave it out, so only the two stored titles appear below.
    list.SetFieldValue("FileState", 0);
    list.Post();

    TfrmKibDlgSelectTemplate dialog;
    dialog.Prepare(false, 1);
    dmTemplate()->cdsTemplateClone.First();
    dialog.UpdatePreviewControls();
    EXPECT_EQ(ColumnOf(dmTemplate()->cdsTemplateClone, "CVKDTP_TEMPLATE_TITLE"),
              QStringList({"Template 1", "Template 2"}));
    EXPECT_TRUE(dialog.cxedPageNo()->isEnabled());
    EXPECT_EQ(dialog.cxbtnCreate()->defaultAction(), dialog.acNewArticleFromTemplate());
    EXPECT_EQ(dialog.acNewArticleFromTemplate()->text(), "Create &Entry From Selected Template...");

    // Answering no must leave both rows. The second run answers yes and has to remove the template
    // from the table as well as from the list on screen.
    Answer = IDNO;
    dialog.acDeleteTemplateExecute();
    EXPECT_EQ(Shown, QStringList({"Do you want to delete \"Template 1\"?"}));
    EXPECT_EQ(dmTemplate()->cdsTemplateClone.RecordCount(), 2);
    Answer = IDYES;
    dialog.acDeleteTemplateExecute();
    EXPECT_EQ(Scalar("select count(*) from JEB_VKD_TEMPLATE").toInt(), 1);
    EXPECT_EQ(ColumnOf(dmTemplate()->cdsTemplateClone, "CVKDTP_ID"), QStringList({"2"}));

    // Puts the cursor on the one template left, whose id 2 is then the chosen one.
    dmTemplate()->cdsTemplateClone.First();
    dialog.acNewTaskFromSelectedTemplateExecute();
    EXPECT_EQ(dialog.ModalResult(), mrOk);
    EXPECT_EQ(dialog.ChosenTemplateId(), 2);
    EXPECT_EQ(dialog.EntryKind(), 0);
}

TEST_F(SelectTemplate, SetupModeAndThePageNumberBox) {
    AddTemplates();
    dmTemplate()->Reload();
    TfrmKibDlgSelectTemplate dialog;
    int beeps = 0;
    dialog.OnBeep = [&] { ++beeps; };
    dialog.Prepare(true, 0);
    // A child of a window that is not shown is never visible, so without this the check on the
    // create button would hold in either mode.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Template Setup");
    EXPECT_FALSE(dialog.cxbtnCreate()->isVisible());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("btnCancel")->isDefault());

    dialog.cxedPageNo()->setFocus();
    for (const char* typed : {"1", "x", "2", " "}) {
        // The key code is 0, so the box can judge only by the text. "1" and "2" go in, while "x"
        // and the blank are refused with one beep each, which gives "12" and two beeps.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
        QApplication::sendEvent(dialog.cxedPageNo(), &key);
    }
    EXPECT_EQ(dialog.cxedPageNo()->text(), "12");
    EXPECT_EQ(beeps, 2);
    // Return carries a text that is no digit either, yet it must not beep, so the count stays at
    // 2.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(dialog.cxedPageNo(), &enter);
    EXPECT_EQ(beeps, 2);
    dialog.acCloseExecute();
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
}

// Articles 1 and 2 locked, 4 not; 4's title is longer than the grid keeps.
class LockedArticles : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        if (HasFatalFailure())
            return;
        Execute("update JEB_VKD_ARTICLE set CVKDAR_LOCK = 'Y' where CVKDAR_ID = 2");
        SetdmArticle(std::make_unique<TdmArticle>());
        // The last value is the lock flag and the one before it the draft flag. The 60 letters
        // show whether a title comes back whole.
        posts = {{1, 0, "Alpha", 0, 1}, {2, 1, "Bravo", 0, 1}, {4, 1, QString(60, u'd'), 1, 0}};
        // Sends the notices meant for the main window to the fixture's own window. The function
        // holds this, so TearDown clears it before the fixture goes.
        SetKibMainMessageWindowSource([this] { return window.Handle(); });
    }
    void TearDown() override {
        SetKibMainMessageWindowSource({});
        SetdmArticle(nullptr);
        BlogSideStore::TearDown();
    }
    static QString Lock(int id) {
        return Scalar(QStringLiteral("select CVKDAR_LOCK from JEB_VKD_ARTICLE where CVKDAR_ID = %1")
                          .arg(id))
            .toString();
    }

    TVeyArticleToPostArray posts;
    // What the dialogs post to the main window.
    std::vector<UINT> messages;
    // Declared after messages, because its handler writes to that list: members are destroyed in
    // reverse order, so the window goes first.
    TMessageWindow window{[this](UINT msg, WPARAM, LPARAM) {
        messages.push_back(msg);
        return LRESULT(0);
    }};
};

TEST_F(LockedArticles, OkUnlocksTheListedAndHandsBackEveryArticleWhole) {
    TfrmKibDlgArticleModeNotForPost dialog;
    dialog.Fill(posts);
    // Only the locked ones are listed.
    EXPECT_EQ(dialog.cxgArticleMode()->model()->rowCount(), 2);
    dialog.UnlockListed();
    EXPECT_EQ(Lock(1), "N");
    EXPECT_EQ(Lock(2), "N");
    // Two articles are unlocked, but the main window gets a single notice.
    EXPECT_EQ(messages, std::vector<UINT>({WM_KIB_MAIN_ARTICLE_UPDATED}));

    TVeyArticleToPostArray back;
    // Article 4 was never listed, yet it comes back in its place with its format, draft flag and
    // full title. All three must now carry lock flag 0.
    dialog.GetArticlesToPost(back);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[0].ArticleId, 1);
    EXPECT_EQ(back[1].Format, 1);
    EXPECT_EQ(back[2].Title, QString(60, u'd'));
    EXPECT_EQ(back[2].DraftFlag, 1);
    for (const TVeyArticleToPostRec& post : back)
        EXPECT_EQ(post.LockFlag, 0);
}

TEST_F(LockedArticles, CancelChangesNoLock) {
    TfrmKibDlgArticleModeNotForPost dialog;
    // The dialog lives on the stack, so closing must not free it.
    dialog.SetFreeOnClose(false);
    // Execute blocks until the dialog closes. The timer is set beforehand and fires inside that
    // loop, where it triggers Cancel.
    QTimer::singleShot(0, &dialog, [&] { dialog.acCancel()->trigger(); });
    EXPECT_EQ(dialog.Execute(posts), mrCancel);
    EXPECT_EQ(Lock(1), "Y");
    EXPECT_EQ(Lock(2), "Y");
    EXPECT_TRUE(messages.empty());
}

}  // namespace
