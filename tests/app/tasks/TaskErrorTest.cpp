/*
 * Turns server statuses and plain texts into task errors through TdmRoTaskManager, then checks the
 * message, details and known flag they carry and what they open on screen. Two tables drive
 * parameterized suites: one varies the code and server text, the other also varies the library
 * that raised the code. Show is the shared probe: it calls the error's own Show and reports a
 * message box, the details window or nothing. The last fixture covers errors built from text and
 * an error object reused for a new status.
 */
#include "JebLibTypes.h"
#include "KibLibDlg.h"
#include "KibRoTaskManager.h"
#include "TestProgramState.h"
#include "program_state/TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

enum class TShown { Nothing, Box, Details };

struct TWhatShows {
    TShown Kind = TShown::Nothing;
    QString Text;  // the box's text or the details window's memo
};

// Runs Show and reports what it opened: boxes through the answer hook, the
// details window by closing it once it is up.
TWhatShows Show(IKibRoTaskError& error) {
    TWhatShows shown;
    // The hook answers in the user's place: it notes the text and hands back a default answer. It
    // captures shown by reference, so it is cleared again before that local goes out of scope.
    SetKibMessageAnswerHook([&](const TKibMessageRequest& request) {
        shown = {TShown::Box, request.Text};
        EXPECT_EQ(request.Icon, TKibMessageIcon::Error);
        return TKibMessageAnswer{};
    });
    // A timer fires only while an event loop runs, and nothing here runs one after error.Show(),
    // so the details window has to be caught from within that call. If neither listener fires,
    // Kind stays Nothing.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* details = dynamic_cast<TfrmKibWizardAlertDetails*>(w);
            if (!details || !details->isVisible())
                continue;
            shown = {TShown::Details, details->memDetails()->toPlainText()};
            EXPECT_FALSE(details->btnRetry()->isVisibleTo(details));
            EXPECT_EQ(details->windowTitle(), QStringLiteral("Error Details"));
            details->btnClose()->click();
        }
    });
    closer.start();
    error.Show();
    SetKibMessageAnswerHook({});
    return shown;
}

struct TErrorCase {
    const char* Name;
    uint8_t Code;
    QString ServerText;
    QString Message;
    bool IsKnown;
    QString Details;
    TShown Shows;
};

// One string on each side of the length limit: 150 characters become the message, 151 give
// kUnknown while the details still hold the full text. These constants stay above the tables that
// copy them, since objects at namespace scope in one file are initialized from top to bottom.
const QString k150(150, u'x');
const QString k151(151, u'x');
const QString kUnknown = QStringLiteral("The server has returned an unknown error.");
const QString kUnhandled = QStringLiteral("An unhandled error has occurred.");
const QString kLogin = QStringLiteral("Invalid login, please check your username and password");

// Message and Details are chosen separately. Code 126 with "disk full" puts the text inside the
// message and keeps it alone as the details; without a text both become "Error Type: 126". Code 4
// drops its server text from both, and 143 leaves both empty yet still opens a box.
const TErrorCase kCases[] = {
    {"server text of 150 characters shows", 96, k150, k150, false, k150, TShown::Details},
    {"server text of 151 characters does not", 96, k151, kUnknown, false, k151, TShown::Details},
    {"blanks only are no server text", 96, QStringLiteral(" \t \v "), kUnknown, false,
     QStringLiteral(" \t \v "), TShown::Details},
    {"106 never shows the server text", 106, QStringLiteral("Bad gateway"), kUnknown, false,
     QStringLiteral("Bad gateway"), TShown::Details},
    {"106 without a server text", 106, QString(), kUnknown, false, kUnknown, TShown::Details},
    {"aborted shows nothing", 4, QStringLiteral("stopped"), QStringLiteral("Task aborted."), true,
     QStringLiteral("Task aborted."), TShown::Nothing},
    {"43 without a server text", 43, QString(), kLogin, true, kLogin, TShown::Box},
    {"126 with a detail", 126, QStringLiteral("disk full"),
     QStringLiteral("Failed to create image. Error: disk full"), true, QStringLiteral("disk full"),
     TShown::Box},
    {"126 without a detail", 126, QString(), QStringLiteral("Error Type: 126"), true,
     QStringLiteral("Error Type: 126"), TShown::Box},
    {"143 leaves both texts empty", 143, QString(), QString(), true, QString(), TShown::Box},
    {"200 is unhandled, with a usable text", 200, QStringLiteral("odd reply"),
     QStringLiteral("odd reply"), false, QStringLiteral("odd reply"), TShown::Details},
    {"200 is unhandled, without a text", 200, QString(), kUnhandled, false, kUnhandled,
     TShown::Details},
    {"server's own message", 2, QStringLiteral("Post not found"), QStringLiteral("Post not found"),
     true, QStringLiteral("Post not found"), TShown::Box},
    {"connection problem keeps the details", 60, QStringLiteral("reset by peer"),
     QStringLiteral("Connection problem"), false, QStringLiteral("reset by peer"), TShown::Details},
};

