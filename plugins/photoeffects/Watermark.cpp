/*
 * Asks for a text, font, size and place, then stamps the text faintly, with a shadow, on a
 * picture. ApplyWatermark drives it: the modal dialog yields a TWatermarkChoice, DrawWatermark
 * paints from it, and the outcome is saved as a new picture. That record is all the dialog and the
 * drawing share. Position travels in it as a list index, which ties the order of the dialog's
 * entries to the cases of WatermarkOrigin.
 */
#include "Watermark.h"

#include "Exception.h"
#include "PimbrelEffects.h"
#include "PimbrelLog.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>

namespace {

// Takes the y of the row's field: 3 pixels down and 16 high centres the label beside a 22-pixel
// field. The parent owns and deletes it.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(12, y + 3, 80, 16);
    return label;
}

QComboBox* AddList(QWidget* parent, const char* name, const QStringList& items, int y) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setGeometry(96, y, 236, 22);
    return list;
}

}  // namespace

TfrmWatermark::TfrmWatermark(QWidget* parent, std::optional<QStringList> families)
    : QDialog(parent) {
    FormCreate(families);
}

void TfrmWatermark::FormCreate(const std::optional<QStringList>& families) {
    setObjectName(QStringLiteral("frmWatermark"));
    setWindowTitle(QStringLiteral("Watermark"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(344, 160);

    lblText = AddLabel(this, "lblText", QStringLiteral("Text"), 12);
    edWatermark = new QLineEdit(this);
    edWatermark->setObjectName(QStringLiteral("edWatermark"));
    edWatermark->setGeometry(96, 12, 236, 22);

    lblFontName = AddLabel(this, "lblFontName", QStringLiteral("Font Name:"), 40);
    jvfcbName = new QFontComboBox(this);
    jvfcbName->setObjectName(QStringLiteral("jvfcbName"));
    jvfcbName->setGeometry(96, 40, 236, 22);
    const QStringList installed = families ? *families : QFontDatabase::families();
    if (families) {
        // A model of another kind: the combo box leaves it alone.
        auto* model = new QStandardItemModel(jvfcbName);
        for (const QString& family : *families)
            model->appendRow(new QStandardItem(family));
        jvfcbName->setModel(model);
    }
    // Tahoma is the last resort, even when the list lacks it. With families Verdana and Arial,
    // Arial wins and findText gives row 1; a row of -1 means the name is not listed, so the font
    // itself is set.
    QString family = QStringLiteral("Tahoma");
    if (installed.contains(QStringLiteral("Trebuchet MS")))
        family = QStringLiteral("Trebuchet MS");
    else if (installed.contains(QStringLiteral("Arial")))
        family = QStringLiteral("Arial");
    const int row = jvfcbName->findText(family);
    if (row >= 0)
        jvfcbName->setCurrentIndex(row);
    else
        jvfcbName->setCurrentFont(QFont(family));

    lblFontSize = AddLabel(this, "lblFontSize", QStringLiteral("Font Size:"), 68);
    cbFontSize = AddList(this, "cbFontSize", {"8", "10", "12", "14", "18", "24", "36"}, 68);
    // Entry 2 is 12, the default of TWatermarkChoice. Entries must stay plain numbers because
    // Execute reads them with toInt.
    cbFontSize->setCurrentIndex(2);
    lblPos = AddLabel(this, "lblPos", QStringLiteral("Position"), 96);
    cbPos = AddList(this, "cbPos",
                    {"Bottom Right", "Bottom Left", "Center", "Top Left", "Top Right"}, 96);
    cbPos->setCurrentIndex(0);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setGeometry(176, 128, 75, 25);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(257, 128, 75, 25);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(edWatermark, jvfcbName);
    setTabOrder(jvfcbName, cbFontSize);
    setTabOrder(cbFontSize, cbPos);
    setTabOrder(cbPos, btnOK);
    setTabOrder(btnOK, btnCancel);
}

// Blank text keeps the dialog open, so a choice returned by Execute never has an empty Text.
void TfrmWatermark::btnOKClick() {
    if (!edWatermark->text().trimmed().isEmpty()) {
        accept();
        return;
    }
    QMessageBox::information(this, QStringLiteral("Tesmar Lumivo"),
                             QStringLiteral("Please enter a watermark text."));
    edWatermark->setFocus();
}

std::optional<TWatermarkChoice> TfrmWatermark::Execute() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    TWatermarkChoice choice;
    choice.Text = edWatermark->text().trimmed();
    choice.FontName = jvfcbName->currentFont().family();
    choice.Size = cbFontSize->currentText().toInt();
    choice.Position = cbPos->currentIndex();
    return choice;
}

// Adding 36, half of 72, rounds to the nearest pixel: 8 points give 804 / 72 = 11, 12 points give
// 16.
int WatermarkPixelSize(int points) {
    return std::max(1, (points * 96 + 36) / 72);
}

// For a 100 x 20 box on a 400 x 300 picture, case 0 gives (292, 272) and case 2 gives (150, 140).
// Text larger than the picture can give negative coordinates, and the painter clips what falls
// outside.
QPoint WatermarkOrigin(int position, int w, int h, int tw, int th) {
    switch (position) {
        case 1:
            return {3, h - th - 8};
        case 2:
            return {(w - tw) / 2, (h - th) / 2};
        case 3:
            return {3, -3};
        case 4:
            return {w - tw - 8, -3};
        default:
            return {w - tw - 8, h - th - 8};
    }
}

QImage DrawWatermark(const QImage& picture, const TWatermarkChoice& choice) {
    const int w = picture.width();
    const int h = picture.height();
    QImage layer(w, h, QImage::Format_ARGB32);
    layer.fill(Qt::white);
    {
        QPainter painter(&layer);
        QFont font(choice.FontName);
        font.setPixelSize(WatermarkPixelSize(choice.Size));
        // Hard edges: no pixel of the text blends with the white around it.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        // Read after setFont, so the box is measured in the font that is drawn.
        const QFontMetrics metrics = painter.fontMetrics();
        const QPoint origin = WatermarkOrigin(
            choice.Position, w, h, metrics.horizontalAdvance(choice.Text), metrics.height());
        // drawText expects the baseline, while origin is the top of the box; the ascent bridges
        // the two.
        painter.drawText(origin + QPoint(0, metrics.ascent()), choice.Text);
    }
    // Turns the untouched white background transparent, leaving only the text for SoftShadow. The
    // exact comparison relies on the grey pen and the unsmoothed edges.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (row[x] == 0xFFFFFFFFu)
                row[x] = 0;
    }
    int margin = 0;
    const QImage shadowed = SoftShadow(layer, 1.0, 1, Qt::black, Qt::transparent, &margin);
    // Keeps transparency only where the picture has it, and gives the painter a format it can draw
    // on, which indexed images are not.
    QImage result = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QPainter painter(&result);
    painter.setOpacity(80.0 / 255.0);
    // Skipping the margin puts the text back at its place in the picture and crops any shadow
    // beyond the edges.
    painter.drawImage(QPoint(0, 0), shadowed, QRect(margin, margin, w, h));
    return result;
}

std::optional<TPimbrelPicture> ApplyWatermark(const TPimbrelPicture& input) {
    // The cast also fails when no application object exists; widgets need a QApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Exception(QStringLiteral("The watermark dialog needs the program's windows"));
    std::optional<TWatermarkChoice> choice;
    {
        TfrmWatermark dialog(QApplication::activeWindow());
        choice = dialog.Execute();
    }
    // Cancelling ends here, before the picture is loaded or anything is saved.
    if (!choice)
        return std::nullopt;
    const QImage picture = LoadPicture(input.FileName);
    const QImage marked = DrawWatermark(picture, *choice);
    return TPimbrelPicture{SavePicture(marked, marked.hasAlphaChannel()), input.Width,
                           input.Height};
}
