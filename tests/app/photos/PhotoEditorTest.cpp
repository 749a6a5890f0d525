/*
 * Drives the photo editor window, and the frames that file or link photos, against a photo store
 * opened for each test. The fixture installs the program-wide data modules and hooks, and TearDown
 * removes them again after the windows are gone. Dialogs do not wait for a user: a hook records
 * each message in Asked and returns Answer, and tests replace single calls of host_ with lambdas.
 * What was saved is read back through a task from LannixRoot, so a check does not rest on what the
 * window displays.
 */
#include "DataSet.h"
#include "JebDBTreeList.h"
#include "JebPluginManager.h"
#include "JebRibbon.h"
#include "JovMyPhotos.h"
#include "KibComposition.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoTag.h"
#include "KibDataTavrickDB.h"
#include "KibEditorPlugins.h"
#include "KibFormPhotoEditor.h"
#include "KibFrameMyPhoto.h"
#include "KibFrameAttachment.h"
#include "KibFramePhotoReferee.h"
#include "KibFramePhotoTag.h"
#include "KibLibDlg.h"
#include "KibPhotoHost.h"
#include "KibPhotoModules.h"
#include "LannixPhotoIntf.h"
#include "NoWebAlbumSetup.h"
#include "PhotoStore.h"
#include "TestPaths.h"
#include "TestPhotoHost.h"
#include "TestProgramState.h"
#include "VeyPhotoEditorIntf.h"
#include "dmApplicationMain.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace {

// The test plug-in's picture effects through the program's plug-in manager.
class TTestEffects final : public IKibPhotoEffects {
public:
    TTestEffects()
        : manager_(MakeInterfaced<TJebPluginManager>(TestBuildDir() +
                                                     QStringLiteral("/tests/photo-plugins"))) {}
    // Frees the plug-ins while the manager is still held, since this body runs before manager_ is
    // released.
    ~TTestEffects() override { manager_->FreePlugins(); }
    // Both callbacks are set before the two calls that may use them: one names the plug-in to
    // enable, the other turns a registered function into an effect record. The second argument is
    // ignored, so it is not called here.
    void Load(const std::function<void(const TKibPhotoEffectRec&)>& added,
              const std::function<void(const QStringList&)>&) override {
        manager_->SetOnLoadEnabledList(
            [](QStringList& names) { names = {QStringLiteral("PhotoEffects.mtkx")}; });
        // The callback takes its own copy of added, because the caller's reference need not last
        // as long as the manager's callback.
        manager_->SetOnPhotoEffect([added](const TJebFunctionPointer& f) {
            added({f.Caption, f.Hint, f.Icon, f.LargeIcon, f.Flag1, f.Flag2, f.GroupId,
                   f.GroupCaption, f.GroupHint, f.GroupIcon, f.GroupLargeIcon, f.Index});
        });
        manager_->LoadEnabledList();
        manager_->RegisterPhotoEffects();
    }
    // Runs one effect on a file and returns the name of the file that holds the result. Height
    // comes before width in the parameters, but the plug-in's record takes width first.
    QString Apply(int32_t index, const QString& file, int32_t height, int32_t width) override {
        Inputs.append(file);
        TJebPictureInfo result;
        manager_->CallImageFunction(index, {file, width, height}, result);
        return result.FileName;
    }
    // Static because the effects object is made by a factory and handed over, leaving a test no
    // pointer to it. SetUp clears the list, so entries do not carry over between tests.
    static inline QStringList Inputs;

private:
    IPtr<TJebPluginManager> manager_;
};

