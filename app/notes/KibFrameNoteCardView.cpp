/*
 * Draws microblog messages as cards in a list view and turns mouse, wheel and key input into focus
 * moves, button callbacks and opened links. A delegate paints each card from the model's columns,
 * and its Layout gives the rectangles for measuring, painting and hit testing alike, so what is
 * drawn is also what can be clicked. The event filter on the view and its viewport is the entry
 * for input; it passes through HitTest, MoveFocus and ButtonClicked to the On... callbacks.
 * SetDataSource must run before there is anything to show, and it replaces the model along with
 * its connections. The getters for the focused message read the view's current index, which is
 * separate from the selection.
 */
#include "KibFrameNoteCardView.h"

#include "DataSetModel.h"
#include "KibShellPolicy.h"
#include "dmApplicationMain.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QHash>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {

// One opener shared by all frames, created on first use. It is empty until SetLinkOpener fills it,
// and OpenWebLink then goes on to its other ways of opening.
std::function<void(const QString&)>& LinkOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

// The fields a card reads, in model column order.
const char* const kFields[] = {"CVKDMBP_ID",        "CVKDMBP_CVKDN_ID", "SenderUserPicture",
                               "ReceiverDisplay",   "SenderDisplay",    "DisplayMessageContent",
                               "CVKDMBP_POST_TIME", "CVKDMBS_NAME",     "SourceURLString",
                               "CVKDMBP_POST_TYPE", "CVKDN_OWN_NOTE",   "SenderURL",
                               "ReceiverURL"};

constexpr int kPad = 4;
// Wide enough for four buttons: they start at 4 and step by 19, so the fourth covers 61 to 78 and
// the text begins at 80. A fifth button would run into the text.
constexpr int kLeftWidth = 80;
constexpr int kPicture = 48;
constexpr int kButton = 18;
constexpr int kMaxTextLines = 6;
// Enough for the lines a card shows; longer texts are cut before measuring.
constexpr int kMeasuredChars = 1200;
// The bit of RetweetRuleFlags that gives own messages their Retweet button.
constexpr uint8_t kRetweetOwnMessage = 64;

// Glyph is drawn on the button; Hint is its tool tip and the text ShownButtons returns.
struct TButtonInfo {
    const char* Hint;
    const char* Glyph;
};

// The position in a list is the button number that HitTest reports and ButtonClicked uses to pick
// a handler, so a change of order here needs the same change there. Sets without a case, such as
// OwnNoRetweet, have no buttons.
QList<TButtonInfo> ButtonsOf(TframNoteCardView::TButtonSet set) {
    using S = TframNoteCardView::TButtonSet;
    switch (set) {
        case S::Friend:
            return {{"Retweet", "RT"}, {"Reply", "@"}, {"Direct Message", "DM"}, {"Focus", "F"}};
        case S::Own:
            return {{"Retweet", "RT"}};
        case S::System:
            return {{"Refresh My Follower List", "R"}};
        default:
            return {};
    }
}

// The index in kFields is also the model column, because SetDataSource gives the model the same
// list: "CVKDMBP_POST_TIME" is column 6. An unknown name gives -1, which Value turns into an empty
// variant.
int ColumnOf(const char* field) {
    for (int i = 0; i < int(std::size(kFields)); ++i)
        if (qstrcmp(kFields[i], field) == 0)
            return i;
    return -1;
}

// Measuring and painting both go through this cut, so the line count fits the text that is drawn.
QString Shortened(const QString& text) {
    return text.size() > kMeasuredChars ? text.left(kMeasuredChars) : text;
}

}  // namespace

class TCardDelegate final : public QStyledItemDelegate {
public:
    explicit TCardDelegate(TframNoteCardView& frame) : QStyledItemDelegate(&frame), frame_(frame) {}

