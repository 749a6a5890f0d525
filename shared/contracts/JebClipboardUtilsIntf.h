#pragma once

#include "Interfaces.h"

#include <QByteArray>
#include <QString>

struct TJebClipboardHTMLRec {
    QString SourceBase;   // up to and including the last "/", "\" or ":"
    QByteArray Before;    // UTF-8, from the start of the HTML to the fragment
    QByteArray Fragment;  // UTF-8, the copied fragment
    QByteArray After;     // UTF-8, from the fragment's end to the end of the HTML
};

// UI thread only (the system clipboard); no events. Raises as GetHTMLClipboard says; the other
// operations answer false or empty.
struct IJebClipboardUtils : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{73948CBF-08B3-4A50-A39E-D171B0B55B2E}");

    // Raises "Invalid HTML clipboard." when the clipboard holds no HTML.
    virtual void GetHTMLClipboard(TJebClipboardHTMLRec& Result) = 0;
    virtual bool IsFormatAvailable(const QString& FormatName) = 0;
};

struct IJebManageClipboard : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{AD803F5F-9947-4709-8121-C5468C862694}");

    virtual bool IsFormatAvailable(const QString& FormatName) = 0;
};
