/*
 * Checks the local album tree: which albums may be dragged and where they may be dropped, how a
 * rename is refused or stored, and how mouse events over the tree lead to the same steps. A last
 * test covers the data module of the photo editor. The fixture works on a logged-in copy of the
 * test store with three added albums, and a hook answers message boxes and records their text.
 * Tests focus an album, start the drag or rename, finish it, and read parent or name back from the
 * database.
 */
#include "FbDatabase.h"
#include "JebLibUIControls.h"
#include "KibDataImages.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataPhotoEditor.h"
#include "KibDataTavrickDB.h"
#include "KibFrameLocalAlbum.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "KibPhotoModules.h"
#include "LannixPhotoIntf.h"
#include "LannixTestStore.h"
#include "TestProgramState.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>
#include <QDropEvent>
#include <QMap>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// A signed-in store with the built-in albums and "Trips" below "Family"
// (-11), which also holds "Beach".
class LocalAlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)EnsureWidgetTestApp();
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
        (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
        auto database = std::make_unique<TdmTavrickDB>();
        // A failed login leaves SetUp here, before the database becomes the global one that the
        // album module uses.
        ASSERT_EQ(database->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), false),
                  0);
        SetdmTavrickDB(std::move(database));
        SetdmPhotoAlbum(std::make_unique<TdmPhotoAlbum>());
        // The built-in albums are written first and loaded afterwards, so the loaded set holds the
        // negative ids, such as -11, that the new albums use as their parent.
        dmPhotoAlbum()->AddDefaultAlbums();
        dmPhotoAlbum()->LoadAlbums();
        const TDateTime now = Now();
        // SaveAlbum returns the id of the new album, which the tests keep because it is not known
        // beforehand.
        trips_ = dmPhotoAlbum()->SaveAlbum(dmPhotoAlbum()->PhotoGroup(), QStringLiteral("Trips"), 0,
                                           -11, false, now, now);
        beach_ = dmPhotoAlbum()->SaveAlbum(dmPhotoAlbum()->PhotoGroup(), QStringLiteral("Beach"), 0,
                                           -11, false, now, now);
        // This second "Beach" lies below Trips. Moving it up to -11 meets the first "Beach" there,
        // which gives the move test its name clash.
        inTrips_ = dmPhotoAlbum()->SaveAlbum(dmPhotoAlbum()->PhotoGroup(), QStringLiteral("Beach"),
                                             0, trips_, false, now, now);
        // Answer is read through this when a message comes up, so a test can change the reply from
        // one step to the next.
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            Shown.append(request.Text);
            return TKibMessageAnswer{Answer, false};
        });
        // The tree icons.
        (void)LoadServiceLibrary(QStringLiteral("Harrowin.dll"));
        SetdmImages(std::make_unique<TdmImages>());
        // The frame is made last, over the album and image modules set up above, and TearDown
        // releases it first for the same reason.
        frame_ = std::make_unique<TframLocalAlbum>(KibProgramPhotoModules());
        frame_->BindToDataModule();
    }
    void TearDown() override {
        frame_.reset();
        SetdmImages(nullptr);
        SetKibMessageAnswerHook({});
        SetdmPhotoAlbum(nullptr);
        SetdmTavrickDB(nullptr);
        ResetProgramState();
    }

    // The parent of an album as the store keeps it.
    int32_t StoredParent(int32_t id) {
        // Asks the database and not the loaded album set, so a change made in memory alone would
        // not pass. An unknown id gives 0.
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(
            QStringLiteral("select CVKDPG_PID from JEB_VKD_PHOTO_GROUP where CVKDPG_ID = :ID"));
        q.SetParam(QStringLiteral("ID"), id);
        q.Open();
        return q.Eof() ? 0 : q.Field(0).toInt();
    }
    // Works like StoredParent, but gives an empty string for an unknown id. Trimming removes
    // padding that a fixed-length column would add.
    QString StoredName(int32_t id) {
        TFbQuery q(dmTavrickDB()->Connection());
        q.SetSQL(
            QStringLiteral("select CVKDPG_NAME from JEB_VKD_PHOTO_GROUP where CVKDPG_ID = :ID"));
        q.SetParam(QStringLiteral("ID"), id);
        q.Open();
        return q.Eof() ? QString() : q.Field(0).toString().trimmed();
    }

    QTemporaryDir dir_;
    QString path_;
    int32_t trips_ = 0;
    int32_t beach_ = 0;
    int32_t inTrips_ = 0;
    // Yes is the default reply. A test that needs a refusal sets IDNO first.
    int Answer = IDYES;
    QStringList Shown;
    std::unique_ptr<TframLocalAlbum> frame_;
};

