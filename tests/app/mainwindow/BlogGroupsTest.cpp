#include "BlogSideStore.h"
#include "JebDBTreeList.h"
#include "KibBlogTaskController.h"
#include "KibDataBlogListProfile.h"
#include "KibFrameBlogListView.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibPublishRecords.h"
#include "KibWizardBlogProfile.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeView>

namespace {

// The groups module on the fixture store, with groups "Work" {11, 12} and
// "Home" {21} and the visibility set {11} stored beforehand.
class BlogGroups : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        if (HasFatalFailure())
            return;
        SetdmBlogListProfile(std::make_unique<TdmBlogListProfile>());
        IPtr<ILannixBlogList> lists;
        LannixRoot()->GetBlogList(lists.put());
        TJovExecResultRec result;
        for (TKibBlogListProfileRec group :
             {TKibBlogListProfileRec{0, "Work", kBlogGroupUser, {11, 12}},
              TKibBlogListProfileRec{0, "Home", kBlogGroupUser, {21}},
              TKibBlogListProfileRec{
                  kWebDiaryVisibilityId, "WebDiaryVisibility", kBlogGroupVisibility, {11}}}) {
            lists->SaveProfile(group, result);
            ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
            ids[group.Name] = group.Id;
        }
        dmBlogListProfile()->Load();
    }

    void TearDown() override {
        SetdmBlogListProfile(nullptr);
        BlogSideStore::TearDown();
    }

    QMap<QString, int32_t> ids;
};

struct Change {
    int kind;
    int32_t id;
    bool operator==(const Change&) const = default;
};

