/*
 * Gives dialogs, wizards and stand-alone task windows one life cycle on top of QDialog: a list of
 * live forms, a message window, optional theming, a modal result and release on close.
 * SetModalResult ends the event loop that ShowModal runs, and closing or rejecting a modal form
 * goes through it. A wizard step travels as a record from GoNext or GoBack through a virtual page
 * method to ApplyPageInfo, which updates the actions, and the buttons follow those. Task windows
 * also restore and save their placement.
 */
#include "JovForms.h"

#include "IniFile.h"
#include "JovFileStorage.h"
#include "KibDummyMain.h"
#include "KibObjThemeManager.h"
#include "KibWaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// Holds plain pointers and owns no form; the TfrmJov constructor adds itself and the destructor
// removes itself.
std::vector<TfrmJov*>& Forms() {
    static std::vector<TfrmJov*> forms;
    return forms;
}

QAction* MakeAction(QWidget* owner, const char* name, const QString& caption, const QString& hint,
                    const char* category) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setProperty("Category", QString::fromLatin1(category));
    owner->addAction(action);
    return action;
}

// A push button that mirrors its action's caption, state and visibility.
QPushButton* ButtonFor(QAction* action, QWidget* parent) {
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(QStringLiteral("btn") + action->objectName().mid(2));
    const auto sync = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    };
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The changed signal reports later changes only, so the action's present state is copied once
    // by hand.
    sync();
    return button;
}

QFrame* Bevel(QWidget* parent, const char* name) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

// Kind 0 takes the given text, a higher kind picks a fixed caption by index. A null entry or a
// kind past the array leaves the old text: kind 2 on Back finds nullptr, and kind 4 fails the size
// check. The kind is stored in the action's data either way.
void SetCaptionByKind(QAction* action, uint8_t kind, const QString& text,
                      const std::array<const char*, 4>& captions) {
    action->setData(kind);
    if (kind == 0)
        action->setText(text);
    else if (kind < captions.size() && captions[kind])
        action->setText(QString::fromUtf8(captions[kind]));
}

}  // namespace

// TfrmJov

TfrmJov::TfrmJov(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Window);
    setFont(QApplication::font());
    setWindowIcon(QApplication::windowIcon());
    messages_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM wParam, LPARAM lParam) {
        return FormMessage(msg, wParam, lParam);
    });
    Forms().push_back(this);
}

// Drops the theme client here because its callback and skin target both point at this form, which
// is about to be torn down.
TfrmJov::~TfrmJov() {
    auto& forms = Forms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    themeClient_.reset();
}

HWND TfrmJov::Handle() const {
    return messages_->Handle();
}

void TfrmJov::ThemeChanged(const TJovThemeInfoRec&) {}

// Later calls do nothing. The target and the callback are set before the current theme is applied.
// ThemeClient() is null until this has run.
void TfrmJov::RegisterThemeClient() {
    if (themeClient_)
        return;
    themeClient_ = std::make_unique<TJovThemeClient>();
    themeClient_->SetSkinTarget(this);
    themeClient_->SetOnThemeChanged([this](const TJovThemeInfoRec& theme) { ThemeChanged(theme); });
    themeClient_->ApplyCurrentTheme();
}

void TfrmJov::SetHeadingFont(QWidget* control) const {
    QFont heading = font();
    heading.setBold(true);
    control->setFont(heading);
}

void TfrmJov::SetLinkFont(QWidget* control) const {
    control->setFont(font());
    QPalette palette = control->palette();
    // Labels draw their text with WindowText and edit controls with Text, so both are set.
    palette.setColor(QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Text, Qt::blue);
    control->setPalette(palette);
}

// SetModalResult stores the result and calls done, which makes exec return. If the loop ended
// without a stored result, exec's value is used: Rejected (0) becomes mrCancel (2), and Accepted
// (1) already equals mrOk.
int TfrmJov::ShowModal() {
    modalResult_ = mrNone;
    modalRunning_ = true;
    // The form can be deleted while the loop runs. The guard then turns null and the method leaves
    // without touching a member.
    QPointer<TfrmJov> guard(this);
    const int result = exec();
    if (!guard)
        return result;
    modalRunning_ = false;
    if (modalResult_ == mrNone)
        modalResult_ = result == QDialog::Rejected ? mrCancel : result;
    if (freeOnClose_)
        deleteLater();
    return modalResult_;
}

// The value is stored before done, since ShowModal reads it after exec returns. Outside a modal
// run it is only remembered and the window stays open.
void TfrmJov::SetModalResult(int result) {
    modalResult_ = result;
    if (modalRunning_ && result != mrNone)
        done(result);
}

