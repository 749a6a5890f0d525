#include "NavigationTestSupport.h"

#include "../../support/program_state/TestWidgetApp.h"
#include "DataSetTreeModel.h"
#include "KibDataTavrickDB.h"
#include "LannixRoot.h"

namespace {

// The frames need a widget application before anything makes a plain one.
class TWidgetApplication final : public ::testing::Environment {
public:
    void SetUp() override { (void)EnsureWidgetTestApp(); }
};

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new TWidgetApplication);

std::string Shape(const QAbstractItemModel& model, const QModelIndex& parent) {
    std::string out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex at = model.index(r, 0, parent);
        if (!out.empty())
            out += ",";
        out += at.data().toString().toStdString();
        if (model.rowCount(at) > 0)
            out += "(" + Shape(model, at) + ")";
    }
    return out;
}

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

std::string TreeShape(const QAbstractItemModel& model) {
    return Shape(model, QModelIndex());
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
