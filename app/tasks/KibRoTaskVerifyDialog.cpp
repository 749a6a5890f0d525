// The captcha dialogs behind the verification requests. Apart from the
// module's other units: the dialog's records and the blog manager's share
// names.

#include "KibRoTaskManager.h"

#include "KibDlgCaptchaAuthentication.h"
#include "VeyBlogManagerRecords.h"
#include "VeyGraphicsIntf.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QUrl>

namespace {

TKibRoTaskVerificationCodeInfoRec ToDialog(const TKibVerifyCodeRequestRec& q) {
    TKibRoTaskVerificationCodeInfoRec info;
    info.TaskAction = q.Header;
    info.TargetName = q.Title;
    info.SecondText = q.SecondText;
    info.Stage = q.Stage;
    info.ImageFile = q.ImageFile;
    info.StretchImage = q.Value1;
    info.Reserved1 = q.Value2;
    info.Answer = q.Code;
    info.AnswerKind = q.Answer;
    return info;
}

TKibVerifyCodeRequestRec FromDialog(const TKibRoTaskVerificationCodeInfoRec& info) {
    TKibVerifyCodeRequestRec q;
    q.Header = info.TaskAction;
    q.Title = info.TargetName;
    q.SecondText = info.SecondText;
    q.Stage = info.Stage;
    q.ImageFile = info.ImageFile;
    q.Value1 = info.StretchImage;
    q.Value2 = info.Reserved1;
    q.Code = info.Answer;
    q.Answer = info.AnswerKind;
    return q;
}

// The captcha of a token sign-in names its picture by address; only a
// picture on this machine can be shown.
QString LocalPicture(const QString& address) {
    const QUrl url(address);
    if (url.isLocalFile())
        return url.toLocalFile();
    return QFile::exists(address) ? address : QString();
}

}  // namespace

// The picture library's conversions behind the module's hooks; without the
// library a picture passes as it is and no text picture is made.
void BindGraphicsHooks(TdmRoTaskManager& m) {
    m.ConvertVerifyPicture = [&m](const QString& file) {
        IVeyGraphics* graphics = m.Graphics();
        return graphics ? graphics->ConvertImageFile(file) : file;
    };
    m.RenderTextImage = [&m](const QString& text, const QString& rendered, QByteArray& picture,
                             uint8_t& format) {
        IVeyGraphics* graphics = m.Graphics();
        if (!graphics)
            return false;
        QByteArray content;
        if (QFile file(rendered); !rendered.isEmpty() && file.open(QIODevice::ReadOnly))
            content = file.readAll();
        format = kVeyPictureFormatPng;
        picture.clear();
        graphics->RenderTextImage(text, QApplication::font().family(), format, picture, {}, {},
                                  content, 14);
        return !picture.isEmpty();
    };
}

// Binds the module's verification requests to the program's dialogs: the
// queued ones share one dialog that lives as long as the module needs it.
void BindVerifyCodeDialogs(TdmRoTaskManager& m) {
    // The queue's dialog goes with the last copy of the binding.
    struct TQueue {
        QPointer<TfrmKibDlgCaptchaAuthentication> Dialog;
        ~TQueue() { delete Dialog.data(); }
    };
    auto holder = std::make_shared<TQueue>();
    m.QueueVerifyCode = [&m, holder](const TKibVerifyCodeRequestRec& q) {
        QPointer<TfrmKibDlgCaptchaAuthentication>& queue = holder->Dialog;
        if (!queue) {
            auto* dialog = new TfrmKibDlgCaptchaAuthentication(nullptr);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->OnCaptchaAuthenticationAction =
                [&m](const TKibRoTaskVerificationCodeInfoRec& info) {
                    m.SetVerifyCode(FromDialog(info));
                };
            queue = dialog;
        }
        queue->AddVerificationCode(ToDialog(q));
        queue->show();
    };
    // A token sign-in's captcha: Text4 takes the typed code and Value1 is
    // set, or Value3 on a cancel.
    m.CaptchaAsker = [](TVeyCaptchaRequireRec& request) {
        TfrmKibDlgCaptchaAuthentication dialog(nullptr);
        TKibTokenCaptchaRec token;
        token.ImageFile = LocalPicture(request.Text5);
        dialog.SetTokenRequest(token);
        if (dialog.ShowTokenCaptcha() == mrOk && !dialog.GetAnswerText().trimmed().isEmpty()) {
            request.Text4 = dialog.GetAnswerText();
            request.Value1 = 1;
            request.Value3 = 0;
            return;
        }
        request.Value1 = 0;
        request.Value3 = 1;
    };
    m.AskVerifyCodeModally = [](TKibVerifyCodeRequestRec& q) {
        TfrmKibDlgCaptchaAuthentication dialog(nullptr);
        dialog.setWindowTitle(QStringLiteral("Verification Code"));
        q.Answer = dialog.ExecuteSimple(q.ImageFile, q.Value1, q.Value2, q.Code);
    };
}
