/*
 * Shows a blog's comments as a strip of cards and turns clicks on them into moderation commands.
 * LoadComments fills the data module's set, Rebuild makes one card per row, and an observer on the
 * set rebuilds the cards when the rows change. The selection is a list of comment ids rather than
 * widgets, so it survives a rebuild. Commands look their rows up by id and call the comment task
 * manager inside Guarded, which turns an exception into a message for the user.
 */
#include "KibFramePostComment.h"

#include "CoreLog.h"
#include "KibCommentTaskManager.h"
#include "KibDataBlogPostComment.h"
#include "KibLibDlg.h"
#include "KibWaitCursor.h"
#include "dmApplicationMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kCardWidth = 350;
const QString kAskDelete = QStringLiteral("Do you want to delete selected comments?");

// A card reports clicks to its frame.
class TCommentCard : public QFrame {
public:
    TCommentCard(int32_t id, QWidget* parent, std::function<void(int32_t, QMouseEvent*)> click)
        : QFrame(parent), id_(id), click_(std::move(click)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Called without a test, so a card must be given a callable handler.
        click_(id_, event);
        QFrame::mousePressEvent(event);
    }

private:
    int32_t id_;
    std::function<void(int32_t, QMouseEvent*)> click_;
};

}  // namespace

// A value copy of one comment's fields, so that a command can go on using them after the data set
// has changed.
struct TframPostComment::TCardRow {
    int32_t Id = 0;
    int32_t PostId = 0;
    QString ServerId;
    QString Text;
    QString Title;
    QString Author;
    QString AuthorSite;
    QString Date;
    QString StatusMessage;
    int16_t TaskStatus = 0;
};

TframPostComment::TframPostComment(QWidget* parent)
    : QWidget(parent), module_(std::make_unique<TdmBlogPostComment>()) {
    setObjectName(QStringLiteral("framPostComment"));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("cxgdbcvPostComments"));
    scroll_->setWidgetResizable(true);
    strip_ = new QWidget(scroll_);
    cards_ = new QHBoxLayout(strip_);
    cards_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(strip_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    // Moving the cursor or changing state leaves the rows as they were, so these two events are
    // skipped. SelectCard calls Locate on each click, and a rebuild for that would replace the
    // very card being clicked.
    observer_ = module_->GetDataSource().AddObserver([this](const TDataSetNotice& notice) {
        if (notice.Event != TDataSetEvent::Scrolled && notice.Event != TDataSetEvent::StateChanged)
            Rebuild();
    });
}

TframPostComment::~TframPostComment() {
    // The observer captures this, so it has to go while the frame is whole; module_ is destroyed
    // only after this body.
    module_->GetDataSource().RemoveObserver(observer_);
}

void TframPostComment::LoadComments(int32_t BlogId, uint8_t StatusKind, int16_t Period) {
    // The blog, the status kind, the cleared selection and the spam flag are set before the load,
    // because a change notice during the load already builds cards that read them.
    blogId_ = BlogId;
    statusKind_ = StatusKind;
    TKibWaitCursor cursor;
    selected_.clear();
    // Status kind 2 offers spam marking in any case; kind 1 offers it only when a task manager
    // exists and reports the feature for this blog.
    const bool hostSpam = StatusKind == 1 && KibCommentTaskManager() &&
                          KibCommentTaskManager()->BlogSupportsFeature(BlogId);
    spamShown_ = hostSpam || StatusKind == 2;
    module_->LoadComments(BlogId, StatusKind, Period);
    // Brings cards and count up to date even if the load raised no notice that did so.
    Rebuild();
}

int32_t TframPostComment::GetCommentCount(int32_t BlogId, uint8_t StatusKind) {
    return module_->GetCommentCount(BlogId, StatusKind);
}

int TframPostComment::GetRecordCount() const {
    return module_->GetRecordCount();
}

TClientDataSet& TframPostComment::GetDataSet() {
    return module_->GetDataSource();
}

// Finds a comment by a linear scan over row positions. On a closed set or an unknown id it returns
// false and leaves row as it was, which callers take as a reason to skip the comment.
bool TframPostComment::RowOf(int32_t CommentId, TCardRow& row) {
    TClientDataSet& ds = module_->GetDataSource();
    if (!ds.Active())
        return false;
    const int id = ds.FieldIndex(QStringLiteral("CVKDPCM_ID"));
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (ds.ValueAt(r, id).toInt() == CommentId) {
            RowAt(r, row);
            return true;
        }
    }
    return false;
}

