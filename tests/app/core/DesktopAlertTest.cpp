/*
 * Checks desktop alerts from the text they show to what a click on them does. BuildAlertContent
 * turns an alert record into header, message, picture, colours and display time; TdmDesktopAlert
 * shows a window for the record, returns an id for it and stacks the windows. Clicks end in the
 * module's Actions callbacks, which the tests replace to record what would be opened. Closed
 * windows go through deferred deletes, so the tests deliver those before they count alerts or look
 * one up.
 */
#include "JovDesktopAlert.h"
#include "JovDesktopAlertWindow.h"
#include "KibWizardAlertDetails.h"

#include "Exception.h"
#include "MessageWindow.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Fills a record around one fixed blog post, so the expected texts below can be written out in
// full. With no message given, a failed post shows "Unhandled Error" instead.
TJovAlertInfoRec Post(uint8_t kind, bool success, const QString& message = QString()) {
    TJovAlertInfoRec info;
    info.AlertKind = kind;
    info.Status.Success = success;
    info.Status.Message = message;
    info.BlogItem.EntryTitle = QStringLiteral("Spring");
    info.BlogItem.BlogName = QStringLiteral("Diary");
    info.BlogItem.Link = QStringLiteral("https://blog.example/spring");
    return info;
}

// Deferred deletes normally wait until control returns to the event loop, which a test body never
// does by itself. Sending them by hand makes closed windows disappear at a known point.
void DeliverDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sends the release straight to the label, with no press before it. sendEvent is synchronous, so
// the label's handler has finished when this returns, even if it ran a modal window.
void ClickMessage(TJovDesktopAlertWindow* alert) {
    QLabel* label = alert->MessageLabel();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(label, &release);
}

}  // namespace

