#pragma once

// Quisset's single entry to the micro-blog protocols: set the service type,
// hand down the account and settings, run one operation, then read the
// status. A caller creates one facade per operation (GetMicroBlogApi gives a
// new one per call) and runs it on one task thread; Cancel and IsCancelled
// may come from any other thread. Before SetServiceType every operation
// fails with code 128. Nothing raises: failures are the status.

#include "KibMicroBlogCommonApiIntf.h"

struct IJebMicroBlogApiSetup : IVeyGeneral {
    // Downloads the URL into the file; the outcome is the status (the file
    // exists only after a success).
    virtual void DownloadFile(const QString& url, const QString& fileName) = 0;
    // Chooses the protocol; replaces everything handed down before.
    virtual void SetServiceType(int32_t serviceType) = 0;

protected:
    ~IJebMicroBlogApiSetup() = default;
};

struct IJebMicroBlogApi : IKibMicroBlogOperationsOf<IJebMicroBlogApiSetup> {
    static constexpr TGUID IID = TGUID::Literal("{B253AE56-2791-4951-A9A3-79F3CB5631DC}");

protected:
    ~IJebMicroBlogApi() = default;
};
