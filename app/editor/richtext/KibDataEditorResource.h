#pragma once

#include <QImage>
#include <QList>

class QIODevice;

// The rich-text editor's pictures of the introduction mark: the original
// shown picture, the hidden one (no width) and the shown one, which is the
// host's (until it gives one the editor draws its own mark).
class TdmEditorResource {
public:
    TdmEditorResource();

    // A given stream is read as PNG from its start; its picture, black made
    // transparent, becomes the only shown picture. A stream that holds no
    // picture changes nothing.
    void SetIntroImage(QIODevice* stream);

    // The lists by the number a stored document names them with: 0 hidden,
    // 1 shown; any other number has none.
    [[nodiscard]] const QList<QImage>* ImageList(int number) const;
    // Null until the host gave a picture.
    [[nodiscard]] QImage IntroShowImage() const { return imgIntroShow.value(0); }

    QList<QImage> imgIntroShowOri;
    QList<QImage> imgIntroHide;
    QList<QImage> imgIntroShow;
};
