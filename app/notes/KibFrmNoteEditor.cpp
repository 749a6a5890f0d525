#include "KibFrmNoteEditor.h"

#include "CoreLog.h"
#include "Exception.h"
#include "IniFile.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "JovOptions.h"
#include "KibDataMainFunction.h"
#include "KibDataMicroBlogAccount.h"
#include "KibFrameNoteTag.h"
#include "KibFrameWebBrowser.h"
#include "KibLibDlg.h"
#include "KibNoteEditorRules.h"
#include "KibWaitCursor.h"
#include "dmApplicationMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr UINT WM_KIB_MICROBLOG_STATUS_PUBLISHED = 3451;
constexpr UINT WM_KIB_MICROBLOG_STATUS_FAILED = 3452;

// Mode buttons by bit: 1 status, 2 retweet, 4 reply, 8 private message.
struct TModeButton {
    const char* Item;
    const char* Caption;
    const char* Hint;
    uint8_t Bit;
};
constexpr TModeButton kModeButtons[] = {
    {"dxblbMyTweet", "Tweet", "Message", 1},
    {"dxblbRetweetMode", "Retweet", "Retweet", 2},
    {"dxblbReplyMode", "Reply", "Reply", 4},
    {"dxblbPrivateMessageMode", "Private Message", "Private Message", 8},
};

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

TfrmKibNoteEditor::TfrmKibNoteEditor(IKibNoteEditorHost& host, IKibNoteModules& modules,
                                     QWidget* parent)
    : host_(host), modules_(modules) {
    if (parent)
        setParent(parent, windowFlags());
    setObjectName(QStringLiteral("frmKibNoteEditor"));
    setWindowTitle(QStringLiteral("Note Editor - Tesmar Pennolo"));
    resize(640, 480);
    BuildCommands();
    BuildLayout();
    // Its commands act on the text box and the viewer, made just now.
    BuildReviewTab(*qobject_cast<QTabWidget*>(toolbar_));
    pin_->setChecked(TJovFileDataUtilsAppOptions().GetPinRecipient());
    // The file keeps 1 for "[Enter] to publish"; the window opens without
    // staying on top whatever it kept.
    const TIniFile options(OptionFile());
    SetPressEnterMode(options.ReadInteger(QStringLiteral("Note Editor Option"),
                                          QStringLiteral("PressEnterPublish"), 1) == 1
                          ? 0
                          : 1);
    ShowViewer(false);
    progress_->hide();
}

TfrmKibNoteEditor::~TfrmKibNoteEditor() {
    if (unwatch_)
        unwatch_();
    (void)TJovFileDataUtilsAppOptions().SetPinRecipient(pin_->isChecked());
    if (OptionFile().isEmpty())
        return;
    TIniFile options(OptionFile());
    const QString section = QStringLiteral("Note Editor Option");
    (void)options.WriteInteger(section, QStringLiteral("PressEnterPublish"),
                               PressEnterMode() == 0 ? 1 : 0);
    (void)options.WriteInteger(section, QStringLiteral("AlwaysOnTop"),
                               Item("dxblbAlwaysOnTop")->isChecked() ? 1 : 0);
}

QString TfrmKibNoteEditor::OptionFile() {
    constexpr uint8_t kNoteEditorOptionFile = 26;
    return JovFileStorage() ? JovFileStorage()->GetFilePath(kNoteEditorOptionFile) : QString();
}

