/*
 * Edits the size, position, link and texts of one article picture. Prepare copies the picture
 * record out of the item and spreads it over the tabs; the edits stay in the controls and in img_
 * and link_ until Accept writes them into the record and hands it back with SetPicture. Typing in
 * a size box goes through Recalculate to TKibPictureSizeCalc, which works out the other boxes from
 * the original size and the ratio lock. The flags busy_ and filled_ keep that from running while
 * the boxes are being filled. Cancel never reaches the item.
 */
#include "KibDlgPictureProperties.h"

#include "JovHTMLProperties.h"
#include "KibDataOptions.h"
#include "KibDlgImageSizeSetup.h"
#include "KibLibDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

// TKibPictureSizeCalc

int32_t TKibPictureSizeCalc::Round(double value) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int32_t>(std::nearbyint(value));
}

// Picks the size shown at the start. A current size wins, with percentages of the original or,
// when not relative, of itself. For an original of 500 by 1000 shown at 250 by 500 that gives 50
// percent for both edges when relative and 100 otherwise. Without an original size a default-made
// size comes back, which also keeps zero out of the divisions.
TKibPictureSize TKibPictureSizeCalc::Open(int32_t CurrentHeight, int32_t CurrentWidth,
                                          bool RelativeToOriginal,
                                          const TJovPresetSizeRec& FirstPreset) const {
    if (height_ <= 0 || width_ <= 0)
        return {};
    if (CurrentHeight > 0 && CurrentWidth > 0) {
        const double baseHeight = RelativeToOriginal ? height_ : CurrentHeight;
        const double baseWidth = RelativeToOriginal ? width_ : CurrentWidth;
        return {CurrentHeight, Round(CurrentHeight / baseHeight * 100), CurrentWidth,
                Round(CurrentWidth / baseWidth * 100)};
    }
    // Without a current size, one edge of 400 or more is enough to take the first preset: 400 by
    // 300 takes it, 399 by 300 stays at 100 percent.
    if (height_ >= 400 || width_ >= 400)
        return {FirstPreset.Height, FirstPreset.HeightPercent, FirstPreset.Width,
                FirstPreset.WidthPercent};
    return {height_, 100, width_, 100};
}

// Common step behind the four change methods. The references name the edited edge and the other
// one, so the same arithmetic serves both directions. Callers make sure that the edited edge's
// original is above zero. With fromPercent false the edited edge already holds the typed pixels
// and stays as it is, unless the limit below applies.
TKibPictureSize TKibPictureSizeCalc::Edge(const TKibPictureSize& Now, double ratio, bool byHeight,
                                          bool fromPercent) const {
    TKibPictureSize s = Now;
    int32_t& edge = byHeight ? s.Height : s.Width;
    int32_t& edgePercent = byHeight ? s.HeightPercent : s.WidthPercent;
    int32_t& other = byHeight ? s.Width : s.Height;
    int32_t& otherPercent = byHeight ? s.WidthPercent : s.HeightPercent;
    const double edgeBase = byHeight ? height_ : width_;
    const double otherBase = byHeight ? width_ : height_;
    // Unlocked, the other edge and its percentage are left alone, and the limit is not looked at.
    if (!lock_) {
        if (fromPercent)
            edge = Round(ratio * edgeBase);
        edgePercent = Round(ratio * 100);
        return s;
    }
    // Locked, the other edge follows the same ratio. With an original of 600 high and 800 wide, a
    // typed height of 300 gives the ratio 0.5, so the width becomes 400 and both percentages 50.
    const int32_t follower = Round(ratio * otherBase);
    if (follower <= kPictureMaxEdge) {
        if (fromPercent)
            edge = Round(ratio * edgeBase);
        edgePercent = Round(ratio * 100);
        other = follower;
        otherPercent = edgePercent;
        return s;
    }
    // The other edge would pass the limit: it takes the limit and sets the
    // ratio for both.
    other = kPictureMaxEdge;
    // If the original of the other edge is twice the limit, this ratio is 0.5: both percentages
    // become 50 and the edited edge falls to half of its original, replacing what was typed.
    const double limited = kPictureMaxEdge / otherBase;
    otherPercent = Round(limited * 100);
    edge = Round(limited * edgeBase);
    edgePercent = otherPercent;
    return s;
}

