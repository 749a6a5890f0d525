// The captcha dialogs behind the verification requests. Apart from the
// module's other units: the dialog's records and the blog manager's share
// names.

#include "KibRoTaskManager.h"

#include "KibDlgCaptchaAuthentication.h"

#include <QApplication>
#include <QPointer>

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

}  // namespace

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
    m.AskVerifyCodeModally = [](TKibVerifyCodeRequestRec& q) {
        TfrmKibDlgCaptchaAuthentication dialog(nullptr);
        dialog.setWindowTitle(QStringLiteral("Verification Code"));
        q.Answer = dialog.ExecuteSimple(q.ImageFile, q.Value1, q.Value2, q.Code);
    };
}
