/*
 * Builds the find and replace form and turns its buttons and keys into calls of the owner's
 * handlers. Both tabs share one set of find controls, which ArrangePage moves to the current page
 * whenever the tab changes. Each request passes the texts, the options and a flag that tells
 * whether the find text differs from the last request; lastSearch_ carries that state between find
 * and replace. Open resets it, and closing only hides the form, so texts and options survive until
 * the next Open.
 */
#include "KibDlgFindReplace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
constexpr int kFieldLeft = 96;
constexpr int kFieldWidth = 300;
constexpr int kFieldTop = 12;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 84;

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Keeps a focused button from taking over as the default, which is meant to stay with
    // btnFindNext.
    button->setAutoDefault(false);
    button->resize(kButtonWidth, 26);
    return button;
}
}  // namespace

TfrmKibDlgFindReplace::TfrmKibDlgFindReplace(QWidget* owner, bool findOnly) : TfrmJovDialog(owner) {
    setObjectName(QStringLiteral("frmKibDlgFindReplace"));
    // The form must outlive its closing, because Open shows the same object again.
    SetFreeOnClose(false);
    setWindowTitle(findOnly ? QStringLiteral("Find") : QStringLiteral("Find And Replace"));
    setFixedSize(kFieldLeft + kFieldWidth + 32, 230);

    pages_ = new QTabWidget(this);
    pages_->setGeometry(6, 6, width() - 12, height() - 12);
    findPage_ = new QWidget;
    replacePage_ = new QWidget;
    pages_->addTab(findPage_, QStringLiteral("Find"));
    pages_->addTab(replacePage_, QStringLiteral("Replace"));
    // The replace page is hidden, not left out, so its controls exist in both modes and the code
    // below needs no null checks for them.
    if (findOnly)
        pages_->setTabVisible(1, false);

    findLabel_ = new QLabel(QStringLiteral("Find Text:"), findPage_);
    find_ = new QLineEdit(findPage_);
    find_->setObjectName(QStringLiteral("edtFind"));
    replaceLabel_ = new QLabel(QStringLiteral("Replace With:"), replacePage_);
    replaceLabel_->move(8, kFieldTop + kRowHeight + 4);
    replace_ = new QLineEdit(replacePage_);
    replace_->setObjectName(QStringLiteral("edtReplace"));
    replace_->setGeometry(kFieldLeft, kFieldTop + kRowHeight, kFieldWidth, 22);

    options_ = new QGroupBox(QStringLiteral("Options"), findPage_);
    auto* grid = new QGridLayout(options_);
    grid->addWidget(new QLabel(QStringLiteral("Direction:"), options_), 0, 0);
    direction_ = new QComboBox(options_);
    direction_->setObjectName(QStringLiteral("cbDirection"));
    // The order of the items matters: ReadOptions passes the index on as the value, so Up must be
    // 0 and Down 1. The same holds for cbFindFrom, with Beginning 0 and Cursor 1.
    direction_->addItems({QStringLiteral("Up"), QStringLiteral("Down")});
    direction_->setCurrentIndex(1);
    grid->addWidget(direction_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Find From:"), options_), 1, 0);
    start_ = new QComboBox(options_);
    start_->setObjectName(QStringLiteral("cbFindFrom"));
    start_->addItems({QStringLiteral("Beginning"), QStringLiteral("Cursor")});
    start_->setCurrentIndex(0);
    grid->addWidget(start_, 1, 1);
    matchCase_ = new QCheckBox(QStringLiteral("Match case"), options_);
    grid->addWidget(matchCase_, 0, 2);
    wholeWord_ = new QCheckBox(QStringLiteral("Whole word"), options_);
    grid->addWidget(wholeWord_, 1, 2);
    options_->resize(kFieldLeft + kFieldWidth - 8, 78);

    replaceButton_ =
        MakeButton(QStringLiteral("btnReplace"), QStringLiteral("Replace"), replacePage_);
    replaceAll_ =
        MakeButton(QStringLiteral("btnReplaceAll"), QStringLiteral("Replace All"), replacePage_);
    findNext_ = MakeButton(QStringLiteral("btnFindNext"), QStringLiteral("Find Next"), findPage_);
    findNext_->setDefault(true);
    cancel_ = MakeButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), findPage_);
    // Below the two field rows: 12 + 2 * 24 + 8 = 68. The four buttons of the replace page stand
    // 88 apart, at x 48, 136, 224 and 312; ArrangePage places the last two.
    const int buttonsTop = kFieldTop + 2 * kRowHeight + 8;
    replaceButton_->move(kFieldLeft + kFieldWidth - 4 * (kButtonWidth + 4) + 4, buttonsTop);
    replaceAll_->move(kFieldLeft + kFieldWidth - 3 * (kButtonWidth + 4) + 4, buttonsTop);

    connect(findNext_, &QPushButton::clicked, this, [this] { FindNextClick(); });
    connect(replaceButton_, &QPushButton::clicked, this, [this] { ReplaceClick(false); });
    connect(replaceAll_, &QPushButton::clicked, this, [this] { ReplaceClick(true); });
    connect(cancel_, &QPushButton::clicked, this, [this] { close(); });
    connect(pages_, &QTabWidget::currentChanged, this, [this] { ArrangePage(); });
    pages_->setCurrentIndex(0);
    // Selecting the page that is already current emits no currentChanged, so the first arrangement
    // needs a call of its own.
    ArrangePage();
}

