/*
 * Tests the watermark effect from its exported plug-in functions down to single pixels. The dialog
 * tests queue a step with OnNextModal before they call the effect, because the call does not
 * return while its modal dialog is open; the step then fills in the form and presses a button. The
 * drawing tests leave out the dialog, hand a TWatermarkChoice to DrawWatermark and measure the
 * dark pixels with Ink. The font test builds the form with a given family list.
 */
#include "PimbrelTestSupport.h"
#include "TestWait.h"
#include "Watermark.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// Runs step on the next modal window that opens, from the event loop.
void OnNextModal(std::function<void(QWidget*)> step, QWidget* after = nullptr) {
    // Polls every 10 ms until a modal window other than after is active. A caller passes after
    // when its own dialog is already open, as that dialog would otherwise count as the next one.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, step, after] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == after)
            return;
        // The timer stops before step runs: step may open another event loop, and a further tick
        // there would run it a second time.
        timer->deleteLater();
        timer->stop();
        step(modal);
    });
    timer->start();
}

template <class T>
T* Child(QWidget* form, const char* name) {
    // A missing child is recorded as a failure, but the null pointer is still returned:
    // ASSERT_TRUE would need a function that returns void.
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child;
}

class WatermarkDialog : public PimbrelTest {
protected:
    // Hidden files count too, so a leftover with a leading dot also changes the number.
    int FilesInOwnFolder() const {
        return int(QDir(OwnFolder()).entryList(QDir::Files | QDir::Hidden).size());
    }
};

TEST_F(WatermarkDialog, ABlankTextKeepsTheDialogOpenAndCancelWritesNothing) {
    const QString picture = Picture(QStringLiteral("pier.jpg"), 80, 60, QColor(200, 200, 200));
    QString message;
    bool stillOpen = false;
    OnNextModal([&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Watermark");
        EXPECT_EQ(form->size(), QSize(344, 160));
        EXPECT_EQ(Child<QComboBox>(form, "cbFontSize")->currentText(), "12");
        EXPECT_EQ(Child<QComboBox>(form, "cbPos")->currentText(), "Bottom Right");
        EXPECT_EQ(Child<QComboBox>(form, "cbPos")->count(), 5);
        EXPECT_TRUE(Child<QFontComboBox>(form, "jvfcbName"));
        EXPECT_EQ(Child<QLabel>(form, "lblFontName")->text(), "Font Name:");
        Child<QLineEdit>(form, "edWatermark")->setText(QStringLiteral("   "));
        // The message box opens inside the click on btnOK below, so its step has to be queued
        // first.
        OnNextModal(
            [&, form](QWidget* box) {
                EXPECT_EQ(box->windowTitle(), "Tesmar Lumivo");
                if (auto* question = qobject_cast<QMessageBox*>(box))
                    message = question->text();
                box->close();
                // The 50 ms let the click handler of btnOK finish after the box has closed; only
                // then does visibility show that the form stayed open. Cancel then lets the effect
                // return.
                QTimer::singleShot(50, form, [&, form] {
                    stillOpen = form->isVisible();
                    Child<QPushButton>(form, "btnCancel")->click();
                });
            },
            form);
        Child<QPushButton>(form, "btnOK")->click();
    });
    auto effect = reinterpret_cast<TJebPictureEffect>(library_.resolve("Text_AddWatermark"));
    ASSERT_TRUE(effect);
    const int before = FilesInOwnFolder();
    const std::u16string input = picture.toStdU16String();
    // Recognisable values go in, so that any write on cancel would show.
    TJebPluginPictureRec result{u"kept", 1, 2};
    effect(&result, input.c_str(), 80, 60);
    EXPECT_EQ(message, "Please enter a watermark text.");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result.FileName, std::u16string_view(u"kept"));
    EXPECT_EQ(result.Width, 1);
    EXPECT_EQ(FilesInOwnFolder(), before);
}