int TfrmJov::Tag() const {
    return WidgetTag(this);
}

void TfrmJov::SetTag(int tag) {
    setProperty("Tag", tag);
}

LRESULT TfrmJov::FormMessage(UINT, WPARAM, LPARAM) {
    return 0;
}

// Leaves out QDialog's handler, which would call reject, and reject on a non-modal form calls
// close again. A modal run ends with the result set so far, or mrCancel if there is none; freeing
// is then left to ShowModal, which still reads the form.
void TfrmJov::closeEvent(QCloseEvent* event) {
    event->accept();
    if (modalRunning_) {
        SetModalResult(modalResult_ == mrNone ? mrCancel : modalResult_);
        return;
    }
    if (freeOnClose_)
        deleteLater();
}

// Calls QWidget directly, past QDialog's handler, which would reject on Esc and press the default
// button on Enter.
void TfrmJov::keyPressEvent(QKeyEvent* event) {
    // Plain forms keep Esc and Enter for their controls.
    QWidget::keyPressEvent(event);
}

// Centres the window at its first show only, so it stays where the user put it when shown again.
// An explicit move sets WA_Moved and wins over centring.
void TfrmJov::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    if (testAttribute(Qt::WA_Moved))
        return;
    if (const QScreen* screen = this->screen()) {
        // Measures the frame with its title bar: an 800 by 600 frame on a 1920 by 1040 available
        // area at 0,0 gets its top left at 560,220.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// modalRunning_ stays true until exec has returned, so a modal form is not closed again here. A
// non-modal form goes through closeEvent, where it may free itself.
void TfrmJov::reject() {
    SetModalResult(mrCancel);
    if (!modalRunning_)
        close();
}

// Returns a copy, so a caller's loop survives forms joining or leaving the list. A pointer in it
// still dangles once its form is deleted.
std::vector<TfrmJov*> JovForms() {
    return Forms();
}

void ChangeFormTheme(TfrmJov* form, int themeId) {
    if (!form)
        return;
    const TKibWaitCursor cursor;
    form->RegisterThemeClient();
    form->ThemeClient()->PreviewTheme(themeId);
    form->ThemeClient()->SetEnabled(false);
}

// TfrmJovDialog

TfrmJovDialog::TfrmJovDialog(QWidget* parent) : TfrmJov(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    acOk_ = MakeAction(this, "acOk", QStringLiteral("&OK"), QStringLiteral("OK"), "Dialog");
    acCancel_ =
        MakeAction(this, "acCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel"), "Dialog");
    connect(acOk_, &QAction::triggered, this, [this] { acOkExecute(); });
}

void TfrmJovDialog::acOkExecute() {
    SetModalResult(mrOk);
}

// Esc without modifiers closes, which in a modal run gives mrCancel unless a result is already
// set. Other keys go to QDialog and not to TfrmJov, so Enter can press the default button here.
void TfrmJovDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// TfrmJovWizard

