/*
 * Shows the rows of an article table in a tree and tells the host which article is focused, opened
 * or right-clicked. The tree's current row and the cursor of the module's display source are kept
 * on the same record, because article details are read at the cursor. A load or a change of view
 * mode builds a new model through Reattach. Moves made by code run with muted_ set and then report
 * once, while moves by the user report through the selection signal.
 */
#include "KibFrameArticleList.h"

#include "DataSetTreeModel.h"
#include "KibDataArticleList.h"
#include "KibWaitCursor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The enum below numbers these columns and the captions in Reattach follow the same order, so all
// three have to change together.
const QStringList kColumns = {QStringLiteral("ArticleType"),   QStringLiteral("PublishStatus"),
                              QStringLiteral("ArticleTitle"),  QStringLiteral("LastModified"),
                              QStringLiteral("LastPublished"), QStringLiteral("ArticleDateTime"),
                              QStringLiteral("DraftStatus"),   QStringLiteral("LockStatus"),
                              QStringLiteral("StatusType")};
enum { kFormat, kPublish, kTitle, kModified, kPublished, kDate, kDraft, kLock, kStatusType };

}  // namespace

TframArticleList::TframArticleList(QWidget* parent)
    : QWidget(parent), module_(std::make_unique<TdmArticleList>()) {
    setObjectName(QStringLiteral("framArticleList"));
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("cxdbtlArticleList"));
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setRootIsDecorated(false);
    tree_->header()->setSectionsMovable(false);
    // Keys arrive at the tree itself and mouse events at its viewport, so the filter is needed on
    // both.
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    // Loading the module's own new table creates the first model, which VisibleNodes and the focus
    // methods use without a null test.
    module_->cdsArticleList.CreateDataSet();
    LoadFrom(module_->cdsArticleList);
    SetViewMode(0);
}

TframArticleList::~TframArticleList() {
    // The view lets go of the model before the model is deleted.
    tree_->setModel(nullptr);
    model_.reset();
}

void TframArticleList::Reattach() {
    // Detached first, because the assignment below deletes the model the view was using.
    tree_->setModel(nullptr);
    model_ = std::make_unique<TDataSetTreeModel>(module_->GetDisplaySource(),
                                                 QStringLiteral("ArticleId"),
                                                 QStringLiteral("ArticlePID"), kColumns);
    const QStringList captions = {QString(),           QString(),         tr("Title"),
                                  tr("Date Modified"), tr("Last Shared"), tr("Entry Date"),
                                  QString(),           QString(),         QString()};
    for (int i = 0; i < captions.size(); ++i)
        model_->SetHeaderCaption(i, captions[i]);
    tree_->setModel(model_.get());
    // Setting a model gives the view a new selection model, so this connection has to be made
    // again each time.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (muted_)
                    return;
                // The cursor moves before the report, since Report reads the article at the
                // cursor.
                if (current.isValid())
                    module_->GetDisplaySource().GotoBookmark(model_->BookmarkOf(current));
                NotifyFocusChanged();
            });
    // The flat list adds the publish status and the last shared date to the title and the entry
    // date, which both modes show.
    const bool flat = viewMode_ == 1;
    for (int column = 0; column < kColumns.size(); ++column) {
        const bool shown = flat ? (column == kPublish || column == kTitle || column == kPublished ||
                                   column == kDate)
                                : (column == kTitle || column == kDate);
        tree_->setColumnHidden(column, !shown);
    }
    tree_->header()->setStretchLastSection(flat);
    tree_->expandAll();
}

void TframArticleList::SetViewMode(uint8_t Mode) {
    // Stored before Reattach, which picks the columns by it. Any mode other than 1 is shown as a
    // tree.
    viewMode_ = Mode;
    if (Mode == 1)
        module_->ApplyFlatFilter();
    else
        module_->ClearFlatFilter();
    Reattach();
}

void TframArticleList::LoadFrom(TClientDataSet& DataSet) {
    muted_ = true;
    // Runs on every way out, also when the load throws: the view has lost its model by then, and
    // Reattach gives it a new one. The flag is cleared before that.
    struct TUnmute {
        TframArticleList& frame;
        ~TUnmute() {
            frame.muted_ = false;
            frame.Reattach();
        }
    } unmute{*this};
    // Taken off before the rows change, so that the view does not read an old model over a new
    // table.
    tree_->setModel(nullptr);
    module_->LoadFrom(DataSet);
    // A new cursor does not keep the filter.
    if (viewMode_ == 1)
        module_->ApplyFlatFilter();
}

bool TframArticleList::IsFocusedFolder() const {
    return module_->IsFocusedFolder();
}

void TframArticleList::GetFocusedArticle(TKibArticleTitleInfoRec& Info) const {
    module_->GetFocusedArticle(Info);
}

QList<QModelIndex> TframArticleList::VisibleNodes() const {
    QList<QModelIndex> nodes;
    // Depth first, a parent ahead of its children: folder F with articles A and B gives F, A, B.
    // The walk follows the model, so rows under a collapsed node are listed too.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex index = model_->index(row, 0, parent);
            nodes.append(index);
            walk(index);
        }
    };
    walk(QModelIndex());
    return nodes;
}

