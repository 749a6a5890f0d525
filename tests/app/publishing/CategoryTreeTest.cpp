#include "BlogSideStore.h"
#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "KibDataArticleBlogInfoUtils.h"
#include "KibDataBlogListCategory.h"
#include "KibDlgAddCategory.h"
#include "KibFrameBlogCategories.h"
#include "LannixBlogPostIntf.h"
#include "LannixRoot.h"
#include "NullArticleProperties.h"
#include "VeyBlogPostList.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Beside the blog-side rows (account 1, the web diary, with blogs 11 and 12;
// account 2 with blog 21): account 3 without blogs, account 4 on another
// host with blogs 41 and 42, and categories of blogs 11, 21 and 41. Blogs 12
// and 42 have none.
class CategoryStore : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* sql : {
                 "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) "
                 "values (3, 'Empty Account', 1)",
                 "insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, CVKDBA_NAME, CVKDBA_CVKDBH_ID) "
                 "values (4, 'Press', 2)",
                 "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) values "
                 "(41, 'Gamma', 4)",
                 "insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, CVKDBL_NAME, CVKDBL_CVKDBA_ID) values "
                 "(42, 'Beta', 4)",
                 "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CVKDBL_ID, "
                 "CVKDBC_CATEGORY_ID, CVKDBC_CATEGORY_NAME) values (-501, 11, 'a1', 'Life')",
                 "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CVKDBL_ID, "
                 "CVKDBC_CATEGORY_ID, CVKDBC_CATEGORY_NAME) values (-502, 11, 'a2', 'Travel')",
                 "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CVKDBL_ID, "
                 "CVKDBC_CATEGORY_ID, CVKDBC_CATEGORY_NAME) values (-503, 21, '5', 'News')",
                 "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CVKDBL_ID, "
                 "CVKDBC_CATEGORY_ID, CVKDBC_CATEGORY_NAME) values (-504, 41, '5', 'News')",
                 "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CVKDBL_ID, "
                 "CVKDBC_CATEGORY_ID, CVKDBC_CATEGORY_NAME) values (-505, 41, '', 'Sport')",
             })
            Execute(QString::fromLatin1(sql));
        dmMyArticle()->Reload();
        SetdmBlogListCategory(std::make_unique<TdmBlogListCategory>());
        dmBlogListCategory()->Neighbours().BlogIconIndex = [](int32_t id) { return 200 + id; };
        hooks_.HostSupportsCategories = [](int32_t host) { return host == 1; };
    }

    void TearDown() override {
        SetdmBlogListCategory(nullptr);
        BlogSideStore::TearDown();
    }

    [[nodiscard]] static TdmBlogListCategory& Module() { return *dmBlogListCategory(); }

    // "Id|Pid|Type|Name" of every row a cursor shows, in its order.
    [[nodiscard]] static QStringList Rows(TClientDataSet& data) {
        QStringList rows;
        for (int row = 0; row < data.RecordCount(); ++row) {
            const auto value = [&](const char* field) {
                return data.ValueAt(row, data.FieldIndex(QString::fromLatin1(field))).toString();
            };
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(value("Id"), value("Pid"), value("CategoryType"),
                             value("CategoryName"));
        }
        return rows;
    }

    [[nodiscard]] static TJovBlogCategoryRec Category(int32_t id, const QString& serverId,
                                                      const QString& name, int32_t blog) {
        TJovBlogCategoryRec c;
        c.Id = id;
        c.CategoryId = serverId;
        c.Name = name;
        c.BlogId = blog;
        return c;
    }

    [[nodiscard]] static QList<int32_t> Ids(const TJovBlogCategoryArray& categories) {
        QList<int32_t> ids;
        for (const TJovBlogCategoryRec& c : categories)
            ids << c.Id;
        return ids;
    }

    // What the program gives the blog-category tree: the host answers.
    TKibBlogCategoriesHooks hooks_;
};