    [[nodiscard]] TframNoteCardView::TCardLayout Layout(const QRect& card, int row) const;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The cache is keyed by message id alone, so it must be emptied whenever the data behind the
    // ids may have changed.
    void ForgetPictures() { pictures_.clear(); }

private:
    [[nodiscard]] int TextLines(int row, int width) const;
    [[nodiscard]] int Width() const;
    [[nodiscard]] QPixmap Picture(int row) const;
    void DrawLink(QPainter& p, const QRect& r, const QString& text, bool link, Qt::Alignment align,
                  const QPalette& palette) const;

    TframNoteCardView& frame_;
    // Mutable because paint is const and fills the cache on the way.
    mutable QHash<int32_t, QPixmap> pictures_;
};

// Never below 140, so a very narrow view still leaves the text column some room; the card is then
// wider than the viewport.
int TCardDelegate::Width() const {
    return std::max(kLeftWidth + 60, frame_.view_->viewport()->width());
}

// Measures the wrapped text in a box of practically unlimited height and rounds up to whole lines:
// a height of 31 with a line spacing of 15 gives (31 + 14) / 15 = 3. The result stays between 1
// and 6, or between 3 and 6 in view mode 1, so an empty text still takes up space.
int TCardDelegate::TextLines(int row, int width) const {
    const int least = frame_.viewMode_ == 1 ? 3 : 1;
    const QString text = Shortened(frame_.TextOf(row, "DisplayMessageContent"));
    const QFontMetrics fm(frame_.font());
    const QRect bounds = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    const int lines = (bounds.height() + fm.lineSpacing() - 1) / std::max(1, fm.lineSpacing());
    return std::clamp(lines, least, kMaxTextLines);
}

// Places the parts from the card's left, top and right edges. The card's height is not read, which
// lets sizeHint pass a card of height 0 to find out how high it has to be.
TframNoteCardView::TCardLayout TCardDelegate::Layout(const QRect& card, int row) const {
    TframNoteCardView::TCardLayout layout;
    const QFontMetrics fm(frame_.font());
    const int line = fm.lineSpacing();
    layout.Picture =
        QRect(card.left() + (kLeftWidth - kPicture) / 2, card.top() + kPad, kPicture, kPicture);
    const int buttons = int(ButtonsOf(frame_.ButtonSetOfRow(row)).size());
    int x = card.left() + kPad;
    for (int i = 0; i < buttons; ++i, x += kButton + 1)
        layout.Buttons.append(QRect(x, layout.Picture.bottom() + kPad, kButton, kButton));
    const int left = card.left() + kLeftWidth;
    // QRect::right() is the last pixel inside, so a card 300 wide at 0 gives 299 - 4 - 80 = 215.
    // The floor of 20 keeps the width positive for wrapping.
    const int width = std::max(20, card.right() - kPad - left);
    int y = card.top() + kPad;
    layout.Sender = QRect(left, y, width, line);
    y += line;
    layout.Text = QRect(left, y, width, TextLines(row, width) * line);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 to get to the next free
    // one.
    y = layout.Text.bottom() + 1;
    if (frame_.viewMode_ == 0)
        y += line;  // the spacer
    layout.Time = QRect(left, y, width, line);
    y += line;
    // View mode 1 leaves Via a null rectangle: paint skips it, and no point hits it. In mode 0 it
    // is only as wide as its text and sits at the right edge, so the empty part of that line is
    // not a link.
    if (frame_.viewMode_ == 0) {
        const QString via = frame_.TextOf(row, "CVKDMBS_NAME");
        const int viaWidth = std::min(width, fm.horizontalAdvance(via) + 2);
        layout.Via = QRect(left + width - viaWidth, y, viaWidth, line);
    }
    return layout;
}

