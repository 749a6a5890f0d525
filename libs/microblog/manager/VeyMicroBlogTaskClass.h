#pragma once

#include "JebInterfacedThread.h"
#include "VeyMicroBlogMapperIntf.h"
#include "VeyMicroBlogTaskIntf.h"

#include <functional>
#include <mutex>

// One micro-blog request for one account on a thread of its own. The task
// owns a fresh mapper; every outcome is its completion's Status, nothing is
// raised to the caller.
class TVeyMicroBlogTaskClass final
    : public TJebInterfacedThreadWith<TJebTaskThread, IVeyMicroBlogTask> {
public:
    using TMapperFactory = std::function<IPtr<IVeyMicroBlogMapper>()>;
    // Where new tasks take their mapper; empty restores the library's own.
    static void SetMapperFactory(TMapperFactory factory);

    TVeyMicroBlogTaskClass();
    ~TVeyMicroBlogTaskClass() override;

    // The manager's path: the events and the request are set and the task
    // announced (Action 5), but it runs only on Resume, so that the caller
    // can register it first.
#define VEY_MB_TASK_PREPARE(Name, Kind, Req)                                        \
    static IPtr<TVeyMicroBlogTaskClass> Prepare(const TVeyMBTaskEventTable& events, \
                                                uint8_t hostKind, const Req& request);
    VEY_MB_TASK_REQUESTS(VEY_MB_TASK_PREPARE)
#undef VEY_MB_TASK_PREPARE

    bool Abort() override;
    bool Cancel(int32_t taskId, bool all) override;
    bool Cancel() override {
        return Abort();
    }
    void Stop() override {
        TJebTaskThread::Stop();
    }
    void ForceStop() override {
        TJebTaskThread::ForceStop();
    }
    int32_t GetTaskID() override {
        return TJebTaskThread::GetTaskID();
    }
    uint32_t GetThreadID() override {
        return TJebTaskThread::GetThreadID();
    }
    void SetTaskID(int32_t value) override {
        TJebTaskThread::SetTaskID(value);
    }
    void TaskHook() override {}
    void Resume() override {
        TJebTaskThread::Resume();
    }
    int32_t WaitFor() override {
        return TJebTaskThread::WaitFor();
    }

    void SetOnTaskAction(TVeyMBTaskEvent<TVeyTaskActionRec> handler) override;
#define VEY_MB_TASK_SETTER(Name, Rec) void SetOn##Name(TVeyMBTaskEvent<Rec> handler) override;
    VEY_MB_TASK_SETTERS(VEY_MB_TASK_SETTER)
#undef VEY_MB_TASK_SETTER
    void SetHostKind(uint8_t kind) override {
        hostKind_ = kind;
    }
#define VEY_MB_TASK_REQUEST(Name, Kind, Req) void Name(const Req& request) override;
    VEY_MB_TASK_REQUESTS(VEY_MB_TASK_REQUEST)
#undef VEY_MB_TASK_REQUEST

    [[nodiscard]] uint8_t Kind() const noexcept {
        return kind_;
    }
    [[nodiscard]] TVeyTaskActionRec HeaderCopy();

    // Conversions of the mapper's records (also used by the manager's tests).
    static TVeyMBTaskUserRec UserOf(const TVeyMBMUserRec& user);
    static TVeyMBTaskStatusRec StatusOf(const TVeyMBMStatusRec& status);
    static TVeyMBTCommentInfoRec CommentOf(const TVeyMBMCommentInfoRec& comment);

protected:
    void Execute() override;
    void WakeUp() override {
        (void)Abort();
    }

private:
    template <class Req, class Rec>
    void Setup(uint8_t kind, const Req& request, TVeyMBTaskEvent<Rec> TVeyMBTaskEventTable::*event,
               std::function<void(const Req&, Rec&)> work);
    // Most kinds name the account in the completion and bind it first;
    // work is a lambda or one of the Run members below.
    template <class Req, class Rec, class Work>
    void SetupForAccount(uint8_t kind, const Req& request,
                         TVeyMBTaskEvent<Rec> TVeyMBTaskEventTable::*event, Work work);
    // The backups' progress goes to the host while the relay lives.
    struct TProgressRelay {
        IVeyMicroBlogMapper* mapper;
        ~TProgressRelay();
    };
    [[nodiscard]] TProgressRelay RelayGroupProgress(int32_t accountId, uint8_t group);
    void BindAccount(const TVeyMBAccountInfoRec& account, const TVeyMicroBlogInfoRec& service);
    void BindLogin(const QString& user, const QString& password,
                   const TVeyMicroBlogInfoRec& service);
    // True when the last mapper call failed; its status becomes the task's.
    bool Failed();
    void Fail(const QString& errorClass, const QString& message);
    void FireTaskAction();
    void RelayProgress(int32_t percent);

    // The kinds with more than one call.
    void RunVerifyAccount(const TVeyMBTaskVerifyAccountRec& r,
                          TVeyMBTaskVerifyAccountCompleteRec& c);
    void RunUserGroup(const TVeyMBTaskBackupUserGroupRec& r,
                      TVeyMBTaskBackupUserGroupCompleteRec& c);
    void RunStatusGroup(const TVeyMBTaskBackupStatusGroupRec& r,
                        TVeyMBTaskBackupStatusGroupCompleteRec& c);
    void RunLatestIDs(const TVeyMBTaskGetStatusGroupLatestIDRec& r,
                      TVeyMBTaskGetStatusGroupLatestIDCompleteRec& c);
    void RunPublish(const TVeyMBTaskPublishStatusRec& r, TVeyMBTaskPublishStatusCompleteRec& c);

    IPtr<IVeyMicroBlogMapper> mapper_;
    std::mutex lock_;  // header_, events_
    TVeyTaskActionRec header_;
    TVeyMBTaskEventTable events_;
    TVeyMBTaskProgressRec progress_;
    std::function<void()> run_;
    uint8_t kind_ = 0;
    uint8_t hostKind_ = 0;
    int32_t serviceType_ = 0;
    QString name_;
    bool hasRequest_ = false;
    bool deferStart_ = false;
};