TEST_F(CategoryStore, RebuildsTheTreeFromTheStore) {
    // Without a store: the three fixed rows alone.
    IPtr<ILannix> root = LannixRoot();
    LannixRoot() = nullptr;
    Module().ReloadCategories();
    LannixRoot() = root;
    EXPECT_EQ(Rows(Module().cdsBlogListCategory()),
              QStringList({"1000001|0|0|Tesmar Pennolo", "1000002|1000001|1|Default Categories",
                           "1000003|1000001|2|By Blog"}));

    const QStringList expected = {
        "1000001|0|0|Tesmar Pennolo",
        "1000002|1000001|1|Default Categories",
        "1000003|1000001|2|By Blog",
        "1|1000001|3|Account One",
        // Blogs under account 1 are retyped 4.
        "11|1|4|First",
        "12|1|4|Second",
        // Account 3 has no blog and stays hidden.
        "2|1000001|5|Account Two",
        "4|1000001|5|Press",
        "42|4|6|Beta",
        "41|4|6|Gamma",
        "21|2|6|Other",
        // One placeholder per blog without categories.
        "1100001|12|7|:: Not Available ::",
        "1100002|42|7|:: Not Available ::",
        "-501|11|8|Life",
        "-503|21|8|News",
        "-504|41|8|News",
        "-505|41|8|Sport",
        "-502|11|8|Travel",
    };
    for (int pass = 0; pass < 2; ++pass) {  // the numbering restarts on every rebuild
        SCOPED_TRACE(pass);
        Module().ReloadCategories();
        EXPECT_EQ(Rows(Module().cdsBlogListCategory()), expected);
    }
    TClientDataSet& data = Module().cdsBlogListCategory();
    ASSERT_TRUE(data.Locate(QStringLiteral("Id"), 1));
    EXPECT_EQ(data.FieldByName(QStringLiteral("ImageIndex")).AsInteger(), 201);
    ASSERT_TRUE(data.Locate(QStringLiteral("Id"), -504));
    EXPECT_EQ(data.FieldByName(QStringLiteral("DBBlogListId")).AsInteger(), 41);
    EXPECT_EQ(data.FieldByName(QStringLiteral("ServerCategoryId")).AsString(), "5");
    EXPECT_FALSE(data.FieldByName(QStringLiteral("Selection")).IsNull());
    ASSERT_TRUE(data.Locate(QStringLiteral("Id"), 41));
    EXPECT_TRUE(data.FieldByName(QStringLiteral("Selection")).IsNull());
}

