// The program's QApplication: the one place where an exception thrown from a
// slot or an event handler is caught, shown and survived.
#pragma once

#include <QApplication>

class TKibApplication : public QApplication {
public:
    TKibApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
