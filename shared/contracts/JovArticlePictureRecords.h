/*
 * Nests the data of one picture: the article record wraps the picture info, which holds its
 * hyperlink, and picture and link each carry their own list of HTML name and value pairs.
 */
#pragma once

// The picture record that article tasks and the article manager exchange.

#include <QList>
#include <QString>
#include <cstdint>

struct TJovHTMLPropertyRec {
    QString Name;
    QString Value;
};
using TJovHTMLPropertiesArray = QList<TJovHTMLPropertyRec>;

inline constexpr uint8_t kJovNoLink = 255;

struct TJovHyperlinkInfoRec {
    uint8_t LinkKind = 0;
    uint8_t HasLink = 0;
    uint8_t LinkMarker = kJovNoLink;
    uint8_t Reserved = 0;
    QString LinkText;
    QString LinkText2;
    TJovHTMLPropertiesArray LinkAttributes;
};

// Picture kinds.
inline constexpr uint8_t kJovPictureVideoPlayer = 0;
// The kinds skip 1, 3 and 6, so the values cannot be derived by counting the names.
inline constexpr uint8_t kJovPictureWeb = 2;
inline constexpr uint8_t kJovPictureLocalFile = 4;
inline constexpr uint8_t kJovPictureEmoticon = 5;
inline constexpr uint8_t kJovPictureLocalMissing = 7;

struct TJovPictureInfoRec {
    int32_t PhotoId = 0;
    QString Name;
    QString Digest;
    QString LocalFile;
    QString Source;
    // The default 0 equals kJovPictureVideoPlayer, so code that fills a record for another kind
    // must set this field.
    uint8_t PictureKind = 0;
    uint8_t SecondByte = 0;
    int32_t DisplayHeight = 0;
    int32_t DisplayWidth = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    TJovHyperlinkInfoRec Link;
    TJovHTMLPropertiesArray HTMLAttributes;
    QString Description;
};

struct TJovArticlePictureRec {
    int32_t ItemId = 0;
    int32_t ItemFlag = 0;
    TJovPictureInfoRec Picture;
};
