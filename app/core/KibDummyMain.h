#pragma once

#include <QWidget>
#include <functional>

// The application's main form: never shown; it creates the visible main
// window, and closing it ends the program.
class TfrmKibDummyMain : public QWidget {
public:
    using TMainWindowFactory = std::function<QWidget*()>;

    TfrmKibDummyMain();
    ~TfrmKibDummyMain() override;

    void CreateMainWindow();
    // The window that CreateMainWindow made, nil while none exists.
    [[nodiscard]] QWidget* MainWindow() const;

    // The main window's area registers how its window is made.
    static void SetMainWindowFactory(TMainWindowFactory factory);
};

[[nodiscard]] TfrmKibDummyMain* KibDummyMain();
void SetKibDummyMain(std::unique_ptr<TfrmKibDummyMain> form);

// Frees the main window unless it has accepted its own close request (its
// "CloseAccepted" property), in which case it goes by itself.
void FreeMainWindow();

// Closes the dummy main form, which ends the message loop.
void CloseDummyMainForm();
// Shows the main window without restoring it or bringing it to the front.
void RevealMainWindow();
