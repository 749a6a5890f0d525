// Developer command: builds a store from the schema statements, or brings one
// up to date, through the program's own database module, so that the result
// carries the metadata rows (version, protection, pass key) that the program
// reads and opens in the load-database window.
#include "Exception.h"
#include "FbDatabase.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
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
                 "       tarnwick-schema version <file>\n"
                 "A protected store takes its password from TARNWICK_DB_PASSWORD.\n");
    return 2;
}

// The program's host: security rows and the first sign-in after the first
// group, the module's version rows and data steps.
class TModuleHost : public TSchemaHost {
public:
    void FirstGroupCompleted() override {
        TdmTavrickDB& database = *dmTavrickDB();
        const QString password = TdmTavrickDB::DefaultPassword();
        database.InitialiseSecurity(password);
        dmOptions()->SetDefaultEditor(0);
        // A copy: signing in closes the connection that holds the path.
        const QString path = database.Connection().DatabasePath();
        if (database.Login(path, password, true) != 0)
            throw Exception(QStringLiteral("The new journal cannot be signed in."));
    }
    void RunUpgradeStep(int version) override { dmTavrickDB()->RunUpgradeStep(version); }
    void WriteVersion(int oldVersion, int newVersion) override {
        dmTavrickDB()->WriteVersion(oldVersion, newVersion);
    }
    void LoadMetadata() override { dmTavrickDB()->LoadMetadata(); }
};

QString Password() {
    const QByteArray given = qgetenv("TARNWICK_DB_PASSWORD");
    qunsetenv("TARNWICK_DB_PASSWORD");
    return given.isEmpty() ? TdmTavrickDB::DefaultPassword() : QString::fromUtf8(given);
}

// Signs in as the program does; a store without security rows (made by an
// older tool) is read by its plain version rows.
int SignedInVersion(const QString& path) {
    TdmTavrickDB& database = *dmTavrickDB();
    switch (database.Login(path, Password(), false)) {
        case 0:
            return database.Version();
        case 1: {
            TFbConnection plain;
            plain.Open(path);
            return TSchemaPlainVersionHost::ReadVersion(plain);
        }
        default:
            throw Exception(QStringLiteral("The password of %1 was not accepted.").arg(path));
    }
}

int Run(const QString& command, const QString& path, int target) {
    // The module signs in through the task layer, which enciphers with the
    // system service: both libraries lie beside this program.
    (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
    (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
    SetdmTavrickDB(std::make_unique<TdmTavrickDB>());
    SetdmOptions(std::make_unique<TdmOptions>(dmTavrickDB()));
    struct TRelease {
        ~TRelease() {
            SetdmOptions(nullptr);
            SetdmTavrickDB(nullptr);
            FreeServiceLibraries();
        }
    } release;

    int version = 0;
    if (command == QLatin1String("version")) {
        std::printf("%d\n", SignedInVersion(path));
        return 0;
    }
    if (command == QLatin1String("upgrade"))
        version = SignedInVersion(path);
    else if (command != QLatin1String("create"))
        return Usage();
    else
        dmTavrickDB()->SetCreating(true);

    TModuleHost host;
    TSchemaRunner runner(dmTavrickDB()->Connection(), host);
    runner.SetTargetVersion(target);
    if (!runner.CreateOrUpgradeDatabase(QString(), path, version)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(runner.ErrorText()),
                     qPrintable(runner.ErrorDetails()));
        return 1;
    }
    dmTavrickDB()->SetCreating(false);
    std::printf("%s: version %d\n", qPrintable(path), dmTavrickDB()->Version());
    dmTavrickDB()->CloseDatabase();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return Usage();
    int target = 0;
    if (args.size() == 4 && args[2] == QLatin1String("--to"))
        target = args[3].toInt();
    else if (args.size() != 2)
        return Usage();
    try {
        return Run(args[0], QFileInfo(args[1]).absoluteFilePath(), target);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
}
