#pragma once

// The system-resource library: the built-in tables of the program (hosts
// with their API links, rules per host kind, priorities, engines, ping
// rules, attributes, micro-blog services). Any thread. Every query answers
// false with ErrorText set when it finds nothing; nothing raises.

#include "Interfaces.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct TVeyPingServiceProviderRec {
    int32_t Id = 0;
    QString Name;
    QString Link;  // the service's ping address
    uint8_t ServiceType = 0;
    uint8_t ShowDefault = 0;
};
using TVeyPingServiceProviderArray = QList<TVeyPingServiceProviderRec>;

// One API link of a built-in host.
struct TVeyHostParamRec {
    int32_t LinkValue = 0;
    QString Host;
    QString Path;
    int32_t Port = 80;
    int32_t Number = 0;
    uint8_t SSL = 0;
};
using TVeyHostParamArray = QList<TVeyHostParamRec>;

struct TVeySupportedHostInfoRec {
    int32_t HostId = 0;
    int32_t Number2 = 0;
    QString Name;
    uint8_t Flag = 0;
    uint8_t Category = 0;  // provider group 0-7; above 7 never listed as a provider
    QString Text1;
    QString SignUpURL;
    int32_t HostKind = 0;
    int32_t Number3 = 0;
    QString HostText;
    int32_t EngineNumber = 0;
    uint8_t HostClass = 0;
    QString LastText;
    TVeyHostParamArray Links;
};
using TVeySupportedHostInfoArray = QList<TVeySupportedHostInfoRec>;

struct TVeyResRuleRec {
    int32_t Number1 = 0;
    int32_t Number2 = 0;
    int32_t Operation = 0;  // 1 to 65
    int32_t Code = 0;       // API-variant code
};
using TVeyResRuleArray = QList<TVeyResRuleRec>;

struct TVeyResRulePriorityRec {
    int32_t Number = 0;
    int32_t Operation = 0;
    int32_t Code = 0;
    int32_t Position = 0;  // 1 is the first choice
};
using TVeyResRulePriorityArray = QList<TVeyResRulePriorityRec>;

struct TVeySupportedBlogEngineInfoRec {
    int32_t Id = 0;
    QString Name;
    int32_t Number = 0;
    QString Text2;
    QString HomePage;
    QString Text4;
    int32_t Number2 = 0;
    int32_t BlogType = 0;  // the host kind of a blog on this engine
    int32_t EngineId = 0;
    uint8_t Usable = 0;
    QString LastText;
};
using TVeySupportedBlogEngineInfoArray = QList<TVeySupportedBlogEngineInfoRec>;

struct TVeyResPingRuleRec {
    QString Name;
    QString Text2;
    QString PingHostName;
    QString PingPath;
    uint8_t SSL = 0;
    int32_t Port = 80;
    uint8_t Extended = 0;
    uint8_t Flag2 = 0;
    uint8_t Flag3 = 0;
    uint8_t Flag4 = 0;
};
using TVeyResPingRuleArray = QList<TVeyResPingRuleRec>;

struct TVeyMicroBlogParamRec {
    QString Text1;
    QString Text2;
    int32_t Number = 0;
    int32_t Flag = 0;
};

struct TVeyMicroBlogServiceRec {
    int32_t ServiceId = 0;
    QList<TVeyMicroBlogParamRec> Params;
};

// One micro-blog service the program can offer; Icon holds the picture's
// bytes (empty: none).
struct TVeySupportedMicroBlogInfoRec {
    int32_t ServiceType = 0;
    QString Name;
    QString URL;
    QString RegisterURL;
    QByteArray Icon;
    QString URLPattern;
};
using TVeySupportedMicroBlogInfoArray = QList<TVeySupportedMicroBlogInfoRec>;

struct TKibHostSpecAttrInfoRec {
    int32_t Value = 0;
    int32_t HostId = 0;
    uint8_t Flag = 0;
};
using TKibHostSpecAttrInfoArray = QList<TKibHostSpecAttrInfoRec>;

struct TVeyHTMLTagAttributesRec {
    QString Attribute;
    QStringList Values;  // the allowed values; empty when the value is free
};
using TVeyHTMLTagAttributesArray = QList<TVeyHTMLTagAttributesRec>;

