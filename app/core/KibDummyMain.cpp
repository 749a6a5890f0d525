#include "KibDummyMain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>
#include <memory>
#include "KibWaitCursor.h"

namespace {

TfrmKibDummyMain::TMainWindowFactory& Factory() {
    static TfrmKibDummyMain::TMainWindowFactory factory;
    return factory;
}

QPointer<QWidget> gMainWindow;
std::unique_ptr<TfrmKibDummyMain> gDummyMain;

}  // namespace

TfrmKibDummyMain::TfrmKibDummyMain() {
    setObjectName(QStringLiteral("frmKibDummyMain"));
    setWindowTitle(QStringLiteral("frmKibDummyMain"));
    CreateMainWindow();
}

TfrmKibDummyMain::~TfrmKibDummyMain() = default;

void TfrmKibDummyMain::CreateMainWindow() {
    if (gMainWindow || !Factory())
        return;
    const TKibWaitCursor cursor;
    gMainWindow = Factory()();
}

QWidget* TfrmKibDummyMain::MainWindow() const {
    return gMainWindow.data();
}

void TfrmKibDummyMain::SetMainWindowFactory(TMainWindowFactory factory) {
    Factory() = std::move(factory);
}

TfrmKibDummyMain* KibDummyMain() {
    return gDummyMain.get();
}

void SetKibDummyMain(std::unique_ptr<TfrmKibDummyMain> form) {
    std::unique_ptr<TfrmKibDummyMain> old = std::exchange(gDummyMain, nullptr);
    old.reset();
    gDummyMain = std::move(form);
}

void FreeMainWindow() {
    QWidget* window = gMainWindow.data();
    if (!window || window->property("CloseAccepted").toBool())
        return;
    gMainWindow = nullptr;
    delete window;
}

void CloseDummyMainForm() {
    if (gDummyMain)
        gDummyMain->close();
    QCoreApplication::quit();
}

void RevealMainWindow() {
    if (gMainWindow)
        gMainWindow->show();
}
