#pragma once

#include "MessageWindow.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QFrame;
class TJovThemeClient;
struct TJovThemeInfoRec;

// Modal results, numbered as the program's callers expect them.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// The base of every window: theme hook-up, a message handle, free on close.
// A window closed while not modal frees itself (deleteLater) unless
// SetFreeOnClose(false). ShowModal does not free during the run; afterwards
// a free-on-close form is handed to deleteLater, so the caller may still
// read it until control goes back to its event loop, or free it itself.
class TfrmJov : public QDialog {
public:
    explicit TfrmJov(QWidget* parent = nullptr);
    ~TfrmJov() override;

    // The form's message handle: SendMessage/PostMessage reach FormMessage.
    [[nodiscard]] HWND Handle() const;

    // Called by the theme client when the theme changes.
    virtual void ThemeChanged(const TJovThemeInfoRec& theme);
    // Creates the theme client once and applies the current theme.
    void RegisterThemeClient();
    [[nodiscard]] TJovThemeClient* ThemeClient() const { return themeClient_.get(); }

    void SetHeadingFont(QWidget* control) const;  // bold, the form's font
    void SetLinkFont(QWidget* control) const;     // blue, the form's font

    int ShowModal();
    [[nodiscard]] int ModalResult() const { return modalResult_; }
    // While modal, a result other than mrNone ends the run.
    void SetModalResult(int result);
    [[nodiscard]] bool IsShownModal() const { return modalRunning_; }

    [[nodiscard]] bool FreeOnClose() const { return freeOnClose_; }
    void SetFreeOnClose(bool value) { freeOnClose_ = value; }

    [[nodiscard]] int Tag() const;
    void SetTag(int tag);

protected:
    // Messages sent or posted to Handle(); the base handles none (0).
    virtual LRESULT FormMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    std::unique_ptr<TMessageWindow> messages_;
    std::unique_ptr<TJovThemeClient> themeClient_;
    int modalResult_ = mrNone;
    bool modalRunning_ = false;
    bool freeOnClose_ = true;
    bool placed_ = false;
};

// The live forms, oldest first.
[[nodiscard]] std::vector<TfrmJov*> JovForms();

// Shows the form in the theme at themeId and keeps that look: the form no
// longer follows theme broadcasts.
void ChangeFormTheme(TfrmJov* form, int themeId);

// Modal dialogs: an OK action, Esc closes.
class TfrmJovDialog : public TfrmJov {
public:
    explicit TfrmJovDialog(QWidget* parent = nullptr);

    [[nodiscard]] QAction* acOk() const { return acOk_; }
    // Each dialog connects its own handling.
    [[nodiscard]] QAction* acCancel() const { return acCancel_; }

protected:
    virtual void acOkExecute();
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAction* acOk_ = nullptr;
    QAction* acCancel_ = nullptr;
};

struct TJovButtonPropertiesRec {
    bool Enabled = false;
    uint8_t CaptionKind = 0;  // 0: Caption; see the wizard's caption kinds
    QString Caption;
    bool Visible = false;
};
using TJovBackButtonPropertiesRec = TJovButtonPropertiesRec;
using TJovNextButtonPropertiesRec = TJovButtonPropertiesRec;
using TJovCancelButtonPropertiesRec = TJovButtonPropertiesRec;

// What a wizard page wants shown; an empty record hides every button.
struct TJovPageInfoRec {
    int32_t PageIndex = 0;
    QString Title;
    QString Description;
    TJovBackButtonPropertiesRec Back;
    TJovNextButtonPropertiesRec Next;
    TJovCancelButtonPropertiesRec Cancel;
    QWidget* FocusControl = nullptr;
};

// Multi-page wizards: each wizard fills the page-info record for the page
// it moves to in NextPage and PreviousPage.
class TfrmJovWizard : public TfrmJovDialog {
public:
    explicit TfrmJovWizard(QWidget* parent = nullptr);

    void GoNext();
    void GoBack();
    void ApplyPageInfo(const TJovPageInfoRec& info);

    void SetButtonsEnabled(bool back, bool next, bool cancel);
    void SetBackCaption(uint8_t kind, const QString& text);
    void SetNextCaption(uint8_t kind, const QString& text);
    void SetCancelCaption(uint8_t kind, const QString& text);
    void ApplyBackButton(const TJovBackButtonPropertiesRec& rec);
    void ApplyNextButton(const TJovNextButtonPropertiesRec& rec);
    void ApplyCancelButton(const TJovCancelButtonPropertiesRec& rec);
    void SetPageTitle(const QString& title, const QString& description);
    void SetTabsVisible(bool visible);
    [[nodiscard]] int GetPageIndex() const;
    [[nodiscard]] bool IsCurrentPage(int index) const;

    void FinishWizard();
    void CancelWizard();
    [[nodiscard]] bool Execute();
    void ApplyPageColors(const TJovThemeInfoRec& theme);

    // Appends a page to the page control; the first page is cxtsMain.
    int AddPage(QWidget* page, const QString& caption = QString());

    [[nodiscard]] QAction* acNext() const { return acNext_; }
    [[nodiscard]] QAction* acBack() const { return acBack_; }
    [[nodiscard]] QTabWidget* cxpcWizardPage() const { return pages_; }
    [[nodiscard]] QWidget* cxtsMain() const { return mainPage_; }
    [[nodiscard]] QLabel* lblPageMainTitle() const { return title_; }
    [[nodiscard]] QLabel* lblPageDescription() const { return description_; }
    [[nodiscard]] QLabel* imgNewPost() const { return image_; }

protected:
    virtual void NextPage(int currentIndex, TJovPageInfoRec& info);
    virtual void PreviousPage(int currentIndex, TJovPageInfoRec& info);

private:
    QFrame* bvTop_ = nullptr;
    QFrame* bevel1_ = nullptr;
    QWidget* panel1_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* mainPage_ = nullptr;
    QAction* acNext_ = nullptr;
    QAction* acBack_ = nullptr;
};

// Windows beside the main window, each with its own task-bar button and its
// own placement file ("Forms" settings folder + storage name + ".ini").
class TfrmTask : public TfrmJov {
public:
    TfrmTask();

    void CloseByProgram();
    [[nodiscard]] bool IsClosedByUser() const { return !closedByProgram_; }
    [[nodiscard]] QString StorageFile() const;  // "" without a storage name

    // Editors (article, photo, note) ask before the program closes them.
    [[nodiscard]] virtual bool IsEditorWindow() const { return false; }
    // False when the user keeps the editor open.
    [[nodiscard]] virtual bool CanCloseEditor() { return true; }

    [[nodiscard]] QAction* acSysMenu() const { return acSysMenu_; }
    [[nodiscard]] QAction* acClose() const { return acClose_; }
    [[nodiscard]] QAction* acGoMainForm() const { return acGoMainForm_; }
    [[nodiscard]] QMenu* PopupMenu() const { return popup_; }

protected:
    // The base name of the settings file; the base gives the object name.
    virtual void GetStorageName(QString& name) const;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RestorePlacement();
    void SavePlacement() const;

    bool closedByProgram_ = false;
    bool placementRestored_ = false;
    QAction* acSysMenu_ = nullptr;
    QAction* acClose_ = nullptr;
    QAction* acGoMainForm_ = nullptr;
    QMenu* popup_ = nullptr;
};
