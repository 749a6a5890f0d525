#include "KibDataArticleCategory.h"
#include "KibDataArticleTag.h"
#include "KibDataPhotoTag.h"
#include "NavigationTestSupport.h"

namespace {

const QString kTagName = QStringLiteral("TagName");
const QString kCategoryName = QStringLiteral("CategoryName");

class NavigationTrees : public NavigationStore {
protected:
    void StoreArticleTags(const QStringList& names) {
        for (const QString& name : names) {
            TJovExecResultRec result;
            articles_->AddTag(name, result);
            ASSERT_EQ(result.Result, 0);
        }
    }
    int StoredCategories() { return Count("select count(*) from JEB_VKD_ARTICLE_CATEGORY_VIEW"); }
};

TEST_F(NavigationTrees, EachTreeHasItsFixedLayoutAndOrderAfterAReload) {
    StoreArticleTags({"sea", "Alps"});
    ASSERT_GT(articles_->AddViewCategory({0, QStringLiteral("Travel")}), 0);
    ASSERT_GT(articles_->AddViewCategory({0, QStringLiteral("Books")}), 0);
    ASSERT_TRUE(photos_->AddTag(QStringLiteral("Sea")));
    ASSERT_TRUE(photos_->AddTag(QStringLiteral("sea")));

    TdmArticleTag tags;
    TdmArticleCategory categories;
    TdmPhotoTag photoTags;
    EXPECT_FALSE(tags.Loaded());
    tags.Reload();
    categories.Reload();
    photoTags.Reload();
    EXPECT_TRUE(tags.Loaded());

    struct TRow {
        const char* tree;
        TClientDataSet* view;
        QString name;
        std::string shape;
    };
    TVeyTagDataController* tagView = tags.CreateController(true);
    TVeyCategoryDataController* categoryView = categories.CreateController(true);
    categoryView->SetShowAllTypes(true);
    TVeyPhotoTagDataController* photoView = photoTags.CreateController(true);
    const TRow rows[] = {
        {"article tags", &tagView->View(), kTagName,
         "Pennolo(Private,Shared,To be Synchronized,All Entries,My Tags(Alps,sea))"},
        {"categories", &categoryView->View(), kCategoryName,
         "Pennolo(Uncategorized,All Categories(Books,Travel))"},
        {"photo tags", &photoView->View(), kTagName,
         "Pennolo(Private,Shared,All Photos,My Tags(Sea,sea))"},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(CursorTree(*row.view, row.name), row.shape) << row.tree;

    // A tag added since the reload lists first under "My Tags" until the next one.
    EXPECT_GT(tagView->AddItem(QStringLiteral("  Zoo "), false), 0);
    EXPECT_EQ(CursorTree(tagView->View(), kTagName),
              "Pennolo(Private,Shared,To be Synchronized,All Entries,My Tags(Zoo,Alps,sea))");
    tags.Reload();
    EXPECT_EQ(CursorTree(tagView->View(), kTagName),
              "Pennolo(Private,Shared,To be Synchronized,All Entries,My Tags(Alps,Zoo,sea))");
}

TEST_F(NavigationTrees, TypeMasksHideTheirTypes) {
    StoreArticleTags({"Alps"});
    ASSERT_GT(articles_->AddViewCategory({0, QStringLiteral("Travel")}), 0);
    TdmArticleTag tags;
    TdmArticleCategory categories;
    tags.Reload();
    categories.Reload();
    TVeyTagDataController* tagView = tags.CreateController(true);
    TVeyCategoryDataController* categoryView = categories.CreateController(true);
    // A fresh category view shows nothing until its user sets a filter.
    EXPECT_TRUE(categoryView->IsEmpty());

    struct TRow {
        const char* name;
        TKibNodeTypeMask mask;
        std::string tags;
        std::string categories;
    };
    const TRow rows[] = {
        {"9: root and type 3", 9, "Private,Shared,To be Synchronized,All Entries,My Tags(Alps)",
         "Uncategorized,All Categories"},
        {"7: types 0 to 2", 7, "Private,Shared,All Entries,My Tags(Alps)", "Travel"},
        {"49153: root, 14, 15", 49153, "Private,Shared,To be Synchronized,All Entries",
         "Uncategorized,All Categories(Travel)"},
        {"21117: all but the user tags", 21117, "Alps", "Uncategorized"},
        {"0xC000: 14 and 15", 0xC000, "Pennolo(Private,Shared,To be Synchronized,All Entries)",
         "Pennolo(Uncategorized,All Categories(Travel))"},
    };
    for (const TRow& row : rows) {
        tagView->SetTypeMask(row.mask);
        categoryView->SetTypeMask(row.mask);
        EXPECT_EQ(CursorTree(tagView->View(), kTagName), row.tags) << row.name;
        EXPECT_EQ(CursorTree(categoryView->View(), kCategoryName), row.categories) << row.name;
    }

    // The photo view keeps its filter for an empty mask; the article tag view drops it.
    ASSERT_TRUE(photos_->AddTag(QStringLiteral("Sea")));
    TdmPhotoTag photoTags;
    photoTags.Reload();
    TVeyPhotoTagDataController* photoView = photoTags.CreateController(true);
    photoView->SetTypeMask(0xC000);
    photoView->SetTypeMask(0);
    EXPECT_EQ(CursorTree(photoView->View(), kTagName), "Pennolo(Private,Shared,All Photos)");
    tagView->SetTypeMask(0);
    EXPECT_EQ(CursorTree(tagView->View(), kTagName),
              "Pennolo(Private,Shared,To be Synchronized,All Entries,My Tags(Alps))");
}

TEST_F(NavigationTrees, BoundAndUnboundArticleTagViewsStayInStep) {
    TdmArticleTag tags;
    tags.Reload();
    TVeyTagDataController* bound = tags.CreateController(true);
    TVeyTagDataController* unbound = tags.CreateController(false);
    const auto both = [&] {
        return CursorTree(bound->View(), kTagName) + " | " + CursorTree(unbound->View(), kTagName);
    };
    const std::string fixed = "Private,Shared,To be Synchronized,All Entries";

    EXPECT_GT(unbound->AddItem(QStringLiteral("Alps"), true), 0);
    EXPECT_GT(bound->AddItem(QStringLiteral("Sea"), true), 0);
    EXPECT_EQ(both(), "Pennolo(" + fixed + ",My Tags(Alps,Sea)) | Pennolo(" + fixed +
                          ",My Tags(Alps,Sea))");
    // Check marks: the unbound view keeps its own.
    EXPECT_EQ(Ticked(bound->View(), kTagName), QStringList({"Sea"}));
    EXPECT_EQ(Ticked(unbound->View(), kTagName), QStringList({"Alps"}));

    // The same name in other letters is the same tag: no store call, no row.
    EXPECT_EQ(unbound->AddItem(QStringLiteral("ALPS"), true), tags.FindTagId("alps"));
    EXPECT_EQ(Count("select count(*) from JEB_VKD_TAG_LOOKUP"), 2);

    // A reload keeps the unbound copy's rows and marks, without doubles.
    tags.Reload();
    EXPECT_EQ(both(), "Pennolo(" + fixed + ",My Tags(Alps,Sea)) | Pennolo(" + fixed +
                          ",My Tags(Alps,Sea))");
    EXPECT_EQ(Ticked(unbound->View(), kTagName), QStringList({"Alps"}));
    EXPECT_TRUE(Ticked(bound->View(), kTagName).isEmpty());

    unbound->FocusItem(15, QStringLiteral("alps"));
    unbound->DeleteFocused();
    bound->FocusItem(15, QStringLiteral("Sea"));
    bound->DeleteFocused();
    EXPECT_EQ(both(), "Pennolo(" + fixed + ") | Pennolo(" + fixed + ")");
    EXPECT_EQ(Count("select count(*) from JEB_VKD_TAG_LOOKUP"), 0);
    EXPECT_GT(bound->AddItem(QStringLiteral("River"), false), 0);
    EXPECT_EQ(both(),
              "Pennolo(" + fixed + ",My Tags(River)) | Pennolo(" + fixed + ",My Tags(River))");
}

TEST_F(NavigationTrees, AReloadShowsEachPhotoTagOnceInAnUnboundView) {
    ASSERT_TRUE(photos_->AddTag(QStringLiteral("Sea")));
    TdmPhotoTag photoTags;
    photoTags.Reload();
    TVeyPhotoTagDataController* editor = photoTags.CreateController(false);
    editor->SetShowAllTypes(false);
    editor->SetSelectedItems({{QStringLiteral("Sea"), 15}});
    ASSERT_TRUE(photos_->AddTag(QStringLiteral("sea")));
    photoTags.Reload();
    EXPECT_EQ(CursorTree(editor->View(), kTagName), "Sea,sea");
    EXPECT_EQ(Ticked(editor->View(), kTagName), QStringList({"Sea"}));

    // Deleting one of two names that differ in case only leaves the other.
    photoTags.DeleteTag(15, QStringLiteral("sea"));
    EXPECT_EQ(CursorTree(editor->View(), kTagName), "Sea");
    EXPECT_EQ(CursorTree(photoTags.cdsPhotoTag, kTagName),
              "Pennolo(Private,Shared,All Photos,My Tags(Sea))");
}

TEST_F(NavigationTrees, ArticleTagsIgnoreLetterCasePhotoTagsDoNot) {
    StoreArticleTags({"Sea"});
    ASSERT_TRUE(photos_->AddTag(QStringLiteral("Sea")));
    TdmArticleTag tags;
    TdmPhotoTag photoTags;
    tags.Reload();
    photoTags.Reload();
    TVeyTagDataController* tagView = tags.CreateController(false);
    TVeyPhotoTagDataController* photoView = photoTags.CreateController(false);
    tagView->SetSelectedItems({{QStringLiteral("sea"), 15}});
    photoView->SetSelectedItems({{QStringLiteral("sea"), 15}});
    EXPECT_EQ(Ticked(tagView->View(), kTagName), QStringList({"Sea"}));
    EXPECT_TRUE(Ticked(photoView->View(), kTagName).isEmpty());

    TVeyTagInfoArray selected = {{QStringLiteral("kept"), 15}};
    tagView->GetSelectedItems(selected);
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[1].Name, "Sea");
    TVeyTagInfoArray unchanged = {{QStringLiteral("kept"), 15}};
    tagView->SetNameFilter(QStringLiteral("nothing like it"));
    EXPECT_TRUE(tagView->IsEmpty());
    tagView->GetSelectedItems(unchanged);
    EXPECT_EQ(unchanged.size(), 1);

    // Adding a name that differs in case only gives the existing tag's id
    // without asking the store, for photo tags too.
    const int existing = photoTags.FindTagId(QStringLiteral("SEA"));
    EXPECT_GT(existing, 0);
    EXPECT_EQ(photoView->AddItem(QStringLiteral("SEA"), true), existing);
    EXPECT_EQ(Count("select count(*) from JEB_VKD_PHOTO_TAG_LOOKUP"), 1);
}

TEST_F(NavigationTrees, CategoriesComeAndGoWithAllCategories) {
    TdmArticleCategory categories;
    categories.Reload();
    TVeyCategoryDataController* bound = categories.CreateController(true);
    TVeyCategoryDataController* picker = categories.CreateController(false);
    bound->SetShowAllTypes(true);
    picker->SetShowAllTypes(true);

    const int travel = bound->AddItem(QStringLiteral("Travel"), false);
    ASSERT_GT(travel, 0);
    EXPECT_EQ(CursorTree(picker->View(), kCategoryName),
              "Pennolo(Uncategorized,All Categories(Travel))");
    // The category controller ticks every new category.
    EXPECT_EQ(Ticked(bound->View(), kCategoryName), QStringList({"Travel"}));
    EXPECT_EQ(bound->AddItem(QStringLiteral("TRAVEL"), false), travel);
    EXPECT_EQ(StoredCategories(), 1);

    // A name the store refuses adds no node.
    Execute(QStringLiteral(
        "insert into JEB_VKD_ARTICLE_CATEGORY_VIEW (CVKDACV_NAME) values ('Books')"));
    EXPECT_EQ(bound->AddItem(QStringLiteral("Books"), false), 0);
    EXPECT_EQ(CursorTree(bound->View(), kCategoryName),
              "Pennolo(Uncategorized,All Categories(Travel))");

    picker->FocusId(travel);
    picker->DeleteFocused();
    EXPECT_EQ(CursorTree(bound->View(), kCategoryName), "Pennolo(Uncategorized)");
    EXPECT_EQ(CursorTree(picker->View(), kCategoryName), "Pennolo(Uncategorized)");
    // An id not in the view falls back to "Uncategorized".
    bound->FocusId(travel);
    EXPECT_EQ(bound->GetFocusedId(), TVeyCategoryDataController::kUncategorizedId);

    categories.Reload();
    EXPECT_EQ(CursorTree(picker->View(), kCategoryName),
              "Pennolo(Uncategorized,All Categories(Books))");
}

}  // namespace
