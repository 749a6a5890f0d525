#pragma once

// The photo-effect plug-in contract: a shared library with the extension
// ".mtkx" that exports the C functions below (64-bit Linux, the platform's
// C calling convention). Every text is a zero-terminated UTF-16 string that
// the plug-in owns and keeps valid while it is loaded. Plug-ins built for
// Windows (PE files, stdcall) cannot be loaded.

#include <cstdint>

extern "C" {

// The contract a plug-in was built for; the host lists only plug-ins of its
// own version.
inline constexpr uint32_t kJebPluginContractVersion = 1;

// Function categories.
inline constexpr int32_t kJebPluginTextProducer = 0;
inline constexpr int32_t kJebPluginTextTransformer = 1;
inline constexpr int32_t kJebPluginEditorEffect = 2;
inline constexpr int32_t kJebPluginPhotoEffect = 3;

struct TBukPluginInfoRec {
    uint32_t ContractVersion;
    const char16_t* Description;
    const char16_t* Developer;
    const char16_t* WebSite;
    const char16_t* Version;
};

// One catalogue entry; a null Name ends the category.
struct TJebFunctionDescriptorRec {
    const char16_t* Name;  // the export that runs the function
    const char16_t* Caption;
    const char16_t* Hint;
    const char16_t* Icon;
    const char16_t* LargeIcon;
    uint8_t Flag1;
    uint8_t Flag2;
    const char16_t* GroupId;
    const char16_t* GroupCaption;
    const char16_t* GroupHint;
    const char16_t* GroupIcon;
    const char16_t* GroupLargeIcon;
    uint8_t Reserved;
};

struct TJebPluginPictureRec {
    const char16_t* FileName;
    int32_t Width;
    int32_t Height;
};

// The exports.
using TBukDescribePlugin = void (*)(TBukPluginInfoRec* info);
using TJebRegisterFunctionNames = void (*)(TJebFunctionDescriptorRec* entry, int32_t category,
                                           int32_t index);
// Category 0: no argument; category 1: the host's text.
using TJebTextProducer = const char16_t* (*)();
using TJebTextTransformer = const char16_t* (*)(const char16_t* text);
// Categories 2 and 3: writes the processed picture to a new file; an empty
// result name means nothing to apply.
using TJebPictureEffect = void (*)(TJebPluginPictureRec* result, const char16_t* fileName,
                                   int32_t width, int32_t height);
}
