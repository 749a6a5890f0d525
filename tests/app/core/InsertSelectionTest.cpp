#include "KibDlgInsertSelection.h"

#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

TEST(InsertSelection, PhotoTreePictures) {
    EXPECT_EQ(PhotoTreeImageIndex(5, 2), 4);
    EXPECT_EQ(PhotoTreeImageIndex(-1, QVariant()), 26);
    EXPECT_EQ(PhotoTreeImageIndex(5, QVariant()), 3);
}

TEST(InsertSelection, OkWaitsForAPhotoCardAndGivesItsId) {
    EnsureWidgetTestApp();
    QStandardItemModel groups;
    auto* album = new QStandardItem(QStringLiteral("Trips"));
    album->setData(7, KibPhotoGroupIdRole);
    groups.appendRow(album);
    QStandardItemModel photos;
    std::vector<int> shown;
    TKibInsertSelectionPhotoSource source{&groups, &photos, [&](const QVariant& id) {
                                              shown.push_back(id.toInt());
                                              auto* photo =
                                                  new QStandardItem(QStringLiteral("Lake"));
                                              photo->setData(42, KibPhotoIdRole);
                                              photos.appendRow(photo);
                                          }};
    TfrmKibDlgInsertSelection dialog(source);
    dialog.SetFreeOnClose(false);
    EXPECT_FALSE(dialog.btnOk()->isEnabled());
    dialog.cxdbtlPhotoTree()->setCurrentIndex(groups.index(0, 0));
    EXPECT_EQ(shown, std::vector<int>{7});
    EXPECT_FALSE(dialog.btnOk()->isEnabled());  // photos, but no card selected
    dialog.cxgPhotoList()->setCurrentIndex(photos.index(0, 0));
    EXPECT_TRUE(dialog.btnOk()->isEnabled());

    QTimer::singleShot(0, &dialog, [&] { dialog.btnOk()->click(); });
    int32_t photoId = 0;
    EXPECT_EQ(dialog.ExecuteInsertPhoto(photoId), mrOk);
    EXPECT_EQ(photoId, 42);
    EXPECT_EQ(dialog.windowTitle(), "Insert Photo");
}
