#pragma once

// The HTML-processing library Dunmere as the editors use it.

#include "Interfaces.h"
#include "JovArticlePictureRecords.h"

#include <QList>
#include <QString>
#include <cstdint>

// The HTML task: reads facts about an HTML file.
struct IDunmere : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{1183C617-16F3-4249-A4F1-5A23578D686B}");

    // The page's title; empty when the file cannot be read or has none.
    virtual void GetHTMLTitle(const QString& FileName, QString& Title) = 0;
};

// The clean-up of HTML. Text names what the clean-up must leave alone.
struct IJebTidyProcess : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{375F56A6-E635-4BFD-ACA9-731CAD08C606}");

    virtual void CleanHTML(const QString& HTML, uint8_t Mode, QString& Result, QString& Text) = 0;
};

struct TVeyHTMLExtendedPropertiesRec {
    QList<TJovArticlePictureRec> Pictures;
};

// Post-processing of an HTML file the editor has written; it may rewrite
// the file in place.
struct IVeyHTMLExtendedProperties : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{A7644877-A4CD-4F5D-A6BF-614647E8F5DE}");

    // A slot the editors never call; kept so that ProcessFile stays fourth.
    virtual void Reserved() = 0;
    virtual void ProcessFile(const QString& FileName,
                             const TVeyHTMLExtendedPropertiesRec& Properties) = 0;
};