// The set must be open and r must lie between 0 and RecordCount() - 1.
void TframPostComment::RowAt(int r, TCardRow& row) {
    TClientDataSet& ds = module_->GetDataSource();
    const auto at = [&](const char* name) {
        return ds.ValueAt(r, ds.FieldIndex(QString::fromLatin1(name)));
    };
    row.Id = at("CVKDPCM_ID").toInt();
    row.PostId = at("CVKDPCM_CVKDPP_ID").toInt();
    row.ServerId = at("CVKDPCM_COMMENT_ID").toString();
    row.Text = at("CVKDPCM_TEXT_CONTENT").toString();
    row.Title = at("CVKDAR_ARTICLE_TITLE").toString();
    row.Author = at("CVKDPCM_AUTHOR_NAME").toString();
    row.AuthorSite = at("CVKDPCM_AUTHOR_URL").toString();
    // A null date becomes empty text, since converting it would yield 0.0 and print a date nobody
    // entered.
    const QVariant date = at("CVKDPCM_PUBLISH_DATE");
    row.Date =
        date.isNull()
            ? QString()
            : QDateTimeFromDateTime(date.toDouble()).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    row.StatusMessage = at("StatusMessage").toString();
    row.TaskStatus = static_cast<int16_t>(at("CVKDPCM_TASK_STATUS").toInt());
}

void TframPostComment::Rebuild() {
    // A card's own button may be what changed the rows: free the cards later.
    while (QLayoutItem* item = cards_->takeAt(0)) {
        if (QWidget* card = item->widget()) {
            // Until the deferred delete runs the card is still a child of the strip, so it is
            // hidden at once to keep it from showing among the new cards.
            card->hide();
            card->deleteLater();
        }
        // takeAt passes ownership of the layout item to the caller; deleting the item does not
        // delete the card.
        delete item;
    }
    TClientDataSet& ds = module_->GetDataSource();
    const int count = ds.Active() ? ds.RecordCount() : 0;
    std::vector<int32_t> shown;
    // Row by row: looking each id up again would scan the list once per card.
    for (int r = 0; r < count; ++r) {
        TCardRow row;
        RowAt(r, row);
        cards_->addWidget(MakeCard(row));
        shown.push_back(row.Id);
    }
    // Ids whose rows are gone leave the selection: with 4 and 7 selected and rows 7 and 9 shown,
    // only 7 stays. This runs before the count is reported, so a handler that asks for the
    // selected count gets the new one.
    std::erase_if(selected_, [&](int32_t s) {
        return std::find(shown.begin(), shown.end(), s) == shown.end();
    });
    Repaint();
    if (OnCountChanged)
        OnCountChanged(count);
}