TEST_F(LocalAlbumTest, AlbumsMoveOnlyWhereTheyMay) {
    // The root and its counterpart cannot be dragged.
    for (const int32_t fixed : {1, -1}) {
        // Locate tells whether the store has the album at all; an id that is absent is passed over
        // and does not count as a failure.
        if (!dmPhotoAlbum()->PhotoGroup().Locate(QStringLiteral("CVKDPG_ID"), fixed))
            continue;
        frame_->FocusAlbum(fixed);
        // StartDrag judges the focused album and leaves its verdict in DragAllowed, so the focus
        // has to be set first.
        frame_->StartDrag();
        EXPECT_FALSE(frame_->DragAllowed) << fixed;
    }
    frame_->FocusAlbum(trips_);
    frame_->StartDrag();
    ASSERT_TRUE(frame_->DragAllowed);
    // Trips lies below -11 and holds the inner Beach, so itself, its child and its present parent
    // are refused, and -12 is the target left over.
    EXPECT_FALSE(frame_->CanDropAlbumOn(trips_)) << "on itself";
    EXPECT_FALSE(frame_->CanDropAlbumOn(inTrips_)) << "on its own sub album";
    EXPECT_FALSE(frame_->CanDropAlbumOn(-11)) << "where it already is";
    EXPECT_TRUE(frame_->CanDropAlbumOn(-12));
    ASSERT_TRUE(frame_->DropAlbumOn(-12));
    EXPECT_EQ(StoredParent(trips_), -12);
    // There is no "Trips" below -12, so the move asks nothing.
    EXPECT_TRUE(Shown.isEmpty());

    // A name taken below the target asks first; No leaves it where it was.
    frame_->FocusAlbum(inTrips_);
    frame_->StartDrag();
    Answer = IDNO;
    // The refusal comes back as false, and the stored parent below is still Trips.
    EXPECT_FALSE(frame_->DropAlbumOn(-11));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown.front(),
              "This album already contains a sub album named \"Beach\".\r\n\r\nAre "
              "you sure you want to overwrite the existing album?");
    EXPECT_EQ(StoredParent(inTrips_), trips_);
    // The drag goes on after the refused drop: the second attempt needs no new StartDrag, and with
    // Yes the album moves to -11.
    Answer = IDYES;
    EXPECT_TRUE(frame_->DropAlbumOn(-11));
    EXPECT_EQ(StoredParent(inTrips_), -11);

    // Photos go onto ordinary albums only.
    struct TKind {
        int32_t Id;
        bool Accepted;
    } const kinds[] = {{-11, true}, {-10000, false}, {-10001, false}, {-10002, false}};
    for (const TKind& k : kinds)
        EXPECT_EQ(frame_->CanDropPhotosOn(k.Id), k.Accepted) << k.Id;
}

