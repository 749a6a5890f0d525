#include "KibMicroblogStatusManagementThread.h"

#include "KibDataTavrickDB.h"
#include "KibLibraryGetters.h"
#include "LannixIntf.h"
#include "LannixMicroBlogAccountIntf.h"
#include "MessageWindow.h"

#include <QLoggingCategory>
#include <exception>

Q_LOGGING_CATEGORY(lcStatusPurge, "tarnwick.notes.purge")

TKibMicroblogStatusManagementThread::TKibMicroblogStatusManagementThread(TPurge purge)
    : purge_(std::move(purge)),
      notices_(std::make_unique<TMessageWindow>([this](UINT, WPARAM, LPARAM) {
          DeliverNotices();
          return LRESULT(0);
      })) {
    Start();
}

std::unique_ptr<TKibMicroblogStatusManagementThread> TKibMicroblogStatusManagementThread::ForToken(
    const TJovDBAuthenticateToken& token) {
    IPtr<ILannix> root;
    GetDBTask(root);
    TJovDBAuthenticateToken copy = token;
    if (root && root->AttachToken(copy) != 0)
        qCWarning(lcStatusPurge, "The store did not take the sign-in token");
    IPtr<ILannixMicroBlogAccount> store;
    if (root)
        root->GetMicroBlogAccount(store.put());
    return std::make_unique<TKibMicroblogStatusManagementThread>(
        [store](const TKibStatusPurgeRequestRec& request, TJovExecResultRec& result) {
            if (!store) {
                result.Result = 1;
                result.Error.ErrorMessage = QStringLiteral("The store is not available.");
                return;
            }
            store->PurgeStatuses(request.AccountId, result);
        });
}

TKibMicroblogStatusManagementThread::~TKibMicroblogStatusManagementThread() {
    {
        const std::lock_guard guard(lock_);
        request_.Kind = 0;
    }
    Terminate();
    event_.SetEvent();
    // The worker never waits for the UI thread, so this wait cannot lock.
    (void)WaitFor();
    notices_.reset();
}

bool TKibMicroblogStatusManagementThread::Request(uint16_t kind, int32_t accountId, uint8_t byte1,
                                                  uint8_t byte2) {
    {
        // Taken with the request: a second click before the worker starts
        // cannot overwrite the one accepted.
        const std::lock_guard guard(lock_);
        if (busy_ || kind == 0)
            return false;
        busy_ = true;
        request_ = {kind, accountId, byte1, byte2};
    }
    event_.SetEvent();
    return true;
}

bool TKibMicroblogStatusManagementThread::IsBusy() const {
    const std::lock_guard guard(lock_);
    return busy_;
}

bool TKibMicroblogStatusManagementThread::IsBusyWith(int32_t accountId) const {
    const std::lock_guard guard(lock_);
    return busy_ && request_.AccountId == accountId;
}

void TKibMicroblogStatusManagementThread::Execute() {
    NameCurrentThread(QStringLiteral("Microblog Status Management"));
    while (!Terminated()) {
        (void)event_.WaitFor(-1);
        if (Terminated())
            return;
        TKibStatusPurgeRequestRec request;
        {
            const std::lock_guard guard(lock_);
            request = request_;
        }
        if (request.Kind != 0)
            Purge(request);
    }
}

void TKibMicroblogStatusManagementThread::Purge(const TKibStatusPurgeRequestRec& request) {
    Notify([this] {
        if (OnPurgeStarted)
            OnPurgeStarted();
    });
    TKibStatusPurgeResultRec done;
    done.Request = request;
    try {
        TJovExecResultRec result;
        purge_(request, result);
        done.Succeeded = result.Result == 0;
        done.Error = result.Error.ErrorMessage;
    } catch (const std::exception& e) {
        done.Error = QString::fromUtf8(e.what());
    } catch (...) {
        done.Error = QStringLiteral("The archive could not be purged.");
    }
    if (!done.Succeeded)
        qCWarning(lcStatusPurge) << "Purge of account" << request.AccountId
                                 << "failed:" << done.Error;
    {
        const std::lock_guard guard(lock_);
        busy_ = false;
        request_.Kind = 0;
    }
    Notify([this, done] {
        if (OnPurgeFinished)
            OnPurgeFinished(done);
    });
}

void TKibMicroblogStatusManagementThread::Notify(std::function<void()> notice) {
    // The notice waits under our own lock, so the hand-over is one the race
    // checker can see; the window only wakes the UI thread, and a notice still
    // waiting when the owner destroys the window is dropped with it.
    {
        const std::lock_guard guard(lock_);
        pending_.push_back(std::move(notice));
    }
    (void)PostMessage(notices_->Handle(), WM_USER);
}

void TKibMicroblogStatusManagementThread::DeliverNotices() {
    // One notice a message, touching nothing after it: the owner may destroy
    // this thread from its notice.
    std::function<void()> notice;
    {
        const std::lock_guard guard(lock_);
        if (pending_.empty())
            return;
        notice = std::move(pending_.front());
        pending_.pop_front();
    }
    notice();
}
