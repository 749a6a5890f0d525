/*
 * Carries one feed read as plain value records: the request holds the address, and the result
 * holds the channel's own fields, its image and a list of item records.
 */
#pragma once

// Records of the RSS client.

#include "DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct TJebRSSCommentInfoRec {
    QString FeedURL;
};

struct TVeyRSSImageInfoRec {
    QString Title;
    QString Link;
    QString URL;
    QString Description;
};

struct TJebRSSCommentParamRec {
    QString Title;
    QString Description;
    QString Link;
    QString Author;
    // Starts as NoDateTime, so an item whose date nobody filled in still holds a defined value.
    TDateTime Date = NoDateTime;
    QString Category;
    QString Guid;
};
using TJebRSSCommentParamArray = QList<TJebRSSCommentParamRec>;

struct TJebRSSCommentsResultRec {
    QByteArray RawResponse;
    QString Title;
    QString Description;
    QString Link;
    TDateTime Date = NoDateTime;
    QString Generator;
    QString Language;
    int32_t TimeToLive = 0;  // minutes, as the feed gives them
    QString Copyright;
    QString Category;
    QString Guid;
    TVeyRSSImageInfoRec Image;
    TJebRSSCommentParamArray Items;
};