TEST_F(LocalAlbumTest, RenamingRefusesBadNamesAndRestoresTheOldOne) {
    // A null Message means the rename must pass without a message. Stored is the name expected in
    // the database afterwards, which for a refused text is the old one.
    struct TCase {
        const char* Name;
        QString Text;
        const char* Message;
        const char* Stored;
    } const cases[] = {
        {"empty", QString(), "Please enter an album name.", "Trips"},
        {"51 characters", QString(51, u'x'), "Album names cannot exceed 50 characters.", "Trips"},
        {"a sibling's name", QStringLiteral("Beach"),
         "The album name already exist. Please use another name", "Trips"},
        {"unchanged", QStringLiteral("Trips"), nullptr, "Trips"},
        {"new name", QStringLiteral("Journeys & more"), nullptr, "Journeys & more"},
    };
    // The rows share one album, so the accepted new name stands last. Placed earlier, it would
    // change the "Trips" that the other rows expect. The limit is 50 characters, which makes 51
    // the shortest text that is too long, and a name left unchanged does not clash with itself.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Shown.clear();
        frame_->FocusAlbum(trips_);
        frame_->StartRename();
        // The edit starts from the stored name, which is what a refused text has to fall back to.
        EXPECT_EQ(frame_->NameBeforeEdit, StoredName(trips_));
        frame_->Edited(c.Text);
        EXPECT_EQ(Shown, c.Message ? QStringList{QString::fromLatin1(c.Message)} : QStringList{});
        EXPECT_EQ(StoredName(trips_), QString::fromLatin1(c.Stored));
        // The focused name has to agree with the store in both outcomes: the old name after a
        // refusal, the new one after a rename.
        EXPECT_EQ(frame_->FocusedAlbumName, QString::fromLatin1(c.Stored));
    }
    // A picture is saved when the variable names a folder. That folder has to exist, because a
    // failed save fails the test.
    const QString shots = qEnvironmentVariable("TARNWICK_SHOTS_DIR");
    if (!shots.isEmpty()) {
        frame_->resize(260, 320);
        EXPECT_TRUE(frame_->grab().save(shots + QStringLiteral("/local-album.png")));
    }
}

// What a user does with the mouse over the tree: drag events and the right
// button reach the frame's steps (the drags are synthesized: a real one runs
// a loop of its own).
TEST_F(LocalAlbumTest, DragsAndTheRightButtonOverTheTreeReachTheFramesSteps) {
    // The tree needs a size and has to be shown, since the steps below work with the positions of
    // its rows.
    frame_->resize(260, 320);
    frame_->show();
    QTreeWidget* tree = frame_->cxdbtlMyPhotoTree();
    // Finds the row whose first user role holds the album id and returns its middle in viewport
    // coordinates. Scrolling comes before measuring, because it moves the row. An unknown id is
    // reported and gives a null point.
    const auto centre = [&](int32_t id) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == id) {
                tree->scrollToItem(*it);
                return tree->visualItemRect(*it).center();
            }
        ADD_FAILURE() << "no row " << id;
        return QPoint();
    };
    // Moves and drops go to the widget that took the drag's entry.
    const auto over = [&](const QMimeData* data, int32_t id) {
        // A refused entry ends the attempt without a move, as in a real drag. Otherwise the answer
        // to the move decides, and that one depends on the row under the pointer.
        QDragEnterEvent enter(centre(id), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(centre(id), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &move);
        return move.isAccepted();
    };
    const auto drop = [&](const QMimeData* data, int32_t id) {
        // A drop is sent after entry and move were accepted at the same row, so the frame sees the
        // events in their usual order.
        if (!over(data, id))
            return false;
        QDropEvent event(QPointF(centre(id)), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &event);
        // Lets work that the drop has queued run before the caller looks at the result.
        QCoreApplication::processEvents();
        return event.isAccepted();
    };

    // The tree icon of each album kind; other kinds keep the default.
    const QMap<int, int> images{{0, 38}, {1, 4}, {2, 26}, {3, 79}, {4, 76}, {5, 76}};
    QSet<int> kinds;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // The next two user roles hold the album's kind and its icon number. A kind missing from
        // the table is expected to show icon 0, and kinds 4 and 5 share icon 76.
        const int kind = (*it)->data(0, Qt::UserRole + 1).toInt();
        kinds << kind;
        EXPECT_EQ((*it)->data(0, Qt::UserRole + 2).toInt(), images.value(kind, 0))
            << (*it)->text(0).toStdString();
    }
    // Makes sure the loop above met several kinds and did not pass on an almost uniform tree.
    EXPECT_GE(kinds.size(), 3);

    frame_->FocusAlbum(trips_);
    frame_->StartDrag();
    // The caller owns the drag data, hence the unique_ptr. It is made after StartDrag, which chose
    // Trips as the dragged album.
    const std::unique_ptr<QMimeData> album(frame_->NewAlbumDragData());
    // Plain text that happens to spell an album's name must not count as an album drag.
    QMimeData text;
    text.setText(QStringLiteral("Trips"));
    struct TOver {
        const char* Name;
        // Borrowed pointers: the data objects are declared above the table and outlive it.
        const QMimeData* Data;
        int32_t Target;
        bool Accepted;
    } const cases[] = {
        {"album on itself", album.get(), trips_, false},
        {"album on its sub album", album.get(), inTrips_, false},
        {"album where it is", album.get(), -11, false},
        {"album elsewhere", album.get(), -12, true},
        {"text", &text, -12, false},
    };
    for (const TOver& c : cases)
        EXPECT_EQ(over(c.Data, c.Target), c.Accepted) << c.Name;
    // Trips moves from -11 to -12 here, this time through events and not by calling DropAlbumOn.
    ASSERT_TRUE(drop(album.get(), -12));
    EXPECT_EQ(StoredParent(trips_), -12);

    TJovDragRecordControlObject photos;
    // The ids need no matching photos for the checks that follow, which look at acceptance and at
    // the focus report.
    photos.Ids = {5, 6};
    EXPECT_TRUE(over(&photos, -11));
    EXPECT_FALSE(over(&photos, -10000)) << "not on albums of kind 3 to 5";
    QList<int32_t> focused;
    // The handler is set just before the drop, so the reports it collects come from that drop and
    // not from the focusing above.
    frame_->OnAlbumFocused = [&](int32_t id) { focused << id; };
    ASSERT_TRUE(drop(&photos, -11));
    EXPECT_FALSE(focused.isEmpty()) << "the drop reports the focused album again";

    QList<int> menus;
    frame_->OnAlbumContextMenu = [&](int type, int, int) { menus << type; };
    // Sends the release of the right button. The held buttons are given as none, since a release
    // event lists those still down after it.
    const auto release = [&](const QPoint& at) {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at),
                       QPointF(tree->viewport()->mapToGlobal(at)), Qt::RightButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &up);
    };
    release(centre(beach_));
    // The right button first moves the focus to the album under the pointer, so the menu gets the
    // type of that album.
    EXPECT_EQ(frame_->FocusedAlbumId, beach_);
    // Two pixels above the lower edge of the viewport there is no row, so this release must add
    // nothing to the list.
    release(QPoint(5, tree->viewport()->height() - 2));
    EXPECT_EQ(menus, QList<int>{frame_->FocusedAlbumType}) << "once, over a node only";
}

