// The blog road's windows as a user meets them: text files imported into an
// open entry keep their text and their paragraphs; the share window selects
// on a click and sets a typed time for the ticked blogs; the Task List's
// Cancel Task and Delete do what they say, and a failure's toast opens its
// details.

#include "JebDBTreeList.h"
#include "JourneyHarness.h"
#include "JourneyRelay.h"
#include "JovDesktopAlertWindow.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDialogs.h"
#include "KibDlgSetScheduleTime.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibRichTextEditor.h"
#include "KibWizardAlertDetails.h"
#include "KibWizardUploadBlog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimeEdit>

using namespace journey;

namespace {

// Gives -1 when the job has no valid status field, so the Task List test can read -1 as "the job
// is gone" as well as compare real states.
int JobStatus(const QString& title) {
    const QVariant status = JobField(title, QStringLiteral("CVKDNJ_STATUS"));
    return status.isValid() ? status.toInt() : -1;
}

// One string for each text block, empty ones included, so a stray blank paragraph shows up as an
// extra entry when the whole list is compared.
QStringList Paragraphs(QTextEdit& body) {
    QStringList lines;
    for (QTextBlock block = body.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

class BlogWindowsJourney : public TAdminBlogJourneyTest {
protected:
    // The editor's Import with the file chosen in its open dialog.
    static bool Import(TfrmKibRichTextEditor& window, const QString& file) {
        // Set up before the command runs, because the open dialog has to find its answer waiting.
        // The handler holds the file name by reference, which is sound since both live until this
        // method returns.
        TModalAnswer choose([](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
                            [&](QWidget& w) {
                                // Qt's own file dialog gives its name field this object name.
                                if (auto* name = w.findChild<QLineEdit*>("fileNameEdit"))
                                    name->setText(file);
                                // QFileDialog makes accept() protected, so the call goes through
                                // QDialog, where it is public. It is virtual, so the file dialog's
                                // own handling of the typed name still runs.
                                static_cast<QDialog&>(w).accept();
                                // A file dialog stays open when it does not take the name, for
                                // example for a file that does not exist. Rejecting it then ends
                                // the dialog instead of leaving the test stuck behind it.
                                if (w.isVisible())
                                    static_cast<QDialog&>(w).reject();
                            });
        if (!RunCommand(QStringLiteral("acImport"), &window))
            return false;
        // True means that the dialog was answered, not that the text has arrived: callers wait for
        // the body or the message box themselves.
        return WaitFor([&] { return choose.Answered(); }, std::chrono::seconds(20));
    }
};

// A UTF-8 file without mark and a GBK file, imported at the start and at the
// end of an open entry: their text as written, their lines paragraphs of
// their own; a file that is neither says its bytes were replaced.
TEST_F(BlogWindowsJourney, TextFilesImportAsWrittenAndAsParagraphsAtTheCaret) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // The file is closed when the lambda's QFile goes out of scope, so its bytes are on disk
    // before the returned path is imported.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(files.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The line end after "second line" matters: this file goes in before "Plain start", which must
    // remain a paragraph of its own.
    const QString utf8 = write("utf8.txt", QStringLiteral("\u00E4\u00F6\u00FC \u4E2D\u6587\r\n"
                                                          "second line\r\n")
                                               .toUtf8());
    // D6 opens a two-byte sequence in UTF-8 but D0 cannot continue it, so these bytes cannot pass
    // as UTF-8. There is no line end on either side, yet the expected list wants both lines apart
    // from "Plain start".
    const QString gbk = write("gbk.txt", "\xD6\xD0\xCE\xC4\r\ngbk line");
    // D6 D0 is the same valid GBK pair as in the file before, while FF is valid in neither
    // encoding, so exactly one byte has to be replaced.
    const QString broken = write("broken.txt", "ok \xD6\xD0\xFF");

    TfrmKibRichTextEditor* window =
        WriteEntry(UniqueTitle(QStringLiteral("Imported")), QStringLiteral("Plain start"));
    ASSERT_NE(window, nullptr);
    QTextEdit* body = Body(*window);
    ASSERT_NE(body, nullptr);
    body->moveCursor(QTextCursor::Start);
    ASSERT_TRUE(Import(*window, utf8)) << "no Import command or file dialog";
    // Two imported lines and "Plain start" make three paragraphs. The wait has to come before the
    // caret moves to the end, or the second file could be placed against a body that is still
    // changing.
    ASSERT_TRUE(WaitFor([&] { return Paragraphs(*body).size() >= 3; }, std::chrono::seconds(20)))
        << Paragraphs(*body).join(QLatin1Char('|')).toStdString();
    body->moveCursor(QTextCursor::End);
    ASSERT_TRUE(Import(*window, gbk));
    const QStringList expected = {QStringLiteral("\u00E4\u00F6\u00FC \u4E2D\u6587"),
                                  QStringLiteral("second line"), QStringLiteral("Plain start"),
                                  QStringLiteral("\u4E2D\u6587"), QStringLiteral("gbk line")};
    // The full list is compared, so order, decoding and paragraph breaks are all checked at once:
    // two lines from the first file, the old text, then two from the second.
    EXPECT_TRUE(WaitFor([&] { return Paragraphs(*body) == expected; }, std::chrono::seconds(20)))
        << Paragraphs(*body).join(QLatin1Char('|')).toStdString();
    Shot(QStringLiteral("import-utf8-gbk"), window);

    ASSERT_TRUE(Import(*window, broken));
    // The message box is looked for as a child of the editor after Import has returned, so it must
    // not be answered by the file dialog's handler.
    QMessageBox* note = nullptr;
    EXPECT_TRUE(WaitFor(
        [&] {
            note = window->findChild<QMessageBox*>(QStringLiteral("ImportReplacedBytes"));
            return note && note->isVisible();
        },
        std::chrono::seconds(20)))
        << "the import does not say its bytes were replaced";
    if (note) {
        EXPECT_TRUE(note->text().contains(QStringLiteral("broken.txt")));
        Shot(QStringLiteral("import-replaced-bytes"), note);
        note->accept();
    }
    // The readable pair before the bad byte must survive: "ok " and the first character stay, and
    // only FF becomes U+FFFD.
    EXPECT_TRUE(
        Paragraphs(*body).join(QLatin1Char('|')).contains(QStringLiteral("ok \u4E2D\uFFFD")))
        << Paragraphs(*body).join(QLatin1Char('|')).toStdString();
    window->CloseByProgram();
}

// A click on a blog's name selects it and keeps its tick; "Set time to
// publish" with the account row focused sets the ticked blog, at a time
// typed over the dialog's selected one.
TEST_F(BlogWindowsJourney, TheShareWindowSelectsOnAClickAndTimesTheTickedBlogs) {
    TfrmKibRichTextEditor* window =
        WriteEntry(UniqueTitle(QStringLiteral("Timed")), QStringLiteral("Later."));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Save(*window));
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // Set near the end of the wizard's handler, so a handler that was left early does not count as
    // a finished walk.
    bool walked = false;
    // The whole walk happens inside this handler while the wizard is open. It uses EXPECT
    // throughout: a failed ASSERT would return before the reject() at the end and leave the wizard
    // standing.
    TModalAnswer wizard(Named(QStringLiteral("frmKibWizardUploadBlog")), [&](QWidget& w) {
        auto& share = static_cast<TfrmKibWizardUploadBlog&>(w);
        TframSelectBlogListTree& tree = *share.Tree();
        TJebDBTreeList& view = *tree.cxdbtlBlogList();
        TVeySelectedBlogListInfoRec target;
        target.Id = blog_;
        tree.SelectBlogs({target});
        EXPECT_EQ(tree.CountChecked(), 1);
        tree.FocusBlogByKey(blog_);
        const QModelIndex row = view.currentIndex().siblingAtColumn(0);
        // The focus is first moved to the parent row, so that only the click can bring it back.
        // Without this step the check below would pass even if clicking did nothing.
        view.setCurrentIndex(row.parent());
        // The middle of the first column's cell is the blog's name, away from the tick at its
        // edge, so the count of ticks must stay at 1.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
        QApplication::processEvents();
        TVeyFocusedBlogList focused;
        tree.GetFocusedBlog(focused);
        EXPECT_EQ(focused.Id, blog_) << "a click does not select the row";
        EXPECT_EQ(tree.CountChecked(), 1) << "a click on the name changed the tick";

        view.setCurrentIndex(row.parent());  // the account row
        QApplication::processEvents();
        // The second answer is nested in the first and must exist before the button is clicked,
        // because the time dialog opens on top of the wizard.
        TModalAnswer dialog(
            [](QWidget& d) { return dynamic_cast<TfrmKibDlgSetScheduleTime*>(&d) != nullptr; },
            [&](QWidget& d) {
                auto& time = static_cast<TfrmKibDlgSetScheduleTime&>(d);
                // Tomorrow's date keeps 09:05 in the future at whatever hour the test runs.
                time.cxdeDate()->setDate(tomorrow);
                time.cxteTime()->setFocus();
                // With the whole time selected, the first typed key has to replace it; "09:05"
                // must then come out as 9 hours and 5 minutes, with no leftover from the old
                // value.
                time.cxteTime()->selectAll();
                QTest::keyClicks(time.cxteTime(), QStringLiteral("09:05"));
                EXPECT_EQ(time.cxteTime()->time(), QTime(9, 5));
                Shot(QStringLiteral("share-time-typed"), &d);
                Click(time.btnOk());
            });
        Click(w.findChild<QPushButton*>(QStringLiteral("btnSetSchedule")));
        EXPECT_TRUE(WaitFor([&] { return dialog.Answered(); }, std::chrono::seconds(10)))
            << "Set time to publish did nothing with the account row focused";
        // The time is read back from the tree by the blog's key, not from the focused row, which
        // is still the account.
        TVeySelectedBlogListInfoRec info;
        tree.GetBlogInfo(blog_, info);
        EXPECT_EQ(QDateTimeFromDateTime(info.ScheduleTime), QDateTime(tomorrow, QTime(9, 5)));
        auto* note = w.findChild<QLabel*>(QStringLiteral("lblScheduleNote"));
        EXPECT_TRUE(note && note->isVisible() && note->text().contains(QStringLiteral("running")));
        Shot(QStringLiteral("share-window-timed"), &w);
        walked = true;
        // Leaves the wizard by rejecting it, so the chosen time is checked without publishing the
        // entry.
        static_cast<QDialog&>(w).reject();
    });
    ASSERT_TRUE(RunCommand(QStringLiteral("acPublish"), window));
    ASSERT_TRUE(WaitFor([&] { return wizard.Answered(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(walked);
    window->CloseByProgram();
}

// Jobs to a blog that cannot be reached fail; a failure's toast opens its
// details; Cancel Task cancels the selected job and Delete removes it after
// the question.
TEST_F(BlogWindowsJourney, TheTaskListCancelsDeletesAndShowsAFailuresDetails) {
    TJourneyRelay relay(Peer().Value("WP_PORT").toInt());
    ASSERT_GT(relay.Port(), 0);
    const QString blogName = QStringLiteral("Closed relay");
    // The account has the peer's own user and password but the relay's port, so a wrong login is
    // not what makes its jobs fail.
    const int32_t closed =
        StoreAccount(blogName, relay.Port(), Peer().Value("WP_USER"), Peer().Value("WP_PASSWORD"));
    ASSERT_GT(closed, 0);
    const QString first = UniqueTitle(QStringLiteral("Unreachable"));
    const QString second = UniqueTitle(QStringLiteral("Unreachable too"));
    QString toast;
    for (const QString& title : {first, second}) {
        TfrmKibRichTextEditor* window = WriteEntry(title, QStringLiteral("Nobody there."));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Save(*window));
        ASSERT_TRUE(Share(*window, {{closed}, {}, {}}));
        // Each job has to reach the failed state before the next entry is written, so the toast
        // looked for below belongs to the later failure.
        ASSERT_TRUE(WaitFor([&] { return JobStatus(title) == kKibJobFail; }))
            << Jobs().toStdString();
        window->CloseByProgram();
    }

    // The second failure's toast: a click on its text opens the details.
    TJovDesktopAlertWindow* alert = nullptr;
    // Toasts are top-level windows and the first failure's may still be showing, so the right one
    // is picked by the second title in its text. The assertion is fatal because the pointer is
    // used straight after.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* a = dynamic_cast<TJovDesktopAlertWindow*>(w);
                    a && a->isVisible() && a->MessageLabel()->text().contains(second))
                    alert = a;
            return alert != nullptr;
        },
        std::chrono::seconds(20)))
        << "no toast for the failure";
    toast = alert->MessageLabel()->text();
    EXPECT_TRUE(toast.contains(QStringLiteral("[Click for details]"))) << toast.toStdString();
    Shot(QStringLiteral("failure-toast"), alert);
    QString details;
    QString time;
    // The handler copies the texts out before it closes the window, and they are compared
    // afterwards. A hidden time label is stored as an empty string, which then fails the check for
    // the "Time: " prefix.
    TModalAnswer shown(Named(QStringLiteral("frmKibWizardAlertDetails")), [&](QWidget& w) {
        auto& window = static_cast<TfrmKibWizardAlertDetails&>(w);
        details = window.memDetails()->toPlainText();
        time = window.lblTime()->isVisible() ? window.lblTime()->text() : QString();
        Shot(QStringLiteral("failure-details"), &w);
        Click(window.btnClose());
    });
    QTest::mouseClick(alert->MessageLabel(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return shown.Answered(); }, std::chrono::seconds(10)))
        << "[Click for details] opened no details window";
    EXPECT_TRUE(details.contains(second)) << details.toStdString();
    EXPECT_TRUE(details.contains(blogName)) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Details:"))) << details.toStdString();
    EXPECT_TRUE(time.startsWith(QStringLiteral("Time: ") +
                                QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
        << time.toStdString();

    QAbstractItemView* grid = ShowOutbox();
    ASSERT_NE(grid, nullptr) << "the Task List cannot be reached";
    // Both rows must be listed before one is selected, since FindRow gives a negative number for a
    // title it does not find.
    ASSERT_TRUE(WaitFor([&] { return FindRow(grid, first) >= 0 && FindRow(grid, second) >= 0; },
                        std::chrono::seconds(10)));
    // The ribbon's Cancel Task button itself, not its drop-down.
    SelectRow(grid, FindRow(grid, first));
    ASSERT_TRUE(RunCommand(QStringLiteral("dxbsiCancelTask"))) << "Cancel Task is not enabled";
    EXPECT_TRUE(WaitFor(
        [&] {
            const int status = JobStatus(first);
            // Three outcomes count as cancelled: the job is gone, is marked cancelled, or is
            // marked aborted.
            return status == -1 || status == kKibJobCanceled || status == kKibJobAborted;
        },
        std::chrono::seconds(20)))
        << Jobs().toStdString();
    Shot(QStringLiteral("task-list-cancelled"), MainWindow());

    // Delete the failed one, after the question.
    SetMessageAnswers({{QStringLiteral("delete the task"), IDYES}});
    // The row is searched for again because cancelling the other job may have changed the
    // positions in the grid. The answer to the question is set beforehand, so it is ready when
    // Delete asks.
    ASSERT_TRUE(WaitFor([&] { return FindRow(grid, second) >= 0; }, std::chrono::seconds(5)));
    SelectRow(grid, FindRow(grid, second));
    ASSERT_TRUE(RunCommand(QStringLiteral("dxblbDeleteSelectedTask"))) << "Delete is not enabled";
    // The row must leave the grid and the job must leave the store; either one alone would not
    // prove the deletion.
    EXPECT_TRUE(WaitFor([&] { return FindRow(grid, second) < 0 && JobStatus(second) == -1; },
                        std::chrono::seconds(20)))
        << Jobs().toStdString();
    // The question itself has to name the job that is about to be deleted.
    EXPECT_TRUE(MessagesShown().join(QLatin1Char('|')).contains(second))
        << MessagesShown().join(QLatin1Char('|')).toStdString();
    Shot(QStringLiteral("task-list-deleted"), MainWindow());
}

}  // namespace