class TaskErrorTable : public ::testing::TestWithParam<TErrorCase> {
protected:
    void SetUp() override { EnsureWidgetTestApp(); }
    void TearDown() override { ResetProgramState(); }
};

TEST_P(TaskErrorTable, MessageDetailsTextAndWhatShowOpens) {
    const TErrorCase& c = GetParam();
    TVeyExecutionStatusRec status;
    status.Success = false;
    status.ErrorCode = c.Code;
    status.ErrorClass = QStringLiteral("EJebTest");
    status.ErrorMessage = c.ServerText;
    const IPtr<IKibRoTaskError> error = TdmRoTaskManager::CreateTaskError(status);
    TKibErrorInfoRec info;
    error->GetErrorInfo(info);
    EXPECT_EQ(info.ErrorType, c.Code);
    EXPECT_EQ(info.Message, c.Message);
    EXPECT_EQ(info.IsKnown, c.IsKnown);
    EXPECT_EQ(info.Details, c.Details);
    // GetText follows the known flag: code 43 gives its message, while code 60 gives "reset by
    // peer" and not "Connection problem".
    EXPECT_EQ(error->GetText(), c.IsKnown ? c.Message : c.Details);

    const TWhatShows shown = Show(*error);
    EXPECT_EQ(shown.Kind, c.Shows);
    if (c.Shows == TShown::Box) {
        EXPECT_EQ(shown.Text, c.Message);
    } else if (c.Shows == TShown::Details) {
        // The two-argument form of arg fills both places in one pass, so a %1 or %2 inside a
        // server text would stay as it is. Code 60 gives "Error: Connection problem" and, on the
        // next line, "Details: reset by peer".
        EXPECT_EQ(shown.Text,
                  QStringLiteral("Error: %1\nDetails: %2")
                      .arg(c.Message,
                           c.Details.isEmpty() ? QStringLiteral("Unhandled Error") : c.Details));
    }
}

// GoogleTest accepts only letters, digits and underscores in a case name and needs each to be
// unique, so "server's own message" becomes "server_s_own_message". Names that differ only in
// punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Codes, TaskErrorTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// One code, one text per library: the library that raised the status picks.
struct TLibraryCase {
    const char* Name;
    TKibErrorLibrary Library;
    uint8_t Code;
    QString ServerText;
    QString Message;
};

// Code 136 reads as a captcha failure from the blog manager but as an unknown user from the photo
// manager. Code 90 from the photo manager puts the server text into the message as the address;
// from the blog manager the message is fixed and the address is left to the details.
const TLibraryCase kLibraryCases[] = {
    {"136 from the blog manager is a failed captcha", TKibErrorLibrary::BlogManager, 136,
     QString(), QStringLiteral("Captcha authetication failed.")},
    {"136 from the photo manager is an unknown user", TKibErrorLibrary::PhotoManager, 136,
     QStringLiteral("no such user"),
     QStringLiteral("The photo service knows no such user. Please check the user name.")},
    {"136 from the micro-blog manager keeps the common text", TKibErrorLibrary::MicroBlogManager,
     136, QString(), QStringLiteral("Captcha authetication failed.")},
    {"90 from the photo manager names the address", TKibErrorLibrary::PhotoManager, 90,
     QStringLiteral("http://127.0.0.1:9/albums"),
     QStringLiteral("The album service did not answer at http://127.0.0.1:9/albums.")},
    {"90 from the blog manager", TKibErrorLibrary::BlogManager, 90,
     QStringLiteral("http://127.0.0.1:9/xmlrpc.php"),
     QStringLiteral("The specified server could not be reached.")},
    {"a common code reads the same in every library", TKibErrorLibrary::PhotoManager, 43,
     QString(), kLogin},
};

