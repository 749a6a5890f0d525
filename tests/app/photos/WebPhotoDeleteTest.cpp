/*
 * Drives one online deletion through a scripted host, whose callbacks stand in for the dialogs and
 * the server and keep what the frame hands them. The photos are loaded first, then the album is
 * shown, a photo selected and the deletion asked for. The checks compare the recorded request with
 * the shown album.
 */
#include "KibDataPhotoAlbum.h"
#include "KibFrameMyPhoto.h"
#include "KibLibDlg.h"
#include "PhotoStore.h"
#include "TestPhotoHost.h"
#include "TestProgramState.h"
#include "dmApplicationMain.h"

#include <gtest/gtest.h>

namespace {

// The copies deleted from the server are those of the album the frame
// shows, whatever the storage module's own tree has focused.
TEST(WebPhotoDelete, OnlineDeletionNamesTheShownAlbum) {
    TPhotoStore store;
    ASSERT_TRUE(store.Open());
    SetdmApplicationMain(std::make_unique<TdmApplicationMain>());
    TTestPhotoHost host;
    QString asked;
    // The focused album given here differs from the shown one, 502 with method 9, so the checks
    // can tell which of the two named the photos.
    host.FocusedWebAlbumCall = [](QString& name) {
        name = QStringLiteral("Pennolo");
        return TKibWebPhotoRec{0, -1, 1};
    };
    host.AskDeleteWebPhotosCall = [&](const QString& text, bool& thumbnailOnly, QWidget*) {
        asked = text;
        thumbnailOnly = false;
        return 6;
    };
    QList<TKibWebPhotoRec> deleted;
    host.DeleteOnlinePhotosCall = [&](const QList<TKibWebPhotoRec>& photos) {
        deleted = photos;
    };
    {
        // The inner scope destroys the frame before the application module is cleared and the
        // store closed.
        TframMyPhoto frame(host);
        frame.WebMode = true;
        dmPhotoAlbum()->LoadPhotos(dmPhotoAlbum()->PhotoAlbum(), 502, 9);
        frame.ShowWebAlbum(502, 9);
        const int32_t market = store.IdOf(QStringLiteral("Market"));
        frame.SelectPhotos({market});
        frame.DeleteOnlinePhotos();
        ASSERT_EQ(deleted.size(), 1);
        EXPECT_EQ(deleted[0].PhotoId, market);
        EXPECT_EQ(deleted[0].AlbumId, 502);
        EXPECT_EQ(deleted[0].MethodType, 9);
        EXPECT_FALSE(asked.isEmpty());
    }
    SetdmApplicationMain(nullptr);
    store.Close();
    ResetProgramState();
}

}  // namespace
