/*
 * Declares the side panel, the calendar list inside it and the modal editor that the list opens.
 * Events travel outwards through std::function members, which the owner may leave empty. The list
 * works through a controller obtained from the data module and gives it back when destroyed.
 */
#pragma once

// The organizer's side panel: a date navigator above the list of calendars,
// and the calendar editor.

#include <QDialog>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TJebDateNavigator;
class TJovThemeClient;
class TKibSchedulerResourceDataController;

class TfrmKibDlgResourceEditor : public QDialog {
public:
    explicit TfrmKibDlgResourceEditor(QWidget* parent = nullptr);
    // Takes the starting values in and writes the new ones back only when it returns true.
    bool Execute(QString& name, int32_t& color);
    // What OK does: closes with OK unless the name is refused.
    bool TryAccept();
    [[nodiscard]] QLineEdit* NameEdit() const { return name_; }
    [[nodiscard]] QComboBox* ColorBox() const { return color_; }

    // Gets the typed name; to be set before Execute, as pressing OK passes it to the check.
    std::function<bool(const QString& name)> OnNameCheck;

private:
    void SetColor(int32_t color);
    [[nodiscard]] int32_t Color() const;

    QLineEdit* name_;
    QComboBox* color_;
    QString openedWith_;
};

// The calendars as a flat list, default ones first.
class TframSchedulerResource : public QWidget {
public:
    explicit TframSchedulerResource(QWidget* parent = nullptr);
    ~TframSchedulerResource() override;

    void AddCalendar();
    void EditCalendar();
    void DeleteCalendar();
    [[nodiscard]] TKibSchedulerResourceDataController* Controller() const { return controller_; }
    [[nodiscard]] QListWidget* List() const { return list_; }
    // Rebuilds all rows from the controller's data set and selects its current record.
    void Refill();

    // Tests and scripted runs answer the editor with it.
    std::function<bool(const QString& title, QString& name, int32_t& color)> OnEdit;
    std::function<void(int32_t id, bool visible)> OnVisibility;

private:
    bool RunEditor(const QString& title, QString& name, int32_t& color);

    // Null when no data module was there at construction, so code using Controller() has to check
    // it.
    TKibSchedulerResourceDataController* controller_ = nullptr;
    QListWidget* list_;
    int observer_ = 0;
};

class TframSchedulerCalendar : public QWidget {
public:
    explicit TframSchedulerCalendar(QWidget* parent = nullptr);
    ~TframSchedulerCalendar() override;

    void SetListExpanded(bool expanded);
    [[nodiscard]] bool ListExpanded() const { return expanded_; }
    [[nodiscard]] TJebDateNavigator* Navigator() const { return navigator_; }
    [[nodiscard]] TframSchedulerResource* CalendarList() const { return list_; }

    // Called when the navigator turns to another month, with the 42 days from the Monday on or
    // before the 1st.
    std::function<void(QDate first, QDate last)> OnPeriodShown;
    std::function<void(int32_t id, bool visible)> OnVisibility;

private:
    TJebDateNavigator* navigator_;
    QWidget* pnResource_;
    TframSchedulerResource* list_;
    // Exactly one of the two arrows is shown, depending on the folded state.
    QLabel* show_;
    QLabel* hide_;
    QWidget* strip_;
    bool expanded_ = true;
};
