#pragma once

// A picture on its way up: the file and the multipart body it goes into,
// made together so an upload opens in one place.

#include "JebMultiPartFormDataStream.h"
#include "VeyCBACommonIntf.h"

#include <QFile>

struct TVeyPictureUpload {
    explicit TVeyPictureUpload(const TVeyCBANewMediaObjectInfoRec& request, bool utf8 = true)
        : File(request.Media.LocalFile) {
        Body.SetUTF8(utf8);
    }
    QFile File;
    TJebMultiPartFormDataStream Body;
};
