/*
 * Runs micro-blog accounts, notes with their posts, focus friends, photo-service accounts and FTP
 * accounts against a real store. The fixture signs in, keeps the session's key and seeds account
 * 60, on which the post, timeline and friend tests build. Tests write through the interfaces or by
 * plain SQL and then check both what the interfaces return and what the tables hold, so secrets
 * must be readable through the first and enciphered in the second. The tests about older stores
 * drop or replace the root, change the store file behind it and sign in again, because the sign-in
 * itself is what they examine.
 */
#include "LannixCipher.h"
#include "LannixMicroBlogAccountIntf.h"
#include "LannixNoteIntf.h"
#include "LannixOnlineStorageIntf.h"
#include "LannixSession.h"
#include "LannixSignedInStore.h"
#include "SchemaRunner.h"

#include <algorithm>
#include <functional>

namespace {

// Micro-blog accounts, their posts and known users, and the photo-service
// accounts of the online storage.
class LannixMicroBlog : public LannixSignedInStore {
protected:
    // Seeds account 60 by SQL, so reading it does not depend on SaveAccount. Its password is
    // enciphered with the session's own key, as ReadAccount has to decipher it. The key is kept in
    // the fixture because some tests need it after root_ has been released.
    void SignedIn() override {
        key_ = static_cast<TLannix*>(root_.get())->Session()->PassKey();
        Execute(
            QStringLiteral("insert into JEB_VKD_MICRO_BLOG_ACCOUNT (CVKDMBA_ID, CVKDMBA_USER_ID, "
                           "CVKDMBA_NAME, CVKDMBA_USER_NAME, CVKDMBA_PASSWORD, CVKDMBA_HOST_ID, "
                           "CVKDMBA_HOMEPAGE) values (60, 'u-60', 'Stream', 'me', '%1', 3, "
                           "'http://127.0.0.1/me')")
                .arg(LannixCipher::Encrypt(QStringLiteral("s3cret"), key_)));
        root_->GetMicroBlogAccount(accounts_.put());
        root_->GetNote(notes_.put());
        root_->GetOnlineStorage(storage_.put());
        ASSERT_TRUE(accounts_ && notes_ && storage_);
    }

    // Builds a note with one post on account 60. The server id is what makes two posts the same or
    // different, and the author's name is derived from the id: "u-9" becomes "name-u-9", which the
    // friend lookup by name relies on.
    static TJovNoteInfoRec Note(const QString& serverId, const QString& authorId) {
        TJovNoteInfoRec note;
        note.Content = QStringLiteral("text ") + serverId;
        TVeyMicroBlogPostRec post;
        post.ServerId = serverId;
        post.AccountId = 60;
        post.ServiceProvider = 3;
        post.Category = 6;
        post.User.UserId = authorId;
        post.User.UserName = QStringLiteral("name-") + authorId;
        note.Posts.append(post);
        return note;
    }

