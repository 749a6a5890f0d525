// A user frames, cancels, watermarks, rotates and filters a picture of a new
// HTML entry through the editor's "Picture Plugin" group.

#include "JebRibbon.h"
#include "JourneyHarness.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibRichTextEditor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace journey;

namespace {

// Puts a drawn picture into a new HTML entry, runs picture plugin commands on it and checks the
// file and size the editor then reports, in places down to single pixels. SelectedPicture reads
// the current state, and After runs one command and polls until that state names another file. The
// steps of the long test form a chain, each result being the starting point of the next, so they
// cannot be reordered freely. Both tests first need the picture inserted and selected and the
// Format tab opened, since the plugin menus are looked up only there.
const QString kBorderGroup = QStringLiteral("04A0A9D5-2BD4-44C3-93BC-8CF228D03F02");
const QString kFilterGroup = QStringLiteral("B07BD5C3-579F-4D8A-9E5C-C631B128E7C9");
const QString kWatermarkGroup = QStringLiteral("4FB2DB00-7676-4CD7-A74D-93773B75BC05");

// A harbour at dusk: a gradient sky over the sea, a pale sail.
QString DrawHarbour(const QTemporaryDir& folder) {
    // The checks below count on this size and layout: 320 by 200, sky in rows 0 to 119, sea in
    // rows 120 to 199. The sail stays between x 150 and 200, clear of the corners compared after
    // the watermark.
    QImage picture(320, 200, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(40, 60, 130));
    sky.setColorAt(1, QColor(240, 160, 90));
    painter.fillRect(0, 0, 320, 120, sky);
    painter.fillRect(0, 120, 320, 80, QColor(30, 70, 110));
    painter.setBrush(QColor(250, 250, 240));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(150, 40), QPoint(150, 125), QPoint(200, 125)}));
    // Painting ends before the image is saved.
    painter.end();
    const QString file = folder.filePath(QStringLiteral("harbour.jpg"));
    // With no format given, the .jpg ending selects it. JPEG is lossy, so later comparisons load
    // this file again and do not use the colours drawn here. EXPECT is used because ASSERT cannot
    // leave a function that returns a value.
    EXPECT_TRUE(picture.save(file, nullptr, 92));
    return file;
}

// An empty File stands for no selected picture; Size is then the invalid QSize.
struct TShown {
    QString File;
    QSize Size;
};

// A missing task, or a selection that is not a picture, gives an empty TShown, so the function can
// be polled while the editor is still changing.
TShown SelectedPicture(TfrmKibRichTextEditor& window) {
    IJovArticleTaskUI* task = window.Task();
    if (!task)
        return {};
    IPtr<IJovArticleTaskItem> item;
    task->GetSelectedPictureItem(item);
    IPtr<IJovArticleTaskPictureItem> picture;
    if (!Supports<IJovArticleTaskPictureItem>(item, picture))
        return {};
    // Refreshed before the read, as callers poll this while an effect is being applied.
    picture->Refresh();
    const TJovPictureInfoRec info = picture->GetPicture().Picture;
    return {info.LocalFile, QSize(info.Width, info.Height)};
}

// The ribbon's tab of that caption, when it is shown with room in the bar.
int ShownTab(TfrmKibRichTextEditor& window, const QString& caption) {
    auto* bar = window.findChild<QTabBar*>(QStringLiteral("RibbonTabs"));
    if (!bar)
        return -1;
    // A tab can exist and yet be hidden or squeezed to no width; neither counts, as a user could
    // not click it. The result is an index for setCurrentIndex, or -1.
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == caption && bar->isTabVisible(i) && bar->tabRect(i).width() > 0)
            return i;
    return -1;
}