TEST_F(CategoryStore, OwnCopyTicksFindByIdServerIdOrNameWithItsBlog) {
    Module().ReloadCategories();
    TVeyBlogListCategoryDataController* copy = Module().CreateController(false);
    TVeyBlogListCategoryDataController* shared = Module().CreateController(true);
    // An own copy takes the rows the module shows: no account without blogs.
    copy->SetTypeFilter(0);
    EXPECT_FALSE(copy->DataSet().Locate(QStringLiteral("Id"), 3));
    copy->SetTypeFilter(343);

    copy->SetSelections({
        Category(-501, {}, {}, 0),                       // by id
        Category(0, QStringLiteral("5"), {}, 41),        // by server id and blog
        Category(0, QStringLiteral("zz"), "News", 21),   // server id unknown: no fall-back
        Category(0, QStringLiteral("  "), "Sport", 41),  // blank server id: by name
        Category(0, {}, "Travel", 21),                   // the name of another blog's category
    });
    const auto selected = [&](int32_t blog) {
        TJovBlogCategoryArray categories;
        copy->GetSelectedCategories(blog, categories);
        return Ids(categories);
    };
    EXPECT_EQ(selected(11), QList<int32_t>({-501}));
    EXPECT_EQ(selected(41), QList<int32_t>({-504, -505}));
    EXPECT_TRUE(selected(21).isEmpty());
    // The shared cursor sees the module's own ticks, not the copy's.
    TJovBlogCategoryArray sharedTicks;
    shared->GetSelectedCategories(41, sharedTicks);
    EXPECT_TRUE(sharedTicks.isEmpty());

    // A new category reaches every view and leaves the ticks alone; blanks
    // around its name are kept.
    TJovBlogCategoryRec added = Category(0, {}, QStringLiteral("  Essays "), 21);
    ASSERT_TRUE(Module().AddCategory(added));
    EXPECT_LT(added.Id, 0);
    EXPECT_EQ(selected(41), QList<int32_t>({-504, -505}));
    ASSERT_TRUE(copy->DataSet().Locate(QStringLiteral("Id"), added.Id));
    EXPECT_EQ(copy->DataSet().FieldByName(QStringLiteral("CategoryName")).AsString(), "  Essays ");
    EXPECT_TRUE(shared->DataSet().Locate(QStringLiteral("Id"), added.Id));
    EXPECT_EQ(Scalar(QStringLiteral("select CVKDBC_CATEGORY_NAME from JEB_VKD_BLOG_CATEGORY "
                                    "where CVKDBC_ID = %1")
                         .arg(added.Id))
                  .toString(),
              "  Essays ");
    // A refused write changes nothing.
    TJovBlogCategoryRec tooLong = Category(0, {}, QString(300, QLatin1Char('x')), 21);
    const int before = Module().cdsBlogListCategory().RecordCount();
    EXPECT_FALSE(Module().AddCategory(tooLong));
    EXPECT_EQ(tooLong.Id, 0);
    EXPECT_EQ(Module().cdsBlogListCategory().RecordCount(), before);

    // A rebuild empties every own copy: the ticks are gone.
    Module().ReloadCategories();
    EXPECT_TRUE(selected(41).isEmpty());
    // A rebuild hands an own copy every row, an account without blogs too.
    copy->SetTypeFilter(0);
    EXPECT_TRUE(copy->DataSet().Locate(QStringLiteral("Id"), 3));
    EXPECT_FALSE(Module().cdsBlogListCategory().Locate(QStringLiteral("Id"), 3));
    copy->SetTypeFilter(343);
    EXPECT_TRUE(copy->DataSet().Locate(QStringLiteral("Id"), added.Id));
    Module().RemoveController(copy);
    Module().RemoveController(shared);
    EXPECT_EQ(Module().ControllerCount(), 0);
}

TEST_F(CategoryStore, FocusIsKeptOrLostOncePerControllerAcrossARebuild) {
    Module().ReloadCategories();
    TVeyBlogListCategoryDataController* keeps = Module().CreateController(false);
    TVeyBlogListCategoryDataController* loses = Module().CreateController(false);
    int kept = 0;
    QList<int32_t> lost;
    keeps->OnFocusLost = [&](const TVeyBlogListCategoryTreeListRec&) { ++kept; };
    loses->OnFocusLost = [&](const TVeyBlogListCategoryTreeListRec& row) { lost << row.Id; };
    QList<bool> changed;
    loses->OnDataChanged = [&](bool empty) { changed << empty; };
    ASSERT_TRUE(keeps->DataSet().Locate(QStringLiteral("Id"), -502));
    ASSERT_TRUE(loses->DataSet().Locate(QStringLiteral("Id"), -505));
    Execute(QStringLiteral("delete from JEB_VKD_BLOG_CATEGORY where CVKDBC_ID = -505"));
    Module().ReloadCategories();
    EXPECT_EQ(keeps->DataSet().FieldByName(QStringLiteral("Id")).AsInteger(), -502);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(lost, QList<int32_t>({1000001}));  // the first row, once
    EXPECT_EQ(changed, QList<bool>({false}));
}