TEST(DesktopAlertContent, KindsFillTheirTexts) {
    struct Case {
        const char* name;
        TJovAlertInfoRec info;
        QString header;
        QString message;
        int pictureIndex;
        int height;
        int displayMs;
    };
    TJovAlertInfoRec photo;
    photo.AlertKind = 5;
    photo.Status.Success = false;
    photo.Status.Message = QStringLiteral("Quota");
    photo.Photo.PhotoName = QStringLiteral("Lake");
    photo.Photo.AlbumName = QStringLiteral("Trips");
    TJovAlertInfoRec cancelled = Post(0, false, QStringLiteral("Stopped"));
    // The same kind as the plain failed post, but Code 4 changes the picture from 25 to 107 while
    // the text keeps its layout.
    cancelled.Status.Code = 4;
    TJovAlertInfoRec follower;
    follower.AlertKind = 12;
    follower.Friend.FriendKind = 3;
    // AccountName is the account being followed and FriendName the one who follows, so "ann" comes
    // before "me" in the message.
    follower.Friend.AccountName = QStringLiteral("me");
    follower.Friend.FriendName = QStringLiteral("ann");
    TJovAlertInfoRec comments;
    comments.AlertKind = 18;
    // The fifth value, 7, becomes the number in the header. The names come out in the other order,
    // the blog before the account.
    comments.CommentCount = {1, QStringLiteral("acc"), 2, QStringLiteral("blog"), 7, 2};
    TJovAlertInfoRec batch;
    batch.AlertKind = 25;
    // The second value, 3, is the number that the message reports.
    batch.ScheduledBatch = {1, 3};
    // Kinds 0 and 5 end a failure text with the "[Click for details]" line and show for 3000 ms.
    // Kind 26 is a failure too, but leaves that line out and stays for 10000 ms.
    const Case cases[] = {
        {"post published", Post(0, true), "Post Publishing",
         "Entry Title: Spring\r\nWeb Diary Name: Diary\r\nStatus: Successful", 79, 80, 3000},
        {"post failed without message", Post(0, false), "Post Publishing",
         "Entry Title: Spring\r\nWeb Diary Name: Diary\r\nStatus: Failed\r\n"
         "Message: Unhandled Error\r\n\r\n[Click for details]",
         25, 100, 3000},
        {"post cancelled", cancelled, "Post Publishing",
         "Entry Title: Spring\r\nWeb Diary Name: Diary\r\nStatus: Failed\r\n"
         "Message: Stopped\r\n\r\n[Click for details]",
         107, 100, 3000},
        {"photo deletion failed", photo, "Photo Deletion",
         "Photo Name: Lake\r\nAlbum Name: Trips\r\nStatus: Failed\r\n"
         "Message: Quota\r\n\r\n[Click for details]",
         26, 100, 3000},
        {"new follower", follower, "Your Follower", "\"ann\" just started following \"me\"!", 0, -1,
         10000},
        {"pending comments", comments, "7 New Pending Comments",
         "Web Diary Name: blog\r\nAccount Name: acc", 11, 80, 10000},
        {"micro-blog batch", batch, "Microblog Scheduled Task",
         "3 microblog publishing scheduled successfully.", 13, -1, 10000},
        {"publish failure with address", Post(26, false), "Post Publishing",
         "Entry Title: Spring\r\nWeb Diary Name: Diary\r\nStatus: Failed\r\n"
         "Message: Unhandled Error",
         19, 100, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TJovAlertContent content = BuildAlertContent(c.info);
        EXPECT_EQ(content.Header, c.header);
        EXPECT_EQ(content.Message, c.message);
        EXPECT_EQ(content.PictureIndex, c.pictureIndex);
        EXPECT_EQ(content.PresetHeight, c.height);
        EXPECT_EQ(content.DisplayMs, c.displayMs);
    }
}

TEST(DesktopAlertContent, ColoursAndServiceAlerts) {
    EXPECT_EQ(BuildAlertContent(Post(0, true)).ColorFrom, 0xF8EBE1u);
    TJovAlertInfoRec yellow = Post(0, false);
    // Both alerts checked next are failures, yet the one with Code 100 ends in a different colour
    // from the kind 1 failure, which sets no code here.
    yellow.Status.Code = 100;
    EXPECT_EQ(BuildAlertContent(yellow).ColorTo, 0xA8FFFFu);
    EXPECT_EQ(BuildAlertContent(Post(1, false)).ColorTo, 0x7C4BFCu);

    TJovAlertInfoRec own;
    own.AlertKind = 14;
    // OwnAlert 1 selects a fixed header and a plain white background, since both ends of the
    // gradient are equal.
    own.ServiceAlert.OwnAlert = 1;
    const TJovAlertContent ownContent = BuildAlertContent(own);
    EXPECT_EQ(ownContent.Header, "My Pennolo");
    EXPECT_EQ(ownContent.ColorFrom, 0xFFFFFFu);
    EXPECT_EQ(ownContent.ColorTo, 0xFFFFFFu);
    EXPECT_EQ(ownContent.Width, 330);
    EXPECT_EQ(ownContent.DisplayMs, 30000);

    // The copy differs only in OwnAlert and Title, so every change below comes from these two: the
    // header is built from the title, "News" giving "News Alert", and the display time drops from
    // 30000 to 15000 ms.
    TJovAlertInfoRec other = own;
    other.ServiceAlert.OwnAlert = 0;
    other.ServiceAlert.Title = QStringLiteral("News");
    const TJovAlertContent otherContent = BuildAlertContent(other);
    EXPECT_EQ(otherContent.Header, "News Alert");
    EXPECT_EQ(otherContent.ColorFrom, 0xD9FFFFu);
    EXPECT_EQ(otherContent.PictureIndex, 16);
    EXPECT_EQ(otherContent.DisplayMs, 15000);
}

TEST(DesktopAlertContent, InvalidFriendKindsAreRefused) {
    EnsureWidgetTestApp();
    TJovAlertInfoRec group;
    group.AlertKind = 11;
    group.Friends.FriendKind = 1;
    TJovAlertInfoRec single;
    // FriendKind stays at its default here, and for kind 12 that is refused as well.
    single.AlertKind = 12;
    try {
        (void)BuildAlertContent(group);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "jovamodMicroBlogFriendAutoSyncGroupAlert: Invalid Friend Type");
    }
    TdmDesktopAlert module;
    EXPECT_THROW(module.ShowAlert(single), Exception);
    // A refused alert leaves no entry behind, so a failed ShowAlert takes up no place in the
    // stack.
    EXPECT_EQ(module.Count(), 0);
}

