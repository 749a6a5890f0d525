/*
 * Gathers a search text and one of two engines and passes both to the host through callbacks.
 * Return in the text field and a click on the search button both end in Search, while the engine
 * button only reports where a menu should open. The host answers a choice with SetSearchEngine,
 * which changes the index that the next search reads.
 */
#include "KibFrameWebSearchTextBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// SetSearchEngine's index is the row number here and its upper bound of 1 is the last row, so a
// new engine needs that bound raised as well.
const TKibSearchEngineInfoRec kSearchEngines[] = {
    {QStringLiteral("Google"), 0, 89},
    {QStringLiteral("Wikipedia"), 1, 90},
};

}  // namespace

TframWebSearchTextBox::TframWebSearchTextBox(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("framWebSearchTextBox"));
    auto* panel = new QHBoxLayout(this);
    panel->setObjectName(QStringLiteral("lmdpnfSearch"));
    panel->setContentsMargins(2, 2, 2, 2);
    panel->setSpacing(2);
    engine_ = new QToolButton(this);
    engine_->setObjectName(QStringLiteral("imgSearchEngineIcon"));
    engine_->setCursor(Qt::PointingHandCursor);
    engine_->setAutoRaise(true);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("edtSearch"));
    text_->setPlaceholderText(QStringLiteral("Web Search"));
    QFont font = text_->font();
    font.setPointSize(10);
    text_->setFont(font);
    search_ = new QToolButton(this);
    search_->setObjectName(QStringLiteral("imgSearch"));
    search_->setText(QStringLiteral("Search"));
    search_->setCursor(Qt::PointingHandCursor);
    search_->installEventFilter(this);
    panel->addWidget(engine_);
    panel->addWidget(text_, 1);
    panel->addWidget(search_);
    engine_->setText(kSearchEngines[0].Name);
    connect(text_, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(search_, &QToolButton::clicked, this, [this] { Search(); });
    connect(engine_, &QToolButton::clicked, this, [this] {
        // Screen coordinates of a point 2 pixels below the button's lower left corner, ready for a
        // popup menu.
        const QPoint at = engine_->mapToGlobal(QPoint(0, engine_->height() + 2));
        if (OnEngineMenu)
            OnEngineMenu(at.x(), at.y());
    });
}

QString TframWebSearchTextBox::GetSearchText() const {
    return text_->text();
}

TKibSearchEngineInfoRec TframWebSearchTextBox::GetSearchEngine() const {
    // Needs no range check: the index starts at 0 and SetSearchEngine lets only 0 and 1 through.
    return kSearchEngines[engineIndex_];
}

void TframWebSearchTextBox::SetSearchEngine(int16_t index) {
    if (index == engineIndex_ || index < 0 || index > 1)
        return;
    engineIndex_ = index;
    engine_->setText(kSearchEngines[index].Name);
    if (OnEngineChanged)
        OnEngineChanged(index);
}

void TframWebSearchTextBox::SetSearchText(const QString& text) {
    const QSignalBlocker quiet(text_);
    text_->setText(text);
}

// An empty text is handed on as well; the host decides whether to search.
void TframWebSearchTextBox::Search() {
    if (OnSearch)
        OnSearch(text_->text(), GetSearchEngine());
}

void TframWebSearchTextBox::ApplyColors(const QString& start, const QString& end,
                                        const QString& hot, const QString& bevel) {
    colors_[0] = start;
    colors_[1] = end;
    colors_[2] = hot;
    colors_[3] = bevel;
    // The selector names this frame's object name, so the border does not spread to the child
    // widgets.
    setStyleSheet(QStringLiteral("#framWebSearchTextBox { border: 2px solid %1; }").arg(bevel));
    ApplyButtonColors(false);
}

void TframWebSearchTextBox::ApplyButtonColors(bool hot) {
    // Until ApplyColors has supplied colours, hovering leaves the button's default look alone.
    if (colors_[0].isEmpty())
        return;
    // Under the mouse both stops get the hot colour, which makes a flat fill; otherwise the
    // gradient runs from start at the top to end at the bottom.
    const QString from = hot ? colors_[2] : colors_[0];
    const QString to = hot ? colors_[2] : colors_[1];
    search_->setStyleSheet(
        QStringLiteral("QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 %1, stop:1 %2); }")
            .arg(from, to));
}

// The search button lights up under the mouse.
bool TframWebSearchTextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        ApplyButtonColors(event->type() == QEvent::Enter);
    // The event is only observed and passes on, so the button still handles its own enter and
    // leave.
    return QWidget::eventFilter(watched, event);
}