class TaskErrorByLibrary : public ::testing::TestWithParam<TLibraryCase> {
protected:
    void SetUp() override { EnsureWidgetTestApp(); }
    void TearDown() override { ResetProgramState(); }
};

TEST_P(TaskErrorByLibrary, TheRaisingLibraryChoosesTheText) {
    const TLibraryCase& c = GetParam();
    TVeyExecutionStatusRec status;
    status.Success = false;
    status.ErrorCode = c.Code;
    status.ErrorMessage = c.ServerText;
    TKibErrorInfoRec info;
    TdmRoTaskManager::CreateTaskError(status, c.Library)->GetErrorInfo(info);
    EXPECT_EQ(info.ErrorType, c.Code);
    EXPECT_EQ(info.Message, c.Message);
    EXPECT_TRUE(info.IsKnown);
    EXPECT_EQ(info.Details, c.ServerText.isEmpty() ? c.Message : c.ServerText);
    // The task status of a completion carries the same choice.
    const TKibTaskStatusInfoRec task = TaskStatusFrom(status, c.Library);
    // Stops here on a null error, which the next line would dereference.
    ASSERT_TRUE(task.Error);
    EXPECT_EQ(task.Error->GetText(), c.Message);
}

INSTANTIATE_TEST_SUITE_P(Libraries, TaskErrorByLibrary, ::testing::ValuesIn(kLibraryCases),
                         [](const auto& info) {
                             std::string name = info.param.Name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

class TaskErrorFromText : public ::testing::Test {
protected:
    void SetUp() override { EnsureWidgetTestApp(); }
    void TearDown() override { ResetProgramState(); }
};

// A host-side error shows its message alone unless it carries details.
TEST_F(TaskErrorFromText, DetailsDecideBetweenBoxAndWindow) {
    const IPtr<IKibRoTaskError> plain =
        TdmRoTaskManager::CreateTaskErrorFromText(QStringLiteral("Album not saved"), QString());
    TKibErrorInfoRec info;
    plain->GetErrorInfo(info);
    // An error made from text carries type 1 and counts as known, so GetText returns its message.
    EXPECT_EQ(info.ErrorType, 1);
    EXPECT_TRUE(info.IsKnown);
    EXPECT_EQ(plain->GetText(), QStringLiteral("Album not saved"));
    const TWhatShows box = Show(*plain);
    EXPECT_EQ(box.Kind, TShown::Box);
    EXPECT_EQ(box.Text, QStringLiteral("Album not saved"));

    // Same message as above, so the details text alone moves the error from the box to the window.
    const IPtr<IKibRoTaskError> detailed = TdmRoTaskManager::CreateTaskErrorFromText(
        QStringLiteral("Album not saved"), QStringLiteral("HTTP 500"));
    const TWhatShows window = Show(*detailed);
    EXPECT_EQ(window.Kind, TShown::Details);
    EXPECT_EQ(window.Text, QStringLiteral("Error: Album not saved\nDetails: HTTP 500"));
}

// Each call overwrites the whole record, whichever route set it before.
TEST_F(TaskErrorFromText, SetStatusAfterSetErrorStartsAfresh) {
    // Both fields start filled, so a leftover "first" or "x" would show up in the checks below.
    const IPtr<IKibRoTaskError> error =
        TdmRoTaskManager::CreateTaskErrorFromText(QStringLiteral("first"), QStringLiteral("x"));
    TVeyExecutionStatusRec status;
    status.Success = true;  // an empty status still makes a record
    error->SetStatus(status);
    TKibErrorInfoRec info;
    error->GetErrorInfo(info);
    // The empty status has code 0 and reads like code 200 without a text: not known, with
    // kUnhandled as both message and details.
    EXPECT_EQ(info.ErrorType, 0);
    EXPECT_FALSE(info.IsKnown);
    EXPECT_EQ(info.Message, kUnhandled);
    EXPECT_EQ(info.Details, kUnhandled);
}

}  // namespace