TEST(DesktopAlertStack, BottomRightStacksUpwardsAndWrapsLeft) {
    // Alerts touch each other without a gap. The first sits at x = 1000 - 330 = 670 and y = 250 -
    // 100 = 150, the second at y = 50. The third would need y = -50, above the area, so it starts
    // a new column at x = 670 - 330 = 340, back at the bottom.
    const QRect area(0, 0, 1000, 250);
    const std::vector<QSize> sizes(3, QSize(330, 100));
    const auto rects = TJebAlertStack::Arrange(TJebAlertStackPosition::BottomRight, area, sizes);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], QRect(670, 150, 330, 100));
    EXPECT_EQ(rects[1], QRect(670, 50, 330, 100));
    EXPECT_EQ(rects[2], QRect(340, 150, 330, 100));
    // From the top left the stack grows downwards: the first alert takes y 0 to 99, so the second
    // starts at 100.
    const auto top = TJebAlertStack::Arrange(TJebAlertStackPosition::TopLeft, area, sizes);
    EXPECT_EQ(top[1], QRect(0, 100, 330, 100));
}

TEST(DesktopAlertModule, AlertsStackAndUnstackInOrder) {
    EnsureWidgetTestApp();
    TdmDesktopAlert module;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int32_t first = module.ShowAlert(Post(0, true));
    const int32_t second = module.ShowAlert(Post(1, true));
    const int32_t third = module.ShowAlert(Post(2, true));
    // Ids start at 1 in a new module and go up by one with each alert.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(third, 3);
    auto* a1 = module.AlertWindow(first);
    auto* a2 = module.AlertWindow(second);
    auto* a3 = module.AlertWindow(third);
    ASSERT_TRUE(a1 && a2 && a3);
    // QRect::bottom() is y + height - 1. An alert on the screen edge therefore has the same bottom
    // as the area, while stacked neighbours meet where the upper one's bottom + 1 equals the lower
    // one's y.
    EXPECT_EQ(a1->geometry().bottom(), area.bottom());
    EXPECT_EQ(a1->x() + a1->width(), area.x() + area.width());
    EXPECT_EQ(a2->geometry().bottom() + 1, a1->y());
    EXPECT_EQ(a3->geometry().bottom() + 1, a2->y());

    // Saved before closing, because a2 must not be used once its deferred delete has run. The
    // third alert has to move down to exactly this place.
    const int secondY = a2->y();
    a2->CloseAlert();
    DeliverDeletes();
    EXPECT_EQ(module.Count(), 2);
    EXPECT_EQ(module.AlertWindow(second), nullptr);
    EXPECT_EQ(a3->y(), secondY);

    TJovAlertInfoRec left = Post(0, true);
    // Position 1 puts the alert at the left edge and in a stack of its own; the default stack
    // still holds just the first and third alert.
    left.Position = 1;
    auto* aside = module.AlertWindow(module.ShowAlert(left));
    EXPECT_EQ(aside->x(), area.x());
    EXPECT_EQ(module.Stack().Alerts().size(), 2u);

    module.CloseAll();
    DeliverDeletes();
    EXPECT_EQ(module.Count(), 0);
}

