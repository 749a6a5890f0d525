/*
 * Tests TdmTavrickDB against a private copy of a prepared store: sign-in, password change, version
 * checks, the pass key, id generation and metadata writes. The fixture copies the store into a
 * temporary folder and creates the module without opening anything, so a test that needs the data
 * calls Login first. Where a test must change the file behind the module's back, it uses
 * ExecuteOnOwnAttachment. Closing and signing in again tells what reached the file from what was
 * held only in memory.
 */
#include "DatabaseTestStore.h"
#include "Exception.h"
#include "FbDatabase.h"
#include "HolvaneIntf.h"
#include "KibDataTavrickDB.h"
#include "KibLibraryGetters.h"
#include "LannixProxyServerIntf.h"
#include "SchemaStatements.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QTemporaryDir>
#include <thread>

namespace {

class TavrickDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        database_ = std::make_unique<TdmTavrickDB>();
    }

    [[nodiscard]] QString Password() const {
        return QString::fromLatin1(TDatabaseTestStore::kPassword);
    }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<TdmTavrickDB> database_;
};

TEST_F(TavrickDBTest, SignsInAndReadsTheMetadata) {
    // A wrong password gives 3, and the failed attempt must not leave a database path behind.
    EXPECT_EQ(database_->Login(path_, QStringLiteral("Open Sesame"), false), 3);
    EXPECT_TRUE(database_->DatabasePath().isEmpty());

    ASSERT_EQ(database_->Login(path_, Password(), false), 0);
    EXPECT_EQ(database_->DatabasePath(), path_);
    EXPECT_EQ(database_->DatabaseFolder(), dir_.path());
    EXPECT_EQ(database_->Version(), kSchemaVersion);
    EXPECT_EQ(database_->PassKey(), TDatabaseTestStore::PassKey());
    EXPECT_EQ(database_->PassKey().size(), 32);
    EXPECT_EQ(database_->ReadInfoInt(QStringLiteral("PROTECTED")), 1);
    // The prepared store has no plain VERSION entry, although Version() has an answer; the
    // plain-version test below writes one itself.
    EXPECT_FALSE(database_->HasInfo(QStringLiteral("VERSION")));
    EXPECT_FALSE(DatabaseToken().SessionKey.isEmpty());
    // The pass key is stored only enciphered.
    EXPECT_NE(database_->ReadInfoExText(QStringLiteral("PASSKEY")), database_->PassKey());
    // An unknown code must throw, so a caller cannot mistake it for a stored 0.
    EXPECT_THROW((void)database_->ReadInfoInt(QStringLiteral("NOSUCHCODE")), Exception);
}

TEST_F(TavrickDBTest, MissingFileLeavesTheConnectionClosed) {
    const QString missing = dir_.filePath(QStringLiteral("None.JOV"));
    database_->OpenConnection(missing);
    EXPECT_EQ(database_->DatabasePath(), missing);
    EXPECT_FALSE(database_->Connection().Connected());
}

TEST_F(TavrickDBTest, PasswordChangeKeepsThePassKeyAndWhatItEnciphered) {
    ASSERT_EQ(database_->Login(path_, Password(), false), 0);
    const QString passKey = database_->PassKey();
    {
        // The block releases the proxy interface before the password changes and the database
        // closes.
        IPtr<IVeyDBTaskProxyServer> proxies;
        LannixRoot()->GetProxyServer(proxies.put());
        proxies->SetHTTPProxy(2, {QStringLiteral("127.0.0.1"), 3128, QStringLiteral("me"),
                                  QStringLiteral("proxy secret"), true, 0});
    }
    ASSERT_TRUE(database_->ChangePassword(QStringLiteral("new password")));
    database_->CloseDatabase();

    EXPECT_EQ(database_->Login(path_, Password(), false), 3);
    ASSERT_EQ(database_->Login(path_, QStringLiteral("new password"), false), 0);
    // Only the wrapping of the pass key follows the password. The key itself stays the same, which
    // is why the proxy password saved before the change can still be read below.
    EXPECT_EQ(database_->PassKey(), passKey);
    EXPECT_EQ(database_->Version(), kSchemaVersion);
    IPtr<IVeyDBTaskProxyServer> proxies;
    LannixRoot()->GetProxyServer(proxies.put());
    uint8_t use = 0;
    TVeyProxyInfoRec proxy;
    TJovExecResultRec result;
    proxies->GetHTTPProxy(use, proxy, result);
    EXPECT_EQ(proxy.Password, QStringLiteral("proxy secret"));

    // Protection off: the default password signs in and the flag says 0.
    database_->WriteInfo(false, QStringLiteral("PROTECTED"), 0, true);
    // The flag was set to 0 by an update (first argument false) of the existing PROTECTED entry;
    // the change to the default password follows while the database is still open.
    ASSERT_TRUE(database_->ChangePassword(TdmTavrickDB::DefaultPassword()));
    EXPECT_FALSE(LannixRoot()->IsPasswordProtected(path_));
    database_->CloseDatabase();
    ASSERT_EQ(database_->Login(path_, TdmTavrickDB::DefaultPassword(), false), 0);
    EXPECT_EQ(database_->PassKey(), passKey);
}

