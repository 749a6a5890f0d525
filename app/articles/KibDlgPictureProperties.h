#pragma once

#include "Interfaces.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "JovForms.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TJovHTMLProperties;

// The edge limit of a picture, in pixels.
inline constexpr int32_t kPictureMaxEdge = 6000;

// One state of the four size boxes.
struct TKibPictureSize {
    int32_t Height = 0;
    int32_t HeightPercent = 0;
    int32_t Width = 0;
    int32_t WidthPercent = 0;
    bool operator==(const TKibPictureSize&) const = default;
};

// The size arithmetic of the picture dialog, on the original size; rounds
// halves to the even neighbour.
class TKibPictureSizeCalc {
public:
    TKibPictureSizeCalc(int32_t OriginalHeight, int32_t OriginalWidth, bool LockRatio)
        : height_(OriginalHeight), width_(OriginalWidth), lock_(LockRatio) {}

    [[nodiscard]] static int32_t Round(double value);
    // What the boxes show when the dialog opens: Current is the picture's
    // size (0 when not set), FirstPreset the Small preset of the picture.
    [[nodiscard]] TKibPictureSize Open(int32_t CurrentHeight, int32_t CurrentWidth,
                                       bool RelativeToOriginal,
                                       const TJovPresetSizeRec& FirstPreset) const;
    [[nodiscard]] TKibPictureSize HeightChanged(const TKibPictureSize& Now, int32_t Height) const;
    [[nodiscard]] TKibPictureSize WidthChanged(const TKibPictureSize& Now, int32_t Width) const;
    // A text that is not a number counts as 100.
    [[nodiscard]] TKibPictureSize HeightPercentChanged(const TKibPictureSize& Now,
                                                       const QString& Percent) const;
    [[nodiscard]] TKibPictureSize WidthPercentChanged(const TKibPictureSize& Now,
                                                      const QString& Percent) const;

private:
    [[nodiscard]] TKibPictureSize Edge(const TKibPictureSize& Now, double ratio, bool byHeight,
                                       bool fromPercent) const;

    int32_t height_;
    int32_t width_;
    bool lock_;
};

// "Properties" of one picture of the article: size, position, hyperlink
// and the attributes of its tags.
class TfrmKibDlgPictureProperties : public TfrmJovDialog {
public:
    explicit TfrmKibDlgPictureProperties(QWidget* parent = nullptr);
    ~TfrmKibDlgPictureProperties() override;

    int EditPicture(IJovArticleTaskPictureItem* Item);
    int EditPictureSize(IJovArticleTaskPictureItem* Item);

    // Fills the dialog from the item without showing it; the focus kind
    // picks the quick-size box (0) or the height box (1).
    void Prepare(IJovArticleTaskPictureItem* Item, int FocusKind);
    // OK's checks and the record; false keeps the dialog open.
    bool Accept();

    // The hyperlink dialog (kind, link type, attributes in and out) -> OK.
    // Without it "Links..." is disabled.
    std::function<bool(TJovHyperlinkInfoRec& Link)> RunHyperlinkEditor;

    QTabWidget* cxpcPictureProperties = nullptr;
    QComboBox* cxcbQuickSize = nullptr;
    QLineEdit* cxedHeight = nullptr;
    QLineEdit* cxedWidth = nullptr;
    QLineEdit* cxedHeightPercent = nullptr;
    QLineEdit* cxedWidthPercent = nullptr;
    QCheckBox* cxcbLockRatio = nullptr;
    QCheckBox* cxcbRelateOrigin = nullptr;
    QPushButton* cxbtnCustomize = nullptr;
    QComboBox* cxcbAlignment = nullptr;
    QSpinBox* cxseHSpace = nullptr;
    QSpinBox* cxseVSpace = nullptr;
    QSpinBox* cxseBorder = nullptr;
    QRadioButton* cxrbNoLink = nullptr;
    QRadioButton* cxrbLinkOriginal = nullptr;
    QRadioButton* cxrbLinkURL = nullptr;
    QLineEdit* cxedLinkURL = nullptr;
    QCheckBox* cxcbNewBrowser = nullptr;
    QPushButton* cxbtnLinks = nullptr;
    QPushButton* cxbtnLinkConfigure = nullptr;
    QLineEdit* cxedHint = nullptr;
    QLineEdit* cxedAlternate = nullptr;
    QPushButton* cxbtnOthersConfigure = nullptr;

protected:
    void acOkExecute() override;

private:
    int Run(IJovArticleTaskPictureItem* Item, int FocusKind);
    [[nodiscard]] TKibPictureSize Boxes() const;
    void ShowBoxes(const TKibPictureSize& Size);
    void MatchQuickSize();
    void ApplyQuickSize(int Index);
    void UpdateLinkControls();
    void Recalculate(int Box);
    void ApplyTargetOption(TJovHTMLProperties& Link) const;
    void OpenHyperlinkEditor();

    IPtr<IJovArticleTaskPictureItem> item_;
    TJovArticlePictureRec picture_;
    TJovPresetSizeInfoArray presets_;
    std::unique_ptr<TJovHTMLProperties> img_;
    std::unique_ptr<TJovHTMLProperties> link_;
    QString source_;
    bool busy_ = false;
    bool filled_ = false;
};