// The entry of a group button's menu in the "Picture Plugin" group.
QAction* GroupEntry(TfrmKibRichTextEditor& window, const QString& group, const QString& caption) {
    // The button's object name is the prefix plus the group's id. Null is also returned while the
    // button is hidden or has no menu yet, which lets callers wait on this function.
    auto* button = window.findChild<QToolButton*>(QStringLiteral("btnPluginGroup_") + group);
    if (!button || !button->isVisible() || !button->menu())
        return nullptr;
    for (QAction* action : button->menu()->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

QAction* PictureButton(TfrmKibRichTextEditor& window, const QString& caption) {
    // Searches the whole window, not a group's menu. The property keeps out other actions with the
    // same caption, since an action without it reads as 0.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->property("PluginKind").toInt() == 2 && action->text() == caption)
            return action;
    return nullptr;
}

// The page of the HTML editor's design view, once it takes the focus.
QWidget* DesignPage(TfrmKibRichTextEditor& window) {
    // The focus proxy is the widget that receives the clicks and keys meant for the view.
    QWidget* view = DesignView(&window);
    return view ? view->focusProxy() : nullptr;
}

// Matches by type, where the other dialogs of these journeys are matched by object name.
bool IsFileDialog(QWidget& w) {
    return qobject_cast<QFileDialog*>(&w) != nullptr;
}

// The open dialog's answer: the file typed into its name box, which is what
// accept reads (selectFile leaves the box alone once the dialog is active and
// the box has the focus). A refused choice fails the journey instead of
// leaving it waiting on the dialog.
std::function<void(QWidget&)> ChooseFile(const QString& file) {
    // The path is captured by value because the returned function runs after this call has ended.
    return [file](QWidget& w) {
        auto& dialog = static_cast<QDialog&>(w);
        if (auto* name = w.findChild<QLineEdit*>("fileNameEdit"))
            name->setText(file);
        // A file dialog that refuses the name stays open after accept, so its visibility tells
        // whether the choice was taken.
        dialog.accept();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the file dialog did not take the picture";
            dialog.reject();
        }
    };
}

class PhotoEffectJourney : public ::testing::Test {
protected:
    // A skip here keeps the test body from running. Clearing answers and messages lets each test
    // end by requiring that no message was shown.
    void SetUp() override {
        if (!ProgramStarted())
            GTEST_SKIP()
                << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
        ASSERT_TRUE(folder_.isValid());
        SetMessageAnswers({});
        ClearMessages();
    }
    void TearDown() override { CloseEditors(); }

    // Runs the step and waits until the selected picture is another file.
    static TShown After(TfrmKibRichTextEditor& window, const TShown& before,
                        const std::function<void()>& step) {
        // The step only sets the command off; the effect may land later, hence the poll. An empty
        // file name means that nothing is selected for the moment and is not taken for a change.
        // After 20 seconds the last reading is returned as it is, so the caller's own checks
        // report the failure.
        step();
        TShown now;
        (void)WaitFor(
            [&] {
                now = SelectedPicture(window);
                return !now.File.isEmpty() && now.File != before.File;
            },
            std::chrono::seconds(20));
        QTest::qWait(500);  // the page's next frame shows the new picture
        return now;
    }

    // Holds the inserted picture. It is removed with the fixture, after TearDown has closed the
    // editors that show it.
    QTemporaryDir folder_;
};

TEST_F(PhotoEffectJourney, APictureIsFramedRestoredWatermarkedRotatedAndFiltered) {
    ASSERT_TRUE(ShowEntries());
    const QString original = DrawHarbour(folder_);
    QWidget* main = MainWindow();
    ASSERT_NE(main, nullptr);
    // The button is found through its action's name and must be visible, so the entry is opened by
    // a control the user can click.
    QToolButton* html = nullptr;
    for (QToolButton* button : main->findChildren<QToolButton*>())
        if (button->defaultAction() &&
            button->defaultAction()->objectName() == "dxblbNewArticleHTMLEditor" &&
            button->isVisible())
            html = button;
    ASSERT_NE(html, nullptr) << "the library's ribbon offers no HTML Editor";
    EXPECT_EQ(html->text(), "HTML Editor");
    TfrmKibRichTextEditor* window = NewEditorAfter([html] { Click(html); });
    ASSERT_NE(window, nullptr) << "no editor window";
    // A fixed size, set before the tabs are looked for, because ShownTab wants a tab with width in
    // the bar.
    window->resize(1100, 760);

    // Into the body, then Picture and the file chosen in the open dialog.
    QWidget* page = DesignPage(*window);
    ASSERT_NE(page, nullptr) << "no design view";
    Click(page);
    // Set up before the command, so the handler is ready when the file dialog opens.
    TModalAnswer choose(IsFileDialog, ChooseFile(original));
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window)) << "no Picture command";
    ASSERT_TRUE(WaitFor([&] { return choose.Answered(); }, std::chrono::seconds(20)))
        << "no file dialog";
    // The editor refers to the chosen file itself at this point, which makes the path a fixed mark
    // for the cancel step below.
    ASSERT_TRUE(WaitFor([&] { return SelectedPicture(*window).File == original; }))
        << "the picture is not selected: " << SelectedPicture(*window).File.toStdString();
    int format = -1;
    ASSERT_TRUE(WaitFor([&] { return (format = ShownTab(*window, "Format")) >= 0; },
                        std::chrono::seconds(20)))
        << "no Format tab for the selected picture";
    window->findChild<QTabBar*>(QStringLiteral("RibbonTabs"))->setCurrentIndex(format);
    ASSERT_TRUE(WaitFor([&] { return GroupEntry(*window, kBorderGroup, "Photo Paper"); },
                        std::chrono::seconds(20)))
        << "no Border Effect in the Picture Plugin group";
    Shot(QStringLiteral("picture-plugin-group"), window);
    const TShown inserted = SelectedPicture(*window);
    EXPECT_EQ(inserted.Size, QSize(320, 200));

    // Photo Paper adds 20 pixels each way: 320 by 200 becomes 340 by 220.
    const TShown paper = After(*window, inserted, [&] {
        GroupEntry(*window, kBorderGroup, QStringLiteral("Photo Paper"))->trigger();
    });
    Shot(QStringLiteral("photo-paper"), window);
    ASSERT_NE(paper.File, inserted.File) << "Photo Paper changed nothing";
    EXPECT_EQ(paper.Size, QSize(340, 220));
    // The result goes to a folder named after the user's id, which group and others must not be
    // able to read.
    const QString folder = QFileInfo(paper.File).absolutePath();
    EXPECT_EQ(QFileInfo(folder).fileName(), QStringLiteral("pimbrel-%1").arg(::getuid()));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Loaded from disk, so the reported size is checked against the real image.
    const QImage framed(paper.File);
    ASSERT_EQ(framed.size(), QSize(340, 220));
    // Halfway down the left edge, inside the new margin. The drawn picture has orange sky at that
    // spot, a grey value of about 167, so it could not pass for white.
    EXPECT_GT(qGray(framed.pixel(3, 110)), 230) << "no white paper margin";

    // Cancelling brings back the very file first inserted, not a new picture with the frame cut
    // away.
    const TShown restored = After(*window, paper, [&] {
        GroupEntry(*window, kBorderGroup, QStringLiteral("Cancel Border Effect"))->trigger();
    });
    Shot(QStringLiteral("border-cancelled"), window);
    EXPECT_EQ(restored.File, original);
    EXPECT_EQ(restored.Size, QSize(320, 200));

    // The checks in this handler are EXPECTs, so a combo box without the wanted entry still lets
    // the handler reach OK and the dialog does not stay open.
    TModalAnswer watermark(Named(QStringLiteral("frmWatermark")), [](QWidget& w) {
        Type(w.findChild<QLineEdit*>(QStringLiteral("edWatermark")), QStringLiteral("Sample"));
        EXPECT_TRUE(Choose(w.findChild<QComboBox*>(QStringLiteral("cbPos")),
                           QStringLiteral("Bottom Right")));
        EXPECT_TRUE(
            Choose(w.findChild<QComboBox*>(QStringLiteral("cbFontSize")), QStringLiteral("24")));
        Shot(QStringLiteral("watermark-dialog"), &w);
        Click(w.findChild<QPushButton*>(QStringLiteral("btnOK")));
    });
    // The ASSERT protects the call after it but leaves only the lambda. After then waits its full
    // time and returns the unmarked picture, and the checks below fail.
    const TShown marked = After(*window, restored, [&] {
        ASSERT_TRUE(GroupEntry(*window, kWatermarkGroup, QStringLiteral("Watermark")));
        GroupEntry(*window, kWatermarkGroup, QStringLiteral("Watermark"))->trigger();
    });
    Shot(QStringLiteral("watermarked"), window);
    EXPECT_TRUE(watermark.Answered()) << "no watermark dialog";
    EXPECT_EQ(marked.Size, QSize(320, 200));
    {
        // The text changes the bottom right corner and leaves the top left.
        const QImage before(original);
        const QImage after(marked.File);
        ASSERT_EQ(after.size(), before.size());
        // Counts the pixels whose grey value moved by more than 10, a margin that lets small
        // encoding differences pass. QRect's right and bottom are the last pixels inside, hence
        // the <= in both loops.
        const auto changed = [&](QRect area) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    n += std::abs(qGray(after.pixel(x, y)) - qGray(before.pixel(x, y))) > 10;
            return n;
        };
        // This area is 112 by 32, or 3584 pixels of plain sea, ending 8 pixels short of the right
        // and bottom edges. More than 40 of them must change.
        EXPECT_GT(changed(QRect(200, 160, 112, 32)), 40);
        EXPECT_EQ(changed(QRect(0, 0, 100, 60)), 0);
    }

    const TShown turned = After(*window, marked, [&] {
        ASSERT_TRUE(PictureButton(*window, QStringLiteral("Clockwise")));
        PictureButton(*window, QStringLiteral("Clockwise"))->trigger();
    });
    Shot(QStringLiteral("rotated"), window);
    // A quarter turn swaps the sides, 320 by 200 to 200 by 320, in the editor's report and in the
    // file alike.
    EXPECT_EQ(turned.Size, QSize(200, 320));
    EXPECT_EQ(QImage(turned.File).size(), QSize(200, 320));

    const TShown grey = After(*window, turned, [&] {
        ASSERT_TRUE(GroupEntry(*window, kFilterGroup, QStringLiteral("Grayscale")));
        GroupEntry(*window, kFilterGroup, QStringLiteral("Grayscale"))->trigger();
    });
    Shot(QStringLiteral("grey"), window);
    EXPECT_EQ(grey.Size, QSize(200, 320));
    // After the clockwise turn this spot holds what was at x 100, y 9: blue sky of about (55, 67,
    // 127). Equal channels there can only come from the filter.
    const QColor sky = QImage(grey.File).pixelColor(190, 100);
    EXPECT_TRUE(sky.red() == sky.green() && sky.green() == sky.blue()) << sky.name().toStdString();
    EXPECT_TRUE(MessagesShown().isEmpty()) << MessagesShown().join('|').toStdString();
}