// Puts the typed height in first, because Edge keeps pixels that were typed. Without an original
// height there is no ratio, and the rest of the size is returned unchanged.
TKibPictureSize TKibPictureSizeCalc::HeightChanged(const TKibPictureSize& Now,
                                                   int32_t Height) const {
    TKibPictureSize s = Now;
    s.Height = Height;
    return height_ > 0 ? Edge(s, static_cast<double>(Height) / height_, true, false) : s;
}

// The same for the width, which makes the height the edge that follows.
TKibPictureSize TKibPictureSizeCalc::WidthChanged(const TKibPictureSize& Now, int32_t Width) const {
    TKibPictureSize s = Now;
    s.Width = Width;
    return width_ > 0 ? Edge(s, static_cast<double>(Width) / width_, false, false) : s;
}

namespace {

// Turns percentage text into a factor: "50" gives 0.5. Text that is not a number, an empty box
// included, counts as 100 percent and gives 1.0.
double RatioOf(const QString& percent) {
    bool number = false;
    const double value = percent.trimmed().toDouble(&number);
    return (number ? value : 100.0) / 100.0;
}

}  // namespace

// Takes the text and not the number in Now, so that a fraction counts and an empty box can be told
// from 0. Here the pixels are worked out from the ratio.
TKibPictureSize TKibPictureSizeCalc::HeightPercentChanged(const TKibPictureSize& Now,
                                                          const QString& Percent) const {
    return height_ > 0 ? Edge(Now, RatioOf(Percent), true, true) : Now;
}

TKibPictureSize TKibPictureSizeCalc::WidthPercentChanged(const TKibPictureSize& Now,
                                                         const QString& Percent) const {
    return width_ > 0 ? Edge(Now, RatioOf(Percent), false, true) : Now;
}

// TfrmKibDlgPictureProperties

namespace {

// One entry of the alignment list: the text shown and the value of the align attribute.
struct TAlignment {
    const char* Caption;
    const char* Value;
};
// A position in this table is also the index in the combo box, which Prepare sets and Accept reads
// back. The first entry must stay the one with the empty value, as Prepare falls back to index 0.
// Values are lower case because the attribute is lowered before the comparison.
const TAlignment kAlignments[] = {{"Default", ""},
                                  {"Left", "left"},
                                  {"Right", "right"},
                                  {"TextTop", "texttop"},
                                  {"AbsMiddle", "absmiddle"},
                                  {"Baseline", "baseline"},
                                  {"AbsBottom", "absbottom"},
                                  {"Bottom", "bottom"},
                                  {"Middle", "middle"},
                                  {"Top", "top"}};

QSpinBox* Spacing(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 100);
    return box;
}

QLineEdit* SizeEdit(QWidget* parent, const char* name, int digits) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(digits);
    return edit;
}

// Returns the fallback when there is no options object.
int OptionOr(const char* code, int fallback) {
    int32_t value = fallback;
    if (dmOptions())
        (void)dmOptions()->GetIntOption(QString::fromLatin1(code), value, fallback);
    return value;
}

}  // namespace

