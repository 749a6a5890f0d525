#pragma once

// The template download of a blog: the page that shows a test draft is saved
// as index.htm with placeholders for the draft's title and body, and the
// pictures, style sheets and scripts it names are fetched beside it.
// GetTemplate blocks its caller until the download ends; Cancel and
// IsCancelled may come from any thread; the progress event fires on the
// caller's thread and on download threads. Nothing raises: the outcome is
// read with GetExecutionStatus.

#include "Interfaces.h"
#include "JebGeneralIntf.h"
#include "VeyCustomBlogAPIRecords.h"

// The texts that stand for the draft's title and body in a template.
inline constexpr char VeyTemplateTitlePlaceholder[] = "{[jeb_title]}";
inline constexpr char VeyTemplateContentPlaceholder[] = "{[jeb_content]}";

struct IVeyCustomGetTemplate : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{27728EF4-EE19-433E-8389-DB1C413B0955}");

    virtual void GetExecutionStatus(TVeyExecutionStatusRec& status) = 0;
    // Kept by this download alone, for its own requests.
    virtual void SetUseProxy(const TVeyUseProxyRec& proxy) = 0;
    virtual void SetOnProgress(TVeyProgressEvent handler) = 0;
    [[nodiscard]] virtual bool IsCancelled() = 0;
    virtual void Cancel() = 0;
    virtual void GetTemplate(const TVeyCBAGetTemplateInfoRec& request, QString& folder) = 0;

protected:
    ~IVeyCustomGetTemplate() = default;
};