    QString key_;
    IPtr<ILannixMicroBlogAccount> accounts_;
    IPtr<ILannixNote> notes_;
    IPtr<ILannixOnlineStorage> storage_;
};

TEST_F(LannixMicroBlog, AccountsAreReadWithTheirSecretsInTheClear) {
    TVeyMicroBlogAccountRec account;
    TJovExecResultRec result;
    accounts_->ReadAccount(60, account, result);
    EXPECT_EQ(result.Result, 0);
    EXPECT_EQ(account.AccountName, QStringLiteral("Stream"));
    EXPECT_EQ(account.Username, QStringLiteral("me"));
    EXPECT_EQ(account.Password, QStringLiteral("s3cret"));
    EXPECT_EQ(account.ServiceProvider, 3);
    // An account that does not exist is no error: the call succeeds, and only the zero AccountId
    // tells. The record still holds account 60 here, so it must be reset by the read.
    accounts_->ReadAccount(61, account, result);
    EXPECT_EQ(result.Result, 0);
    EXPECT_EQ(account.AccountId, 0);
}

// Service tokens run to hundreds of characters and are kept enciphered; the
// own app secret too. A new account and a saved edit both keep them whole.
TEST_F(LannixMicroBlog, LongTokensAreStoredEncipheredAndReadBack) {
    // Each value is 4 + 508 = 512 characters long. The different letters show up a mix-up of the
    // two columns.
    const QString token = QStringLiteral("tokA") + QString(508, u'a');
    const QString secret = QStringLiteral("secB") + QString(508, u'b');
    TVeyMicroBlogAccountRec account;
    account.AccountName = QStringLiteral("Long Token");
    account.Username = QStringLiteral("long");
    account.ServiceProvider = 3;
    account.Token = token;
    account.TokenSecret = secret;
    account.PrivateKey = secret;
    TJovExecResultRec result;
    accounts_->SaveAccount(account, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    ASSERT_GT(account.AccountId, 0);
    TVeyMicroBlogAccountRec read;
    accounts_->ReadAccount(account.AccountId, read, result);
    ASSERT_EQ(result.Result, 0);
    EXPECT_EQ(read.Token, token);
    EXPECT_EQ(read.TokenSecret, secret);
    EXPECT_EQ(read.PrivateKey, secret);

    // This record came from ReadAccount and carries its AccountId, so saving it edits the row
    // instead of adding one. The values are swapped, so a save that left either column alone would
    // be noticed.
    read.Token = secret;
    read.TokenSecret = token;
    accounts_->SaveAccount(read, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    TVeyMicroBlogAccountArray all;
    // The edit is checked through the list, so both ways of reading accounts have to decipher the
    // tokens.
    accounts_->ReadAccounts(all, result);
    ASSERT_EQ(result.Result, 0);
    const auto saved = std::find_if(
        all.begin(), all.end(), [&](const auto& a) { return a.AccountId == account.AccountId; });
    ASSERT_NE(saved, all.end());
    EXPECT_EQ(saved->Token, secret);
    EXPECT_EQ(saved->TokenSecret, token);

    EXPECT_EQ(Count("select count(*) from JEB_VKD_MICRO_BLOG_ACCOUNT where CVKDMBA_TOKEN "
                    "containing 'tokA' or CVKDMBA_TOKEN containing 'secB' or "
                    "CVKDMBA_TOKEN_SECRET containing 'tokA' or CVKDMBA_TOKEN_SECRET containing "
                    "'secB' or CVKDMBA_APP_SECRET_KEY containing 'secB'"),
              0);
}

// A store stamped with the program's version whose token columns are still
// narrow (made before they were widened) is widened at sign-in.
TEST_F(LannixMicroBlog, NarrowTokenColumnsAreWidenedAtSignIn) {
    // The interfaces and the root are let go before the tables are altered, and a new root signs
    // in afterwards. The widening can then only come from that new sign-in.
    accounts_ = nullptr;
    notes_ = nullptr;
    storage_ = nullptr;
    root_ = nullptr;
    const char* const columns[][2] = {
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN"},
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN_SECRET"},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN"},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN_SECRET"},
    };
    // Reads a column's width from the Firebird system tables. The length is stored with the
    // column's domain, hence the join, and it counts characters and not bytes. Unquoted names are
    // stored in upper case, so the names must be passed that way.
    const auto width = [&](const char* table, const char* column) {
        return Count(QStringLiteral("select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R "
                                    "join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                    "where R.RDB$RELATION_NAME = '%1' and R.RDB$FIELD_NAME = '%2'")
                         .arg(QString::fromLatin1(table), QString::fromLatin1(column)));
    };
    for (const auto& [table, column] : columns) {
        // Firebird does not let a varchar column be shortened in place, so it is dropped and added
        // again. The contents of the column are lost, which does not matter as account 60 has no
        // tokens.
        Execute(QStringLiteral("alter table %1 drop %2")
                    .arg(QString::fromLatin1(table), QString::fromLatin1(column)));
        Execute(QStringLiteral("alter table %1 add %2 varchar(100)")
                    .arg(QString::fromLatin1(table), QString::fromLatin1(column)));
        ASSERT_EQ(width(table, column), 100) << column;
    }

    root_ = MakeInterfaced<TLannix>();
    TJovDBAuthenticateToken signIn;
    // No upgrade is run in this test, so the widths checked next must be the work of Login.
    ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                           kLannixLoginKindOrdinary, signIn),
              kLannixLoginOk);
    for (const auto& [table, column] : columns)
        EXPECT_EQ(width(table, column), 1024) << column;
    root_->GetMicroBlogAccount(accounts_.put());
    ASSERT_TRUE(accounts_);
    TVeyMicroBlogAccountRec account;
    account.AccountName = QStringLiteral("After");
    account.ServiceProvider = 3;
    // A token of 512 characters would not fit the old 100 even in the clear, so the save succeeds
    // only if the columns are really wide enough for the cipher text.
    account.Token = QString(512, u't');
    account.TokenSecret = QString(512, u's');
    TJovExecResultRec result;
    accounts_->SaveAccount(account, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    TVeyMicroBlogAccountRec read;
    accounts_->ReadAccount(account.AccountId, read, result);
    EXPECT_EQ(read.Token, account.Token);
    EXPECT_EQ(read.TokenSecret, account.TokenSecret);
}

// A store stamped with the program's version by an earlier build has narrow
// token columns, a narrow password domain and photo-service tokens in the
// clear: sign-in widens them and enciphers the tokens once.
TEST_F(LannixMicroBlog, EarlierStoresAreBroughtUpToDateAtSignIn) {
    accounts_ = nullptr;
    notes_ = nullptr;
    storage_ = nullptr;
    root_ = nullptr;
    // The store is built to 8902 and then stamped 9105, so its version number says nothing about
    // its older columns. Changing path_ points the SQL and the sign-ins that follow to this store
    // instead of the one from the set-up.
    path_ = TLannixTestStore::BuildAt(dir_.path(), QStringLiteral("Earlier.JOV"), 8902);
    Execute(QStringLiteral(
        "update JEB_VK_DB_INFO_EX set CNIX_VALUE = '9105' where CNIX_CODE = 'VERSION'"));
    Execute(
        QStringLiteral("insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, "
                       "CVKDWPA_HOST_ID, CVKDWPA_TOKEN, CVKDWPA_TOKEN_SECRET) values (70, "
                       "'Clear', 5, 'clear-token-70', 'clear-secret-70')"));
    // An account without tokens: its nulls must stay null and not turn into enciphered empty
    // texts.
    Execute(
        QStringLiteral("insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, "
                       "CVKDWPA_HOST_ID) values (71, 'No Token', 5)"));
    const auto width = [&](const char* table, const char* column) {
        return Count(QStringLiteral("select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R "
                                    "join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                    "where R.RDB$RELATION_NAME = '%1' and R.RDB$FIELD_NAME = '%2'")
                         .arg(QString::fromLatin1(table), QString::fromLatin1(column)));
    };
    // Expected widths before and after sign-in. The widths before are asserted first, because a
    // store that was already wide would let the test pass without any widening.
    struct Column {
        const char* table;
        const char* column;
        int before;
        int after;
    } const columns[] = {
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN", 200, 1024},
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_TOKEN_SECRET", 100, 1024},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN", 100, 1024},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_TOKEN_SECRET", 100, 1024},
        {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_TOKEN", 100, 1024},
        {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_TOKEN_SECRET", 100, 1024},
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_PASSWORD", 250, 2048},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_PASSWORD", 250, 2048},
        {"JEB_VKD_WEB_PHOTO_ACC", "CVKDWPA_PASSWORD", 250, 2048},
        {"JEB_VKD_FTP", "CVKDF_PASSWORD", 250, 2048},
        {"JEB_VKD_BLOG_ACCOUNT", "CVKDBA_USER_NAME", 100, 250},
        {"JEB_VKD_MICRO_BLOG_ACCOUNT", "CVKDMBA_USER_NAME", 100, 250},
    };
    for (const Column& c : columns)
        ASSERT_EQ(width(c.table, c.column), c.before) << c.column;

    // A second sign-in finds nothing left to do and must not encipher twice.
    for (int signIn = 0; signIn < 2; ++signIn) {
        // Each pass uses a fresh root, so the second one is a complete sign-in to a store that the
        // first has already changed.
        root_ = MakeInterfaced<TLannix>();
        TJovDBAuthenticateToken token;
        ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                               kLannixLoginKindOrdinary, token),
                  kLannixLoginOk);
        for (const Column& c : columns)
            EXPECT_EQ(width(c.table, c.column), c.after) << c.column;
        EXPECT_EQ(Count("select count(*) from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_TOKEN "
                        "containing 'clear' or CVKDWPA_TOKEN_SECRET containing 'clear'"),
                  0);
        // The row is counted only if both tokens are still null, so the expected value is 1 and
        // not 0.
        EXPECT_EQ(Count("select count(*) from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_ID = 71 and "
                        "CVKDWPA_TOKEN is null and CVKDWPA_TOKEN_SECRET is null"),
                  1);
        root_->GetOnlineStorage(storage_.put());
        ASSERT_TRUE(storage_);
        TVeyPhotoServiceAccountRec account;
        TJovExecResultRec result;
        storage_->ReadPhotoServiceAccount(70, account, result);
        EXPECT_EQ(result.Result, 0);
        // The interface deciphers once. Had the second sign-in enciphered the token again, this
        // would read cipher text instead of "clear-token-70".
        EXPECT_EQ(account.Token, QStringLiteral("clear-token-70")) << signIn;
        // The storage interface came from this root, so it is released first. With both gone the
        // next pass starts without a session.
        storage_ = nullptr;
        root_ = nullptr;
    }
    // Looks at the secret as it lies in the table, past the interface that would decipher it.
    TFbConnection raw;
    raw.Open(path_);
    raw.Transaction().Start();
    QString secret;
    {
        // The block ends the query's life before the connection it works on is closed.
        TFbQuery q(raw);
        q.SetSQL(QStringLiteral(
            "select CVKDWPA_TOKEN_SECRET from JEB_VKD_WEB_PHOTO_ACC where CVKDWPA_ID = 70"));
        q.Open();
        ASSERT_FALSE(q.Eof());
        secret = q.Field(0).toString();
    }
    raw.Close();
    // One decipherment must give the clear text, which proves that two sign-ins enciphered it
    // exactly once. The key was taken from the store of the set-up, so this also relies on both
    // stores having the same one.
    EXPECT_EQ(LannixCipher::Decrypt(secret, key_), QStringLiteral("clear-secret-70"));
}

// A store stamped before the widening group gets the widths from its
// upgrade, which runs after sign-in; widening at sign-in would make the
// groups in between fail, as they set narrower widths.
TEST_F(LannixMicroBlog, OlderStoresAreLeftToTheirUpgrade) {
    // Here the version stamp agrees with the state of the store: it is built to 4300 and stamped
    // 4300, unlike the store of the test before.
    path_ = TLannixTestStore::BuildAt(dir_.path(), QStringLiteral("Older.JOV"), 4300);
    Execute(QStringLiteral(
        "update JEB_VK_DB_INFO_EX set CNIX_VALUE = '4300' where CNIX_CODE = 'VERSION'"));
    root_ = MakeInterfaced<TLannix>();
    TJovDBAuthenticateToken token;
    ASSERT_EQ(root_->Login(path_, QString::fromLatin1(TLannixTestStore::kPassword),
                           kLannixLoginKindOrdinary, token),
              kLannixLoginOk);
    const auto width = [&](const char* field) {
        return Count(QStringLiteral("select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R "
                                    "join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                    "where R.RDB$RELATION_NAME = 'JEB_VKD_BLOG_ACCOUNT' and "
                                    "R.RDB$FIELD_NAME = '%1'")
                         .arg(QString::fromLatin1(field)));
    };
    // The sign-in succeeded, yet both columns keep their old widths.
    EXPECT_EQ(width("CVKDBA_TOKEN"), 100);
    EXPECT_EQ(width("CVKDBA_PASSWORD"), 250);
    // The upgrade runs on a connection of its own. Host and runner are tied to it first, and it is
    // opened only afterwards, before the upgrade starts.
    TFbConnection db;
    TSchemaPlainVersionHost host(db);
    TSchemaRunner runner(db, host);
    db.Open(path_);
    ASSERT_TRUE(runner.CreateOrUpgradeDatabase(QString(), path_, 4300))
        << runner.ErrorText().toStdString() << runner.ErrorDetails().toStdString();
    db.Close();
    // The final widths are the same ones that sign-in gives to a store stamped 9105, so both ways
    // end in the same columns.
    EXPECT_EQ(width("CVKDBA_TOKEN"), 1024);
    EXPECT_EQ(width("CVKDBA_PASSWORD"), 2048);
    EXPECT_EQ(width("CVKDBA_USER_NAME"), 250);
}

// A password of 256 characters in any script is kept enciphered and whole.
TEST_F(LannixMicroBlog, LongPasswordsAreStoredEncipheredAndReadBack) {
    // Reads the first field of the first row as it is stored, on a separate connection. The result
    // is an empty string if there is no row. The inner block destroys the query before the
    // connection is closed.
    const auto raw = [&](const QString& sql) {
        TFbConnection connection;
        connection.Open(path_);
        connection.Transaction().Start();
        QString value;
        {
            TFbQuery q(connection);
            q.SetSQL(sql);
            q.Open();
            value = q.Eof() ? QString() : q.Field(0).toString();
        }
        connection.Close();
        return value;
    };
    // Shared by both writers and counted up on every save, so the names run from "Long 1" to "Long
    // 4" for two writers with two passwords each.
    int saved = 0;  // names are keys
    // One kind of account: how to save a password, how to read it back, and the SQL that fetches
    // the stored text, with %1 for the row's key. Another kind of account can be tested by adding
    // an entry, without touching the loop below.
    struct Writer {
        const char* name;
        // Saves the password, returns the saved row's key.
        std::function<int32_t(const QString&)> save;
        std::function<QString(int32_t)> read;
        const char* rawColumn;
    } const writers[] = {
        {"micro-blog account",
         [&](const QString& password) {
             TVeyMicroBlogAccountRec account;
             account.AccountName = QStringLiteral("Long %1").arg(++saved);
             account.ServiceProvider = 3;
             account.Password = password;
             TJovExecResultRec result;
             accounts_->SaveAccount(account, result);
             EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
             return account.AccountId;
         },
         [&](int32_t id) {
             TVeyMicroBlogAccountRec account;
             TJovExecResultRec result;
             accounts_->ReadAccount(id, account, result);
             return account.Password;
         },
         "select CVKDMBA_PASSWORD from JEB_VKD_MICRO_BLOG_ACCOUNT where CVKDMBA_ID = %1"},
        {"FTP account",
         [&](const QString& password) {
             TVeySaveFTPAccountRec record;
             record.Account.Name = QStringLiteral("Long %1").arg(++saved);
             record.Account.HostName = QStringLiteral("127.0.0.1");
             record.Account.Password = password;
             TJovExecResultRec result;
             storage_->SaveFTPAccount(record, result);
             EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
             return record.Account.Id;
         },
         [&](int32_t id) {
             // The password is looked up in the list of FTP accounts. An id that is not in it
             // gives an empty string, which then fails the comparison with the password.
             TVeyFTPInfoArray all;
             TJovExecResultRec result;
             storage_->GetFTPAccounts(all, result);
             for (const TVeyFTPInfoRec& a : all)
                 if (a.Id == id)
                     return a.Password;
             return QString();
         },
         "select CVKDF_PASSWORD from JEB_VKD_FTP where CVKDF_ID = %1"},
    };
    // Both have 256 characters, the first as 6 + 250. The second takes 256 × 3 = 768 bytes in
    // UTF-8, and base64 turns these into at least 1024 characters: too many for the old width of
    // 250, but within 2048.
    const QString passwords[] = {
        QStringLiteral("Latin-") + QString(250, u'x'),
        // Three bytes each in UTF-8: the longest cipher text of 256 characters.
        QString(256, QChar(0x5BC6)),
    };
    for (const Writer& w : writers) {
        for (const QString& password : passwords) {
            const int32_t id = w.save(password);
            ASSERT_GT(id, 0) << w.name;
            EXPECT_EQ(w.read(id), password) << w.name;
            const QString stored = raw(QString::fromLatin1(w.rawColumn).arg(id));
            // Without this check a missing row or an empty column would pass the next one, since
            // an empty text contains no part of the password.
            EXPECT_FALSE(stored.isEmpty()) << w.name;
            EXPECT_FALSE(stored.contains(password.left(8))) << w.name;
        }
    }
}

// A merging insert stores a post once; the author is a new target only
// the first time; an insert without merging refuses the second copy.
TEST_F(LannixMicroBlog, MergingInsertsKeepOneCopy) {
    // The result record is reused for all four inserts. Each insert therefore has to set its flags
    // anew, and a leftover true from the one before would be caught.
    TJovNoteInsertResultRec inserted;
    TJovExecResultRec result;
    notes_->InsertMicroBlogNote(Note(QStringLiteral("a1"), QStringLiteral("u-9")), true, inserted,
                                result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    EXPECT_TRUE(inserted.Added);
    EXPECT_TRUE(inserted.NewPostTarget);
    EXPECT_GT(inserted.NoteId, 0);
    notes_->InsertMicroBlogNote(Note(QStringLiteral("a2"), QStringLiteral("u-9")), true, inserted,
                                result);
    // A different post by the same author: the post is new, but the author is already known.
    EXPECT_TRUE(inserted.Added);
    EXPECT_FALSE(inserted.NewPostTarget);
    notes_->InsertMicroBlogNote(Note(QStringLiteral("a1"), QStringLiteral("u-9")), true, inserted,
                                result);
    // With merging, a post that is already stored counts as success. A caller learns only from
    // Added that nothing was written.
    EXPECT_EQ(result.Result, 0);
    EXPECT_FALSE(inserted.Added);
    notes_->InsertMicroBlogNote(Note(QStringLiteral("a1"), QStringLiteral("u-9")), false, inserted,
                                result);
    // Without merging the same post is an error, so Result tells the two cases apart while Added
    // is false in both.
    EXPECT_EQ(result.Result, 1);
    EXPECT_FALSE(inserted.Added);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_POST")), 2);
    // The refused copy left no note behind.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_NOTE")), 2);

    // The other way in: post a2 is already stored, and adding it once more through the account
    // interface has to fail too.
    TVeyMicroBlogPostRec again = Note(QStringLiteral("a2"), QStringLiteral("u-9")).Posts.first();
    again.NoteId = inserted.NoteId;
    accounts_->AddPost(again, false, 1, result);
    EXPECT_EQ(result.Result, 1);

    TVeyMicroBlogFriendInfoRec known;
    // The last argument selects what the key is compared with: 0 finds the user by id, 1 by name.
    // Both lookups must end at the same user.
    for (const auto& [key, kind] : {std::pair{QStringLiteral("u-9"), uint8_t{0}},
                                    std::pair{QStringLiteral("name-u-9"), uint8_t{1}}}) {
        accounts_->FindFriend(60, key, known, kind);
        EXPECT_TRUE(known.Found) << key.toStdString();
        EXPECT_EQ(known.UserId, QStringLiteral("u-9"));
    }
    // The record still says Found from the lookups above, so a miss has to reset it.
    accounts_->FindFriend(60, QStringLiteral("nobody"), known, 2);
    EXPECT_FALSE(known.Found);
}

TEST_F(LannixMicroBlog, TheNewestStatusIsKeptPerTimeline) {
    TJovExecResultRec result;
    const TDateTime at = EncodeDateTime(2026, 11, 30, 8, 15);
    accounts_->SetLatestStatus(60, 3, QStringLiteral("r-77"), at, result);
    EXPECT_EQ(result.Result, 0);
    QString id;
    TDateTime time = NoDateTime;
    accounts_->GetLatestStatus(60, 3, id, time);
    EXPECT_EQ(id, QStringLiteral("r-77"));
    // The time is a floating-point number of days and may lose a little in the store. A tolerance
    // of 1e-6 days is about 0.09 seconds.
    EXPECT_NEAR(time, at, 1e-6);
    // Another timeline of the same account has no status. The id still holds "r-77", so the call
    // must empty it.
    accounts_->GetLatestStatus(60, 4, id, time);
    EXPECT_TRUE(id.isEmpty());
    // No timeline of its own: nothing is read or written.
    accounts_->SetLatestStatus(60, 6, QStringLiteral("x"), at, result);
    // Setting a status on such a timeline is ignored and not refused, so a caller need not ask
    // first.
    EXPECT_EQ(result.Result, 0);
    accounts_->GetLatestStatus(60, 6, id, time);
    EXPECT_TRUE(id.isEmpty());
    EXPECT_TRUE(IsNoDateTime(time));
}

TEST_F(LannixMicroBlog, PhotoServiceAccountsAndTheirAlbums) {
    // The token has 4 + 508 = 512 characters and is stored enciphered, like the password. The row
    // is written by SQL, so the test covers reading on its own.
    const QString token = QStringLiteral("tok-") + QString(508, u'p');
    Execute(QStringLiteral("insert into JEB_VKD_WEB_PHOTO_ACC (CVKDWPA_ID, CVKDWPA_NAME, "
                           "CVKDWPA_USERNAME, CVKDWPA_PASSWORD, CVKDWPA_TOKEN, CVKDWPA_HOST_ID, "
                           "CVKDWPA_HOMEPAGE) values (70, 'Pictures', 'ann', '%1', '%2', 5, "
                           "'http://127.0.0.1/ann')")
                .arg(LannixCipher::Encrypt(QStringLiteral("pw"), key_),
                     LannixCipher::Encrypt(token, key_)));
    TVeyPhotoServiceAccountRec account;
    TJovExecResultRec result;
    storage_->ReadPhotoServiceAccount(70, account, result);
    EXPECT_EQ(result.Result, 0);
    EXPECT_EQ(account.Name, QStringLiteral("Pictures"));
    EXPECT_EQ(account.Password, QStringLiteral("pw"));
    EXPECT_EQ(account.Token, token);
    EXPECT_EQ(account.Homepage, QStringLiteral("http://127.0.0.1/ann"));
    storage_->ReadPhotoServiceAccount(71, account, result);
    // The record still holds account 70, so the zero id shows that a missing account resets it.
    EXPECT_EQ(account.Id, 0);

    TVeyPhotoServiceAlbumRec album;
    album.AccountId = 70;
    album.ServerAlbumId = QStringLiteral("srv-1");
    album.Title = QStringLiteral("Pennolo");
    storage_->AddPhotoServiceAlbum(album, result);
    EXPECT_EQ(result.Result, 0);
    // The new row's id is written back into the caller's record.
    EXPECT_GT(album.Id, 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_WEB_PHOTO_ALBUM where "
                                   "CVKDWPAB_CVKDWPA_ID = 70 and CVKDWPAB_ALBUM_ID = 'srv-1'")),
              1);
}