void TframArticleList::FocusIndex(const QModelIndex& index) {
    if (!index.isValid())
        return;
    tree_->setCurrentIndex(index);
    // Needed although the selection signal does the same, because that handler returns early while
    // muted_ is set.
    module_->GetDisplaySource().GotoBookmark(model_->BookmarkOf(index));
    tree_->scrollTo(index);
}

void TframArticleList::MoveFocus(uint8_t Direction) {
    TKibWaitCursor cursor;
    const QList<QModelIndex> nodes = VisibleNodes();
    {
        // Silences the selection signal, so that the host hears of the move once, from the call
        // after this block.
        muted_ = true;
        struct TUnmute {
            bool& muted;
            ~TUnmute() { muted = false; }
        } unmute{muted_};
        // The list holds indexes of column 0, and an index of another column in the same row would
        // not compare equal.
        const QModelIndex current = tree_->currentIndex().siblingAtColumn(0);
        const int at = int(nodes.indexOf(current));
        QModelIndex target;
        if (!nodes.isEmpty()) {
            switch (Direction) {
                case 0: {
                    // Skips the folder row when it has children. In a flat list the first node has
                    // none and is itself the target.
                    const QModelIndex first = nodes.first();
                    target = model_->rowCount(first) > 0 ? model_->index(0, 0, first) : first;
                    break;
                }
                case 1:
                    // False both for the first node and for no focus, where at is -1.
                    if (at > 0)
                        target = nodes.at(at - 1);
                    break;
                case 2:
                    // The first test matters when nothing is focused: at is -1, and at + 1 would
                    // pick the first node. With F, A, B and the focus on B, at + 1 is 3, not below
                    // the size of 3, so the focus stays.
                    if (at >= 0 && at + 1 < nodes.size())
                        target = nodes.at(at + 1);
                    break;
                default:
                    target = nodes.last();
                    break;
            }
        }
        // An invalid target changes nothing, yet the current focus is still reported below.
        FocusIndex(target);
    }
    NotifyFocusChanged();
}

void TframArticleList::FocusArticleById(int32_t ArticleId) {
    TKibWaitCursor cursor;
    {
        muted_ = true;
        struct TUnmute {
            bool& muted;
            ~TUnmute() { muted = false; }
        } unmute{muted_};
        for (const QModelIndex& index : VisibleNodes()) {
            const TBookmark row = model_->BookmarkOf(index);
            const QVariant id = module_->GetDisplaySource().ValueByBookmark(
                row, module_->GetDisplaySource().FieldIndex(QStringLiteral("ArticleId")));
            // The first match wins. When no row has the id the focus stays where it was and is
            // reported again.
            if (id.toInt() == ArticleId) {
                FocusIndex(index);
                break;
            }
        }
    }
    NotifyFocusChanged();
}

void TframArticleList::Report(const TArticleEvent& event) {
    if (!event)
        return;
    // An empty table, the folder row and a tree without a current row all report article 0 of kind
    // 0.
    if (module_->IsEmpty() || module_->IsFocusedFolder() || !tree_->currentIndex().isValid()) {
        event(0, 0);
        return;
    }
    TKibArticleTitleInfoRec info;
    module_->GetFocusedArticle(info);
    event(info.Id, module_->FocusedKind() == 1 ? 2 : 1);
}

void TframArticleList::NotifyFocusChanged() {
    Report(OnArticleFocused);
    const QList<QModelIndex> nodes = VisibleNodes();
    const QModelIndex current = tree_->currentIndex().siblingAtColumn(0);
    const int at = int(nodes.indexOf(current));
    // Takes in both the first node and no focus. With F, A, B the positions are 0, 1 and 3; a flat
    // A, B, C gives 0, 2 and 3. The child test comes before the last-node test, so an only article
    // under its folder gets 1.
    if (at <= 0)
        focusPosition_ = 0;
    else if (current.parent() == nodes.first() && current.row() == 0)
        focusPosition_ = 1;
    else if (at == nodes.size() - 1)
        focusPosition_ = 3;
    else
        focusPosition_ = 2;
}

void TframArticleList::OpenFocused() {
    Report(OnArticleOpen);
}

bool TframArticleList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == tree_->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (tree_->indexAt(mouse->position().toPoint()).isValid())
            OpenFocused();
        // False passes the event on, so the tree still does its own handling.
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == tree_->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = tree_->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && OnArticleContextMenu && index.isValid()) {
            // Puts the cursor on the clicked row before its article is read. If the row was not
            // current, the focus callback runs ahead of the menu callback.
            FocusIndex(index);
            TKibArticleTitleInfoRec info;
            module_->GetFocusedArticle(info);
            const int kind = module_->FocusedKind();
            // Kind 0 is reported as 1, kind 1 as 2 and anything else as 0.
            OnArticleContextMenu(info.Id, kind == 0 ? 1 : kind == 1 ? 2 : 0);
        }
        return false;
    }
    if (event->type() == QEvent::KeyRelease && watched == tree_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only these three modifiers count. Enter on the number pad carries a keypad modifier,
        // which would otherwise fail the comparison below.
        const auto mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            mods == Qt::NoModifier && !module_->IsEmpty())
            OpenFocused();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