void TfrmKibNoteEditor::FillRecentNotes() {
    recent_->clear();
    const QStringList notes = host_.RecentNotes();
    for (int i = 0; i < notes.size(); ++i) {
        // A long note shows its beginning.
        const QString shown = notes[i].left(60).simplified();
        recent_->addAction(shown.isEmpty() ? QStringLiteral("(empty)") : shown, this,
                           [this, i] { host_.OpenRecentNote(i); });
    }
    if (notes.isEmpty())
        recent_->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

QAction* TfrmKibNoteEditor::NewItem(const char* objectName, const QString& caption,
                                    const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    return action;
}

QAction* TfrmKibNoteEditor::Item(const char* objectName) const {
    return findChild<QAction*>(QString::fromLatin1(objectName));
}

void TfrmKibNoteEditor::BuildCommands() {
    // The ribbon: "Home" with the note's commands, "Review" with the
    // clipboard, the conversation and help.
    auto* ribbon = new QTabWidget(this);
    ribbon->setObjectName(QStringLiteral("dxribNoteEditor"));
    ribbon->setDocumentMode(true);
    toolbar_ = ribbon;
    auto* bar = new QToolBar(ribbon);
    bar->setObjectName(QStringLiteral("dxrtHome"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ribbon->addTab(bar, QStringLiteral("Home"));
    QAction* newNote = NewItem("acNewNote", QStringLiteral("New Note"));
    connect(newNote, &QAction::triggered, this, [this] { host_.NewNote(); });
    QAction* save = NewItem("acSave", QStringLiteral("Save"));
    connect(save, &QAction::triggered, this, [this] { (void)SaveNote(); });
    QAction* publish = NewItem("acPublish", QStringLiteral("Publish"));
    connect(publish, &QAction::triggered, this, [this] { PublishNote(); });
    auto* recent = new QToolButton(bar);
    recent->setObjectName(QStringLiteral("dxbarRecentNotes"));
    recent->setText(QStringLiteral("My Recent Notes"));
    recent->setPopupMode(QToolButton::InstantPopup);
    recent_ = new QMenu(recent);
    recent->setMenu(recent_);
    connect(recent_, &QMenu::aboutToShow, this, [this] { FillRecentNotes(); });
    bar->addWidget(recent);
    for (QAction* a : {newNote, save, publish})
        bar->addAction(a);
    bar->addSeparator();
    auto* modes = new QActionGroup(this);
    for (const TModeButton& m : kModeButtons) {
        QAction* a = NewItem(m.Item, QString::fromLatin1(m.Caption), QString::fromLatin1(m.Hint));
        a->setCheckable(true);
        modes->addAction(a);
        bar->addAction(a);
        const uint8_t mode = static_cast<uint8_t>(&m - kModeButtons);
        connect(a, &QAction::triggered, this, [this, mode] { SwitchMode(mode); });
    }
    bar->addSeparator();
    QAction* important = NewItem("dxblbMarkAsImportant", QStringLiteral("Mark as Important"));
    important->setCheckable(true);
    connect(important, &QAction::triggered, this, [this] { SetModified(true); });
    QAction* enter = NewItem("dxblbPressEnterPublish", QStringLiteral("[Enter] to publish"));
    connect(enter, &QAction::triggered, this,
            [this] { SetPressEnterMode(PressEnterMode() == 0 ? 1 : 0); });
    QAction* onTop = NewItem("dxblbAlwaysOnTop", QStringLiteral("Always on top"));
    onTop->setCheckable(true);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        show();
    });
    QAction* info = NewItem("acShowHideInfoBar", QStringLiteral("Hide Information Pane"));
    connect(info, &QAction::triggered, this, [this, info] {
        infoPane_->setVisible(!infoPane_->isVisible());
        info->setText(infoPane_->isVisible() ? QStringLiteral("Hide Information Pane")
                                             : QStringLiteral("Show Information Pane"));
    });
    QAction* account =
        NewItem("dxblbCreateMicroblogAccount", QStringLiteral("Add Microblog Account"));
    connect(account, &QAction::triggered, this, [this] {
        if (modules_.MainFunction())
            modules_.MainFunction()->RunMicroBlogAccountWizard();
    });
    QAction* mainWindow = NewItem("acShowLumivo", QStringLiteral("Show Pennolo"));
    connect(mainWindow, &QAction::triggered, this, [this] {
        if (modules_.ApplicationMain())
            modules_.ApplicationMain()->ShowMainWindow();
    });
    QAction* options = NewItem("acOptions", QStringLiteral("Options..."));
    connect(options, &QAction::triggered, this, [this] {
        constexpr int kMicroBlogPage = 12;
        TfrmJovOptions dialog(this);
        dialog.SetFreeOnClose(false);
        (void)dialog.ShowPage(kMicroBlogPage);
    });
    QAction* close = NewItem("acCloseEditor", QStringLiteral("Close"));
    connect(close, &QAction::triggered, this, [this] { this->close(); });
    for (QAction* a : {important, enter, onTop, info, account, options, mainWindow, close})
        bar->addAction(a);
}

void TfrmKibNoteEditor::BuildReviewTab(QTabWidget& ribbon) {
    auto* bar = new QToolBar(&ribbon);
    bar->setObjectName(QStringLiteral("dxrtReview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ribbon.addTab(bar, QStringLiteral("Review"));
    // The clipboard acts on the text box when it has the focus, else Copy
    // and Select All on the message viewer.
    QAction* paste = NewItem("acPaste", QStringLiteral("Paste"));
    connect(paste, &QAction::triggered, this, [this] { content_->paste(); });
    QAction* cut = NewItem("acCut", QStringLiteral("Cut"));
    connect(cut, &QAction::triggered, this, [this] { content_->cut(); });
    QAction* copy = NewItem("acCopy", QStringLiteral("Copy"));
    connect(copy, &QAction::triggered, this, [this] {
        if (TextHasFocus())
            content_->copy();
        else if (viewer_->CanCopy())
            viewer_->CopySelection();
    });
    QAction* all = NewItem("acSelectAll", QStringLiteral("Select All"));
    connect(all, &QAction::triggered, this, [this] {
        if (TextHasFocus())
            content_->selectAll();
        else if (viewer_->CanCopy())
            viewer_->SelectAll();
    });
    bar->addWidget(new QLabel(QStringLiteral("Clipboard"), bar));
    for (QAction* a : {paste, cut, copy, all})
        bar->addAction(a);
    bar->addSeparator();
    QAction* conversation = NewItem("dxblbShowConversation", QStringLiteral("Show Conversation"));
    conversation->setCheckable(true);
    connect(conversation, &QAction::toggled, this, [this](bool down) { ShowConversation(down); });
    bar->addAction(conversation);
    bar->addSeparator();
    QAction* contact = NewItem("dxblbContactUs", QStringLiteral("Contact Us"));
    QAction* help = NewItem("dxblbHelp", QStringLiteral("Help"));
    TdmMainFunction* main = modules_.MainFunction();
    contact->setEnabled(main && main->acContactUs);
    help->setEnabled(main && main->acHelp);
    connect(contact, &QAction::triggered, this, [this] {
        if (modules_.MainFunction() && modules_.MainFunction()->acContactUs)
            modules_.MainFunction()->acContactUs->trigger();
    });
    connect(help, &QAction::triggered, this, [this] {
        if (modules_.MainFunction() && modules_.MainFunction()->acHelp)
            modules_.MainFunction()->acHelp->trigger();
    });
    bar->addAction(contact);
    bar->addAction(help);

    // Minimised, the ribbon keeps its tab names only.
    QAction* minimise = NewItem("acRibbonShowHide", QStringLiteral("Minimize the Ribbon"));
    connect(minimise, &QAction::triggered, this, [this, &ribbon, minimise] {
        const bool minimised = ribbon.maximumHeight() != QWIDGETSIZE_MAX;
        ribbon.setMaximumHeight(minimised ? QWIDGETSIZE_MAX : ribbon.tabBar()->sizeHint().height());
        minimise->setText(minimised ? QStringLiteral("Minimize the Ribbon")
                                    : QStringLiteral("Maximize the Ribbon"));
    });
    auto* corner = new QToolButton(&ribbon);
    corner->setObjectName(QStringLiteral("dxbRibbonShowHide"));
    corner->setDefaultAction(minimise);
    corner->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ribbon.setCornerWidget(corner);
    addAction(minimise);

    const auto update = [this, paste, cut, copy, all] {
        const bool text = TextHasFocus();
        const bool selected = text && content_->textCursor().hasSelection();
        copy->setEnabled(selected || (viewer_->HasFocus() && viewer_->CanCopy()));
        cut->setEnabled(selected);
        paste->setEnabled(text);
        all->setEnabled(text || viewer_->CanCopy());
    };
    connect(content_, &QPlainTextEdit::selectionChanged, this, update);
    connect(qApp, &QApplication::focusChanged, this, update);
    update();
}

bool TfrmKibNoteEditor::TextHasFocus() const {
    return content_ && content_->hasFocus();
}

// Down, the conversation above takes the room and the text box keeps 100
// pixels at the bottom.
void TfrmKibNoteEditor::ShowConversation(bool down) {
    if (down) {
        ShowViewer(true);
        const int total = splitter_->height();
        splitter_->setSizes({std::max(0, total - 100), 100});
        return;
    }
    const int total = splitter_->height();
    splitter_->setSizes({total / 3, total - total / 3});
}

void TfrmKibNoteEditor::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(toolbar_);
    auto* body = new QHBoxLayout;
    infoPane_ = new QWidget(this);
    infoPane_->setObjectName(QStringLiteral("dxnbNoteInfo"));
    infoPane_->setFixedWidth(215);
    auto* info = new QVBoxLayout(infoPane_);
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(new QLabel(QStringLiteral("Tag"), infoPane_));
    auto* tagRow = new QHBoxLayout;
    tagBox_ = new QLineEdit(infoPane_);
    tagBox_->setObjectName(QStringLiteral("cxtedNoteTag"));
    // A tag name is stored in CVKDNT_TAG_NAME, VARCHAR(50).
    constexpr int kTagNameLength = 50;
    tagBox_->setMaxLength(kTagNameLength);
    auto* addTag = new QPushButton(QStringLiteral("Add"), infoPane_);
    addTag->setObjectName(QStringLiteral("cxbtnAddNoteTag"));
    tagRow->addWidget(tagBox_, 1);
    tagRow->addWidget(addTag);
    info->addLayout(tagRow);
    tags_ = new TframNoteTag(infoPane_, false);
    tags_->SetShowRoot(false);
    tags_->ShowUserTagsOnly();
    tags_->SetSelectionMode(true);
    tags_->OnSelectionChanged = [this](bool) {
        if (!loading_)
            SetModified(true);
    };
    info->addWidget(tags_, 1);
    BuildPicturePane(infoPane_);
    connect(addTag, &QPushButton::clicked, this, [this] { AddTag(); });
    connect(tagBox_, &QLineEdit::returnPressed, this, [this] { AddTag(); });
    connect(tagBox_, &QLineEdit::textEdited, this,
            [this](const QString& text) { tags_->SetSearchText(text); });
    body->addWidget(infoPane_);

    auto* editor = new QVBoxLayout;
    splitter_ = new QSplitter(Qt::Vertical, this);
    browserPane_ = new QWidget(splitter_);
    browserPane_->setObjectName(QStringLiteral("lmdpnfBrowser"));
    auto* browserLayout = new QVBoxLayout(browserPane_);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    viewer_ = new TframWebBrowser(browserPane_);
    browserLayout->addWidget(viewer_);
    content_ = new QPlainTextEdit(splitter_);
    content_->setObjectName(QStringLiteral("cxmmContent"));
    content_->installEventFilter(this);
    connect(content_, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
    splitter_->addWidget(browserPane_);
    splitter_->addWidget(content_);
    editor->addWidget(splitter_, 1);
    auto* targetRow = new QHBoxLayout;
    pin_ = new QToolButton(this);
    pin_->setObjectName(QStringLiteral("cxbtnPinRecipient"));
    pin_->setCheckable(true);
    pin_->setText(QStringLiteral("Pin"));
    pin_->setToolTip(QStringLiteral("Keep selected targets for next messages"));
    targetBox_ = new QLineEdit(this);
    targetBox_->setObjectName(QStringLiteral("cxtedReceipient"));
    targetBox_->setReadOnly(true);
    sendTo_ = new QPushButton(QStringLiteral("Send To"), this);
    sendTo_->setObjectName(QStringLiteral("cxbtnAddRecipient"));
    connect(sendTo_, &QPushButton::clicked, this, [this] { (void)ChooseTargets(false); });
    targetRow->addWidget(pin_);
    targetRow->addWidget(targetBox_, 1);
    targetRow->addWidget(sendTo_);
    editor->addLayout(targetRow);
    body->addLayout(editor, 1);
    layout->addLayout(body, 1);

    auto* status = new QHBoxLayout;
    count_ = new QLabel(KibCharacterCountText(QString()), this);
    count_->setObjectName(QStringLiteral("dxribsStatusPanel1"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("cxpbTaskProgress"));
    status->addWidget(count_, 1);
    status->addWidget(progress_);
    layout->addLayout(status);
}

void TfrmKibNoteEditor::BuildPicturePane(QWidget* pane) {
    pictures_ = host_.MakePictures(pane);
    if (!pictures_)
        return;
    auto* group = new QWidget(pane);
    group->setObjectName(QStringLiteral("dxnbgPhoto"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Photo"), group));
    auto* bar = new QToolBar(group);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* add =
        NewItem("dxbbAddPhotoReferee", QStringLiteral("Add"), QStringLiteral("Attach Picture"));
    connect(add, &QAction::triggered, this, [this] {
        if (pictures_->InsertFromAlbum())
            SetModified(true);
        EnablePictureCommands();
    });
    // Photos are chosen in the insert-photo window; without it Add has
    // nothing to offer.
    add->setVisible(pictures_->CanInsertFromAlbum());
    QAction* edit = NewItem("acEditSelectedPhoto", QStringLiteral("Edit Photo"),
                            QStringLiteral("Browse Attached Picture"));
    connect(edit, &QAction::triggered, this, [this] { pictures_->OpenSelected(); });
    QAction* remove = NewItem("acDeletePhotoReferee", QStringLiteral("Delete"),
                              QStringLiteral("Delete Attached Picture"));
    connect(remove, &QAction::triggered, this, [this] { DeletePicture(); });
    for (QAction* a : {add, edit, remove})
        bar->addAction(a);
    layout->addWidget(bar);
    layout->addWidget(pictures_->Widget(), 1);
    pane->layout()->addWidget(group);
    EnablePictureCommands();
}

void TfrmKibNoteEditor::DeletePicture() {
    if (pictures_->IsEmpty() ||
        AskYesNo(QStringLiteral("Are you sure you want to delete selected attachment(s)?"), this) !=
            IDYES)
        return;
    pictures_->DeleteSelected();
    SetModified(true);
    EnablePictureCommands();
}

void TfrmKibNoteEditor::EnablePictureCommands() {
    const bool selected = pictures_ && !pictures_->IsEmpty();
    for (const char* name : {"acEditSelectedPhoto", "acDeletePhotoReferee"})
        if (QAction* a = Item(name))
            a->setEnabled(selected);
}

void TfrmKibNoteEditor::GetStorageName(QString& name) const {
    name = QStringLiteral("Note Editor");
}

uint8_t TfrmKibNoteEditor::PressEnterMode() const {
    return static_cast<uint8_t>(Item("dxblbPressEnterPublish")->data().toInt());
}

void TfrmKibNoteEditor::SetPressEnterMode(uint8_t mode) {
    QAction* toggle = Item("dxblbPressEnterPublish");
    toggle->setData(int(mode));
    toggle->setText(mode == 0 ? QStringLiteral("[Enter] to publish")
                              : QStringLiteral("[Ctrl + Enter] to publish"));
}

void TfrmKibNoteEditor::ShowNote(const TJovNoteInfoRec& note, uint8_t mode) {
    note_ = note;
    mode_ = mode;
    LoadNote();
    SetInitialMode(mode);
    show();
    raise();
    activateWindow();
    if (content_->isVisible())
        content_->setFocus();
}

bool TfrmKibNoteEditor::IsNoteId(int32_t noteId) const {
    return noteId != 0 && note_.NoteId == noteId;
}

void TfrmKibNoteEditor::LoadNote() {
    loading_ = true;
    Item("dxblbMarkAsImportant")->setChecked(note_.Priority == 1);
    tags_->SetSelectedTags(note_.Tags);
    if (pictures_) {
        pictures_->LoadLinks(note_.NoteId, note_.Pictures);
        EnablePictureCommands();
    }
    viewer_->Clear();
    service_ = {};
    if (note_.Posts.isEmpty()) {
        content_->setPlainText(note_.Content);
        content_->moveCursor(QTextCursor::End);
    } else {
        const TVeyMicroBlogPostRec& m = note_.Posts.first();
        if (dmMicroBlogAccount())
            (void)dmMicroBlogAccount()->GetServiceProvider(m.ServiceProvider, service_);
        const auto placeCaret = [this](const TKibComposedTextRec& text) {
            content_->setPlainText(text.Text);
            QTextCursor caret = content_->textCursor();
            caret.setPosition(std::clamp(text.Position, 0, int(text.Text.size())));
            content_->setTextCursor(caret);
        };
        const auto singleAccount = [this, &m] {
            targets_.Mode = 1;
            ClearRecipients(targets_);
            targets_.AccountId = m.AccountId;
            targets_.AccountName = dmMicroBlogAccount()
                                       ? dmMicroBlogAccount()->GetAccountName(m.AccountId)
                                       : QString();
        };
        switch (mode_) {
            case 1:
                singleAccount();
                AddRecipient(targets_, m.User.Id, m.User.UserName, m.User.DisplayName,
                             m.User.UserId, NoDateTime);
                viewer_->ShowMessage(m, note_.Content);
                if (KibSupportsCommentOnRetweet(service_))
                    placeCaret(KibBuildRetweetText(note_, service_));
                else
                    content_->clear();
                break;
            case 2:
            case 3:
                singleAccount();
                if (!m.ServerId.isEmpty()) {
                    viewer_->ShowMessage(m, note_.Content);
                    AddRecipient(targets_, m.User.Id, m.User.UserName, m.User.DisplayName,
                                 m.User.UserId, NoDateTime);
                } else {
                    AddRecipient(targets_, m.SecondUser.Id, m.ReplyToUserName,
                                 m.SecondUser.DisplayName, m.ReplyToUserId, NoDateTime);
                }
                if (mode_ == 2)
                    placeCaret(KibBuildReplyText(note_, service_));
                else
                    content_->clear();
                break;
            default:
                content_->setPlainText(note_.Content);
                targets_.Mode = 0;
                ClearRecipients(targets_);
                for (const TVeyMicroBlogPostRec& p : std::as_const(note_.Posts))
                    AddRecipient(targets_, p.AccountId,
                                 dmMicroBlogAccount()
                                     ? dmMicroBlogAccount()->GetAccountName(p.AccountId)
                                     : QString(),
                                 {}, {}, NoDateTime);
                break;
        }
    }
    loading_ = false;
    TextChanged();
    SetModified(false);
}

void TfrmKibNoteEditor::SetInitialMode(uint8_t mode) {
    modeMask_ = mode == 0 ? 13 : mode == 1 ? 14 : (viewer_->HasContent() ? 14 : 12);
    for (const TModeButton& m : kModeButtons) {
        QAction* a = Item(m.Item);
        a->setVisible((modeMask_ & m.Bit) && modeMask_ != m.Bit);
        a->setChecked(&m - kModeButtons == mode);
    }
    sendTo_->setEnabled(mode == 0);
    targetBox_->setEnabled(mode == 0);
    pin_->setVisible(mode == 0);
    SwitchMode(mode);
}

void TfrmKibNoteEditor::ShowViewer(bool visible) {
    browserPane_->setVisible(visible);
    if (visible && splitter_->height() > 0)
        splitter_->setSizes({splitter_->height() * 3 / 4, splitter_->height() / 4});
}

void TfrmKibNoteEditor::SwitchMode(uint8_t mode) {
    content_->setVisible(true);
    switch (mode) {
        case 0:
            ShowViewer(false);
            if (mode_ != 0)
                ClearRecipients(targets_);
            break;
        case 1:
            ShowViewer(viewer_->HasContent());
            content_->setVisible(KibSupportsCommentOnRetweet(service_));
            if (mode_ == 0)
                ClearRecipients(targets_);
            break;
        default:
            ShowViewer(viewer_->HasContent());
            if (mode_ == 0)
                ClearRecipients(targets_);
            break;
    }
    targetBox_->setText(mode == 1 && mode_ != 0 ? QuotedAccountName(targets_)
                                                : targets_.DisplayText);
    mode_ = mode;
}

void TfrmKibNoteEditor::TextChanged() {
    count_->setText(KibCharacterCountText(content_->toPlainText()));
    if (!loading_)
        SetModified(true);
}

void TfrmKibNoteEditor::SetModified(bool modified) {
    modified_ = modified;
    Item("acSave")->setEnabled(modified);
}

// Enter (or Ctrl+Enter) publishes on the key's release and leaves no line
// break behind.
bool TfrmKibNoteEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != content_)
        return TfrmTask::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsEnter(key))
            return false;
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool plain =
            !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
        if ((PressEnterMode() == 0 && plain) || (PressEnterMode() == 1 && ctrl)) {
            publishOnRelease_ = true;
            return true;
        }
        // "[Enter] to publish" takes no line breaks at all.
        return PressEnterMode() == 0;
    }
    if (event->type() == QEvent::KeyRelease && publishOnRelease_ &&
        IsEnter(static_cast<QKeyEvent*>(event))) {
        publishOnRelease_ = false;
        PublishNote();
        return true;
    }
    return false;
}

TJovNoteInfoRec TfrmKibNoteEditor::CollectNote() const {
    TJovNoteInfoRec note = note_;
    note.Content = content_->toPlainText();
    note.Priority = Item("dxblbMarkAsImportant")->isChecked() ? 1 : 0;
    note.DateTimeModified = Now();
    note.Tags.clear();
    tags_->GetSelectedTags(note.Tags);
    if (pictures_)
        note.Pictures = pictures_->Links();
    return note;
}

bool TfrmKibNoteEditor::SaveNote() {
    if (!save_)
        return false;
    TJovNoteInfoRec note = CollectNote();
    const bool retweetWithoutText =
        mode_ == 1 && (KibSupportsCommentOnRetweet(service_) || KibSupportsRetweetApi(service_));
    if (note.Content.trimmed().isEmpty() && !retweetWithoutText) {
        ShowInfoMessage(QStringLiteral("Please enter your note content."), this);
        return false;
    }
    QString error;
    if (!save_(note, error)) {
        ShowErrorMessage(error, this);
        return false;
    }
    note_ = note;
    WatchJobs();
    SetModified(false);
    return true;
}

bool TfrmKibNoteEditor::ConfirmSave() {
    if (!modified_ || (note_.NoteId == 0 && content_->toPlainText().isEmpty()))
        return true;
    const int answer = AskYesNoCancel(QStringLiteral("Do you want to save changes made?"), 1, this);
    if (answer == IDCANCEL)
        return false;
    return answer == IDYES ? SaveNote() : true;
}

void TfrmKibNoteEditor::closeEvent(QCloseEvent* event) {
    if (IsClosedByUser() && (publishing_ || !ConfirmSave())) {
        event->ignore();
        return;
    }
    TfrmTask::closeEvent(event);
}

void TfrmKibNoteEditor::AddTag() {
    const QString name = tagBox_->text().trimmed();
    if (name.isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please enter your %1.").arg(QStringLiteral("Tag Name")),
                        this);
        tagBox_->setFocus();
        tagBox_->selectAll();
        return;
    }
    (void)tags_->AddTag(name);
    tagBox_->clear();
    tags_->SetSearchText(QString());
    tagBox_->setFocus();
}

bool TfrmKibNoteEditor::ChooseTargets(bool share) {
    if (mode_ == 1)
        return false;
    TfrmKibWizardSelectRecipient wizard(this);
    wizard.SetFreeOnClose(false);
    int32_t interval = 0;
    const bool confirmed =
        mode_ == 0 ? wizard.SelectAccounts(share, targets_, interval, true)
                   : wizard.SelectRecipientUser(share, mode_ == 3, targets_, mode_ == 3);
    if (!confirmed)
        return false;
    interval_ = mode_ == 0 ? interval : 0;
    targetBox_->setText(targets_.DisplayText);
    if (mode_ == 2 && !targets_.Recipients.isEmpty())
        content_->setPlainText(QStringLiteral("@%1 ").arg(targets_.Recipients.first().Name) +
                               content_->toPlainText());
    return true;
}

void TfrmKibNoteEditor::PublishNote() {
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    if (!accounts || !accounts->HasAccounts()) {
        if (AskYesNo(QStringLiteral("You have not yet set up your microblog account. Do you want "
                                    "to set up now?"),
                     this) == IDYES &&
            modules_.MainFunction())
            modules_.MainFunction()->RunMicroBlogAccountWizard();
        return;
    }
    const TKibWaitCursor wait;
    if (note_.NoteId == 0)
        note_.OwnNote = true;
    if (!SaveNote())
        return;
    if (targets_.Recipients.isEmpty() && !ChooseTargets(true))
        return;
    const QString text = content_->toPlainText();
    TVeyRoTaskPublisMicroBlogStatusArray records;
    QStringList refused;
    QStringList asPicture;
    try {
        for (const TKibRecipientInfoRec& r : std::as_const(targets_.Recipients)) {
            const int32_t id = targets_.Mode == 0 ? r.Id : targets_.AccountId;
            TVeyMicroBlogAccountRec account;
            TVeyMicroBlogServerInfoRec service;
            (void)accounts->GetAccount(id, true, account, &service);
            const TVeyMicroBlogServerAdditionalInfoRec& info = service.AdditionalInfo;
            const bool tooLong =
                info.ContentMaxLength > 0 &&
                info.ContentMaxLength < KibServiceTextLength(text, info.LengthCountType);
            if (tooLong)
                (info.SupportImage ? asPicture : refused)
                    << QStringLiteral("\"%1\" account only supports up to %2 characters.")
                           .arg(account.AccountName)
                           .arg(info.ContentMaxLength);
            TVeyRoTaskPublisMicroBlogStatusRec record;
            if (tooLong && info.SupportImage) {
                record.AsPicture = true;
                record.PictureCaption =
                    KibTextWithinLimit(text, info.ContentMaxLength, info.LengthCountType);
            }
            record.Kind = mode_;
            record.Note = note_;
            record.AccountId = id;
            record.ScheduleTime = targets_.Mode == 0 ? r.ScheduleTime : NoDateTime;
            FillPublishSource(record, mode_, note_);
            if (mode_ == 3) {
                record.ReceiverUserId = r.UserId;
                record.ReplyUserName = r.Name;
                record.ReplyDisplayName = r.DisplayName;
            }
            records.append(record);
        }
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message(), this);
        return;
    }
    if (!refused.isEmpty() &&
        ShowWarningMessage(refused.join(QStringLiteral("\r\n")) +
                               QStringLiteral("\r\n\r\nYou may try to shorten your message or "
                                              "don't select these accounts for publishing."),
                           this) != IDYES)
        return;
    uint8_t asText = 0;
    if (!asPicture.isEmpty()) {
        const int answer = AskYesNoCancel(
            asPicture.join(QStringLiteral("\r\n")) +
                QStringLiteral(
                    "\r\n\r\nYou may try to shorten your message or publish your message as an "
                    "image. Do you want to publish your message as an image? \r\n(Note: If part "
                    "of your message comprises a long URL, then most likely you may be able to "
                    "publish your message as text without any problem.)\r\n\r\nClick \"Yes\" if "
                    "you want to publish your message as an image.\r\nClick \"No\" if you want to "
                    "publish your message as text.\r\nClick \"Cancel\" to cancel this action and "
                    "shorten your message."),
            1, this);
        if (answer == IDCANCEL)
            return;
        asText = answer == IDNO ? 1 : 0;
    }
    expected_ = 0;
    for (const TVeyRoTaskPublisMicroBlogStatusRec& r : std::as_const(records))
        if (IsNoDateTime(r.ScheduleTime))
            ++expected_;
    finished_ = 0;
    failed_ = 0;
    if (expected_ > 0) {
        SetPublishing(true);
        progress_->setMaximum(expected_);
    }
    QList<int32_t> ids;
    try {
        ids = host_.PublishStatuses(records, interval_, asText, 0);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "publishing note" << note_.NoteId << "failed:" << e.what();
    }
    // A record that was never queued will not answer: it counts as failed now.
    for (int i = 0; i < records.size(); ++i)
        if (IsNoDateTime(records[i].ScheduleTime) && (i >= ids.size() || ids[i] == 0))
            OnPublishAlert(false, note_.NoteId);
    if (expected_ == 0)
        FinishPublishing();
}

