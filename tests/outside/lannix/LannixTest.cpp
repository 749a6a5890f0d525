/*
 * Checks the root object of the store: sign-in and its refusals, the probe for protection, tokens
 * that let another root attach, options, and secrets at rest. The fixture only copies a store;
 * each test makes its own roots, because being signed in is a state of the root. The interfaces a
 * root hands out are nil until Login or AttachToken succeeds, and Domain fetches them in one
 * expression. Changes from outside a root go through Execute, on a connection of its own.
 */
#include "FbDatabase.h"
#include "LannixOptions.h"
#include "LannixProxyServer.h"
#include "LannixRoot.h"
#include "LannixTestStore.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

class LannixTest : public ::testing::Test {
protected:
    void SetUp() override {
        TLannixTestStore::LoadSystemService();
        path_ = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Journal.JOV"));
    }

    // Fills token_ as well, which the token test passes on to a second root. The returned root
    // must be kept by the caller for as long as the sign-in is needed.
    IPtr<ILannix> SignedIn() {
        IPtr<ILannix> root = MakeInterfaced<TLannix>();
        EXPECT_EQ(root->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                              kLannixLoginKindOrdinary, token_),
                  kLannixLoginOk);
        return root;
    }

    void Execute(const QString& sql) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        connection.ExecuteImmediate(sql);
        connection.Close();
    }

    QTemporaryDir dir_;
    QString path_;
    TJovDBAuthenticateToken token_;
};

// Calls the given getter on the root and returns what it wrote, so a test can fetch and use an
// interface in one line. The result is null when the root is not signed in.
template <class I>
IPtr<I> Domain(const IPtr<ILannix>& root, void (ILannix::*getter)(I**)) {
    IPtr<I> domain;
    ((*root).*getter)(domain.put());
    return domain;
}

TEST_F(LannixTest, LoginAnswersByPasswordAndFile) {
    struct Case {
        const char* name;
        QString file;
        QString password;
        uint8_t result;
    };
    const QString password = QString::fromLatin1(TLannixTestStore::kPassword);
    const std::vector<Case> cases = {
        {"right password", path_, password, kLannixLoginOk},
        {"wrong password", path_, QStringLiteral("correct horse"), kLannixLoginWrongPassword},
        {"empty password", path_, QString(), kLannixLoginWrongPassword},
        {"no such file", dir_.filePath(QStringLiteral("None.JOV")), password,
         kLannixLoginFileMissing},
    };
    // Each case gets a new root and token, so nothing from an earlier sign-in can show up in the
    // checks. Apart from the result, a refusal must leave the session key empty and the options
    // nil.
    for (const Case& c : cases) {
        IPtr<ILannix> root = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        EXPECT_EQ(root->Login(c.file, c.password, kLannixLoginKindOrdinary, token), c.result)
            << c.name;
        EXPECT_EQ(token.SessionKey.isEmpty(), c.result != kLannixLoginOk) << c.name;
        EXPECT_EQ(Domain(root, &ILannix::GetOptions) != nullptr, c.result == kLannixLoginOk)
            << c.name;
    }
}

// The right password is given, yet the answer is neither success nor a wrong password: a store
// without the digest row has its own result.
TEST_F(LannixTest, LoginWithoutStoredDigestIsRefused) {
    Execute(QStringLiteral("delete from JEB_VK_DB_INFO_EX where CNIX_CODE = 'PASSWORD'"));
    IPtr<ILannix> root = MakeInterfaced<TLannix>();
    EXPECT_EQ(root->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), 1, token_),
              kLannixLoginNoPassword);
}

TEST_F(LannixTest, ProtectionIsReadWithoutSigningIn) {
    IPtr<ILannix> root = MakeInterfaced<TLannix>();
    EXPECT_TRUE(root->IsPasswordProtected(path_));
    // The row is changed over another connection between two probes by the same root, so the
    // second probe has to read it anew.
    Execute(QStringLiteral("update JEB_VK_DB_INFO set CNI_VALUE = 0 where CNI_CODE = 'PROTECTED'"));
    EXPECT_FALSE(root->IsPasswordProtected(path_));
    // A missing file raises an exception here, whereas Login answers it with a result code.
    EXPECT_THROW((void)root->IsPasswordProtected(dir_.filePath(QStringLiteral("None.JOV"))),
                 EFbError);
}

