#include "KibDataImages.h"

#include "CoreLog.h"
#include "Exception.h"
#include "HarrowinIntf.h"
#include "KibLibraryGetters.h"
#include "dmApplicationMain.h"

#include <algorithm>

#include <QAction>
#include <QBuffer>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

std::unique_ptr<TdmImages> gImages;

QImage Transparent(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Image n of a list drawn into a transparent picture of the given size.
QImage Drawn(const TcxImageList& list, int index, QSize size) {
    QImage target = Transparent(size);
    const QImage source = list.Image(index);
    if (source.isNull())
        return target;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), source);
    return target;
}

void ShowInLabel(const TcxImageList& list, int index, QLabel* label) {
    if (!label)
        return;
    label->setPixmap(QPixmap::fromImage(Drawn(list, index, list.Size())));
}

// The pictures that explain the micro-blog application key: the default and
// the own key, with English and with Chinese screens.
QImage AppKeyPicture(const QString& title, const QString& detail, const QColor& colour) {
    QImage image = Transparent({184, 66});
    if (!qGuiApp)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 183, 65), 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(8, 6, 168, 26), Qt::AlignLeft | Qt::AlignVCenter, title);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(8, 34, 168, 26), Qt::AlignLeft | Qt::AlignVCenter, detail);
    return image;
}

void AddAppKeyPictures(TcxImageList& list) {
    list.AddSource(4, [](int index) {
        const QColor standard(0x3b, 0x78, 0xc4);
        const QColor own(0x4a, 0x9a, 0x4e);
        switch (index) {
            case 0:
                return AppKeyPicture(QStringLiteral("Default App Key"),
                                     QStringLiteral("Shared key"), standard);
            case 1:
                return AppKeyPicture(QStringLiteral("Own App Key"),
                                     QStringLiteral("Key and secret"), own);
            case 2:
                return AppKeyPicture(QStringLiteral("默认应用密钥"), QStringLiteral("共享密钥"),
                                     standard);
            default:
                return AppKeyPicture(QStringLiteral("自有应用密钥"), QStringLiteral("密钥和密码"),
                                     own);
        }
    });
}

QImage ReadPicture(QIODevice* stream) {
    if (!stream || !stream->isOpen() || stream->size() == 0)
        return {};
    if (!stream->seek(0))
        return {};
    QImage image;
    image.loadFromData(stream->readAll());
    return image;
}

QIcon ListIcon(const TcxImageList& list, int index) {
    QIcon icon;
    const QImage image = list.Image(index);
    if (!image.isNull())
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

}  // namespace

// TcxImageList

TcxImageList::TcxImageList(QString name, QSize size) : name_(std::move(name)), size_(size) {}

