/*
 * Builds the stores the tests run on. The schema runner creates the file and calls the host back,
 * which adds the rows that make the store protected by the test password. CopyTo copies a template
 * that is built on first use and kept for the whole program, while BuildAt runs the schema for
 * each call.
 */
#include "LannixTestStore.h"

#include "FbDatabase.h"
#include "JebEncryptUtilIntf.h"
#include "KibLibraryGetters.h"
#include "SchemaRunner.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class TSecurityHost : public TSchemaPlainVersionHost {
public:
    explicit TSecurityHost(TFbConnection& connection)
        : TSchemaPlainVersionHost(connection), connection_(connection) {}

    // Adds the security rows while the store is being created. PASSWORD holds a SHA-1 digest and
    // not the text; without that row a sign-in is answered with kLannixLoginNoPassword. The
    // PROTECTED row is what IsPasswordProtected reads.
    void FirstGroupCompleted() override {
        IPtr<IJebEncryptUtil> util;
        GetEncryptUtil(util);
        const QString password = QString::fromLatin1(TLannixTestStore::kPassword);
        QString digest;
        QString passKey;
        util->GetTextSHA1(password, false, digest);
        util->EncryptTextWithKey(QStringLiteral("00112233445566778899AABBCCDDEEFF"), password,
                                 passKey);
        Insert(QStringLiteral("PASSWORD"), digest);
        Insert(QStringLiteral("PASSKEY"), passKey);
        TFbQuery q(connection_);
        q.SetSQL(QStringLiteral(
            "insert into JEB_VK_DB_INFO (CNI_CODE, CNI_VALUE) values ('PROTECTED', 1)"));
        q.Execute();
    }

private:
    void Insert(const QString& code, const QString& value) {
        TFbQuery q(connection_);
        q.SetSQL(
            QStringLiteral("insert into JEB_VK_DB_INFO_EX (CNIX_CODE, CNIX_VALUE) values "
                           "(:CODE, :VALUE)"));
        q.SetParam(QStringLiteral("CODE"), code);
        q.SetParam(QStringLiteral("VALUE"), value);
        q.Execute();
    }
    // The connection belongs to Build, where it is declared before the host and so outlives it.
    TFbConnection& connection_;
};

void Build(const QString& file, int targetVersion) {
    TLannixTestStore::LoadSystemService();
    TFbConnection connection;
    TSecurityHost host(connection);
    TSchemaRunner runner(connection, host);
    runner.SetTargetVersion(targetVersion);
    // A failure is recorded without stopping the test, and the callers still return their path.
    if (!runner.CreateOrUpgradeDatabase(QString(), file, 0))
        ADD_FAILURE() << runner.ErrorText().toStdString() << runner.ErrorDetails().toStdString();
    connection.Close();
}

const QString& TemplatePath() {
    // The folder is declared before the path, so it exists when the build runs and is removed,
    // with the template, at program exit.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("Template.JOV"));
        Build(file, 0);
        return file;
    }();
    return path;
}

}  // namespace

void TLannixTestStore::LoadSystemService() {
    (void)LoadServiceLibrary(QStringLiteral("Holvane.dll"));
}

QString TLannixTestStore::CopyTo(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a file left under this name has to go first. A failed
    // remove is the normal case of no such file.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(TemplatePath(), path));
    // A copy takes over the permissions of its source; the store must be writable for its owner.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString TLannixTestStore::BuildAt(const QString& folder, const QString& name, int targetVersion) {
    const QString path = QDir(folder).filePath(name);
    QFile::remove(path);
    Build(path, targetVersion);
    return path;
}
