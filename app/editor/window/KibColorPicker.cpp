/*
 * Drives a ribbon gallery and two menu actions as one colour picker. The constructor fills the
 * gallery and the menu; after that a colour arrives through SetColor, a gallery click or one of
 * the two actions, and each of these paths ends in SetCurrent. SetCurrent stores the value in
 * color_ and lets UpdateGlyphs redraw the icons and call OnColorChanged. Check marks are set apart
 * from that, by whichever method took the colour.
 */
#include "KibColorPicker.h"

#include "JebRibbon.h"

#include <QAction>
#include <QColorDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidgetAction>
#include <cmath>

// Values have blue in the high byte: 0x0068FF is red 255, green 104, blue 0. With the gallery's
// eight columns the 40 entries fill five rows, so their order is the layout on screen.
const int32_t TColorPickerController::StandardColors[40] = {
    0x000000, 0x003090, 0x003030, 0x003000, 0x603000, 0x800000, 0x903030, 0x303030,
    0x000080, 0x0068FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x906060, 0x808080,
    0x0000FF, 0x0098FF, 0x00C8A0, 0x609830, 0xC0C830, 0xFF6830, 0x800080, 0x909890,
    0xFF00FF, 0x00C8FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFC800, 0x603090, 0xC0C0C0,
    0xD098FF, 0xA0C8FF, 0x90FFFF, 0xD0FFD0, 0xFFFFC0, 0xFFC890, 0xFF98C0, 0xFFFFFF,
};

namespace {
constexpr int32_t kMagenta = 0xFF00FF;
const QColor kFrameGrey(0x80, 0x80, 0x80);
}  // namespace

