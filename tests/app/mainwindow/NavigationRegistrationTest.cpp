/*
 * Follows the navigation modules from their registration through creation, loading and release.
 * The fixture signs in to a copy of a store, makes it the global root and registers the modules;
 * the test then builds a creation list from their entries. Root and registrations are global, so
 * TearDown takes them back for the tests that follow.
 */
#include "KibComposition.h"
#include "KibDataArticleCategory.h"
#include "KibDataArticleStatusView.h"
#include "KibDataArticleTag.h"
#include "KibDataOptions.h"
#include "KibDataPhotoTag.h"
#include "KibDataResourceManager.h"
#include "KibDataTavrickDB.h"
#include "KibDlgRename.h"
#include "KibNavigationModules.h"
#include "KibProgram.h"
#include "KibPublishRecords.h"
#include "LannixArticleIntf.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

const QStringList kModules = {"TdmArticleStatusView", "TdmArticleCategory", "TdmArticleTag",
                              "TdmPhotoTag"};

class NavigationRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        TLannixTestStore::LoadSystemService();
        // The test writes a tag and a category, so it works on a copy in a temporary folder.
        const QString path = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        auto root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root->Login(path, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        saved_ = LannixRoot();
        LannixRoot() = root;
        RegisterNavigationModules(TKibPublishRequests::Unavailable());
    }
    void TearDown() override {
        // Objects made by the list go first, while the test's root is still in place.
        list_.reset();
        ClearKibRegistrations();
        SetKibRenameNameExists(nullptr);
        SetShownTagProvidersSource(nullptr);
        LannixRoot() = saved_;
    }

    // Declared first and so destroyed last: the folder is removed after TearDown has put the
    // former root back.
    QTemporaryDir dir_;
    IPtr<ILannix> saved_;
    std::unique_ptr<TKibCreationList> list_;
};

TEST_F(NavigationRegistration, ModulesAreEntriesOfTheListAndLoadAfterSignIn) {
    IPtr<ILannixArticle> articles;
    LannixRoot()->GetArticle(articles.put());
    TJovExecResultRec result;
    // Written straight to the store before the modules exist, so finding these names later shows
    // that the modules read them from there.
    articles->AddTag(QStringLiteral("Alps"), result);
    ASSERT_GT(articles->AddViewCategory({0, QStringLiteral("Travel")}), 0);

    std::vector<TKibCreationEntry> all = KibGlobalObjectEntries(QStringLiteral("/x/tarnwick"));
    // Counts the whole list, so adding or removing an entry elsewhere in the program changes this
    // number too.
    EXPECT_EQ(all.size(), 53u);
    std::vector<TKibCreationEntry> ours;
    for (const TKibCreationEntry& entry : all) {
        if (kModules.contains(entry.ClassName)) {
            EXPECT_TRUE(entry.Create) << entry.ClassName.toStdString();
            ours.push_back(entry);
        }
    }
    ASSERT_EQ(ours.size(), 4u);
    // The blog groups and the template list take their places too.
    for (const char* name : {"TdmBlogListProfile", "TdmTemplate"}) {
        const auto entry = std::find_if(all.begin(), all.end(),
                                        [&](const auto& e) { return e.ClassName == name; });
        ASSERT_NE(entry, all.end()) << name;
        EXPECT_TRUE(entry->Create && entry->Free) << name;
    }
    // Taking just these entries keeps the program's other global objects from being created.
    list_ = std::make_unique<TKibCreationList>(ours);
    list_->CreateAll({});
    ASSERT_TRUE(dmArticleStatusView() && dmArticleCategory() && dmArticleTag() && dmPhotoTag());
    // Has no entry among the four, yet comes and goes with them.
    EXPECT_TRUE(dmResourceManager());
    // Creation alone reads nothing; the tags arrive with InitializeDataModules().
    EXPECT_FALSE(dmArticleTag()->Loaded());

    InitializeDataModules();
    EXPECT_TRUE(dmArticleTag()->Loaded());
    // The lookup ignores letter case: "alps" finds the stored "Alps", as "TRAVEL" finds "Travel"
    // below.
    EXPECT_GT(dmArticleTag()->FindTagId(QStringLiteral("alps")), 0);
    EXPECT_GT(dmArticleCategory()->FindCategoryId(QStringLiteral("TRAVEL")), 0);
    EXPECT_TRUE(dmPhotoTag()->NodeExists(-7));

    list_->FreeAll();
    // The accessors must give null after the release, not a pointer to a freed module.
    EXPECT_FALSE(dmArticleTag() || dmArticleCategory() || dmPhotoTag() || dmArticleStatusView());
    EXPECT_FALSE(dmResourceManager());
}

}  // namespace
