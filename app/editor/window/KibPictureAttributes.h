#pragma once

#include "JovArticlePictureRecords.h"

// The attributes a picture keeps after its properties dialog: every one with
// a value, and of those empty or "0" only the ones it had before, so that a
// deliberate "width" "0" survives while the dialog's blank additions go.
[[nodiscard]] TJovHTMLPropertiesArray KeepPictureAttributes(const TJovHTMLPropertiesArray& before,
                                                            const TJovHTMLPropertiesArray& after);
