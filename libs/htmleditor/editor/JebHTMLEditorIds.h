#pragma once

// Fixed identifiers of the HTML editor, each used wherever its marker is
// read or written: the converter, the photo queue and the views.

#include "JovContentMarkers.h"

namespace JebHTMLEditorIds {

inline constexpr const char* PictureHostId = JovContentMarkers::PictureHostId;
// Host part that stands for the start of a relative link inside a document.
inline constexpr char LinkHostId[] = "2B7E9D41C6A03F58E1D4B7093CA65F2E";
// Id of the hidden image put in front of every text before it is parsed.
inline constexpr char GuardElementId[] = "9F3A61C07D2B4E85A6C1E03B7F594D18";
// Marker in front of the text handed to the host's processing (digits only).
inline constexpr char HookMarkerId[] = "73019846205517389924061853072641";
inline constexpr char CaretMarkerId[] = "C41E8A2F6B9D03750E6A1FC2D8B34970";
inline constexpr char NewDocumentMarkerId[] = "5D82C0F37A1E49B6D30C8E15A7F26B94";
inline constexpr char MediaMarkerId[] = "E06B3D9A2C5F4187B9E2A40D6C13F75B";

inline constexpr char JebHttp[] = "jebhttp://";

}  // namespace JebHTMLEditorIds
