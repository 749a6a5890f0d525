/*
 * Builds one template store per test program and hands out copies of it. A global test environment
 * first points the home and XDG variables at a temporary folder and records that state as the
 * baseline. The first caller that needs the template has the schema runner create it, with a host
 * that forwards the runner's steps to the database module. The path and pass key then stay in a
 * function-local static, so later callers only pay for a file copy.
 */
#include "DatabaseTestStore.h"

#include "FbDatabase.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryLoader.h"
#include "SchemaRunner.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// The whole program runs with HOME and the XDG folders in a temporary folder,
// never the user's own; it is what ResetProgramState() puts back.
class TDatabaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        const QString root = home_->path();
        qputenv("HOME", root.toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (root + QStringLiteral("/Documents")).toUtf8());
        qunsetenv("TARNWICK_SETTINGS_ROOT");
        // Taken after the variables are set, so that a reset brings back the temporary folders and
        // not the user's own.
        KeepProgramStateBaseline();
        ResetProgramStateAfterEveryCase();
    }
    void TearDown() override {
        ResetProgramState();
        home_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
};

// Initialising this global registers the environment before the tests run. Google Test takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TDatabaseEnvironment);

// What the load-database window does around the schema runner.
class TModuleHost : public TSchemaHost {
public:
    TModuleHost(TdmTavrickDB& database, TdmOptions& options, QString path, QString password)
        : database_(database),
          options_(options),
          path_(std::move(path)),
          password_(std::move(password)) {}
    void FirstGroupCompleted() override {
        database_.InitialiseSecurity(password_);
        options_.SetDefaultEditor(0);
        EXPECT_EQ(database_.Login(path_, password_, true), 0);
    }
    void RunUpgradeStep(int version) override { database_.RunUpgradeStep(version); }
    void WriteVersion(int oldVersion, int newVersion) override {
        database_.WriteVersion(oldVersion, newVersion);
    }
    void LoadMetadata() override { database_.LoadMetadata(); }

private:
    TdmTavrickDB& database_;
    TdmOptions& options_;
    QString path_;
    QString password_;
};

// The folder owns the file on disk: path is usable only while this object lives, which for the
// static below is until program exit.
struct TTemplate {
    QTemporaryDir folder;
    QString path;
    QString passKey;
};

TTemplate& Template() {
    // The lambda runs once, on the first call, so a failure while building is reported in
    // whichever test asked first.
    static TTemplate store = [] {
        TTemplate t;
        TDatabaseTestStore::LoadLibraries();
        t.path = t.folder.filePath(QStringLiteral("Template.JOV"));
        auto database = std::make_unique<TdmTavrickDB>();
        // The data steps reach the options store through its global.
        SetdmOptions(std::make_unique<TdmOptions>(database.get()));
        TModuleHost host(*database, *dmOptions(), t.path,
                         QString::fromLatin1(TDatabaseTestStore::kPassword));
        database->SetCreating(true);
        TSchemaRunner runner(database->Connection(), host);
        if (!runner.CreateOrUpgradeDatabase(QString::fromLatin1(TDatabaseTestStore::kPassword),
                                            t.path, 0))
            ADD_FAILURE() << runner.ErrorText().toStdString() << " "
                          << runner.ErrorDetails().toStdString();
        EXPECT_EQ(database->Version(), kSchemaVersion);
        t.passKey = database->PassKey();
        database->CloseDatabase();
        // The options were given a raw pointer to the database, so they are released before the
        // local database is destroyed.
        SetdmOptions(nullptr);
        return t;
    }();
    return store;
}

}  // namespace

void TDatabaseTestStore::LoadLibraries() {
    (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
    (void)LoadServiceLibrary(QStringLiteral("Lannix.dll"));
}

QString TDatabaseTestStore::CopyTo(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("Journal.JOV"));
    // QFile::copy does not overwrite, so a second copy into the same folder fails this check; give
    // each copy its own folder.
    EXPECT_TRUE(QFile::copy(Template().path, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString TDatabaseTestStore::PassKey() {
    return Template().passKey;
}

void ExecuteOnOwnAttachment(const QString& path, const QString& sql) {
    TFbConnection connection;
    connection.Open(path);
    connection.Transaction().Start();
    connection.ExecuteImmediate(sql);
    connection.Close();
}
