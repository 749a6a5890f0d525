#include "KibWizardInsertVideo.h"

#include "EditorWindowLog.h"
#include "KibDataImages.h"
#include "KibLibDlg.h"
#include "KibSystemService.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kAddressCaption = QStringLiteral("Video Source URL or Web Page");
constexpr int kMaxSize = 6000;
}  // namespace

TfrmKibWizardInsertVideo::TfrmKibWizardInsertVideo(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardInsertVideo"));
    SetFreeOnClose(false);  // the caller owns it
    setWindowTitle(QStringLiteral("Insert Video"));
    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });
    if (const TdmImages* images = dmImages())
        images->AssignPng32ToImage(89, imgNewPost());
    SetPageTitle(QStringLiteral("Insert Video"),
                 QStringLiteral("Insert video using a valid video source URL or HTML source"));
    auto* layout = new QVBoxLayout(cxtsMain());
    lblAddress_ = new QLabel(kAddressCaption + QLatin1Char(':'), cxtsMain());
    rbAddress_ = new QRadioButton(QStringLiteral("Video Source &URL or Web Page"), cxtsMain());
    rbAddress_->setObjectName(QStringLiteral("rbAddress"));
    edtAddress_ = new QLineEdit(cxtsMain());
    edtAddress_->setObjectName(QStringLiteral("edtAddress"));
    rbHTML_ = new QRadioButton(QStringLiteral("&HTML Source"), cxtsMain());
    rbHTML_->setObjectName(QStringLiteral("rbHTML"));
    memEmbed_ = new QPlainTextEdit(cxtsMain());
    memEmbed_->setObjectName(QStringLiteral("memEmbed"));
    memEmbed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* properties = new QGroupBox(QStringLiteral("Properties"), cxtsMain());
    auto* form = new QFormLayout(properties);
    seHeight_ = new QSpinBox(properties);
    seHeight_->setObjectName(QStringLiteral("seHeight"));
    seWidth_ = new QSpinBox(properties);
    seWidth_->setObjectName(QStringLiteral("seWidth"));
    for (QSpinBox* box : {seHeight_, seWidth_})
        box->setRange(0, kMaxSize);
    form->addRow(QStringLiteral("Height"), seHeight_);
    form->addRow(QStringLiteral("Width"), seWidth_);
    layout->addWidget(lblAddress_);
    layout->addWidget(rbAddress_);
    layout->addWidget(edtAddress_);
    layout->addWidget(properties);
    layout->addWidget(rbHTML_);
    layout->addWidget(memEmbed_, 1);

    connect(edtAddress_, &QLineEdit::textChanged, this,
            [this](const QString& text) { ValidateText(text); });
    connect(memEmbed_, &QPlainTextEdit::textChanged, this,
            [this] { ValidateText(memEmbed_->toPlainText()); });
    connect(rbAddress_, &QRadioButton::clicked, this, [this] { UseAddressMode(); });
    connect(rbHTML_, &QRadioButton::clicked, this, [this] { UseHTMLMode(); });
    SetNextCaption(0, QStringLiteral("&Insert"));
    SetCancelCaption(0, QStringLiteral("&Cancel"));
    acBack()->setVisible(false);
    SetHtmlSourceOffered(false);
    resize(480, 460);
}

void TfrmKibWizardInsertVideo::SetHtmlSourceOffered(bool offered) {
    htmlOffered_ = offered;
    lblAddress_->setVisible(!offered);
    rbAddress_->setVisible(offered);
    rbHTML_->setVisible(offered);
    memEmbed_->setVisible(offered);
    UseAddressMode();
}

bool TfrmKibWizardInsertVideo::Execute(TKibValidateVideoResultRec& result, bool htmlSource) {
    SetHtmlSourceOffered(htmlSource);
    if (!TfrmJovWizard::Execute())
        return false;
    TakeResult(result);
    return true;
}

void TfrmKibWizardInsertVideo::TakeResult(TKibValidateVideoResultRec& result) const {
    result = last_;
    result.Height = seHeight_->value();
    result.Width = seWidth_->value();
}

void TfrmKibWizardInsertVideo::ValidateText(const QString& text) {
    last_ = TKibValidateVideoResultRec{};
    try {
        RequireSystemService()->VideoToEmbedHtml(text, 0, 0, last_);
    } catch (const std::exception& error) {
        qCWarning(lcEditorWindow) << "The video could not be checked:" << error.what();
        last_ = TKibValidateVideoResultRec{};
    }
    const bool known = last_.InputKind != 0;
    seHeight_->setValue(known ? last_.Height : 0);
    seWidth_->setValue(known ? last_.Width : 0);
}

void TfrmKibWizardInsertVideo::UseAddressMode() {
    htmlMode_ = false;
    edtAddress_->setEnabled(true);
    seHeight_->setEnabled(true);
    seWidth_->setEnabled(true);
    memEmbed_->setEnabled(false);
    rbAddress_->setChecked(true);
    edtAddress_->setFocus();
}

void TfrmKibWizardInsertVideo::UseHTMLMode() {
    htmlMode_ = true;
    memEmbed_->setEnabled(true);
    edtAddress_->setEnabled(false);
    seHeight_->setEnabled(false);
    seWidth_->setEnabled(false);
    rbHTML_->setChecked(true);
    memEmbed_->setFocus();
}

void TfrmKibWizardInsertVideo::NextPage(int, TJovPageInfoRec&) {
    if (htmlMode_) {
        if (!memEmbed_->toPlainText().trimmed().isEmpty()) {
            FinishWizard();
            return;
        }
        ShowInfoMessage(
            QStringLiteral("Please enter a valid %1.").arg(QStringLiteral(" HTML Source")), this);
        memEmbed_->setFocus();
        return;
    }
    if (edtAddress_->text().trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter a valid %1.").arg(kAddressCaption), this);
        edtAddress_->setFocus();
        return;
    }
    if (last_.InputKind != 0 || !htmlOffered_) {
        FinishWizard();
        return;
    }
    ShowInfoMessage(QStringLiteral("This video source URL or web page is unregonized, please try "
                                   "to insert by HTML source."),
                    this);
    UseHTMLMode();
}