// Focusing adds kinds and never takes one away; the known user is made
// once, on the account's service.
TEST_F(LannixMicroBlog, AFocusFriendIsKeptOnceWithItsKindsAddedUp) {
    // No service is set on this user. The one stored with it must be taken from account 60, whose
    // host id is 3, as the last count checks.
    TVeyMicroBlogPostUserRec ada;
    ada.UserId = QStringLiteral("f-1");
    ada.UserName = QStringLiteral("ada");
    TJovExecResultRec result;
    const int32_t id = accounts_->AddFocusFriend(60, ada, 1u << 1, result);
    ASSERT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    ASSERT_GT(id, 0);
    // Packs the three Y/N columns into one number: 1 for CMSG, 2 for DMSG and 4 for FMSG. The bits
    // of the kinds argument lie one place higher, so kind bits 1, 2 and 3 show up here as 1, 2 and
    // 4.
    const auto flags = [&] {
        return Count(QStringLiteral("select (case when CVKDMBFC_FOCUS_CMSG = 'Y' then 1 else 0 "
                                    "end) + (case when CVKDMBFC_FOCUS_DMSG = 'Y' then 2 else 0 "
                                    "end) + (case when CVKDMBFC_FOCUS_FMSG = 'Y' then 4 else 0 "
                                    "end) from JEB_VKD_MICRO_BLOG_FOCUS where "
                                    "CVKDMBFC_CVKDMBA_ID = 60 and CVKDMBFC_CVKDMBF_ID = %1")
                         .arg(id));
    };
    EXPECT_EQ(flags(), 1);
    EXPECT_EQ(accounts_->AddFocusFriend(60, ada, 1u << 3, result), id);
    // Bit 3 adds 4 to the 1 that was already there, which gives 5. Had the call replaced the
    // kinds, it would be 4.
    EXPECT_EQ(flags(), 5);
    EXPECT_EQ(accounts_->AddFocusFriend(60, ada, 14, result), id);
    EXPECT_EQ(flags(), 7);
    EXPECT_EQ(accounts_->AddFocusFriend(60, ada, 1u << 2, result), id);
    // Bit 2 alone, after all three were set by 14 = 2 + 4 + 8. The sum stays at 7, as naming fewer
    // kinds takes none away.
    EXPECT_EQ(flags(), 7);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_FOCUS")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_FRIEND where "
                                   "CVKDMBF_USER_ID = 'f-1' and CVKDMBF_HOST_ID = 3")),
              1);
}