TEST_F(CategoryStore, WithoutASessionEveryViewHoldsTheFixedRowsAlone) {
    Module().ReloadCategories();
    TVeyBlogListCategoryDataController* copy = Module().CreateController(false);
    int lost = 0;
    copy->OnFocusLost = [&](const TVeyBlogListCategoryTreeListRec&) { ++lost; };
    ASSERT_TRUE(copy->DataSet().Locate(QStringLiteral("Id"), -505));
    // A task layer without a session has no blog list to read.
    IPtr<ILannix> root = LannixRoot();
    LannixRoot() = MakeInterfaced<TLannix>();
    Module().ReloadCategories();
    LannixRoot() = root;
    EXPECT_FALSE(Module().cdsBlogListCategory().ControlsDisabled());
    EXPECT_FALSE(copy->DataSet().ControlsDisabled());
    const QStringList fixed = {"1000001|0|0|Tesmar Pennolo", "1000002|1000001|1|Default Categories",
                               "1000003|1000001|2|By Blog"};
    EXPECT_EQ(Rows(Module().cdsBlogListCategory()), fixed);
    EXPECT_EQ(Rows(copy->DataSet()), fixed);
    EXPECT_EQ(copy->DataSet().FieldByName(QStringLiteral("Id")).AsInteger(), 1000001);
    EXPECT_EQ(lost, 1);
}

// Every value of every row an own copy holds, in its order, filter off.
QStringList AllValues(TClientDataSet& data) {
    data.SetFiltered(false);
    QStringList rows;
    for (int row = 0; row < data.RecordCount(); ++row) {
        QStringList values;
        for (int f = 0; f < data.FieldCount(); ++f) {
            const QVariant v = data.ValueAt(row, f);
            values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << values.join(u'|');
    }
    data.SetFiltered(true);
    return rows;
}

TEST_F(CategoryStore, ARebuildGivesAnOwnCopyWhatANewCopyTakes) {
    Module().ReloadCategories();
    TVeyBlogListCategoryDataController* old = Module().CreateController(false);
    Execute(QStringLiteral(
        "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CVKDBL_ID, CVKDBC_CATEGORY_ID, "
        "CVKDBC_CATEGORY_NAME) values (-506, 21, '7', 'Art')"));
    Module().ReloadCategories();
    TVeyBlogListCategoryDataController* fresh = Module().CreateController(false);
    const QStringList rows = AllValues(old->DataSet());
    // The same rows, and beside them the account the module hides.
    QStringList expected = AllValues(fresh->DataSet());
    const QString hidden = QStringLiteral("3|1000001||Empty Account|<null>|5|203|0");
    ASSERT_FALSE(expected.contains(hidden));
    expected.insert(expected.indexOf(QStringLiteral("4|1000001||Press|<null>|5|204|0")), hidden);
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(rows.contains(QStringLiteral("-506|21|7|Art|false|8|48|21")));
    // Rows of one type and name keep the order the store gave them.
    EXPECT_LT(rows.indexOf(QStringLiteral("-503|21|5|News|false|8|48|21")),
              rows.indexOf(QStringLiteral("-504|41|5|News|false|8|48|41")));
    // The view is the sorted one, with the type filter applied.
    EXPECT_EQ(Rows(old->DataSet()), Rows(fresh->DataSet()));
    EXPECT_EQ(Rows(old->DataSet()).first(), QStringLiteral("1000001|0|0|Tesmar Pennolo"));
}

TEST_F(CategoryStore, ReloadsAskedForTogetherRunOnceAfterTheQueuedEvents) {
    Module().ReloadCategories();
    TVeyBlogListCategoryDataController* copy = Module().CreateController(false);
    int reloads = 0;
    copy->OnDataChanged = [&](bool) { ++reloads; };
    Execute(QStringLiteral(
        "insert into JEB_VKD_BLOG_CATEGORY (CVKDBC_ID, CVKDBC_CVKDBL_ID, CVKDBC_CATEGORY_ID, "
        "CVKDBC_CATEGORY_NAME) values (-506, 21, '7', 'Art')"));
    bool queuedFirst = false;
    QTimer::singleShot(0, qApp, [&] { queuedFirst = reloads == 0; });
    for (int i = 0; i < 3; ++i)
        Module().ReloadCategoriesSoon();
    EXPECT_EQ(reloads, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queuedFirst);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(copy->DataSet().Locate(QStringLiteral("Id"), -506));
    // Asked again later: another reload.
    Module().ReloadCategoriesSoon();
    QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 2);
}