TEST_F(BlogGroups, ListOrderAndChangeKindsWithIds) {
    TdmBlogListProfile& module = *dmBlogListProfile();
    TKibBlogListProfileDataController* all = module.CreateController();
    all->SetShowAll(true);
    // "All Blogs" first, then the groups by name; the visibility set never.
    EXPECT_EQ(ColumnOf(all->GetDataSource(), "ProfileName"),
              QStringList({"All Blogs", "Home", "Work"}));
    TKibBlogListProfileDataController* users = module.CreateController();
    users->SetShowAll(false);
    EXPECT_EQ(ColumnOf(users->GetDataSource(), "ProfileName"), QStringList({"Home", "Work"}));

    std::vector<Change> seen;
    all->OnProfilesChanged = [&](int kind, int32_t id) { seen.push_back({kind, id}); };
    module.Load();
    TKibBlogListProfileRec added{0, "Abroad", kBlogGroupUser, {12}};
    ASSERT_TRUE(module.SaveProfile(added));
    TKibBlogListProfileRec renamed{ids["Home"], "House", kBlogGroupUser, {21}};
    ASSERT_TRUE(module.SaveProfile(renamed));
    ASSERT_TRUE(module.DeleteProfile(ids["Work"]));
    module.SaveWebDiaryVisibility({11, 12});
    EXPECT_EQ(seen, std::vector<Change>({{kProfilesReloaded, 0},
                                         {kProfileAdded, added.Id},
                                         {kProfileChanged, ids["Home"]},
                                         {kProfileRemoved, ids["Work"]},
                                         {kProfileChanged, kWebDiaryVisibilityId}}));
    EXPECT_EQ(ColumnOf(all->GetDataSource(), "ProfileName"),
              QStringList({"All Blogs", "Abroad", "House"}));

    // A refused save or delete changes nothing, tells no one, and says why.
    seen.clear();
    TKibBlogListProfileRec twin{0, "House", kBlogGroupUser, {11}};
    QString error;
    EXPECT_FALSE(module.SaveProfile(twin, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(module.DeleteProfile(ids["Work"], &error));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(all->GetCount(), 3);

    users->FocusById(added.Id);
    TKibBlogListProfileRec focused;
    users->GetFocusedProfile(focused);
    EXPECT_EQ(focused.Name, "Abroad");
    EXPECT_EQ(focused.BlogIds, TJovIntArray({12}));
    int32_t found = 0;
    EXPECT_TRUE(users->FindByName("House", found));
    EXPECT_EQ(found, ids["Home"]);
    EXPECT_FALSE(users->FindByName("house", found));
    EXPECT_EQ(found, 0);
    module.RemoveController(all);
    module.RemoveController(users);
}

TEST_F(BlogGroups, WizardChecksTheNameAndStoresTheCheckedBlogs) {
    TfrmKibWizardBlogProfile wizard;
    wizard.Start(kBlogProfileWizardSetup);
    ASSERT_TRUE(wizard.IsCurrentPage(0));
    EXPECT_TRUE(wizard.rbConfigureProfile()->isEnabled());
    wizard.GoNext();
    ASSERT_TRUE(wizard.IsCurrentPage(1));

    struct NameCase {
        QString typed;
        bool accepted;
        QString message;
    };
    const NameCase cases[] = {
        {"   ", false, "Please enter a valid Blog Group Name."},
        {" Work ", false,
         "This Blog Group Name has already existed. Please enter a different name."},
        {"work", true, ""},  // letter case makes another name
    };
    for (const NameCase& c : cases) {
        Shown.clear();
        wizard.cxedProfileName()->setText(c.typed);
        wizard.GoNext();
        EXPECT_EQ(wizard.IsCurrentPage(2), c.accepted) << c.typed.toStdString();
        EXPECT_EQ(Shown.value(0), c.message) << c.typed.toStdString();
        if (c.accepted)
            wizard.GoBack();
    }
    wizard.GoNext();
    ASSERT_TRUE(wizard.IsCurrentPage(2));
    EXPECT_EQ(wizard.cxedProfileName()->text(), "work");

    // Finish with nothing checked stays.
    Shown.clear();
    wizard.GoNext();
    EXPECT_EQ(Shown, QStringList({"Please select at least one blog."}));
    EXPECT_TRUE(wizard.IsCurrentPage(2));
    EXPECT_EQ(wizard.ModalResult(), mrNone);

    TVeySelectedBlogListInfoRec blog;
    blog.Id = 21;
    wizard.BlogTree()->SelectBlogs({blog});
    wizard.GoNext();
    EXPECT_EQ(wizard.ModalResult(), mrOk);
    int32_t id = 0;
    TKibBlogListProfileDataController* check = dmBlogListProfile()->CreateController();
    ASSERT_TRUE(check->FindByName("work", id));
    TJovIntArray blogs;
    dmBlogListProfile()->GetProfileBlogIds(id, blogs);
    EXPECT_EQ(blogs, TJovIntArray({21}));
    dmBlogListProfile()->RemoveController(check);
}

TEST_F(BlogGroups, WizardConfiguresKeepsItsOwnNameAndStaysOnAStoreError) {
    TfrmKibWizardBlogProfile wizard;
    wizard.Start(kBlogProfileWizardSetup);
    wizard.rbConfigureProfile()->setChecked(true);
    wizard.GoNext();
    ASSERT_TRUE(wizard.IsCurrentPage(3));
    wizard.Controller()->FocusById(ids["Work"]);
    wizard.GoNext();
    ASSERT_TRUE(wizard.IsCurrentPage(1));
    EXPECT_EQ(wizard.cxedProfileName()->text(), "Work");
    wizard.GoNext();  // its own name is no clash
    ASSERT_TRUE(wizard.IsCurrentPage(2));
    TVeySelectedBlogListInfoArray checked;
    wizard.BlogTree()->GetSelectedBlogs(checked);
    ASSERT_EQ(checked.size(), 2);

    // A name the store refuses (another group's, typed past the name page):
    // the store's error is shown and the wizard stays.
    wizard.cxedProfileName()->setText("Home");
    Shown.clear();
    wizard.GoNext();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_TRUE(wizard.IsCurrentPage(2));
    EXPECT_EQ(wizard.ModalResult(), mrNone);

    // Back walks to the groups and to the start.
    wizard.GoBack();
    wizard.GoBack();
    EXPECT_TRUE(wizard.IsCurrentPage(3));
    wizard.GoBack();
    EXPECT_TRUE(wizard.IsCurrentPage(0));
}

TEST_F(BlogGroups, WizardRemovesAfterAskingAndOffersOnlyAddWithoutGroups) {
    {
        TfrmKibWizardBlogProfile wizard;
        wizard.Start(kBlogProfileWizardSetup);
        wizard.rbRemoveProfile()->setChecked(true);
        wizard.GoNext();
        ASSERT_TRUE(wizard.IsCurrentPage(3));
        EXPECT_FALSE(wizard.acNext()->isEnabled());
        for (const int answer : {IDNO, IDYES}) {
            Answer = answer;
            wizard.DeleteRow(0);  // "Home" comes first
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(Shown, QStringList({"Are you sure you want to remove \"Home\" ?",
                                      "Are you sure you want to remove \"Home\" ?"}));
        EXPECT_EQ(wizard.Controller()->GetCount(), 1);
        Answer = IDYES;
        wizard.DeleteRow(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(wizard.Controller()->GetCount(), 0);
    }
    TfrmKibWizardBlogProfile wizard;
    wizard.rbRemoveProfile()->setChecked(true);
    wizard.Start(kBlogProfileWizardSetup);
    EXPECT_FALSE(wizard.rbConfigureProfile()->isEnabled());
    EXPECT_FALSE(wizard.rbRemoveProfile()->isEnabled());
    EXPECT_TRUE(wizard.rbAddProfile()->isChecked());

    // Started for a new group: the name page without Back.
    TfrmKibWizardBlogProfile fresh;
    fresh.Start(kBlogProfileWizardNewGroup);
    EXPECT_TRUE(fresh.IsCurrentPage(1));
    EXPECT_FALSE(fresh.acBack()->isEnabled());
}

TEST_F(BlogGroups, BlogListViewFollowsTheVisibleSet) {
    TframBlogListView view;
    std::vector<TJovIntArray> loaded;
    view.OnVisibleBlogsLoaded = [&](const TJovIntArray& blogs) { loaded.push_back(blogs); };
    std::vector<int32_t> focus;
    view.OnFocusedItemChanged = [&](const TVeyBlogListViewItemInfoRec& item) {
        focus.push_back(item.Id);
    };
    view.ShowView();
    // The visibility set {11} chooses among the web-diary blogs; the user's
    // own account blog (21 here) always shows.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], TJovIntArray({11, 21}));
    EXPECT_EQ(view.GetBlogCount(), 2);
    EXPECT_FALSE(focus.empty());

    // Adding a group does not reload; a changed visibility set does.
    TKibBlogListProfileRec added{0, "Abroad", kBlogGroupUser, {12}};
    ASSERT_TRUE(dmBlogListProfile()->SaveProfile(added));
    EXPECT_EQ(loaded.size(), 1u);
    dmBlogListProfile()->SaveWebDiaryVisibility({11, 12});
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.back(), TJovIntArray({11, 12, 21}));
    EXPECT_EQ(view.GetBlogCount(), 3);

    // The focus stays on a blog that is still shown.
    view.FocusBlogByKey(12);
    view.Refresh();
    EXPECT_EQ(view.FocusedItem().Id, 12);
    EXPECT_EQ(view.FocusedItem().Name, "Second");

    dmBlogListProfile()->SaveWebDiaryVisibility({});
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded.back(), TJovIntArray({21}));
    EXPECT_EQ(view.GetBlogCount(), 1);
}

TEST_F(BlogGroups, BlogListViewDeleteKeyOnlyWithoutModifiers) {
    TframBlogListView view;
    view.ShowView();
    int deletes = 0;
    view.OnDeleteKey = [&](const TVeyBlogListViewItemInfoRec&) { ++deletes; };
    TJebDBTreeList* tree = view.Tree()->cxdbtlBlogList();
    const auto release = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(tree, &event);
    };
    release(Qt::Key_Delete, Qt::ShiftModifier);
    release(Qt::Key_Insert, Qt::NoModifier);
    EXPECT_EQ(deletes, 0);
    release(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(deletes, 1);
}

// The blog tree takes the article module when it is there, also one made
// after the tree (the store opens after the main window): without it the tree
// asks to set up the web diary, and Setup opens the blog-account wizard.
TEST_F(BlogGroups, TheBlogTreeTakesAnArticleModuleMadeAfterIt) {
    SetdmMyArticle(nullptr);
    TframSelectBlogListTree tree;
    tree.Reload();
    auto* panel = tree.findChild<QWidget*>(QStringLiteral("pnNoWebDiary"));
    auto* setup = tree.findChild<QPushButton*>(QStringLiteral("btnSetup"));
    ASSERT_TRUE(panel && setup);
    EXPECT_TRUE(panel->isVisibleTo(&tree));

    std::vector<int> modes;
    TKibPublishRequests publishing;
    publishing.Hooks.RunAccountWizard = [&](QWidget*, int mode, int32_t) {
        modes.push_back(mode);
        SetdmMyArticle(std::make_unique<TdmMyArticle>());
        dmMyArticle()->Reload();
        return 1;
    };
    tree.SetPublishing(&publishing);
    setup->click();
    EXPECT_EQ(modes, std::vector<int>{0});
    EXPECT_FALSE(panel->isVisibleTo(&tree)) << "the accounts of the new module are shown";
    ASSERT_NE(tree.findChild<QTreeView*>(), nullptr);
    EXPECT_GT(tree.findChild<QTreeView*>()->model()->rowCount(), 0);
}

}  // namespace
