#include "DataSetTreeModel.h"
#include "JebDBTreeList.h"
#include "JovTagDragObjects.h"
#include "KibDataArticleCategory.h"
#include "KibDataArticleTag.h"
#include "KibDataImages.h"
#include "KibDataPhotoTag.h"
#include "KibDataResourceLink.h"
#include "KibFrameArticleCategory.h"
#include "KibFrameArticleTag.h"
#include "KibFramePhotoTag.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "Library.h"
#include "NavigationTestSupport.h"
#include "TestPaths.h"
#include "VeyTaggingUtils.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QMouseEvent>
#include <QTableView>

namespace {

class NavigationFrames : public NavigationStore {
protected:
    void SetUp() override {
        NavigationStore::SetUp();
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            questions_.append(request.Text);
            return TKibMessageAnswer{IDYES, false};
        });
    }
    void TearDown() override {
        SetKibMessageAnswerHook(nullptr);
        NavigationStore::TearDown();
    }

    // The centre of the row of that name in the frame's tree list.
    static QPoint NodePoint(TJebDBTreeList* tree, const QString& name) {
        const QModelIndexList hits =
            tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(hits.size(), 1) << name.toStdString();
        return hits.isEmpty() ? QPoint(-1, -1) : tree->visualRect(hits.front()).center();
    }

    QStringList questions_;
};

TEST_F(NavigationFrames, RecordsDroppedOnAnotherUserTagAreReportedOncePerId) {
    TJovExecResultRec result;
    articles_->AddTag(QStringLiteral("Alps"), result);
    articles_->AddTag(QStringLiteral("Sea"), result);
    TdmArticleTag tags;
    TframArticleTagView frame(nullptr, true, &tags);
    frame.BindFields();  // loads the module first
    frame.resize(300, 400);
    frame.show();
    QTableView grid;
    QWidget other;
    TJebDBTreeList* tree = frame.cxdbtlTagView();

    struct TDrop {
        int32_t id;
        QString name;
        bool special;
    };
    std::vector<TDrop> drops;
    frame.OnRecordsDropped = [&](int32_t id, const QString& name, bool special) {
        drops.push_back({id, name, special});
    };
    const QPoint alps = NodePoint(tree, QStringLiteral("Alps"));
    const QPoint shared = NodePoint(tree, QStringLiteral("Shared"));
    EXPECT_FALSE(frame.cxdbtlTagViewDragOver(&grid, nullptr, QPoint(5, 390)));
    EXPECT_FALSE(frame.cxdbtlTagViewDragOver(&grid, nullptr, shared));
    EXPECT_TRUE(frame.cxdbtlTagViewDragOver(&other, nullptr, shared));
    EXPECT_TRUE(frame.cxdbtlTagViewDragOver(&grid, nullptr, alps));

    TJovArticleTagDragRecordControlObject drag;
    drag.Ids = {4, 5, 6};
    drag.TagName = QStringLiteral("sea");
    drag.SpecialDrop = true;
    frame.cxdbtlTagViewDragDrop(&other, &drag, alps);
    EXPECT_TRUE(drops.empty());
    frame.cxdbtlTagViewDragDrop(&grid, &drag, alps);
    ASSERT_EQ(drops.size(), 3u);
    for (size_t i = 0; i < drops.size(); ++i) {
        EXPECT_EQ(drops[i].id, drag.Ids[qsizetype(i)]);
        EXPECT_EQ(drops[i].name, "Alps");
        EXPECT_TRUE(drops[i].special);
    }
    drops.clear();
    drag.TagName = QStringLiteral("ALPS");
    frame.cxdbtlTagViewDragDrop(&grid, &drag, alps);
    TJovPhotoTagDragRecordControlObject photoDrag;
    photoDrag.Ids = {1};
    frame.cxdbtlTagViewDragDrop(&grid, &photoDrag, alps);
    EXPECT_TRUE(drops.empty());
}

// A left click at a point of the tree list's viewport.
void Click(TJebDBTreeList* tree, const QPoint& at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(
            type, QPointF(at), tree->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &event);
    }
}

