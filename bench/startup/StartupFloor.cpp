// The floor of a start: a bare Qt window with a menu, a status bar and a
// table of the given number of rows, shown as the program shows its main
// window, then the same line on standard output. Given a store, it first
// attaches the engine to it and counts its entries: what the store alone
// adds to a start.
#include "FbDatabase.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 0;
    TFbConnection store;
    QString entries;
    if (argc > 2) {
        store.Open(QString::fromLocal8Bit(argv[2]));
        store.Transaction().Start();
        TFbQuery count(store);
        count.SetSQL(QStringLiteral("select count(*) from JEB_VKD_ARTICLE"));
        count.Open();
        entries = QStringLiteral(" - %1 entries").arg(count.Field(0).toLongLong());
        count.Close();
        store.Transaction().Commit();
        // The engine took the termination signal at attach; the bench ends
        // each start with it.
        std::signal(SIGTERM, [](int) { std::_Exit(0); });
    }
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    auto* table = new QTableWidget(rows, 4, &window);
    table->setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Status"),
                                      QStringLiteral("Blog"), QStringLiteral("Start")});
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 4; ++column)
            table->setItem(row, column,
                           new QTableWidgetItem(QStringLiteral("Row %1.%2").arg(row).arg(column)));
    window.setCentralWidget(table);
    window.statusBar()->showMessage(QStringLiteral("Ready") + entries);
    window.resize(1024, 700);
    window.show();
    std::printf("Tarnwick: started\n");
    std::fflush(stdout);
    return app.exec();
}
