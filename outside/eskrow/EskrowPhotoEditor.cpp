/*
 * Shows one photo in a scrolling view that can be zoomed, fitted and turned, saves it with its
 * EXIF data, and offers a simpler pane for previews. Loading goes through ReadEskrowPicture, whose
 * record of pixels, format and EXIF the editor keeps. The canvas draws through a pointer into that
 * record, so a change to the picture must be followed by ApplyZoom, which resizes the canvas,
 * repaints it and reports the zoom. Saving passes the same record to EncodeEskrowPicture. The
 * widgets belong to their parent panel as well as to these objects, hence the QPointer fields.
 */
#include "EskrowPhotoEditor.h"

#include "EskrowLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Both limits are percentages.
constexpr int32_t kMinZoom = 10;
constexpr int32_t kMaxZoom = 800;
constexpr int kJpegQuality = 90;

void LogExiv2(int level, const char* message) {
    qCDebug(lcEskrow, "exiv2 (%d): %s", level, message);
}

// The static's initialiser runs once, on the first call. Each function that uses Exiv2 calls this
// first, so that its messages reach the log from the start.
void RouteExiv2Messages() {
    static const bool routed = [] {
        Exiv2::LogMsg::setHandler(&LogExiv2);
        return true;
    }();
    (void)routed;
}

const Exiv2::byte* Bytes(const QByteArray& data) {
    return reinterpret_cast<const Exiv2::byte*>(data.constData());
}

// Returns the bare EXIF block, ready for WithExif to decode. No EXIF and any Exiv2 error both give
// an empty array, so a picture with bad metadata still loads.
QByteArray ReadExif(const QByteArray& bytes) {
    RouteExiv2Messages();
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(Bytes(bytes), long(bytes.size()));
        image->readMetadata();
        if (image->exifData().empty())
            return {};
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, image->exifData());
        return QByteArray(reinterpret_cast<const char*>(blob.data()), int(blob.size()));
    } catch (const std::exception& error) {
        qCDebug(lcEskrow) << "no EXIF read:" << error.what();
        return {};
    }
}

// The encoded picture with the EXIF block put in; the pixels are stored as
// shown, so the orientation is normal.
QByteArray WithExif(const QByteArray& encoded, const QByteArray& exif) {
    if (exif.isEmpty())
        return encoded;
    RouteExiv2Messages();
    try {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data, Bytes(exif), uint32_t(exif.size()));
        // The tag is only corrected, never added. The pixels were already turned upright on
        // loading, so keeping an old value such as 6 would make viewers turn them a second time.
        if (data.findKey(Exiv2::ExifKey("Exif.Image.Orientation")) != data.end())
            data["Exif.Image.Orientation"] = uint16_t(1);
        // The old thumbnail shows the old pixels.
        Exiv2::ExifThumb(data).erase();
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(Bytes(encoded), long(encoded.size()));
        image->readMetadata();
        image->setExifData(data);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // Writing leaves the position elsewhere, so the data is read back from the start.
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf out = io.read(long(io.size()));
        return QByteArray(reinterpret_cast<const char*>(out.pData_), int(out.size_));
    } catch (const std::exception& error) {
        qCWarning(lcEskrow) << "EXIF not carried over:" << error.what();
        // A picture without its EXIF is preferred to no picture, so saving goes on.
        return encoded;
    }
}

QString TypeName(const QByteArray& format) {
    return format.isEmpty() ? QString() : QString::fromLatin1(format.toUpper());
}

// The canvas draws the picture at the zoom; the scroll area around it pans.
class TCanvas final : public QWidget {
public:
    explicit TCanvas(QWidget* parent) : QWidget(parent) {}

    // Keeps the pointer, not a copy: the image must outlive the canvas's use of it, and Show must
    // be called again after it changes size. At scale 0.5 a 1000 by 600 image makes the canvas 500
    // by 300; no side goes below 1.
    void Show(const QImage* image, double scale) {
        image_ = image;
        scale_ = scale;
        const QSize size = image_ && !image_->isNull()
                               ? QSize(std::max(1, int(std::lround(image_->width() * scale))),
                                       std::max(1, int(std::lround(image_->height() * scale))))
                               : QSize(1, 1);
        resize(size);
        // Resizing to the same size repaints nothing, so a new picture of equal size needs this.
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!image_ || image_->isNull())
            return;
        QPainter painter(this);
        // Reduced pictures are smoothed, while enlarged ones keep their hard pixel edges.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1.0);
        // Only the exposed part is scaled, so a large picture draws quickly.
        const QRectF target = event->rect();
        // Dividing by the scale turns canvas coordinates into picture ones: at 0.5, a strip 50
        // wide at x = 100 comes from 100 pixels at x = 200.
        const QRectF source(target.x() / scale_, target.y() / scale_, target.width() / scale_,
                            target.height() / scale_);
        painter.drawImage(target, *image_, source);
    }