TEST_F(NavigationFrames, AClickTicksAUserTagOnceWhereverItLands) {
    TJovExecResultRec result;
    articles_->AddTag(QStringLiteral("Alps"), result);
    TdmArticleTag tags;
    TframArticleTagView frame(nullptr, false, &tags);
    frame.SetShowSelection(true);
    frame.BindFields();
    frame.resize(300, 300);
    frame.show();
    std::vector<bool> reported;
    frame.OnSelectionChanged = [&](bool value) { reported.push_back(value); };
    TJebDBTreeList* tree = frame.cxdbtlTagView();
    const QPoint name = NodePoint(tree, QStringLiteral("Alps"));
    const QModelIndex row = tree->indexAt(name);
    const QRect box = tree->visualRect(row.siblingAtColumn(TframArticleTagView::colSelection));

    Click(tree, name);
    EXPECT_EQ(Ticked(frame.Controller()->View(), QStringLiteral("TagName")), QStringList({"Alps"}));
    Click(tree, box.center());
    EXPECT_TRUE(Ticked(frame.Controller()->View(), QStringLiteral("TagName")).isEmpty());
    EXPECT_EQ(reported, std::vector<bool>({true, false}));

    // A fixed node keeps no check mark.
    Click(tree, NodePoint(tree, QStringLiteral("Shared")));
    EXPECT_TRUE(Ticked(frame.Controller()->View(), QStringLiteral("TagName")).isEmpty());
}

TEST_F(NavigationFrames, TheEmptyPanelShowsUntilTheFirstTagAndAfterTheLast) {
    TdmArticleTag tags;
    TframArticleTagView frame(nullptr, false, &tags);
    frame.SetShowSelection(true);
    frame.ShowEmptyPanel = true;
    frame.ShowUserTagsOnly();
    frame.BindFields();
    frame.resize(400, 300);
    frame.show();
    EXPECT_TRUE(frame.lmdpnfNoTag()->isVisible());
    EXPECT_EQ(frame.lmdpnfNoTag()->geometry().center(), frame.rect().center());

    bool selection = false;
    frame.OnSelectionChanged = [&](bool value) { selection = value; };
    EXPECT_GT(frame.AddTag(QStringLiteral(" Alps ")), 0);
    EXPECT_TRUE(selection);
    EXPECT_FALSE(frame.lmdpnfNoTag()->isVisible());
    EXPECT_EQ(frame.GetFocusedName(), "Alps");
    TVeyTagInfoArray ticked;
    frame.GetSelectedTags(ticked);
    ASSERT_EQ(ticked.size(), 1);

    frame.DeleteButtonClick();
    EXPECT_EQ(questions_, QStringList({"Are you sure you want to remove \"Alps\" ?"}));
    EXPECT_TRUE(frame.lmdpnfNoTag()->isVisible());
}

TEST_F(NavigationFrames, PhotoTagDeleteKeyUpdatesThePanelTheButtonDoesNot) {
    ASSERT_TRUE(photos_->AddTag(QStringLiteral("Sea")));
    TdmPhotoTag photoTags;
    photoTags.Reload();
    TframPhotoTag frame(nullptr, false, &photoTags);
    frame.ShowEmptyPanel = true;
    frame.ShowUserTagsOnly();
    frame.BindFields();
    frame.resize(300, 300);
    frame.show();
    EXPECT_FALSE(frame.lmdpnfNoTag()->isVisible());
    frame.FocusTag(15, QStringLiteral("Sea"));
    frame.DeleteButtonClick();
    EXPECT_TRUE(frame.Controller()->IsEmpty());
    EXPECT_FALSE(frame.lmdpnfNoTag()->isVisible());
    frame.UpdateEmptyPanel();
    EXPECT_TRUE(frame.lmdpnfNoTag()->isVisible());

    ASSERT_TRUE(photos_->AddTag(QStringLiteral("Hill")));
    photoTags.Reload();
    frame.UpdateEmptyPanel();
    EXPECT_FALSE(frame.lmdpnfNoTag()->isVisible());
    frame.FocusTag(15, QStringLiteral("Hill"));
    frame.DeleteFocusedTag();
    EXPECT_TRUE(frame.lmdpnfNoTag()->isVisible());
    EXPECT_EQ(CursorTree(photoTags.cdsPhotoTag, QStringLiteral("TagName")),
              "Pennolo(Private,Shared,All Photos)");

    // The root is not in this view: the focus stays.
    frame.FocusRoot();
    EXPECT_TRUE(frame.Controller()->IsEmpty());
}

