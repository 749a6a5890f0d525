/*
 * Checks the picture dialogs in two layers. The size arithmetic runs on plain numbers in tables of
 * cases, without a window. The dialogs then run against a fake article picture and a fresh options
 * module: Prepare or Load fills the boxes, the test changes them as a user would, and Accept or
 * Store writes the result back, where the test reads it. The fixture builds a new item with the
 * same picture for each dialog test, so one test's edits do not reach the next.
 */
#include "BlogSideStore.h"
#include "KibDataOptions.h"
#include "KibDlgImageSizeSetup.h"
#include "KibDlgPictureProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Neither side may pass 6000. For a 3000 by 4000 picture 151 per cent would give a width of 6040,
// so both sides stay at 150. On the tall picture a width of 1600 means 160 per cent and a height
// of 6400, so the height, which was not typed, brings the width down to 1500. Halves round to
// even: 1.5 and 2.5 both become 2.
TEST(PictureSize, ArithmeticOnTheOriginalSize) {
    // Height, width, lock, the box typed into and its text -> the four boxes.
    const struct {
        const char* name;
        int32_t height, width;
        bool lock;
        int box;
        const char* typed;
        TKibPictureSize expected;
    } cases[] = {
        {"150 per cent of 4000 wide", 3000, 4000, true, 2, "150", {4500, 150, 6000, 150}},
        {"151 per cent passes the limit", 3000, 4000, true, 2, "151", {4500, 150, 6000, 150}},
        {"a percentage that is no number", 3000, 4000, true, 3, "x", {3000, 100, 4000, 100}},
        {"height typed, ratio locked", 300, 400, true, 0, "150", {150, 50, 200, 50}},
        {"height typed, ratio free", 300, 400, false, 0, "150", {150, 50, 400, 100}},
        {"width past the limit on a tall picture",
         4000,
         1000,
         true,
         1,
         "1600",
         {6000, 150, 1500, 150}},
        {"half a pixel goes to the even side", 3, 5, true, 2, "50", {2, 50, 2, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TKibPictureSizeCalc calc(c.height, c.width, c.lock);
        // Each case starts from the full size at 100 per cent, so a box that should not follow
        // keeps 100, as the width does when the ratio is free.
        const TKibPictureSize now{c.height, 100, c.width, 100};
        const QString typed = QString::fromLatin1(c.typed);
        TKibPictureSize got;
        switch (c.box) {
            case 0:
                // Pixel boxes pass a number, while the percentage boxes pass the raw text, so the
                // calculator itself has to deal with text that is no number; "x" counts as 100.
                got = calc.HeightChanged(now, typed.toInt());
                break;
            case 1:
                got = calc.WidthChanged(now, typed.toInt());
                break;
            case 2:
                got = calc.HeightPercentChanged(now, typed);
                break;
            default:
                got = calc.WidthPercentChanged(now, typed);
                break;
        }
        EXPECT_EQ(got.Height, c.expected.Height);
        EXPECT_EQ(got.HeightPercent, c.expected.HeightPercent);
        EXPECT_EQ(got.Width, c.expected.Width);
        EXPECT_EQ(got.WidthPercent, c.expected.WidthPercent);
    }
}

// A current size wins over the preset. Its percentages come from the original when relative, 100
// of 200 being 50, and are 100 otherwise. Without a current size the picture opens at its own size
// or, when larger, at Small. The Small record is then taken as it stands, percentages included,
// and not worked out again for this picture. Without an original size all four values are 0, even
// if a current size is given.
TEST(PictureSize, OpeningSize) {
    const TJovPresetSizeRec small{180, 45, 240, 45};
    const struct {
        const char* name;
        int32_t height, width, currentHeight, currentWidth;
        bool relative;
        TKibPictureSize expected;
    } cases[] = {
        {"300 by 200 without a size", 200, 300, 0, 0, true, {200, 100, 300, 100}},
        {"401 by 200 opens at Small", 200, 401, 0, 0, true, {180, 45, 240, 45}},
        {"current size, relative", 200, 400, 100, 200, true, {100, 50, 200, 50}},
        {"current size, not relative", 200, 400, 100, 200, false, {100, 100, 200, 100}},
        {"no original size", 0, 0, 10, 10, true, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TKibPictureSizeCalc calc(c.height, c.width, true);
        EXPECT_EQ(calc.Open(c.currentHeight, c.currentWidth, c.relative, small), c.expected);
    }
}

// A picture of the article as the editor hands it to the dialog.
class TFakePictureItem final : public TInterfacedObjectOf<IJovArticleTaskPictureItem> {
public:
    void Apply() override {}
    void Refresh() override {}
    int32_t GetItemKind() override { return kJovItemKindPicture; }
    TJovArticleTaskItemEvent GetOnApply() override { return {}; }
    void SetOnApply(TJovArticleTaskItemEvent) override {}
    TJovArticleTaskItemEvent GetOnRefresh() override { return {}; }
    void SetOnRefresh(TJovArticleTaskItemEvent) override {}
    void SetPresetSize(uint8_t) override {}
    void SetAlignment(uint8_t) override {}
    TJovArticlePictureRec GetPicture() override { return Picture; }
    // Keeps the written picture apart from the one GetPicture hands out, so a test can compare
    // both, and counts the calls, so it can tell that nothing was stored.
    void SetPicture(const TJovArticlePictureRec& Value) override {
        Stored = Value;
        ++Sets;
    }
    TJovPresetSizeInfoArray GetPresetSizes() override { return Presets; }
    uint8_t GetAlignment() override { return 0; }
    uint8_t GetPresetIndex() override { return kJovPresetNone; }

    TJovArticlePictureRec Picture;
    TJovArticlePictureRec Stored;
    TJovPresetSizeInfoArray Presets;
    int Sets = 0;
};

class PictureDialog : public BlogSideStore {
protected:
    void SetUp() override {
        BlogSideStore::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before the store is used.
        if (HasFatalFailure())
            return;
        SetdmOptions(std::make_unique<TdmOptions>());
        item = MakeInterfaced<TFakePictureItem>();
        TJovPictureInfoRec& p = item->Picture.Picture;
        p.Height = 600;
        p.Width = 800;
        // The shown size is 40 per cent of the original on both sides and equals none of the
        // presets below.
        p.DisplayHeight = 240;
        p.DisplayWidth = 320;
        p.Link.LinkMarker = kJovNoLink;
        p.Link.LinkAttributes = {{QStringLiteral("href"), QStringLiteral("http://127.0.0.1/k")},
                                 {QStringLiteral("rel"), QStringLiteral("keep")}};
        p.HTMLAttributes = {{QStringLiteral("src"), QStringLiteral("file.png")},
                            {QStringLiteral("align"), QStringLiteral("Left")},
                            {QStringLiteral("hspace"), QStringLiteral("4")}};
        item->Presets = {{kJovPresetSmall, {180, 30, 240, 30}},
                         {kJovPresetMedium, {480, 80, 640, 80}},
                         {kJovPresetLarge, {600, 100, 800, 100}},
                         {kJovPresetOriginal, {600, 100, 800, 100}}};
    }
    // Undoes SetUp in reverse: the item and the options module go before the store beneath them.
    void TearDown() override {
        item.reset();
        SetdmOptions(nullptr);
        BlogSideStore::TearDown();
    }
    static QString Attribute(const TJovHTMLPropertiesArray& list, const char* name) {
        for (const TJovHTMLPropertyRec& a : list) {
            if (a.Name == QLatin1StringView(name))
                return a.Value;
        }
        // Stands for a missing attribute, which an empty text could not tell from an attribute
        // with an empty value.
        return QStringLiteral("(none)");
    }

    IPtr<TFakePictureItem> item;
};

TEST_F(PictureDialog, OpensFromTheItemAndStoresTheEditedPicture) {
    TfrmKibDlgPictureProperties dialog;
    dialog.Prepare(item.get(), 0);
    EXPECT_EQ(dialog.cxedHeight->text(), QStringLiteral("240"));
    EXPECT_EQ(dialog.cxedWidthPercent->text(), QStringLiteral("40"));
    EXPECT_EQ(dialog.cxcbAlignment->currentText(), QStringLiteral("Left"));
    // No preset is 240 by 320, so the quick size box has no selection.
    EXPECT_EQ(dialog.cxcbQuickSize->currentIndex(), -1);
    EXPECT_TRUE(dialog.cxrbNoLink->isChecked());
    // Typing the Medium height picks Medium.
    dialog.cxedHeight->setText(QStringLiteral("480"));
    // setText does not emit textEdited, which Qt keeps for typing, so the test emits it by hand.
    // The locked ratio then turns 480 of 600, 80 per cent, into a width of 640.
    emit dialog.cxedHeight->textEdited(QStringLiteral("480"));
    EXPECT_EQ(dialog.cxedWidth->text(), QStringLiteral("640"));
    EXPECT_EQ(dialog.cxcbQuickSize->currentText(), QStringLiteral("Medium"));
    // The first alignment entry stands for none: storing it removes the align attribute instead of
    // writing an empty one, and leaves src alone.
    dialog.cxcbAlignment->setCurrentIndex(0);
    ASSERT_TRUE(dialog.Accept());
    ASSERT_EQ(item->Sets, 1);
    const TJovPictureInfoRec& stored = item->Stored.Picture;
    EXPECT_EQ(stored.DisplayHeight, 480);
    EXPECT_EQ(Attribute(stored.HTMLAttributes, "align"), QStringLiteral("(none)"));
    EXPECT_EQ(Attribute(stored.HTMLAttributes, "src"), QStringLiteral("file.png"));
    EXPECT_EQ(Attribute(stored.HTMLAttributes, "width"), QStringLiteral("640"));
    // Without a link the link's attributes stay as they were.
    EXPECT_EQ(stored.Link.LinkMarker, kJovNoLink);
    EXPECT_EQ(Attribute(stored.Link.LinkAttributes, "href"), QStringLiteral("http://127.0.0.1/k"));
    EXPECT_EQ(Attribute(stored.Link.LinkAttributes, "rel"), QStringLiteral("keep"));
}

TEST_F(PictureDialog, AnEmptyAddressKeepsTheDialogOpen) {
    TfrmKibDlgPictureProperties dialog;
    dialog.Prepare(item.get(), 1);
    dialog.cxrbLinkURL->setChecked(true);
    // Blanks alone count as an empty address. Accept then shows the message, turns to the link
    // page and stores nothing.
    dialog.cxedLinkURL->setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog.Accept());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Please enter a proper URL.")});
    EXPECT_EQ(dialog.cxpcPictureProperties->currentIndex(), 2);
    EXPECT_EQ(item->Sets, 0);
    // The same dialog goes on after the refusal. An address with an at sign is accepted in the URL
    // box too and is stored with marker 3, and the new browser box becomes the target attribute.
    dialog.cxedLinkURL->setText(QStringLiteral("someone@127.0.0.1"));
    dialog.cxcbNewBrowser->setChecked(true);
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(item->Stored.Picture.Link.LinkMarker, 3);
    EXPECT_EQ(Attribute(item->Stored.Picture.Link.LinkAttributes, "target"),
              QStringLiteral("_blank"));
}

TEST_F(PictureDialog, PresetDialogClampsAndStoresTheOptions) {
    TfrmKibDlgImageSizeSetup dialog;
    dialog.Load();
    EXPECT_EQ(dialog.cxseMediumWidth->value(), 640);
    EXPECT_TRUE(dialog.cxrbOnlyLonger->isChecked());
    // 7000 is over the limit of 6000, and the option stored below must hold the limited value.
    dialog.cxseSmallWidth->setValue(7000);
    // This default size also turns off the choice of when it applies, which is checked before
    // Store.
    dialog.cxcbDefaultSize->setCurrentIndex(3);
    EXPECT_FALSE(dialog.cxrbAlways->isEnabled());
    dialog.Store();
    int32_t value = 0;
    ASSERT_TRUE(dmOptions()->GetIntOption(QStringLiteral("SWidth"), value, 0));
    EXPECT_EQ(value, 6000);
    ASSERT_TRUE(dmOptions()->GetIntOption(QStringLiteral("DefInsertPicSize"), value, 0));
    EXPECT_EQ(value, 3);
}

}  // namespace
