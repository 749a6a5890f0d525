#pragma once

#include "JovForms.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct TKibPrintOptionRec;

// "Print": the printer, the range, the copies and the page numbering of a
// print run. The printers are the system's and a PDF file.
class TfrmKibWizardPrintSetup : public TfrmJovWizard {
public:
    explicit TfrmKibWizardPrintSetup(QWidget* parent = nullptr);
    ~TfrmKibWizardPrintSetup() override;

    void GetDefaultOptions(TKibPrintOptionRec& Options) const;
    // True when the user chose Print; the record then holds the choices.
    bool Execute(TKibPrintOptionRec& Options);
    // False with the range message when the range is inverted.
    bool CheckRange();
    void cxbtnPropertiesClick();

    // The printer names in list order; the last is the PDF file printer.
    [[nodiscard]] static QStringList PrinterNames();
    [[nodiscard]] static int CurrentPrinterIndex();
    // The printer that index names, set up for printing (a PDF file for
    // the last entry).
    static void SetUpPrinter(int Index, class QPrinter& Printer);

    [[nodiscard]] QComboBox* cxcbPrinters() const { return printers_; }
    [[nodiscard]] QPushButton* cxbtnProperties() const { return properties_; }
    [[nodiscard]] QRadioButton* cxrbAllPages() const { return allPages_; }
    [[nodiscard]] QRadioButton* cxcbSpecifyRange() const { return range_; }
    [[nodiscard]] QSpinBox* cxsedFromPage() const { return from_; }
    [[nodiscard]] QSpinBox* cxsedToPage() const { return to_; }
    [[nodiscard]] QSpinBox* cxsedNumberOfPage() const { return copies_; }
    [[nodiscard]] QCheckBox* cxchkCollate() const { return collate_; }
    [[nodiscard]] QCheckBox* cxchkIncludePageNumber() const { return includeNumber_; }
    [[nodiscard]] QSpinBox* cxsedStartPage() const { return startPage_; }
    [[nodiscard]] QRadioButton* cxrbContinuePageNumber() const { return continue_; }
    [[nodiscard]] QRadioButton* cxrbRestartPageNumber() const { return restart_; }
    [[nodiscard]] QComboBox* cxcbPageNumberPosition() const { return position_; }
    [[nodiscard]] QComboBox* cxcbPageNumberFormat() const { return format_; }

    // Where the chosen printer is remembered between runs.
    static int& ChosenPrinter();
    // Asks for the file the PDF printer writes; empty: cancelled. Tests
    // answer instead of the file dialog.
    using TPdfFileChooser = std::function<QString(QWidget* Owner)>;
    static TPdfFileChooser SetPdfFileChooser(TPdfFileChooser Chooser);

protected:
    void NextPage(int currentIndex, TJovPageInfoRec& info) override;

private:
    void PreparePage();
    void EnableRange(bool on);
    void EnableNumbering(bool on);

    QComboBox* printers_ = nullptr;
    QPushButton* properties_ = nullptr;
    QRadioButton* allPages_ = nullptr;
    QRadioButton* range_ = nullptr;
    QLabel* fromLabel_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QCheckBox* collate_ = nullptr;
    QLabel* imgCollate_ = nullptr;
    QLabel* imgNonCollate_ = nullptr;
    QCheckBox* includeNumber_ = nullptr;
    QSpinBox* startPage_ = nullptr;
    QRadioButton* continue_ = nullptr;
    QRadioButton* restart_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QLabel* formatLabel_ = nullptr;
    QComboBox* position_ = nullptr;
    QComboBox* format_ = nullptr;
    int printer_ = 0;
};
