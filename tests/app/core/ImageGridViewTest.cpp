#include "JebImageGridViewClass.h"

#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

namespace {

QByteArray Png(const QColor& color) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TJebIGVImagesArray Images(int count) {
    TJebIGVImagesArray images;
    for (int i = 0; i < count; ++i)
        images.append(
            {{100 + i, QStringLiteral("Smile %1").arg(i), QStringLiteral("a|b")}, Png(Qt::blue)});
    return images;
}

std::unique_ptr<TJebImageGridView> StreamGrid(int width, int count) {
    EnsureWidgetTestApp();
    auto grid = std::make_unique<TJebImageGridView>();
    grid->resize(width, 300);
    grid->SetAddType(addStreamArray);
    grid->SetImages(Images(count));
    return grid;
}

QPoint Inside(const TJebImageGridView& grid, int index) {
    return grid.CellRects()[index].center();
}

}  // namespace

TEST(ImageGridView, RowsFollowTheWidthOrTheCount) {
    auto grid = StreamGrid(200, 12);
    ASSERT_EQ(grid->CellRects().size(), 12);
    EXPECT_EQ(grid->HorzImageCount(), 4);
    EXPECT_EQ(grid->CellRects()[3], QRect(140, 5, 40, 40));
    EXPECT_EQ(grid->CellRects()[4], QRect(5, 50, 40, 40));

    EnsureWidgetTestApp();
    TJebImageGridView fixed;
    fixed.resize(1000, 300);
    fixed.SetAddType(addStreamArray);
    fixed.SetHorzImageType(forHorzImageCount);
    fixed.SetHorzImageCount(3);
    fixed.SetImages(Images(7));
    EXPECT_EQ(fixed.CellRects()[3].topLeft(), QPoint(5, 50));
    EXPECT_EQ(fixed.CellRects()[6].topLeft(), QPoint(5, 95));

    fixed.SetHorzImageCount(0);
    EXPECT_EQ(fixed.HorzImageCount(), 1);
}

TEST(ImageGridView, HoverMovesTheSelectionFrameAndSetsTheHint) {
    auto grid = StreamGrid(200, 12);
    grid->show();
    grid->HoverAt(Inside(*grid, 2));
    grid->HoverAt(Inside(*grid, 3));
    EXPECT_EQ(grid->HoveredIndex(), 3);
    EXPECT_EQ(grid->Hint(), "Smile 3 a{JEBPIPE}b");
    const QImage shot = grid->grab().toImage();
    // The frames run one pixel outside their cells.
    const QRect cell2 = grid->CellRects()[2];
    const QRect cell3 = grid->CellRects()[3];
    EXPECT_EQ(shot.pixelColor(cell2.x() - 1, cell2.y() + 5), grid->CellBorderColor());
    EXPECT_EQ(shot.pixelColor(cell3.x() - 1, cell3.y() + 5), grid->SelectedBorderColor());
    grid->HoverAt(QPoint(1, 1));
    EXPECT_EQ(grid->HoveredIndex(), -1);
}

TEST(ImageGridView, ClicksReportTheCellId) {
    auto grid = StreamGrid(200, 5);
    std::vector<int> clicked;
    grid->OnCellClick = [&](int32_t id) { clicked.push_back(id); };
    grid->HoverAt(Inside(*grid, 4));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(Inside(*grid, 4)),
                        grid->mapToGlobal(QPointF(Inside(*grid, 4))), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(grid.get(), &release);
    EXPECT_EQ(clicked, std::vector<int>{104});
}

TEST(ImageGridView, LoadImageFromIDCopiesOrLeavesTheStream) {
    auto grid = StreamGrid(200, 3);
    QByteArray stream("untouched");
    grid->LoadImageFromID(999, &stream);
    EXPECT_EQ(stream, "untouched");
    grid->LoadImageFromID(101, &stream);
    EXPECT_EQ(stream, Images(3)[1].Picture);
    grid->LoadImageFromID(101, nullptr);
}

TEST(ImageGridView, PreviewIsGuardedWithoutACountOrEnoughCells) {
    // One row that never wrapped: no count; a preview larger than the grid.
    auto grid = StreamGrid(2000, 3);
    EXPECT_EQ(grid->HorzImageCount(), 0);
    grid->SetPreviewWidth(5);
    grid->SetPreviewHeight(4);
    grid->SetShowPreview(true);
    grid->HoverAt(Inside(*grid, 2));
    const QRect panel = grid->PreviewPanel()->geometry();
    EXPECT_GT(panel.width(), 0);
    EXPECT_GT(panel.height(), 0);
    EXPECT_TRUE(grid->PreviewTimer()->isActive());

    // An owner's list with fewer pictures than cells paints and hovers too.
    TJebImageList pictures{QImage(40, 40, QImage::Format_RGB32)};
    TJebImageGridView owner;
    owner.resize(200, 100);
    owner.SetImageList(&pictures);
    pictures.clear();
    owner.grab();
    owner.HoverAt(Inside(owner, 0));
    EXPECT_EQ(owner.HoveredIndex(), 0);
}

TEST(ImageGridView, PreviewCoversTheOppositeCorner) {
    auto grid = StreamGrid(200, 12);
    grid->HoverAt(Inside(*grid, 3));  // right half of a row of 4
    EXPECT_EQ(grid->PreviewPanel()->geometry().topLeft(), QPoint(4, 4));
    grid->HoverAt(Inside(*grid, 0));
    EXPECT_EQ(grid->PreviewPanel()->geometry().topLeft(), QPoint(grid->CellRects()[2].x() - 1, 4));
    EXPECT_EQ(grid->PreviewPanel()->width(), 85 + 3);
}
