#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QPixmap;
class TJebRibbonGallery;

inline constexpr int32_t kColorPickerNoColor = 0x1FFFFFFF;

// Windows colour values (0x00BBGGRR) to and from Qt colours.
[[nodiscard]] QColor WinColorToQColor(int32_t color);
[[nodiscard]] int32_t QColorToWinColor(const QColor& color);

// Turns a gallery in a ribbon drop-down into a colour picker: an automatic
// entry, the standard palette, recently used colours and a colour dialog.
class TColorPickerController {
public:
    struct TCreateInfo {
        QString Title;
        int32_t DefaultColor = 0;
        bool AutomaticMeansNone = false;
        QMenu* Menu = nullptr;                 // not owned
        TJebRibbonGallery* Gallery = nullptr;  // not owned; lives in the menu
        QAction* GalleryItem = nullptr;        // the drop-down's own button
        int MoreColorsImageIndex = -1;
        QImage Glyph;                    // the colour bar is drawn into a copy
        QImage GlyphForMagenta;          // used for 0xFF00FF
        QAction* TargetGlyph = nullptr;  // the large button showing the bar
        QString RecentCaption;
        QString MoreCaption;
        QString AutomaticCaption;
    };

    explicit TColorPickerController(TCreateInfo info);
    ~TColorPickerController();
    TColorPickerController(const TColorPickerController&) = delete;
    TColorPickerController& operator=(const TColorPickerController&) = delete;

    // Nothing to do once set up; the window calls it whenever a menu opens.
    void Initialize();
    void SetColor(int32_t color);
    [[nodiscard]] int32_t Color() const { return color_; }
    std::function<void(TColorPickerController&)> OnColorChanged;

    // The colour dialog; a test answers in its place. False when cancelled.
    std::function<bool(int32_t& color)> RunColorDialog;

    [[nodiscard]] QAction* AutomaticButton() const { return automatic_; }
    [[nodiscard]] QAction* MoreColorsButton() const { return more_; }
    [[nodiscard]] TJebRibbonGallery* Gallery() const { return info_.Gallery; }
    [[nodiscard]] int StandardGroup() const { return standard_; }
    [[nodiscard]] int RecentGroup() const { return recent_; }
    [[nodiscard]] const QImage& TargetImage() const { return targetImage_; }

    // What a click on the menu's entries does.
    void AutomaticClick();
    void MoreColorsClick();

    [[nodiscard]] QPixmap MakeSwatch(int size, int32_t color) const;
    static const int32_t StandardColors[40];

private:
    void SetUp();
    void AddColorItem(int group, int32_t color);
    void SetCurrent(int32_t color);
    void UpdateGlyphs();
    void ItemClick(int group, int item);
    void SelectRecent(int32_t color);

    TCreateInfo info_;
    bool initialized_ = false;
    int32_t color_ = -1;
    int swatchSize_ = 12;
    int title_ = -1;
    int standard_ = -1;
    int recent_ = -1;
    QAction* automatic_ = nullptr;
    QAction* more_ = nullptr;
    QImage targetImage_;
};