class PhotoEditor : public ::testing::Test {
protected:
    // The store is opened first, since Reload reads from it. If opening fails, the ASSERT ends
    // SetUp and the test body is skipped, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(store_.Open());
        SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
        SetdmPhotoTag(std::make_unique<TdmPhotoTag>());
        dmPhotoTag()->Reload();
        // The hook captures this fixture, so TearDown has to take it out before the fixture is
        // destroyed.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Asked.append(request.Text);
            return TKibMessageAnswer{Answer, false};
        });
        LinkKibPhotoModule();
        host_.MakeEffectsCall = [] { return std::make_unique<TTestEffects>(); };
        TTestEffects::Inputs.clear();
    }
    void TearDown() override {
        // Windows left open go first, while the data modules and the store behind them still
        // exist. The loop ends after three rounds at the latest.
        for (int i = 0; i < 3 && TfrmKibPhotoEditor::OpenCount() > 0; ++i)
            delete TfrmKibPhotoEditor::FindByPhoto(Window()->LoadedPhotoId());
        TdmApplicationMain::SetPhotoEditorOpener({});
        SetKibMessageAnswerHook({});
        SetdmPhotoTag(nullptr);
        SetdmApplicationMain(nullptr);
        store_.Close();
        ResetProgramState();
    }
    // Finds an open window without knowing its photo, by trying the id of each stored photo; null
    // when none of them is open.
    TfrmKibPhotoEditor* Window() {
        for (const TPhotoStorePhoto& photo : store_.Photos())
            if (TfrmKibPhotoEditor* window = TfrmKibPhotoEditor::FindByPhoto(photo.Id))
                return window;
        return nullptr;
    }
    // The editor over the tag list, as the list frame opens it.
    TfrmKibPhotoEditor* OpenOverTag(const QString& name) {
        // The shared album set is loaded with the Holiday photos before the window gets a pointer
        // to it, so Next and Previous step through that tag and name only chooses the start. The
        // window is on the heap: the test deletes it or TearDown does.
        dmPhotoAlbum()->LoadTagPhotos(dmPhotoAlbum()->PhotoAlbum(), QStringLiteral("Holiday"), 15);
        auto* window = new TfrmKibPhotoEditor(host_);
        window->ShowPhoto(&dmPhotoAlbum()->PhotoAlbum(), store_.IdOf(name), 0, false);
        return window;
    }
    // Saves what the viewer shows to a file and loads that file, which gives the picture with its
    // effects applied and not the stored one.
    QImage Shown(TfrmKibPhotoEditor* window) {
        QString file;
        EXPECT_TRUE(
            window->View()->SavePicture(window->ViewerFolder(), QString(), file, QString()));
        return QImage(file);
    }
    // Asks the store for the name, so an unsaved edit in the window does not show up here.
    QString StoredName(int32_t id) {
        QString name;
        IPtr<IVeyDBTaskPhoto> photos;
        LannixRoot()->GetPhoto(photos.put());
        photos->GetPhotoName(id, name);
        return name;
    }

    TTestPhotoHost host_{&KibProgramPhotoHost()};
    TPhotoStore store_;
    QStringList Asked;
    // Read at the moment a question comes, so a test sets it before the action that asks.
    int Answer = IDYES;
};

TEST_F(PhotoEditor, OnePhotoOneWindowAndItsOwnSetHasNoNavigation) {
    TdmApplicationMain::SetPhotoEditorOpener(
        [this](int32_t id, int32_t flag) { return TfrmKibPhotoEditor::Open(host_, id, flag); });
    const int32_t beach = store_.IdOf(QStringLiteral("Beach"));
    EXPECT_EQ(dmApplicationMain()->OpenPhotoEditor(beach, 0), 0);
    // The first call opens a window and returns 0. The second finds the photo already open and
    // returns 1, and the count stays at one.
    EXPECT_EQ(dmApplicationMain()->OpenPhotoEditor(beach, 0), 1);
    EXPECT_EQ(TfrmKibPhotoEditor::OpenCount(), 1);
    TfrmKibPhotoEditor* window = TfrmKibPhotoEditor::FindByPhoto(beach);
    ASSERT_NE(window, nullptr);
    // Opened by its id alone, the window has no list of photos to step through.
    EXPECT_FALSE(window->acNext->isEnabled());
    EXPECT_EQ(window->edtName->text(), "Beach");
    EXPECT_EQ(window->StatusText(0), "Dimensions: 40 x 20  Type: JPEG");
}

