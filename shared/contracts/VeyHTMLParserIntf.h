#pragma once

// The HTML parser of Dunmere: looks up one element of a web page. The page
// is fetched on the calling thread and read once per query; names and values
// are matched without regard to case and the first match wins. Cancel may
// come from another thread; the query under way then ends with code 4.
// Failures are in the status, nothing is raised.

#include "Interfaces.h"
#include "JebLibTypes.h"

#include <QString>

struct TVeyHtmlParserInfoRec {
    QString URL;
    QString ElementName;
    QString AttributeName;
    QString AttributeValue;
    QString WantedAttribute;
};

struct IVeyHTMLParser : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{78A12B79-08EA-4614-B22C-8E502F1A92B5}");

    // The wanted attribute of the first element named ElementName whose
    // AttributeName is AttributeValue; empty text when none matches.
    virtual void FindElementAttribute(const TVeyHtmlParserInfoRec& Info,
                                      TVeyExecutionStatusRec& Status, QString& Text) = 0;
    // The same for a meta element: its WantedAttribute ("content").
    virtual void FindMetaContent(const TVeyHtmlParserInfoRec& Info, TVeyExecutionStatusRec& Status,
                                 QString& Text) = 0;
    virtual bool Cancel() = 0;
    // The ping addresses a page names, from one download: the pingback
    // server ("X-Pingback", else the href of its link rel="pingback") and
    // the trackback address ("trackback:ping=" followed by a quoted address,
    // else the href of an a rel="trackback"). Markers are found without
    // regard to case; addresses keep theirs; over 500 characters is none.
    virtual void DiscoverPingURLs(const QString& URL, TVeyExecutionStatusRec& Status,
                                  QString& PingBackURL, QString& TrackBackURL) = 0;
    // The href of the first ElementName whose rel is Rel in a page text.
    virtual void FindRelLink(const QString& Page, const QString& ElementName, const QString& Rel,
                             QString& Href) = 0;

protected:
    ~IVeyHTMLParser() = default;
};
