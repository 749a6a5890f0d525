// A new user writes a note in Di Zira: text with markup characters and a
// Chinese line, a tag, marked important, saved; it is listed under "All
// Notes" and "Important"; published through "Send To" to a Twitter account
// on the loopback service, the service receives the text as typed and the
// note moves to "Published". A private message reaches the service's direct
// messages, not the timeline.

#include "JebNavBar.h"
#include "JourneyHarness.h"
#include "JovMyNotes.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataNoteTag.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameMicroBlogList.h"
#include "KibFrameMicroblogFriendCard.h"
#include "KibFrameNoteList.h"
#include "KibFrameNoteTag.h"
#include "KibFramePhotoReferee.h"
#include "KibFrmNoteEditor.h"
#include "KibLibDlg.h"
#include "KibLibraryGetters.h"
#include "KibRichTextEditor.h"
#include "KibWizardInsertNote.h"
#include "KibWizardSelectRecipient.h"
#include "LannixNoteIntf.h"
#include "LannixPhotoIntf.h"
#include "MicroBlogJourneySupport.h"
#include "fakes/FakeMicroBlogService.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrlQuery>

using namespace journey;

namespace note_journey {

// The service's state at the start: alice, who is signed in, and bob, each on the other's side as
// friend and follower. The private message needs bob as a user of the service, not just as a
// stored friend.
QJsonObject Script() {
    return QJsonObject{
        {"service", 1},
        {"oauth", SignedInOAuth("alice", "at0", "ats0")},
        {"users", QJsonArray{ScriptUser("alice", "Alice"), ScriptUser("bob", "Bob")}},
        {"friends", QJsonObject{{"alice", QJsonArray{"bob"}}}},
        {"followers", QJsonObject{{"alice", QJsonArray{"bob"}}}}};
}

// The account as the account wizard leaves it after the sign-in, and its
// friend bob as the friends' download stores him.
int32_t StoreTwitterAccount(const QString& name = QStringLiteral("My Twitter")) {
    const int32_t account = StoreAliceAccount(name);
    // The recipient window can offer bob only if he is stored with the account, so he is saved
    // here and not left to a download.
    TVeyMicroBlogPostUserRec bob;
    bob.UserId = QStringLiteral("bob");
    bob.UserName = QStringLiteral("bob");
    bob.DisplayName = QStringLiteral("Bob");
    EXPECT_GT(dmMicroBlogAccount()->SaveFriend(account, bob, 1), 0);
    return account;
}

// The journeys below publish to every account "Send To" lists: an account
// of another journey goes again when that journey ends.
struct TForgetAccount {
    // With the id at zero the destructor does nothing.
    int32_t Id = 0;
    ~TForgetAccount() {
        QString error;
        // The data module is checked as well, since the destructor also runs when a test breaks
        // off. An error while deleting is dropped on purpose: at this point it should not change
        // the test's result.
        if (Id > 0 && dmMicroBlogAccount())
            (void)dmMicroBlogAccount()->DeleteAccount(Id, error);
    }
};

// The form fields of the requests to a path, decoded.
QList<QUrlQuery> Posted(const TFakeMicroBlogService& fake, const QString& path) {
    // Goes by path alone, in the order the requests came in. An empty list means nothing has
    // arrived yet, which the waits below poll for.
    QList<QUrlQuery> bodies;
    for (const QJsonObject& r : fake.Requests())
        if (r.value("path").toString() == path)
            bodies.append(QUrlQuery(r.value("body").toString()));
    return bodies;
}

// Takes the value still encoded, turns + into a space and decodes the percent signs last. The
// order matters: "a%2Bb+c" becomes "a%2Bb c" and then "a+b c", whereas decoding first would turn
// the typed plus into a space as well. A key that is missing gives an empty string.
QString FormValue(const QUrlQuery& form, const char* key) {
    return QUrl::fromPercentEncoding(
        form.queryItemValue(QLatin1String(key), QUrl::FullyEncoded).replace(u'+', u' ').toUtf8());
}

TfrmKibMain* Window() {
    return static_cast<TfrmKibMain*>(MainWindow());
}

TJovNoteTagViewController* TagView() {
    return static_cast<TJovNoteTagViewController*>(Window()->NoteView(1));
}

// The contents the note list shows under the tag.
QStringList ListedUnder(int type, const QString& name) {
    // Really selects the tag in the main window, so each call changes what the window shows. It is
    // also called inside waits, where every round selects the tag anew and reads the list again.
    // Type and name belong together and have to be given as a pair.
    TagView()->SelectTag(type, name);
    TagView()->ApplySelection();
    QStringList shown;
    QTableView* grid = TJovCustomNoteViewController::NoteListFrame()->cxgdbtvNotes();
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown.append(grid->model()->index(row, 0).data().toString());
    return shown;
}

// Types into an empty box. In a note editor a text of several lines needs the mode in which Return
// breaks the line, so that mode has to be switched on first.
void TypeInto(QPlainTextEdit* box, const QString& text) {
    box->setFocus();
    for (const QString& line : text.split(u'\n')) {
        // An empty document already counts one character, its closing paragraph mark, so more than
        // one means there is text. Return is thus pressed before the second line and later ones
        // but not before the first. A text that began with an empty line would lose that line.
        if (box->document()->characterCount() > 1)
            QTest::keyClick(box, Qt::Key_Return);
        // Characters beyond ASCII arrive as text, as an input method sends them.
        for (const QChar c : line) {
            // One event is sent per QChar, so a character outside the basic plane would arrive as
            // two halves. sendEvent delivers at once, which is why the events can live on the
            // stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
            QApplication::sendEvent(box, &release);
        }
    }
}

// The fixture of the note journeys. It gives them a way to open a fresh editor and closes the
// editors after each test.
class NoteModuleJourney : public TJourneyTest {
protected:
    // A new note's editor, opened from the module's ribbon.
    static void OpenNewNote(TfrmKibNoteEditor*& editor) {
        // The editor goes out through a reference because ASSERT needs a function that returns
        // void. A failed ASSERT leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
        Window()->Action(QStringLiteral("dxblbNewNote"))->trigger();
        editor = OpenNoteEditor();
        ASSERT_NE(editor, nullptr);
    }
    // Runs after a failed ASSERT too, so an editor that a broken test left open does not stay for
    // the next one.
    void TearDown() override { CloseNoteEditors(); }
};

// Publishes one note as a status and then sends a second one as a private message from the same
// account. The second half relies on the first: the count of statuses has to stay at one.
TEST_F(NoteModuleJourney, ANewUserWritesANoteAndPublishesItToTwitter) {
    TFakeMicroBlogService fake(Script());
    ASSERT_NO_FATAL_FAILURE(ServeQuissetFrom(fake));
    const int32_t account = StoreTwitterAccount();
    ASSERT_GT(account, 0);

    // Di Zira's tab reads "My Microblog".
    ASSERT_TRUE(ShowRibbonTab(QStringLiteral("My Microblog")));
    ASSERT_EQ(Window()->GetActiveModule(), kModuleNote);
    Window()->NavBar(kModuleNote)->SetActiveGroup(1);
    ASSERT_TRUE(TagView()->Active());
    Shot(QStringLiteral("notes-1-di-zira"));

    QAction* newNote = Window()->Action(QStringLiteral("dxblbNewNote"));
    ASSERT_TRUE(newNote->isEnabled());
    newNote->trigger();
    TfrmKibNoteEditor* editor = OpenNoteEditor();
    ASSERT_NE(editor, nullptr);
    // Line breaks are typed with "[Ctrl + Enter] to publish".
    editor->Item("dxblbPressEnterPublish")->trigger();
    ASSERT_EQ(editor->PressEnterMode(), 1);
    // Ampersand, tags, a line break and Chinese each go wrong in their own way when text is
    // escaped too little or twice. The same string is compared in the editor, in the lists and in
    // the request received.
    const QString text = QStringLiteral("Tea & cake <b>at four</b>\n今天的茶很好喝");
    TypeInto(editor->cxmmContent(), text);
    ASSERT_EQ(editor->cxmmContent()->toPlainText(), text);
    Type(editor->cxtedNoteTag(), QStringLiteral("Journey"));
    Click(Find<QPushButton>(QStringLiteral("cxbtnAddNoteTag"), editor));
    editor->Item("dxblbMarkAsImportant")->trigger();
    Shot(QStringLiteral("notes-2-editor"), editor);
    editor->Item("acSave")->trigger();
    const int32_t noteId = editor->Note().NoteId;
    ASSERT_GT(noteId, 0) << MessagesShown().join(u'|').toStdString();
    // One tag, although the note is also marked important: the mark is not counted among the
    // note's tags.
    ASSERT_EQ(editor->Note().Tags.size(), 1);

    // Checked before publishing, so that finding the note under Published later can only be the
    // work of the publish command.
    EXPECT_FALSE(ListedUnder(7, QStringLiteral("Published")).contains(text));
    EXPECT_TRUE(ListedUnder(kNoteUserTagType, QStringLiteral("Journey")).contains(text));
    EXPECT_TRUE(ListedUnder(10, QStringLiteral("All Notes")).contains(text));
    EXPECT_TRUE(ListedUnder(1, QStringLiteral("Important")).contains(text));
    Shot(QStringLiteral("notes-3-listed"), Window());

    bool shared = false;
    // The answer has to be in place before acPublish is triggered, because the window it waits for
    // is modal and holds up the code that opened it. The lambda works on local variables by
    // reference, so they are declared first.
    TModalAnswer sendTo(Named(QStringLiteral("frmKibWizardSelectRecipient")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardSelectRecipient&>(w);
        EXPECT_EQ(wizard.acNext()->text(), QStringLiteral("&Share"));
        // Other journeys of this process may have left accounts of theirs.
        wizard.AccountList()->SelectAccounts({{account, NoDateTime}});
        Shot(QStringLiteral("notes-4-send-to"), &w);
        // Set before the last trigger, which ends the window's work.
        shared = true;
        wizard.acNext()->trigger();
    });
    editor->Item("acPublish")->trigger();
    ASSERT_TRUE(WaitFor([&] { return sendTo.Answered(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(shared);
    ASSERT_TRUE(WaitFor([&] { return !Posted(fake, "/1/statuses/update.xml").isEmpty(); },
                        std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    const QList<QUrlQuery> updates = Posted(fake, "/1/statuses/update.xml");
    // Exactly one status, so a note sent twice fails here as well.
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(FormValue(updates[0], "status"), text);
    for (const QJsonObject& r : fake.Requests()) {
        if (r.value("path").toString() == "/1/statuses/update.xml") {
            // The service records its own verdict on the request's OAuth signature; "ok" is the
            // one accepted.
            EXPECT_EQ(r.value("oauth").toObject().value("oauthlib").toString(), "ok");
        }
    }
    // The number of failed targets counts once publishing has ended, so the wait comes before the
    // check.
    ASSERT_TRUE(WaitFor([&] { return !editor->Publishing(); }, std::chrono::seconds(60)));
    EXPECT_EQ(editor->FailedTargets(), 0);
    Shot(QStringLiteral("notes-5-published"), editor);
    // The note may change lists a little after publishing has ended, so the list is read again and
    // again for up to twenty seconds.
    ASSERT_TRUE(WaitFor([&] { return ListedUnder(7, QStringLiteral("Published")).contains(text); },
                        std::chrono::seconds(20)));
    EXPECT_FALSE(ListedUnder(5, QStringLiteral("Not yet Published")).contains(text));
    ASSERT_TRUE(ListedUnder(7, QStringLiteral("Published")).contains(text));
    Shot(QStringLiteral("notes-6-published-list"), Window());

    // A private message to bob: a direct message, not a status.
    newNote->trigger();
    // The first editor is still open, so the new one is found as the visible note editor that is
    // not the first.
    TfrmKibNoteEditor* message = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* e = dynamic_cast<TfrmKibNoteEditor*>(w);
                    e && e->isVisible() && e != editor)
                    message = e;
            return message != nullptr;
        },
        std::chrono::seconds(10)));
    message->Item("dxblbPrivateMessageMode")->trigger();
    ASSERT_EQ(message->Mode(), 3);
    const QString secret = QStringLiteral("Only for you, bob & co");
    TypeInto(message->cxmmContent(), secret);
    bool picked = false;
    TModalAnswer recipient(Named(QStringLiteral("frmKibWizardSelectRecipient")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardSelectRecipient&>(w);
        // The account is chosen on the first page and the person on the second, so Next has to
        // come between them. "bo" is just the beginning of bob's name, which makes the friend card
        // search.
        wizard.AccountList()->FocusAccount(account);
        wizard.acNext()->trigger();
        Type(wizard.cxtedTargetUser(), QStringLiteral("bo"));
        picked = wizard.FriendCard()->HasUsers();
        Shot(QStringLiteral("notes-7-recipient"), &w);
        // If nobody is offered, the window is closed all the same, or its modal loop would hold
        // the test up. The ASSERT on picked then reports the reason.
        if (picked)
            wizard.acNext()->trigger();
        else
            w.close();
    });
    message->Item("acPublish")->trigger();
    ASSERT_TRUE(WaitFor([&] { return recipient.Answered(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(picked) << "bob was not offered";
    ASSERT_TRUE(WaitFor([&] { return !Posted(fake, "/1/direct_messages/new.xml").isEmpty(); },
                        std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    const QList<QUrlQuery> direct = Posted(fake, "/1/direct_messages/new.xml");
    ASSERT_EQ(direct.size(), 1);
    EXPECT_EQ(FormValue(direct[0], "text"), secret);
    // Still the one status from the first half: the private text did not reach the timeline. The
    // service's own store then shows whom the message went to.
    EXPECT_EQ(Posted(fake, "/1/statuses/update.xml").size(), 1);
    const QJsonArray messages = fake.State().value("messages").toArray();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().toObject().value("recipient").toString(), "bob");
}

// A photo of the library, as adding photos leaves it: a small PNG.
int32_t StorePhoto(const QString& name, QByteArray& bytes) {
    // Draws a green square and encodes it into the caller's array, so that the test can later
    // compare the upload's size with it. A return of 0 means the photo was not stored, whether the
    // library was missing or refused it.
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    IPtr<IVeyDBTaskPhoto> photos;
    LannixRoot()->GetPhoto(photos.put());
    if (!photos)
        return 0;
    TJovPhotoInfoRec info;
    info.Name = name;
    info.Format = QStringLiteral("png");
    info.Photo = bytes;
    // The picture is small enough to serve as its own thumbnail.
    info.Thumbnail = bytes;
    // The hash is the SHA-1 of the encoded bytes, written as hexadecimal digits in capitals.
    info.Hash = QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
    TJovExecResultRec result;
    uint8_t flag = 0;
    photos->SavePhoto(1, info, result, 0, flag);
    EXPECT_EQ(result.Result, 0) << result.Error.ErrorMessage.toStdString();
    // The record is filled in by SavePhoto, so its id has a meaning only after a result of 0.
    return result.Result == 0 ? info.PhotoId : 0;
}

// A note with a photo goes out through the service's upload: the text and
// the picture as the photo library keeps it, one request; the stored note
// keeps its photo.
TEST_F(NoteModuleJourney, ANoteWithAPhotoIsPublishedThroughTheUpload) {
    TFakeMicroBlogService fake(Script());
    ASSERT_NO_FATAL_FAILURE(ServeQuissetFrom(fake));
    // An account of its own: every run of the service numbers its statuses
    // from the same id, which the other journey's account has stored.
    const int32_t account = StoreTwitterAccount(QStringLiteral("Photo Twitter"));
    ASSERT_GT(account, 0);
    const TForgetAccount forget{account};
    QByteArray picture;
    const int32_t photo = StorePhoto(QStringLiteral("Green cup"), picture);
    ASSERT_GT(photo, 0);

    TfrmKibNoteEditor* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenNewNote(editor));
    ASSERT_NE(editor->Pictures(), nullptr) << "the editor has no photo pane";
    TframPhotoReferee* pane = nullptr;
    for (QWidget* w : editor->findChildren<QWidget*>())
        if (auto* referee = dynamic_cast<TframPhotoReferee*>(w))
            pane = referee;
    ASSERT_NE(pane, nullptr);
    // Add opens the insert-photo window; the photo goes in as that window
    // hands it over.
    EXPECT_TRUE(editor->Item("dxbbAddPhotoReferee")->isVisible());
    // The link names the photo by id and type alone. The title "Green cup" on the card below must
    // therefore have been looked up in the library.
    TKibResourceInfoRec link;
    link.RefereeId = photo;
    link.RefereeType = 3;
    pane->AddResource(link);
    ASSERT_EQ(pane->Cards()->model()->rowCount(), 1);
    EXPECT_EQ(pane->Cards()->model()->index(0, 0).data().toString(), QLatin1String("Green cup"));
    const QString text = QStringLiteral("Green tea & <i>cups</i> 绿茶");
    TypeInto(editor->cxmmContent(), text);
    Shot(QStringLiteral("notes-8-photo-note"), editor);
    editor->Item("acSave")->trigger();
    const int32_t noteId = editor->Note().NoteId;
    ASSERT_GT(noteId, 0) << MessagesShown().join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(PublishNoteTo(*editor, account));
    const QString upload = QStringLiteral("/1/statuses/update_with_media.xml");
    // Waits for the upload's path, not for the plain status, since a note with a photo takes the
    // other way into the service.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QJsonObject& r : fake.Requests())
                if (r.value("path").toString() == upload)
                    return true;
            return false;
        },
        std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return !editor->Publishing(); }, std::chrono::seconds(60)));
    EXPECT_EQ(editor->FailedTargets(), 0);
    Shot(QStringLiteral("notes-9-photo-published"), editor);

    // One upload, signed, with the text part and the picture's bytes; no
    // plain status for this note.
    QList<QJsonObject> uploads;
    for (const QJsonObject& r : fake.Requests())
        if (r.value("path").toString() == upload)
            uploads.append(r);
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].value("role").toString(), "upload");
    EXPECT_EQ(uploads[0].value("method").toString(), "POST");
    EXPECT_EQ(uploads[0].value("oauth").toObject().value("oauthlib").toString(), "ok");
    QString status;
    QJsonObject media;
    // The request's body comes in several parts. The text is known by its name, the picture by
    // having a file name; if either is missing, its variable stays empty and the checks after the
    // loop fail.
    for (const QJsonValue& part : uploads[0].value("parts").toArray()) {
        const QJsonObject p = part.toObject();
        if (p.value("name").toString() == "status")
            status = p.value("text").toString();
        else if (!p.value("filename").toString().isEmpty())
            media = p;
    }
    EXPECT_EQ(status, text);
    EXPECT_EQ(media.value("name").toString(), "media[]");
    EXPECT_TRUE(media.value("filename").toString().endsWith(QLatin1String(".png")))
        << media.value("filename").toString().toStdString();
    EXPECT_EQ(media.value("content_type").toString(), "image/png");
    // The size must equal that of the PNG put into the library, so a picture scaled or encoded
    // again on the way would as a rule show here.
    EXPECT_EQ(media.value("size").toInt(), picture.size());
    EXPECT_TRUE(Posted(fake, "/1/statuses/update.xml").isEmpty());

    // Reads the note back from the store and not from the open editor, which would show the photo
    // even if saving had lost it.
    IPtr<ILannixNote> notes;
    LannixRoot()->GetNote(notes.put());
    TJovNoteInfoArray stored;
    ASSERT_TRUE(notes && notes->GetNote(noteId, stored));
    ASSERT_EQ(stored.first().Pictures.size(), 1);
    EXPECT_EQ(stored.first().Pictures.first().RefereeId, photo);
}

// A note over the service's 140 characters goes as a picture of its text
// when the user says so: one upload whose status is the text's beginning
// with "..." and whose picture is a PNG laid out from the whole text.
TEST_F(NoteModuleJourney, ALongNoteIsPublishedAsAPictureOfItsText) {
    TFakeMicroBlogService fake(Script());
    ASSERT_NO_FATAL_FAILURE(ServeQuissetFrom(fake));
    const int32_t account = StoreTwitterAccount(QStringLiteral("Long Twitter"));
    ASSERT_GT(account, 0);
    const TForgetAccount forget{account};

    TfrmKibNoteEditor* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenNewNote(editor));
    QString text;
    // Grows the text past the limit of 140. A piece with a one-digit number has 27 characters, so
    // five give 135 and the loop adds a sixth for 162; trimming the last space leaves 161.
    for (int i = 1; text.size() <= 150; ++i)
        text += QStringLiteral("Cup %1 of 龙井 & <b>more</b>. ").arg(i);
    text = text.trimmed();
    // Set in one go and not typed, as this test is about the length. The counter has to announce
    // the picture before anything is sent.
    editor->cxmmContent()->setPlainText(text);
    EXPECT_TRUE(editor->CharacterCount()->text().endsWith(QStringLiteral("[Text to Image]")))
        << editor->CharacterCount()->text().toStdString();
    editor->Item("acSave")->trigger();
    ASSERT_GT(editor->Note().NoteId, 0) << MessagesShown().join(u'|').toStdString();
    Shot(QStringLiteral("notes-15-long-note"), editor);