// The entry shows its picture at the small preset; a frame effect keeps that
// size (shaped as the framed result), not the result's full size.
TEST_F(PhotoEffectJourney, AnEffectKeepsThePicturesShownSize) {
    ASSERT_TRUE(ShowEntries());
    const QString original = DrawHarbour(folder_);
    TfrmKibRichTextEditor* window = NewEditorAfter(
        [] { EXPECT_TRUE(RunCommand(QStringLiteral("acNewArticleHTMLEditor"))) << "no HTML Editor"; });
    ASSERT_NE(window, nullptr) << "no editor window";
    window->resize(1100, 760);
    QWidget* page = DesignPage(*window);
    ASSERT_NE(page, nullptr) << "no design view";
    Click(page);
    TModalAnswer choose(IsFileDialog, ChooseFile(original));
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window)) << "no Picture command";
    ASSERT_TRUE(WaitFor([&] { return choose.Answered(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(WaitFor([&] { return SelectedPicture(*window).File == original; }));

    // Fetches the selected item anew at each call, so an item from before an effect is not kept.
    // The result is empty when the selection is not a picture.
    const auto picture = [window] {
        IPtr<IJovArticleTaskItem> item;
        window->Task()->GetSelectedPictureItem(item);
        IPtr<IJovArticleTaskPictureItem> found;
        (void)Supports<IJovArticleTaskPictureItem>(item, found);
        return found;
    };
    // Reads the display size, while SelectedPicture reports the picture's own. With no picture it
    // returns an invalid QSize, which the wait below rejects.
    const auto shown = [&] {
        IPtr<IJovArticleTaskPictureItem> item = picture();
        if (!item)
            return QSize();
        item->Refresh();
        const TJovPictureInfoRec info = item->GetPicture().Picture;
        return QSize(info.DisplayWidth, info.DisplayHeight);
    };
    ASSERT_TRUE(picture());
    // The preset is checked by its effect: the shown width must drop below the picture's own 320
    // before the frame is applied.
    picture()->SetPresetSize(kJovPresetSmall);
    QSize small;
    ASSERT_TRUE(WaitFor(
        [&] {
            small = shown();
            return small.isValid() && small.width() < 320;
        },
        std::chrono::seconds(20)))
        << "the small preset did not apply: " << small.width() << "x" << small.height();
    Shot(QStringLiteral("shown-size-small"), window);

    int format = -1;
    ASSERT_TRUE(WaitFor([&] { return (format = ShownTab(*window, "Format")) >= 0; },
                        std::chrono::seconds(20)));
    window->findChild<QTabBar*>(QStringLiteral("RibbonTabs"))->setCurrentIndex(format);
    ASSERT_TRUE(WaitFor([&] { return GroupEntry(*window, kBorderGroup, "Photo Paper"); },
                        std::chrono::seconds(20)));
    const TShown before = SelectedPicture(*window);
    const TShown paper = After(*window, before, [&] {
        GroupEntry(*window, kBorderGroup, QStringLiteral("Photo Paper"))->trigger();
    });
    Shot(QStringLiteral("shown-size-framed"), window);
    ASSERT_NE(paper.File, before.File) << "Photo Paper changed nothing";
    EXPECT_EQ(paper.Size, QSize(340, 220)) << "the picture itself is the framed one";
    // Read after the effect. The picture itself is now 340 by 220, so a shown size of that order
    // would mean the preset was lost.
    const QSize framed = shown();
    // Inside the box it had, shaped as the framed result.
    EXPECT_LE(framed.width(), small.width());
    EXPECT_LE(framed.height(), small.height());
    // One side must still fill the box. For example, in a box of 160 by 100 the framed shape fits
    // as about 155 by 100: the height is kept and the width gives way.
    EXPECT_TRUE(framed.width() == small.width() || framed.height() == small.height())
        << framed.width() << "x" << framed.height() << " in " << small.width() << "x"
        << small.height();
    // The framed shape is 340 / 220, about 1.545, and the unframed one 1.6. The gap of 0.055 is
    // just over the tolerance, so keeping the old shape fails while rounding to whole pixels has
    // room.
    EXPECT_NEAR(double(framed.width()) / framed.height(), 340.0 / 220.0, 0.05);
    EXPECT_TRUE(MessagesShown().isEmpty()) << MessagesShown().join('|').toStdString();
}

}  // namespace
