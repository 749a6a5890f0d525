#include "KibWizardPrintSetup.h"

#include "JovEditorIntf.h"
#include "JovPrintPreview.h"
#include "KibDataImages.h"
#include "KibLibDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Only Backspace and digits reach a spin box.
class TDigitsOnly final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || key->key() == Qt::Key_Backspace)
            return false;
        return !(text.size() == 1 && text.at(0).isDigit());
    }
};

QSpinBox* NumberBox(QWidget* parent, const char* name, QObject* filter) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, 9999);
    box->setValue(1);
    box->installEventFilter(filter);
    return box;
}

}  // namespace

namespace {

TfrmKibWizardPrintSetup::TPdfFileChooser& PdfFileChooser() {
    static TfrmKibWizardPrintSetup::TPdfFileChooser chooser;
    return chooser;
}

}  // namespace

TfrmKibWizardPrintSetup::TPdfFileChooser TfrmKibWizardPrintSetup::SetPdfFileChooser(
    TPdfFileChooser Chooser) {
    return std::exchange(PdfFileChooser(), std::move(Chooser));
}

int& TfrmKibWizardPrintSetup::ChosenPrinter() {
    static int index = -1;
    return index;
}

QStringList TfrmKibWizardPrintSetup::PrinterNames() {
    QStringList names;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        names.append(info.printerName());
    names.append(tr("PDF file"));
    return names;
}

int TfrmKibWizardPrintSetup::CurrentPrinterIndex() {
    const QStringList names = PrinterNames();
    if (ChosenPrinter() >= 0 && ChosenPrinter() < names.size())
        return ChosenPrinter();
    const int index = names.indexOf(QPrinterInfo::defaultPrinterName());
    return index >= 0 ? index : int(names.size()) - 1;
}

void TfrmKibWizardPrintSetup::SetUpPrinter(int Index, QPrinter& Printer) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (Index >= 0 && Index < printers.size()) {
        Printer.setOutputFormat(QPrinter::NativeFormat);
        Printer.setPrinterName(printers.at(Index).printerName());
        return;
    }
    Printer.setOutputFormat(QPrinter::PdfFormat);
}