QImage TcxImageList::Fitted(const QImage& image) const {
    return image.size() == size_
               ? image
               : image.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage TcxImageList::Image(int index) const {
    if (index < 0 || index >= Count())
        return {};
    if (pending_[index]) {
        // Sources are in index order; the last one starting at or before index made it.
        const auto source = std::find_if(sources_.rbegin(), sources_.rend(),
                                         [index](const TSource& s) { return s.First <= index; });
        images_[index] = Fitted(source->Make(index - source->First));
        pending_[index] = false;
    }
    return images_[index];
}

int TcxImageList::Add(const QImage& image) {
    images_.append(Fitted(image));
    pending_.push_back(false);
    Changed();
    return Count() - 1;
}

bool TcxImageList::Replace(int index, const QImage& image) {
    if (index < 0 || index >= Count())
        return false;
    images_[index] = Fitted(image);
    pending_[index] = false;
    Changed();
    return true;
}

void TcxImageList::AddSource(int count, std::function<QImage(int)> make) {
    if (count <= 0 || !make)
        return;
    sources_.push_back({Count(), std::move(make)});
    images_.resize(images_.size() + count);
    pending_.resize(pending_.size() + count, true);
    Changed();
}

void TcxImageList::BeginUpdate() {
    ++updateCount_;
}

void TcxImageList::EndUpdate() {
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    if (std::exchange(changedInUpdate_, false) && OnChange)
        OnChange();
}

void TcxImageList::Changed() {
    if (updateCount_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    if (OnChange)
        OnChange();
}

// TdmImages

TdmImages::TdmImages() {
    AddAppKeyPictures(cximglAppKey);
    try {
        GetImageRes(images_);
    } catch (const std::exception& e) {
        // The lists work without the library; only its pictures are missing.
        qCWarning(lcCore) << "the images module has no image library:" << e.what();
    }
    if (images_) {
        FillList(
            cximgl16x16, images_->GetSmallImageCount(),
            [this](int index, QImage& picture) { return images_->GetSmallPicture(index, picture); },
            [this](int index, QIODevice* stream) { return images_->GetSmallImage(index, stream); });
        FillList(
            cximgl32x32, images_->GetLargeImageCount(),
            [this](int index, QImage& picture) { return images_->GetLargePicture(index, picture); },
            [this](int index, QIODevice* stream) { return images_->GetLargeImage(index, stream); });
    }
}

// The trees, grids, commands and wizard headers name their pictures by
// index, so every index keeps its place: a picture the library cannot give
// is transparent. Pictures come as images; only a library without them is
// read through PNG streams.
void TdmImages::FillList(TcxImageList& list, int count, std::function<bool(int, QImage&)> picture,
                         std::function<bool(int, QIODevice*)> stream) {
    list.AddSource(count, [picture = std::move(picture), stream = std::move(stream),
                           size = list.Size()](int index) {
        QImage image;
        if (picture(index, image))
            return image;
        QBuffer bytes;
        bytes.open(QIODevice::ReadWrite);
        if (stream(index, &bytes))
            image = ReadPicture(&bytes);
        return image.isNull() ? Transparent(size) : image;
    });
}

const QByteArray& TdmImages::ProgressAnimation() const {
    if (!std::exchange(progressRead_, true)) {
        QBuffer animation(&progressAnimation_);
        animation.open(QIODevice::WriteOnly);
        GetProgressAnimation(&animation);
    }
    return progressAnimation_;
}

int TdmImages::MicroBlogProviderImage(int32_t providerId) {
    if (const auto it = providerImages_.constFind(providerId); it != providerImages_.cend())
        return *it;
    TdmApplicationMain* module = dmApplicationMain();
    if (module)
        for (const TJovImageComboItem& item :
             module->RepositoryItems(QStringLiteral("cxedrMicroblogProviderImageCombo")))
            if (item.Value.isValid() && item.Value.toInt() == providerId && item.ImageIndex >= 0) {
                providerImages_.insert(providerId, item.ImageIndex);
                return item.ImageIndex;
            }
    int index = kHarrowinGenericServiceIcon;
    if (images_) {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        if (images_->GetMicroBlogServiceIcon(providerId, &stream))
            if (const int added = AddPngStreamTo16(&stream, -1); added >= 0)
                index = added;
    }
    providerImages_.insert(providerId, index);
    if (module)
        module->AddMicroBlogProviderImage(providerId, index);
    return index;
}

TdmImages::~TdmImages() = default;

void TdmImages::GetPng32(int index, QImage* png) const {
    if (png)
        *png = Drawn(cximgl32x32, index, {32, 32});
}

void TdmImages::GetPng16(int index, QImage* png) const {
    if (png)
        *png = Drawn(cximgl16x16, index, {16, 16});
}

void TdmImages::GetPng50(int index, QImage* png) const {
    if (png)
        *png = Drawn(cximgl50x50, index, {50, 50});
}

void TdmImages::GetBitmap16(int index, QImage* bitmap) const {
    if (bitmap)
        *bitmap = Drawn(cximgl16x16, index, {16, 16});
}

void TdmImages::GetBitmap12(int index, QImage* bitmap) const {
    if (bitmap)
        *bitmap = Drawn(cximgl12x12, index, {12, 12});
}

void TdmImages::GetBitmap32(int index, QImage* bitmap) const {
    if (bitmap)
        *bitmap = Drawn(cximgl32x32, index, cximgl32x32.Size());
}

void TdmImages::GetBitmap50(int index, QImage* bitmap) const {
    if (bitmap)
        *bitmap = Drawn(cximgl50x50, index, cximgl50x50.Size());
}

void TdmImages::GetAlphaBitmap16(int index, QImage* bitmap) const {
    if (!bitmap)
        return;
    QImage image = Drawn(cximgl16x16, index, {16, 16}).convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == (white | 0xFF000000u))
                line[x] = 0;
    }
    *bitmap = image;
}

void TdmImages::AssignPng16ToImage(int index, QLabel* image) const {
    ShowInLabel(cximgl16x16, index, image);
}

void TdmImages::AssignPng32ToImage(int index, QLabel* image) const {
    ShowInLabel(cximgl32x32, index, image);
}

