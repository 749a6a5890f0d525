/*
 * Edits the pixel limits of the three picture presets and the rule for the size of new pictures,
 * all kept as integer options. Execute loads the options into the controls and shows the dialog;
 * OK stores them and closes, while Cancel leaves the options as they were. Load and Store walk the
 * six boxes in the order of one shared table, so the table and both box arrays must change
 * together.
 */
#include "KibDlgImageSizeSetup.h"

#include "KibDataOptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Name of an integer option and the pixels used when it has no value.
struct TPreset {
    const char* Code;
    int Default;
};
// In the order of the boxes: widths, then heights, Small to Large.
const TPreset kPresets[] = {{"SWidth", 240},  {"MWidth", 640},  {"LWidth", 1024},
                            {"SHeight", 240}, {"MHeight", 480}, {"LHeight", 768}};

QSpinBox* EdgeBox(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Values past the ends are taken as the ends.
    box->setRange(1, 6000);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

// The value starts as the fallback, so that is what comes back when there is no options object.
int Read(const char* code, int fallback) {
    int32_t value = fallback;
    if (dmOptions())
        (void)dmOptions()->GetIntOption(QString::fromLatin1(code), value, fallback);
    return value;
}

}  // namespace

TfrmKibDlgImageSizeSetup::TfrmKibDlgImageSizeSetup(QWidget* parent) : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgImageSizeSetup"));
    setWindowTitle(QStringLiteral("Picture Preset Sizes"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("<b>Customize Picture Preset Sizes</b><br>Specify "
                                                "the maximum length for each instance of picture "
                                                "preset sizes"),
                                 this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Landscape (Max Width in Pixels)"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Portrait (Max Height in Pixels)"), this), 0, 2);
    cxseSmallWidth = EdgeBox(this, "cxseSmallWidth");
    cxseMediumWidth = EdgeBox(this, "cxseMediumWidth");
    cxseLargeWidth = EdgeBox(this, "cxseLargeWidth");
    cxseSmallHeight = EdgeBox(this, "cxseSmallHeight");
    cxseMediumHeight = EdgeBox(this, "cxseMediumHeight");
    cxseLargeHeight = EdgeBox(this, "cxseLargeHeight");
    const QStringList names = {QStringLiteral("Small"), QStringLiteral("Medium"),
                               QStringLiteral("Large")};
    QSpinBox* widths[] = {cxseSmallWidth, cxseMediumWidth, cxseLargeWidth};
    QSpinBox* heights[] = {cxseSmallHeight, cxseMediumHeight, cxseLargeHeight};
    // Row 0 holds the column headings, so Small goes to row 1 and Large to row 3.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(names[i], this), i + 1, 0);
        grid->addWidget(widths[i], i + 1, 1);
        grid->addWidget(heights[i], i + 1, 2);
    }
    layout->addLayout(grid);
    cxcbDefaultSize = new QComboBox(this);
    cxcbDefaultSize->setObjectName(QStringLiteral("cxcbDefaultSize"));
    // Original comes last, at index 3; Load, Store and UpdateChoices rely on these positions.
    cxcbDefaultSize->addItems(names + QStringList{QStringLiteral("Original")});
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(new QLabel(QStringLiteral("Default size:"), this));
    defaultRow->addWidget(cxcbDefaultSize, 1);
    layout->addLayout(defaultRow);
    cxrbAlways = new QRadioButton(QStringLiteral("Always set new picture to this size"), this);
    cxrbAlways->setObjectName(QStringLiteral("cxrbAlways"));
    cxrbOnlyLonger = new QRadioButton(
        QStringLiteral("Set to this size only if the new picture edge is longer than the specified "
                       "length"),
        this);
    cxrbOnlyLonger->setObjectName(QStringLiteral("cxrbOnlyLonger"));
    layout->addWidget(cxrbAlways);
    layout->addWidget(cxrbOnlyLonger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, acOk(), &QAction::trigger);
    connect(cancel, &QPushButton::clicked, acCancel(), &QAction::trigger);
    // Connected after the list is filled: adding the first items moves the index to 0, and
    // UpdateChoices would then reach for radio buttons that did not exist yet.
    connect(cxcbDefaultSize, &QComboBox::currentIndexChanged, this, [this] { UpdateChoices(); });
}

int TfrmKibDlgImageSizeSetup::Execute() {
    Load();
    return ShowModal();
}

void TfrmKibDlgImageSizeSetup::Load() {
    QSpinBox* boxes[] = {cxseSmallWidth,  cxseMediumWidth,  cxseLargeWidth,
                         cxseSmallHeight, cxseMediumHeight, cxseLargeHeight};
    // The boxes bound what they are given to 1 to 6000: a stored 0 shows as 1, a stored 9000 as
    // 6000.
    for (int i = 0; i < 6; ++i)
        boxes[i]->setValue(Read(kPresets[i].Code, kPresets[i].Default));
    // An index outside the list is pulled to its nearest end, so a stored 7 selects Original. In
    // the condition below, 0 means always and other values mean only when longer.
    cxcbDefaultSize->setCurrentIndex(std::clamp(Read("DefInsertPicSize", 0), 0, 3));
    (Read("DefInsertCondition", 1) == 0 ? cxrbAlways : cxrbOnlyLonger)->setChecked(true);
    // The index signal fires on a change alone, so the radio buttons are also brought up to date
    // directly.
    UpdateChoices();
}

void TfrmKibDlgImageSizeSetup::Store() {
    if (!dmOptions())
        return;
    QSpinBox* boxes[] = {cxseSmallWidth,  cxseMediumWidth,  cxseLargeWidth,
                         cxseSmallHeight, cxseMediumHeight, cxseLargeHeight};
    for (int i = 0; i < 6; ++i) {
        // Takes over text still being typed, so that value() does not return the number from
        // before it.
        boxes[i]->interpretText();
        dmOptions()->SetIntOption(QString::fromLatin1(kPresets[i].Code), boxes[i]->value());
    }
    dmOptions()->SetIntOption(QStringLiteral("DefInsertPicSize"), cxcbDefaultSize->currentIndex());
    dmOptions()->SetIntOption(QStringLiteral("DefInsertCondition"),
                              cxrbAlways->isChecked() ? 0 : 1);
}

// Original sets no length to compare with, so the condition does not apply. The buttons are just
// disabled; their choice is kept and still stored.
void TfrmKibDlgImageSizeSetup::UpdateChoices() {
    const bool original = cxcbDefaultSize->currentIndex() == 3;
    cxrbAlways->setEnabled(!original);
    cxrbOnlyLonger->setEnabled(!original);
}

void TfrmKibDlgImageSizeSetup::acOkExecute() {
    Store();
    SetModalResult(mrOk);
}