TfrmKibWizardPrintSetup::TfrmKibWizardPrintSetup(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardPrintSetup"));
    setWindowTitle(tr("Print"));
    if (const TdmImages* images = dmImages())
        images->AssignPng32ToImage(58, imgNewPost());
    SetFreeOnClose(false);
    printer_ = CurrentPrinterIndex();
    auto* digits = new TDigitsOnly(this);

    auto* tabs = new QTabWidget(cxtsMain());
    tabs->setObjectName(QStringLiteral("cxpcPrintOptions"));
    auto* general = new QWidget(tabs);
    general->setObjectName(QStringLiteral("cxtsPrinterSelection"));
    auto* numbering = new QWidget(tabs);
    numbering->setObjectName(QStringLiteral("cxtsPageNumber"));
    tabs->addTab(general, tr("General"));
    tabs->addTab(numbering, tr("Page Number"));
    auto* mainLayout = new QVBoxLayout(cxtsMain());
    mainLayout->addWidget(tabs);

    auto* printerGroup = new QGroupBox(tr("Printer"), general);
    printers_ = new QComboBox(printerGroup);
    printers_->setObjectName(QStringLiteral("cxcbPrinters"));
    printers_->addItems(PrinterNames());
    printers_->setCurrentIndex(printer_);
    properties_ = new QPushButton(tr("Properties..."), printerGroup);
    properties_->setObjectName(QStringLiteral("cxbtnProperties"));
    auto* printerRow = new QHBoxLayout(printerGroup);
    printerRow->addWidget(new QLabel(tr("Name:"), printerGroup));
    printerRow->addWidget(printers_, 1);
    printerRow->addWidget(properties_);
    connect(printers_, &QComboBox::currentIndexChanged, this, [this](int index) {
        printer_ = index;
        ChosenPrinter() = index;
    });
    connect(properties_, &QPushButton::clicked, this, [this] { cxbtnPropertiesClick(); });

    auto* rangeGroup = new QGroupBox(tr("Print Range"), general);
    allPages_ = new QRadioButton(tr("All pages"), rangeGroup);
    allPages_->setObjectName(QStringLiteral("cxrbAllPages"));
    allPages_->setChecked(true);
    range_ = new QRadioButton(tr("Pages within specified range"), rangeGroup);
    range_->setObjectName(QStringLiteral("cxcbSpecifyRange"));
    fromLabel_ = new QLabel(tr("From:"), rangeGroup);
    toLabel_ = new QLabel(tr("To:"), rangeGroup);
    from_ = NumberBox(rangeGroup, "cxsedFromPage", digits);
    to_ = NumberBox(rangeGroup, "cxsedToPage", digits);
    auto* rangeLayout = new QGridLayout(rangeGroup);
    rangeLayout->addWidget(allPages_, 0, 0, 1, 4);
    rangeLayout->addWidget(range_, 1, 0, 1, 4);
    rangeLayout->addWidget(fromLabel_, 2, 0);
    rangeLayout->addWidget(from_, 2, 1);
    rangeLayout->addWidget(toLabel_, 2, 2);
    rangeLayout->addWidget(to_, 2, 3);
    connect(allPages_, &QRadioButton::toggled, this, [this](bool on) { EnableRange(!on); });
    connect(to_, &QSpinBox::valueChanged, this, [this](int value) {
        if (value < from_->value())
            (void)CheckRange();
    });
    EnableRange(false);

    auto* copiesGroup = new QGroupBox(tr("Copies"), general);
    copies_ = NumberBox(copiesGroup, "cxsedNumberOfPage", digits);
    collate_ = new QCheckBox(tr("Collate"), copiesGroup);
    collate_->setObjectName(QStringLiteral("cxchkCollate"));
    collate_->setChecked(true);
    collate_->setEnabled(false);
    imgCollate_ = new QLabel(QStringLiteral("1 2 3  1 2 3"), copiesGroup);
    imgCollate_->setObjectName(QStringLiteral("imgCollate"));
    imgNonCollate_ = new QLabel(QStringLiteral("1 1  2 2  3 3"), copiesGroup);
    imgNonCollate_->setObjectName(QStringLiteral("imgNonCollate"));
    imgNonCollate_->hide();
    auto* copiesLayout = new QGridLayout(copiesGroup);
    copiesLayout->addWidget(new QLabel(tr("Number of copies:"), copiesGroup), 0, 0);
    copiesLayout->addWidget(copies_, 0, 1);
    copiesLayout->addWidget(collate_, 1, 0);
    copiesLayout->addWidget(imgCollate_, 1, 1);
    copiesLayout->addWidget(imgNonCollate_, 1, 1);
    connect(copies_, &QSpinBox::valueChanged, this,
            [this](int value) { collate_->setEnabled(value > 1); });
    connect(collate_, &QCheckBox::toggled, this, [this](bool on) {
        imgCollate_->setVisible(on);
        imgNonCollate_->setVisible(!on);
    });

    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(printerGroup);
    generalLayout->addWidget(rangeGroup);
    generalLayout->addWidget(copiesGroup);
    generalLayout->addStretch(1);

    auto* numberGroup = new QGroupBox(tr("Page Number"), numbering);
    includeNumber_ = new QCheckBox(tr("Page number starts from:"), numberGroup);
    includeNumber_->setObjectName(QStringLiteral("cxchkIncludePageNumber"));
    startPage_ = NumberBox(numberGroup, "cxsedStartPage", digits);
    continue_ = new QRadioButton(tr("Continue page number for each new entry"), numberGroup);
    continue_->setObjectName(QStringLiteral("cxrbContinuePageNumber"));
    continue_->setChecked(true);
    restart_ = new QRadioButton(tr("Restart page number for each new entry"), numberGroup);
    restart_->setObjectName(QStringLiteral("cxrbRestartPageNumber"));
    positionLabel_ = new QLabel(tr("Position:"), numberGroup);
    position_ = new QComboBox(numberGroup);
    position_->setObjectName(QStringLiteral("cxcbPageNumberPosition"));
    position_->addItems({tr("Bottom Left"), tr("Bottom Middle"), tr("Bottom Right")});
    position_->setCurrentIndex(2);
    formatLabel_ = new QLabel(tr("Format:"), numberGroup);
    format_ = new QComboBox(numberGroup);
    format_->setObjectName(QStringLiteral("cxcbPageNumberFormat"));
    format_->addItems({tr("1, 2, 3..."), tr("Page 1, Page 2, Page 3..."), QString()});
    format_->setCurrentIndex(0);
    auto* numberLayout = new QGridLayout(numberGroup);
    numberLayout->addWidget(includeNumber_, 0, 0);
    numberLayout->addWidget(startPage_, 0, 1);
    numberLayout->addWidget(continue_, 1, 0, 1, 2);
    numberLayout->addWidget(restart_, 2, 0, 1, 2);
    numberLayout->addWidget(positionLabel_, 3, 0);
    numberLayout->addWidget(position_, 3, 1);
    numberLayout->addWidget(formatLabel_, 4, 0);
    numberLayout->addWidget(format_, 4, 1);
    auto* numberingLayout = new QVBoxLayout(numbering);
    numberingLayout->addWidget(numberGroup);
    numberingLayout->addStretch(1);
    connect(includeNumber_, &QCheckBox::toggled, this, [this](bool on) { EnableNumbering(on); });
    EnableNumbering(false);

    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    PreparePage();
    resize(520, 460);
    RegisterThemeClient();
}

