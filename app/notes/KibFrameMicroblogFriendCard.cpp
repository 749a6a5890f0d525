/*
 * Shows micro-blog friends or followers as cards in a list view, with picture, text lines, a
 * profile link and small buttons. The buttons and the link are painted by the delegate and are not
 * widgets, so the frame filters the viewport's events and finds the part under the mouse with the
 * same rectangles that painting uses. Data comes from a dataset the frame owns or one it is given,
 * wrapped in a model whose columns follow the field table below. Clicks, choices and button
 * presses leave through callbacks. Painting, hit testing and size all depend on the card kind and
 * the row layout, so these have to change together.
 */
#include "KibFrameMicroblogFriendCard.h"

#include "DataSetModel.h"
#include "dmApplicationMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHash>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The fields a card reads, in model column order.
const char* const kFcFields[] = {"Id", "ServerUserId", "Username", "DisplayName", "AboutMe",
                                 "Location", "ExtraURL", "Picture", "AccountId", "HostId",
                                 "ProtectUpdate", "PictureURL", "Homepage",
                                 // Last: only a friends' list has it.
                                 "Following"};

// All measures are in pixels. The left column has room for four buttons with a gap of 2 after
// each, plus padding at both sides: 4 * 26 + 8 = 112.
constexpr int kFcPad = 4;
constexpr int kFcPicture = 50;
constexpr int kFcButton = 24;
constexpr int kFcButtonHeight = 18;
constexpr int kFcLeftWidth = 4 * (kFcButton + 2) + 2 * kFcPad;

const QString kFcNotAvailable = QStringLiteral("N/A");

struct TFcButtonInfo {
    const char* Hint;
    const char* Glyph;
};

// The position in the list is the button's number throughout: ButtonShown tests for 1 and 3, and
// ButtonClicked picks its handler by it. Reordering an entry here means changing those two as
// well. Other kinds have no buttons.
QList<TFcButtonInfo> FcButtonsOfKind(uint8_t kind) {
    if (kind == 1)
        return {{"Reply", "@"},
                {"Direct Message", "DM"},
                {"Focus", "F"},
                {"Remove from friend list", "-"}};
    if (kind == 2)
        return {{"Reply", "@"}, {"Direct Message", "DM"}, {"Focus", "F"}, {"Follow", "+"}};
    return {};
}

struct TFcTextRow {
    const char* Caption;
    const char* Field;
};

QList<TFcTextRow> FcTextRowsOf(uint8_t layout) {
    if (layout == 0)
        return {{"Username", "Username"},
                {"Nick Name", "DisplayName"},
                {"About Me", "AboutMe"},
                {"Location", "Location"},
                {"URL", "ExtraURL"}};
    if (layout == 1)
        return {{"Username", "Username"}, {"Nick Name", "DisplayName"}};
    return {};
}

// The index in the field table is the model column. An unknown name gives -1, which Value turns
// into an empty result.
int FcColumnOf(const char* field) {
    for (int i = 0; i < int(std::size(kFcFields)); ++i)
        if (qstrcmp(kFcFields[i], field) == 0)
            return i;
    return -1;
}

}  // namespace