QWidget* TframPostComment::MakeCard(const TCardRow& row) {
    auto* card = new TCommentCard(row.Id, strip_, [this](int32_t id, QMouseEvent* event) {
        // A right click on an unselected card makes it the whole selection first. On a selected
        // card the selection is kept, so the menu can act on several cards.
        if (event->button() == Qt::RightButton) {
            if (std::find(selected_.begin(), selected_.end(), id) == selected_.end())
                SelectCard(id);
            ContextMenuAt(id);
            return;
        }
        SelectCard(id, event->modifiers() & Qt::ControlModifier);
    });
    card->setObjectName(QStringLiteral("card%1").arg(row.Id));
    // CardOf and Repaint recognize a card by this property.
    card->setProperty("commentId", row.Id);
    card->setFixedWidth(kCardWidth);
    card->setFrameShape(QFrame::StyledPanel);
    card->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(card);
    auto* title = new QLabel(row.Title, card);
    title->setObjectName(QStringLiteral("cxgdbcvrowCommentArticleTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    const auto addRow = [&](const char* name, const QString& caption, const QString& value) {
        // Both values go in through one arg call, so a "%2" inside a comment's text is not taken
        // for a placeholder.
        auto* label = new QLabel(QStringLiteral("%1: %2").arg(caption, value), card);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        // Markup in a comment is shown as typed instead of being rendered.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    };
    addRow("cxgdbcvrowCommentAuthor", QStringLiteral("Author"), row.Author);
    addRow("cxgdbcvrowCommentContent", QStringLiteral("Comment"), row.Text);
    addRow("cxgdbcvrowCommentDate", QStringLiteral("Date"), row.Date);

    auto* status = new QLabel(row.StatusMessage, card);
    status->setObjectName(QStringLiteral("cxgdbcvrowCommentButtons"));
    status->setVisible(!row.StatusMessage.isEmpty());
    layout->addWidget(status);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addStretch(1);
    const auto addButton = [&](const char* name, const QString& text) {
        auto* button = new QToolButton(card);
        button->setText(text);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(text);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The object name is also the command key that CardButton compares, so renaming a button
        // here means changing it there too. Id and key are captured by value because they must
        // outlast this call.
        const QString key = button->objectName();
        connect(button, &QToolButton::clicked, this,
                [this, id = row.Id, key] { CardButton(id, key); });
        buttons->addWidget(button);
    };
    // The last decimal digit is the task's state, while a status of 0 means no task. So 12 gives
    // state 2 and only Cancel, 13 gives state 3 and only Discard, and 10 gives state 0 and the
    // ordinary buttons.
    const int state = row.TaskStatus % 10;
    if (row.TaskStatus != 0 && (state == 1 || state == 3)) {
        addButton("btnDiscardTask", QStringLiteral("Discard"));
    } else if (row.TaskStatus != 0 && state == 2) {
        addButton("btnCancelTask", QStringLiteral("Cancel"));
    } else {
        addButton("btnBrowse", QStringLiteral("Browse"));
        if (statusKind_ == 2)
            addButton("btnApprove", QStringLiteral("Approve"));
        if (spamShown_)
            addButton("btnMarkAsSpam", QStringLiteral("Mark as Spam"));
        if (statusKind_ == 3)
            addButton("btnMarkAsApproved", QStringLiteral("Mark as Approved"));
        addButton("btnRemove", QStringLiteral("Remove"));
    }
    layout->addLayout(buttons);
    layout->addStretch(1);
    return card;
}

// Looks only at cards in the layout, so one that Rebuild has taken out and not yet freed is not
// found.
QWidget* TframPostComment::CardOf(int32_t CommentId) const {
    for (int i = 0; i < cards_->count(); ++i) {
        QWidget* card = cards_->itemAt(i)->widget();
        if (card && card->property("commentId").toInt() == CommentId)
            return card;
    }
    return nullptr;
}

// Without Toggle the id replaces the selection. The id is not checked against the rows here; the
// next Rebuild drops it if it has no row.
void TframPostComment::SelectCard(int32_t CommentId, bool Toggle) {
    const auto it = std::find(selected_.begin(), selected_.end(), CommentId);
    if (Toggle && it != selected_.end())
        selected_.erase(it);
    else if (Toggle)
        selected_.push_back(CommentId);
    else
        selected_ = {CommentId};
    TClientDataSet& ds = module_->GetDataSource();
    // Moves the data set to the clicked comment, even when the click deselected it. CardButton
    // relies on this when it asks the module for the focused comment.
    if (ds.Active())
        (void)ds.Locate(QStringLiteral("CVKDPCM_ID"), CommentId);
    Repaint();
}

void TframPostComment::SelectAll() {
    // Ids are taken from the rows, not the cards; a closed set leaves the selection empty.
    selected_.clear();
    TClientDataSet& ds = module_->GetDataSource();
    if (!ds.Active())
        return;
    const int id = ds.FieldIndex(QStringLiteral("CVKDPCM_ID"));
    for (int r = 0; r < ds.RecordCount(); ++r)
        selected_.push_back(ds.ValueAt(r, id).toInt());
    Repaint();
}

void TframPostComment::Repaint() {
    for (int i = 0; i < cards_->count(); ++i) {
        QWidget* card = cards_->itemAt(i)->widget();
        if (!card)
            continue;
        const bool on = std::find(selected_.begin(), selected_.end(),
                                  card->property("commentId").toInt()) != selected_.end();
        QPalette palette = card->palette();
        // Window is the role that a card's automatic background fill paints with.
        palette.setColor(QPalette::Window, on ? QColor(0xDC, 0xE8, 0xF8) : QColor(Qt::white));
        card->setPalette(palette);
    }
}

// Exceptions derived from std::exception are logged and shown, then dropped, so the caller carries
// on as if the work had ended. Other types pass through.
void TframPostComment::Guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "comment command failed:" << e.what();
        ShowErrorMessage(ExceptionMessage(e), this);
    }
}

