/*
 * Checks that the options TdmOptions keeps in memory and the rows in JEB_VKD_OPTIONS stay in step.
 * Before a case runs, the fixture copies the test store into a temporary directory, logs in and
 * initializes the options on that login. StoredInt then reads the table through a connection of
 * its own, so it sees only committed values.
 */
#include "DatabaseTestStore.h"
#include "FbDatabase.h"
#include "KibDataOptions.h"
#include "KibDataTavrickDB.h"
#include "TestProgramState.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <thread>
#include <vector>

namespace {

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        TDatabaseTestStore::LoadLibraries();
        path_ = TDatabaseTestStore::CopyTo(dir_.path());
        database_ = std::make_unique<TdmTavrickDB>();
        // A failed login ends SetUp here and the test body does not run, so options_ is not built
        // on a closed database.
        ASSERT_EQ(
            database_->Login(path_, QString::fromLatin1(TDatabaseTestStore::kPassword), false), 0);
        options_ = std::make_unique<TdmOptions>(database_.get());
        options_->Initialize();
    }

    // What the store holds, read on an attachment of its own.
    std::optional<int> StoredInt(const QString& code) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        TFbQuery q(connection);
        q.SetSQL(QStringLiteral("select CVKDO_VALUE from JEB_VKD_OPTIONS where CVKDO_CODE = :C"));
        q.SetParam(QStringLiteral("C"), code);
        q.Open();
        // No row gives nullopt, so a missing option stays distinct from a stored 0.
        return q.Eof() ? std::nullopt : std::optional<int>(q.Field(0).toInt());
    }

    QTemporaryDir dir_;
    QString path_;
    // Declared before options_, which is built on a raw pointer to it: members are destroyed in
    // reverse, so the options go first and the directory last.
    std::unique_ptr<TdmTavrickDB> database_;
    std::unique_ptr<TdmOptions> options_;
};

TEST_F(OptionsTest, ReadWithDefaultWritesTheMissingOption) {
    int32_t value = 0;
    // False says the option was missing, yet the default 7 is both returned and stored. The second
    // read therefore finds 7 and ignores its default of 8.
    EXPECT_FALSE(options_->GetIntOption(QStringLiteral("NEWKEY"), value, 7));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(StoredInt(QStringLiteral("NEWKEY")), 7);
    value = 0;
    EXPECT_TRUE(options_->GetIntOption(QStringLiteral("NEWKEY"), value, 8));
    EXPECT_EQ(value, 7);

    QString text;
    EXPECT_FALSE(options_->GetTextOption(QStringLiteral("NEWTEXT"), text, QStringLiteral("abc")));
    options_->Reload();
    EXPECT_TRUE(options_->GetTextOption(QStringLiteral("NEWTEXT"), text, QString()));
    EXPECT_EQ(text, QStringLiteral("abc"));

    // Codes match exactly: another letter case is another option.
    EXPECT_FALSE(options_->GetIntOption(QStringLiteral("newkey"), value, 1));
}

TEST_F(OptionsTest, FirstRunDefaultsAndLowByteBooleans) {
    QString font;
    EXPECT_TRUE(options_->GetTextOption(QStringLiteral("FONTNAME"), font, QString()));
    EXPECT_EQ(font, QStringLiteral("Arial"));
    int32_t value = 0;
    for (const auto& [code, expected] :
         std::vector<std::pair<const char*, int>>{{"DEFAULTEDITOR", 0},
                                                  {"LASTACCESSPROFILE", -1},
                                                  {"CALHEADCOLOR", 15653579},
                                                  {"DEF_ARTICLE_TITLE", 1},
                                                  {"SYNCTITLEWITHDATE", 1},
                                                  {"NUMPOST", 10}}) {
        EXPECT_TRUE(options_->GetIntOption(QString::fromLatin1(code), value, 12345)) << code;
        EXPECT_EQ(value, expected) << code;
    }
    // 256 is 0x100, whose low byte is 0, so it reads as false although the number is not zero.
    // Start value and default are both true, so the false can only come from the stored number.
    options_->SetIntOption(QStringLiteral("FLAG"), 256);
    bool flag = true;
    EXPECT_TRUE(options_->GetBoolOption(QStringLiteral("FLAG"), flag, true));
    EXPECT_FALSE(flag);
}

TEST_F(OptionsTest, FailedWriteLeavesTheMemoryAsItWas) {
    options_->SetIntOption(QStringLiteral("LOCKED"), 1);
    // Another attachment holds the row, so the write-through meets a lock
    // conflict at once.
    TFbConnection other;
    other.Open(path_);
    other.Transaction().Start();
    other.ExecuteImmediate(
        QStringLiteral("update JEB_VKD_OPTIONS set CVKDO_VALUE = 5 where CVKDO_CODE = 'LOCKED'"));
    // The store must accept a value before memory takes it: the next read gives 1, neither the
    // refused 2 nor the other attachment's uncommitted 5.
    EXPECT_THROW(options_->SetIntOption(QStringLiteral("LOCKED"), 2), EFbError);
    int32_t value = 0;
    EXPECT_TRUE(options_->GetIntOption(QStringLiteral("LOCKED"), value, 0));
    EXPECT_EQ(value, 1);
    other.Transaction().Rollback();
    other.Close();
}

TEST_F(OptionsTest, ThreadsReadAndWriteUnderTheLock) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the threads run. With a key of its own, a
        // thread can foretell what it reads back.
        threads.emplace_back([this, t] {
            const QString own = QStringLiteral("THREAD%1").arg(t);
            for (int i = 0; i < kRounds; ++i) {
                options_->SetIntOption(own, i);
                int32_t value = -1;
                EXPECT_TRUE(options_->GetIntOption(own, value, -2));
                EXPECT_EQ(value, i);
                // All threads meet on one key that the first read creates.
                (void)options_->GetIntOption(QStringLiteral("SHARED"), value, 99);
                EXPECT_EQ(value, 99);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The last round writes 39, so that is what the store must hold once the threads are joined.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(StoredInt(QStringLiteral("THREAD%1").arg(t)), kRounds - 1);
    EXPECT_EQ(StoredInt(QStringLiteral("SHARED")), 99);
}

}  // namespace
