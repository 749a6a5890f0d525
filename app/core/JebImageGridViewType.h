#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

enum TJebImageGridViewHorzImageType : uint8_t { forWidth = 0, forHorzImageCount = 1 };
enum TJebImageGridViewAddType : uint8_t { addImageList = 0, addStreamArray = 1 };

struct TJebIGVImageInfoRec {
    int32_t Id = 0;
    QString Caption;
    QString Description;
};

// Picture holds the bytes of an image file (the memory stream).
struct TJebIGVImagesRec {
    TJebIGVImageInfoRec Info;
    QByteArray Picture;
};
using TJebIGVImagesArray = QList<TJebIGVImagesRec>;
using TJebImageRectArray = QList<QRect>;

using TJebImageGridViewOnClickEvent = std::function<void(int32_t ImageId)>;
using TJebImagePreviewImageRequestEvent =
    std::function<void(int32_t ImageId, QByteArray& PreviewImage)>;