// The index of the frame's row with that id, for clicks.
QModelIndex IndexOfId(TframBlogCategories& frame, int32_t id) {
    TClientDataSet& data = frame.Controller()->DataSet();
    if (!data.Locate(QStringLiteral("Id"), id))
        return {};
    return frame.cxdbtlBlogCategories()->Model()->IndexOf(data.GetBookmark());
}

TEST_F(CategoryStore, FrameKindsClicksAndAddingACategory) {
    Module().ReloadCategories();
    TframBlogCategories frame(nullptr, nullptr, hooks_);
    frame.BindTree();
    const struct {
        uint8_t kind;
        int32_t blog;
        int rows;
    } kinds[] = {{0, 0, 16}, {1, 0, 10}, {2, 0, 15}, {3, 0, 15}, {4, 41, 2}, {4, 12, 0}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(testing::Message() << int(k.kind) << " " << k.blog);
        frame.SetViewKind(k.kind, k.blog);
        EXPECT_EQ(frame.Controller()->DataSet().RecordCount(), k.rows);
        EXPECT_EQ(frame.BlogId(), k.kind == 4 ? k.blog : 0);
    }
    EXPECT_EQ(frame.cxdbtlBlogCategories()->property("NameAlignment").toInt(),
              int(Qt::AlignHCenter));
    frame.SetViewKind(3, 0);
    EXPECT_EQ(frame.cxdbtlBlogCategories()->property("NameAlignment").toInt(), int(Qt::AlignLeft));
    const QString shots = qEnvironmentVariable("TARNWICK_SHOTS_DIR");
    if (!shots.isEmpty()) {
        frame.resize(280, 360);
        EXPECT_TRUE(frame.grab().save(shots + QStringLiteral("/category-frame-kind3.png")));
        frame.SetViewKind(4, 41);
        EXPECT_TRUE(frame.grab().save(shots + QStringLiteral("/category-frame-kind4.png")));
        frame.SetViewKind(3, 0);
    }

    QStringList reported;
    frame.OnSelectionChanged = [&](int32_t id, const QString& name, bool ticked) {
        reported << QStringLiteral("%1 %2 %3").arg(id).arg(name).arg(ticked);
    };
    frame.NodeClicked(IndexOfId(frame, 41));  // a blog: no tick, still reported
    frame.NodeClicked(IndexOfId(frame, -505));
    frame.NodeClicked(IndexOfId(frame, -505));
    EXPECT_EQ(reported, QStringList({"41 Gamma 0", "-505 Sport 1", "-505 Sport 0"}));

    // An account focused: no host support asked, no dialog.
    frame.cxdbtlBlogCategories()->setCurrentIndex(IndexOfId(frame, 2));
    EXPECT_FALSE(frame.CanAddCategory(0));
    EXPECT_FALSE(frame.AddCategory());
    EXPECT_EQ(Shown, QStringList({"This blog account does no support adding new category."}));
    // A blog of a host without category support.
    frame.cxdbtlBlogCategories()->setCurrentIndex(IndexOfId(frame, 41));
    EXPECT_FALSE(frame.CanAddCategory(0));
    EXPECT_TRUE(frame.CanAddCategory(21));

    // Blanks only are refused and the dialog stays; a name with blanks
    // around it is stored as typed and ticked in the frame.
    Shown.clear();
    frame.cxdbtlBlogCategories()->setCurrentIndex(IndexOfId(frame, -503));
    bool stayedOpen = false;
    QTimer::singleShot(0, &frame, [&] {
        auto* dialog = dynamic_cast<TfrmKibDlgAddCategory*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->cxedCategoryName()->maxLength(), 50);
        dialog->cxedCategoryName()->setText(QStringLiteral("   "));
        dialog->btnOk()->click();
        stayedOpen = dialog->IsShownModal();
        dialog->cxedCategoryName()->setText(QStringLiteral(" Long Reads "));
        if (!shots.isEmpty()) {
            EXPECT_TRUE(dialog->grab().save(shots + QStringLiteral("/add-category.png")));
        }
        dialog->btnOk()->click();
    });
    ASSERT_TRUE(frame.AddCategory());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Shown, QStringList({"Please enter your Category Name."}));
    TJovBlogCategoryArray ticked;
    frame.GetSelectedCategories(21, ticked);
    ASSERT_EQ(ticked.size(), 1);
    EXPECT_EQ(ticked[0].Name, " Long Reads ");
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from JEB_VKD_BLOG_CATEGORY where "
                              "CVKDBC_CVKDBL_ID = 21 and CVKDBC_CATEGORY_NAME = ' Long Reads '"))
            .toInt(),
        1);
}

