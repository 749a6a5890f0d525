#include "KibWizardInsertNote.h"

#include "KibDataImages.h"
#include "KibLibDlg.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Tag kinds: 0 and 14 are groups; notes may be made in 12 and 15.
bool IsTagGroup(uint8_t kind) {
    return kind == 0 || kind == 14;
}
bool IsListGroup(uint8_t kind) {
    return kind == 0 || kind == 3;
}
constexpr uint8_t kTagViewKind = 12;
constexpr uint8_t kTagRootKind = 14;
constexpr uint8_t kTagTopKind = 15;

QRadioButton* SourceButton(const char* name, const QString& caption, const QString& description,
                           QWidget* page, QVBoxLayout* column) {
    auto* button = new QRadioButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    auto* text = new QLabel(description, page);
    text->setContentsMargins(22, 0, 0, 8);
    column->addWidget(button);
    column->addWidget(text);
    return button;
}

}  // namespace

TfrmKibWizardInsertNote::TfrmKibWizardInsertNote(TKibNoteViews views, QWidget* parent)
    : TfrmJovWizard(parent), views_(std::move(views)) {
    setObjectName(QStringLiteral("frmKibWizardInsertNote"));
    SetFreeOnClose(false);  // the caller owns it
    setWindowTitle(QStringLiteral("Insert Note"));
    resize(560, 460);
    if (const TdmImages* images = dmImages())
        images->AssignPng32ToImage(39, imgNewPost());

    auto* main = new QVBoxLayout(cxtsMain());
    auto* top = new QHBoxLayout;
    dropDown_ = new QToolButton(cxtsMain());
    dropDown_->setObjectName(QStringLiteral("cbNode"));
    dropDown_->setPopupMode(QToolButton::InstantPopup);
    dropDown_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    dropDown_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    dropDown_->setFocusPolicy(Qt::NoFocus);  // a field without a text cursor
    dropDownMenu_ = new QMenu(dropDown_);
    dropDownMenu_->setObjectName(QStringLiteral("pmNodeTree"));
    treeHolder_ = new QWidget;
    auto* holderLayout = new QVBoxLayout(treeHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    auto* treeItem = new QWidgetAction(dropDownMenu_);
    treeItem->setDefaultWidget(treeHolder_);
    dropDownMenu_->addAction(treeItem);
    dropDown_->setMenu(dropDownMenu_);
    btnNewNote_ = new QToolButton(cxtsMain());
    btnNewNote_->setObjectName(QStringLiteral("btnNewNote"));
    btnNewNote_->setText(QStringLiteral("&New Note"));
    top->addWidget(dropDown_, 1);
    top->addSpacing(8);
    top->addWidget(btnNewNote_);
    main->addLayout(top);
    QWidget* list = views_.List->Widget();
    list->setParent(cxtsMain());
    main->addWidget(list, 1);

    AddPage(new QWidget);  // the empty page, never shown
    auto* source = new QWidget;
    source->setObjectName(QStringLiteral("cxtsSource"));
    auto* column = new QVBoxLayout(source);
    rbTag_ = SourceButton("rbTag", QStringLiteral("From Tag"),
                          QStringLiteral("Insert notes by tags."), source, column);
    rbMicroBlog_ = SourceButton("rbMicroBlog", QStringLiteral("From Microblog"),
                                QStringLiteral("Insert notes that are already published to "
                                               "microblogs."),
                                source, column);
    column->addStretch(1);
    rbTag_->setChecked(true);
    for (QRadioButton* button : {rbTag_, rbMicroBlog_})
        button->installEventFilter(this);
    AddPage(source);

    connect(acCancel(), &QAction::triggered, this, [this] { CancelWizard(); });
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("pmNote"));
    QAction* edit = popup_->addAction(QStringLiteral("Edit"));
    QAction* remove = popup_->addAction(QStringLiteral("Delete"));
    connect(btnNewNote_, &QToolButton::clicked, this, [this] { views_.Tags->NewNote(); });
    connect(edit, &QAction::triggered, this, [this] { views_.Tags->EditNote(); });
    connect(remove, &QAction::triggered, this, [this] { views_.Tags->DeleteNote(); });

    views_.List->OnOpenNote = [this] { GoNext(); };
    views_.List->OnChange = [this] { UpdateNextOnMain(); };
    views_.Tags->SetViewKind(kTagViewKind);
    PrepareController(*views_.Tags, true);
    if (views_.Lists)
        PrepareController(*views_.Lists, false);
    // Without the micro-blog lists' view only the tags are a source.
    rbMicroBlog_->setEnabled(views_.Lists != nullptr);
    views_.Tags->OnTreeClosed = [this] { dropDownMenu_->hide(); };
    views_.Tags->OnRightClick = [this](const QPoint& at) { popup_->popup(at); };
    for (IKibNoteViewController* controller : Controllers()) {
        controller->SetActive(true);
        controller->Load();
    }
}

QList<IKibNoteViewController*> TfrmKibWizardInsertNote::Controllers() const {
    QList<IKibNoteViewController*> controllers{views_.Tags.get()};
    if (views_.Lists)
        controllers.append(views_.Lists.get());
    return controllers;
}

TfrmKibWizardInsertNote::~TfrmKibWizardInsertNote() {
    // The views are the notes module's: unbind them and give their widgets
    // back before they go.
    views_.List->OnOpenNote = {};
    views_.List->OnChange = {};
    views_.List->Widget()->setParent(nullptr);
    for (IKibNoteViewController* controller : Controllers()) {
        controller->OnNodeChosen = {};
        controller->OnTreeClosed = {};
        controller->OnNodeFocused = {};
        controller->OnRightClick = {};
        controller->Tree()->setParent(nullptr);
    }
    views_ = TKibNoteViews{};
}

