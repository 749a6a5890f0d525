// A small plug-in for the plug-in manager's tests: two text functions, one
// catalogue entry without an export, and one editor effect.

#include "JebPluginIntf.h"

#include <string>

// C linkage keeps each function's symbol equal to the plain name written here, and default
// visibility keeps it exported even in a build that hides symbols.
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Keeps Text_Upper's result alive after the return, because the caller receives only a pointer
// into it; the next call overwrites it.
std::u16string lastText;

}  // namespace

#ifndef TEST_PLUGIN_NO_DESCRIBE
PLUGIN_EXPORT void DescribePlugin(TBukPluginInfoRec* info) {
    info->ContractVersion = kJebPluginContractVersion;
    info->Description = u"Test effects";
    info->Developer = u"Tarnwick tests";
    info->WebSite = u"http://127.0.0.1/";
    info->Version = u"1.0";
}
#endif

// Answers one entry per call. The index counts within the category, so producer index 1 is
// Text_NotExported and transformer index 0 is Text_Upper. An index past the last match leaves the
// entry untouched, which is the only sign that the category has ended.
PLUGIN_EXPORT void RegisterFunctionNames(TJebFunctionDescriptorRec* entry, int32_t category,
                                         int32_t index) {
    struct Item {
        int32_t category;
        const char16_t* name;
        const char16_t* caption;
    };
    static const Item items[] = {
        {kJebPluginTextProducer, u"Text_Hello", u"Hello"},
        {kJebPluginTextProducer, u"Text_NotExported", u"Missing"},
        {kJebPluginTextTransformer, u"Text_Upper", u"Upper case"},
        {kJebPluginEditorEffect, u"Photo_Frame", u"Frame"},
#ifdef TEST_PLUGIN_PHOTO_EFFECTS
        {kJebPluginPhotoEffect, u"Photo_Mirror", u"Mirror"},
        {kJebPluginPhotoEffect, u"Photo_Invert", u"Invert"},
        {kJebPluginPhotoEffect, u"Photo_Nothing", u"Nothing"},
#endif
    };
    int32_t seen = 0;
    for (const Item& item : items) {
        if (item.category != category)
            continue;
        // The comparison uses the old value, so inside this branch seen is already index + 1.
        if (seen++ == index) {
            entry->Name = item.name;
            entry->Caption = item.caption;
            entry->GroupId = u"test";
#ifdef TEST_PLUGIN_PHOTO_EFFECTS
            // Two effects share a group; the third stands alone.
            if (category == kJebPluginPhotoEffect) {
                // Index 0 and 1 get the group "tone" and index 2 gets an empty group. The two
                // members give different captions for the one group.
                entry->GroupId = seen == 3 ? u"" : u"tone";
                entry->GroupCaption = seen == 1 ? u"Tone" : u"Other tone";
            }
#endif
            return;
        }
    }
}

PLUGIN_EXPORT const char16_t* Text_Hello() {
    return u"Hello from the plug-in";
}

// Changes only a to z and passes all else through. The text must be non-null and end in a zero
// unit.
PLUGIN_EXPORT const char16_t* Text_Upper(const char16_t* text) {
    lastText.clear();
    for (const char16_t* c = text; *c; ++c)
        lastText += (*c >= u'a' && *c <= u'z') ? char16_t(*c - 32) : *c;
    return lastText.c_str();
}

// Only names a result, writing no file: a.png at 100 by 50 is reported as a.png.framed.png at 120
// by 70.
PLUGIN_EXPORT void Photo_Frame(TJebPluginPictureRec* result, const char16_t* fileName,
                               int32_t width, int32_t height) {
    static std::u16string out;
    out = std::u16string(fileName) + u".framed.png";
    result->FileName = out.c_str();
    result->Width = width + 20;
    result->Height = height + 20;
}

#ifdef TEST_PLUGIN_PHOTO_EFFECTS
#include <QImage>
#include <QString>

namespace {

std::u16string photoOut;

// Appends the suffix to the whole input name, so a.jpg gives a.jpg.mirror.png beside the input.
void Transformed(TJebPluginPictureRec* result, const char16_t* fileName, bool mirror) {
    const QString input = QString::fromUtf16(fileName);
    QImage image(input);
    if (mirror)
        image = image.mirrored(true, false);
    else
        image.invertPixels();
    const QString output =
        input + (mirror ? QStringLiteral(".mirror.png") : QStringLiteral(".invert.png"));
    image.save(output, "PNG");
    photoOut = output.toStdU16String();
    result->FileName = photoOut.c_str();
    result->Width = image.width();
    result->Height = image.height();
}

}  // namespace

PLUGIN_EXPORT void Photo_Mirror(TJebPluginPictureRec* result, const char16_t* fileName, int32_t,
                                int32_t) {
    Transformed(result, fileName, true);
}

PLUGIN_EXPORT void Photo_Invert(TJebPluginPictureRec* result, const char16_t* fileName, int32_t,
                                int32_t) {
    Transformed(result, fileName, false);
}

// Reports a name of two spaces and leaves both sizes as the caller set them.
PLUGIN_EXPORT void Photo_Nothing(TJebPluginPictureRec* result, const char16_t*, int32_t, int32_t) {
    result->FileName = u"  ";
}
#endif