TEST_F(WatermarkDialog, OkDrawsTheTextInTheChosenCornerAndDropsTheMemory) {
    const QString picture = Picture(QStringLiteral("pier.jpg"), 200, 120, QColor(255, 255, 255));
    // The border adds one pixel on each side, so 200 x 120 becomes 202 x 122, the size passed on
    // below.
    const TResult framed = Call("Text_AddPhotoBorder1px", picture, 200, 120);
    OnNextModal([](QWidget* form) {
        Child<QLineEdit>(form, "edWatermark")->setText(QStringLiteral("  Sample "));
        Child<QComboBox>(form, "cbFontSize")->setCurrentText(QStringLiteral("24"));
        Child<QPushButton>(form, "btnOK")->click();
    });
    const TResult marked = Call("Photo_AddWatermark", framed.FileName, 202, 122);
    ASSERT_FALSE(marked.FileName.isEmpty());
    EXPECT_TRUE(marked.FileName.endsWith(".jpg"));
    EXPECT_EQ(QSize(marked.Width, marked.Height), QSize(202, 122));
    const QImage image(marked.FileName);
    // The height is 122, so rows above 61 count as bottom. JPEG is lossy and white may come back
    // slightly darker, hence the limit of 230 instead of 255.
    int inkBottom = 0, inkTop = 0;
    for (int y = 2; y < image.height() - 2; ++y)  // inside the black ring
        for (int x = 2; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 230)
                ++(y > image.height() / 2 ? inkBottom : inkTop);
    EXPECT_GT(inkBottom, 50);
    EXPECT_EQ(inkTop, 0);
    // Cancel Border Effect keeps the watermark and the border.
    EXPECT_EQ(Call("Text_NoBorder", marked.FileName, 202, 122).FileName, marked.FileName);
}

// The box around the dark pixels; empty when there are none.
QRect Ink(const QImage& image) {
    // A default QRect is null, and uniting it with the first dark pixel gives just that pixel.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 250)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(WatermarkDrawing, EachPositionPutsTheTextWhereItsFormulaSays) {
    QImage white(240, 160, QImage::Format_RGB32);
    white.fill(Qt::white);
    TWatermarkChoice choice;
    choice.FontName = QStringLiteral("DejaVu Sans");
    choice.Size = 18;
    choice.Text = QStringLiteral("HHHH");
    QFont font(choice.FontName);
    font.setPixelSize(WatermarkPixelSize(choice.Size));
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(choice.Text);
    const int th = metrics.height();
    struct Case {
        int position;
        QPoint origin;
    };
    // With a text of 60 x 20, position 0 starts at (172, 132), 8 pixels from the right and bottom
    // edges. The top positions start 3 pixels above the picture.
    const Case cases[] = {{0, {240 - tw - 8, 160 - th - 8}},
                          {1, {3, 160 - th - 8}},
                          {2, {(240 - tw) / 2, (160 - th) / 2}},
                          {3, {3, -3}},
                          {4, {240 - tw - 8, -3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        choice.Position = c.position;
        const QRect ink = Ink(DrawWatermark(white, choice));
        ASSERT_FALSE(ink.isEmpty());
        const QRect box(c.origin, QSize(tw, th));
        // The glyphs sit inside their box; the shadow adds a pixel or two.
        EXPECT_TRUE(box.adjusted(-1, -1, 3, 3).contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // The slack is checked only sideways, since the line height also holds room above and
        // below the letters.
        EXPECT_LE(ink.left() - box.left(), 4);
        EXPECT_LE(box.right() - ink.right(), 4);
    }
}

TEST(WatermarkDrawing, AWideTextStartsLeftOfThePictureAndIsClipped) {
    QImage white(60, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    TWatermarkChoice choice;
    choice.FontName = QStringLiteral("DejaVu Sans");
    choice.Text = QStringLiteral("HHHHHHHHHHHHHHHH");
    choice.Position = 0;
    // The text ends 8 pixels before the right edge, near x = 51, and its start lies at a negative
    // x, so the ink begins at column 0.
    const QRect ink = Ink(DrawWatermark(white, choice));
    EXPECT_EQ(ink.left(), 0);
    EXPECT_GE(ink.right(), 45);
}

TEST(WatermarkFonts, TheListPrefersTrebuchetThenArialElseKeepsTahoma) {
    struct Case {
        QStringList families;
        const char* chosen;
    };
    // In the last case Tahoma is chosen without being in the list, and the count shows that it is
    // not added.
    const Case cases[] = {{{"Arial", "Trebuchet MS", "Verdana"}, "Trebuchet MS"},
                          {{"Verdana", "Arial"}, "Arial"},
                          {{"Verdana", "Courier New"}, "Tahoma"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        TfrmWatermark form(nullptr, c.families);
        EXPECT_EQ(form.jvfcbName->count(), c.families.size());
        EXPECT_EQ(form.jvfcbName->currentFont().family(), c.chosen);
    }
}

}  // namespace
