#pragma once

// The image-resource library: built-in pictures by number, the splash and
// about pictures, the animations and the emoticon groups. Every operation
// writes into a stream that the caller created and owns; PNG unless stated.
// The order of the operations is the binary contract with the library.

#include "Interfaces.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QIODevice;
class QImage;

// One built-in picture with the file name it is saved under.
struct TVeyGetImageInfoRec {
    QString FileName;
    QString Text;
    QIODevice* Stream = nullptr;
};

// Any thread: it only reads its built-in tables; no events. A number it does not know leaves the
// stream empty (false where the operation answers).
//
// One emoticon of a group.
struct IHarrowinEmoticon : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{5B0E3C61-7D2A-4B8E-9A51-3C8E2F6D1A47}");

    virtual void GetPicture(QIODevice* Stream) = 0;
    virtual void GetSecondPicture(QIODevice* Stream) = 0;
    virtual int32_t GetId() = 0;
    virtual QString GetTagText() = 0;
    virtual QStringList GetNames() = 0;
    virtual QString GetFileName() = 0;
    virtual QString GetShortcut() = 0;
    virtual QString GetFurtherText() = 0;
    virtual void Reserved() {}
    virtual int32_t GetValue1() = 0;
    virtual int32_t GetValue2() = 0;

protected:
    ~IHarrowinEmoticon() = default;
};
using THarrowinEmoticonArray = QList<IPtr<IHarrowinEmoticon>>;

// Picture numbers of GetResourceStream and GetImageInfo beyond the shared
// ones 0 to 8.
inline constexpr int32_t kHarrowinUpgradeHeader = 101;   // 48 x 48, a journal with an arrow
inline constexpr int32_t kHarrowinWarningIcon = 110;     // 32 x 32
inline constexpr int32_t kHarrowinOpenLockIcon = 111;    // 32 x 32, "anyone can open"
inline constexpr int32_t kHarrowinClosedLockIcon = 112;  // 32 x 32
inline constexpr int32_t kHarrowinInfoIcon = 113;        // 16 x 16
inline constexpr int32_t kHarrowinSuccessIcon = 114;     // 32 x 32
// The job list's status pictures, 16 x 16, at their image-list indexes.
inline constexpr int32_t kHarrowinJobRunningIcon = 53;
inline constexpr int32_t kHarrowinJobSuccessIcon = 79;
inline constexpr int32_t kHarrowinJobFailIcon = 80;
inline constexpr int32_t kHarrowinJobPendingIcon = 88;
inline constexpr int32_t kHarrowinJobScheduledIcon = 98;
inline constexpr int32_t kHarrowinJobAbortedIcon = 99;
inline constexpr int32_t kHarrowinJobAbortingIcon = 145;
// The small picture of a micro-blog service the library has no icon for.
inline constexpr int32_t kHarrowinGenericServiceIcon = 13;

struct IHarrowinIntf : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{9AD315F4-EAE4-4419-BB4C-F94991A75DFD}");

    virtual void GetSecondEmoticons(int32_t Reserved, THarrowinEmoticonArray& Entries) = 0;
    virtual bool GetSecondEmoticon(int32_t Reserved, const QString& Name,
                                   IPtr<IHarrowinEmoticon>& Entry) = 0;
    virtual void GetBuiltInEmoticons(int32_t Reserved, THarrowinEmoticonArray& Entries) = 0;
    virtual bool GetBuiltInEmoticon(int32_t Reserved, const QString& Name,
                                    IPtr<IHarrowinEmoticon>& Entry) = 0;
    // False for a number the library does not have; the stream stays as it was.
    virtual bool GetImageInfo(int32_t Number, TVeyGetImageInfoRec& Info) = 0;
    virtual void GetSplashImage(QIODevice* Stream) = 0;      // 399 x 314
    virtual void GetAboutLeftImage(QIODevice* Stream) = 0;   // 64 high
    virtual void GetAboutRightImage(QIODevice* Stream) = 0;  // 64 high
    virtual bool GetResourceStream(int32_t Number, QIODevice* Stream) = 0;
    virtual void GetBusyAnimation(QIODevice* Stream) = 0;      // animated GIF
    virtual void GetProgressAnimation(QIODevice* Stream) = 0;  // animated GIF
    virtual void GetIntroTagImage(QIODevice* Stream) = 0;
    // Kinds 0 and 1: the two account pictures; kind 1 is also the test
    // picture of the API tester.
    virtual bool GetPicture(int32_t Kind, TVeyGetImageInfoRec& Info) = 0;
    virtual void GetCalendarBackground(QIODevice* Stream) = 0;
    // The program's small pictures (16 x 16) by their place in its image
    // list, 0 to GetSmallImageCount() - 1; false past the end.
    virtual int32_t GetSmallImageCount() { return 0; }
    virtual bool GetSmallImage(int32_t, QIODevice*) { return false; }
    // A micro-blog service's 16 x 16 icon by its service id; false for a
    // service the library does not know.
    virtual bool GetMicroBlogServiceIcon(int32_t, QIODevice*) { return false; }
    // The program's large pictures (32 x 32) by their place in its image
    // list, 0 to GetLargeImageCount() - 1; false past the end.
    virtual int32_t GetLargeImageCount() { return 0; }
    virtual bool GetLargeImage(int32_t, QIODevice*) { return false; }
    // The small and large pictures as images, with no PNG between the
    // library and the program; false past the end, the image unchanged.
    virtual bool GetSmallPicture(int32_t, QImage&) { return false; }
    // The splash picture as an image, false when there is none.
    virtual bool GetSplashPicture(QImage&) { return false; }
    virtual bool GetLargePicture(int32_t, QImage&) { return false; }

protected:
    ~IHarrowinIntf() = default;
};