// The sign-in after a probe goes on with the probe's attach; it still reads
// the store as it stands, and a file put in the probed one's place is read
// as the new file.
TEST_F(LannixTest, SignInAfterProbeReadsTheFileAsItStands) {
    const QString password = QString::fromLatin1(TLannixTestStore::kPassword);
    // The value starts at 0 and ReadInteger leaves it alone when the row is absent, so 0 means
    // that the store has no SHARED option.
    const auto readShared = [](const IPtr<ILannix>& root) {
        TJovExecResultRec result;
        int32_t value = 0;
        Domain(root, &ILannix::GetOptions)
            ->ReadInteger(QStringLiteral("SHARED"), value, result, false);
        return value;
    };
    IPtr<ILannix> root = MakeInterfaced<TLannix>();
    ASSERT_TRUE(root->IsPasswordProtected(path_));
    // Written after the probe and before the sign-in; a root still reading in a transaction begun
    // by the probe would miss the 7.
    Execute(QStringLiteral("update or insert into JEB_VKD_OPTIONS (CVKDO_CODE, CVKDO_VALUE) "
                           "values ('SHARED', 7) matching (CVKDO_CODE)"));
    TJovDBAuthenticateToken token;
    ASSERT_EQ(root->Login(path_, password, kLannixLoginKindOrdinary, token), kLannixLoginOk);
    EXPECT_EQ(readShared(root), 7);
    root = nullptr;  // the engine would go on with the file it has open

    // The other store comes fresh from the template and has no SHARED row. The probed file holds
    // 7, so reading 0 after the swap shows that the new file was opened, while 7 would mean the
    // removed one was still in use.
    const QString other = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Other.JOV"));
    IPtr<ILannix> second = MakeInterfaced<TLannix>();
    ASSERT_TRUE(second->IsPasswordProtected(path_));
    ASSERT_TRUE(QFile::remove(path_));
    ASSERT_TRUE(QFile::rename(other, path_));
    ASSERT_EQ(second->Login(path_, password, kLannixLoginKindOrdinary, token), kLannixLoginOk);
    EXPECT_EQ(readShared(second), 0);

    // A probe of one file leaves the sign-in to another alone.
    IPtr<ILannix> third = MakeInterfaced<TLannix>();
    // The probe goes to the copy and both sign-ins go to path_. The refused one comes first, to
    // show that the same root can still sign in afterwards. The file at path_ is by now the
    // swapped one, hence the 0.
    const QString copy = TLannixTestStore::CopyTo(dir_.path(), QStringLiteral("Third.JOV"));
    ASSERT_TRUE(third->IsPasswordProtected(copy));
    EXPECT_EQ(third->Login(path_, QStringLiteral("correct horse"), kLannixLoginKindOrdinary, token),
              kLannixLoginWrongPassword);
    ASSERT_EQ(third->Login(path_, password, kLannixLoginKindOrdinary, token), kLannixLoginOk);
    EXPECT_EQ(readShared(third), 0);
}

TEST_F(LannixTest, PrivateRootAttachesWithTheTokenOnItsOwnAttachment) {
    IPtr<ILannix> root = SignedIn();
    IPtr<ILannix> worker = MakeInterfaced<TLannix>();
    // A made-up session key with the right path is refused, and the root stays without interfaces.
    TJovDBAuthenticateToken forged{QStringLiteral("0123"), path_};
    EXPECT_EQ(worker->AttachToken(forged), 1);
    EXPECT_EQ(Domain(worker, &ILannix::GetOptions), nullptr);

    TJovDBAuthenticateToken copy = token_;
    ASSERT_EQ(worker->AttachToken(copy), 0);
    TJovExecResultRec result;
    // Written through one root and read through the other, so the write must be visible outside
    // its own attachment as soon as the call returns.
    Domain(root, &ILannix::GetOptions)->WriteInteger(QStringLiteral("SHARED"), 42, result);
    ASSERT_EQ(result.Result, 0);
    int32_t value = 0;
    Domain(worker, &ILannix::GetOptions)
        ->ReadInteger(QStringLiteral("SHARED"), value, result, false);
    EXPECT_EQ(value, 42);

    // A new sign-in of the issuing root withdraws the old token.
    TJovDBAuthenticateToken again;
    ASSERT_EQ(root->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword), 1, again), 0);
    // A new root is used because worker is attached already. The old token fails and the new one
    // works on that same root, so a refusal does not spoil it.
    IPtr<ILannix> late = MakeInterfaced<TLannix>();
    EXPECT_EQ(late->AttachToken(copy), 1);
    EXPECT_EQ(late->AttachToken(again), 0);
}