void TfrmKibWizardInsertNote::PrepareController(IKibNoteViewController& controller, bool tags) {
    controller.OnNodeChosen = [this] { GoNext(); };
    if (tags) {
        controller.OnNodeFocused = [this](const QString& text, uint8_t kind) {
            ShowTagNode(text, kind);
        };
    } else {
        controller.OnNodeFocused = [this](const QString& text, uint8_t kind) {
            ShowListNode(text, kind);
            dropDownMenu_->hide();
        };
    }
    QWidget* tree = controller.Tree();
    tree->setParent(treeHolder_);
    treeHolder_->layout()->addWidget(tree);
    tree->hide();
}

IKibNoteViewController& TfrmKibWizardInsertNote::Active() const {
    return source_ == FromTag || !views_.Lists ? *views_.Tags : *views_.Lists;
}

void TfrmKibWizardInsertNote::ShowTree(IKibNoteViewController& controller) {
    for (IKibNoteViewController* each : Controllers())
        each->Tree()->setVisible(each == &controller);
    treeHolder_->setMinimumWidth(qMax(dropDown_->width(), 240));
}

bool TfrmKibWizardInsertNote::Execute(TJovNoteInfoArray& notes) {
    SelectSource(FromTag);
    if (ShowModal() != mrOk)
        return false;
    notes = notes_;
    return true;
}

void TfrmKibWizardInsertNote::SelectSource(TSource source) {
    source_ = views_.Lists ? source : FromTag;
    IKibNoteViewController& tags = *views_.Tags;
    IKibNoteViewController& lists = Active();
    if (source_ == FromTag) {
        SetPageTitle(QStringLiteral("Insert Note"),
                     QStringLiteral("Select a note from relevant tag"));
        ShowTree(tags);
        if (tags.FocusKind(kTagTopKind))
            (void)tags.FocusKind(kTagRootKind);
        ShowTagNode(tags.FocusedText(), tags.FocusedKind());
        if (views_.Lists)
            views_.Lists->SetActive(false);
        tags.SetActive(true);
        tags.Refresh();
    } else {
        SetPageTitle(QStringLiteral("Tag"), QStringLiteral("Select a note from tag"));
        ShowTree(lists);
        ShowListNode(lists.FocusedText(), lists.FocusedKind());
        tags.SetActive(false);
        lists.SetActive(true);
        lists.Refresh();
    }
    TJovPageInfoRec info;
    info.PageIndex = MainPage;
    info.Title = lblPageMainTitle()->text();
    info.Description = lblPageDescription()->text();
    // Back stays: it is the way to the other source.
    info.Back = {true, 0, QStringLiteral("&Back"), true};
    info.Next = {true, 0, acNext()->text(), true};
    info.Cancel = {true, 1, QString(), true};
    ApplyPageInfo(info);
    UpdateNextOnMain();
}

void TfrmKibWizardInsertNote::ShowTagNode(const QString& text, uint8_t kind) {
    dropDown_->setText(text);
    btnNewNote_->setEnabled(kind == kTagViewKind || kind == kTagTopKind);
    SetNextCaption(0, IsTagGroup(kind) ? QStringLiteral("&Open") : QStringLiteral("&Insert"));
    UpdateNextOnMain();
}

void TfrmKibWizardInsertNote::ShowListNode(const QString& text, uint8_t kind) {
    dropDown_->setText(text);
    btnNewNote_->setEnabled(false);
    SetNextCaption(0, IsListGroup(kind) ? QStringLiteral("&Open") : QStringLiteral("&Insert"));
    UpdateNextOnMain();
}

bool TfrmKibWizardInsertNote::FocusedNodeHoldsNotes() {
    const uint8_t kind = Active().FocusedKind();
    return source_ == FromTag ? !IsTagGroup(kind) : !IsListGroup(kind);
}

void TfrmKibWizardInsertNote::UpdateNextOnMain() {
    // A group node lists no notes of its own; Next opens it.
    if (IsCurrentPage(MainPage))
        acNext()->setEnabled(!views_.List->IsEmpty() || !FocusedNodeHoldsNotes());
}

void TfrmKibWizardInsertNote::NextPage(int currentIndex, TJovPageInfoRec&) {
    if (currentIndex == SourcePage) {
        SelectSource(rbTag_->isChecked() ? FromTag : FromMicroBlog);
        return;
    }
    if (currentIndex != MainPage)
        return;
    notes_.clear();
    if (!FocusedNodeHoldsNotes()) {
        Active().OpenFocusedNode();
        return;
    }
    notes_ = Active().SelectedNotes();
    if (notes_.isEmpty()) {
        ShowInfoMessage(QStringLiteral("Please select a note to insert."), this);
        return;
    }
    FinishWizard();
}

void TfrmKibWizardInsertNote::PreviousPage(int currentIndex, TJovPageInfoRec& info) {
    if (currentIndex != MainPage)
        return;
    info.PageIndex = SourcePage;
    info.Title = QStringLiteral("Note Source");
    info.Description = QStringLiteral("Determine the source of note");
    info.Back = {false, 0, QString(), false};
    info.Next = {true, 0, QStringLiteral("&Next"), true};
    info.Cancel = {true, 0, QStringLiteral("&Cancel"), true};
    ApplyPageInfo(info);
}

bool TfrmKibWizardInsertNote::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == rbTag_ || watched == rbMicroBlog_)) {
        static_cast<QRadioButton*>(watched)->setChecked(true);
        GoNext();
        return true;
    }
    return TfrmJovWizard::eventFilter(watched, event);
}