TEST_F(NavigationFrames, CategoryRootSwitchWorksOnlyWithAllNodes) {
    ASSERT_GT(articles_->AddViewCategory({0, QStringLiteral("Travel")}), 0);
    TdmArticleCategory categories;
    categories.Reload();
    TframArticleCategory frame(nullptr, true, &categories);
    frame.SetShowRoot(false);
    frame.BindFields();
    EXPECT_EQ(TreeShape(*frame.cxdbtlCategoryView()->model()),
              "Uncategorized,All Categories(Travel)");
    frame.SetShowAllNodes(false);
    frame.SetShowRoot(true);
    EXPECT_FALSE(frame.ShowRoot());
    EXPECT_EQ(TreeShape(*frame.cxdbtlCategoryView()->model()), "Travel");
    frame.FocusCategory(-2);  // not shown: the focus goes nowhere else
    EXPECT_EQ(frame.GetFocusedName(), "Travel");
}

// Every node of the tag, photo-tag and category trees shows its picture of
// the images module's small list.
TEST_F(NavigationFrames, EveryNodeOfTheNavigationTreesHasItsPicture) {
    (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
    SetdmImages(std::make_unique<TdmImages>());
    TJovExecResultRec result;
    articles_->AddTag(QStringLiteral("Alps"), result);
    ASSERT_GT(articles_->AddViewCategory({0, QStringLiteral("Travel")}), 0);
    ASSERT_TRUE(photos_->AddTag(QStringLiteral("Sea")));
    TdmArticleTag tags;
    TdmPhotoTag photoTags;
    TdmArticleCategory categories;
    photoTags.Reload();
    categories.Reload();
    TframArticleTagView tagFrame(nullptr, true, &tags);
    tagFrame.BindFields();
    TframPhotoTag photoFrame(nullptr, true, &photoTags);
    photoFrame.BindFields();
    TframArticleCategory categoryFrame(nullptr, true, &categories);
    categoryFrame.BindFields();
    const struct {
        const char* tree;
        QAbstractItemModel* model;
    } trees[] = {{"article tags", tagFrame.cxdbtlTagView()->model()},
                 {"photo tags", photoFrame.cxdbtlTagView()->model()},
                 {"categories", categoryFrame.cxdbtlCategoryView()->model()}};
    for (const auto& t : trees) {
        int nodes = 0;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < t.model->rowCount(parent); ++row) {
                const QModelIndex node = t.model->index(row, 0, parent);
                ++nodes;
                const QIcon icon = node.data(Qt::DecorationRole).value<QIcon>();
                EXPECT_FALSE(icon.pixmap(16, 16).isNull())
                    << t.tree << ": " << node.data().toString().toStdString();
                walk(node);
            }
        };
        walk({});
        EXPECT_GE(nodes, 3) << t.tree;
    }
    SetdmImages(nullptr);
}

class CountingRichContent final : public TInterfacedObjectOf<ILannixRichContent> {
public:
    explicit CountingRichContent(IPtr<ILannixRichContent> store) : store_(std::move(store)) {}
    void GetResourcePreview(int32_t id, QIODevice* stream, QString& ext, QString& title) override {
        store_->GetResourcePreview(id, stream, ext, title);
    }
    void RemoveLink(int32_t owner, uint8_t ownerType, uint8_t kind, int32_t id) override {
        store_->RemoveLink(owner, ownerType, kind, id);
    }
    void RemoveResource(int32_t id, uint8_t kind) override {
        ++removals;
        store_->RemoveResource(id, kind);
    }
    int removals = 0;

private:
    IPtr<ILannixRichContent> store_;
};

