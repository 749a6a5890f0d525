// The factory export of Harrowin.so.
#include "Export.h"
#include "HarrowinEmoticons.h"
#include "HarrowinImages.h"
#include "HarrowinIntf.h"
#include "HarrowinLargeImages.h"
#include "HarrowinLog.h"
#include "HarrowinSmallImages.h"

#include <QIODevice>
#include <QImage>

namespace {

// True only when the whole of bytes went into the stream. Callers pass the empty result of an
// unknown picture straight in and it comes out as false, as do a null stream, a failed open and a
// short write.
bool Put(QIODevice* stream, const QByteArray& bytes) {
    if (!stream || bytes.isEmpty())
        return false;
    if (!stream->isOpen() && !stream->open(QIODevice::ReadWrite))
        return false;
    return stream->write(bytes) == bytes.size();
}

// In the format a PNG of it reads back as, so the program sees the same
// pixels either way.
bool Take(const QImage& image, QImage& picture) {
    // On failure picture keeps what the caller had in it.
    if (image.isNull())
        return false;
    picture = image.convertToFormat(QImage::Format_ARGB32);
    return true;
}

// Pictures are drawn on each request: they are small, and the library keeps
// no state between calls of different threads.
class THarrowin : public TInterfacedObjectOf<IHarrowinIntf> {
public:
    // Replaces whatever the caller's array held. The number in front is ignored, here and in the
    // other emoticon calls.
    void GetSecondEmoticons(int32_t, THarrowinEmoticonArray& Entries) override {
        Entries = HarrowinEmoticons::Entries(HarrowinEmoticons::TGroup::Weather);
    }
    // Entry becomes nil when nothing matches, so an old value in it does not survive a failed
    // lookup.
    bool GetSecondEmoticon(int32_t, const QString& Name, IPtr<IHarrowinEmoticon>& Entry) override {
        Entry = HarrowinEmoticons::Find(HarrowinEmoticons::TGroup::Weather, Name);
        return bool(Entry);
    }
    void GetBuiltInEmoticons(int32_t, THarrowinEmoticonArray& Entries) override {
        Entries = HarrowinEmoticons::Entries(HarrowinEmoticons::TGroup::Moods);
    }
    bool GetBuiltInEmoticon(int32_t, const QString& Name, IPtr<IHarrowinEmoticon>& Entry) override {
        Entry = HarrowinEmoticons::Find(HarrowinEmoticons::TGroup::Moods, Name);
        return bool(Entry);
    }

    // An unknown number returns before Info is touched. With a known one the name and text are set
    // first, so they are filled in even if writing to Info.Stream then fails.
    bool GetImageInfo(int32_t Number, TVeyGetImageInfoRec& Info) override {
        const QByteArray bytes = HarrowinImages::ResourcePng(Number);
        if (bytes.isEmpty())
            return false;
        Info.FileName = HarrowinImages::ResourceFileName(Number);
        Info.Text = HarrowinImages::ResourceText(Number);
        return Put(Info.Stream, bytes);
    }
    // Same drawing as GetSplashPicture, which skips the PNG step.
    void GetSplashImage(QIODevice* Stream) override { Put(Stream, HarrowinImages::SplashPng()); }
    void GetAboutLeftImage(QIODevice* Stream) override {
        Put(Stream, HarrowinImages::AboutLeftPng());
    }
    void GetAboutRightImage(QIODevice* Stream) override {
        Put(Stream, HarrowinImages::AboutRightPng());
    }
    // Takes the same numbers as GetImageInfo but gives no name or text.
    bool GetResourceStream(int32_t Number, QIODevice* Stream) override {
        return Put(Stream, HarrowinImages::ResourcePng(Number));
    }
    void GetBusyAnimation(QIODevice* Stream) override { Put(Stream, HarrowinImages::BusyGif()); }
    void GetProgressAnimation(QIODevice* Stream) override {
        Put(Stream, HarrowinImages::ProgressGif());
    }
    void GetIntroTagImage(QIODevice* Stream) override {
        Put(Stream, HarrowinImages::IntroTagPng());
    }
    // Only kinds 0 and 1 have a picture; others leave Info alone. Kind 1 gets the file name
    // Picture1.png and the text Picture 1.
    bool GetPicture(int32_t Kind, TVeyGetImageInfoRec& Info) override {
        const QByteArray bytes = HarrowinImages::AccountPicturePng(Kind);
        if (bytes.isEmpty())
            return false;
        Info.FileName = QStringLiteral("Picture%1.png").arg(Kind);
        Info.Text = QStringLiteral("Picture %1").arg(Kind);
        return Put(Info.Stream, bytes);
    }
    void GetCalendarBackground(QIODevice* Stream) override {
        Put(Stream, HarrowinImages::CalendarBackgroundPng());
    }
    int32_t GetSmallImageCount() override { return HarrowinSmallImages::Count(); }
    // A null image becomes empty bytes in Png and then false in Put; the service icons and large
    // images report failure the same way.
    bool GetSmallImage(int32_t Index, QIODevice* Stream) override {
        return Put(Stream, HarrowinImages::Png(HarrowinSmallImages::Image(Index)));
    }
    bool GetMicroBlogServiceIcon(int32_t ServiceId, QIODevice* Stream) override {
        return Put(Stream, HarrowinImages::Png(HarrowinSmallImages::ServiceIcon(ServiceId)));
    }
    int32_t GetLargeImageCount() override { return HarrowinLargeImages::Count(); }
    bool GetLargeImage(int32_t Index, QIODevice* Stream) override {
        return Put(Stream, HarrowinImages::Png(HarrowinLargeImages::Image(Index)));
    }
    bool GetSplashPicture(QImage& Picture) override {
        return Take(HarrowinImages::SplashImage(), Picture);
    }
    // Hands over pixels instead of PNG bytes, which spares both sides the encoding and decoding.
    bool GetSmallPicture(int32_t Index, QImage& Picture) override {
        return Take(HarrowinSmallImages::Image(Index), Picture);
    }
    bool GetLargePicture(int32_t Index, QImage& Picture) override {
        return Take(HarrowinLargeImages::Image(Index), Picture);
    }
};

}  // namespace

// The object is made inside the lambda, so nothing is built before HandOut has control.
TARNWICK_EXPORT void GetImageRes(IInterface** result) {
    HandOut<IHarrowinIntf>(
        result, "GetImageRes", [] { return MakeInterfaced<THarrowin>(); }, &lcHarrowin);
}
