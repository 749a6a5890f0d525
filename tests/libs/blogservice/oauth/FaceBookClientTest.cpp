/*
 * Tests the Facebook client against a fake Graph service: the login dialog, notes, photo upload,
 * error replies and time parsing. The dialog's final address carries the token, and later calls
 * take that token as a parameter and send it in a header. Results come back in records, while
 * errors are read from the client's status after the call. Some tests script the fake's replies to
 * reach shapes it would not otherwise give, and the others use its own answers.
 */
#include "BrackelIntf.h"
#include "JebLibUtils.h"
#include "Support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace OAuthTest;

namespace {

IPtr<TKibFaceBookApiClass> Client() {
    return MakeInterfaced<TKibFaceBookApiClass>();
}

// Stands for the browser: opens the dialog and leaves its final address.
void FollowDialog(TKibAPIAuthorizationInfoRec& info) {
    IPtr<IJebHTTPCaller> caller = GetHTTPCallerIntf();
    // Redirects must stay off: the token is in the address the dialog redirects to, and that
    // address is to be read, not fetched.
    caller->SetHandleRedirects(false);
    QByteArray reply;
    (void)caller->GetText(info.URL, reply);
    // Authorize reads the token from this field once the callback returns, so the dialog's address
    // is overwritten with the one it led to.
    info.URL = caller->GetRedirectLocation();
}

class FaceBookClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadBrackel(); }

    // Graph requests carry the token in their Authorization line only.
    void ExpectTokenOnlyInTheHeader() const {
        // Refused requests are in the list too, so the rule holds for failed calls as well.
        for (const QJsonObject& r : fake_.Peer().Requests()) {
            const QString target = r["target"].toString();
            EXPECT_FALSE(target.contains(QStringLiteral("access_token="))) << target.toStdString();
            // The dialog is opened by the browser before there is a token, so its request is not
            // expected to carry one.
            if (!target.startsWith(QStringLiteral("/dialog/"))) {
                EXPECT_EQ(r["authorization"].toString(), QStringLiteral("Bearer ") + kToken);
            }
        }
    }

    TGraphFake fake_;
};

TEST_F(FaceBookClient, TheDialogGivesTheTokenOnlyWhenSomeoneFollowsIt) {
    ASSERT_GT(fake_.Peer().Port(), 0);
    auto client = Client();
    QString url;
    client->GetLoginURL(url);
    EXPECT_EQ(url, QStringLiteral("https://%1/dialog/oauth?client_id=%2&redirect_uri=%3&response_"
                                  "type=token&scope=user_notes,user_photos,publish_stream,"
                                  "offline_access")
                       .arg(fake_.Peer().Host(), kAppId, kRedirect));
    client->SetOnAuthorize(FollowDialog);
    QString token;
    // Clears the status first, so that what is read afterwards belongs to Authorize.
    client->ResetStatus();
    client->Authorize(token);
    EXPECT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
    EXPECT_EQ(token, kToken);

    // On the first round the variable still holds the token from above, so finding it empty proves
    // that Authorize clears it on failure. Having no callback and having a dialog that ends in an
    // error give the same code 108.
    for (const bool hooked : {false, true}) {
        auto other = Client();
        other->ResetStatus();
        if (hooked)
            other->SetOnAuthorize([](TKibAPIAuthorizationInfoRec& info) {
                // The address comes back with an error in its fragment where the token would be,
                // as when the user declines.
                info.URL = QStringLiteral("https://x.invalid/#error=access_denied");
            });
        other->Authorize(token);
        EXPECT_TRUE(token.isEmpty());
        EXPECT_EQ(StatusOf(*other).ErrorCode, 108);
        EXPECT_FALSE(StatusOf(*other).Success);
    }
}

