// Verification pictures met by the libraries' tasks: asked at once in a
// modal dialog, or queued in the program's captcha dialog while the task
// waits for the answer.

#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

#include "Exception.h"
#include "KibDataTavrickDB.h"
#include "KibRoTaskBlogList.h"
#include "LannixOnlineStorageIntf.h"

namespace {

constexpr uint8_t kTaskTypeScheduledDownload = 72;
constexpr uint8_t kTaskTypePhoto = 75;
constexpr uint8_t kAnswerAbort = 0;
constexpr uint8_t kAnswerFailed = 3;
constexpr uint8_t kAnswerLater = 4;

// Blog stages 1 to 4, photo stages 5 to 8; an unknown type counts as other.
uint8_t StageOf(uint8_t verifyKind, bool photo) {
    const uint8_t blogStage = (verifyKind >= 1 && verifyKind <= 3) ? verifyKind : 4;
    return photo ? static_cast<uint8_t>(blogStage + 4) : blogStage;
}

// Through the store's own connection, safe on the photo manager's thread.
void ReadPhotoServiceAccount(int32_t id, TVeyPhotoServiceAccountRec& account) {
    if (!LannixRoot())
        return;
    IPtr<ILannixOnlineStorage> storage;
    LannixRoot()->GetOnlineStorage(storage.put());
    if (!storage)
        return;
    TJovExecResultRec result;
    storage->ReadPhotoServiceAccount(id, account, result);
    if (result.Result != 0)
        qCWarning(lcTasks, "The photo-service account %d could not be read: %s", id,
                  qPrintable(result.Error.ErrorMessage));
}

}  // namespace

void LibVerifyCode(TdmRoTaskManager& m, TVeyVerifyCodeInfoRec& request, uint8_t& answer) {
    TKibVerifyCodeRequestRec q;
    q.Header = request.Header;
    const bool photo = request.Header.TaskType == kTaskTypePhoto;
    if (request.AccountID == 0) {
        q.Stage = 0;
        q.Answer = kAnswerAbort;
    } else if (photo) {
        TVeyPhotoServiceAccountRec account;
        ReadPhotoServiceAccount(request.AccountID, account);
        q.Title = account.Name;
        q.SecondText = account.Homepage;
        q.Stage = StageOf(request.VerifyKind, true);
        q.Answer = kAnswerLater;
    } else {
        if (request.Header.TaskType == kTaskTypeScheduledDownload && m.SkipCaptcha())
            return;
        q.Title = ReadBlogNameAndLink(m.Handle(), request.AccountID, q.SecondText).Name;
        q.Stage = StageOf(request.VerifyKind, false);
        q.Answer = kAnswerLater;
    }
    try {
        q.ImageFile =
            m.ConvertVerifyPicture ? m.ConvertVerifyPicture(request.ImageFile) : request.ImageFile;
    } catch (const std::exception& e) {
        // The task gets a failed answer with the reason; nothing is thrown
        // into the library.
        qCWarning(lcTasks, "Verification picture not converted: %s",
                  qPrintable(ExceptionMessage(e)));
        request.ExtraText = QStringLiteral("Invalid Image Format: ") +
                            QStringLiteral("VerifyCodeType: %1; BlogId: %2")
                                .arg(request.VerifyKind)
                                .arg(request.AccountID);
        answer = kAnswerFailed;
        return;
    }
    q.Value1 = request.Param3;
    q.Value2 = request.Param2;
    (void)SendMessage(m.Handle(), WM_KIB_VERIFY_CODE_REQUEST, reinterpret_cast<WPARAM>(&q), 0);
    if (q.Stage == 0) {
        request.VerifyCode = q.Code;
        answer = q.Answer;
        return;
    }
    request.VerifyCode.clear();
    answer = kAnswerLater;
}

void TdmRoTaskManager::HandleVerifyCodeRequest(WPARAM record) {
    if (!record)
        return;
    TKibVerifyCodeRequestRec& q = *reinterpret_cast<TKibVerifyCodeRequestRec*>(record);
    if (q.Stage != 0) {
        if (QueueVerifyCode)
            QueueVerifyCode(q);
        return;
    }
    if (AskVerifyCodeModally)
        AskVerifyCodeModally(q);
}

void TdmRoTaskManager::SetVerifyCode(const TKibVerifyCodeRequestRec& info) {
    TKibVerifyCodeReturnInfoRec r;
    r.VerifyInfo.Header = info.Header;
    r.VerifyInfo.VerifyCode = info.Code;
    r.Answer = info.Answer;
    if (info.Header.TaskType == kTaskTypePhoto) {
        SetPhotoVerifyCode(r);
        return;
    }
    if (state_->BlogManager)
        state_->BlogManager->SetVerifyCode(r);
}