// A known user without a picture takes the one given; one with a picture
// keeps it and hands it to a caller that has none.
TEST_F(LannixMicroBlog, AFocusFriendTradesItsPictureWithTheStore) {
    TVeyMicroBlogPostUserRec bea;
    bea.UserId = QStringLiteral("f-2");
    TJovExecResultRec result;
    TJovNoteInsertResultRec inserted;
    // Known from a post, without a picture.
    notes_->InsertMicroBlogNote(Note(QStringLiteral("p-1"), bea.UserId), false, inserted, result);
    ASSERT_TRUE(inserted.NewPostTarget);

    // Each call gets its own copy of the user, since AddFocusFriend may write a picture into the
    // record it is given.
    TVeyMicroBlogPostUserRec given = bea;
    given.Picture = QByteArray("PNG-1");
    EXPECT_GT(accounts_->AddFocusFriend(60, given, 14, result), 0);
    TVeyMicroBlogPostUserRec other = bea;
    other.Picture = QByteArray("PNG-2");
    EXPECT_GT(accounts_->AddFocusFriend(60, other, 14, result), 0);
    // A caller with a picture of its own keeps it, although the store holds another one.
    EXPECT_EQ(other.Picture, QByteArray("PNG-2"));
    TVeyMicroBlogPostUserRec none = bea;
    EXPECT_GT(accounts_->AddFocusFriend(60, none, 14, result), 0);
    // Answers two questions at once: a caller without a picture receives the stored one, and it is
    // still PNG-1, so PNG-2 did not replace it.
    EXPECT_EQ(none.Picture, QByteArray("PNG-1"));
}

