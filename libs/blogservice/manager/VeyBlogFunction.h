#pragma once

#include "VeyBlogFunctionIntf.h"
#include "VeyHostRec.h"

#include <atomic>
#include <mutex>

struct IVeyBlogApiMapper;

// The blog task's post, trackback and comment reads on the caller's own
// thread, for workers that need the answer before they go on. Its host
// record is built as the blog task builds it, account and proxy included.
class TVeyBlogFunction final : public TInterfacedObjectOf<IVeyBlogFunction> {
public:
    TVeyBlogFunction();
    ~TVeyBlogFunction() override;

    void SetHostKind(uint8_t kind) override { hostKind_ = kind; }
    void GetPost(const TVeyTaskGetPostRec& request, TVeyTaskGetPostCompleteRec& result) override;
    void GetTrackBackPing(const TVeyTaskGetTrackBackPingRec& request,
                          TVeyTaskGetTrackBackPingCompleteRec& result) override;
    void GetComments(const TVeyTaskGetCommentsRec& request,
                     TVeyTaskGetCommentsCompleteRec& result) override;
    bool Terminate() override;

private:
    // Header, host and the mapper's host for one read; its steps run with
    // exceptions turned into the status, then the stop wins.
    template <class Req, class Rec, class Steps>
    void Run(int32_t taskType, uint8_t kind, const char* name, const Req& request, Rec& result,
             Steps steps);
    [[nodiscard]] bool Stopped() const { return stopped_.load(); }
    [[nodiscard]] struct TVeyTaskContext Context();

    IPtr<IVeyBlogApiMapper> mapper_;
    std::atomic<bool> stopped_{false};
    std::atomic<uint8_t> hostKind_{0};
    int32_t taskType_ = 0;
    TVeyHostRec host_;
    std::mutex lock_;  // header
    TVeyTaskActionRec header_;
};