// The card is as high as the taller of its two columns. With a line spacing of 15, one text line
// and mode 0, the buttons end at 72 and Via at 78, so the height is 78 + 4 + 1 = 83. In mode 1 the
// three reserved text lines make up for the missing spacer and Via, and the height is 83 again. A
// null Via has bottom -1 and so never wins.
QSize TCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const QRect card(0, 0, Width(), 0);
    const TframNoteCardView::TCardLayout layout = Layout(card, index.row());
    const int left =
        layout.Buttons.isEmpty() ? layout.Picture.bottom() : layout.Buttons.last().bottom();
    const int right = std::max(layout.Time.bottom(), layout.Via.bottom());
    return {card.width(), std::max(left, right) + kPad + 1};
}

// Decodes and scales a picture once per message id. A missing or unreadable picture is cached too,
// as a null pixmap, so it is not decoded again at every repaint.
QPixmap TCardDelegate::Picture(int row) const {
    const int32_t id = frame_.Value(row, "CVKDMBP_ID").toInt();
    const auto found = pictures_.constFind(id);
    if (found != pictures_.cend())
        return *found;
    QPixmap pixmap;
    const QByteArray png = frame_.Value(row, "SenderUserPicture").toByteArray();
    if (!png.isEmpty() && pixmap.loadFromData(png))
        pixmap = pixmap.scaled(kPicture, kPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pictures_.insert(id, pixmap);
    return pixmap;
}

// Draws one line, shortened with dots when it is too long, underlined and in link colour if link
// is set. Its font and pen stay on the painter, so the caller has to set its own again afterwards.
void TCardDelegate::DrawLink(QPainter& p, const QRect& r, const QString& text, bool link,
                             Qt::Alignment align, const QPalette& palette) const {
    QFont font = frame_.font();
    font.setUnderline(link);
    p.setFont(font);
    p.setPen(link ? palette.color(QPalette::Link) : palette.color(QPalette::Text));
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width());
    p.drawText(r, int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

void TCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    using P = TframNoteCardView::TPart;
    const int row = index.row();
    QPainter& p = *painter;
    p.save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    // drawRect puts its outline one pixel beyond the width and height, so the frame is pulled in
    // to stay inside the item.
    const QRect card = option.rect.adjusted(0, 0, -1, -1);
    p.fillRect(card, palette.color(QPalette::Base));
    if (selected) {
        QColor tint = palette.color(QPalette::Highlight);
        // 48 of 255 is roughly a fifth, so the highlight only tints the card and the normal text
        // colours still stand out.
        tint.setAlpha(48);
        p.fillRect(card, tint);
    }
    p.setPen(palette.color(QPalette::Mid));
    p.drawRect(card);
    // Takes the item's full rectangle and not the shrunken card, since LayoutOfRow starts from the
    // full one as well; otherwise clicks would be off by a pixel.
    const TframNoteCardView::TCardLayout layout = Layout(option.rect, row);
    const QPixmap picture = Picture(row);
    if (!picture.isNull())
        p.drawPixmap(layout.Picture.topLeft(), picture);
    // The same list that Layout counted, so buttons[i] exists for every rectangle.
    const QList<TButtonInfo> buttons = ButtonsOf(frame_.ButtonSetOfRow(row));
    for (int i = 0; i < int(layout.Buttons.size()); ++i) {
        p.setPen(palette.color(QPalette::Mid));
        p.setBrush(palette.color(QPalette::Button));
        p.drawRoundedRect(layout.Buttons[i], 3, 3);
        p.setPen(palette.color(QPalette::ButtonText));
        p.setFont(frame_.font());
        p.drawText(layout.Buttons[i], Qt::AlignCenter, QString::fromLatin1(buttons[i].Glyph));
    }
    p.setBrush(Qt::NoBrush);
    DrawLink(p, layout.Sender, frame_.TextOf(row, "SenderDisplay"),
             !frame_.LinkOf(row, P::Sender).isEmpty(), Qt::AlignLeft, palette);
    // DrawLink may have left an underlined font and the link colour behind.
    p.setFont(frame_.font());
    p.setPen(palette.color(QPalette::Text));
    const QFontMetrics fm(frame_.font());
    // Layout made the height a whole number of lines, so this gets the count back.
    const int lines = layout.Text.height() / std::max(1, fm.lineSpacing());
    // elidedText measures the text as if on one line, so it gets the width of all lines together,
    // less one W per line for the space that word wrap loses. At 215 wide with 3 lines and a W of
    // 12 that is 645 - 36 = 609. This is an estimate, and the clip below cuts off whatever still
    // runs over.
    const QString text =
        fm.elidedText(Shortened(frame_.TextOf(row, "DisplayMessageContent")), Qt::ElideRight,
                      layout.Text.width() * lines - fm.horizontalAdvance(QLatin1Char('W')) * lines);
    p.save();
    p.setClipRect(layout.Text);
    p.drawText(layout.Text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    p.restore();
    p.setPen(palette.color(QPalette::PlaceholderText));
    p.drawText(layout.Time, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               frame_.TextOf(row, "CVKDMBP_POST_TIME"));
    if (!layout.Via.isNull())
        DrawLink(p, layout.Via, frame_.TextOf(row, "CVKDMBS_NAME"),
                 !frame_.LinkOf(row, P::Via).isEmpty(), Qt::AlignRight, palette);
    p.restore();
}

TframNoteCardView::TframNoteCardView(QWidget* parent)
    : QWidget(parent), view_(new QListView(this)), delegate_(new TCardDelegate(*this)) {
    setObjectName(QStringLiteral("framNoteCardView"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view_);
    view_->setObjectName(QStringLiteral("cxgdbcvNotes"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setItemDelegate(delegate_);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setResizeMode(QListView::Adjust);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Without tracking, moves arrive only while a button is held, and the hand cursor over links
    // and buttons would not appear.
    view_->setMouseTracking(true);
    // A stable width: cards are as wide as the view, never scrolled sideways.
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two filters are needed: keys go to the view itself, while mouse, wheel, paint and tool tip
    // events go to its viewport.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
}

TframNoteCardView::~TframNoteCardView() {
    // The frame deletes the model itself, so the view has to let go of it first.
    view_->setModel(nullptr);
    delete model_;
}

void TframNoteCardView::SetLinkOpener(std::function<void(const QString&)> opener) {
    LinkOpener() = std::move(opener);
}

// Null leaves the frame without a model, and RowCount is then 0. The data set is held by reference
// in the model and must stay alive until it is replaced or the frame is gone.
void TframNoteCardView::SetDataSource(TClientDataSet* dataSet) {
    view_->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    // The new list may use the same message ids for other pictures.
    delegate_->ForgetPictures();
    dataSet_ = dataSet;
    if (!dataSet)
        return;
    QStringList fields;
    for (const char* field : kFields)
        fields.append(QString::fromLatin1(field));
    model_ = new TDataSetModel(*dataSet, fields);
    view_->setModel(model_);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { delegate_->ForgetPictures(); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this] { delegate_->ForgetPictures(); });
    // setModel gives the view a new selection model, so this connection has to be made after it
    // and again for every data source. The connections to the old model ended with its deletion.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionChanged(); });
}

void TframNoteCardView::SetNoDataText(const QString& text) {
    noDataText_ = text;
    view_->viewport()->update();
}

// Modes above 1 are ignored and the present one stays. The mode changes the card heights, hence
// the new layout.
void TframNoteCardView::SetViewMode(uint8_t mode) {
    if (mode > 1)
        return;
    viewMode_ = mode;
    Relayout();
}

void TframNoteCardView::Relayout() {
    // A changed size hint has the view lay every card out again.
    if (model_ && model_->rowCount() > 0)
        emit delegate_->sizeHintChanged(model_->index(0, 0));
    view_->viewport()->update();
}

// Calls nest: only the outermost BeginUpdate stops painting, and only its EndUpdate starts it
// again. Each call needs its partner, or the view stays frozen.
void TframNoteCardView::BeginUpdate() {
    if (updates_++ == 0)
        view_->setUpdatesEnabled(false);
}

void TframNoteCardView::EndUpdate() {
    // An EndUpdate without a BeginUpdate does nothing, so the count cannot go below zero.
    if (updates_ == 0 || --updates_ > 0)
        return;
    view_->setUpdatesEnabled(true);
    view_->viewport()->update();
}

int TframNoteCardView::RowCount() const {
    return model_ ? model_->rowCount() : 0;
}

// The one way from a row and field name to the data. No model, an unknown field or a row out of
// range gives an invalid variant, which reads as 0, false or empty text. The getters rely on this
// and pass FocusedRow without testing it for -1.
QVariant TframNoteCardView::Value(int row, const char* field) const {
    const int column = ColumnOf(field);
    if (!model_ || column < 0 || row < 0 || row >= model_->rowCount())
        return {};
    return model_->data(model_->index(row, column), Qt::DisplayRole);
}

// Dates get a fixed form that does not depend on the locale, such as 2024-03-05 14:07; everything
// else is converted by the variant.
QString TframNoteCardView::TextOf(int row, const char* field) const {
    const QVariant value = Value(row, field);
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    return value.toString();
}

int TframNoteCardView::FocusedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Chooses the buttons from the low seven bits of the type, so 130 counts as 2. Type 2 is treated
// as the user's own whatever ownMessage says, while 3, 4 and 9 depend on it. Unknown types get no
// buttons.
TframNoteCardView::TButtonSet TframNoteCardView::ButtonSetOf(int postType, bool ownMessage,
                                                             bool retweetOwnMessage) {
    const TButtonSet own = retweetOwnMessage ? TButtonSet::Own : TButtonSet::OwnNoRetweet;
    switch (postType & 0x7F) {
        case 2:
            return own;
        case 3:
        case 4:
        case 9:
            return ownMessage ? own : TButtonSet::Friend;
        case 6:
        case 7:
        case 10:
            return TButtonSet::Friend;
        case 8:
            return TButtonSet::System;
        default:
            return TButtonSet::None;
    }
}

QStringList TframNoteCardView::ShownButtons(TButtonSet set) {
    QStringList hints;
    for (const TButtonInfo& button : ButtonsOf(set))
        hints.append(QString::fromLatin1(button.Hint));
    return hints;
}

// A row out of range reads as type 0 and so has no buttons.
TframNoteCardView::TButtonSet TframNoteCardView::ButtonSetOfRow(int row) const {
    return ButtonSetOf(Value(row, "CVKDMBP_POST_TYPE").toInt(),
                       Value(row, "CVKDN_OWN_NOTE").toBool(),
                       (RetweetRuleFlags & kRetweetOwnMessage) != 0);
}

// Gives the address only if the part shows a text and the address passes the web check, so an
// empty result means that the part is not a link. Parts without an address, such as the picture or
// the time, are empty too. paint, the cursor and the click all ask here and therefore agree.
QString TframNoteCardView::LinkOf(int row, TPart part) const {
    QString shown;
    QString address;
    switch (part) {
        case TPart::Sender:
            shown = TextOf(row, "SenderDisplay");
            address = TextOf(row, "SenderURL");
            break;
        case TPart::Receiver:
            shown = TextOf(row, "ReceiverDisplay");
            address = TextOf(row, "ReceiverURL");
            break;
        case TPart::Via:
            shown = TextOf(row, "CVKDMBS_NAME");
            address = TextOf(row, "SourceURLString");
            break;
        default:
            return {};
    }
    // Service addresses may be anything; only web pages are links.
    if (shown.isEmpty() || !KibIsWebAddress(address))
        return {};
    return address.trimmed();
}

// visualRect is in viewport coordinates, like the points HitTest gets from the mouse events.
TframNoteCardView::TCardLayout TframNoteCardView::LayoutOfRow(int row) const {
    if (!model_ || row < 0 || row >= model_->rowCount())
        return {};
    return delegate_->Layout(view_->visualRect(model_->index(row, 0)), row);
}

// Buttons are tested first and also give their number. A point on a card but on none of its parts
// still returns the row, with the part left at its default.
TframNoteCardView::THit TframNoteCardView::HitTest(const QPoint& at) const {
    THit hit;
    const QModelIndex index = view_->indexAt(at);
    if (!index.isValid())
        return hit;
    hit.Row = index.row();
    const TCardLayout layout = LayoutOfRow(hit.Row);
    for (int i = 0; i < int(layout.Buttons.size()); ++i)
        if (layout.Buttons[i].contains(at)) {
            hit.Part = TPart::Button;
            hit.Button = i;
            return hit;
        }
    const std::pair<QRect, TPart> parts[] = {{layout.Picture, TPart::Picture},
                                             {layout.Sender, TPart::Sender},
                                             {layout.Text, TPart::Text},
                                             {layout.Time, TPart::Time},
                                             {layout.Via, TPart::Via}};
    for (const auto& [rect, part] : parts)
        if (rect.contains(at)) {
            hit.Part = part;
            return hit;
        }
    return hit;
}

// Makes the row current, selects it alone and scrolls to it. Rows out of range are clamped, which
// MoveFocus relies on: previous from row 0 asks for -1 and stays at 0. An empty list is left
// alone.
void TframNoteCardView::FocusRow(int row) {
    if (!model_ || model_->rowCount() == 0)
        return;
    row = std::clamp(row, 0, model_->rowCount() - 1);
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(index);
}

// Kinds: 0 first, 1 previous, 2 next, 3 last, 4 selects the focused card again without moving.
// With no focus, previous and next both go to the first card.
void TframNoteCardView::MoveFocus(uint8_t kind) {
    if (kind > 4)
        return;
    const int rows = RowCount();
    const int current = FocusedRow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BeginUpdate();
    bool reachedEnd = false;
    try {
        switch (kind) {
            case 0:
                FocusRow(0);
                break;
            case 1:
                FocusRow(current < 0 ? 0 : current - 1);
                break;
            case 2:
                FocusRow(current + 1);
                // Also true when the focus was already on the last card: with 5 rows, next from
                // row 4 is clamped to 4 and reports the end again.
                reachedEnd = rows > 0 && FocusedRow() == rows - 1;
                break;
            case 3:
                FocusRow(rows - 1);
                reachedEnd = rows > 0;
                break;
            case 4:
                if (rows > 0 && current >= 0) {
                    view_->selectionModel()->select(model_->index(current, 0),
                                                    QItemSelectionModel::ClearAndSelect);
                    view_->scrollTo(model_->index(current, 0));
                }
                break;
            default:
                break;
        }
    } catch (...) {
        // Without this, an exception would leave the view frozen and the wait cursor on.
        EndUpdate();
        QApplication::restoreOverrideCursor();
        throw;
    }
    EndUpdate();
    QApplication::restoreOverrideCursor();
    // Called after painting and cursor are restored, so the handler does not run inside the update
    // bracket.
    if (reachedEnd && OnReachedEnd)
        OnReachedEnd(GetFocusedMessageId());
}

void TframNoteCardView::FocusFirst() {
    if (RowCount() == 0)
        return;
    view_->selectionModel()->clearSelection();
    FocusRow(0);
}

// Searches from the top and takes the first match. If the message is not in the list, focus and
// selection stay as they were.
bool TframNoteCardView::FocusMessage(int32_t messageId) {
    for (int row = 0; row < RowCount(); ++row)
        if (Value(row, "CVKDMBP_ID").toInt() == messageId) {
            FocusRow(row);
            return true;
        }
    return false;
}

// Only the selection goes; the current index stays, so the getters for the focused message still
// answer. If something was selected, OnSelectionChanged(0, 0) is called from within, before
// SelectedPosition is reset.
void TframNoteCardView::ClearSelection() {
    BeginUpdate();
    if (view_->selectionModel())
        view_->selectionModel()->clearSelection();
    SelectedPosition = 0;
    EndUpdate();
}

void TframNoteCardView::FocusGrid() {
    view_->setFocus();
}

bool TframNoteCardView::HasSelection() const {
    // The view has no selection model until a model has been set for the first time.
    return view_->selectionModel() && view_->selectionModel()->hasSelection();
}

// Positions count from 1, so 0 means that no card is focused.
int TframNoteCardView::GetFocusedPosition() const {
    return FocusedRow() + 1;
}

int32_t TframNoteCardView::GetFocusedMessageId() const {
    return Value(FocusedRow(), "CVKDMBP_ID").toInt();
}

int32_t TframNoteCardView::GetFocusedNoteId() const {
    return Value(FocusedRow(), "CVKDMBP_CVKDN_ID").toInt();
}

bool TframNoteCardView::IsFocusedOwnMessage() const {
    return Value(FocusedRow(), "CVKDN_OWN_NOTE").toBool();
}

QList<int> TframNoteCardView::SelectedRows() const {
    QList<int> rows;
    if (view_->selectionModel())
        // A selection may span the model's columns: one entry per card.
        for (const QModelIndex& index : view_->selectionModel()->selectedIndexes())
            if (!rows.contains(index.row()))
                rows.append(index.row());
    // Top to bottom, whatever the order in which the cards were selected.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Appends to ids without clearing it, in the order of SelectedRows.
void TframNoteCardView::GetSelectedMessageIds(QList<int32_t>& ids) const {
    for (int row : SelectedRows())
        ids.append(Value(row, "CVKDMBP_ID").toInt());
}

void TframNoteCardView::GetSelectedNoteIds(QList<int32_t>& ids) const {
    for (int row : SelectedRows())
        ids.append(Value(row, "CVKDMBP_CVKDN_ID").toInt());
}

// An empty selection is reported as 0, 0. With more than one selected index the handler is not
// called and SelectedPosition keeps its last value.
void TframNoteCardView::SelectionChanged() {
    view_->viewport()->update();
    if (!OnSelectionChanged)
        return;
    const qsizetype selected = view_->selectionModel()->selectedIndexes().size();
    if (selected == 0) {
        OnSelectionChanged(0, 0);
        return;
    }
    if (selected > 1)
        return;
    SelectedPosition = FocusedRow() + 1;
    OnSelectionChanged(GetFocusedMessageId(), SelectedPosition);
}

// The clicked card is focused first because the id handed to the handler is read from the focus. A
// handler that is not set is skipped.
void TframNoteCardView::ButtonClicked(int row, int button) {
    if (row != FocusedRow())
        FocusRow(row);
    const int32_t id = GetFocusedMessageId();
    const TButtonSet set = ButtonSetOfRow(row);
    std::function<void(int32_t)>* handler = nullptr;
    if (set == TButtonSet::System && button == 0)
        handler = &OnSystemButton;
    else if (set == TButtonSet::Friend || set == TButtonSet::Own) {
        // Indexed by button number, in the order of ButtonsOf: button 2 of a Friend card is Direct
        // Message.
        std::function<void(int32_t)>* friendSet[] = {&OnRetweet, &OnReply, &OnDirectMessage,
                                                     &OnFocusSender};
        std::function<void(int32_t)>* ownSet[] = {&OnRetweet, &OnReply, &OnFocusSender};
        if (set == TButtonSet::Friend && button >= 0 && button < 4)
            handler = friendSet[button];
        else if (set == TButtonSet::Own && button >= 0 && button < 3)
            handler = ownSet[button];
    }
    if (handler && *handler)
        (*handler)(id);
}

void TframNoteCardView::LeftReleased(const QPoint& at) {
    const THit hit = HitTest(at);
    if (hit.Part == TPart::Button) {
        ButtonClicked(hit.Row, hit.Button);
        return;
    }
    (void)OpenWebLink(LinkOf(hit.Row, hit.Part));
}

// Tries the opener that was set, then the application's own, then the desktop. True means that the
// address passed the check and was passed on, not that a page opened: the desktop's answer is
// dropped.
bool TframNoteCardView::OpenWebLink(const QString& address) {
    if (!KibIsWebAddress(address))
        return false;
    if (LinkOpener())
        LinkOpener()(address);
    else if (TdmApplicationMain* main = dmApplicationMain())
        main->ShellOpen(address, false);
    else
        (void)QDesktopServices::openUrl(QUrl(address));
    return true;
}

// Returning true ends the event here; anything else goes on to the view, which does its own
// selecting.
bool TframNoteCardView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key();
        auto& handler = event->type() == QEvent::KeyPress ? OnKeyDown : OnKeyUp;
        if (handler)
            handler(code, key->modifiers());
        // A code of zero after the handler has run swallows the key, so neither the moves below
        // nor the view see it.
        if (code == 0)
            return true;
        // Keys with modifiers are left to the view, so Shift with an arrow can still extend the
        // selection.
        if (event->type() != QEvent::KeyPress || key->modifiers() != Qt::NoModifier)
            return false;
        const int kinds[][2] = {
            {Qt::Key_Home, 0}, {Qt::Key_Up, 1}, {Qt::Key_Down, 2}, {Qt::Key_End, 3}};
        for (const auto& [k, kind] : kinds)
            if (code == k) {
                MoveFocus(uint8_t(kind));
                return true;
            }
        return false;
    }
    if (watched != view_->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            // The cards' heights follow their width.
            if (static_cast<QResizeEvent*>(event)->size().width() !=
                static_cast<QResizeEvent*>(event)->oldSize().width())
                Relayout();
            break;
        case QEvent::Paint:
            // Painting the text here and returning true replaces the view's own painting of an
            // empty list.
            if (RowCount() == 0) {
                QPainter p(view_->viewport());
                p.setPen(palette().color(QPalette::PlaceholderText));
                p.drawText(view_->viewport()->rect(), Qt::AlignCenter, noDataText_);
                return true;
            }
            break;
        case QEvent::Wheel:
            // One card per turn, never pixels.
            MoveFocus(static_cast<QWheelEvent*>(event)->angleDelta().y() < 0 ? 2 : 1);
            return true;
        case QEvent::MouseButtonPress:
            if (OnMouseDown)
                OnMouseDown(static_cast<QMouseEvent*>(event)->button());
            break;
        // The click acts on release and before the view handles the event, which still goes on to
        // the view afterwards.
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                LeftReleased(mouse->position().toPoint());
            else if (mouse->button() == Qt::RightButton && OnRightClick)
                OnRightClick(mouse->button());
            break;
        }
        case QEvent::MouseButtonDblClick:
            // The point only has to lie on a card; the note id comes from the focus, which the
            // first press of the double click has already set.
            if (view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid() &&
                OnOpenNote) {
                OnOpenNote(GetFocusedNoteId());
                return true;
            }
            break;
        case QEvent::MouseMove: {
            const THit hit = HitTest(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The same tests that LeftReleased makes, so the hand shows where a click does
            // something.
            const bool hand = hit.Part == TPart::Button || !LinkOf(hit.Row, hit.Part).isEmpty();
            view_->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
            break;
        }
        case QEvent::Leave:
            view_->viewport()->unsetCursor();
            break;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            const THit hit = HitTest(help->pos());
            if (hit.Part == TPart::Button) {
                const QStringList hints = ShownButtons(ButtonSetOfRow(hit.Row));
                if (hit.Button < hints.size())
                    QToolTip::showText(help->globalPos(), hints[hit.Button], view_->viewport());
            } else {
                QToolTip::hideText();
            }
            // Handled in every case, so the view shows no tool tip of its own for the card.
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
