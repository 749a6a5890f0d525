#pragma once

// The facade of Quisset's protocols: it picks the implementation for the
// service type, hands it the proxy and progress before each operation and
// copies its status. One facade serves one task thread; Cancel may come
// from another and reaches the running request.

#include "JebMicroBlogApiIntf.h"
#include "KibMicroBlogOperations.h"
#include "VeyGeneral.h"

class TJebMicroBlogApi : public TVeyGeneralOf<IJebMicroBlogApi> {
public:
    TJebMicroBlogApi() = default;
    ~TJebMicroBlogApi() override;

    bool IsCancelled() override;
    bool Cancel() override;

    void DownloadFile(const QString& url, const QString& fileName) override;
    void SetServiceType(int32_t serviceType) override;
    void SetUserInfo(const TKibMicroBlogUserInfoRec& info) override;
    void SetOAuthInfo(const TKibMicroBlogOAuthInfoRec& info) override;
    void SetCustomUserInfo(const TKibMicroBlogCustomUserInfoRec& info) override;
    void PrepareLogin(TKibMicroBlogPrepareLoginResultRec& result) override;
    void Login(const TKibMicroBlogLoginInfoRec& info, TKibMicroBlogLoginResultRec& result) override;
    KIB_MB_OPERATIONS(KIB_MB_OVERRIDE)

    // The implementation in use; nil before SetServiceType.
    [[nodiscard]] IKibMicroBlogCommonApi* Implementation() const { return implementation_.get(); }

private:
    // Clean status, then the proxy choice and progress handed down; false
    // (with the status set) when there is no implementation yet.
    bool BeginForward();
    void EndForward();

    IPtr<IKibMicroBlogCommonApi> implementation_;
};
