#include "KibApplication.h"

TKibApplication::TKibApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKibApplication::notify(QObject* receiver, QEvent* event) {
    return QApplication::notify(receiver, event);
}