// Article properties holding only a post list.
class TPostsOnly final : public TNullArticleProperties {
public:
    IPtr<IVeyBlogPostList> Posts = MakeInterfaced<TVeyBlogPostList>();
    IPtr<IVeyBlogPostList> GetBlogPostList() override { return Posts; }
    int32_t GetArticleId() override { return 7; }
};

TEST_F(CategoryStore, EditorPanelListsPlaceholdersAndSavesTicksPerBlog) {
    Module().ReloadCategories();
    TdmArticleBlogInfoUtils utils(nullptr, nullptr, hooks_);
    for (int pass = 0; pass < 2; ++pass) {  // placeholder ids restart on every load
        utils.LoadBlogCategoryList();
        QStringList placeholders;
        TClientDataSet& list = utils.cdsBlogCategories;
        for (list.First(); !list.Eof(); list.Next())
            if (list.FieldByName(QStringLiteral("ID")).AsInteger() < -100000)
                placeholders << QStringLiteral("%1 under %2")
                                    .arg(list.FieldByName(QStringLiteral("ID")).AsInteger())
                                    .arg(list.FieldByName(QStringLiteral("PID")).AsInteger());
        EXPECT_EQ(placeholders, QStringList({"-100001 under 12", "-100002 under 42"}));
    }
    EXPECT_FALSE(utils.IsCategoryListEmpty());

    auto properties = MakeInterfaced<TPostsOnly>();
    const int32_t first = properties->Posts->AddNew(7, 11);
    TJovBlogCategoryArray stored = {Category(0, QStringLiteral("a1"), "Life", 0),
                                    Category(0, QStringLiteral("a2"), "Travel", 0)};
    properties->Posts->GetItem(first)->SetCategories(stored);
    properties->Posts->AddNew(7, 21);
    utils.PublishableBlogIds = [] { return QList<int32_t>({11, 12, 21, 41}); };
    utils.SetArticleTask(properties);
    // The stored choices are ticked in the blog tree.
    TJovBlogCategoryArray shown;
    utils.BlogCategories()->GetSelectedCategories(11, shown);
    EXPECT_EQ(Ids(shown), QList<int32_t>({-501, -502}));

    // Untick both of blog 11, tick one of blog 41: blog 11 keeps an empty
    // list, blog 41 gets an entry, blog 12 (nothing ticked) none.
    utils.BlogCategories()->Controller()->SetSelection(-501, false);
    utils.BlogCategories()->Controller()->SetSelection(-502, false);
    utils.BlogCategories()->Controller()->SetSelection(-504, true);
    utils.SaveAllCategories();
    EXPECT_EQ(properties->Posts->GetCount(), 3);
    EXPECT_TRUE(properties->Posts->FindByBlogId(11)->GetCategories().isEmpty());
    EXPECT_FALSE(properties->Posts->FindByBlogId(12));
    ASSERT_TRUE(properties->Posts->FindByBlogId(41));
    const TJovBlogCategoryArray gamma = properties->Posts->FindByBlogId(41)->GetCategories();
    ASSERT_EQ(gamma.size(), 1);
    EXPECT_EQ(gamma[0].CategoryId, "5");
    EXPECT_EQ(gamma[0].Name, "News");
    EXPECT_EQ(properties->Posts->FindByBlogId(41)->GetArticleId(), 7);
}