// Builds the four tabs and connects them; no picture is known yet, so Prepare has to fill the
// controls before the dialog is of use. The order of the tabs matters, since Accept opens the
// Hyperlink tab by its index.
TfrmKibDlgPictureProperties::TfrmKibDlgPictureProperties(QWidget* parent)
    : TfrmJovDialog(parent),
      img_(std::make_unique<TJovHTMLProperties>()),
      link_(std::make_unique<TJovHTMLProperties>()) {
    setObjectName(QStringLiteral("frmKibDlgPictureProperties"));
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(
        QStringLiteral("<b>Photo Settings</b><br>Customize your photo's settings"), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(header);
    cxpcPictureProperties = new QTabWidget(this);
    cxpcPictureProperties->setObjectName(QStringLiteral("cxpcPictureProperties"));
    layout->addWidget(cxpcPictureProperties, 1);

    auto* size = new QWidget;
    auto* sizeForm = new QFormLayout(size);
    cxcbQuickSize = new QComboBox(size);
    cxcbQuickSize->setObjectName(QStringLiteral("cxcbQuickSize"));
    // ApplyQuickSize and MatchQuickSize use an index in this list directly as an index into
    // presets_.
    cxcbQuickSize->addItems({QStringLiteral("Small"), QStringLiteral("Medium"),
                             QStringLiteral("Large"), QStringLiteral("Original")});
    cxbtnCustomize = new QPushButton(QStringLiteral("&Customize..."), size);
    cxbtnCustomize->setObjectName(QStringLiteral("cxbtnCustomize"));
    auto* quick = new QHBoxLayout;
    quick->addWidget(cxcbQuickSize, 1);
    quick->addWidget(cxbtnCustomize);
    sizeForm->addRow(QStringLiteral("Quick size:"), quick);
    cxedHeight = SizeEdit(size, "cxedHeight", 4);
    cxedWidth = SizeEdit(size, "cxedWidth", 4);
    cxedHeight->setValidator(new QIntValidator(1, kPictureMaxEdge, cxedHeight));
    cxedWidth->setValidator(new QIntValidator(1, kPictureMaxEdge, cxedWidth));
    cxedHeightPercent = SizeEdit(size, "cxedHeightPercent", 32767);
    cxedWidthPercent = SizeEdit(size, "cxedWidthPercent", 32767);
    auto pair = [size](QLineEdit* pixels, QLineEdit* percent) {
        auto* row = new QHBoxLayout;
        row->addWidget(pixels);
        row->addWidget(new QLabel(QStringLiteral("pixels"), size));
        row->addWidget(percent);
        row->addWidget(new QLabel(QStringLiteral("%"), size));
        return row;
    };
    sizeForm->addRow(QStringLiteral("Height:"), pair(cxedHeight, cxedHeightPercent));
    sizeForm->addRow(QStringLiteral("Width:"), pair(cxedWidth, cxedWidthPercent));
    cxcbLockRatio = new QCheckBox(QStringLiteral("Lock &aspect ratio"), size);
    cxcbLockRatio->setObjectName(QStringLiteral("cxcbLockRatio"));
    cxcbRelateOrigin = new QCheckBox(QStringLiteral("&Relative to original picture size"), size);
    cxcbRelateOrigin->setObjectName(QStringLiteral("cxcbRelateOrigin"));
    sizeForm->addRow(cxcbLockRatio);
    sizeForm->addRow(cxcbRelateOrigin);
    cxpcPictureProperties->addTab(size, QStringLiteral("Size"));

    auto* position = new QWidget;
    auto* positionForm = new QFormLayout(position);
    cxcbAlignment = new QComboBox(position);
    cxcbAlignment->setObjectName(QStringLiteral("cxcbAlignment"));
    for (const TAlignment& a : kAlignments)
        cxcbAlignment->addItem(QString::fromLatin1(a.Caption));
    cxseHSpace = Spacing(position, "cxseHSpace");
    cxseVSpace = Spacing(position, "cxseVSpace");
    cxseBorder = Spacing(position, "cxseBorder");
    positionForm->addRow(QStringLiteral("Alignment:"), cxcbAlignment);
    positionForm->addRow(QStringLiteral("&Horizontal:"), cxseHSpace);
    positionForm->addRow(QStringLiteral("&Vertical:"), cxseVSpace);
    positionForm->addRow(QStringLiteral("&Border Thickness:"), cxseBorder);
    cxpcPictureProperties->addTab(position, QStringLiteral("Position"));

    auto* hyperlink = new QWidget;
    auto* linkLayout = new QVBoxLayout(hyperlink);
    // The three link buttons share this page as their parent, which makes them exclude one
    // another.
    cxrbNoLink = new QRadioButton(QStringLiteral("No link"), hyperlink);
    cxrbNoLink->setObjectName(QStringLiteral("cxrbNoLink"));
    cxrbLinkOriginal = new QRadioButton(QStringLiteral("Link to original picture"), hyperlink);
    cxrbLinkOriginal->setObjectName(QStringLiteral("cxrbLinkOriginal"));
    cxrbLinkURL = new QRadioButton(QStringLiteral("Link to URL:"), hyperlink);
    cxrbLinkURL->setObjectName(QStringLiteral("cxrbLinkURL"));
    cxedLinkURL = new QLineEdit(hyperlink);
    cxedLinkURL->setObjectName(QStringLiteral("cxedLinkURL"));
    cxbtnLinks = new QPushButton(QStringLiteral("Links..."), hyperlink);
    cxbtnLinks->setObjectName(QStringLiteral("cxbtnLinks"));
    cxcbNewBrowser = new QCheckBox(QStringLiteral("&Open link in new browser"), hyperlink);
    cxcbNewBrowser->setObjectName(QStringLiteral("cxcbNewBrowser"));
    cxbtnLinkConfigure = new QPushButton(QStringLiteral("&Configure..."), hyperlink);
    cxbtnLinkConfigure->setObjectName(QStringLiteral("cxbtnLinkConfigure"));
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(cxedLinkURL, 1);
    urlRow->addWidget(cxbtnLinks);
    for (QWidget* w : {static_cast<QWidget*>(cxrbNoLink), static_cast<QWidget*>(cxrbLinkOriginal),
                       static_cast<QWidget*>(cxrbLinkURL)})
        linkLayout->addWidget(w);
    linkLayout->addLayout(urlRow);
    linkLayout->addWidget(cxcbNewBrowser);
    linkLayout->addWidget(cxbtnLinkConfigure, 0, Qt::AlignLeft);
    linkLayout->addStretch(1);
    cxpcPictureProperties->addTab(hyperlink, QStringLiteral("Hyperlink"));

    auto* others = new QWidget;
    auto* othersForm = new QFormLayout(others);
    cxedHint = new QLineEdit(others);
    cxedHint->setObjectName(QStringLiteral("cxedHint"));
    cxedAlternate = new QLineEdit(others);
    cxedAlternate->setObjectName(QStringLiteral("cxedAlternate"));
    cxbtnOthersConfigure = new QPushButton(QStringLiteral("&Configure..."), others);
    cxbtnOthersConfigure->setObjectName(QStringLiteral("cxbtnOthersConfigure"));
    othersForm->addRow(QStringLiteral("Hint:"), cxedHint);
    othersForm->addRow(QStringLiteral("Alternate Text:"), cxedAlternate);
    othersForm->addRow(cxbtnOthersConfigure);
    cxpcPictureProperties->addTab(others, QStringLiteral("Others"));

    // The attribute editor comes with its own dialog, not yet in the program.
    cxbtnLinkConfigure->setEnabled(false);
    cxbtnOthersConfigure->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, acOk(), &QAction::trigger);
    connect(cancel, &QPushButton::clicked, acCancel(), &QAction::trigger);

    // toggled also fires when code checks a button, so the address box follows Prepare and the
    // hyperlink editor as well as the mouse.
    connect(cxrbNoLink, &QRadioButton::toggled, this, [this] { UpdateLinkControls(); });
    connect(cxrbLinkOriginal, &QRadioButton::toggled, this, [this] { UpdateLinkControls(); });
    connect(cxrbLinkURL, &QRadioButton::toggled, this, [this] { UpdateLinkControls(); });
    // textEdited reports typing alone, not setText, so the values that Recalculate writes do not
    // start another round. The number says which box was edited: height, width, height percent,
    // width percent.
    connect(cxedHeight, &QLineEdit::textEdited, this, [this] { Recalculate(0); });
    connect(cxedWidth, &QLineEdit::textEdited, this, [this] { Recalculate(1); });
    connect(cxedHeightPercent, &QLineEdit::textEdited, this, [this] { Recalculate(2); });
    connect(cxedWidthPercent, &QLineEdit::textEdited, this, [this] { Recalculate(3); });
    // activated reports a choice by the user alone; when MatchQuickSize moves the index, the typed
    // size is not overwritten.
    connect(cxcbQuickSize, &QComboBox::activated, this,
            [this](int index) { ApplyQuickSize(index); });
    connect(cxbtnCustomize, &QPushButton::clicked, this, [this] {
        TfrmKibDlgImageSizeSetup setup(this);
        if (setup.Execute() != mrOk || !item_)
            return;
        // presets_ is a copy taken in Prepare, so it has to be fetched again after the sizes were
        // customized. The selected preset is then applied anew; with none selected the index is -1
        // and the boxes keep their values.
        presets_ = item_->GetPresetSizes();
        ApplyQuickSize(cxcbQuickSize->currentIndex());
    });
    connect(cxbtnLinks, &QPushButton::clicked, this, [this] { OpenHyperlinkEditor(); });
}