// Accepts web addresses with a host and nothing else. Strict parsing does not repair malformed
// text, and a bare host name without a scheme parses as a path, leaves the host empty and is
// refused.
bool IsOpenableProfileLink(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Paints the cards and owns their geometry, which the frame borrows for its hit tests. It reads
// kind, layout and values from the frame at the time of use, so it holds no copy that could go
// stale except the picture cache.
class TFriendCardDelegate final : public QStyledItemDelegate {
public:
    explicit TFriendCardDelegate(TframMicroblogFriendCard& frame)
        : QStyledItemDelegate(&frame), frame_(frame) {}

    // A card is as wide as the viewport less 2 pixels, which leaves one card per line.
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        (void)option;
        (void)index;
        return {frame_.view_->viewport()->width() - 2, Height()};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The taller of the two columns decides. With buttons in layout 0 the left one needs 50 + 8 +
    // 22 = 80; five text lines of 16 need 5 * 16 + 8 = 88, so the card is 88 high. In layout 1 the
    // left column is 58 and two lines need 40, which gives 58. A layout without picture and text
    // still gets 12, so the row does not vanish.
    [[nodiscard]] int Height() const {
        const bool picture = frame_.rowLayout_ <= 1;
        const int left = picture ? kFcPicture + kFcPad * 2 +
                                       (FcButtonsOfKind(frame_.kind_).isEmpty() || frame_.rowLayout_
                                            ? 0
                                            : kFcButtonHeight + kFcPad)
                                 : 0;
        const int lines = int(FcTextRowsOf(frame_.rowLayout_).size());
        const int right = lines * LineHeight() + kFcPad * 2;
        return std::max({left, right, kFcPad * 2 + 4});
    }
    [[nodiscard]] int LineHeight() const { return QFontMetrics(frame_.font()).height() + 2; }
    // Line n starts n line heights below the top padding. Next to a picture the text begins 112
    // pixels in, otherwise right after the padding.
    [[nodiscard]] QRect TextRect(const QRect& card, int line) const {
        return {card.left() + (frame_.rowLayout_ <= 1 ? kFcLeftWidth : kFcPad),
                card.top() + kFcPad + line * LineHeight(), card.width() - kFcLeftWidth - kFcPad,
                LineHeight()};
    }
    // Buttons sit below the picture, 58 pixels under the card's top. Button 3 starts at 4 + 3 * 26
    // = 82 and ends at 106, still inside the left column of 112.
    [[nodiscard]] QRect ButtonRect(const QRect& card, int button) const {
        return {card.left() + kFcPad + button * (kFcButton + 2),
                card.top() + kFcPad * 2 + kFcPicture, kFcButton, kFcButtonHeight};
    }
    // Decodes and scales a picture once per friend Id. An unreadable or missing picture is cached
    // as a null pixmap too, so it is not decoded again at each repaint. Scaling keeps the
    // proportions: 100 by 50 becomes 50 by 25.
    [[nodiscard]] QPixmap Picture(int row) const {
        const int32_t id = frame_.Value(row, "Id").toInt();
        const auto cached = pictures_.constFind(id);
        if (cached != pictures_.cend())
            return cached.value();
        QPixmap picture;
        (void)picture.loadFromData(frame_.Value(row, "Picture").toByteArray());
        if (!picture.isNull())
            picture = picture.scaled(kFcPicture, kFcPicture, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
        pictures_.insert(id, picture);
        return picture;
    }
    void ForgetPictures() { pictures_.clear(); }

private:
    TframMicroblogFriendCard& frame_;
    // Mutable because painting is const yet fills the cache. The key is the Id and not the row
    // number, so a card that moves keeps its picture.
    mutable QHash<int32_t, QPixmap> pictures_;
};

void TFriendCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const int row = index.row();
    // The frame's ButtonRect and LinkRect shrink the item by the same pixel at each side. A change
    // here has to be made there as well, or clicks miss what is painted.
    const QRect card = option.rect.adjusted(1, 1, -1, -1);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(card, selected ? palette.highlight() : palette.base());
    painter->setPen(palette.mid().color());
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence the
    // correction by one.
    painter->drawRect(card.adjusted(0, 0, -1, -1));
    if (frame_.rowLayout_ <= 1) {
        const QPixmap picture = Picture(row);
        if (!picture.isNull())
            painter->drawPixmap(card.left() + kFcPad, card.top() + kFcPad, picture);
    }
    if (frame_.rowLayout_ == 0) {
        const QList<TFcButtonInfo> buttons = FcButtonsOfKind(frame_.kind_);
        for (int b = 0; b < buttons.size(); ++b) {
            // A button that is not shown leaves a gap; the others keep their places because the
            // position comes from the button's number.
            if (!frame_.ButtonShown(row, b))
                continue;
            const QRect r = ButtonRect(card, b);
            painter->setPen(palette.buttonText().color());
            painter->fillRect(r, palette.button());
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            painter->drawText(r, Qt::AlignCenter, QString::fromLatin1(buttons[b].Glyph));
        }
    }
    const QList<TFcTextRow> rows = FcTextRowsOf(frame_.rowLayout_);
    const QFontMetrics fm(frame_.font());
    for (int line = 0; line < rows.size(); ++line) {
        const QRect r = TextRect(card, line);
        const QString caption = QString::fromLatin1(rows[line].Caption) + QStringLiteral(": ");
        const int captionWidth = fm.horizontalAdvance(caption);
        painter->setPen(selected ? palette.highlightedText().color()
                                 : palette.placeholderText().color());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, caption);
        const QRect valueRect = r.adjusted(captionWidth, 0, 0, 0);
        const QString value = frame_.TextOf(row, rows[line].Field);
        // The underline uses the same test as opening does, so text that is no usable link looks
        // like plain text.
        const bool link =
            qstrcmp(rows[line].Field, "ExtraURL") == 0 && !frame_.LinkOf(row).isEmpty();
        QFont font = frame_.font();
        font.setUnderline(link);
        painter->setFont(font);
        painter->setPen(
            link ? palette.link().color()
                 : (selected ? palette.highlightedText().color() : palette.text().color()));
        // The full value is measured with the frame's font and shortened with dots at the right
        // when it does not fit after the caption.
        painter->drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(value, Qt::ElideRight, valueRect.width()));
        // Takes the underline off again before the next caption is drawn.
        painter->setFont(frame_.font());
    }
    painter->restore();
}

