/*
 * Works out the display size and alignment of one picture on a private copy of its record. Size
 * limits come from the options fetched in the constructor, Fit scales the natural size to them,
 * and SetSize writes the result to the display fields and the HTML attributes together.
 * SetPresetSize and SetAlignment then call Apply, while ApplyDefaultSize leaves that to its
 * caller.
 */
#include "JovArticleTaskItems.h"

#include "LannixOptionsIntf.h"

#include <cmath>

namespace {

const QString kAlign = QStringLiteral("align");

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

TJovArticleTaskPictureItem::TJovArticleTaskPictureItem(const TJovArticlePictureRec& picture,
                                                       ILannix& root)
    : picture_(picture) {
    root.GetOptions(options_.put());
}

TJovArticleTaskPictureItem::~TJovArticleTaskPictureItem() = default;

int32_t TJovArticleTaskPictureItem::ReadOption(const char* key, bool createMissing) {
    int32_t value = 0;
    // Without options every value reads as 0, size limits included.
    if (!options_)
        return value;
    TJovExecResultRec result;
    options_->ReadInteger(QString::fromLatin1(key), value, result, createMissing);
    return value;
}

TJovPresetSizeRec TJovArticleTaskPictureItem::Fit(int32_t presetHeight, int32_t presetWidth,
                                                  int32_t naturalHeight, int32_t naturalWidth) {
    // Without a natural size there is nothing to scale and the division below would fail, so the
    // limits come back with 0 percent.
    if (naturalHeight <= 0 || naturalWidth <= 0)
        return {presetHeight, 0, presetWidth, 0};
    // The smaller ratio wins, so both sides stay within the limits. A picture 600 high and 800
    // wide under limits of 300 by 300 has ratios 0.5 and 0.375; it becomes 225 high and 300 wide,
    // at 38 percent.
    const double byHeight = static_cast<double>(presetHeight) / naturalHeight;
    // A square picture is fitted by the height alone.
    const double ratio = naturalWidth == naturalHeight
                             ? byHeight
                             : std::min(byHeight, static_cast<double>(presetWidth) / naturalWidth);
    const int32_t percent = RoundHalfEven(ratio * 100);
    return {RoundHalfEven(ratio * naturalHeight), percent, RoundHalfEven(ratio * naturalWidth),
            percent};
}

// The preset code is the row index, so the table must keep the order of the codes. A code above
// kJovPresetLarge leaves both outputs untouched, which is why callers set them to 0 first.
void TJovArticleTaskPictureItem::PresetLimits(uint8_t preset, int32_t& height, int32_t& width) {
    static constexpr const char* keys[3][2] = {
        {"SHeight", "SWidth"}, {"MHeight", "MWidth"}, {"LHeight", "LWidth"}};
    if (preset > kJovPresetLarge)
        return;
    height = ReadOption(keys[preset][0]);
    width = ReadOption(keys[preset][1]);
}

// Changes the first attribute of that exact name or appends a new one, so repeated calls add no
// duplicates.
void TJovArticleTaskPictureItem::SetAttribute(const QString& name, const QString& value) {
    for (TJovHTMLPropertyRec& attribute : picture_.Picture.HTMLAttributes) {
        if (attribute.Name == name) {
            attribute.Value = value;
            return;
        }
    }
    picture_.Picture.HTMLAttributes.append(TJovHTMLPropertyRec{name, value});
}

// Height and width count only for kJovPresetNone; the other presets work out their own, so callers
// pass -1.
void TJovArticleTaskPictureItem::SetSize(uint8_t preset, int32_t height, int32_t width) {
    TJovPictureInfoRec& info = picture_.Picture;
    if (preset == kJovPresetNone) {
        info.DisplayHeight = height;
        info.DisplayWidth = width;
    } else if (preset == kJovPresetOriginal) {
        info.DisplayHeight = info.Height;
        info.DisplayWidth = info.Width;
    } else {
        int32_t limitHeight = 0;
        int32_t limitWidth = 0;
        PresetLimits(preset, limitHeight, limitWidth);
        const TJovPresetSizeRec size = Fit(limitHeight, limitWidth, info.Height, info.Width);
        info.DisplayHeight = size.Height;
        info.DisplayWidth = size.Width;
    }
    // The attributes repeat the display fields as text and must change with them.
    SetAttribute(QStringLiteral("height"), QString::number(info.DisplayHeight));
    SetAttribute(QStringLiteral("width"), QString::number(info.DisplayWidth));
}

void TJovArticleTaskPictureItem::SetPresetSize(uint8_t Preset) {
    SetSize(Preset, -1, -1);
    Apply();
}

void TJovArticleTaskPictureItem::ApplyDefaultSize() {
    const TJovPictureInfoRec& info = picture_.Picture;
    if (info.Height <= 0 || info.Width <= 0)
        return;
    uint8_t preset = static_cast<uint8_t>(ReadOption("DefInsertPicSize") & 0xFF);
    int32_t limitHeight = 0;
    int32_t limitWidth = 0;
    PresetLimits(preset, limitHeight, limitWidth);
    // With this option on, a picture below the limit keeps its own size instead of being enlarged.
    // Only the longer side is compared, the width for a square: 200 wide and 100 high under a
    // width limit of 300 stays as it is.
    const bool keepSmall = (ReadOption("DefInsertCondition", true) & 0xFF) != 0;
    if (preset != kJovPresetOriginal && keepSmall) {
        const bool portrait = info.Width < info.Height;
        if ((portrait && info.Height < limitHeight) || (!portrait && info.Width < limitWidth))
            preset = kJovPresetOriginal;
    }
    SetSize(preset, -1, -1);
}

TJovPresetSizeInfoArray TJovArticleTaskPictureItem::GetPresetSizes() {
    const TJovPictureInfoRec& info = picture_.Picture;
    TJovPresetSizeInfoArray presets;
    if (info.Height < 1 || info.Width < 1)
        return presets;
    for (uint8_t preset = kJovPresetSmall; preset <= kJovPresetLarge; ++preset) {
        int32_t limitHeight = 0;
        int32_t limitWidth = 0;
        PresetLimits(preset, limitHeight, limitWidth);
        presets.append(
            TJovPresetSizeInfoRec{preset, Fit(limitHeight, limitWidth, info.Height, info.Width)});
    }
    presets.append(TJovPresetSizeInfoRec{kJovPresetOriginal, {info.Height, 100, info.Width, 100}});
    return presets;
}

uint8_t TJovArticleTaskPictureItem::GetPresetIndex() {
    const TJovPictureInfoRec& info = picture_.Picture;
    // Both sides must match exactly. The first match wins, so a preset that happens to equal the
    // original size is reported before kJovPresetOriginal.
    for (const TJovPresetSizeInfoRec& preset : GetPresetSizes()) {
        if (preset.Size.Height == info.DisplayHeight && preset.Size.Width == info.DisplayWidth)
            return preset.Preset;
    }
    return kJovPresetNone;
}

void TJovArticleTaskPictureItem::SetAlignment(uint8_t Code) {
    auto& attributes = picture_.Picture.HTMLAttributes;
    // Adds no attribute where there is none, because GetAlignment already reads that as bottom.
    if (Code == kJovAlignBottom) {
        for (TJovHTMLPropertyRec& attribute : attributes) {
            if (attribute.Name == kAlign)
                attribute.Value.clear();
        }
    } else if (Code == kJovAlignLeft || Code == kJovAlignRight) {
        SetAttribute(kAlign,
                     Code == kJovAlignLeft ? QStringLiteral("left") : QStringLiteral("right"));
    } else {
        SetAttribute(kAlign, QString());
    }
    Apply();
}

uint8_t TJovArticleTaskPictureItem::GetAlignment() {
    for (const TJovHTMLPropertyRec& attribute : picture_.Picture.HTMLAttributes) {
        // The first align attribute decides; later ones are not looked at.
        if (attribute.Name != kAlign)
            continue;
        if (attribute.Value == u"bottom")
            return kJovAlignBottom;
        if (attribute.Value == u"left")
            return kJovAlignLeft;
        if (attribute.Value == u"right")
            return kJovAlignRight;
        return kJovAlignOther;
    }
    return kJovAlignBottom;
}
