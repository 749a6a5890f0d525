#include "KibDlgCaptchaAuthentication.h"

#include "CoreTestSupport.h"
#include "Exception.h"
#include "KibLibDlg.h"
#include "KibLibraryLoader.h"
#include "TestWidgetApp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <thread>

namespace {

QString CaptchaFile(const QString& name, const char* format = "PNG") {
    const QString file = CoreTest::FreshFolder(name) + QStringLiteral("/captcha.img");
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    image.save(file, format);
    return file;
}

TKibRoTaskVerificationCodeInfoRec Request(int taskId, uint8_t stage, const QString& file) {
    TKibRoTaskVerificationCodeInfoRec info;
    info.TaskAction.TaskID = taskId;
    info.TargetName = QStringLiteral("Blog %1").arg(taskId);
    info.Stage = stage;
    info.ImageFile = file;
    return info;
}

// Every message box is answered here and remembered.
struct TMessages {
    QStringList shown;
    int answer = IDYES;
    TMessages() {
        SetKibMessageAnswerHook([this](const TKibMessageRequest& request) {
            shown << request.Text;
            return TKibMessageAnswer{answer, false};
        });
    }
    ~TMessages() { SetKibMessageAnswerHook({}); }
};

class CaptchaDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureWidgetTestApp();
        (void)LoadServiceLibrary(QStringLiteral("Eskrow.dll"));
    }
};

}  // namespace

TEST_F(CaptchaDialog, QueueAnswersInOrderAndCountsDown) {
    TMessages messages;
    const QString file = CaptchaFile(QStringLiteral("cq1"));
    TfrmKibDlgCaptchaAuthentication dialog;
    std::vector<std::pair<int, int>> answers;  // task, kind
    QStringList texts;
    dialog.OnCaptchaAuthenticationAction = [&](const TKibRoTaskVerificationCodeInfoRec& info) {
        answers.emplace_back(info.TaskAction.TaskID, info.AnswerKind);
        texts << info.Answer;
    };
    dialog.AddVerificationCode(Request(1, 2, file));
    dialog.AddVerificationCode(Request(2, 6, file));
    dialog.AddVerificationCode(Request(3, 1, file));
    EXPECT_EQ(dialog.windowTitle(), "3 Captcha Validation");
    EXPECT_EQ(dialog.cxtedCount()->text(), "1/3");
    EXPECT_TRUE(dialog.cxbtnSkipThis()->isEnabled());
    EXPECT_EQ(dialog.cxtedBlogListName()->text(), "Blog 1");
    EXPECT_FALSE(dialog.imgCaptcha()->pixmap().isNull());

    // Enter in an empty answer: a message, nothing sent.
    emit dialog.cxedPictureCharacters()->returnPressed();
    EXPECT_EQ(messages.shown, QStringList{"Please type the characters you see in the picture"});
    EXPECT_TRUE(answers.empty());

    dialog.cxedPictureCharacters()->setText(QStringLiteral("x7k"));
    dialog.cxbtnConfirmedClick();
    EXPECT_EQ(dialog.cxtedCount()->text(), "1/2");
    EXPECT_EQ(dialog.cxtedBlogListName()->text(), "Blog 2");
    EXPECT_EQ(dialog.cximgcbStage()->currentIndex(), 1);
    EXPECT_EQ(dialog.cximgcbStage()->currentText(), "Sharing Photo");

    dialog.cxbtnSkipThisClick();
    EXPECT_EQ(dialog.cxtedCount()->text(), "2/2");
    dialog.cxbtnSkipThisClick();  // after the last comes the first
    EXPECT_EQ(dialog.cxtedCount()->text(), "1/2");

    dialog.cxbtnRefreshImageClick();
    dialog.cxbtnIgnoreClick();
    dialog.cxedPictureCharacters()->setText(QStringLiteral("abc"));
    dialog.cxbtnConfirmedClick();
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, 0}, {3, 1}}));
    EXPECT_EQ(texts, (QStringList{"x7k", "", "", "abc"}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CaptchaDialog, ClosingWithOpenRequestsAsksAndCancelsThemAll) {
    TMessages messages;
    const QString file = CaptchaFile(QStringLiteral("cq2"));
    TfrmKibDlgCaptchaAuthentication dialog;
    std::vector<std::pair<int, int>> answers;
    dialog.OnCaptchaAuthenticationAction = [&](const TKibRoTaskVerificationCodeInfoRec& info) {
        answers.emplace_back(info.TaskAction.TaskID, info.AnswerKind);
    };
    dialog.AddVerificationCode(Request(4, 1, file));
    dialog.AddVerificationCode(Request(5, 3, file));
    messages.answer = IDNO;
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.List().Count(), 2);
    messages.answer = IDYES;
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{4, 0}, {5, 0}}));
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[0].startsWith("2 Captcha not validated yet."));
}