TEST_F(FaceBookClient, NotesRoundTripWithTheTokenInTheHeader) {
    auto client = Client();
    TKibFBGetUserBlogResultRec user;
    client->GetUserBlog({kToken}, user);
    ASSERT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
    EXPECT_EQ(user.UserId, QStringLiteral("4"));
    EXPECT_EQ(user.UserName, QStringLiteral("Mark"));
    EXPECT_EQ(user.Link, QStringLiteral("https://web.invalid/mark"));

    TKibFBPostInfoRec note;
    note.Subject = QStringLiteral("Hello / there");
    // The slash and the character outside ASCII must survive the form on the way out and the JSON
    // on the way back; the read below expects the same text, markup included.
    note.Message = QStringLiteral("<p>a/b 中</p>");
    TKibFBNewPostResultRec made;
    client->NewNote({{}, kToken, note}, made);
    ASSERT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
    // Fatal, because the read, the edit and the deletion below all use this id.
    ASSERT_FALSE(made.NoteId.isEmpty());
    // The form keeps the token as its first part.
    EXPECT_EQ(fake_.Peer().LastRequest()["fields"].toObject()["access_token"].toString(), kToken);

    TKibFBGetPostResultRec got;
    client->GetNote({made.NoteId, kToken}, got);
    EXPECT_EQ(got.Note.Subject, note.Subject);
    EXPECT_EQ(got.Note.Message, note.Message);
    EXPECT_EQ(got.Note.AuthorName, QStringLiteral("Mark"));
    EXPECT_EQ(
        got.Note.NoteURL,
        QStringLiteral("https://%1/note.php?note_id=%2").arg(fake_.Peer().Host(), made.NoteId));
    // The clock time is compared as the service wrote it, with no shift to the local zone.
    EXPECT_EQ(QDateTimeFromDateTime(got.Note.CreatedTime),
              QDateTime(QDate(2011, 5, 4), QTime(10, 20, 30)));

    note.Subject = QStringLiteral("Edited");
    TKibFBEditPostResultRec edited;
    client->EditNote({{}, made.NoteId, kToken, note}, edited);
    EXPECT_TRUE(edited.Success);
    TKibFBGetRecentPostsResultRec recent;
    client->GetNotes({{}, 5, kToken}, recent);
    // One note after the edit, so the old one was changed in place. Fatal because of the access to
    // element 0 below.
    ASSERT_EQ(recent.Notes.size(), 1);
    EXPECT_EQ(recent.Notes[0].Subject, QStringLiteral("Edited"));
    // The 5 from the request becomes the limit, and the token does not appear in the address.
    EXPECT_EQ(fake_.Peer().LastRequest()["target"], "/me/notes?limit=5");

    TKibFBDeletePostResultRec deleted;
    client->DeleteNote({{}, made.NoteId, kToken}, deleted);
    EXPECT_TRUE(deleted.Success);
    client->GetNote({made.NoteId, kToken}, got);
    EXPECT_FALSE(StatusOf(*client).Success);
    // The class name comes from the type in the service's error object, not from an exception of
    // the client.
    EXPECT_EQ(StatusOf(*client).ErrorClass, QStringLiteral("GraphMethodException"));
    ExpectTokenOnlyInTheHeader();
}

