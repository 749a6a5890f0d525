#pragma once

// Every effect of the plug-in, in catalogue order, written once: the exports
// and the catalogue both expand this list.
//   PIMBREL_BOTH(suffix, caption, hint, group, opensGroup, call): the article
//     editor's Text_<suffix> and the photo window's Photo_<suffix>;
//   PIMBREL_EDITOR(suffix, caption, hint, icon, call): Text_<suffix> only.
// call sees the host's picture as input and editor, true for Text_.
#define PIMBREL_EFFECTS(PIMBREL_BOTH, PIMBREL_EDITOR)                                           \
    PIMBREL_BOTH(NoBorder, u"Cancel Border Effect", u"Cancel previously applied border effect", \
                 kBorder, true, ApplyBorder(TBorderKind::None, input, editor))                  \
    PIMBREL_BOTH(AddPhotoFrame, u"Photo Paper", u"Add photo paper effect", kBorder, false,      \
                 ApplyBorder(TBorderKind::PhotoFrame, input, editor))                           \
    PIMBREL_BOTH(AddInstantPhotoFrame, u"Instant Photo", u"Add instant photo effect", kBorder,  \
                 false, ApplyBorder(TBorderKind::InstantPhoto, input, editor))                  \
    PIMBREL_BOTH(AddReflection, u"Reflection", u"Apply reflection effect", kBorder, false,      \
                 ApplyBorder(TBorderKind::Reflection, input, editor))                           \
    PIMBREL_BOTH(AddShadow, u"Drop Shadow", u"Apply drop shadow effect", kBorder, false,        \
                 ApplyBorder(TBorderKind::Shadow, input, editor))                               \
    PIMBREL_BOTH(AddRoundCorners, u"Rounded Corners", u"Apply rounded corners effect", kBorder, \
                 false, ApplyBorder(TBorderKind::RoundCorners, input, editor))                  \
    PIMBREL_BOTH(AddPhotoBorder1px, u"1-Pixel Border", u"Add 1-pixel solid border", kBorder,    \
                 false, ApplyBorder(TBorderKind::Border1px, input, editor))                     \
    PIMBREL_BOTH(AddPhotoBorder3px, u"3-Pixel Border", u"Add 3-pixel solid border", kBorder,    \
                 false, ApplyBorder(TBorderKind::Border3px, input, editor))                     \
    PIMBREL_BOTH(GrayScale, u"Grayscale", u"Transform into grayscale effect", kFilter, true,    \
                 ApplyGrayScale(input))                                                         \
    PIMBREL_BOTH(Negative, u"Negative", u"Transform into negative film effect", kFilter, false, \
                 ApplyNegative(input))                                                          \
    PIMBREL_BOTH(AddWatermark, u"Watermark", u"Add watermark", kWatermark, true,                \
                 ApplyWatermark(input))                                                         \
    PIMBREL_EDITOR(RotateClockwise90, u"Clockwise", u"Rotate 90 degrees clockwise",             \
                   "RotateClockwise", ApplyRotation(input, true))                               \
    PIMBREL_EDITOR(RotateCounterClockwise90, u"Counter Clockwise",                              \
                   u"Rotate 90 degrees counter clockwise", "RotateCounterClockwise",            \
                   ApplyRotation(input, false))