TEST_F(CaptchaDialog, UnsetEventsRaise) {
    TKibVerificationCodeList list;
    list.Add(std::make_unique<TKibVerificationCodeItem>(Request(1, 1, QString())));
    EXPECT_THROW(list.CancelAll(), Exception);

    TMessages messages;
    TfrmKibDlgCaptchaAuthentication dialog;
    dialog.AddVerificationCode(Request(1, 1, CaptchaFile(QStringLiteral("cq3"))));
    dialog.cxedPictureCharacters()->setText(QStringLiteral("abc"));
    EXPECT_THROW(dialog.cxbtnConfirmedClick(), Exception);
    dialog.hide();
}

TEST_F(CaptchaDialog, SimpleDialogResults) {
    // A temporary folder of our own, so that other test processes' pictures
    // do not show in the check at the end.
    QTemporaryDir privateTemp;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", privateTemp.path().toLocal8Bit());
    const auto restoreTemp = qScopeGuard([&] {
        if (previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
    });
    TMessages messages;
    const QString file = CaptchaFile(QStringLiteral("cs1"), "BMP");
    {
        auto* dialog = new TfrmKibDlgCaptchaAuthentication;
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->btnOk()->click();  // empty: a message, the dialog stays
            dialog->cxedPictureCharacters()->setText(QStringLiteral("q9"));
            dialog->btnOk()->click();
        });
        QString answer;
        EXPECT_EQ(dialog->ExecuteSimple(file, 1, 0, answer), 1);
        EXPECT_EQ(answer, "q9");
        EXPECT_EQ(dialog->windowTitle(), "Captcha Validation");
        EXPECT_EQ(dialog->btnCancel()->text(), "&Cancel");
        EXPECT_EQ(messages.shown.size(), 1);
        delete dialog;
    }
    {
        TfrmKibDlgCaptchaAuthentication dialog;
        QTimer::singleShot(0, &dialog, [&] { dialog.btnCancel()->click(); });
        QString answer;
        EXPECT_EQ(dialog.ExecuteSimple(file, 0, 0, answer), 0);
    }
    {
        TfrmKibDlgCaptchaAuthentication dialog;
        QString answer;
        EXPECT_EQ(dialog.ExecuteSimple(file + ".missing", 0, 0, answer), 3);
    }
    // The converted copy of the picture is not left behind.
    EXPECT_TRUE(QDir::temp().entryList({"EskrowPicture-*"}).isEmpty());
}

TEST_F(CaptchaDialog, TokenEventsFromAWorkerEndTheDialogAndUnregister) {
    TKibTokenCaptchaEvent registered;
    int unregistered = 0;
    SetKibTokenCaptchaRegistrar([&](TKibTokenCaptchaEvent event) {
        if (!event)
            ++unregistered;
        registered = std::move(event);
    });
    const QString first = CaptchaFile(QStringLiteral("ct1"));
    const QString second = CaptchaFile(QStringLiteral("ct2"));
    {
        auto older = std::make_unique<TfrmKibDlgCaptchaAuthentication>();
        TfrmKibDlgCaptchaAuthentication dialog;
        older.reset();  // not the holder of the event: nothing unregistered
        EXPECT_EQ(unregistered, 0);
        ASSERT_TRUE(registered);
        TKibTokenCaptchaRec request;
        request.ImageFile = first;
        dialog.SetTokenRequest(request);
        QTimer::singleShot(0, &dialog, [&, event = registered] {
            std::thread worker([event, second] {
                event(true, second);
                event(true, QString());
            });
            worker.join();
        });
        EXPECT_EQ(dialog.ShowTokenCaptcha(), mrOk);
        EXPECT_TRUE(dialog.TokenRequest().Answered);
        EXPECT_EQ(dialog.TokenRequest().ImageFile, second);
    }
    EXPECT_EQ(unregistered, 1);
    SetKibTokenCaptchaRegistrar({});
}