// Defined here, where TJovHTMLProperties is a complete type, as unique_ptr needs that to delete
// it.
TfrmKibDlgPictureProperties::~TfrmKibDlgPictureProperties() = default;

// Opens with the focus on the quick size list; EditPictureSize opens with it on the height box.
int TfrmKibDlgPictureProperties::EditPicture(IJovArticleTaskPictureItem* Item) {
    return Run(Item, 0);
}

int TfrmKibDlgPictureProperties::EditPictureSize(IJovArticleTaskPictureItem* Item) {
    return Run(Item, 1);
}

int TfrmKibDlgPictureProperties::Run(IJovArticleTaskPictureItem* Item, int FocusKind) {
    Prepare(Item, FocusKind);
    return ShowModal();
}

// Text that is not a whole number reads as 0, which is why the percentage methods are given the
// text itself.
TKibPictureSize TfrmKibDlgPictureProperties::Boxes() const {
    return {cxedHeight->text().toInt(), cxedHeightPercent->text().toInt(),
            cxedWidth->text().toInt(), cxedWidthPercent->text().toInt()};
}

void TfrmKibDlgPictureProperties::ShowBoxes(const TKibPictureSize& Size) {
    cxedHeight->setText(QString::number(Size.Height));
    cxedHeightPercent->setText(QString::number(Size.HeightPercent));
    cxedWidth->setText(QString::number(Size.Width));
    cxedWidthPercent->setText(QString::number(Size.WidthPercent));
}