TEST(FaceBookReplies, EachReplyShapeGivesItsStatus) {
    LoadBrackel();
    // Each row is a reply and the status it must lead to. HTTP 200 alone does not mean success: an
    // error text, a bare false and a body that is not JSON all fail with it. An error object
    // supplies its own type and message, and the other failures get one of the client's class
    // names.
    const struct {
        const char* name;
        int status;
        const char* body;
        bool success;
        const char* errorClass;
        const char* message;  // "*" the whole reply
    } cases[] = {
        {"error object", 400,
         R"({"error":{"type":"OAuthException","message":"Session \u0022expired\u0022"}})", false,
         "OAuthException", "Session \"expired\""},
        {"error text", 200, R"({"error":"nope"})", false, "EJebServerError", "*"},
        {"true", 200, "true", true, "", ""},
        {"false", 200, "false", false, "EJebServerError", "false"},
        {"not json", 200, "<html>", false, "EJebJSONError", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is scripted for POST /55, the path that editing note 55 leads to. Each case
        // has its own fake, so no reply is left over for the next.
        TGraphFake fake(QJsonObject{
            {"replies", QJsonObject{{"POST /55", QJsonArray{QJsonObject{{"status", c.status},
                                                                        {"body", c.body}}}}}}});
        auto client = Client();
        TKibFBEditPostResultRec edited;
        client->EditNote({{}, QStringLiteral("55"), kToken, {}}, edited);
        const TVeyExecutionStatusRec status = StatusOf(*client);
        EXPECT_EQ(status.Success, c.success) << Text(status);
        EXPECT_EQ(edited.Success, c.success);
        EXPECT_EQ(status.ErrorClass, QLatin1String(c.errorClass));
        // A null message means that the wording is not checked, as for the JSON parser's error; an
        // empty one means that there must be no text.
        if (c.message) {
            EXPECT_EQ(status.ErrorMessage,
                      *c.message == '*' ? QLatin1String(c.body) : QString::fromUtf8(c.message));
        }
    }
}

TEST(FaceBookUpload, StoresThePhotoAndReadsItsAddress) {
    LoadBrackel();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'j'));
    // Closing writes out the buffered bytes. The upload opens the file by its path, and the fake
    // must see its full 1000 bytes.
    file.close();
    {
        // The block ends the first fake before the scripted one below is started.
        TGraphFake fake;
        auto client = Client();
        TKibFBUploadMediaResultRec uploaded;
        client->UploadPhoto(
            {{}, kToken, QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"), path}, uploaded);
        ASSERT_TRUE(StatusOf(*client).Success) << Text(StatusOf(*client));
        const QList<QJsonObject> requests = fake.Peer().Requests();
        // The upload takes two requests: the first posts the file, the second reads the photo's
        // address. Fatal, because element 0 is read next.
        ASSERT_EQ(requests.size(), 2);
        const QJsonObject fields = requests[0]["fields"].toObject();
        EXPECT_EQ(fields["source"], "p.jpg 1000");
        EXPECT_EQ(fields["submit"], "Upload");
        EXPECT_TRUE(uploaded.URL.startsWith(QStringLiteral("https://photos.invalid/")));
        EXPECT_TRUE(uploaded.URL.endsWith(QStringLiteral("/p.jpg")));
    }
    TGraphFake noId(QJsonObject{
        {"replies",
         QJsonObject{{"POST /me/photos",
                      QJsonArray{QJsonObject{{"body", R"({"message":"\u4e2d full"})"}}}}}}});
    auto client = Client();
    TKibFBUploadMediaResultRec uploaded;
    client->UploadPhoto({{}, kToken, QStringLiteral("p.jpg"), QStringLiteral("image/jpeg"), path},
                        uploaded);
    EXPECT_FALSE(StatusOf(*client).Success);
    EXPECT_EQ(StatusOf(*client).ErrorMessage, QStringLiteral("{\"message\":\"中 full\"}"));
    EXPECT_EQ(noId.Peer().Requests().size(), 1);
}

TEST(FaceBookTime, GraphTimesIgnoreTheZone) {
    EXPECT_EQ(QDateTimeFromDateTime(
                  TKibFaceBookApiClass::ParseGraphTime(QStringLiteral("2011-05-04T10:20:30+0000"))),
              QDateTime(QDate(2011, 5, 4), QTime(10, 20, 30)));
    // Taken before parsing, as the lower bound for the fallback: text that cannot be read gives
    // the current time, not zero. The last sample has the right shape but month 13 and hour 99,
    // and falls back in the same way.
    const TDateTime before = Now();
    for (const char* text : {"", "garbage", "2011-13-40T99:99:99"}) {
        SCOPED_TRACE(text);
        EXPECT_GE(TKibFaceBookApiClass::ParseGraphTime(QLatin1String(text)), before);
    }
}

}  // namespace

namespace {

TEST(FaceBookSetup, NoDialogWithoutWebHostAndApplicationId) {
    // Kept because the empty settings would otherwise stay in force for later tests; they go back
    // before the checks.
    const TKibFaceBookSettings saved = FaceBookSettings();
    SetFaceBookSettings({});
    auto client = Client();
    int asked = 0;
    client->SetOnAuthorize([&](TKibAPIAuthorizationInfoRec&) { ++asked; });
    QString token;
    client->ResetStatus();
    client->Authorize(token);
    SetFaceBookSettings(saved);
    // The configuration is checked before the callback is reached, so the user is not shown a
    // dialog that cannot work.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(StatusOf(*client).ErrorClass, QStringLiteral("EJebConfigError"));
}

}  // namespace