TEST_F(LocalAlbumTest, PhotoEditorReadsOnePhotoByItsBoundId) {
    IPtr<IVeyDBTaskPhoto> photo;
    LannixRoot()->GetPhoto(photo.put());
    TJovPhotoInfoRec info;
    info.Name = QStringLiteral("Beach");
    info.AlbumId = -11;
    info.Photo = QByteArray("AAAA");
    info.Thumbnail = QByteArray("thumb");
    info.Format = QStringLiteral("jpg");
    info.Hash = QStringLiteral("AAAA");
    TJovExecResultRec result;
    uint8_t flag = 0;
    // Saving fills in info.PhotoId, which the rest of the test uses to find the photo again.
    photo->SavePhoto(1, info, result, 0, flag);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();

    // With true the module opens a set of its own for the one id, so the record count is 1 however
    // many photos the store holds.
    TdmPhotoEditor single(KibProgramPhotoModules(), true, info.PhotoId, nullptr);
    ASSERT_NE(single.PhotoSet(), nullptr);
    EXPECT_EQ(single.PhotoSet()->RecordCount(), 1);
    EXPECT_EQ(single.PhotoSet()->FieldValue(QStringLiteral("CVKDP_ID")).toInt(), info.PhotoId);
    EXPECT_EQ(single.PhotoSet()->FieldValue(QStringLiteral("CVKDP_NAME")).toString(), "Beach");
    // An id without a photo gives an empty set and not an error, and the module can be pointed at
    // another id after it was made.
    single.LoadPhoto(info.PhotoId + 1000);
    EXPECT_EQ(single.PhotoSet()->RecordCount(), 0);

    // With false the module works on the set it is given: PhotoSet returns that same pointer, or
    // null when none was passed. The list is declared first and so outlives the module that refers
    // to it.
    TClientDataSet list;
    TdmPhotoEditor given(KibProgramPhotoModules(), false, 0, &list);
    EXPECT_EQ(given.PhotoSet(), &list);
    TdmPhotoEditor none(KibProgramPhotoModules(), false, 0, nullptr);
    EXPECT_EQ(none.PhotoSet(), nullptr);
}

}  // namespace