TEST_F(LannixTest, OptionsByKind) {
    IPtr<ILannix> root = SignedIn();
    IPtr<ILannixOptions> options = Domain(root, &ILannix::GetOptions);
    TJovExecResultRec result;
    // Rows of a new store: "NUMPOST" is an integer option.
    EXPECT_TRUE(options->OptionExists(QStringLiteral("NUMPOST")));
    EXPECT_TRUE(options->OptionPresent(QStringLiteral("NUMPOST")));
    // OptionExists answers for integer options alone, while OptionPresent also finds text ones;
    // FONTNAME, written as text, tells the two apart.
    options->WriteText(QStringLiteral("FONTNAME"), QStringLiteral("Arial"), result);
    EXPECT_FALSE(options->OptionExists(QStringLiteral("FONTNAME")));
    EXPECT_TRUE(options->OptionPresent(QStringLiteral("FONTNAME")));
    EXPECT_FALSE(options->OptionPresent(QStringLiteral("NOSUCHKEY")));

    // For a key without a row, ReadInteger keeps the 7 it was given and stores nothing.
    // GetIntegerOption instead returns its default, 9, and creates the row.
    int32_t value = 7;
    options->ReadInteger(QStringLiteral("NEWKEY"), value, result, false);
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(options->OptionExists(QStringLiteral("NEWKEY")));
    options->GetIntegerOption(QStringLiteral("NEWKEY"), value, result, 9);
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(options->OptionExists(QStringLiteral("NEWKEY")));

    // 256 is 0x100, whose low byte is 0, so it reads as false although the number is not zero.
    options->WriteInteger(QStringLiteral("FLAG"), 256, result);
    bool flag = true;
    options->ReadBoolean(QStringLiteral("FLAG"), flag, result, false);
    EXPECT_FALSE(flag);  // only the low byte counts

    // The code has 25 characters. The refusal comes back in the result record with a message, not
    // as an exception.
    options->WriteInteger(QStringLiteral("A_CODE_LONGER_THAN_TWENTY"), 1, result);
    EXPECT_EQ(result.Result, 1);
    EXPECT_FALSE(result.Error.ErrorMessage.isEmpty());

    // The order of the chosen ids is part of what is stored: 3, 1, 2 must not come back sorted.
    options->SetChosenPingProviders({3, 1, 2});
    QList<int32_t> ids;
    options->GetChosenPingProviders(result, ids);
    EXPECT_EQ(ids, (QList<int32_t>{3, 1, 2}));
    // Ping and tag providers are kept apart: three chosen ping providers do not count as tag
    // providers.
    EXPECT_FALSE(options->HasTagProviders());
    options->SetChosenTagProviders({5});
    EXPECT_TRUE(options->HasTagProviders());
}

TEST_F(LannixTest, SecretsAreStoredEncipheredAndReadBack) {
    IPtr<ILannix> root = SignedIn();
    IPtr<IVeyDBTaskProxyServer> proxies = Domain(root, &ILannix::GetProxyServer);
    // 65535 is the highest port number and would turn negative in a signed 16-bit field.
    TVeyProxyInfoRec proxy{QStringLiteral("127.0.0.1"), 65535, QStringLiteral("me"),
                           QStringLiteral("s3cret"),    true,  3};
    proxies->SetHTTPSProxy(kVeyProxyUseCustom, proxy);
    Domain(root, &ILannix::GetOptions)
        ->SetDefaultCredentials(QStringLiteral("writer"), QStringLiteral("pa55"));

    // Starts from a filler value that the getter has to overwrite.
    uint8_t use = 9;
    TVeyProxyInfoRec read;
    TJovExecResultRec result;
    proxies->GetHTTPSProxy(use, read, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    EXPECT_EQ(use, kVeyProxyUseCustom);
    EXPECT_EQ(read.Host, proxy.Host);
    EXPECT_EQ(read.Port, 65535);
    EXPECT_EQ(read.UserName, proxy.UserName);
    EXPECT_EQ(read.Password, proxy.Password);
    EXPECT_TRUE(read.NeedAuthentication);
    EXPECT_EQ(read.ProxyType, 3);
    // The HTTP proxy was never set. The record still holds the HTTPS values from above, so the
    // empty host also shows that the getter clears it.
    proxies->GetHTTPProxy(use, read, result);
    EXPECT_EQ(use, kVeyProxyUseNone);
    EXPECT_TRUE(read.Host.isEmpty());

    QString user;
    QString password;
    Domain(root, &ILannix::GetOptions)->GetDefaultCredentials(user, password);
    EXPECT_EQ(user, "writer");
    EXPECT_EQ(password, "pa55");

    // A plain connection shows the columns as they lie in the tables, without the deciphering done
    // by the interfaces.
    TFbConnection raw;
    raw.Open(path_);
    raw.Transaction().Start();
    TFbQuery q(raw);
    q.SetSQL(QStringLiteral("select CVKDPS_PASSWORD from JEB_VKD_PROXY_SERVER"));
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_FALSE(q.Field(0).toString().contains(QStringLiteral("s3cret")));
    q.SetSQL(QStringLiteral(
        "select CVKDOX_VALUE from JEB_VKD_OPTIONS_EX where CVKDOX_CODE = 'DEF_PASSWORD'"));
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_NE(q.Field(0).toString(), QStringLiteral("pa55"));
}

TEST(LannixRoot, DomainsAreNilBeforeSignIn) {
    IPtr<ILannix> root = MakeInterfaced<TLannix>();
    EXPECT_EQ(Domain(root, &ILannix::GetOptions), nullptr);
    EXPECT_EQ(Domain(root, &ILannix::GetProxyServer), nullptr);
    // Starts as a non-null pointer that is never followed, so a null afterwards must have been
    // written by GetArticle.
    ILannixArticle* article = reinterpret_cast<ILannixArticle*>(root.get());
    root->GetArticle(&article);  // not built yet: nil
    EXPECT_EQ(article, nullptr);
}

}  // namespace