    // The question comes up while publishing, so the answer is prepared beforehand. It is tied to
    // a piece of the message's wording and is withdrawn at the end of the test.
    SetMessageAnswers({{QStringLiteral("publish your message as an image"), IDYES}});
    ASSERT_NO_FATAL_FAILURE(PublishNoteTo(*editor, account));
    ASSERT_TRUE(WaitFor([&] { return !editor->Publishing(); }, std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    EXPECT_EQ(editor->FailedTargets(), 0) << MessagesShown().join(u'|').toStdString();
    EXPECT_TRUE(MessagesShown().join(u'|').contains(
        QStringLiteral("\"Long Twitter\" account only supports up to 140 characters.")));

    const QString upload = QStringLiteral("/1/statuses/update_with_media.xml");
    QList<QJsonObject> uploads;
    for (const QJsonObject& r : fake.Requests())
        if (r.value("path").toString() == upload)
            uploads.append(r);
    ASSERT_EQ(uploads.size(), 1) << "no upload of the text's picture";
    EXPECT_EQ(uploads[0].value("oauth").toObject().value("oauthlib").toString(), "ok");
    QString status;
    QJsonObject media;
    for (const QJsonValue& part : uploads[0].value("parts").toArray()) {
        const QJsonObject p = part.toObject();
        if (p.value("name").toString() == "status")
            status = p.value("text").toString();
        else if (!p.value("filename").toString().isEmpty())
            media = p;
    }
    // The limit holds for the status with its dots, which leaves at most 137 characters of the
    // note. With the three dots cut off, the rest has to be the note's own beginning.
    EXPECT_LE(status.size(), 140);
    EXPECT_TRUE(status.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(text.startsWith(status.chopped(3))) << status.toStdString();
    EXPECT_EQ(media.value("content_type").toString(), "image/png");
    // The size of the drawn picture is not known in advance, so a lower bound stands in for an
    // exact value.
    EXPECT_GT(media.value("size").toInt(), 1000);
    EXPECT_TRUE(Posted(fake, "/1/statuses/update.xml").isEmpty());
    Shot(QStringLiteral("notes-16-long-note-published"), editor);
    SetMessageAnswers({});
}

// A stored note under a tag goes into an article through the editor's Note
// command: the tag is chosen in the insert window's tree, the note in its
// list, and "&Insert" puts its text into the body.
TEST_F(NoteModuleJourney, ANoteIsInsertedIntoAnArticleFromItsTag) {
    ASSERT_TRUE(JovMyNotes() && dmNoteTag());
    // The note is saved through the data layer, without an editor or a service. The tag module is
    // reloaded afterwards, so that it takes in the new tag "Recipes" before the insert window
    // shows its tree.
    TJovNoteInfoRec note;
    note.Content = QStringLiteral("Steep green tea for two minutes & no more");
    note.OwnNote = true;
    note.Tags = {{QStringLiteral("Recipes"), 15}};
    QString error;
    ASSERT_TRUE(JovMyNotes()->SaveNote(note, error)) << error.toStdString();
    dmNoteTag()->Reload();

    TfrmKibRichTextEditor* window =
        WriteEntry(QStringLiteral("Tea notes"), QStringLiteral("From my notes:"));
    ASSERT_NE(window, nullptr);
    // Closes the article editors on every way out of the test, including a failed ASSERT.
    struct TClose {
        ~TClose() { CloseEditors(); }
    } close;
    QAction* command = window->Action(QStringLiteral("acNote"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isVisible()) << "the Note command is hidden";

    bool chosen = false;
    // On a failure the handler rejects the window itself, so that the modal command returns.
    // chosen stays false in that case and stops the test below.
    TModalAnswer insert(Named(QStringLiteral("frmKibWizardInsertNote")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardInsertNote&>(w);
        EXPECT_TRUE(wizard.MicroBlogButton()->isEnabled());
        TframNoteTag* tags = nullptr;
        for (QWidget* child : w.findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<TframNoteTag*>(child))
                tags = frame;
        if (!tags) {
            ADD_FAILURE() << "the insert window has no tag tree";
            static_cast<QDialog&>(w).reject();
            return;
        }
        // As the user clicks them: a group node opens, the tag lists its note.
        QTreeView* tree = tags->cxdbtlTagView();
        // Looks for the exact name from the first row downwards, through the children as well,
        // since a tag lies beneath its group. Making the row current stands in for the click;
        // false means there is no such row.
        const auto click = [tree](const QString& name) {
            const QModelIndexList found =
                tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                     Qt::MatchExactly | Qt::MatchRecursive);
            if (!found.isEmpty())
                tree->setCurrentIndex(found.first());
            return !found.isEmpty();
        };
        EXPECT_TRUE(click(QStringLiteral("My Tags")));
        // The button tells what is selected: a group can be opened, a tag's note can be inserted.
        // The two texts are checked around the second click to see the change.
        EXPECT_EQ(wizard.acNext()->text(), QStringLiteral("&Open"));
        EXPECT_TRUE(wizard.acNext()->isEnabled());
        EXPECT_TRUE(click(QStringLiteral("Recipes")));
        EXPECT_EQ(wizard.DropDown()->text(), QStringLiteral("Recipes"));
        EXPECT_EQ(wizard.acNext()->text(), QStringLiteral("&Insert"));
        auto* list = Find<QTableView>(QStringLiteral("cxgdbtvInsertNotes"), &w);
        // A missing list and a missing note both end up as -1 and share one way out.
        const int row = list ? FindRow(list, note.Content) : -1;
        if (row < 0) {
            ADD_FAILURE() << "the note is not listed under its tag";
            static_cast<QDialog&>(w).reject();
            return;
        }
        SelectRow(list, row);
        Shot(QStringLiteral("notes-10-insert-note"), &w);
        chosen = true;
        wizard.acNext()->trigger();
    });
    command->trigger();
    ASSERT_TRUE(WaitFor([&] { return insert.Answered(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(WaitFor([&] { return Body(*window)->toPlainText().contains(note.Content); },
                        std::chrono::seconds(10)))
        << Body(*window)->toPlainText().toStdString();
    // The article's first words are still in front, so the note was added to the body and did not
    // replace it.
    EXPECT_TRUE(Body(*window)->toPlainText().startsWith(QStringLiteral("From my notes:")));
    Shot(QStringLiteral("notes-11-inserted"), window);
}

// A note published to an account is found again under that account's
// Latest in the insert window's micro-blog lists: the message chosen there
// goes into the article's body.
TEST_F(NoteModuleJourney, APublishedNoteIsInsertedIntoAnArticleFromItsAccountsLatest) {
    TFakeMicroBlogService fake(Script());
    ASSERT_NO_FATAL_FAILURE(ServeQuissetFrom(fake));
    // An account of its own: the service numbers its statuses alike on every
    // run, and the other journeys' accounts keep theirs.
    const int32_t account = StoreTwitterAccount(QStringLiteral("Insert Twitter"));
    ASSERT_GT(account, 0);
    const TForgetAccount forget{account};

    TfrmKibNoteEditor* editor = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenNewNote(editor));
    const QString text = QStringLiteral("Oolong & <u>jasmine</u> tonight 乌龙茶");
    TypeInto(editor->cxmmContent(), text);
    editor->Item("acSave")->trigger();
    const int32_t noteId = editor->Note().NoteId;
    ASSERT_GT(noteId, 0) << MessagesShown().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(PublishNoteTo(*editor, account));
    ASSERT_TRUE(WaitFor([&] { return !editor->Publishing(); }, std::chrono::seconds(60)))
        << MessagesShown().join(u'|').toStdString();
    ASSERT_EQ(editor->FailedTargets(), 0) << MessagesShown().join(u'|').toStdString();
    // Latest is filled from stored statuses, so the test waits until exactly one row links this
    // note to this account. Opening the insert window earlier could find the list still empty.
    ASSERT_TRUE(WaitFor(
        [&] {
            return StoreScalar(QStringLiteral("select count(*) from JEB_VKD_MICRO_BLOG_POST "
                                              "where CVKDMBP_CVKDN_ID = %1 and "
                                              "CVKDMBP_CVKDMBA_ID = %2")
                                   .arg(noteId)
                                   .arg(account)) == QLatin1String("1");
        },
        std::chrono::seconds(20)))
        << "the published status was not stored";
    const QList<QUrlQuery> updates = Posted(fake, "/1/statuses/update.xml");
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(FormValue(updates[0], "status"), text);
    // The note editor has done its part; from here on the text has to come from the stored status.
    editor->CloseByProgram();

    TfrmKibRichTextEditor* window =
        WriteEntry(QStringLiteral("Evening tea"), QStringLiteral("As I posted:"));
    ASSERT_NE(window, nullptr);
    struct TClose {
        ~TClose() { CloseEditors(); }
    } close;
    QAction* command = window->Action(QStringLiteral("acNote"));
    ASSERT_NE(command, nullptr);

    bool chosen = false;
    TModalAnswer insert(Named(QStringLiteral("frmKibWizardInsertNote")), [&](QWidget& w) {
        auto& wizard = static_cast<TfrmKibWizardInsertNote&>(w);
        // Records the failure and rejects the window. It returns nothing, so the handler can
        // report and leave in one statement with "return give_up(...)".
        const auto give_up = [&](const char* why) {
            ADD_FAILURE() << why;
            static_cast<QDialog&>(w).reject();
        };
        if (!wizard.MicroBlogButton()->isEnabled())
            return give_up("\"From Microblog\" is disabled");
        // Back to the sources, "From Microblog", Next.
        wizard.acBack()->trigger();
        Click(wizard.MicroBlogButton());
        Shot(QStringLiteral("notes-12-insert-source"), &w);
        wizard.acNext()->trigger();
        EXPECT_EQ(wizard.Source(), TfrmKibWizardInsertNote::FromMicroBlog);
        TframMicroBlogList* lists = nullptr;
        for (QWidget* child : w.findChildren<QWidget*>())
            if (auto* frame = dynamic_cast<TframMicroBlogList*>(child))
                lists = frame;
        if (!lists)
            return give_up("the insert window has no micro-blog lists");
        // The account row opens; its Latest lists the published message.
        if (!lists->LocateKind(account, kMicroBlogAccountListType))
            return give_up("the account is not listed");
        EXPECT_EQ(wizard.acNext()->text(), QStringLiteral("&Open"));
        if (!lists->LocateKind(account, kMicroBlogLatestListType))
            return give_up("the account has no Latest");
        // Only the beginning is compared, so the text may go on after "Latest".
        EXPECT_TRUE(wizard.DropDown()->text().startsWith(QStringLiteral("Latest")))
            << wizard.DropDown()->text().toStdString();
        EXPECT_EQ(wizard.acNext()->text(), QStringLiteral("&Insert"));
        auto* messages = Find<QTableView>(QStringLiteral("cxgdbtvInsertMessages"), &w);
        const int row = messages ? FindRow(messages, text) : -1;
        if (row < 0)
            return give_up("the published message is not listed under Latest");
        EXPECT_TRUE(messages->isVisible());
        // The second column shows the writer's display name, here the one that Script gives to
        // alice.
        EXPECT_EQ(messages->model()->index(row, 1).data().toString(), QStringLiteral("Alice"));
        SelectRow(messages, row);
        EXPECT_TRUE(wizard.acNext()->isEnabled());
        Shot(QStringLiteral("notes-13-insert-from-latest"), &w);
        // Set before Next is triggered, since that finishes the window.
        chosen = true;
        wizard.acNext()->trigger();
    });
    command->trigger();
    ASSERT_TRUE(WaitFor([&] { return insert.Answered(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(WaitFor([&] { return Body(*window)->toPlainText().contains(text); },
                        std::chrono::seconds(10)))
        << Body(*window)->toPlainText().toStdString();
    EXPECT_TRUE(Body(*window)->toPlainText().startsWith(QStringLiteral("As I posted:")));
    Shot(QStringLiteral("notes-14-inserted-from-latest"), window);
}

}  // namespace note_journey