TframMicroblogFriendCard::TframMicroblogFriendCard(QWidget* parent, uint8_t cardKind, bool ownData)
    : QWidget(parent), kind_(cardKind) {
    setObjectName(QStringLiteral("framMicroblogFriendCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("cxgdbcvFriends"));
    view_->setUniformItemSizes(true);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setMouseTracking(true);
    view_->setFrameShape(QFrame::NoFrame);
    delegate_ = new TFriendCardDelegate(*this);
    view_->setItemDelegate(delegate_);
    view_->viewport()->installEventFilter(this);
    layout->addWidget(view_);
    SetMultiSelect(true);
    // This comes last because SetDataSource uses both the view and the delegate.
    if (ownData) {
        own_ = std::make_unique<TdmMicroBlogFriends>();
        SetDataSource(&own_->cdsFriends());
    }
}

TframMicroblogFriendCard::~TframMicroblogFriendCard() {
    // The model refers to the dataset, which may belong to own_. Members are destroyed after this
    // body, so the model has to go here, and the view has to let go of it first.
    view_->setModel(nullptr);
    delete model_;
}

// Replaces the model for another dataset; null leaves an empty list. The dataset is not owned here
// and has to outlive the model. Cached pictures are dropped because the new dataset may use the
// same Ids for other people.
void TframMicroblogFriendCard::SetDataSource(TClientDataSet* dataSet) {
    view_->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    delegate_->ForgetPictures();
    if (!dataSet)
        return;
    // The other fields are passed on even when the dataset lacks them, so that column numbers
    // match the field table. Following can be left out because it stands last and shifts nothing.
    QStringList fields;
    for (const char* field : kFcFields)
        if (dataSet->FieldIndex(QString::fromLatin1(field)) >= 0 ||
            qstrcmp(field, "Following") != 0)
            fields.append(QString::fromLatin1(field));
    model_ = new TDataSetModel(*dataSet, fields);
    view_->setModel(model_);
    // Changed data can bring a new picture under an old Id, so the cache is emptied.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { delegate_->ForgetPictures(); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this] { delegate_->ForgetPictures(); });
}

void TframMicroblogFriendCard::SetCardKind(uint8_t kind) {
    kind_ = kind;
    // The kind decides whether there is a button row and thereby the card height: in layout 0 the
    // left column is 58 without buttons and 80 with them. A repaint alone would keep the old
    // heights.
    view_->doItemsLayout();
}

void TframMicroblogFriendCard::SetRowLayout(uint8_t layout) {
    rowLayout_ = layout;
    view_->doItemsLayout();
}

void TframMicroblogFriendCard::SetMultiSelect(bool value) {
    view_->setSelectionMode(value ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::SingleSelection);
}

void TframMicroblogFriendCard::SetBorder(bool value) {
    view_->setFrameShape(value ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TframMicroblogFriendCard::SetNoDataText(const QString& text) {
    noDataText_ = text;
    view_->viewport()->update();
}

// A repaint is enough, since the height does not depend on whether this one button is shown.
void TframMicroblogFriendCard::SetDirectMessageVisible(bool value) {
    directMessage_ = value;
    view_->viewport()->update();
}

int TframMicroblogFriendCard::RowCount() const {
    return model_ ? model_->rowCount() : 0;
}

// The one way to read a cell. No model, an unknown field or a row out of range gives an invalid
// value, which callers turn into 0, false or empty text without checks of their own.
QVariant TframMicroblogFriendCard::Value(int row, const char* field) const {
    const int column = FcColumnOf(field);
    if (!model_ || column < 0 || row < 0 || row >= model_->rowCount())
        return {};
    return model_->data(model_->index(row, column), Qt::EditRole);
}

QString TframMicroblogFriendCard::TextOf(int row, const char* field) const {
    return Value(row, field).toString();
}

// Gives the trimmed address when it can be opened, else empty text. Painting, the mouse cursor and
// the click share this answer.
QString TframMicroblogFriendCard::LinkOf(int row) const {
    const QString address = TextOf(row, "ExtraURL").trimmed();
    return address != kFcNotAvailable && IsOpenableProfileLink(address) ? address : QString();
}

// Lists the hints for the card kind as a whole; whether a single card lacks its Follow button is
// decided in ButtonShown.
QStringList TframMicroblogFriendCard::ShownButtons() const {
    QStringList shown;
    const QList<TFcButtonInfo> buttons = FcButtonsOfKind(kind_);
    for (int b = 0; b < buttons.size(); ++b)
        if (b != 1 || directMessage_)
            shown.append(QString::fromLatin1(buttons[b].Hint));
    return shown;
}

bool TframMicroblogFriendCard::ButtonShown(int row, int button) const {
    if (button == 1 && !directMessage_)
        return false;
    // Follow is for the followers the account does not follow yet.
    return !(kind_ == 2 && button == 3 && Value(row, "Following").toBool());
}

// The item's place comes from the view in viewport coordinates, the same ones the mouse events
// carry. A bad row gives an empty rectangle, which contains no point.
QRect TframMicroblogFriendCard::ButtonRect(int row, int button) const {
    if (!model_ || row < 0 || row >= RowCount())
        return {};
    return delegate_->ButtonRect(view_->visualRect(model_->index(row, 0)).adjusted(1, 1, -1, -1),
                                 button);
}

// Covers the whole URL line, caption included, whether or not the text is a usable link; callers
// ask LinkOf for that.
QRect TframMicroblogFriendCard::LinkRect(int row) const {
    if (!model_ || rowLayout_ != 0 || row < 0 || row >= RowCount())
        return {};
    return delegate_->TextRect(view_->visualRect(model_->index(row, 0)).adjusted(1, 1, -1, -1), 4);
}

// Buttons are tested first, then the link line; the rest of a card counts as text. The place of a
// button that is not shown counts as text too, so it neither reacts nor shows a hint.
TframMicroblogFriendCard::THit TframMicroblogFriendCard::HitTest(const QPoint& at) const {
    THit hit;
    const QModelIndex index = view_->indexAt(at);
    if (!index.isValid())
        return hit;
    hit.Row = index.row();
    hit.Part = TPart::Text;
    if (rowLayout_ == 0)
        for (int b = 0; b < FcButtonsOfKind(kind_).size(); ++b)
            if (ButtonShown(hit.Row, b) && ButtonRect(hit.Row, b).contains(at)) {
                hit.Part = TPart::Button;
                hit.Button = b;
                return hit;
            }
    if (LinkRect(hit.Row).contains(at))
        hit.Part = TPart::Link;
    return hit;
}

int TframMicroblogFriendCard::FocusedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row out of range, such as the -1 of FocusedRow, gives a default record.
TVeyMicroBlogFriendRec TframMicroblogFriendCard::FriendAt(int row) const {
    TVeyMicroBlogFriendRec f;
    if (row < 0 || row >= RowCount())
        return f;
    f.Id = Value(row, "Id").toInt();
    f.ServerUserId = TextOf(row, "ServerUserId");
    f.AccountId = Value(row, "AccountId").toInt();
    f.HostId = Value(row, "HostId").toInt();
    f.Username = TextOf(row, "Username");
    f.DisplayName = TextOf(row, "DisplayName");
    f.ProtectUpdate = Value(row, "ProtectUpdate").toBool();
    f.PictureURL = TextOf(row, "PictureURL");
    f.Homepage = TextOf(row, "Homepage");
    f.Picture = Value(row, "Picture").toByteArray();
    return f;
}

TVeyMicroBlogFriendRec TframMicroblogFriendCard::GetFocusedFriend() const {
    return FriendAt(FocusedRow());
}

TVeyMicroBlogFriendArray TframMicroblogFriendCard::GetSelectedFriends() const {
    TVeyMicroBlogFriendArray chosen;
    // The view has no selection model until a model has been set.
    if (!view_->selectionModel())
        return chosen;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
        if (index.column() == 0)
            chosen.append(FriendAt(index.row()));
    return chosen;
}

bool TframMicroblogFriendCard::HasSelection() const {
    return view_->selectionModel() && view_->selectionModel()->hasSelection();
}

bool TframMicroblogFriendCard::IsEmpty() const {
    return RowCount() == 0;
}

void TframMicroblogFriendCard::ClearSelection() {
    view_->clearSelection();
}

// Makes a card current. With select it becomes the sole selected card; without it the selection
// stays as it is. On an empty list even row 0 is out of range, so callers may pass 0 unchecked.
void TframMicroblogFriendCard::FocusRow(int row, bool select, bool scroll) {
    if (!model_ || row < 0 || row >= RowCount())
        return;
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(
        index, select ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
    if (scroll)
        view_->scrollTo(index);
}

void TframMicroblogFriendCard::SelectFirst() {
    ClearSelection();
    FocusRow(0, true);
}

void TframMicroblogFriendCard::RestoreSelection() {
    // Activating a side by a click must not move the card under the mouse.
    const int row = FocusedRow();
    // With no current card the first one is taken.
    FocusRow(row >= 0 ? row : 0, true, false);
}

// Kinds 0 to 3 go to the first, previous, next and last card and select it; other kinds do
// nothing. The ends hold without wrapping: from row 4 of 5, next gives min(4, 5) = 4. With no
// current card the row is -1, and both previous and next give 0.
void TframMicroblogFriendCard::Navigate(uint8_t kind) {
    const QCursor wait(Qt::WaitCursor);
    const int count = RowCount();
    if (count == 0)
        return;
    const int row = FocusedRow();
    int next = row;
    switch (kind) {
        case 0:
            next = 0;
            break;
        case 1:
            next = std::max(0, row - 1);
            break;
        case 2:
            next = std::min(count - 1, row + 1);
            break;
        case 3:
            next = count - 1;
            break;
        default:
            return;
    }
    FocusRow(next, true);
}

// Affects the frame's own data; a dataset given from outside is left untouched.
void TframMicroblogFriendCard::Clear() {
    if (own_)
        own_->Clear();
}

void TframMicroblogFriendCard::FocusGrid() {
    view_->setFocus();
}

// The text appears once the list is empty, painted by the event filter in place of the view.
void TframMicroblogFriendCard::Reset(const QString& emptyText) {
    Clear();
    SetNoDataText(emptyText);
}

// Works on the frame's own data and gives the number of cards afterwards, 0 without such data. The
// focus keeps its row number, not its person: row 3 stays row 3 while there are at least four
// results, otherwise the first card is taken.
int TframMicroblogFriendCard::Search(int32_t accountId, const QString& text) {
    if (!own_)
        return 0;
    const int row = FocusedRow();
    (void)own_->Search(accountId, text, false);
    FocusRow(row >= 0 && row < RowCount() ? row : 0, true);
    return RowCount();
}

// Falls back to the focused card when nothing is selected, so the result is empty just when there
// is neither. HostId of the card becomes ServiceProvider here.
TVeyMicroBlogFriendInfoArray TframMicroblogFriendCard::GetSelectedUsers() const {
    TVeyMicroBlogFriendArray people = GetSelectedFriends();
    if (people.isEmpty() && FocusedRow() >= 0)
        people.append(GetFocusedFriend());
    TVeyMicroBlogFriendInfoArray users;
    for (const TVeyMicroBlogFriendRec& p : people) {
        TVeyMicroBlogFriendInfoRec u;
        u.Found = true;
        u.FriendId = p.Id;
        u.UserId = p.ServerUserId;
        u.UserName = p.Username;
        u.DisplayName = p.DisplayName;
        u.AccountId = p.AccountId;
        u.ServiceProvider = p.HostId;
        u.PictureURL = p.PictureURL;
        u.Picture = p.Picture;
        users.append(u);
    }
    return users;
}

void TframMicroblogFriendCard::ButtonClicked(int row, int button) {
    const int32_t id = Value(row, "Id").toInt();
    // The order has to match FcButtonsOfKind. Button 3 removes a friend for kind 1 and follows
    // otherwise. A handler that is not set is skipped, and the handler gets the friend's Id, not
    // the row.
    TFriendEvent* handlers[] = {&OnReply, &OnDirectMessage, &OnFocus,
                                kind_ == 1 ? &OnRemoveFriend : &OnFollow};
    if (button >= 0 && button < 4 && *handlers[button])
        (*handlers[button])(this, id);
}

// The place of the release decides. Buttons come before the link, and a release on plain text does
// nothing.
void TframMicroblogFriendCard::LeftReleased(const QPoint& at) {
    const THit hit = HitTest(at);
    if (hit.Part == TPart::Button) {
        ButtonClicked(hit.Row, hit.Button);
        return;
    }
    if (hit.Part != TPart::Link)
        return;
    const QString address = LinkOf(hit.Row);
    if (address.isEmpty())
        return;
    // The application module opens the address if it exists, else the desktop does.
    if (TdmApplicationMain* main = dmApplicationMain())
        main->ShellOpen(address, false);
    else
        (void)QDesktopServices::openUrl(QUrl(address));
}

// The hand appears just where a click would act: over a shown button, or over a URL line with a
// usable link. Moves arrive without a pressed button because the view tracks the mouse.
void TframMicroblogFriendCard::Hover(const QPoint& at) {
    const THit hit = HitTest(at);
    const bool hand =
        hit.Part == TPart::Button || (hit.Part == TPart::Link && !LinkOf(hit.Row).isEmpty());
    view_->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Works on the viewport, so positions need no conversion. Returning true keeps the event from the
// view; a break lets the view handle it as well.
bool TframMicroblogFriendCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const THit hit = HitTest(mouse->position().toPoint());
            // The pressed card is the focused one before its side activates,
            // so that activating selects it and scrolls nothing away.
            if (hit.Row >= 0 && model_)
                view_->selectionModel()->setCurrentIndex(model_->index(hit.Row, 0),
                                                         QItemSelectionModel::NoUpdate);
            if (OnCardMouseDown)
                OnCardMouseDown(mouse->button());
            // A button press acts on release and keeps the selection.
            if (hit.Part == TPart::Button)
                return true;
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A left release may trigger a button or the link, and the view still gets the event.
            if (mouse->button() == Qt::LeftButton)
                LeftReleased(mouse->position().toPoint());
            else if (mouse->button() == Qt::RightButton && OnRightClick)
                OnRightClick(mouse->button());
            break;
        }
        // Qt sends this in place of the second press, so OnCardMouseDown is not called for it.
        // Over a button neither callback runs, and the view does not see the event.
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const THit hit = HitTest(mouse->position().toPoint());
            if (hit.Row >= 0 && hit.Part != TPart::Button) {
                if (OnCardDblClick)
                    OnCardDblClick(hit.Row);
                if (OnChoose)
                    OnChoose();
            }
            return true;
        }
        case QEvent::MouseMove:
            Hover(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            view_->viewport()->unsetCursor();
            break;
        // The wheel moves the selection by one card per event, however large the turn: a negative
        // delta goes to the next card, a positive one to the previous. The event is kept from the
        // view even for a delta of 0, so the view does not scroll by itself.
        case QEvent::Wheel: {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta != 0)
                Navigate(delta < 0 ? 2 : 1);
            return true;
        }
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            const THit hit = HitTest(help->pos());
            // The hint is looked up with the number from HitTest, which is valid for the current
            // kind. Elsewhere an open hint is closed.
            if (hit.Part == TPart::Button)
                QToolTip::showText(help->globalPos(),
                                   QString::fromLatin1(FcButtonsOfKind(kind_)[hit.Button].Hint),
                                   view_->viewport());
            else
                QToolTip::hideText();
            return true;
        }
        case QEvent::Paint:
            // With no cards and a text to show, the message is painted and the view's own painting
            // is skipped. Without a text the view paints its empty area as usual.
            if (RowCount() == 0 && !noDataText_.isEmpty()) {
                QPainter p(view_->viewport());
                p.drawText(view_->viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap,
                           noDataText_);
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