// Loads everything from the item, or empty records when it is null, so the dialog can be prepared
// again for another picture. Changes go into the copy picture_, not into the item. filled_ is off
// until the end, which makes Recalculate ignore the half-filled boxes.
void TfrmKibDlgPictureProperties::Prepare(IJovArticleTaskPictureItem* Item, int FocusKind) {
    filled_ = false;
    item_ = IPtr<IJovArticleTaskPictureItem>(Item);
    picture_ = item_ ? item_->GetPicture() : TJovArticlePictureRec{};
    presets_ = item_ ? item_->GetPresetSizes() : TJovPresetSizeInfoArray{};
    const TJovPictureInfoRec& info = picture_.Picture;
    img_->SetProperties(info.HTMLAttributes);
    link_->SetProperties(info.Link.LinkAttributes);
    // Kept aside so that Accept can put the same source back among the attributes.
    source_ = img_->GetValue(QStringLiteral("src"));
    cxcbLockRatio->setChecked(OptionOr("LockRatio", 1) != 0);
    cxcbRelateOrigin->setChecked(OptionOr("RelateOrigin", 1) != 0);

    // Height and Width are the original size that all ratios rest on. Without them the size
    // controls are disabled, and Accept takes the disabled height box as the sign to leave the
    // size alone.
    const bool hasOriginal = info.Height > 0 && info.Width > 0;
    for (QWidget* w :
         {static_cast<QWidget*>(cxedHeight), static_cast<QWidget*>(cxedWidth),
          static_cast<QWidget*>(cxedHeightPercent), static_cast<QWidget*>(cxedWidthPercent),
          static_cast<QWidget*>(cxcbLockRatio), static_cast<QWidget*>(cxcbRelateOrigin)})
        w->setEnabled(hasOriginal);
    if (hasOriginal) {
        const TKibPictureSizeCalc calc(info.Height, info.Width, cxcbLockRatio->isChecked());
        ShowBoxes(calc.Open(info.DisplayHeight, info.DisplayWidth, cxcbRelateOrigin->isChecked(),
                            presets_.isEmpty() ? TJovPresetSizeRec{} : presets_.first().Size));
    } else {
        for (QLineEdit* e : {cxedHeight, cxedWidth, cxedHeightPercent, cxedWidthPercent})
            e->clear();
    }

    // Marker 4 stands for a link to the original picture; every marker besides it and kJovNoLink
    // is shown as an address, taken from href.
    switch (info.Link.LinkMarker) {
        case kJovNoLink:
            cxrbNoLink->setChecked(true);
            break;
        case 4:
            cxrbLinkOriginal->setChecked(true);
            break;
        default:
            cxrbLinkURL->setChecked(true);
            cxedLinkURL->setText(link_->GetValue(QStringLiteral("href")));
            break;
    }
    // Any target counts as a new browser window, whatever its name; ApplyTargetOption keeps that
    // name.
    cxcbNewBrowser->setChecked(!link_->GetValue(QStringLiteral("target")).isEmpty());
    UpdateLinkControls();

    const QString align = img_->GetValue(QStringLiteral("align")).toLower();
    int alignment = 0;
    // Starts at 1, as the empty value belongs to Default. A missing or unknown alignment therefore
    // stays at index 0.
    for (int i = 1; i < int(std::size(kAlignments)); ++i) {
        if (align == QLatin1StringView(kAlignments[i].Value))
            alignment = i;
    }
    cxcbAlignment->setCurrentIndex(alignment);
    cxseHSpace->setValue(img_->GetIntValue(QStringLiteral("hspace")));
    cxseVSpace->setValue(img_->GetIntValue(QStringLiteral("vspace")));
    cxseBorder->setValue(img_->GetIntValue(QStringLiteral("border")));
    cxedHint->setText(hasOriginal ? img_->GetValue(QStringLiteral("title")) : QString());
    cxedAlternate->setText(hasOriginal ? img_->GetValue(QStringLiteral("alt")) : QString());

    cxcbQuickSize->setEnabled(!presets_.isEmpty());
    if (presets_.isEmpty())
        cxcbQuickSize->setCurrentIndex(0);
    else
        MatchQuickSize();
    cxbtnCustomize->setEnabled(!presets_.isEmpty());
    cxpcPictureProperties->setCurrentIndex(0);
    // The preferred control can be disabled, the height box without an original size or the list
    // without presets; then the focus is left where it is.
    QWidget* focus = FocusKind == 1 ? static_cast<QWidget*>(cxedHeight) : cxcbQuickSize;
    if (focus->isEnabled())
        focus->setFocus();
    // From here on typing recalculates.
    filled_ = true;
}

