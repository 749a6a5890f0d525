#pragma once

// The small dialogs of the rich-text editor: insert table, symbol,
// paragraph (with its background) and bullets and numbering.

#include <QColor>
#include <QDialog>
#include <QTextBlockFormat>

class QComboBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TfrmJovDlgInsertTable final : public QDialog {
public:
    explicit TfrmJovDlgInsertTable(QWidget* parent = nullptr);
    QSpinBox* edtRows = nullptr;
    QSpinBox* edtColumns = nullptr;
};

class TfrmJovDlgSymbol final : public QDialog {
public:
    explicit TfrmJovDlgSymbol(QWidget* parent = nullptr);
    // The chosen character, empty before a choice.
    [[nodiscard]] QString Symbol() const;
    [[nodiscard]] QString FontName() const;
    QFontComboBox* cbFont = nullptr;
    QTableWidget* grdSymbols = nullptr;

private:
    void FillGrid();
};

class TfrmJovDlgParagraph final : public QDialog {
public:
    TfrmJovDlgParagraph(const QTextBlockFormat& format, bool withBackground,
                        QWidget* parent = nullptr);
    // The changed paragraph properties only, for merging into each paragraph.
    [[nodiscard]] QTextBlockFormat Changes() const;

    QComboBox* cbAlignment = nullptr;
    QSpinBox* edtLeftIndent = nullptr;
    QSpinBox* edtRightIndent = nullptr;
    QSpinBox* edtFirstIndent = nullptr;
    QSpinBox* edtSpaceBefore = nullptr;
    QSpinBox* edtSpaceAfter = nullptr;
    QPushButton* btnBackground = nullptr;

private:
    QTextBlockFormat original_;
    int originalAlignment_ = 0;
    QColor background_;
    bool backgroundChanged_ = false;
};

class TfrmJovDlgList final : public QDialog {
public:
    // kind: 0 none, 1 bulleted, 2 numbered.
    TfrmJovDlgList(int kind, int level, QWidget* parent = nullptr);
    QComboBox* cbKind = nullptr;
    QSpinBox* edtLevel = nullptr;
};