// Masking drops the bits above the low 24, so kColorPickerNoColor (0x1FFFFFFF) would come out as
// plain white. Test for that marker before converting.
QColor WinColorToQColor(int32_t color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Alpha is lost, and the result lies between 0 and 0xFFFFFF, so it can be neither negative nor the
// no-colour marker.
int32_t QColorToWinColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

TColorPickerController::TColorPickerController(TCreateInfo info) : info_(std::move(info)) {
    // Needed before SetUp, which draws the palette swatches at this size.
    swatchSize_ = QFontMetrics(QGuiApplication::font()).height();
    RunColorDialog = [this](int32_t& color) {
        const QColor chosen =
            QColorDialog::getColor(WinColorToQColor(color), info_.Menu, info_.MoreCaption);
        // A cancelled dialog answers an invalid colour; the caller's value is then left untouched.
        if (!chosen.isValid())
            return false;
        color = QColorToWinColor(chosen);
        return true;
    };
    // OnColorChanged is still empty here, so the first drawing of the glyphs notifies nobody.
    SetUp();
}

TColorPickerController::~TColorPickerController() = default;

void TColorPickerController::Initialize() {
    if (!initialized_)
        SetUp();
}

void TColorPickerController::SetUp() {
    TJebRibbonGallery* gallery = info_.Gallery;
    gallery->SetColumnCount(8);
    gallery->OnItemClick = [this](int group, int item) { ItemClick(group, item); };
    // The group numbers handed back are kept, because later lookups and insertions address the
    // gallery by them.
    title_ = gallery->AddGroup(info_.Title, true);
    standard_ = gallery->AddGroup(QString(), false);
    recent_ = gallery->AddGroup(info_.RecentCaption, false);

    automatic_ = new QAction(info_.AutomaticCaption, info_.Menu);
    automatic_->setObjectName(QStringLiteral("AutomaticColor"));
    automatic_->setCheckable(true);
    automatic_->setIcon(
        QIcon(MakeSwatch(16, info_.AutomaticMeansNone ? kColorPickerNoColor : info_.DefaultColor)));
    // The menu is the context object, so the connection ends with the menu; the lambda itself
    // holds a bare pointer to this controller.
    QObject::connect(automatic_, &QAction::triggered, info_.Menu, [this] { AutomaticClick(); });
    more_ = new QAction(info_.MoreCaption, info_.Menu);
    more_->setObjectName(QStringLiteral("MoreColors"));
    more_->setCheckable(true);
    // Without a picture of its own the button shows a swatch of the chosen colour.
    if (info_.MoreColorsImageIndex < 0)
        more_->setIcon(QIcon(MakeSwatch(16, 0)));
    QObject::connect(more_, &QAction::triggered, info_.Menu, [this] { MoreColorsClick(); });

    if (info_.Menu) {
        info_.Menu->addAction(automatic_);
        auto* holder = new QWidgetAction(info_.Menu);
        // The widget action takes ownership of the gallery, which places it between the two plain
        // entries.
        holder->setDefaultWidget(gallery);
        info_.Menu->addAction(holder);
        info_.Menu->addAction(more_);
    }
    for (const int32_t color : StandardColors)
        AddColorItem(standard_, color);
    // Set once the palette is in, so that Initialize does not add the 40 colours a second time.
    initialized_ = true;
    UpdateGlyphs();
}

// A size of 0 means the font height measured in the constructor. The no-colour marker gives a
// fully transparent pixmap without a frame.
QPixmap TColorPickerController::MakeSwatch(int size, int32_t color) const {
    const int side = size == 0 ? swatchSize_ : size;
    QPixmap swatch(side, side);
    if (color == kColorPickerNoColor) {
        swatch.fill(Qt::transparent);
        return swatch;
    }
    swatch.fill(WinColorToQColor(color));
    QPainter painter(&swatch);
    painter.setPen(kFrameGrey);
    // A one-pixel pen covers one pixel more than the rectangle's width, so a side of 16 needs a
    // rectangle of 15 to keep the right and bottom edges inside.
    painter.drawRect(0, 0, side - 1, side - 1);
    return swatch;
}

// The label is the value in six upper-case hex digits, so 0x0068FF reads "$0068FF", blue first.
// The colour also goes in as the item's tag, by which SetColor, SelectRecent and ItemClick
// recognise it.
void TColorPickerController::AddColorItem(int group, int32_t color) {
    info_.Gallery->AddItem(
        group,
        QStringLiteral("$") + QStringLiteral("%1").arg(color, 6, 16, QLatin1Char('0')).toUpper(),
        color, MakeSwatch(0, color));
}

// An unchanged colour redraws nothing and sends no notification. color_ starts at -1, so a first
// choice of black (0) still counts as a change.
void TColorPickerController::SetCurrent(int32_t color) {
    if (color == color_)
        return;
    color_ = color;
    UpdateGlyphs();
}

void TColorPickerController::UpdateGlyphs() {
    if (info_.GalleryItem) {
        // The icon grows with the screen: 16 pixels at 96 dpi become 24 at 144 dpi. Without a
        // screen 96 is assumed.
        const qreal dpi = QGuiApplication::primaryScreen()
                              ? QGuiApplication::primaryScreen()->logicalDotsPerInch()
                              : 96.0;
        info_.GalleryItem->setIcon(QIcon(MakeSwatch(int(std::lround(16 * dpi / 96.0)), color_)));
    }
    QImage glyph = color_ == kMagenta ? info_.GlyphForMagenta : info_.Glyph;
    if (!glyph.isNull()) {
        glyph = glyph.convertToFormat(QImage::Format_ARGB32);
        QPainter painter(&glyph);
        // Built from two corner points, both inclusive: 14 pixels wide and 4 high, from (1, 12) to
        // (14, 15).
        const QRect bar(QPoint(1, 12), QPoint(14, 15));
        if (color_ == kColorPickerNoColor || color_ < 0) {
            // Painting transparent in the normal mode would leave the old pixels standing; Source
            // mode replaces them, and the outline is then drawn normally.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(bar, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setPen(kFrameGrey);
            painter.drawRect(bar.adjusted(0, 0, -1, -1));
        } else {
            painter.fillRect(bar, WinColorToQColor(color_));
        }
    }
    // Stays a null image when no glyph was supplied. It is stored before the callback, so a
    // handler reading TargetImage gets the new picture.
    targetImage_ = glyph;
    if (info_.TargetGlyph && !glyph.isNull())
        info_.TargetGlyph->setIcon(QIcon(QPixmap::fromImage(glyph)));
    if (OnColorChanged)
        OnColorChanged(*this);
}

// The colour is stored, and listeners told, before the marks are updated. The marks are rebuilt
// even when the colour is unchanged. The default colour is tested first, so it checks the
// automatic entry even if the palette holds it too.
void TColorPickerController::SetColor(int32_t color) {
    SetCurrent(color);
    TJebRibbonGallery* gallery = info_.Gallery;
    gallery->ClearSelection();
    automatic_->setChecked(false);
    more_->setChecked(false);
    if (color == info_.DefaultColor) {
        automatic_->setChecked(true);
        return;
    }
    for (int item = 0; item < gallery->ItemCount(standard_); ++item)
        if (gallery->ItemTag(standard_, item) == color) {
            gallery->SelectItem(standard_, item);
            return;
        }
    SelectRecent(color);
}

// Reuses an entry with the same tag, so a colour appears once among the recent ones; otherwise it
// is appended and the group's heading is switched on.
void TColorPickerController::SelectRecent(int32_t color) {
    TJebRibbonGallery* gallery = info_.Gallery;
    for (int item = 0; item < gallery->ItemCount(recent_); ++item)
        if (gallery->ItemTag(recent_, item) == color) {
            gallery->SelectItem(recent_, item);
            return;
        }
    gallery->SetGroupHeaderVisible(recent_, true);
    AddColorItem(recent_, color);
    gallery->SelectItem(recent_, gallery->ItemCount(recent_) - 1);
}

void TColorPickerController::ItemClick(int group, int item) {
    automatic_->setChecked(false);
    more_->setChecked(false);
    SetCurrent(info_.Gallery->ItemTag(group, item));
}

void TColorPickerController::AutomaticClick() {
    info_.Gallery->ClearSelection();
    SetCurrent(info_.AutomaticMeansNone ? kColorPickerNoColor : info_.DefaultColor);
    // Clicking a checkable action toggles it, so a second click would have unchecked it; this puts
    // the mark back.
    automatic_->setChecked(true);
    more_->setChecked(false);
}

void TColorPickerController::MoreColorsClick() {
    // The dialog needs a real colour to start from, so "none" and the unset -1 open it on black.
    int32_t chosen = color_ < 0 || color_ == kColorPickerNoColor ? 0 : color_;
    if (!RunColorDialog || !RunColorDialog(chosen)) {
        // The click has already toggled the action. After a cancel it stays checked only if
        // neither the automatic entry nor a gallery item holds the choice.
        const bool somethingChosen =
            automatic_->isChecked() || info_.Gallery->SelectedItem().first >= 0;
        more_->setChecked(!somethingChosen);
        return;
    }
    info_.Gallery->ClearSelection();
    if (info_.MoreColorsImageIndex < 0)
        more_->setIcon(QIcon(MakeSwatch(16, chosen)));
    SetCurrent(chosen);
    automatic_->setChecked(false);
    more_->setChecked(true);
    // Looks among the recent colours alone, so a dialog choice that equals a palette colour is
    // still listed there.
    SelectRecent(chosen);
}