TfrmJovWizard::TfrmJovWizard(QWidget* parent) : TfrmJovDialog(parent) {
    bvTop_ = Bevel(this, "bvTop");
    panel1_ = new QWidget(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setAutoFillBackground(true);
    QPalette white = panel1_->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel1_->setPalette(white);
    image_ = new QLabel(panel1_);
    image_->setObjectName(QStringLiteral("imgNewPost"));
    title_ = new QLabel(panel1_);
    title_->setObjectName(QStringLiteral("lblPageMainTitle"));
    description_ = new QLabel(panel1_);
    description_->setObjectName(QStringLiteral("lblPageDescription"));
    description_->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addWidget(description_);
    auto* header = new QHBoxLayout(panel1_);
    header->addLayout(texts, 1);
    header->addWidget(image_);
    bevel1_ = Bevel(this, "Bevel1");

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("cxpcWizardPage"));
    pages_->setFocusPolicy(Qt::NoFocus);
    mainPage_ = new QWidget;
    mainPage_->setObjectName(QStringLiteral("cxtsMain"));
    pages_->addTab(mainPage_, QString());

    acBack_ = MakeAction(this, "acBack", QStringLiteral("&Back"), QStringLiteral("Back"), "Wizard");
    acNext_ = MakeAction(this, "acNext", QStringLiteral("&Next"), QStringLiteral("Next"), "Wizard");
    connect(acNext_, &QAction::triggered, this, [this] { GoNext(); });
    connect(acBack_, &QAction::triggered, this, [this] { GoBack(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonFor(acBack_, this));
    buttons->addWidget(ButtonFor(acNext(), this));
    buttons->addWidget(ButtonFor(acCancel(), this));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(bvTop_);
    layout->addWidget(panel1_);
    layout->addWidget(bevel1_);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    SetHeadingFont(title_);
    SetTabsVisible(false);
    SetBackCaption(1, QString());
}

// The record starts out blank: page 0, no title, all buttons hidden. An override of NextPage fills
// it and must then pass it to the base method or to ApplyPageInfo, since nothing is applied here.
void TfrmJovWizard::GoNext() {
    TJovPageInfoRec info;
    NextPage(GetPageIndex(), info);
}

void TfrmJovWizard::GoBack() {
    TJovPageInfoRec info;
    PreviousPage(GetPageIndex(), info);
}

void TfrmJovWizard::NextPage(int, TJovPageInfoRec& info) {
    ApplyPageInfo(info);
}

void TfrmJovWizard::PreviousPage(int, TJovPageInfoRec& info) {
    ApplyPageInfo(info);
}

// A page index outside the page control keeps the current page, so -1 changes only texts and
// buttons. Focus comes last because the control may sit on the page that has just been switched
// to.
void TfrmJovWizard::ApplyPageInfo(const TJovPageInfoRec& info) {
    SetPageTitle(info.Title, info.Description);
    ApplyBackButton(info.Back);
    ApplyNextButton(info.Next);
    ApplyCancelButton(info.Cancel);
    if (info.PageIndex >= 0 && info.PageIndex < pages_->count())
        pages_->setCurrentIndex(info.PageIndex);
    if (info.FocusControl && isVisible())
        info.FocusControl->setFocus();
}

void TfrmJovWizard::SetButtonsEnabled(bool back, bool next, bool cancel) {
    acBack_->setEnabled(back);
    acNext_->setEnabled(next);
    acCancel()->setEnabled(cancel);
}

void TfrmJovWizard::SetBackCaption(uint8_t kind, const QString& text) {
    SetCaptionByKind(acBack_, kind, text, {nullptr, "&Back", nullptr, nullptr});
}

void TfrmJovWizard::SetNextCaption(uint8_t kind, const QString& text) {
    SetCaptionByKind(acNext_, kind, text, {nullptr, "&Next", "&Finish", "&OK"});
}

void TfrmJovWizard::SetCancelCaption(uint8_t kind, const QString& text) {
    SetCaptionByKind(acCancel(), kind, text, {nullptr, "&Close", "&Cancel", "&Skip"});
}

// A hidden button keeps its old enabled state and caption, as the rest of the record is then
// ignored. Next and Cancel work alike.
void TfrmJovWizard::ApplyBackButton(const TJovBackButtonPropertiesRec& rec) {
    acBack_->setVisible(rec.Visible);
    if (!rec.Visible)
        return;
    acBack_->setEnabled(rec.Enabled);
    SetBackCaption(rec.CaptionKind, rec.Caption);
}

void TfrmJovWizard::ApplyNextButton(const TJovNextButtonPropertiesRec& rec) {
    acNext_->setVisible(rec.Visible);
    if (!rec.Visible)
        return;
    acNext_->setEnabled(rec.Enabled);
    SetNextCaption(rec.CaptionKind, rec.Caption);
}

void TfrmJovWizard::ApplyCancelButton(const TJovCancelButtonPropertiesRec& rec) {
    acCancel()->setVisible(rec.Visible);
    if (!rec.Visible)
        return;
    acCancel()->setEnabled(rec.Enabled);
    SetCancelCaption(rec.CaptionKind, rec.Caption);
}

void TfrmJovWizard::SetPageTitle(const QString& title, const QString& description) {
    title_->setText(title);
    description_->setText(description);
}

void TfrmJovWizard::SetTabsVisible(bool visible) {
    pages_->tabBar()->setVisible(visible);
}

int TfrmJovWizard::GetPageIndex() const {
    return pages_->currentIndex();
}

bool TfrmJovWizard::IsCurrentPage(int index) const {
    return GetPageIndex() == index;
}

void TfrmJovWizard::FinishWizard() {
    SetModalResult(mrOk);
}

void TfrmJovWizard::CancelWizard() {
    SetModalResult(mrCancel);
}

bool TfrmJovWizard::Execute() {
    return ShowModal() == mrOk;
}

void TfrmJovWizard::ApplyPageColors(const TJovThemeInfoRec& theme) {
    for (int i = 0; i < pages_->count(); ++i) {
        QWidget* page = pages_->widget(i);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, WidgetTag(page) != 0
                                               ? QColor(Qt::white)
                                               : ColorToQColor(theme.LightBackground));
        page->setPalette(palette);
        page->setAutoFillBackground(true);
    }
}

// The tab widget takes over the page. The result serves as its PageIndex: the first page added
// after cxtsMain (0) gets 1.
int TfrmJovWizard::AddPage(QWidget* page, const QString& caption) {
    return pages_->addTab(page, caption);
}

// TfrmTask

TfrmTask::TfrmTask() : TfrmJov(nullptr) {
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Tesmar Pennolo"));
    acSysMenu_ = MakeAction(this, "acSysMenu", QString(), QString(), "Task");
    acClose_ =
        MakeAction(this, "acClose", QStringLiteral("&Close"), QStringLiteral("Close"), "Task");
    acGoMainForm_ = MakeAction(this, "acGoMainForm", QStringLiteral("&Go to Main Form"),
                               QStringLiteral("Go to Main Form"), "Task");
    connect(acClose_, &QAction::triggered, this, [this] { close(); });
    connect(acGoMainForm_, &QAction::triggered, this, [] { RevealMainWindow(); });
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("pmTask"));
    popup_->addAction(acGoMainForm_);
    popup_->addAction(acClose_);
}

