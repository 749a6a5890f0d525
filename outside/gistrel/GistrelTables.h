/*
 * Declares the class that answers the Gistrel queries. They share one contract: the result goes to
 * an output parameter, the error text is cleared at the start, and false comes with a text saying
 * why. List queries empty their output first, while some single-record lookups leave it untouched
 * on failure. The class declares no data members, so queries need no set order. Tag, ping service
 * and template answers come from compiled-in data rather than the JSON tables.
 */
#pragma once

#include "GistrelIntf.h"

#include <QJsonObject>

// The built-in tables, read from the versioned JSON resource compiled into
// the library. A file named by TARNWICK_GISTREL_OVERRIDE (tests only) adds
// its hosts, kinds, priorities and engines to them, read on every query.
class TGistrel : public TInterfacedObjectOf<IGistrel> {
public:
    // CheckFormat wants equality, so raising this refuses every document, built-in or override,
    // that still carries the old number.
    static constexpr int FormatVersion = 1;

    bool GetPingServiceProviders(TVeyPingServiceProviderArray& Providers,
                                 QString& ErrorText) override;
    bool GetHostRules(int32_t HostKind, TVeyResRuleArray& Rules, QString& ErrorText) override;
    bool GetRulePriorities(TVeyResRulePriorityArray& Priorities, QString& ErrorText) override;
    bool GetSupportedHosts(TVeySupportedHostInfoArray& Hosts, QString& ErrorText) override;
    bool GetHostById(int32_t HostId, TVeySupportedHostInfoArray& Hosts,
                     QString& ErrorText) override;
    bool GetHostByAddress(const QString& Address, TVeySupportedHostInfoArray& Hosts,
                          QString& ErrorText) override;
    // Note the order of the outputs: ErrorText comes before Hosts, the reverse of
    // GetHostByAddress.
    bool GetHostByAddressEx(const QString& Address, const QString& Text2, QString& ErrorText,
                            TVeySupportedHostInfoArray& Hosts) override;
    bool GetSupportedBlogEngines(TVeySupportedBlogEngineInfoArray& Engines,
                                 QString& ErrorText) override;
    bool GetBlogEngineByName(const QString& Name, TVeySupportedBlogEngineInfoRec& Engine,
                             QString& ErrorText) override;
    bool GetMicroBlogInfo(int32_t ServiceId, TVeyMicroBlogServiceRec& Service,
                          QString& ErrorText) override;
    bool GetPingRules(int32_t HostId, TVeyResPingRuleArray& Rules, QString& ErrorText) override;
    bool GetEngineName(int32_t EngineNumber, QString& Name, QString& ErrorText) override;
    bool GetCustomBlogProviders(TVeySupportedHostInfoArray& Hosts, QString& ErrorText) override;
    bool GetHostAttributes(TKibHostSpecAttrInfoArray& Attributes, QString& ErrorText) override;
    bool GetTagProviders(TVeyTagProviderArray& Providers, QString& ErrorText) override;
    // The one query that writes to disk: it creates Request.Folder when needed and puts the page
    // there.
    bool GetBlogCommentTemplate(const TVeyBlogCommentTemplateRequestRec& Request,
                                TVeyBlogCommentTemplateRec& Template, QString& ErrorText) override;
    bool GetSupportedMicroBlogs(TVeySupportedMicroBlogInfoArray& MicroBlogs,
                                QString& ErrorText) override;
    bool GetHTMLTagProperties(const QString& TagName, TVeyHTMLTagPropertiesRec& Properties,
                              QString& ErrorText) override;

    // A table document passes when its format name and version are ours.
    [[nodiscard]] static bool CheckFormat(const QJsonObject& document, QString& errorText);
};
