#pragma once

#include "DunmereIntf.h"
#include "Interfaces.h"

#include <QByteArray>
#include <QString>

// The page's text: by its byte-order mark, else by the character set its
// meta elements declare, else in the system code page.
[[nodiscard]] QString DecodeHTMLPage(const QByteArray& bytes);
// The text of the page's first title element, white space collapsed.
[[nodiscard]] QString FindHTMLTitle(const QString& page);

class TDunmereHTMLTask : public TInterfacedObjectOf<IDunmere> {
public:
    void GetHTMLTitle(const QString& FileName, QString& Title) override;
};

// Callers put their own markers and a protected style element into the
// text and need them back, so the clean-up hands the text on as it is.
class TDunmereTidyProcess : public TInterfacedObjectOf<IJebTidyProcess> {
public:
    void CleanHTML(const QString& HTML, uint8_t Mode, QString& Result, QString& Text) override;
};

// The editor's export is final as written: the file is left as it is.
class TDunmereExtendedProperties : public TInterfacedObjectOf<IVeyHTMLExtendedProperties> {
public:
    void Reserved() override {}
    void ProcessFile(const QString& FileName,
                     const TVeyHTMLExtendedPropertiesRec& Properties) override;
};
