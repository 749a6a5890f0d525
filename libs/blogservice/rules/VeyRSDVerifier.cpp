#include "VeyRSDVerifier.h"

#include "OskelleLog.h"
#include "VeyGuardedEvents.h"

TVeyRSDVerifier::TVeyRSDVerifier(IPtr<IVeyVirtualBlogServer> server)
    : server_(server ? std::move(server)
                     : IPtr<IVeyVirtualBlogServer>(MakeInterfaced<TVeyVirtualBlogServer>())) {}

TVeyRSDVerifier::~TVeyRSDVerifier() {
    if (!Terminated())
        Terminate();
    // Execute uses the members: the thread ends before they go.
    if (!Suspended())
        TThread::WaitFor();
}

bool TVeyRSDVerifier::Cancel() {
    server_->Cancel();
    if (Terminated() || Finished())
        return false;
    Terminate();
    return true;
}

VEY_GUARDED_EVENT(TVeyRSDVerifier, eventLock_, TVeyErrorEvent, Error, onError_)
VEY_GUARDED_EVENT(TVeyRSDVerifier, eventLock_, TVeyRSDResultEvent, Result, onResult_)
VEY_GUARDED_EVENT(TVeyRSDVerifier, eventLock_, TVeyRMNotifyEvent, ServerUnreachable,
                  onServerUnreachable_)
VEY_GUARDED_EVENT(TVeyRSDVerifier, eventLock_, TVeyRMNotifyEvent, ConnectionProblem,
                  onConnectionProblem_)

int32_t TVeyRSDVerifier::Start(const QString& URL) {
    url_ = URL;
    TJebTaskThread::Resume();
    return static_cast<int32_t>(ThreadID());
}

void TVeyRSDVerifier::Execute() {
    SetDebugThreadName(QStringLiteral("TVeyRSDVerifier"));
    bool found = false;
    bool reportResult = true;
    TVeyGetRSDResultRec result;
    TVeyErrorRec error{static_cast<int32_t>(ThreadID()), 13, {}, {}};
    const auto self = [this] { return IPtr<IInterface>(static_cast<IVeyRSDVerifier*>(this)); };
    try {
        result.Status.Success = true;
        TVeyExecutionStatusRec status;
        server_->DetectEngine(url_, result, status);
        error.Status = status;
        if (status.Success) {
            found = true;
        } else {
            error.Task = self();
            reportResult = false;
            switch (status.ErrorCode) {
                case 0:
                case 4:
                case 131:
                    reportResult = true;
                    break;
                case 13:
                case 28:
                case 90:
                    if (const auto handler = GetOnServerUnreachable())
                        handler();
                    break;
                case 49:
                case 93:
                    if (const auto handler = GetOnConnectionProblem())
                        handler();
                    break;
                default:
                    if (const auto handler = GetOnError())
                        handler(error);
            }
        }
    } catch (const std::exception& e) {
        qCWarning(lcOskelle, "discovery of %s raised: %s", qUtf8Printable(url_), e.what());
        error.Status = {false, 0, ExceptionClassName(e), ExceptionMessage(e)};
        error.Task = self();
        if (const auto handler = GetOnError())
            handler(error);
    }
    if (reportResult)
        if (const auto handler = GetOnResult())
            handler(result, found);
}
