/*
 * Shows the photos one owner links to as cards, one selectable at a time. The link module obtained
 * from the host holds the links: loading, adding and removing go to it first, and ShowCards then
 * rebuilds the cards from its display data set. The current card and that data set's record are
 * kept in step, and opening a photo reads the record.
 */
#include "KibFramePhotoReferee.h"

#include "DataSet.h"
#include "KibLibGraphics.h"
#include "KibPhotoCardModel.h"
#include "KibPhotoCards.h"
#include "IKibPhotoHost.h"
#include "KibWaitCursor.h"
#include "dmApplicationMain.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString Rs(const char* text) {
    return QString::fromLatin1(text);
}

// The resource type of a photo of the store.
constexpr uint8_t kPhotoResource = 3;

}  // namespace

TframPhotoReferee::TframPhotoReferee(IKibPhotoHost& host, QWidget* parent)
    : QWidget(parent), host_(host), links_(host.MakeResourceLinks()) {
    setObjectName(Rs("framPhotoReferee"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cards_ =
        NewPhotoCardTable(this, Rs("cxgrdReferee"), QAbstractItemView::SingleSelection, model_);
    cards_->viewport()->installEventFilter(this);
    connect(cards_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Records count from 1, so row 0 is record 1. An invalid index, when no card is
                // current, moves nothing.
                if (links_ && current.isValid())
                    links_->Display().SetRecNo(current.row() + 1);
            });
    layout->addWidget(cards_);
    // Without a link module the frame stays visible but disabled, and its public methods return
    // early or report no links.
    setEnabled(links_ != nullptr);
}

TframPhotoReferee::~TframPhotoReferee() = default;

void TframPhotoReferee::LoadLinks(int32_t ownerId, uint8_t ownerKind,
                                  const TKibResourceInfoArray& links) {
    if (!links_)
        return;
    TKibWaitCursor wait;
    links_->LoadLinks(ownerId, ownerKind, links);
    ShowCards();
}

bool TframPhotoReferee::InsertFromAlbum() {
    QList<int32_t> photos;
    // The host fills the list; false from it, or no link module, leaves the links unchanged.
    if (!links_ || !host_.InsertPhotos(photos, this))
        return false;
    for (const int32_t id : photos) {
        TKibResourceInfoRec link;
        link.RefereeId = id;
        link.RefereeType = kPhotoResource;
        links_->AddResource(link);
    }
    // Redrawn once after the loop rather than for each photo.
    ShowCards();
    return true;
}

void TframPhotoReferee::AddResource(const TKibResourceInfoRec& link) {
    if (!links_)
        return;
    links_->AddResource(link);
    ShowCards();
}

void TframPhotoReferee::DeleteSelected() {
    if (!links_)
        return;
    links_->RemoveFocusedLink();
    ShowCards();
}

void TframPhotoReferee::OpenSelected() {
    if (!links_ || links_->IsEmpty() || !host_.Modules().ApplicationMain())
        return;
    // The id comes from the display's current record, so the record must match the selected card.
    const QVariant id = links_->Display().FieldValue(Rs("CVKDREL_REFEREE_ID"));
    (void)host_.Modules().ApplicationMain()->OpenPhotoEditor(id.toInt(), 0);
}

bool TframPhotoReferee::IsEmpty() const {
    return !links_ || links_->IsEmpty();
}

TKibResourceInfoArray TframPhotoReferee::Resources() const {
    TKibResourceInfoArray links;
    if (links_)
        links_->GetResources(links);
    return links;
}

void TframPhotoReferee::ShowCards() {
    // Without the block, replacing the cards and setting the current one would move the display's
    // record through the constructor's connection. links_ is used unchecked here, so callers test
    // it first.
    const QSignalBlocker block(cards_->selectionModel());
    TClientDataSet& display = links_->Display();
    model_->SetCards(TKibPhotoCardModel::CardsOf(display, QString(), Rs("CVKDREL_REFEREE_TITLE"),
                                                 QString(), Rs("CVKDREL_REFEREE_THUMBNAIL"),
                                                 Rs("CVKDREL_REFEREE_THUMBNAIL_EXT")));
    // Restores the card of the current record: record 3 is row 2, and a record number of 0 falls
    // back to the first row.
    if (model_->rowCount() > 0)
        cards_->selectionModel()->setCurrentIndex(
            model_->index(display.RecNo() > 0 ? display.RecNo() - 1 : 0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TframPhotoReferee::eventFilter(QObject* watched, QEvent* event) {
    // Only a double click on a card opens it.
    if (watched == cards_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex at =
            cards_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (at.isValid()) {
            TKibWaitCursor wait;
            OpenSelected();
        }
        // Double clicks on empty space are consumed too.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