// Selects the first preset whose pixels equal both boxes; percentages are not compared. If none
// fits, -1 leaves the list blank to show a size of the user's own.
void TfrmKibDlgPictureProperties::MatchQuickSize() {
    const TKibPictureSize now = Boxes();
    for (qsizetype i = 0; i < presets_.size(); ++i) {
        const TJovPresetSizeRec& p = presets_[i].Size;
        if (p.Height == now.Height && p.Width == now.Width) {
            cxcbQuickSize->setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
    cxcbQuickSize->setCurrentIndex(-1);
}

// Copies the preset as it is, without the calculator, so the ratio lock has no say. An index
// outside presets_, such as -1, changes nothing.
void TfrmKibDlgPictureProperties::ApplyQuickSize(int Index) {
    if (Index < 0 || Index >= presets_.size())
        return;
    const TJovPresetSizeRec& p = presets_[Index].Size;
    busy_ = true;
    ShowBoxes({p.Height, p.HeightPercent, p.Width, p.WidthPercent});
    busy_ = false;
}

// Works out all four boxes after one was edited and shows them. The ratios always refer to the
// original size, even when Prepare showed percentages of the current size because the relative box
// was unchecked.
void TfrmKibDlgPictureProperties::Recalculate(int Box) {
    if (busy_ || !filled_)
        return;
    busy_ = true;
    const TJovPictureInfoRec& info = picture_.Picture;
    const TKibPictureSizeCalc calc(info.Height, info.Width, cxcbLockRatio->isChecked());
    // The edited box already holds its new text here; the other three still show the previous
    // result.
    const TKibPictureSize now = Boxes();
    switch (Box) {
        case 0:
            ShowBoxes(calc.HeightChanged(now, cxedHeight->text().toInt()));
            break;
        case 1:
            ShowBoxes(calc.WidthChanged(now, cxedWidth->text().toInt()));
            break;
        case 2:
            ShowBoxes(calc.HeightPercentChanged(now, cxedHeightPercent->text()));
            break;
        default:
            ShowBoxes(calc.WidthPercentChanged(now, cxedWidthPercent->text()));
            break;
    }
    // Comes after the boxes are rewritten, because it compares what they show.
    MatchQuickSize();
    busy_ = false;
}

// The address can be edited only for a URL link, and the Links button also needs
// RunHyperlinkEditor to be set.
void TfrmKibDlgPictureProperties::UpdateLinkControls() {
    const bool url = cxrbLinkURL->isChecked();
    cxedLinkURL->setEnabled(url);
    cxbtnLinks->setEnabled(url && static_cast<bool>(RunHyperlinkEditor));
}

// Unchecked clears the target. Checked fills in "_blank" only when there is none, so a target such
// as "_top" survives.
void TfrmKibDlgPictureProperties::ApplyTargetOption(TJovHTMLProperties& Link) const {
    if (!cxcbNewBrowser->isChecked())
        Link.SetValue(QStringLiteral("target"), QString());
    else if (Link.GetValue(QStringLiteral("target")).isEmpty())
        Link.SetValue(QStringLiteral("target"), QStringLiteral("_blank"));
}

// Hands the link to RunHyperlinkEditor and shows what comes back. The picture record is not
// touched; that is left to Accept.
void TfrmKibDlgPictureProperties::OpenHyperlinkEditor() {
    if (!RunHyperlinkEditor)
        return;
    // The state of the page goes into link_ first, so that the editor starts from what the user
    // sees and not from what was loaded.
    ApplyTargetOption(*link_);
    link_->SetValue(QStringLiteral("href"), cxedLinkURL->text().trimmed());
    TJovHyperlinkInfoRec link;
    link.LinkKind = 3;
    const uint8_t marker = picture_.Picture.Link.LinkMarker;
    // No link and a link to the original are both passed on as 0; other markers go through
    // unchanged.
    link.LinkMarker = marker == kJovNoLink || marker == 4 ? 0 : marker;
    link.LinkAttributes = link_->Properties();
    // When the editor returns false, the radio buttons, the address and the checkbox stay as they
    // were.
    if (!RunHyperlinkEditor(link))
        return;
    link_->SetProperties(link.LinkAttributes);
    // HasLink is looked at before the marker, so without a link the marker does not count. The
    // address box is cleared in the two cases that do not use it.
    if (link.HasLink == 0) {
        cxrbNoLink->setChecked(true);
        cxedLinkURL->clear();
    } else if (link.LinkMarker == 4) {
        cxrbLinkOriginal->setChecked(true);
        cxedLinkURL->clear();
    } else {
        cxrbLinkURL->setChecked(true);
        cxedLinkURL->setText(link_->GetValue(QStringLiteral("href")));
    }
    cxcbNewBrowser->setChecked(!link_->GetValue(QStringLiteral("target")).isEmpty());
}

// Checks the input, moves the controls into the record and gives it to the item. False means that
// nothing was stored and the dialog should stay open.
bool TfrmKibDlgPictureProperties::Accept() {
    QString address = cxedLinkURL->text().trimmed();
    // Checked before picture_ is changed. An address of blanks counts as empty because it was
    // trimmed, and tab 2 is the Hyperlink page, where the focus then goes.
    if (cxrbLinkURL->isChecked() && address.isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter a proper URL."), this);
        cxpcPictureProperties->setCurrentIndex(2);
        cxedLinkURL->setFocus();
        return false;
    }
    TJovPictureInfoRec& info = picture_.Picture;
    if (cxedHeight->isEnabled()) {
        info.DisplayHeight = cxedHeight->text().toInt();
        info.DisplayWidth = cxedWidth->text().toInt();
    }
    info.Link.LinkKind = 3;
    // For no link the marker alone is set, and link_ keeps its attributes; Prepare decides by the
    // marker as well.
    if (cxrbNoLink->isChecked()) {
        info.Link.LinkMarker = kJovNoLink;
    } else {
        // A link to the original has no address of its own, so href is emptied. For a typed
        // address the marker is derived from the text.
        if (cxrbLinkOriginal->isChecked()) {
            info.Link.LinkMarker = 4;
            address.clear();
        } else {
            info.Link.LinkMarker = TJovHTMLProperties::GetLinkKind(address);
        }
        link_->SetValue(QStringLiteral("href"), address);
        ApplyTargetOption(*link_);
    }
    // The combo box gives -1 when nothing is selected; max turns that into Default instead of
    // reading in front of the table.
    img_->SetValue(
        QStringLiteral("align"),
        QString::fromLatin1(kAlignments[std::max(0, cxcbAlignment->currentIndex())].Value));
    img_->SetValue(QStringLiteral("src"), source_);
    // The same numbers as in DisplayHeight and DisplayWidth, so the record and its HTML attributes
    // agree.
    if (cxedHeight->isEnabled()) {
        img_->SetValue(QStringLiteral("height"), cxedHeight->text());
        img_->SetValue(QStringLiteral("width"), cxedWidth->text());
    }
    img_->SetIntValue(QStringLiteral("vspace"), cxseVSpace->value());
    img_->SetIntValue(QStringLiteral("hspace"), cxseHSpace->value());
    img_->SetIntValue(QStringLiteral("border"), cxseBorder->value());
    img_->SetValue(QStringLiteral("title"), cxedHint->text());
    img_->SetValue(QStringLiteral("alt"), cxedAlternate->text());
    // The two checkboxes are remembered for the next picture, on OK alone; Prepare reads them back
    // with 1 as the default.
    if (dmOptions()) {
        dmOptions()->SetIntOption(QStringLiteral("LockRatio"), cxcbLockRatio->isChecked() ? 1 : 0);
        dmOptions()->SetIntOption(QStringLiteral("RelateOrigin"),
                                  cxcbRelateOrigin->isChecked() ? 1 : 0);
    }
    // Has to follow all the edits above, since the attributes are copied into the record here and
    // SetPicture passes the record on as it then is.
    img_->GetNonEmptyProperties(info.HTMLAttributes);
    link_->GetNonEmptyProperties(info.Link.LinkAttributes);
    if (item_)
        item_->SetPicture(picture_);
    return true;
}

// Closes only when Accept succeeded; after a missing address the dialog stays open for the user to
// correct it.
void TfrmKibDlgPictureProperties::acOkExecute() {
    if (Accept())
        SetModalResult(mrOk);
}
