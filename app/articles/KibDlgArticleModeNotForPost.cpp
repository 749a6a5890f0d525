/*
 * Warns that some articles about to be published carry a publish lock and offers to unlock them.
 * Execute fills the rows, shows the dialog and, on OK, clears the locks through the article module
 * and notifies the main window. The caller then collects the posts with GetArticlesToPost, which
 * returns the whole list and clears the lock flags only if the unlocking was completed.
 */
#include "KibDlgArticleModeNotForPost.h"

#include "DataSetModel.h"
#include "KibDataArticle.h"
#include "KibWaitCursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Holds a function rather than a handle, so the window is looked up at the moment a message is to
// be sent. It stays empty until SetKibMainMessageWindowSource is called.
std::function<HWND()>& MessageWindowSource() {
    static std::function<HWND()> source;
    return source;
}

// The caption is copied from the action once, so a later change of the action's text does not
// reach the button. A click only triggers the action; what follows is up to the action's handlers.
QPushButton* ButtonOf(QAction* action, QWidget* parent, const char* name) {
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

}  // namespace

void SetKibMainMessageWindowSource(std::function<HWND()> Source) {
    MessageWindowSource() = std::move(Source);
}

TfrmKibDlgArticleModeNotForPost::TfrmKibDlgArticleModeNotForPost(QWidget* parent)
    : TfrmJovDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgArticleModeNotForPost"));
    setWindowTitle(QStringLiteral("Aritcles Locked"));
    cdsArticleMode.AddField(QStringLiteral("ArticleTitle"), TFieldType::String, 50);
    cdsArticleMode.AddField(QStringLiteral("ArticleId"), TFieldType::Integer);
    cdsArticleMode.AddField(QStringLiteral("DraftMode"), TFieldType::Integer);
    cdsArticleMode.AddField(QStringLiteral("LockMode"), TFieldType::Integer);
    cdsArticleMode.AddField(QStringLiteral("Unlock"), TFieldType::Boolean);
    cdsArticleMode.CreateDataSet();
    // Fill adds a row for each post, and this filter hides those that are not locked: lock flags
    // 1, 0, 1 show two titles.
    cdsArticleMode.SetFilter(QStringLiteral("LockMode = 1"));
    cdsArticleMode.SetFiltered(true);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* text = new QLabel(
        QStringLiteral("Articles below have already been set with \"Publish Lock\". If you "
                       "proceed with the publication, all of them will be unlocked.\r\n\r\nClick "
                       "'OK' to unlock the articles and continue publishing, or click 'Cancel' "
                       "to abort publishing."),
        this);
    text->setObjectName(QStringLiteral("lblFTPBlogList"));
    text->setWordWrap(true);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("cxgArticleMode"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setShowGrid(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Only the title gets a column; the other fields serve the filter and the unlocking.
    model_ = std::make_unique<TDataSetModel>(cdsArticleMode,
                                             QStringList{QStringLiteral("ArticleTitle")});
    model_->SetCaptions(QStringList{QStringLiteral("Title")});
    grid_->setModel(model_.get());

    QPushButton* ok = ButtonOf(acOk(), this, "btnOk");
    ok->setDefault(true);
    QPushButton* cancel = ButtonOf(acCancel(), this, "btnCancel");
    connect(acCancel(), &QAction::triggered, this, [this] { acCancelExecute(); });

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(460, 320);
}

TfrmKibDlgArticleModeNotForPost::~TfrmKibDlgArticleModeNotForPost() {
    // Members such as model_ are destroyed before the QWidget base deletes its child widgets, the
    // grid among them. Detaching the model first keeps the grid from holding a model that is gone.
    grid_->setModel(nullptr);
}

void TfrmKibDlgArticleModeNotForPost::Fill(const TVeyArticleToPostArray& Posts) {
    // The full list is kept, unlocked posts included, because GetArticlesToPost has to return them
    // all. Resetting unlocked_ keeps an earlier confirmation from applying to this list.
    posts_ = Posts;
    unlocked_ = false;
    for (const TVeyArticleToPostRec& post : Posts) {
        cdsArticleMode.Append();
        cdsArticleMode.SetFieldValue(QStringLiteral("ArticleId"), post.ArticleId);
        cdsArticleMode.SetFieldValue(QStringLiteral("DraftMode"), post.DraftFlag);
        cdsArticleMode.SetFieldValue(QStringLiteral("LockMode"), post.LockFlag);
        // Cut to the 50 characters the field was defined with; the full title remains in posts_.
        cdsArticleMode.SetFieldValue(QStringLiteral("ArticleTitle"), post.Title.left(50));
        cdsArticleMode.SetFieldValue(QStringLiteral("Unlock"), false);
        cdsArticleMode.Post();
    }
    cdsArticleMode.First();
}

int TfrmKibDlgArticleModeNotForPost::Execute(const TVeyArticleToPostArray& Posts) {
    TKibWaitCursor cursor;
    Fill(Posts);
    const int result = ShowModal();
    // With any other result no lock is changed and the posts keep their flags.
    if (result == mrOk)
        UnlockListed();
    return result;
}

void TfrmKibDlgArticleModeNotForPost::UnlockListed() {
    // Checked before the loop, so a missing article module raises while no lock has been changed
    // yet.
    TdmArticle* articles = dmArticle();
    if (!articles)
        throw Exception(QStringLiteral("The article list is not available."));
    // Rows are read by index, so the loop does not step the data set's cursor.
    for (int row = 0; row < cdsArticleMode.RecordCount(); ++row) {
        const int32_t id =
            cdsArticleMode.ValueAt(row, cdsArticleMode.FieldIndex(QStringLiteral("ArticleId")))
                .toInt();
        articles->SetArticleLock(id, false);
    }
    // Set only after the whole loop. If SetArticleLock throws on the second of three articles,
    // this stays false and GetArticlesToPost returns the original flags.
    unlocked_ = true;
    // Both the source and the window it returns may be missing, in which case the locks are
    // cleared without a message. SendMessage waits for the receiver, so the main window has
    // handled the update before Execute returns.
    if (MessageWindowSource()) {
        if (const HWND window = MessageWindowSource()())
            (void)SendMessage(window, WM_KIB_MAIN_ARTICLE_UPDATED, 0, 0);
    }
}

// Appends to the caller's array without clearing it. Each post is copied in the loop, so posts_
// keeps its original flags: lock flags 1, 0 come out as 0, 0 after a completed unlock and as 1, 0
// after Cancel.
void TfrmKibDlgArticleModeNotForPost::GetArticlesToPost(TVeyArticleToPostArray& Posts) {
    for (TVeyArticleToPostRec post : posts_) {
        // Confirmed articles go on unlocked, as the store now holds them.
        if (unlocked_)
            post.LockFlag = 0;
        Posts.append(post);
    }
}

void TfrmKibDlgArticleModeNotForPost::acCancelExecute() {
    SetModalResult(mrCancel);
}
