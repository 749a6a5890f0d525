#pragma once

// The modal statistics of an article: word, character and paragraph counts.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmJovDlgWordCount final : public QDialog {
public:
    explicit TfrmJovDlgWordCount(QWidget* parent = nullptr);

    // -1: not known, shown as "N/A".
    int32_t TotalWords = -1;
    int32_t NonAsianWords = -1;
    int32_t AsianCharacters = -1;
    int32_t CharactersNoSpaces = -1;
    int32_t CharactersWithSpaces = -1;
    int32_t Paragraphs = -1;
    int32_t Lines = -1;

    // Writes the known values into their labels, then shows the dialog.
    int ShowCounts();
    void UpdateNumbers();

    QLabel* lblTotalCountNumber = nullptr;
    QLabel* lblWordNumber = nullptr;
    QLabel* lblAsianCharacterNumber = nullptr;
    QLabel* lblCharacterNumber = nullptr;
    QLabel* lblCharNumberWithSpaces = nullptr;
    QLabel* lblParagraphNumber = nullptr;
    QLabel* lblLineNumber = nullptr;
    QPushButton* btnOk = nullptr;
};
