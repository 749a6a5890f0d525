#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TPimbrelPicture;

struct TWatermarkChoice {
    QString Text;
    QString FontName;
    int Size = 12;
    int Position = 0;  // Bottom Right, Bottom Left, Center, Top Left, Top Right
};

// Asks for the watermark's text, font, size and position.
class TfrmWatermark : public QDialog {
public:
    // families: the installed font families the font list offers; the
    // system's when not given.
    explicit TfrmWatermark(QWidget* parent = nullptr,
                           std::optional<QStringList> families = std::nullopt);

    // Modal; nothing unless closed with OK.
    [[nodiscard]] std::optional<TWatermarkChoice> Execute();

    QLabel* lblText = nullptr;
    QLineEdit* edWatermark = nullptr;
    QLabel* lblFontName = nullptr;
    QFontComboBox* jvfcbName = nullptr;
    QLabel* lblFontSize = nullptr;
    QComboBox* cbFontSize = nullptr;
    QLabel* lblPos = nullptr;
    QComboBox* cbPos = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FormCreate(const std::optional<QStringList>& families);
    void btnOKClick();
};

// The watermark drawn on the picture, same size.
[[nodiscard]] QImage DrawWatermark(const QImage& picture, const TWatermarkChoice& choice);
// Where the text's box of tw x th goes on a picture of w x h.
[[nodiscard]] QPoint WatermarkOrigin(int position, int w, int h, int tw, int th);
// The pixel size of the points on the 96-dpi screen the sizes are meant for.
[[nodiscard]] int WatermarkPixelSize(int points);
// Asks, draws and saves; nothing when the user cancels. Raises Exception.
[[nodiscard]] std::optional<TPimbrelPicture> ApplyWatermark(const TPimbrelPicture& input);