TEST_F(NavigationFrames, ADeletedPhotoLeavesEveryLinkListAfterOneStoreCall) {
    const int32_t photo = AddPhoto(QStringLiteral("Harbour"));
    const int32_t hill = AddPhoto(QStringLiteral("Hill"));
    for (int owner : {10, 11})
        Execute(QStringLiteral("insert into JEB_VKD_REFERENCE_LINKS (CVKDRL_REFERER_TYPE, "
                               "CVKDRL_REFERER_ID, CVKDRL_REFEREE_TYPE, CVKDRL_REFEREE_ID) "
                               "values (1, %1, 3, %2)")
                    .arg(owner)
                    .arg(photo));
    IPtr<ILannixRichContent> store;
    root_->GetRichContent(store.put());
    auto counting = MakeInterfaced<CountingRichContent>(store);
    GetResourceLinkManager()->SetRichContent(counting);
    struct TPutBack {
        ~TPutBack() { GetResourceLinkManager()->SetRichContent(nullptr); }
    } putBack;

    TKibResourceInfoRec link;
    link.RefereeId = photo;
    link.RefereeType = kLannixResourcePhoto;
    TKibResourceInfoRec note = link;
    note.RefereeType = kLannixResourceNote;
    TKibResourceInfoRec other = link;
    other.RefereeId = hill;
    TdmResourceLink first;
    TdmResourceLink second;
    first.LoadLinks(10, 1, {link, link, note});
    second.LoadLinks(11, 1, {link, other});
    ASSERT_EQ(first.cdsReferee.RecordCount(), 1);
    EXPECT_EQ(first.cdsRefereeDisplay.FieldValue("CVKDREL_REFEREE_TITLE").toString(), "Harbour");
    EXPECT_EQ(first.cdsRefereeDisplay.FieldValue("CVKDREL_REFEREE_THUMBNAIL").toByteArray(),
              "thumbnail of Harbour");

    GetResourceLinkManager()->ResourceDeleted(photo, kLannixResourceNote);
    EXPECT_EQ(first.cdsReferee.RecordCount(), 1);
    GetResourceLinkManager()->ResourceDeleted(photo, kLannixResourcePhoto);
    EXPECT_EQ(counting->removals, 2);
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(second.cdsReferee.RecordCount(), 1);
    EXPECT_EQ(second.GetFocusedRefereeId(), hill);
    EXPECT_EQ(Count("select count(*) from JEB_VKD_REFERENCE_LINKS"), 0);

    TKibResourceInfoArray kept;
    second.GetResources(kept);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].Title, "Hill");
}

TEST(TaggingUtils, ProvidersByIdsFollowTheOrderOfTheIds) {
    static const HMODULE module = LoadLibraryW(TestOutputDir() + QStringLiteral("/Gistrel.so"));
    using TGetter = void (*)(IInterface**);
    const auto getter = reinterpret_cast<TGetter>(GetProcAddress(module, "GetSystemRes"));
    ASSERT_TRUE(getter);
    IInterface* raw = nullptr;
    getter(&raw);
    auto utils = MakeInterfaced<TVeyTaggingUtils>(
        nullptr, IPtr<IGistrel>::Attach(static_cast<IGistrel*>(raw)));
    TVeyTagProviderArray providers = {{1, QStringLiteral("stale"), QString(), QString()}};
    utils->GetTagProvidersByIds({7, 3, 42, 3}, providers);
    ASSERT_EQ(providers.size(), 3);
    EXPECT_EQ(providers[0].Id, 7);
    EXPECT_EQ(providers[1].Id, 3);
    EXPECT_EQ(providers[2].Id, 3);
    EXPECT_FALSE(providers[0].TagLink.isEmpty());

    TdmTagProvider list([&](TVeyTagProviderArray& all, QString&) {
        utils->GetTagProviders(all);
        return true;
    });
    list.SelectAll();
    QList<int32_t> ids;
    list.GetShownProviderIds(ids);
    EXPECT_EQ(ids.size(), 7);
}

}  // namespace