TEST_F(PhotoEditor, NextOnTheLastShowsTheFirstAndPreviousOnTheFirstTheLast) {
    TfrmKibPhotoEditor* window = OpenOverTag(QStringLiteral("Beach"));
    TClientDataSet& set = dmPhotoAlbum()->PhotoAlbum();
    ASSERT_EQ(set.RecordCount(), 3);
    // First and last are read from the set itself, so the test does not depend on how the tag's
    // photos are sorted.
    set.First();
    const int32_t first = set.FieldValue(QStringLiteral("CVKDP_ID")).toInt();
    set.Last();
    const int32_t last = set.FieldValue(QStringLiteral("CVKDP_ID")).toInt();
    ASSERT_TRUE(window->acNext->isEnabled());
    window->Navigate(3);
    EXPECT_EQ(window->CurrentPhotoId(), last);
    window->acNext->trigger();
    EXPECT_EQ(window->CurrentPhotoId(), first);
    // The current id and the loaded id must both follow, not just the position in the list.
    EXPECT_EQ(window->LoadedPhotoId(), first);
    window->acPrevious->trigger();
    EXPECT_EQ(window->CurrentPhotoId(), last);
}

TEST_F(PhotoEditor, PropertiesAndTagsAreSavedAndReadBackABlankDateBeingToday) {
    TfrmKibPhotoEditor* window = OpenOverTag(QStringLiteral("Harbour"));
    const int32_t harbour = store_.IdOf(QStringLiteral("Harbour"));
    EXPECT_FALSE(window->Modified());
    window->edtName->setText(QStringLiteral("Old harbour"));
    // QLineEdit emits textEdited only when a user types, not on setText, so the test emits the
    // signal itself.
    emit window->edtName->textEdited(window->edtName->text());
    // The cleared date is not refused: it is saved as today's date, which the reopened window
    // shows below.
    window->edtDateTaken->clear();
    window->cbLicense->setCurrentIndex(2);
    ASSERT_TRUE(window->Modified());
    ASSERT_TRUE(window->SaveProperties());
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(StoredName(harbour), "Old harbour");

    // The window is closed and opened anew, so the fields checked next come from the store and not
    // from the old controls.
    delete window;
    TfrmKibPhotoEditor::Open(host_, harbour, 0);
    window = TfrmKibPhotoEditor::FindByPhoto(harbour);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->edtName->text(), "Old harbour");
    EXPECT_EQ(window->edtDateTaken->text(), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_EQ(window->cbLicense->currentIndex(), 2);
    IPtr<IVeyDBTaskPhoto> photos;
    LannixRoot()->GetPhoto(photos.put());
    TVeyTagInfoArray tags;
    photos->GetPhotoTags(harbour, tags);
    // Saving the properties must leave the photo's one tag in place.
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags[0].Name, "Holiday");

    // An empty name is refused and nothing is stored.
    window->edtName->clear();
    EXPECT_FALSE(window->SaveProperties());
    EXPECT_EQ(Asked.last(), "Photo name cannot be empty. Please enter a proper photo name.");
    EXPECT_EQ(StoredName(harbour), "Old harbour");
}

TEST_F(PhotoEditor, CancelToTheSaveQuestionKeepsThePhoto) {
    TfrmKibPhotoEditor* window = OpenOverTag(QStringLiteral("Beach"));
    const int32_t shown = window->CurrentPhotoId();
    window->edtName->setText(QStringLiteral("Changed"));
    emit window->edtName->textEdited(window->edtName->text());
    // Cancel stops the move to the next photo and keeps the edit in the window.
    Answer = IDCANCEL;
    window->acNext->trigger();
    EXPECT_EQ(window->CurrentPhotoId(), shown);
    EXPECT_EQ(Asked.last(),
              "You have made changes to current picture's properties. Do you want to save?");
    // close returns false when the window refuses the close event, so the same Cancel also keeps
    // the window open.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->edtName->text(), "Changed");
    // No drops the edit and lets the move go on, so the stored name is still Beach.
    Answer = IDNO;
    window->acNext->trigger();
    EXPECT_NE(window->CurrentPhotoId(), shown);
    EXPECT_EQ(StoredName(shown), "Beach");
}