struct TVeyHTMLTagPropertiesRec {
    QString TagName;
    TVeyHTMLTagAttributesArray Attributes;
    QStringList Events;
};

// One outside tagging service: TagLink is its tag page with %s for the tag.
struct TVeyTagProviderRec {
    int32_t Id = 0;
    QString Name;
    QString TagLink;
    QString TagCaption;
};
using TVeyTagProviderArray = QList<TVeyTagProviderRec>;

// Where the blog-comment template is written.
struct TVeyBlogCommentTemplateRequestRec {
    int16_t Kind = 0;
    uint8_t Flag = 0;
    QString Folder;
};

// The written template page, whose "$JEB_VEY_BC_BODY" takes the comments,
// and the HTML block of one comment with the browser's "$JEB_VEY_BC_..."
// placeholders.
struct TVeyBlogCommentTemplateRec {
    QString TemplatePath;
    QString CommentBlock;
};

struct IGistrel : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{3CBEF818-F9F9-401E-9BD8-0789FF465991}");

    virtual bool GetPingServiceProviders(TVeyPingServiceProviderArray& Providers,
                                         QString& ErrorText) = 0;
    virtual bool GetHostRules(int32_t HostKind, TVeyResRuleArray& Rules, QString& ErrorText) = 0;
    virtual bool GetRulePriorities(TVeyResRulePriorityArray& Priorities, QString& ErrorText) = 0;
    virtual bool GetSupportedHosts(TVeySupportedHostInfoArray& Hosts, QString& ErrorText) = 0;
    virtual bool GetHostById(int32_t HostId, TVeySupportedHostInfoArray& Hosts,
                             QString& ErrorText) = 0;
    // On a miss ErrorText may be "csetBlogPermalinkFormatError" (a post's
    // address) or "csetIsMicroBlogPermalinkFormat" (a micro-blog address).
    virtual bool GetHostByAddress(const QString& Address, TVeySupportedHostInfoArray& Hosts,
                                  QString& ErrorText) = 0;
    virtual bool GetHostByAddressEx(const QString& Address, const QString& Text2,
                                    QString& ErrorText, TVeySupportedHostInfoArray& Hosts) = 0;
    virtual bool GetSupportedBlogEngines(TVeySupportedBlogEngineInfoArray& Engines,
                                         QString& ErrorText) = 0;
    virtual bool GetBlogEngineByName(const QString& Name, TVeySupportedBlogEngineInfoRec& Engine,
                                     QString& ErrorText) = 0;
    virtual bool GetMicroBlogInfo(int32_t ServiceId, TVeyMicroBlogServiceRec& Service,
                                  QString& ErrorText) = 0;
    virtual bool GetPingRules(int32_t HostId, TVeyResPingRuleArray& Rules, QString& ErrorText) = 0;
    virtual bool GetEngineName(int32_t EngineNumber, QString& Name, QString& ErrorText) = 0;
    virtual bool GetCustomBlogProviders(TVeySupportedHostInfoArray& Hosts, QString& ErrorText) = 0;
    virtual bool GetHostAttributes(TKibHostSpecAttrInfoArray& Attributes, QString& ErrorText) = 0;

    virtual bool GetTagProviders(TVeyTagProviderArray& Providers, QString& ErrorText) = 0;
    // Writes the template page into Request.Folder (made when missing);
    // false with ErrorText when the folder or the file cannot be written.
    virtual bool GetBlogCommentTemplate(const TVeyBlogCommentTemplateRequestRec& Request,
                                        TVeyBlogCommentTemplateRec& Template,
                                        QString& ErrorText) = 0;
    // Every service of the "microBlogs" rows in table order; false when
    // there is none.
    virtual bool GetSupportedMicroBlogs(TVeySupportedMicroBlogInfoArray& MicroBlogs,
                                        QString& ErrorText) = 0;
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    // Slot 24 (counting the three reference-count slots).
    virtual bool GetHTMLTagProperties(const QString& TagName, TVeyHTMLTagPropertiesRec& Properties,
                                      QString& ErrorText) = 0;

protected:
    ~IGistrel() = default;
};
