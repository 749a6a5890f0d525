// Deletions of micro-blog statuses and the alerts of micro-blog work.

#include "KibRoTaskManager_p.h"

#include "KibRoTaskMessages.h"
#include "dmApplicationMain.h"

#include "JovDesktopAlert.h"

namespace {

constexpr uint8_t kAlertStatusDeletion = 7;
constexpr uint8_t kAlertStatusPublication = 6;
constexpr uint8_t kAlertPurgeArchive = 13;
constexpr UINT WM_KIB_NOTE_STATUS_PUBLISHED = 3451;
constexpr UINT WM_KIB_NOTE_STATUS_FAILED = 3452;

// Direct messages and comments are deleted as their own kinds.
uint8_t StatusKindOf(uint8_t postKind) {
    if (postKind == 4)
        return 2;
    if (postKind == 9)
        return 3;
    return 1;
}

}  // namespace

void TdmRoTaskManager::DeleteMicroBlogStatuses(const TVeyRoTaskDeleteMicroBlogStatusArray& items) {
    for (const TVeyRoTaskDeleteMicroBlogStatusRec& item : items) {
        if (!item.OnService || item.LocalOnly) {
            TVeyMicroBlogDeleteStatusCompleteRec local;
            local.Header.Status.Success = true;
            local.AccountId = item.Account.AccountId;
            local.Status.StatusId = item.StatusId;
            local.Deleted = true;
            local.Tag = item.RemoveFromStore;
            DoMicroBlogDeleteStatusComplete(local, item.OnService != 0);
            continue;
        }
        if (!state_->MicroBlogManager)
            continue;
        TVeyMicroBlogDeleteStatusRec request;
        request.Kind = StatusKindOf(item.PostKind);
        request.HostId = item.Account.ServiceProvider;
        TKibMicroblogAccountInfoRec& a = request.Account;
        a.AccountId = item.Account.AccountId;
        a.UserName = {item.Account.AccountUserId, item.Account.Username, item.Account.DisplayName};
        a.Password = item.Account.Password;
        a.Token = item.Account.Token;
        a.TokenSecret = item.Account.TokenSecret;
        a.AppKey = item.Account.AppKey;
        a.PrivateKey = item.Account.PrivateKey;
        request.StatusId = item.StatusId;
        request.Remote = item.OnService != 0;
        request.Tag = item.RemoveFromStore;
        (void)state_->MicroBlogManager->DeleteStatus(request);
    }
}

// The deletion's tag carries the remove-from-store flag of the request.
void TdmRoTaskManager::DoMicroBlogDeleteStatusComplete(
    const TVeyMicroBlogDeleteStatusCompleteRec& complete, bool alert) {
    if (!HasNotes || !HasNotes())
        return;
    TKibErrorInfoRec errorInfo;
    bool succeeded = false;
    if (complete.Header.Status.Success && complete.Deleted) {
        if (complete.Tag) {
            if (RemoveMicroBlogStatus)
                RemoveMicroBlogStatus(complete.Status.StatusId, complete.AccountId, !alert);
        } else if (RefreshStatusNote) {
            RefreshStatusNote(complete.Status.StatusId, complete.AccountId);
        }
        succeeded = true;
    } else {
        CreateTaskError(complete.Header.Status, TKibErrorLibrary::MicroBlogManager)
            ->GetErrorInfo(errorInfo);
    }
    if (!alert)
        return;
    QString name;
    QString homepage;
    if (ReadMicroBlogAccount)
        (void)ReadMicroBlogAccount(complete.AccountId, name, homepage);
    AlertMicroBlogResult(kAlertStatusDeletion, succeeded, 0, complete.AccountId, name, homepage, {},
                         errorInfo, false);
}

void TdmRoTaskManager::HandleDeleteStatusComplete(WPARAM record) {
    if (record)
        DoMicroBlogDeleteStatusComplete(
            *reinterpret_cast<const TVeyMicroBlogDeleteStatusCompleteRec*>(record), true);
}

void TdmRoTaskManager::AlertMicroBlogResult(uint8_t kind, bool succeeded, int32_t noteId,
                                            int32_t accountId, const QString& accountName,
                                            const QString& homepage, const QString& link,
                                            const TKibErrorInfoRec& errorInfo, bool direct) {
    TJovAlertInfoRec alert;
    alert.AlertKind = kind;
    alert.Position = 0;
    alert.Status = {succeeded, errorInfo.ErrorType, errorInfo.Message, errorInfo.Details};
    alert.MicroBlogItem = {accountId, accountName, homepage, link};
    if (direct && alerts_)
        (void)alerts_->ShowAlert(alert);
    else
        (void)Send(WM_KIB_DESKTOP_ALERT, reinterpret_cast<WPARAM>(&alert), 0);
    if (kind != kAlertStatusPublication)
        return;
    // Every form hears of it: the note editor counts its targets by these.
    const UINT msg = succeeded ? WM_KIB_NOTE_STATUS_PUBLISHED : WM_KIB_NOTE_STATUS_FAILED;
    if (BroadcastToForms)
        BroadcastToForms(msg, static_cast<WPARAM>(noteId), static_cast<LPARAM>(accountId));
    else if (TdmApplicationMain* app = dmApplicationMain())
        app->BroadcastToForms(msg, static_cast<WPARAM>(noteId), static_cast<LPARAM>(accountId));
}

void TdmRoTaskManager::AlertPurgeArchive(int32_t accountId) {
    QString name;
    QString homepage;
    if (ReadMicroBlogAccount)
        (void)ReadMicroBlogAccount(accountId, name, homepage);
    TJovAlertInfoRec alert;
    alert.AlertKind = kAlertPurgeArchive;
    alert.Position = 0;
    alert.Status.Success = true;
    alert.MicroBlogItem = {accountId, name, homepage, {}};
    if (alerts_)
        (void)alerts_->ShowAlert(alert);
}