TEST_F(PhotoEditor, ASmallPictureLeavesActualSizeOffAndAFileOnDiskIsShown) {
    TfrmKibPhotoEditor* window = OpenOverTag(QStringLiteral("OnDisk"));
    EXPECT_EQ(window->View()->GetViewMode(), kVeyViewModeZoom);
    // The command's text names the mode it would switch to. The window is in zoom mode here, so it
    // reads Actual Size.
    EXPECT_EQ(window->acViewMode->text(), "Actual Size");
    EXPECT_FALSE(window->acViewMode->isEnabled());
    TVeyEditorPhotoInfoRec info;
    window->View()->GetPhotoInfo(info);
    EXPECT_EQ(info.Width, 40);
    // A quarter turn swaps the sides: width 40 becomes 20, and the height is then 40.
    window->acRotateRight->trigger();
    window->View()->GetPhotoInfo(info);
    EXPECT_EQ(info.Width, 20);
    EXPECT_EQ(info.Height, 40);
}

TEST_F(PhotoEditor, EffectsGroupOnTheRibbonAndEachWorksOnTheShownPicture) {
    TfrmKibPhotoEditor* window = OpenOverTag(QStringLiteral("Beach"));
    EXPECT_FALSE(window->EditBar()->isHidden());
    QMenu* tone = window->GroupMenu(QStringLiteral("tone"));
    ASSERT_NE(tone, nullptr);
    ASSERT_EQ(tone->actions().size(), 2);
    EXPECT_EQ(tone->actions()[0]->text(), "Mirror");
    EXPECT_EQ(tone->actions()[1]->text(), "Invert");
    // The group's button and the effect without a group.
    const QList<QToolButton*> buttons = window->EditBar()->findChildren<QToolButton*>();
    // Three effects give only two buttons: Mirror and Invert share the button of their group, and
    // the one without a group has its own.
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->defaultAction()->text(), "Tone");
    EXPECT_EQ(buttons[1]->defaultAction()->text(), "Nothing");

    tone->actions()[0]->trigger();
    tone->actions()[1]->trigger();
    // Mirrored, then inverted: blue on the left became yellow.
    const QImage picture = Shown(window);
    // Blue (0, 0, 255) inverted is yellow (255, 255, 0). The limits of 200 and 60 leave room for
    // the small colour errors of a JPEG.
    EXPECT_GT(qRed(picture.pixel(5, 10)), 200);
    EXPECT_GT(qGreen(picture.pixel(5, 10)), 200);
    EXPECT_LT(qBlue(picture.pixel(5, 10)), 60);
    ASSERT_EQ(TTestEffects::Inputs.size(), 2);
    // The second effect must get the file the first one produced. Equal names would mean both had
    // worked on the same input and the mirroring was lost.
    EXPECT_NE(TTestEffects::Inputs[0], TTestEffects::Inputs[1]);

    buttons[1]->defaultAction()->trigger();
    // An effect that changes nothing must leave the earlier two effects in the shown picture.
    EXPECT_EQ(Shown(window).pixel(5, 10), picture.pixel(5, 10));
    // The stored photo is not changed by an effect.
    IPtr<IVeyDBTaskPhoto> photos;
    LannixRoot()->GetPhoto(photos.put());
    QByteArray stored;
    QBuffer buffer(&stored);
    buffer.open(QIODevice::WriteOnly);
    TJovExecResultRec result;
    photos->LoadPhotoPicture(window->CurrentPhotoId(), &buffer, result);
    // The comparison is byte for byte, so even storing the same picture encoded again would fail.
    EXPECT_EQ(stored, TPhotoStore::Picture());
}

TEST_F(PhotoEditor, WithoutAListFileOnlyTheProgramsPluginIsEnabled) {
    // The file does not exist, and reading it gives the default list and not an empty one.
    EXPECT_EQ(TKibEditorPluginBars::ReadEnabledList(store_.Folder() + QStringLiteral("/none.dat")),
              QStringList({"Pimbrel.mtkx"}));
}