TEST_F(LannixMicroBlog, AFocusFriendIsRefusedWithoutUserKindOrAccount) {
    // One reason for refusal per row: an empty user id, a blank one, no kind at all, a kind bit
    // outside the 14 that stand for the three columns, and an account that does not exist. The
    // other values of each row are valid, so the refusal can only come from the one being tested.
    const struct {
        const char* userId;
        uint8_t kinds;
        int32_t account;
    } cases[] = {{"", 14, 60}, {"  ", 14, 60}, {"f-3", 0, 60}, {"f-3", 1, 60}, {"f-3", 14, 61}};
    for (const auto& c : cases) {
        // Kinds is printed as an int, because a uint8_t would go to the stream as a character.
        SCOPED_TRACE(testing::Message() << c.userId << '/' << int(c.kinds) << '/' << c.account);
        TVeyMicroBlogPostUserRec user;
        user.UserId = QString::fromLatin1(c.userId);
        TJovExecResultRec result;
        EXPECT_EQ(accounts_->AddFocusFriend(c.account, user, c.kinds, result), 0);
        EXPECT_NE(result.Result, 0);
        EXPECT_FALSE(result.Error.ErrorMessage.isEmpty());
    }
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_FOCUS")), 0);
    // A refusal must not leave a half-made friend behind either, even where the user and the kinds
    // were valid and only the account was missing.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_FRIEND")), 0);
}

}  // namespace