TEST(DesktopAlertModule, LayoutFollowsTheMessage) {
    EnsureWidgetTestApp();
    TdmDesktopAlert module;
    auto* alert = module.AlertWindow(module.ShowAlert(Post(0, false, QStringLiteral("x"))));
    const QRect message = alert->MessageLabel()->geometry();
    EXPECT_EQ(alert->PictureLabel()->y(), 13);
    // The message starts 6 pixels below the header. The window's height is the larger of two
    // needs, 12 pixels below the message or 6 below the picture, so a short text such as "x"
    // cannot cut off the picture.
    EXPECT_EQ(message.y(), alert->HeaderLabel()->geometry().bottom() + 1 + 6);
    EXPECT_EQ(alert->height(), std::max(message.bottom() + 1 + 12,
                                        alert->PictureLabel()->geometry().bottom() + 1 + 6));
    // By default QLabel guesses the format and would render tags in a message as rich text.
    EXPECT_EQ(alert->MessageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(alert->width(), 330);
}

TEST(DesktopAlertModule, ClicksRunTheirActions) {
    EnsureWidgetTestApp();
    TdmDesktopAlert module;
    QStringList opened;
    int signUps = 0;
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> sent;
    // Stands in for the main window and records each message that reaches its handle.
    TMessageWindow main([&](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        sent.emplace_back(msg, w, l);
        return 0;
    });
    module.Actions.ShellOpen = [&](const QString& url) { opened << url; };
    module.Actions.RunWebDiarySignUp = [&] { ++signUps; };
    module.Actions.MainMessageWindow = [&] { return main.Handle(); };

    // A click on this successful alert opens the post's link and then closes the alert.
    const int32_t updated = module.ShowAlert(Post(1, true));
    ClickMessage(module.AlertWindow(updated));
    DeliverDeletes();
    EXPECT_EQ(opened, QStringList{"https://blog.example/spring"});
    EXPECT_EQ(module.AlertWindow(updated), nullptr);

    struct LinkCase {
        const char* link;
        int signUps;
        int opened;
    };
    const LinkCase links[] = {{"vey://2", 1, 0},
                              {"VEY://3", 0, 0},
                              {"javascript:alert(1)", 0, 0},
                              {"file:///etc/passwd", 0, 0},
                              {"http://news.example/a", 0, 1}};
    for (const LinkCase& c : links) {
        SCOPED_TRACE(c.link);
        // Both records start again for each row, so the effect of one link cannot count for the
        // next.
        opened.clear();
        signUps = 0;
        TJovAlertInfoRec service;
        service.AlertKind = 15;
        service.ServiceAlert.Link = QString::fromLatin1(c.link);
        module.AlertMessageClick(module.ShowAlert(service));
        EXPECT_EQ(signUps, c.signUps);
        EXPECT_EQ(opened.size(), c.opened);
    }

    TJovAlertInfoRec updates;
    updates.AlertKind = 9;
    updates.MicroBlogUpdates.AccountId = 42;
    module.AlertMessageClick(module.ShowAlert(updates));
    // No event loop runs between the click and this check, so the message must arrive before
    // AlertMessageClick returns. The ASSERT also guards the access to sent[0].
    ASSERT_EQ(sent.size(), 1u);
    // WPARAM carries the AccountId of the clicked alert.
    EXPECT_EQ(sent[0], std::make_tuple(WM_KIB_MAIN_MICROBLOG_ALERT_SHOW, WPARAM(42), LPARAM(4)));

    opened.clear();
    // No alert has the id 999. A click with an unknown id falls back to opening MakerWebSite().
    module.AlertMessageClick(999);
    EXPECT_EQ(opened, QStringList{MakerWebSite()});
}

TEST(DesktopAlertModule, RetryFromTheDetailsFiresWithTheRecord) {
    EnsureWidgetTestApp();
    TdmDesktopAlert module;
    QString shownMemo;
    // Takes the place of the modal details window. Returning true is the answer its Retry button
    // would give, so the module goes on to call OnRetry with the alert's record.
    module.Actions.LoadAlert = [&](const TJovAlertInfoRec& info) {
        QString title;
        AlertDetailsText(info, title, shownMemo);
        return true;
    };
    QString retried;
    // Copies the name during the call, since the alert itself is gone by the time the test
    // compares it.
    module.OnRetry = [&](const TJovAlertInfoRec* info) { retried = info->Photo.PhotoName; };
    TJovAlertInfoRec upload;
    upload.AlertKind = 3;
    upload.Status.Success = false;
    upload.Status.Message = QStringLiteral("Denied");
    upload.Photo.PhotoName = QStringLiteral("Lake");
    const int32_t id = module.ShowAlert(upload);
    module.AlertMessageClick(id);
    DeliverDeletes();
    EXPECT_EQ(retried, "Lake");
    // An empty album name keeps its line with nothing after the colon, while empty details read
    // "Unhandled Error".
    EXPECT_EQ(shownMemo,
              "Photo Name: Lake\r\nAlbum Name: \r\nStatus: Failed\r\nMessage: Denied\r\n"
              "Details: Unhandled Error");
    EXPECT_EQ(module.Count(), 0);

    TJovAlertInfoRec failedPost = Post(27, false);
    // An ftp address in the details must not reach ShellOpen. LoadAlert is still the replacement
    // from above, so no modal window can block the test here.
    failedPost.Status.Details = QStringLiteral("ftp://host/x");
    QStringList opened;
    module.Actions.ShellOpen = [&](const QString& url) { opened << url; };
    module.AlertMessageClick(module.ShowAlert(failedPost));
    EXPECT_TRUE(opened.isEmpty());
}

// A click on a failure alert's text closes it and shows the details window,
// also for a failed publish whose details are no address.
TEST(DesktopAlertModule, AClickOnAFailureShowsItsDetails) {
    EnsureWidgetTestApp();
    const struct {
        uint8_t Kind;
        const char* Shown;
    } rows[] = {
        {26,
         "Entry Title: Spring\nWeb Diary Name: Diary\nStatus: Failed\nMessage: Timeout\n"
         "Details: no answer in 30 s"},
        {0,
         "Entry Title: Spring\nWeb Diary Name: Diary\nStatus: Failed\nMessage: Timeout\n"
         "Details: no answer in 30 s"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.Kind));
        TdmDesktopAlert module;
        QStringList opened;
        module.Actions.ShellOpen = [&](const QString& url) { opened << url; };
        TJovAlertInfoRec failed = Post(row.Kind, false, QStringLiteral("Timeout"));
        failed.Status.Details = QStringLiteral("no answer in 30 s");
        const int32_t id = module.ShowAlert(failed);
        TJovDesktopAlertWindow* alert = module.AlertWindow(id);
        ASSERT_NE(alert, nullptr);
        QString shown;
        // The click stays inside the details window's modal loop until that window closes. Only
        // something running in the same loop can read and close it, hence the timer; without it
        // the test would hang.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* details =
                dynamic_cast<TfrmKibWizardAlertDetails*>(QApplication::activeModalWidget());
            // The window is not up yet, so the next tick, 10 ms later, looks again.
            if (!details)
                return;
            // Stopped before the click that closes the window, so no further tick runs this body
            // again.
            poll.stop();
            shown = details->memDetails()->toPlainText();
            details->btnClose()->click();
        });
        poll.start(10);
        ClickMessage(alert);
        DeliverDeletes();
        // QPlainTextEdit gives its text back with bare line feeds, so the rows use those where
        // AlertDetailsText writes CR LF.
        EXPECT_EQ(shown, QString::fromLatin1(row.Shown));
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(module.Count(), 0);
    }
}