TEST_F(PhotoEditor, SharingWithoutAWebAlbumAsksToSetOneUp) {
    TfrmKibPhotoEditor* window = OpenOverTag(QStringLiteral("Beach"));
    int setUps = 0;
    host_.HasConfiguredWebAlbumCall = [] { return false; };
    host_.SetUpWebAlbumCall = [&](QWidget*) { ++setUps; };
    // With No the question is asked, but the set-up call must not follow.
    Answer = IDNO;
    window->acShare->trigger();
    EXPECT_EQ(Asked.last(),
              "You have not yet set up your web album account. Do you want to set up now?");
    EXPECT_EQ(setUps, 0);
}

}  // namespace

namespace {

// Cards dragged from the tag view's list onto a tag of the tree.
TEST_F(PhotoEditor, CardsDroppedOnTheirOwnTagChangeNothingAndOnAnotherAreFiledThere) {
    SetJovMyPhotos(std::make_unique<TJovMyPhotos>(KibProgramPhotoModules(), NoWebAlbumSetup()));
    TframMyPhoto frame(host_);
    JovMyPhotos()->SetDataPane(&frame);
    auto* tags = static_cast<TJovPhotoTagViewController*>(JovMyPhotos()->ViewList().CreateView(2));
    ASSERT_NE(tags->Tree(), nullptr);
    QWidget* pane = tags->Tree();
    // The tree needs a size and has to be shown before visualRect gives a usable place for a tag's
    // row.
    pane->resize(300, 400);
    pane->show();
    const int32_t harbour = store_.IdOf(QStringLiteral("Harbour"));
    // Performs a drop without a mouse: it focuses the target tag, takes the centre of its row as
    // the drop point, and calls the tree's drop handler with the data of a drag of Harbour out of
    // Holiday.
    const auto drop = [&](const QString& onto) {
        tags->FocusTag(onto, 15);
        QTreeView* tree = tags->Tree()->cxdbtlTagView();
        const QPoint at = tree->visualRect(tree->currentIndex()).center();
        std::unique_ptr<QMimeData> data(
            host_.MakeTagDrag(QStringLiteral("Holiday"), {harbour}));
        tags->Tree()->cxdbtlTagViewDragDrop(frame.Cards(), data.get(), at);
    };
    const auto tagsOf = [&] {
        IPtr<IVeyDBTaskPhoto> photos;
        LannixRoot()->GetPhoto(photos.put());
        TVeyTagInfoArray found;
        photos->GetPhotoTags(harbour, found);
        QStringList names;
        for (const TVeyTagInfoRec& tag : found)
            names << tag.Name;
        return names;
    };
    drop(QStringLiteral("Holiday"));
    EXPECT_EQ(tagsOf(), QStringList({"Holiday"}));
    drop(QStringLiteral("Shortcuts"));
    // A drop on another tag adds that tag and keeps the old one, so the photo is filed under both.
    EXPECT_EQ(tagsOf(), QStringList({"Holiday", "Shortcuts"}));
    // The view is removed before the object that owns the view list, and both go while frame, set
    // as the data pane, still exists.
    JovMyPhotos()->ViewList().RemoveAndFree(tags);
    SetJovMyPhotos(nullptr);
}

}  // namespace

