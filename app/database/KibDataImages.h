#pragma once

#include "Interfaces.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QIODevice;
class QLabel;
class QToolButton;
class QWidget;
struct IHarrowinIntf;

// A list of pictures of one size. Pictures added in another size are scaled
// to it. Listeners hear of a change once per outermost update. Pictures of a
// source are made when first asked for: most of them are never shown.
class TcxImageList {
public:
    TcxImageList(QString name, QSize size);

    [[nodiscard]] const QString& Name() const { return name_; }
    [[nodiscard]] QSize Size() const { return size_; }
    [[nodiscard]] int Count() const { return static_cast<int>(images_.size()); }
    // A null image outside the list.
    [[nodiscard]] QImage Image(int index) const;

    int Add(const QImage& image);  // the new index
    bool Replace(int index, const QImage& image);
    // Appends count places whose pictures make(n) gives on first use; one change.
    void AddSource(int count, std::function<QImage(int)> make);

    void BeginUpdate();
    void EndUpdate();
    [[nodiscard]] bool Updating() const { return updateCount_ > 0; }
    std::function<void()> OnChange;

private:
    void Changed();
    [[nodiscard]] QImage Fitted(const QImage& image) const;

    struct TSource {
        int First = 0;  // the list index of make(0)
        std::function<QImage(int)> Make;
    };

    QString name_;
    QSize size_;
    mutable QList<QImage> images_;
    mutable std::vector<bool> pending_;  // by index: its source has not made it yet
    std::vector<TSource> sources_;
    int updateCount_ = 0;
    bool changedInUpdate_ = false;
};

// The program's shared image lists, the conversions between them and PNG
// images, bitmaps, picture controls and streams, and the pictures of the
// image library. UI thread only. Every conversion does nothing when its
// target is not given; an index outside the list gives a transparent picture.
class TdmImages {
public:
    TdmImages();
    ~TdmImages();
    TdmImages(const TdmImages&) = delete;
    TdmImages& operator=(const TdmImages&) = delete;

    TcxImageList cximgl32x32{QStringLiteral("cximgl32x32"), {32, 32}};
    TcxImageList cximgl16x16{QStringLiteral("cximgl16x16"), {16, 16}};
    TcxImageList cximgl12x12{QStringLiteral("cximgl12x12"), {16, 16}};
    TcxImageList cximgl50x50{QStringLiteral("cximgl50x50"), {50, 50}};
    TcxImageList cximglAppIcon24x24{QStringLiteral("cximglAppIcon24x24"), {24, 24}};
    TcxImageList cximglAppKey{QStringLiteral("cximglAppKey"), {184, 66}};
    TcxImageList cximgl20x20{QStringLiteral("cximgl20x20"), {24, 24}};

    void GetPng32(int index, QImage* png) const;
    void GetPng16(int index, QImage* png) const;
    void GetPng50(int index, QImage* png) const;
    void GetBitmap16(int index, QImage* bitmap) const;
    void GetBitmap12(int index, QImage* bitmap) const;  // drawn at 12 by 12
    void GetBitmap32(int index, QImage* bitmap) const;
    void GetBitmap50(int index, QImage* bitmap) const;
    // Image n of the 16 list, with white as its transparent colour.
    void GetAlphaBitmap16(int index, QImage* bitmap) const;
    void AssignPng16ToImage(int index, QLabel* image) const;
    void AssignPng32ToImage(int index, QLabel* image) const;
    // Kind 0: the application-key pictures; kind 2: the 20-pixel list.
    void AssignIconToImage(int listKind, int index, QLabel* image) const;
    // Raises when the file cannot be written.
    void SavePng50ToFile(int index, const QString& fileName) const;
    void GetBitmap50Stream(int index, QIODevice* stream) const;

    // Index below 0 appends and gives the new index; otherwise replaces image
    // n and gives n. -1, with the list unchanged, for a missing or empty
    // stream, a stream that holds no picture, or an index past the end.
    int AddPngStreamTo16(QIODevice* stream, int index);
    int AddPngStreamTo32(QIODevice* stream, int index);
    int AddPngStreamTo50(QIODevice* stream, int index);
    static int AddPngStreamToList(TcxImageList& list, QIODevice* stream, int index);
    void DoNothing16(QImage*) const {}

    // Pictures of the image library; nothing while it is not loaded.
    void GetProgressAnimation(QIODevice* stream) const;
    void GetCalendarBackground(QImage* bitmap) const;
    void GetPicturePair(QIODevice* stream1, QIODevice* stream2) const;
    // The 16 list's picture of a micro-blog service: the image library's icon
    // of the id, added to the list on first use and registered with the
    // application module's provider images; the generic service picture for
    // an id the library does not know.
    [[nodiscard]] int MicroBlogProviderImage(int32_t providerId);

    // The progress animation, read from the library on first use.
    [[nodiscard]] const QByteArray& ProgressAnimation() const;

private:
    void FillList(TcxImageList& list, int count, std::function<bool(int, QImage&)> picture,
                  std::function<bool(int, QIODevice*)> stream);

    IPtr<IHarrowinIntf> images_;
    QHash<int32_t, int> providerImages_;
    mutable QByteArray progressAnimation_;
    mutable bool progressRead_ = false;
};

[[nodiscard]] TdmImages* dmImages();
void SetdmImages(std::unique_ptr<TdmImages> module);

// Ribbon items. A bar item is a tool button; it is a large button when it
// shows its text under the picture, and then takes the large picture too. A
// sub-item is a menu action and keeps both pictures. The pictures come from
// the 16 and 32 lists of the images module.
void SetBarItemImages(QToolButton* item, int smallIndex, int largeIndex);
void SetSubItemImages(QAction* item, int smallIndex, int largeIndex);
// A command's pictures on every bar button of the ribbon that shows it, or on
// the command itself when it is on no bar (a menu item).
void SetRibbonCommandImages(const QWidget& ribbon, QAction* command, int smallIndex,
                            int largeIndex);