void TframPostComment::CardButton(int32_t CommentId, const QString& Name) {
    Guarded([&] {
        TCardRow row;
        // The row may have vanished since the card was built; the click then does nothing.
        if (!RowOf(CommentId, row))
            return;
        // Has to come before GetFocusedComment, since it moves the data set to this comment. It
        // also reduces the selection to this card, which is why BrowseSelected below opens just
        // this one.
        SelectCard(CommentId);
        TKibBlogPostCommentRec comment;
        module_->GetFocusedComment(comment);
        const auto status = [&](uint8_t kind) {
            (void)RequireCommentTaskManager().SetCommentStatus(
                comment.Id, comment.PostPropertyId, comment.CommentId, comment.TextContent,
                comment.BlogId, kind);
        };
        if (Name == u"btnBrowse") {
            BrowseSelected();
        } else if (Name == u"btnApprove" || Name == u"btnMarkAsApproved") {
            status(1);
        } else if (Name == u"btnMarkAsSpam") {
            status(3);
        } else if (Name == u"btnRemove") {
            if (AskYesNo(kAskDelete, this) == IDYES)
                (void)RequireCommentTaskManager().DeleteComment(
                    comment.Id, comment.PostPropertyId, comment.CommentId, comment.TextContent,
                    comment.BlogId);
        } else if (Name == u"btnCancelTask") {
            RequireCommentTaskManager().CancelTaskOfReference(
                CommentJobTypeOfTaskStatus(row.TaskStatus), CommentId, QString());
        } else if (Name == u"btnDiscardTask") {
            // The row's task status is reset to 0 only when the removal reports success; otherwise
            // the card keeps its Discard button.
            if (RequireCommentTaskManager().RemoveTasksOfReference(
                    CommentJobTypeOfTaskStatus(row.TaskStatus), CommentId, false))
                module_->CommentTaskStatusChanged(CommentId, 0);
        }
    });
}

// Runs the work once for each selected comment that still has a row. The whole batch shares one
// Guarded call, so the first exception ends it and the remaining rows are not processed.
void TframPostComment::ForSelected(const std::function<void(const TCardRow&)>& work) {
    TKibWaitCursor cursor;
    // The rows may go while the commands run: take them first.
    std::vector<TCardRow> rows;
    for (const int32_t id : selected_) {
        TCardRow row;
        if (RowOf(id, row))
            rows.push_back(row);
    }
    Guarded([&] {
        for (const TCardRow& row : rows)
            work(row);
    });
}

// A handler that is set replaces the shell; with neither a handler nor a main module the call does
// nothing.
void TframPostComment::OpenLink(const QString& address) {
    if (OnOpenLink)
        OnOpenLink(address);
    else if (TdmApplicationMain* main = dmApplicationMain())
        main->ShellOpen(address, false);
}

void TframPostComment::BrowseSelected() {
    ForSelected([this](const TCardRow& row) { OpenLink(module_->GetPermalink(row.Id)); });
}

void TframPostComment::VisitAuthorSelected() {
    ForSelected([this](const TCardRow& row) {
        // A selection may mix authors with and without a site; those without are passed over.
        if (!row.AuthorSite.isEmpty())
            OpenLink(row.AuthorSite);
    });
}

void TframPostComment::ApproveSelected() {
    // The rows carry no blog id, so the one from the last LoadComments is used. Status 1 is what
    // the Approve button sends, 3 what the spam button sends.
    ForSelected([this](const TCardRow& row) {
        (void)RequireCommentTaskManager().SetCommentStatus(row.Id, row.PostId, row.ServerId,
                                                           row.Text, blogId_, 1);
    });
}

void TframPostComment::MarkSelectedAsSpam() {
    ForSelected([this](const TCardRow& row) {
        (void)RequireCommentTaskManager().SetCommentStatus(row.Id, row.PostId, row.ServerId,
                                                           row.Text, blogId_, 3);
    });
}

void TframPostComment::DeleteSelected() {
    // An empty selection returns before the question is asked.
    if (selected_.empty() || AskYesNo(kAskDelete, this) != IDYES)
        return;
    ForSelected([this](const TCardRow& row) {
        (void)RequireCommentTaskManager().DeleteComment(row.Id, row.PostId, row.ServerId, row.Text,
                                                        blogId_);
    });
}

void TframPostComment::ContextMenuAt(int32_t CommentId) {
    bool authorSite = true;
    // The flag is exact for a single selected card. For several it stays true, and
    // VisitAuthorSelected skips the rows without an address.
    if (selected_.size() == 1) {
        TCardRow row;
        authorSite = RowOf(selected_.front(), row) && !row.AuthorSite.isEmpty();
    }
    (void)CommentId;
    if (OnContext)
        OnContext(statusKind_, authorSite);
}