namespace {

TEST_F(PhotoEditor, TheRefereeFrameListsAddsOpensAndRemovesItsPhotos) {
    TdmApplicationMain::SetPhotoEditorOpener(
        [this](int32_t id, int32_t flag) { return TfrmKibPhotoEditor::Open(host_, id, flag); });
    TframPhotoReferee frame(host_);
    frame.LoadLinks(7, 2, {});
    EXPECT_TRUE(frame.IsEmpty());
    TKibResourceInfoRec link;
    link.RefereeId = store_.IdOf(QStringLiteral("Beach"));
    link.RefereeType = 3;
    frame.AddResource(link);
    ASSERT_FALSE(frame.IsEmpty());
    ASSERT_EQ(frame.Cards()->model()->rowCount(), 1);
    // The insert-photo wizard's photos join as links; cancelled, none.
    host_.InsertPhotosCall = [this](QList<int32_t>& ids, QWidget*) {
        ids = {store_.IdOf(QStringLiteral("Harbour"))};
        return true;
    };
    EXPECT_TRUE(frame.InsertFromAlbum());
    EXPECT_EQ(frame.Cards()->model()->rowCount(), 2);
    host_.InsertPhotosCall = [](QList<int32_t>&, QWidget*) { return false; };
    EXPECT_FALSE(frame.InsertFromAlbum());
    EXPECT_EQ(frame.Cards()->model()->rowCount(), 2);
    // Beach is still the selected card here, although Harbour was added after it.
    frame.OpenSelected();
    EXPECT_NE(TfrmKibPhotoEditor::FindByPhoto(link.RefereeId), nullptr);
    frame.DeleteSelected();
    EXPECT_EQ(frame.Cards()->model()->rowCount(), 1);
    // No card is selected by the test in between: after a removal the frame itself has to select
    // the one that is left.
    frame.DeleteSelected();
    EXPECT_TRUE(frame.IsEmpty());
    EXPECT_EQ(frame.Cards()->model()->rowCount(), 0);
}

}  // namespace

namespace {

TEST_F(PhotoEditor, TheAttachmentFrameActsOnItsPhotoPageAndReportsEmptyOnTheFilePage) {
    TframAttachment frame(host_);
    TKibResourceInfoRec beach;
    beach.RefereeId = store_.IdOf(QStringLiteral("Beach"));
    beach.RefereeType = 3;
    TKibAttachmentInfoRec info;
    info.First = {beach};
    frame.LoadLinks(1, 7, info);
    ASSERT_TRUE(frame.OnPhotoPage());
    EXPECT_FALSE(frame.IsEmpty());
    // Loading the links already selects a photo; the test has not chosen one.
    EXPECT_FALSE(frame.IsPhotoSelectionEmpty());
    int asked = 0;
    host_.InsertPhotosCall = [&](QList<int32_t>& ids, QWidget*) {
        ++asked;
        ids = {store_.IdOf(QStringLiteral("Harbour"))};
        return true;
    };
    EXPECT_TRUE(frame.InsertPhotos());
    TKibAttachmentInfoRec saved;
    // Set beforehand to show that GetAttachmentInfo fills in the links and leaves the other value
    // alone.
    saved.Value = 5;
    frame.GetAttachmentInfo(saved);
    EXPECT_EQ(saved.Value, 5) << "only the photo links are the frame's";
    ASSERT_EQ(saved.First.size(), 2);
    // Links keep their order: the loaded one first, then the inserted one.
    EXPECT_EQ(saved.First[0].RefereeId, beach.RefereeId);
    EXPECT_EQ(saved.First[1].RefereeId, store_.IdOf(QStringLiteral("Harbour")));

    // The "File" page: empty, nothing inserted, nothing deleted.
    frame.cxpcAttachmentType->setCurrentWidget(frame.cxtsFileAttachment);
    EXPECT_TRUE(frame.IsEmpty());
    EXPECT_TRUE(frame.IsPhotoSelectionEmpty());
    EXPECT_FALSE(frame.InsertPhotos());
    // Still one call, from the photo page: on the file page InsertPhotos returns before the wizard
    // is asked.
    EXPECT_EQ(asked, 1);
    frame.DeleteSelected();
    frame.cxpcAttachmentType->setCurrentWidget(frame.cxtsPhotoAttachment);
    // The delete on the file page left both photos alone; the same call on the photo page then
    // removes one.
    EXPECT_EQ(frame.Referee()->Cards()->model()->rowCount(), 2);
    frame.DeleteSelected();
    EXPECT_EQ(frame.Referee()->Cards()->model()->rowCount(), 1);
}

}  // namespace
