#pragma once

#include "VeyRuleManagerIntf.h"

#include <QByteArray>

struct IJebDownloadSourceCode;
struct IVeyHTMLParser;

// Blog-engine discovery of one home page: its RSD link (or its generator),
// then the RSD document's engine and APIs. Cancel may come from another
// thread while DetectEngine runs.
struct IVeyVirtualBlogServer : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{102C1FF0-59CF-4A3F-84B0-66C0F1AEFE7B}");

    virtual void DetectEngine(const QString& URL, TVeyGetRSDResultRec& Result,
                              TVeyExecutionStatusRec& Status) = 0;
    virtual bool Cancel() = 0;

protected:
    ~IVeyVirtualBlogServer() = default;
};

class TVeyVirtualBlogServer : public TInterfacedObjectOf<IVeyVirtualBlogServer> {
public:
    // Binds Brackel's page downloader and Dunmere's parser; a missing one
    // makes every discovery end with "no RSD".
    TVeyVirtualBlogServer();
    TVeyVirtualBlogServer(IPtr<IJebDownloadSourceCode> downloader, IPtr<IVeyHTMLParser> parser);
    ~TVeyVirtualBlogServer() override;

    void DetectEngine(const QString& URL, TVeyGetRSDResultRec& Result,
                      TVeyExecutionStatusRec& Status) override;
    bool Cancel() override;

    [[nodiscard]] static bool LooksAbsolute(const QString& reference);
    [[nodiscard]] static QString ResolveRSDAddress(const QString& reference,
                                                   const QString& pageAddress);
    // Engine texts and the API list of an RSD document; false when it is
    // not XML.
    static bool ParseRSD(const QByteArray& document, TVeyGetRSDResultRec& result);

private:
    void ReadRSD(const QString& address, TVeyGetRSDResultRec& result,
                 TVeyExecutionStatusRec& status);

    IPtr<IJebDownloadSourceCode> downloader_;
    IPtr<IVeyHTMLParser> parser_;
};
