/*
 * Builds the organizer's side panel, its list of calendars and the dialog that edits one calendar.
 * The list mirrors the controller's Display data set: a notice from it refills the rows, and
 * picking a row moves its current record. Adding, editing and deleting go through that controller,
 * while the dialog only hands back a name and a colour. The panel passes visibility changes and
 * the shown date range to its owner through callbacks, and keeps the folded state of the list in
 * the application options.
 */
#include "KibFrameSchedulerCalendar.h"

#include "CoreLog.h"
#include "JovFileDataUtils.h"
#include "KibDataScheduler.h"
#include "KibFrameCalendar.h"
#include "KibLibDlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Colours are packed as 0xBBGGRR, so this one is red FF, green FF, blue D5: a pale yellow.
constexpr int32_t kNewCalendarColor = 0xD5FFFF;
constexpr int kResourceStripHeight = 20;
constexpr int kListHeight = 135;

QColor FromWindows(int32_t v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Alpha is dropped and the result is never negative, which leaves -1 free to mark the "Custom..."
// entry.
int32_t ToWindows(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QIcon Swatch(const QColor& color) {
    QPixmap p(16, 16);
    p.fill(color);
    QPainter painter(&p);
    painter.setPen(color.darker(150));
    // A one-pixel outline of a rectangle reaches one pixel past its width, so 15 covers pixels 0
    // to 15 of the 16.
    painter.drawRect(0, 0, 15, 15);
    return QIcon(p);
}

// A label that runs a function when clicked.
class TClickLabel : public QLabel {
public:
    TClickLabel(const QString& text, std::function<void()> click, QWidget* parent)
        : QLabel(text, parent), click_(std::move(click)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Any mouse button triggers it, on press. The function is called unchecked, so it must not be
    // empty.
    void mousePressEvent(QMouseEvent*) override { click_(); }

private:
    std::function<void()> click_;
};

}  // namespace

// --- editor -----------------------------------------------------------------------

TfrmKibDlgResourceEditor::TfrmKibDlgResourceEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKibDlgResourceEditor"));
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("edtName"));
    name_->setMaxLength(254);
    color_ = new QComboBox(this);
    color_->setObjectName(QStringLiteral("cxcbColor"));
    for (const QString& n : QColor::colorNames())
        color_->addItem(Swatch(QColor(n)), QString(), ToWindows(QColor(n)));
    color_->addItem(QStringLiteral("Custom..."), -1);
    // The activated signal comes only from a choice by the user, so the index change made by
    // SetColor does not open the colour dialog again.
    connect(color_, &QComboBox::activated, this, [this](int index) {
        if (color_->itemData(index).toInt() != -1)
            return;
        const QColor chosen = QColorDialog::getColor(Qt::white, this);
        // Cancelling the colour dialog selects the new-calendar colour, not the one chosen before,
        // so the box does not stay on "Custom...".
        SetColor(chosen.isValid() ? ToWindows(chosen) : kNewCalendarColor);
    });
    form->addRow(QStringLiteral("Schedule Name:"), name_);
    form->addRow(QStringLiteral("Schedule Colour:"), color_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { (void)TryAccept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Selects the entry with this colour, adding one first if the box has none.
void TfrmKibDlgResourceEditor::SetColor(int32_t color) {
    int index = color_->findData(color);
    if (index < 0) {
        // Inserting before the last entry keeps "Custom..." at the end. With 10 entries the colour
        // goes in at index 9, the count becomes 11, and count - 2 is again 9.
        color_->insertItem(color_->count() - 1, Swatch(FromWindows(color)), QString(), color);
        index = color_->count() - 2;
    }
    color_->setCurrentIndex(index);
}

int32_t TfrmKibDlgResourceEditor::Color() const {
    const int v = color_->currentData().toInt();
    // "Custom..." carries no colour of its own, so its -1 must not get out as one.
    return v == -1 ? kNewCalendarColor : v;
}

bool TfrmKibDlgResourceEditor::TryAccept() {
    // The name the dialog was opened with goes into the check too, as it may already be in the
    // list when a calendar is edited.
    const QString message = CheckCalendarName(name_->text(), openedWith_, OnNameCheck);
    if (!message.isEmpty()) {
        ShowInfoMessage(message, this);
        name_->setFocus();
        return false;
    }
    accept();
    return true;
}

bool TfrmKibDlgResourceEditor::Execute(QString& name, int32_t& color) {
    // Has to be set before exec(), because TryAccept reads it when OK is pressed. On cancel the
    // caller's name and colour stay untouched.
    openedWith_ = name;
    name_->setText(name);
    SetColor(color);
    if (exec() != QDialog::Accepted)
        return false;
    name = name_->text();
    color = Color();
    return true;
}

// --- calendar list ----------------------------------------------------------------

TframSchedulerResource::TframSchedulerResource(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framSchedulerResource"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("cxdbtlSchedulerResource"));
    layout->addWidget(list_);
    // Without the data module there is no controller: the list stays empty and the add, edit and
    // delete actions return at once.
    if (dmSchedulerResource())
        controller_ = dmSchedulerResource()->CreateDataController();
    if (!controller_)
        return;
    controller_->OnVisibility = [this](int32_t id, bool visible) {
        if (OnVisibility)
            OnVisibility(id, visible);
    };
    // The returned number is kept because the destructor needs it to take the observer off again.
    observer_ = controller_->Display.AddObserver([this](const TDataSetNotice&) { Refill(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows count from 0 and records from 1, so row 2 is record 3. Row -1 means no current row
        // and moves nothing.
        if (row >= 0 && row < controller_->Display.RecordCount())
            controller_->Display.SetRecNo(row + 1);
    });
    Refill();
}

TframSchedulerResource::~TframSchedulerResource() {
    // The data module is asked for again, since it may be gone by now; the controller is then left
    // alone.
    if (!controller_ || !dmSchedulerResource())
        return;
    // The observer captures this widget, so it comes off before the controller is handed back.
    controller_->Display.RemoveObserver(observer_);
    dmSchedulerResource()->RemoveController(controller_);
}

void TframSchedulerResource::Refill() {
    // While the data set has its controls disabled the old rows stay; a later notice has to bring
    // the refill.
    if (!controller_ || controller_->Display.ControlsDisabled())
        return;
    TClientDataSet& d = controller_->Display;
    // Clearing and reselecting would otherwise emit currentRowChanged and move the current record
    // in the middle of the refill.
    const QSignalBlocker block(list_);
    list_->clear();
    for (int row = 0; row < d.RecordCount(); ++row) {
        auto* item = new QListWidgetItem(
            Swatch(
                FromWindows(d.ValueAt(row, d.FieldIndex(QStringLiteral("ResourceColor"))).toInt())),
            d.ValueAt(row, d.FieldIndex(QStringLiteral("ResourceName"))).toString());
        list_->addItem(item);
    }
    // Puts the selection back on the current record, as the rebuilt list has none of its own.
    list_->setCurrentRow(d.RecNo() - 1);
}

bool TframSchedulerResource::RunEditor(const QString& title, QString& name, int32_t& color) {
    // OnEdit replaces the whole dialog, so the name check in TryAccept does not run on its answer.
    if (OnEdit)
        return OnEdit(title, name, color);
    TfrmKibDlgResourceEditor editor(QApplication::activeWindow() ? QApplication::activeWindow()
                                                                 : window());
    editor.setWindowTitle(title);
    // Uses the controller unchecked; AddCalendar and EditCalendar return before this when there is
    // none.
    editor.OnNameCheck = [this](const QString& n) { return controller_->NameExists(n); };
    return editor.Execute(name, color);
}

void TframSchedulerResource::AddCalendar() {
    if (!controller_)
        return;
    QString name;
    int32_t color = kNewCalendarColor;
    if (!RunEditor(QStringLiteral("Add Calendar"), name, color))
        return;
    try {
        // A std::exception from the store ends here, logged and shown, and does not travel on into
        // the caller. Editing and deleting do the same.
        controller_->UpdateResource({0, color, name, 1, true});
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "calendar not added:" << e.what();
        ShowErrorMessage(ExceptionMessage(e), this);
    }
}

void TframSchedulerResource::EditCalendar() {
    TKibSchedulerResourceInfoRec focused;
    if (!controller_ || !controller_->GetFocusedResource(focused))
        return;
    // The editor changes only this local record; nothing is stored until UpdateResource gets it.
    if (!RunEditor(QStringLiteral("Edit Calendar"), focused.Name, focused.Color))
        return;
    try {
        controller_->UpdateResource(focused);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "calendar not saved:" << e.what();
        ShowErrorMessage(ExceptionMessage(e), this);
    }
}

void TframSchedulerResource::DeleteCalendar() {
    TKibSchedulerResourceInfoRec focused;
    if (!controller_ || !controller_->GetFocusedResource(focused))
        return;
    if (focused.ResourceType == 0) {
        ShowInfoMessage(QStringLiteral("Default calendars cannot be deleted."), this);
        return;
    }
    // Only type 1 can be deleted. Type 0 has been refused with a message; any other type is passed
    // over silently.
    if (focused.ResourceType != 1)
        return;
    if (AskYesNo(QStringLiteral("Are you sure you want to remove \"%1\" ?").arg(focused.Name),
                 this) != IDYES)
        return;
    try {
        controller_->DeleteFocused();
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "calendar not deleted:" << e.what();
        ShowErrorMessage(ExceptionMessage(e), this);
    }
}

// --- side panel -------------------------------------------------------------------

TframSchedulerCalendar::TframSchedulerCalendar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("framSchedulerCalendar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnResource_ = new QWidget(this);
    pnResource_->setObjectName(QStringLiteral("pnResource"));
    auto* resourceLayout = new QVBoxLayout(pnResource_);
    resourceLayout->setContentsMargins(0, 0, 0, 0);
    resourceLayout->setSpacing(0);
    strip_ = new QWidget(pnResource_);
    strip_->setFixedHeight(kResourceStripHeight);
    auto* stripLayout = new QHBoxLayout(strip_);
    stripLayout->setContentsMargins(4, 0, 4, 0);
    stripLayout->addWidget(new QLabel(QStringLiteral("Calendars"), strip_));
    stripLayout->addStretch();
    show_ = new TClickLabel(
        QStringLiteral("\u25B8"), [this] { SetListExpanded(true); }, strip_);
    show_->setObjectName(QStringLiteral("imgShowMonthViewCalendar"));
    show_->setToolTip(QStringLiteral("Show Calendars"));
    hide_ = new TClickLabel(
        QStringLiteral("\u25BE"), [this] { SetListExpanded(false); }, strip_);
    hide_->setObjectName(QStringLiteral("imgHideMonthViewCalendar"));
    hide_->setToolTip(QStringLiteral("Hide Calendars"));
    stripLayout->addWidget(show_);
    stripLayout->addWidget(hide_);
    resourceLayout->addWidget(strip_);
    list_ = new TframSchedulerResource(pnResource_);
    list_->OnVisibility = [this](int32_t id, bool visible) {
        if (OnVisibility)
            OnVisibility(id, visible);
    };
    resourceLayout->addWidget(list_);
    layout->addWidget(pnResource_);
    navigator_ = new TJebDateNavigator(this);
    navigator_->setObjectName(QStringLiteral("cxdnavScheduler"));
    navigator_->setFont(font());
    layout->addWidget(navigator_, 1);
    connect(navigator_, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        const QDate first(year, month, 1);
        // Goes back to the Monday on or before the 1st, as dayOfWeek() is 1 for Monday. 1 May 2024
        // is a Wednesday (3), so the start is two days earlier, 29 April, and 41 days on is 9
        // June: six full weeks.
        const QDate gridStart = first.addDays(1 - first.dayOfWeek());
        if (OnPeriodShown)
            OnPeriodShown(gridStart, gridStart.addDays(41));
    });
    // Comes last because it resizes and shows or hides the widgets made above.
    SetListExpanded(TJovFileDataUtilsAppOptions().GetMyOrganizerSchedulerResource());
}

TframSchedulerCalendar::~TframSchedulerCalendar() {
    // The state is written only here, once, so folding and unfolding in between does not touch the
    // options.
    if (!TJovFileDataUtilsAppOptions().SetMyOrganizerSchedulerResource(expanded_))
        qCDebug(lcCore) << "calendar list state not stored";
}

void TframSchedulerCalendar::SetListExpanded(bool expanded) {
    expanded_ = expanded;
    // Folded, the panel is just the 20-pixel strip; unfolded it is 20 + 135 = 155, and the
    // navigator below takes the rest.
    pnResource_->setFixedHeight(kResourceStripHeight + (expanded ? kListHeight : 0));
    list_->setVisible(expanded);
    show_->setVisible(!expanded);
    hide_->setVisible(expanded);
}