// A blog whose ticks the user left alone keeps the categories stored for its
// post, also one the tree has not loaded (stored after the tree was built);
// a rebuilt tree shows the stored ticks again.
TEST_F(CategoryStore, EditorPanelKeepsTheStoredCategoriesOfABlogItsUserLeftAlone) {
    Module().ReloadCategories();
    TdmArticleBlogInfoUtils utils(nullptr, nullptr, hooks_);
    utils.LoadBlogCategoryList();
    auto properties = MakeInterfaced<TPostsOnly>();
    const TJovBlogCategoryArray stored = {Category(0, QStringLiteral("a1"), "Life", 0),
                                          Category(0, QStringLiteral("77"), "Not yet loaded", 0)};
    properties->Posts->GetItem(properties->Posts->AddNew(7, 11))->SetCategories(stored);
    properties->Posts->GetItem(properties->Posts->AddNew(7, 21))
        ->SetCategories({Category(0, QStringLiteral("5"), "News", 0)});
    utils.PublishableBlogIds = [] { return QList<int32_t>({11, 21}); };
    utils.SetArticleTask(properties);
    const auto names = [&](int32_t blog) {
        QStringList list;
        for (const TJovBlogCategoryRec& c : properties->Posts->FindByBlogId(blog)->GetCategories())
            list << c.Name;
        return list;
    };

    utils.SaveAllCategories();
    EXPECT_EQ(names(11), QStringList({"Life", "Not yet loaded"}));
    EXPECT_EQ(names(21), QStringList({"News"}));

    // The tree rebuilt (as after a publish): the ticks come back, so a save
    // still changes nothing.
    Module().ReloadCategories();
    TJovBlogCategoryArray shown;
    utils.BlogCategories()->GetSelectedCategories(21, shown);
    EXPECT_EQ(Ids(shown), QList<int32_t>({-503}));
    utils.SaveAllCategories();
    EXPECT_EQ(names(21), QStringList({"News"}));

    // A tick changed on blog 11: its list becomes what is ticked there.
    utils.BlogCategories()->Controller()->SetSelection(-502, true);
    utils.SaveAllCategories();
    EXPECT_EQ(names(11), QStringList({"Life", "Travel"}));
    EXPECT_EQ(names(21), QStringList({"News"}));
}

TEST_F(CategoryStore, PostCategoriesGoToTheStoreAndComeBack) {
    IPtr<ILannixBlogPost> posts;
    LannixRoot()->GetBlogPost(posts.put());
    ASSERT_TRUE(posts);
    TJovPostPropertiesArray rows;
    TJovExecResultRec result;
    posts->LoadPostProperties(1, rows, result);
    ASSERT_EQ(result.Result, 0);
    auto post = std::find_if(rows.begin(), rows.end(),
                             [](const TJovPostPropertyInfoRec& r) { return r.BlogId == 11; });
    ASSERT_NE(post, rows.end());
    // By id, by server id and by name; one the blog does not hold is left out.
    post->Categories = {Category(-502, {}, {}, 11), Category(0, QStringLiteral("a1"), {}, 11),
                        Category(0, {}, "Unknown", 11)};
    int32_t id = 0;
    posts->SavePostProperty(0, *post, result, id);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    TJovPostPropertyInfoRec read;
    posts->LoadPostProperty(id, read, result);
    ASSERT_EQ(result.Result, 0);
    EXPECT_EQ(Ids(read.Categories), QList<int32_t>({-502, -501}));
    EXPECT_EQ(read.Categories.value(0).CategoryId, "a2");
    // An empty list clears them.
    post->Categories.clear();
    posts->SavePostProperty(0, *post, result, id);
    posts->LoadPostProperty(id, read, result);
    EXPECT_TRUE(read.Categories.isEmpty());
}

}  // namespace