private:
    const QImage* image_ = nullptr;
    double scale_ = 1.0;
};

class TView final : public QScrollArea {
public:
    std::function<void(int key)> OnKey;

    explicit TView() {
        setObjectName(QStringLiteral("EskrowPhotoView"));
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::NoFrame);
        setBackgroundRole(QPalette::Dark);
        canvas_ = new TCanvas(this);
        setWidget(canvas_);
        // The canvas sets its own size in Show; a resizable widget would be stretched to the view
        // instead.
        setWidgetResizable(false);
        setFocusPolicy(Qt::StrongFocus);
    }
    TCanvas* Canvas() const { return canvas_; }

protected:
    // The four paging keys go to OnKey when pressed without modifiers. With a modifier, or with no
    // handler set, they scroll as usual.
    void keyPressEvent(QKeyEvent* event) override {
        if (OnKey && event->modifiers() == Qt::NoModifier &&
            (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp ||
             event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
            OnKey(event->key());
            return;
        }
        QScrollArea::keyPressEvent(event);
    }

private:
    TCanvas* canvas_;
};

// Holds the current picture together with the zoom and view mode it is shown in. It works without
// a widget too: zoom and mode are still kept and reported.
class TVeyPhotoEditor final : public TInterfacedObjectOf<IVeyPhotoEditor> {
public:
    // The widget is made on first use: a factory may run before the
    // application object exists.
    TVeyPhotoEditor() = default;
    // If the parent panel has already destroyed the view, the pointer is null and nothing is
    // deleted twice.
    ~TVeyPhotoEditor() override { delete view_.data(); }

    QWidget* GetViewHandle() override { return View(); }

    void SetParentControl(QWidget* panel) override {
        if (!View())
            return;
        view_->setParent(panel);
        if (panel) {
            view_->setGeometry(panel->rect());
            // Qt hides a widget when its parent changes, so it has to be shown again.
            view_->show();
        }
    }

    // Height comes before Width here. Only a best-fit view is rescaled; a chosen zoom stays as it
    // is.
    void SetViewSize(int32_t Height, int32_t Width) override {
        if (!View())
            return;
        view_->setGeometry(0, 0, std::max(0, Width), std::max(0, Height));
        if (mode_ == kVeyViewModeBestFit)
            ApplyZoom(FitPercent(), kVeyViewModeBestFit);
    }

