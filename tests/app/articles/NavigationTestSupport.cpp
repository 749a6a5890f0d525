#include "NavigationTestSupport.h"

#include "DataSetTreeModel.h"
#include "KibDataTavrickDB.h"
#include "LannixRoot.h"

namespace {

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new TWidgetAppEnvironment);

}  // namespace

void NavigationStore::SetUp() {
    LannixSignedInStore::SetUp();
    if (HasFatalFailure())
        return;
    root_->GetArticle(articles_.put());
    root_->GetPhoto(photos_.put());
    ASSERT_TRUE(articles_ && photos_);
    savedRoot_ = LannixRoot();
    LannixRoot() = root_;
}

void NavigationStore::TearDown() {
    LannixRoot() = savedRoot_;
}

int32_t NavigationStore::AddPhoto(const QString& name) {
    TJovPhotoInfoRec photo;
    photo.Name = name;
    photo.Format = QStringLiteral("jpg");
    photo.ThumbnailFormat = QStringLiteral("png");
    photo.Photo = "picture";
    photo.Thumbnail = "thumbnail of " + name.toUtf8();
    TJovExecResultRec result;
    uint8_t flag = 0;
    photos_->SavePhoto(1, photo, result, 0, flag);
    EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    return photo.PhotoId;
}

std::string CursorTree(TClientDataSet& cursor, const QString& nameField) {
    TDataSetTreeModel model(cursor, QStringLiteral("Id"), QStringLiteral("Pid"), {nameField});
    return TreeShape(model);
}

QStringList Ticked(TClientDataSet& cursor, const QString& nameField) {
    QStringList names;
    const int selection = cursor.FieldIndex(QStringLiteral("Selection"));
    const int name = cursor.FieldIndex(nameField);
    for (int row = 0; row < cursor.RecordCount(); ++row) {
        if (cursor.ValueAt(row, selection).toBool())
            names.append(cursor.ValueAt(row, name).toString());
    }
    return names;
}