// Moves the shared find controls to the current page and lays them out there. It can be run again
// at any time, since each position is set afresh.
void TfrmKibDlgFindReplace::ArrangePage() {
    QWidget* page = pages_->currentWidget();
    const bool onReplace = page == replacePage_;
    for (QWidget* control : {static_cast<QWidget*>(findLabel_), static_cast<QWidget*>(find_),
                             static_cast<QWidget*>(options_), static_cast<QWidget*>(findNext_),
                             static_cast<QWidget*>(cancel_)}) {
        // Qt hides a widget when its parent changes, hence the show that follows.
        control->setParent(page);
        control->show();
    }
    findLabel_->move(8, kFieldTop + 4);
    find_->setGeometry(kFieldLeft, kFieldTop, kFieldWidth, 22);
    // On the replace page the button joins the row of btnReplaceAll at 68; on the find page it
    // sits right under the field, at 12 + 22 + 8 = 42. The options box follows its lower edge, at
    // 100 or 74.
    const int findNextTop = onReplace ? replaceAll_->y() : find_->y() + find_->height() + 8;
    findNext_->move(kFieldLeft + kFieldWidth - 2 * (kButtonWidth + 4) + 4, findNextTop);
    cancel_->move(kFieldLeft + kFieldWidth - kButtonWidth, findNextTop);
    options_->move(8, findNext_->y() + findNext_->height() + 6);
    setTabOrder(find_, replace_);
    setTabOrder(replace_, replaceButton_);
    setTabOrder(replaceButton_, replaceAll_);
    setTabOrder(replaceAll_, findNext_);
    setTabOrder(findNext_, cancel_);
    setTabOrder(cancel_, options_);
    // While the form is hidden the focus is left alone; Open sets it after showing.
    if (isVisible()) {
        find_->setFocus();
        find_->selectAll();
    }
}

void TfrmKibDlgFindReplace::Open() {
    // Makes the first request after opening a new search even if the text is unchanged, unless the
    // find text is empty.
    lastSearch_.clear();
    pages_->setCurrentIndex(0);
    ArrangePage();
    show();
    raise();
    activateWindow();
    find_->setFocus();
    if (!find_->text().isEmpty())
        find_->selectAll();
}

TKibFindReplaceOptionsRec TfrmKibDlgFindReplace::ReadOptions() const {
    TKibFindReplaceOptionsRec options;
    options.Direction = uint8_t(direction_->currentIndex());
    options.Start = uint8_t(start_->currentIndex());
    options.MatchCase = matchCase_->isChecked();
    options.WholeWord = wholeWord_->isChecked();
    return options;
}

void TfrmKibDlgFindReplace::FindNextClick() {
    if (!OnFindNext)
        return;
    const QString text = find_->text();
    // Only the text counts: changing the direction or another option does not make a new search.
    const bool newSearch = text != lastSearch_;
    OnFindNext(text, ReadOptions(), newSearch);
    // Stored after the handler returns, so an exception from it leaves the text unrecorded and the
    // next try still counts as new.
    lastSearch_ = text;
}

void TfrmKibDlgFindReplace::ReplaceClick(bool all) {
    // Both handlers must be set before either button does anything.
    if (!OnReplace || !OnReplaceAll)
        return;
    const QString text = find_->text();
    // Shares lastSearch_ with FindNextClick: finding "cat" and then replacing "cat" continues the
    // same search.
    const bool newSearch = text != lastSearch_;
    (all ? OnReplaceAll : OnReplace)(text, replace_->text(), newSearch, ReadOptions());
    lastSearch_ = text;
}

void TfrmKibDlgFindReplace::closeEvent(QCloseEvent* event) {
    // The owner keeps the form and opens it again.
    event->accept();
    hide();
}

void TfrmKibDlgFindReplace::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in either field finds the next match, on the replace page too, and is not passed on to
    // the base dialog. It never replaces.
    if (enter && (find_->hasFocus() || replace_->hasFocus())) {
        FindNextClick();
        return;
    }
    TfrmJovDialog::keyPressEvent(event);
}