    void LoadFromFile(const QString& FileName) override {
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcEskrow) << "picture not opened:" << FileName;
            // An empty picture replaces the previous one, so a failed load does not leave the old
            // photo on view.
            Show(TEskrowPicture{});
            return;
        }
        Show(ReadEskrowPicture(file.readAll()));
    }

    void LoadFromStream(QIODevice* Stream) override {
        Show(Stream ? ReadEskrowPicture(Stream->readAll()) : TEskrowPicture{});
    }

    // With a caption the user picks the file, starting from Proposed; without one, a unique name
    // is made in Folder and Proposed is not used. FileName is filled only on success, and a
    // cancelled dialog returns false.
    bool SavePicture(const QString& Folder, const QString& Proposed, QString& FileName,
                     const QString& Caption) override {
        FileName.clear();
        if (picture_.Image.isNull())
            return false;
        // EncodeEskrowPicture makes the same choice by the same test; the two must stay in step,
        // or the extension would not match the content.
        const bool png = picture_.Image.hasAlphaChannel();
        QString target;
        if (!Caption.isEmpty()) {
            const QString start = QDir(Folder).filePath(Proposed);
            target = QFileDialog::getSaveFileName(view_, Caption, start,
                                                  png ? QStringLiteral("PNG picture (*.png)")
                                                      : QStringLiteral("JPEG picture (*.jpg)"));
            if (target.isEmpty())
                return false;
        } else {
            QDir().mkpath(Folder);
            QTemporaryFile file(QDir(Folder).filePath(png ? QStringLiteral("Picture-XXXXXX.png")
                                                          : QStringLiteral("Picture-XXXXXX.jpg")));
            // The temporary file serves to reserve a unique name, so it must stay on disk for the
            // write below.
            file.setAutoRemove(false);
            if (!file.open())
                return false;
            target = file.fileName();
        }
        // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
        // as it was.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(EncodeEskrowPicture(picture_)) < 0 ||
            !out.commit()) {
            qCWarning(lcEskrow) << "picture not written:" << target;
            return false;
        }
        FileName = target;
        return true;
    }

    // Values out of range are clamped, 5 to 10 and 1000 to 800. Setting a zoom also ends best fit,
    // so later size changes no longer rescale.
    void SetZoom(int32_t Percent) override {
        ApplyZoom(std::clamp(Percent, kMinZoom, kMaxZoom), kVeyViewModeZoom);
    }

    void RotateClockwise() override { Rotate(90); }
    void RotateCounterClockwise() override { Rotate(-90); }

    void GetZoomRange(int32_t& Minimum, int32_t& Maximum) override {
        Minimum = kMinZoom;
        Maximum = kMaxZoom;
    }

    // The sizes are those of the picture as now turned, and the type is that of the data it was
    // loaded from. Without a picture the record is left at its defaults.
    void GetPhotoInfo(TVeyEditorPhotoInfoRec& Info) override {
        Info = {};
        if (picture_.Image.isNull())
            return;
        Info.Type = TypeName(picture_.Format);
        Info.Height = picture_.Image.height();
        Info.Width = picture_.Image.width();
    }

    void SetOnZoomChanged(TVeyZoomChangedEvent Event) override { onZoom_ = std::move(Event); }
    uint8_t GetViewMode() override { return mode_; }

    void SetFitMode(bool BestFit) override {
        if (BestFit)
            ApplyZoom(FitPercent(), kVeyViewModeBestFit);
        else
            ApplyZoom(100, kVeyViewModeActualSize);
    }

    void SetOnNavigate(TVeyPhotoNavigateEvent Event) override { onNavigate_ = std::move(Event); }

private:
    // The view is made only once. After its panel has destroyed it, this returns null for good,
    // which is why callers test the result.
    TView* View() {
        if (!view_ && !made_) {
            made_ = true;
            view_ = new TView;
            view_->OnKey = [this](int key) { Navigate(key); };
        }
        return view_;
    }

    // The view has to exist first, since Fits compares the picture with the view's size.
    void Show(TEskrowPicture picture) {
        (void)View();
        picture_ = std::move(picture);
        // A picture that fits is shown as it is; a larger one fitted.
        if (Fits())
            ApplyZoom(100, kVeyViewModeZoom);
        else
            ApplyZoom(FitPercent(), kVeyViewModeBestFit);
    }

    // Compares at full size, whatever the present zoom; no view or no picture counts as fitting.
    [[nodiscard]] bool Fits() const {
        return !view_ || picture_.Image.isNull() ||
               (picture_.Image.width() <= view_->width() &&
                picture_.Image.height() <= view_->height());
    }

    // The tighter side decides, rounded down. A 3000 by 2000 picture in an 800 by 600 view gives
    // the smaller of 0.266 and 0.3, so 26. The result never exceeds 100, so small pictures are not
    // enlarged.
    [[nodiscard]] int32_t FitPercent() const {
        if (!view_ || picture_.Image.isNull() || Fits())
            return 100;
        const double scale = std::min(double(view_->width()) / picture_.Image.width(),
                                      double(view_->height()) / picture_.Image.height());
        return std::clamp(int32_t(std::floor(scale * 100.0)), kMinZoom, 100);
    }

    // The common end of loading, zooming, fitting and turning. The handler is told on each call,
    // even when the percentage has not changed.
    void ApplyZoom(int32_t percent, uint8_t mode) {
        mode_ = mode;
        zoom_ = percent;
        if (view_) {
            double scale = percent / 100.0;
            // Best fit draws with the exact ratio, not the whole percentage that is reported, so
            // the picture fills the view and still fits when the ratio is below the 10 percent
            // minimum.
            if (mode == kVeyViewModeBestFit && !picture_.Image.isNull() && !Fits())
                scale = std::min(double(view_->width()) / picture_.Image.width(),
                                 double(view_->height()) / picture_.Image.height());
            view_->Canvas()->Show(&picture_.Image, scale);
        }
        if (onZoom_)
            onZoom_(zoom_);
    }

    void Rotate(int degrees) {
        if (picture_.Image.isNull())
            return;
        // The pixels themselves are turned, so a save includes the rotation.
        picture_.Image = picture_.Image.transformed(QTransform().rotate(degrees));
        // A picture that no longer fits switches to best fit. In an 800 by 600 view, 700 by 500
        // turns into 500 by 700, which is too high, and is shown at 85 percent. Otherwise zoom and
        // mode stay.
        ApplyZoom(mode_ == kVeyViewModeBestFit || !Fits() ? FitPercent() : zoom_,
                  mode_ == kVeyViewModeBestFit || !Fits() ? kVeyViewModeBestFit : mode_);
    }

    void Navigate(int key) {
        if (!onNavigate_)
            return;
        // The last branch is End, as the view passes on no keys but these four.
        const uint8_t kind = key == Qt::Key_PageDown ? 0
                             : key == Qt::Key_PageUp ? 1
                             : key == Qt::Key_Home   ? 2
                                                     : 3;
        int32_t id = -1;
        onNavigate_(kind, id);
    }

    QPointer<TView> view_;
    bool made_ = false;
    // The canvas points at the image inside this field, so a new picture is assigned into it and
    // the field itself stays in place.
    TEskrowPicture picture_;
    int32_t zoom_ = 100;
    uint8_t mode_ = kVeyViewModeZoom;
    TVeyZoomChangedEvent onZoom_;
    TVeyPhotoNavigateEvent onNavigate_;
};

