// The program's QApplication: the one place where an exception thrown from a
// slot or an event handler is caught, shown and survived.
#pragma once

#include <QApplication>
#include <exception>

class TKibApplication : public QApplication {
public:
    // Sets what must be set before the application object exists: the web
    // views of the HTML editor library share one OpenGL context.
    static void PrepareAttributes();
    TKibApplication(int& argc, char** argv);
    ~TKibApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Logs the error and shows it in an error box, as the run time's
    // exception handler does; a silent abort shows nothing. An error raised
    // while a box of an earlier one is up is only logged, so boxes never stack.
    static void ShowException(std::exception_ptr error);
    // Handlers of the message windows raise on the UI thread too: their
    // errors are shown once the send that ran them has returned.
    static void GuardMessageWindows();
};