LRESULT TfrmKibNoteEditor::FormMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KIB_MICROBLOG_STATUS_PUBLISHED || msg == WM_KIB_MICROBLOG_STATUS_FAILED) {
        OnPublishAlert(msg == WM_KIB_MICROBLOG_STATUS_PUBLISHED, static_cast<int32_t>(wParam));
        return 0;
    }
    return TfrmTask::FormMessage(msg, wParam, lParam);
}

// Each job answers once (3451 or 3452): the count ends the publishing when
// every target has answered.
// The saved note's jobs are followed in the job list.
void TfrmKibNoteEditor::WatchJobs() {
    if (unwatch_)
        std::exchange(unwatch_, nullptr)();
    if (note_.NoteId == 0)
        return;
    unwatch_ =
        host_.WatchJobs(note_.NoteId, [this](uint8_t status) { OnJobStatusChanged(status); });
}

// A job that ends without its completion's alert (cancelled in the outbox
// before it ran) counts here; every other end is counted by its alert.
void TfrmKibNoteEditor::OnJobStatusChanged(uint8_t status) {
    constexpr uint8_t kJobAborted = 6;
    if (status == kJobAborted)
        OnPublishAlert(false, note_.NoteId);
}

void TfrmKibNoteEditor::OnPublishAlert(bool success, int32_t noteId) {
    if (!publishing_ || noteId != note_.NoteId)
        return;
    ++finished_;
    if (!success)
        ++failed_;
    progress_->setValue(finished_);
    if (finished_ >= expected_)
        FinishPublishing();
}

void TfrmKibNoteEditor::FinishPublishing() {
    if (failed_ == 0) {
        const uint8_t action = TJovFileDataUtilsAppOptions().GetActionAfterPublishFlag();
        if (action == 1) {
            SetPublishing(false);
            CloseByProgram();
            return;
        }
        if (action == 2)
            ResetToNewNote();
    }
    SetPublishing(false);
    if (content_->isVisible())
        content_->setFocus();
}

void TfrmKibNoteEditor::ResetToNewNote() {
    if (!(pin_->isVisible() && pin_->isChecked()))
        ClearRecipients(targets_);
    note_ = {};
    note_.OwnNote = true;
    mode_ = 0;
    LoadNote();
    SetInitialMode(0);
}

void TfrmKibNoteEditor::SetPublishing(bool on) {
    publishing_ = on;
    toolbar_->setEnabled(!on);
    infoPane_->setEnabled(!on);
    sendTo_->setEnabled(!on && mode_ == 0);
    pin_->setEnabled(!on);
    targetBox_->setEnabled(!on && mode_ == 0);
    content_->setEnabled(!on);
    progress_->setVisible(on);
    if (!on)
        progress_->setValue(0);
}