// The flag is set before close, so code that runs during closing already sees IsClosedByUser() as
// false.
void TfrmTask::CloseByProgram() {
    closedByProgram_ = true;
    close();
}

void TfrmTask::GetStorageName(QString& name) const {
    name = objectName();
}

// No separator is added, so the folder text must already end in one. An empty name or missing
// storage gives an empty path, which turns both restoring and saving off; a form that uses its
// object name needs it before the first show.
QString TfrmTask::StorageFile() const {
    QString name;
    GetStorageName(name);
    TJovFileStorage* storage = JovFileStorage();
    if (name.isEmpty() || !storage)
        return {};
    return storage->GetFolder(1) + name + QStringLiteral(".ini");
}

void TfrmTask::RestorePlacement() {
    const QString file = StorageFile();
    if (file.isEmpty())
        return;
    QString section;
    GetStorageName(section);
    const TIniFile ini(file);
    if (!ini.SectionExists(section))
        return;
    // A missing value falls back to what the window has now. A width or height of 0 or less skips
    // both size and position, but Maximized is still honoured.
    const QRect stored(ini.ReadInteger(section, QStringLiteral("Left"), x()),
                       ini.ReadInteger(section, QStringLiteral("Top"), y()),
                       ini.ReadInteger(section, QStringLiteral("Width"), width()),
                       ini.ReadInteger(section, QStringLiteral("Height"), height()));
    if (stored.width() > 0 && stored.height() > 0) {
        resize(stored.size());
        move(stored.topLeft());
    }
    if (ini.ReadBool(section, QStringLiteral("Maximized"), false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmTask::SavePlacement() const {
    const QString file = StorageFile();
    if (file.isEmpty())
        return;
    QString section;
    GetStorageName(section);
    TIniFile ini(file);
    // While maximized, the normal geometry is stored, so a later session has a size to return to
    // from the maximized state. The chained writes stop at the first failure.
    const QRect placement = isMaximized() ? normalGeometry() : geometry();
    // A file that cannot be written loses the placement; nothing to report.
    (void)(ini.WriteInteger(section, QStringLiteral("Left"), placement.x()) &&
           ini.WriteInteger(section, QStringLiteral("Top"), placement.y()) &&
           ini.WriteInteger(section, QStringLiteral("Width"), placement.width()) &&
           ini.WriteInteger(section, QStringLiteral("Height"), placement.height()) &&
           ini.WriteBool(section, QStringLiteral("Maximized"), isMaximized()));
}

// Restores before the base handler runs: the move in RestorePlacement sets WA_Moved, so the base
// does not centre the window. With no stored section it is centred as usual.
void TfrmTask::showEvent(QShowEvent* event) {
    if (!placementRestored_) {
        placementRestored_ = true;
        RestorePlacement();
    }
    TfrmJov::showEvent(event);
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TfrmTask::closeEvent(QCloseEvent* event) {
    SavePlacement();
    TfrmJov::closeEvent(event);
}

void TfrmTask::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TfrmJov::keyPressEvent(event);
}

void TfrmTask::changeEvent(QEvent* event) {
    TfrmJov::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // A modal dialog of the program is open: it comes to the front instead.
    QWidget* modal = QApplication::activeModalWidget();
    // The window may itself be the modal one, and then it must not raise and activate itself.
    if (modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}