// The preview scales the file's picture into its panel.
class TPreviewLabel final : public QWidget {
public:
    void SetImage(QImage image) {
        image_ = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Bounding by the picture's own size prevents enlargement. In a 300 by 300 pane, 4000 by
        // 2000 is drawn as 300 by 150 at (0, 75), while 100 by 50 keeps its size.
        const QSize size =
            image_.size().scaled(this->size().boundedTo(image_.size()), Qt::KeepAspectRatio);
        painter.drawImage(
            QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
            image_);
    }

private:
    QImage image_;
};

class TVeyPhotoEditorPreview final : public TInterfacedObjectOf<IVeyPhotoEditorPreview> {
public:
    TVeyPhotoEditorPreview() = default;
    ~TVeyPhotoEditorPreview() override { delete label_.data(); }

    void SetParentControl(QWidget* panel) override {
        // Unlike the editor's view, the label is made anew if an earlier panel destroyed it; the
        // new one starts empty.
        if (!label_) {
            label_ = new TPreviewLabel;
            label_->setObjectName(QStringLiteral("EskrowPreview"));
        }
        label_->setParent(panel);
        if (!panel)
            return;
        // A layout created with the panel as its parent installs itself there.
        if (!panel->layout())
            new QVBoxLayout(panel);
        panel->layout()->setContentsMargins(0, 0, 0, 0);
        panel->layout()->addWidget(label_);
        label_->show();
    }

    // Does nothing until SetParentControl has made the label. A file that cannot be opened or
    // decoded blanks the pane.
    void ShowFile(const QString& FileName) override {
        QFile file(FileName);
        if (label_)
            label_->SetImage(file.open(QIODevice::ReadOnly)
                                 ? ReadEskrowPicture(file.readAll()).Image
                                 : QImage());
    }

    void Clear() override {
        if (label_)
            label_->SetImage({});
    }

private:
    QPointer<TPreviewLabel> label_;
};

}  // namespace

// Decodes by content, not by name, and turns the picture upright by its orientation tag.
// Unreadable bytes give an empty record.
TEskrowPicture ReadEskrowPicture(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    TEskrowPicture picture;
    // The format has to be asked for before reading; afterwards the reader may no longer name it.
    picture.Format = reader.format();
    picture.Image = reader.read();
    if (picture.Image.isNull())
        return {};
    picture.Exif = ReadExif(bytes);
    return picture;
}

// Pictures with an alpha channel become PNG and others JPEG, whatever format they came in. A null
// image or a failed encoding gives an empty array.
QByteArray EncodeEskrowPicture(const TEskrowPicture& picture) {
    if (picture.Image.isNull())
        return {};
    const bool png = picture.Image.hasAlphaChannel();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // For PNG, -1 leaves the quality at the encoder's default.
    if (!picture.Image.save(&buffer, png ? "PNG" : "JPG", png ? -1 : kJpegQuality))
        return {};
    return WithExif(encoded, picture.Exif);
}

IPtr<IVeyPhotoEditor> NewVeyPhotoEditor() {
    return MakeInterfaced<TVeyPhotoEditor>();
}

IPtr<IVeyPhotoEditorPreview> NewVeyPhotoEditorPreview() {
    return MakeInterfaced<TVeyPhotoEditorPreview>();
}
