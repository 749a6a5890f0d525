#include "KibApplication.h"

#include "CoreLog.h"
#include "KibLibDlg.h"
#include "MessageWindow.h"
#include "SilentAbort.h"

namespace {

bool gShowing = false;

QString DescribeException(std::exception_ptr error, bool& silent) {
    silent = false;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        silent = true;
        return QStringLiteral("Operation aborted");
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    } catch (...) {
        return QStringLiteral("An unknown error occurred.");
    }
}

}  // namespace

void TKibApplication::PrepareAttributes() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

TKibApplication::TKibApplication(int& argc, char** argv) : QApplication(argc, argv) {
    GuardMessageWindows();
}

void TKibApplication::GuardMessageWindows() {
    // A window's handler may run on a worker thread that has windows.
    SetMessageExceptionHandler(
        [](std::exception_ptr error) { (void)PostToUiThread([error] { ShowException(error); }); });
}

TKibApplication::~TKibApplication() {
    SetMessageExceptionHandler({});
}

bool TKibApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
    }
    return false;
}

void TKibApplication::ShowException(std::exception_ptr error) {
    if (!error)
        return;
    bool silent = false;
    const QString text = DescribeException(error, silent);
    if (silent) {
        qCDebug(lcCore) << "silent abort:" << text;
        return;
    }
    qCWarning(lcCore) << "unhandled error:" << text;
    if (gShowing)
        return;
    gShowing = true;
    struct TReset {
        ~TReset() { gShowing = false; }
    } reset;
    try {
        ShowErrorMessage(text);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "the error box failed:" << ExceptionMessage(e);
    } catch (...) {
        qCWarning(lcCore) << "the error box failed";
    }
}