TEST(AlertDetailsWindow, RetryAndCloseAnswers) {
    EnsureWidgetTestApp();
    TJovAlertInfoRec failed = Post(0, false, QStringLiteral("Timeout"));
    failed.Status.Details = QStringLiteral("no answer in 30 s");
    for (const bool retry : {true, false}) {
        TfrmKibWizardAlertDetails details;
        // The window is a local variable that is read again after closing, so it must not delete
        // itself.
        details.SetFreeOnClose(false);
        // Fires once LoadAlert has entered its modal loop and presses the button from there.
        // LoadAlert then returns true for Retry and false for Close.
        QTimer::singleShot(0, &details,
                           [&] { (retry ? details.btnRetry() : details.btnClose())->click(); });
        EXPECT_EQ(details.LoadAlert(failed), retry);
        EXPECT_EQ(details.lblPageMainTitle()->text(), "Post Publishing");
        EXPECT_EQ(details.memDetails()->toPlainText(),
                  "Entry Title: Spring\nWeb Diary Name: Diary\nStatus: Failed\nMessage: "
                  "Timeout\nDetails: no answer in 30 s");
    }
    TfrmKibWizardAlertDetails info;
    info.SetFreeOnClose(false);
    QTimer::singleShot(0, &info, [&] { info.btnClose()->click(); });
    // Takes a bare status without an alert record, so there is nothing to retry and the text has
    // no lines about a post. The empty last field reads "Unhandled Error".
    EXPECT_FALSE(info.ShowErrorInfo({7, false, QStringLiteral("Disk full"), QString()}));
    // The window is closed by now and isVisible() would be false for any child. isVisibleTo tells
    // whether the button itself was hidden.
    EXPECT_FALSE(info.btnRetry()->isVisibleTo(&info));
    EXPECT_EQ(info.memDetails()->toPlainText(), "Error: Disk full\nDetails: Unhandled Error");
}