void TdmImages::AssignIconToImage(int listKind, int index, QLabel* image) const {
    if (listKind == 0)
        ShowInLabel(cximglAppKey, index, image);
    else if (listKind == 2)
        ShowInLabel(cximgl20x20, index, image);
}

void TdmImages::SavePng50ToFile(int index, const QString& fileName) const {
    if (!Drawn(cximgl50x50, index, {50, 50}).save(fileName, "PNG"))
        throw Exception(QStringLiteral("Cannot create file \"%1\".").arg(fileName));
}

void TdmImages::GetBitmap50Stream(int index, QIODevice* stream) const {
    if (!stream)
        return;
    const QImage bitmap = Drawn(cximgl50x50, index, {50, 50});
    (void)bitmap.save(stream, "BMP");
    (void)stream->seek(0);
}

int TdmImages::AddPngStreamTo16(QIODevice* stream, int index) {
    cximgl16x16.BeginUpdate();
    const int result = AddPngStreamToList(cximgl16x16, stream, index);
    cximgl16x16.EndUpdate();
    return result;
}

int TdmImages::AddPngStreamTo32(QIODevice* stream, int index) {
    return AddPngStreamToList(cximgl32x32, stream, index);
}

int TdmImages::AddPngStreamTo50(QIODevice* stream, int index) {
    return AddPngStreamToList(cximgl50x50, stream, index);
}

int TdmImages::AddPngStreamToList(TcxImageList& list, QIODevice* stream, int index) {
    const QImage picture = ReadPicture(stream);
    if (picture.isNull())
        return -1;
    if (index < 0)
        return list.Add(picture);
    return list.Replace(index, picture) ? index : -1;
}

void TdmImages::GetProgressAnimation(QIODevice* stream) const {
    if (images_ && stream)
        images_->GetProgressAnimation(stream);
}

void TdmImages::GetCalendarBackground(QImage* bitmap) const {
    if (!images_ || !bitmap)
        return;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    images_->GetCalendarBackground(&stream);
    bitmap->loadFromData(stream.data());
}

void TdmImages::GetPicturePair(QIODevice* stream1, QIODevice* stream2) const {
    if (!images_)
        return;
    int32_t kind = 0;
    for (QIODevice* stream : {stream1, stream2}) {
        TVeyGetImageInfoRec info;
        info.Stream = stream;
        if (stream)
            (void)images_->GetPicture(kind, info);
        ++kind;
    }
}

TdmImages* dmImages() {
    return gImages.get();
}

void SetdmImages(std::unique_ptr<TdmImages> module) {
    auto old = std::exchange(gImages, std::move(module));
    old.reset();
}

void SetBarItemImages(QToolButton* item, int smallIndex, int largeIndex) {
    const TdmImages* images = dmImages();
    if (!item || !images)
        return;
    const bool largeButton = item->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
    if (largeButton)
        item->setIconSize(images->cximgl32x32.Size());
    // A button takes its action's picture again on every change of the
    // action (enabled, caption), so the pictures go to the action, in both
    // sizes: small and large buttons may share it.
    if (QAction* action = item->defaultAction()) {
        SetSubItemImages(action, smallIndex, largeIndex);
        return;
    }
    QIcon icon = ListIcon(images->cximgl16x16, smallIndex);
    const QImage large = images->cximgl32x32.Image(largeIndex);
    if (largeButton && !large.isNull())
        icon.addPixmap(QPixmap::fromImage(large));
    item->setIcon(icon);
}

void SetRibbonCommandImages(const QWidget& ribbon, QAction* command, int smallIndex,
                            int largeIndex) {
    if (!command)
        return;
    bool onBar = false;
    for (QToolButton* button : ribbon.findChildren<QToolButton*>())
        if (button->defaultAction() == command) {
            SetBarItemImages(button, smallIndex, largeIndex);
            onBar = true;
        }
    if (!onBar)
        SetSubItemImages(command, smallIndex, largeIndex);
}

void SetSubItemImages(QAction* item, int smallIndex, int largeIndex) {
    const TdmImages* images = dmImages();
    if (!item || !images)
        return;
    QIcon icon = ListIcon(images->cximgl16x16, smallIndex);
    const QImage large = images->cximgl32x32.Image(largeIndex);
    if (!large.isNull())
        icon.addPixmap(QPixmap::fromImage(large));
    item->setIcon(icon);
}
