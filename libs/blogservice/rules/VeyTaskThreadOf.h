#pragma once

// A task thread that also answers a rule-manager interface carrying the task
// operations: the interface's task slots go to the thread's own. The thread
// still says how it is cancelled.

#include "JebInterfacedThread.h"

template <class Intf>
class TVeyTaskThreadOf : public TJebInterfacedThreadWith<TJebTaskThread, Intf> {
public:
    bool Detach(const void* owner, bool force) override {
        return TJebTaskThread::Detach(owner, force);
    }
    void Stop() override { TJebTaskThread::Stop(); }
    void ForceStop() override { TJebTaskThread::ForceStop(); }
    int32_t GetTaskID() override { return TJebTaskThread::GetTaskID(); }
    uint32_t GetThreadID() override { return TJebTaskThread::GetThreadID(); }
    void SetTaskID(int32_t value) override { TJebTaskThread::SetTaskID(value); }
    void TaskHook() override {}
    void Resume() override { TJebTaskThread::Resume(); }
    int32_t WaitFor() override { return TJebTaskThread::WaitFor(); }
};