// Checks both sides of the limit: a plain VERSION of 4299 still opens and is reported as the
// version, while 4300 is refused with a fixed message.
TEST_F(TavrickDBTest, PlainVersionBelow4300OpensAndFromThereOnIsRefused) {
    struct Case {
        int version;
        bool opens;
    };
    for (const Case c : {Case{4299, true}, Case{4300, false}}) {
        // The statement inserts the row or updates it, so the second pass replaces 4299 with 4300
        // in the same file.
        ExecuteOnOwnAttachment(path_, QStringLiteral("update or insert into JEB_VK_DB_INFO "
                                                     "(CNI_CODE, CNI_VALUE) values ('VERSION', %1) "
                                                     "matching (CNI_CODE)")
                                          .arg(c.version));
        // Ends the session of the pass before, so that Login reads the changed row; on the first
        // pass nothing is open yet.
        database_->CloseDatabase();
        if (c.opens) {
            EXPECT_EQ(database_->Login(path_, Password(), false), 0);
            EXPECT_EQ(database_->Version(), c.version);
            continue;
        }
        // A try block instead of EXPECT_THROW, because the text of the message is compared too.
        try {
            (void)database_->Login(path_, Password(), false);
            ADD_FAILURE() << "refused version opened";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("This journal cannot be accessed because some "
                                                  "important metadata is invalid."));
        }
    }
}

TEST_F(TavrickDBTest, KeylessPassKeyOpensAndTheUpgradeStepTiesItToThePassword) {
    IPtr<IHolvane> service;
    GetSystemService(service);
    QString keyless;
    // Enciphers the known pass key without any password and puts it in place of the stored one.
    // Login must still recover the same key from it.
    service->EncryptText(TDatabaseTestStore::PassKey(), keyless);
    ExecuteOnOwnAttachment(path_, QStringLiteral("update JEB_VK_DB_INFO_EX set CNIX_VALUE = '%1' "
                                                 "where CNIX_CODE = 'PASSKEY'")
                                      .arg(keyless));
    ASSERT_EQ(database_->Login(path_, Password(), false), 0);
    EXPECT_EQ(database_->PassKey(), TDatabaseTestStore::PassKey());
    // The step is given only a version, so it relies on the Login above for the password.
    // Deciphering the new value with that password proves the tie.
    database_->RunUpgradeStep(4301);
    QString tied;
    EXPECT_TRUE(service->DecryptTextWithKey(database_->ReadInfoExText(QStringLiteral("PASSKEY")),
                                            Password(), tied));
    EXPECT_EQ(tied, TDatabaseTestStore::PassKey());
}

TEST_F(TavrickDBTest, NextIdFromTwoAttachmentsNeverRepeats) {
    ASSERT_EQ(database_->Login(path_, Password(), false), 0);
    constexpr int kEach = 200;
    QList<qlonglong> mine;
    QList<qlonglong> theirs;
    // The second attachment lives wholly in this thread, with its own connection, transaction and
    // query. The list it fills is read only after join, so it needs no lock.
    std::thread other([&] {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        TFbQuery q(connection);
        q.SetSQL(QStringLiteral("execute procedure JEB_GET_CVKDTDT_ID"));
        // All 200 calls run inside one open transaction while the main thread draws its own ids.
        for (int i = 0; i < kEach; ++i) {
            q.Execute();
            theirs << q.Field(0).toLongLong();
        }
        connection.Close();
    });
    for (int i = 0; i < kEach; ++i)
        mine << database_
                    ->NextId(QStringLiteral("JEB_GET_CVKDTDT_ID"), QStringLiteral("CVKDTDT_ID"))
                    .toLongLong();
    other.join();
    QSet<qlonglong> all(mine.begin(), mine.end());
    all.unite(QSet<qlonglong>(theirs.begin(), theirs.end()));
    // A set drops duplicates, so 200 ids from each side must leave 400; a single id handed out
    // twice would leave 399.
    EXPECT_EQ(all.size(), 2 * kEach);
    // An empty or non-numeric result would have become 0 in toLongLong, so 0 would betray a call
    // that returned no id.
    EXPECT_FALSE(all.contains(0));

    ExecuteOnOwnAttachment(path_, QStringLiteral("create procedure NO_PARAMS as begin end"));
    // A procedure without output has no id to give, and the caller gets an invalid value rather
    // than 0.
    EXPECT_FALSE(database_->NextId(QStringLiteral("NO_PARAMS"), QStringLiteral("X")).isValid());
    // A name with a second statement behind it must throw instead of being run.
    EXPECT_THROW((void)database_->NextId(QStringLiteral("JEB_GET_CVKDTDT_ID; drop table X"),
                                         QStringLiteral("CVKDTDT_ID")),
                 Exception);
}

TEST_F(TavrickDBTest, FailedMetadataWriteRestoresTheMirror) {
    ASSERT_EQ(database_->Login(path_, Password(), false), 0);
    // A second insert of an existing code breaks the primary key.
    EXPECT_THROW(database_->WriteInfoEx(true, QStringLiteral("PASSKEY"), QStringLiteral("x"), true),
                 EFbError);
    // Reads come from the copy in memory, which must show the old value again once the database
    // has refused the insert.
    EXPECT_NE(database_->ReadInfoExText(QStringLiteral("PASSKEY")), QStringLiteral("x"));
    EXPECT_THROW(
        database_->WriteInfoEx(false, QStringLiteral("NOSUCHCODE"), QStringLiteral("x"), true),
        Exception);
    // Updating a code that does not exist must not leave an entry for it in memory either.
    EXPECT_FALSE(database_->HasInfoEx(QStringLiteral("NOSUCHCODE")));
    // The first argument true inserts. Reading the 5 after a new sign-in shows that it was written
    // to the file.
    database_->WriteInfo(true, QStringLiteral("NEWCODE"), 5, true);
    database_->CloseDatabase();
    ASSERT_EQ(database_->Login(path_, Password(), false), 0);
    EXPECT_EQ(database_->ReadInfoInt(QStringLiteral("NEWCODE")), 5);
}

}  // namespace
