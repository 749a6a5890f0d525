// Developer command: builds a store from the schema statements, or brings one
// up to date, so that the result can be checked with the engine's own tools.
#include "FbDatabase.h"
#include "SchemaRunner.h"
#include "SchemaStatements.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tarnwick-schema create <file> [--to <version>]\n"
                 "       tarnwick-schema upgrade <file> [--to <version>]\n"
                 "       tarnwick-schema version <file>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return Usage();
    const QString command = args[0];
    const QString path = QFileInfo(args[1]).absoluteFilePath();
    int target = 0;
    if (args.size() == 4 && args[2] == QLatin1String("--to"))
        target = args[3].toInt();
    else if (args.size() != 2)
        return Usage();

    TFbConnection connection;
    TSchemaPlainVersionHost host(connection);
    TSchemaRunner runner(connection, host);
    runner.SetTargetVersion(target);
    try {
        int version = 0;
        if (command == QLatin1String("create")) {
            version = 0;
        } else if (command == QLatin1String("upgrade") || command == QLatin1String("version")) {
            connection.Open(path);
            version = TSchemaPlainVersionHost::ReadVersion(connection);
            if (command == QLatin1String("version")) {
                std::printf("%d\n", version);
                return 0;
            }
        } else {
            return Usage();
        }
        if (!runner.CreateOrUpgradeDatabase(QString(), path, version)) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(runner.ErrorText()),
                         qPrintable(runner.ErrorDetails()));
            return 1;
        }
        std::printf("%s: version %d\n", qPrintable(path),
                    TSchemaPlainVersionHost::ReadVersion(connection));
        connection.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
