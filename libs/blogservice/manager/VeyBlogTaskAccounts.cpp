#include "OskelleLog.h"
#include "VeyBlogApiMapperIntf.h"
#include "VeyBlogTaskOps.h"

#include <QBuffer>

#include <memory>

namespace VeyTaskOps {

void GetFirstAlert(const TVeyTaskContext&, IVeyBlogApiMapper& mapper,
                   const TVeyTaskGetFirstAlertRec& request,
                   TVeyTaskGetFirstAlertCompleteRec& record) {
    record.Value = request.Value;
    record.AccountID = request.Blog.BlogID;
    // The host record carries the account.
    TVeyUIGetFirstAlertResultRec result;
    mapper.GetFirstAlert(result);
    record.Header.Status = result.Status;
    if (!result.Status.Success)
        return;
    record.Message = result.Message;
    record.Link = result.URL;
}

void GetAlertCount(const TVeyTaskContext&, IVeyBlogApiMapper& mapper,
                   const TVeyTaskGetAlertCountRec& request,
                   TVeyTaskGetAlertCountCompleteRec& record) {
    record.AccountID = request.Blog.BlogID;
    TVeyUIGetAlertCountResultRec result;
    mapper.GetAlertCount({request.Count, request.HostKind}, 0, result, 0);
    record.Header.Status = result.Status;
    if (!result.Status.Success)
        return;
    record.AlertCount = result.Count;
    record.Message = result.Message;
    record.Link = result.URL;
    for (const TVeyUIMoreAlertInfoRec& alert : result.MoreAlerts) {
        TKibMoreAlertInfoRec more;
        more.Text1 = alert.Text;
        more.Text2 = alert.URL;
        more.Byte1 = alert.Position;
        more.Byte2 = alert.Type;
        more.Value1 = alert.Color1;
        more.Value2 = alert.Color2;
        more.Value3 = alert.Width;
        if (!alert.IconURL.isEmpty()) {
            auto icon = std::make_unique<QBuffer>();
            (void)icon->open(QIODevice::ReadWrite);
            TVeyExecutionStatusRec status;
            mapper.DownloadFileB(alert.IconURL, icon.get(), status);
            if (status.Success)
                more.Icon = icon.release();
            else
                qCDebug(lcOskelle, "Alert icon %s: %s", qPrintable(alert.IconURL),
                        qPrintable(status.ErrorMessage));
        }
        record.MoreAlerts.append(more);
    }
}

void FreeAlertIcons(TVeyTaskGetAlertCountCompleteRec& record) {
    for (TKibMoreAlertInfoRec& alert : record.MoreAlerts) {
        delete alert.Icon;
        alert.Icon = nullptr;
    }
}

void PrepareLogin(const TVeyTaskContext&, IVeyBlogApiMapper& mapper, const TVeyTaskPrepareLoginRec&,
                  TVeyTaskPrepareLoginCompleteRec& record) {
    TVeyUILoginResultRec result;
    mapper.PrepareLogin({}, 0, result, 0);
    record.Header.Status = result.Status;
    if (!result.Status.Success)
        return;
    record.AuthorizeURL = result.Text1;
    record.Text2 = result.Text2;
    record.Text3 = result.Text3;
}

void Login(const TVeyTaskContext&, IVeyBlogApiMapper& mapper, const TVeyTaskLoginRec& request,
           TVeyTaskLoginCompleteRec& record) {
    TVeyUILoginResultRec result;
    mapper.Login({request.Text1, request.Text2, request.Verifier}, 0, result, 0);
    record.Header.Status = result.Status;
    if (!result.Status.Success)
        return;
    record.Token1 = result.Text1;
    record.Token2 = result.Text2;
    record.Token3 = result.Text3;
    record.Token4 = result.Text4;
}

void SignUp(const TVeyTaskContext&, IVeyBlogApiMapper& mapper, const TVeyTaskSignUpInfoRec& request,
            TVeyTaskSignUpCompleteRec& record) {
    TVeyUISignUpResultRec result;
    mapper.SignUp(request.SignUp, result);
    record.Header.Status = result.Status;
    if (result.Status.Success)
        record.Result = result.Answer;
}

void CreateBlog(const TVeyTaskContext&, IVeyBlogApiMapper& mapper,
                const TVeyTaskCreateBlogInfoRec& request, TVeyTaskCreateBlogCompleteRec& record) {
    TVeyUICreateBlogResultRec result;
    mapper.CreateBlog(request.Blog2, result);
    record.Header.Status = result.Status;
    if (result.Status.Success)
        record.Result = result.Answer;
}

}  // namespace VeyTaskOps
