#pragma once

// The picture view of the photo window and the preview pane of the picture
// library ("GetPhotoEditorTaskPreview").

#include "Interfaces.h"

#include <QString>
#include <cstdint>
#include <functional>

class QIODevice;
class QWidget;

// What the view tells of the shown picture.
struct TVeyEditorPhotoInfoRec {
    QString Type;  // the format as the user reads it ("JPEG", "PNG")
    int32_t Reserved = 0;
    int32_t Height = 0;
    int32_t Width = 0;
};

// View modes: free zoom, best fit, actual size.
inline constexpr uint8_t kVeyViewModeZoom = 0;
inline constexpr uint8_t kVeyViewModeBestFit = 1;
inline constexpr uint8_t kVeyViewModeActualSize = 2;

// Navigation requests of the view: next, previous, first, last.
using TVeyPhotoNavigateEvent = std::function<void(uint8_t kind, int32_t& photoId)>;
using TVeyZoomChangedEvent = std::function<void(int32_t percent)>;

// UI thread only. One view per photo window; it keeps its own picture, zoom
// and fit state. A picture that cannot be read leaves the view empty.
struct IVeyPhotoEditor : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{DE51F73B-27EF-41D1-BF7C-34D2B011D0D9}");

    [[nodiscard]] virtual QWidget* GetViewHandle() = 0;
    // The view shows inside the panel (nil takes it out).
    virtual void SetParentControl(QWidget* panel) = 0;
    virtual void SetViewSize(int32_t Height, int32_t Width) = 0;
    virtual void LoadFromFile(const QString& FileName) = 0;
    virtual void LoadFromStream(QIODevice* Stream) = 0;
    // With a caption the user picks the file (starting in Folder with
    // Proposed); without, the picture goes to a new file in Folder. False
    // when nothing was written; FileName is the written file.
    virtual bool SavePicture(const QString& Folder, const QString& Proposed, QString& FileName,
                             const QString& Caption) = 0;
    virtual void SetZoom(int32_t Percent) = 0;
    virtual void RotateClockwise() = 0;
    virtual void RotateCounterClockwise() = 0;
    virtual void GetZoomRange(int32_t& Minimum, int32_t& Maximum) = 0;
    virtual void GetPhotoInfo(TVeyEditorPhotoInfoRec& Info) = 0;
    virtual void SetOnZoomChanged(TVeyZoomChangedEvent Event) = 0;
    [[nodiscard]] virtual uint8_t GetViewMode() = 0;
    virtual void SetFitMode(bool BestFit) = 0;
    virtual void SetOnNavigate(TVeyPhotoNavigateEvent Event) = 0;

protected:
    ~IVeyPhotoEditor() = default;
};

// UI thread only: a pane showing one picture file, scaled into the panel.
struct IVeyPhotoEditorPreview : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{EF0357EE-E146-4A0E-A05E-873F143A0E04}");

    virtual void SetParentControl(QWidget* panel) = 0;
    virtual void ShowFile(const QString& FileName) = 0;
    virtual void Clear() = 0;

protected:
    ~IVeyPhotoEditorPreview() = default;
};
