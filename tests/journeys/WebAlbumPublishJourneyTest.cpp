// An entry's picture shared to the WordPress peer while the blog's photos go
// to a web album of the loopback album service: the picture lands in the
// album and the post links the address the service gave.

#include "../peers/albums/AlbumsPeer.h"
#include "FbDatabase.h"
#include "JourneyHarness.h"
#include "KibDataImageUploadMethod.h"
#include "KibDataPhotoAlbum.h"
#include "KibDataTavrickDB.h"
#include "KibDialogs.h"
#include "KibRichTextEditor.h"
#include "LannixOnlineStorageIntf.h"
#include "PhotoJourneySupport.h"
#include "VeyPhotoManagerIntf.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>

using namespace journey;

// The account goes straight into the storage here, without the wizard, token included. What is
// tested is the way from the entry to the album, and then back from the link in the post to the
// file the service keeps.
TEST(StoragePublishJourney, APictureGoesToTheBlogsWebAlbumAndThePostLinksIt) {
    if (!ProgramStarted())
        GTEST_SKIP() << "no WordPress peer (TARNWICK_WORDPRESS_PEER): the program did not start";
    const int32_t blog = AdminBlog();
    ASSERT_GT(blog, 0);
    AlbumsPeer peer;
    ASSERT_GT(peer.Port(), 0) << "the album service did not start";
    // Written before the account is saved, since the account refers to one of these providers by
    // its number.
    peer.WriteProviders();
    // Alice's token account on the service's provider 13, with her album "a1".
    IPtr<ILannixOnlineStorage> storage;
    LannixRoot()->GetOnlineStorage(storage.put());
    TVeyPhotoServiceAccountRec account;
    account.Name = QStringLiteral("Blog album");
    account.HostId = 13;
    account.AuthMethod = kVeyPMAuthToken;
    account.UserId = QStringLiteral("u-100");
    account.UserName = QStringLiteral("alice");
    account.Password = QStringLiteral("secret");
    account.Token = QStringLiteral("tok-alice");
    TVeyPhotoServiceAlbumRec holiday;
    holiday.ServerAlbumId = QStringLiteral("a1");
    holiday.Title = QStringLiteral("Holiday");
    // The album is given by its id on the service and its title. Its local id is read from the
    // same record once the account has been saved.
    account.Albums = {holiday};
    TJovExecResultRec result;
    ASSERT_TRUE(storage->SavePhotoServiceAccount(false, account, result))
        << result.Error.ErrorMessage.toStdString();
    // Checked before the first element is taken. The local id found there is what the blog gets
    // assigned.
    ASSERT_EQ(account.Albums.size(), 1);
    const int32_t album = account.Albums[0].Id;
    ASSERT_NE(album, 0);
    // The blog's photo storage as Assign Online Storage keeps it; taken back at the end.
    const auto assign = [blog](const QString& id, int kind) { AssignBlogStorage(blog, id, kind); };
    // Runs on every way out, failed ASSERTs included. The blog's assignment is cleared before the
    // account with its album is deleted, and the upload methods are reloaded last, from a store
    // that has neither.
    struct TUndo {
        std::function<void()> Run;
        ~TUndo() { Run(); }
    } undo{[&] {
        assign(QStringLiteral("null"), 0);
        if (dmPhotoAlbum())
            dmPhotoAlbum()->DeleteWebPhotoAccount(account.Id);
        if (dmImageUploadMethod())
            dmImageUploadMethod()->Reload();
        SetKibFileDialogHook({});
        CloseEditors();
    }};
    // For a web album the id is the album's own and the kind is 5, where the FTP journey gives a
    // folder's id and kind 8.
    assign(QString::number(album), 5);

    const QString picture = TestDataDir() + QStringLiteral("/peers/wordpress/picture.png");
    QFile original(picture);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Read once and kept, as the hash, the size and the comparison with the stored file all need
    // the same bytes.
    const QByteArray bytes = original.readAll();
    SetKibFileDialogHook([picture](const TKibFileDialogRequest&, QStringList& files) {
        files = {picture};
        return true;
    });
    SetMessageAnswers({});
    ClearMessages();
    // Cleared just before the entry is written, because every line left at the end is checked to
    // be an upload.
    peer.ClearTranscript();
    const QString title = UniqueTitle(QStringLiteral("Album picture"));
    TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Kept in an album: "));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunCommand(QStringLiteral("acPicture"), window));
    ASSERT_TRUE(WaitObjectInBody(*window, std::chrono::seconds(10))) << "no picture in the body";
    ASSERT_TRUE(Save(*window));
    ASSERT_TRUE(Share(*window, {{blog}, {}, {}}));
    ASSERT_TRUE(JobDone(title, std::chrono::seconds(150))) << JobFailure(title).toStdString();
    const QString content = PostColumn(QStringLiteral("post_content"), title);
    QString src;
    ASSERT_NO_FATAL_FAILURE(FirstPictureSource(content, src));
    ASSERT_TRUE(src.startsWith(peer.Base() + QStringLiteral("/photos/"))) << src.toStdString();
    // Every picture the post holds went to the album, byte for byte.
    const QStringList transcript = peer.Transcript();
    // An empty transcript would let the loop below pass without a check, and first() needs an
    // element.
    ASSERT_FALSE(transcript.isEmpty());
    const QString sha1 =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    // No other kind of request is accepted: one to another album, or one without the account's
    // token, fails here and is printed.
    for (const QString& line : transcript)
        EXPECT_TRUE(line.startsWith(QStringLiteral("POST /api/upload?album=a1&name=")) &&
                    line.contains(QStringLiteral(" Bearer tok-alice ")))
            << line.toStdString();
    // The first upload is the one tied to the chosen file, by its hash and size. The loop above
    // checks the album and token of further ones, but not their content.
    EXPECT_TRUE(transcript.first().endsWith(
        QStringLiteral("{\"sha1\":\"%1\",\"size\":%2}").arg(sha1).arg(bytes.size())))
        << transcript.first().toStdString();
    // The name in a link may be percent-encoded while the file's name is not: a%20b.png in the
    // address is a b.png in the folder.
    QFile stored(peer.Uploads() + u'/' + QUrl::fromPercentEncoding(src.section(u'/', -1).toUtf8()));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << stored.fileName().toStdString();
    EXPECT_EQ(stored.readAll(), bytes);
    EXPECT_TRUE(HttpGet(src).startsWith("\x89PNG")) << src.toStdString();
}
