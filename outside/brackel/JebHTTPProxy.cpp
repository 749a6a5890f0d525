/*
 * Puts thin interface objects in front of the proxy, certificate and limit settings that the whole
 * process shares. The classes have no fields: each method passes straight on to a process-wide
 * function, so a value set through one object is read back through another. The New functions at
 * the end are how other code gets these objects, as the classes themselves are local to this
 * source.
 */
#include "Brackel.h"
#include "BrackelState.h"

namespace {

// The "system proxy" here is the process-wide choice that the system-service
// library hands in; the library has no other source of proxy settings.
class TVeyHTTPProxy final : public TInterfacedObjectOf<IVeyHTTPProxy> {
public:
    void SetHTTPProxy(const TVeyUseProxyRec& proxy) override {
        SetProcessProxy(TBrackelProtocol::HTTP, proxy);
    }
    // The protocol argument alone tells this setter from the HTTP one; a mix-up would still
    // compile and would file the choice under the wrong protocol.
    void SetHTTPSProxy(const TVeyUseProxyRec& proxy) override {
        SetProcessProxy(TBrackelProtocol::HTTPS, proxy);
    }
    void GetSystemHTTPProxy(TVeyUseProxyRec& proxy) override {
        proxy = ProcessProxy(TBrackelProtocol::HTTP);
    }
    void GetSystemHTTPSProxy(TVeyUseProxyRec& proxy) override {
        proxy = ProcessProxy(TBrackelProtocol::HTTPS);
    }
};

class TVeyFTPProxy final : public TInterfacedObjectOf<IVeyFTPProxy> {
public:
    void SetFTPProxy(const TVeyUseProxyRec& proxy) override {
        SetProcessProxy(TBrackelProtocol::FTP, proxy);
    }
    void GetSystemFTPProxy(TVeyUseProxyRec& proxy) override {
        proxy = ProcessProxy(TBrackelProtocol::FTP);
    }
};

// These values belong to the process, unlike the setters of the same names on TJebHTTPCaller,
// which change one caller only.
class TJebHTTPSettings final : public TInterfacedObjectOf<IJebHTTPSettings> {
public:
    void SetCAFile(const QString& path) override { SetDefaultCAFile(path); }
    QString GetCAFile() override { return DefaultCAFile(); }
    void SetMaxReplySize(int64_t bytes) override { SetProcessMaxReplySize(bytes); }
    int64_t GetMaxReplySize() override { return ProcessMaxReplySize(); }
    void SetRequestDeadline(int32_t ms) override { SetProcessRequestDeadline(ms); }
    int32_t GetRequestDeadline() override { return ProcessRequestDeadline(); }
    // The answer is that of the shared function, passed on unchanged.
    bool SetConnectTo(const QStringList& entries, int32_t refusedPort) override {
        return SetProcessConnectTo(entries, refusedPort);
    }
    QStringList GetConnectTo() override { return ProcessConnectTo(); }
};

}  // namespace

IPtr<IJebHTTPSettings> NewHTTPSettings() {
    return MakeInterfaced<TJebHTTPSettings>();
}
IPtr<IVeyHTTPProxy> NewHTTPProxy() {
    return MakeInterfaced<TVeyHTTPProxy>();
}
IPtr<IVeyFTPProxy> NewFTPProxy() {
    return MakeInterfaced<TVeyFTPProxy>();
}
