#pragma once

// The modal statistics of an article: word, character and paragraph counts.

#include "JovWordCountDialogFactory.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The counts are its fields; -1: not known, shown as "N/A".
class TfrmJovDlgWordCount final : public QDialog, public TJovWordCountValues {
public:
    explicit TfrmJovDlgWordCount(QWidget* parent = nullptr);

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
