#pragma once

#include "JovArticleTaskPropertiesIntf.h"
#include "LannixIntf.h"

struct ILannixOptions;

// The events of a selected item; the kind is the concrete item's.
template <class I>
class TJovArticleTaskItemOf : public TInterfacedObjectOf<I> {
public:
    void Apply() override {
        if (onApply_)
            onApply_(*this);
    }
    void Refresh() override {
        if (onRefresh_)
            onRefresh_(*this);
    }
    TJovArticleTaskItemEvent GetOnApply() override { return onApply_; }
    void SetOnApply(TJovArticleTaskItemEvent Event) override { onApply_ = std::move(Event); }
    TJovArticleTaskItemEvent GetOnRefresh() override { return onRefresh_; }
    void SetOnRefresh(TJovArticleTaskItemEvent Event) override { onRefresh_ = std::move(Event); }

private:
    TJovArticleTaskItemEvent onApply_;
    TJovArticleTaskItemEvent onRefresh_;
};

// The selected or inserted picture: its display size by the stored presets
// and its alignment, on a copy of its record.
class TJovArticleTaskPictureItem final : public TJovArticleTaskItemOf<IJovArticleTaskPictureItem> {
public:
    TJovArticleTaskPictureItem(const TJovArticlePictureRec& picture, ILannix& root);
    ~TJovArticleTaskPictureItem() override;

    int32_t GetItemKind() override { return kJovItemKindPicture; }
    void SetPresetSize(uint8_t Preset) override;
    void SetAlignment(uint8_t Code) override;
    TJovArticlePictureRec GetPicture() override { return picture_; }
    void SetPicture(const TJovArticlePictureRec& Picture) override { picture_ = Picture; }
    TJovPresetSizeInfoArray GetPresetSizes() override;
    uint8_t GetAlignment() override;
    uint8_t GetPresetIndex() override;

    // Preset kJovPresetNone takes the given size.
    void SetSize(uint8_t preset, int32_t height, int32_t width);
    // The default size of an inserted picture.
    void ApplyDefaultSize();

    // The size of a picture of natural height and width inside the preset.
    [[nodiscard]] static TJovPresetSizeRec Fit(int32_t presetHeight, int32_t presetWidth,
                                               int32_t naturalHeight, int32_t naturalWidth);

private:
    [[nodiscard]] int32_t ReadOption(const char* key, bool createMissing = false);
    void PresetLimits(uint8_t preset, int32_t& height, int32_t& width);
    void SetAttribute(const QString& name, const QString& value);

    IPtr<ILannixOptions> options_;
    TJovArticlePictureRec picture_;
};