TfrmKibWizardPrintSetup::~TfrmKibWizardPrintSetup() = default;

void TfrmKibWizardPrintSetup::EnableRange(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(fromLabel_), static_cast<QWidget*>(toLabel_),
                       static_cast<QWidget*>(from_), static_cast<QWidget*>(to_)})
        w->setEnabled(on);
}

void TfrmKibWizardPrintSetup::EnableNumbering(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             startPage_, continue_, restart_, positionLabel_, position_, formatLabel_, format_})
        w->setEnabled(on);
}

bool TfrmKibWizardPrintSetup::CheckRange() {
    if (to_->value() >= from_->value())
        return true;
    ShowInfoMessage(tr("Please specify a reasonable Print Range."), this);
    return false;
}

void TfrmKibWizardPrintSetup::cxbtnPropertiesClick() {
    QPrinter printer(QPrinter::ScreenResolution);
    SetUpPrinter(printer_, printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(printers_->currentText());
    (void)dialog.exec();
}

void TfrmKibWizardPrintSetup::NextPage(int currentIndex, TJovPageInfoRec& info) {
    Q_UNUSED(info);
    if (currentIndex == 0 && CheckRange())
        SetModalResult(mrOk);
}

void TfrmKibWizardPrintSetup::GetDefaultOptions(TKibPrintOptionRec& Options) const {
    Options.ArticleTitle.clear();
    Options.ArticleDateTime = Now();
    Options.IncludePageNumber = false;
    Options.StartFromPage = 1;
    Options.Continuity = 0;
    Options.PrinterIndex = CurrentPrinterIndex();
    Options.PrintRange = false;
    Options.FromPage = 1;
    Options.ToPage = 1;
    Options.NumberOfCopies = 1;
    Options.Collate = true;
}

void TfrmKibWizardPrintSetup::PreparePage() {
    SetPageTitle(tr("Print Options"), tr("Set printer and relevant print options"));
    SetButtonsEnabled(false, true, true);
    SetNextCaption(0, tr("&Print"));
    SetCancelCaption(1, QString());
    acBack()->setVisible(false);
}

bool TfrmKibWizardPrintSetup::Execute(TKibPrintOptionRec& Options) {
    PreparePage();
    if (ShowModal() != mrOk)
        return false;
    // The editor prints to a file while one is set, else to the printer.
    QString file;
    if (printer_ >= printers_->count() - 1) {
        file = PdfFileChooser() ? PdfFileChooser()(this)
                                : QFileDialog::getSaveFileName(this, tr("Print"), QString(),
                                                               tr("PDF files (*.pdf)"));
        if (file.isEmpty())
            return false;
    }
    TfrmJovPrintPreview::SetPrintToFile(file);
    Options.IncludePageNumber = includeNumber_->isChecked();
    Options.StartFromPage = Options.IncludePageNumber ? startPage_->value() : 0;
    Options.Continuity = restart_->isChecked() ? 1 : 0;
    if (position_->currentIndex() >= 0)
        Options.PageNumberPosition = uint8_t(position_->currentIndex() + 3);
    Options.PageNumberFormat = uint8_t(std::max(0, format_->currentIndex()));
    Options.PrinterIndex = printer_;
    Options.PrintRange = range_->isChecked();
    if (Options.PrintRange) {
        Options.FromPage = from_->value();
        Options.ToPage = to_->value();
    }
    Options.NumberOfCopies = copies_->value();
    Options.Collate = collate_->isChecked();
    return true;
}
