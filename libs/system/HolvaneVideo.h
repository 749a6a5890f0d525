#pragma once

#include "HolvaneIntf.h"

// Turns a video page address, or pasted player HTML, into player HTML.
// Never raises: InputKind 0 tells that nothing usable was found.
void VideoToEmbedHtml(const QString& Text, int32_t DefaultHeight, int32_t DefaultWidth,
                      TKibValidateVideoResultRec& Result);
