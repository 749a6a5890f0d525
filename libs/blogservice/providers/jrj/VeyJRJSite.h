#pragma once

// The JRJ, BabyTree and KaiXin001 sites: browser pages and forms, a form
// posted with or without its type named.

#include "VeySiteParser.h"

class TVeyJRJSite : public TVeySiteParser {
protected:
    void SetFormHeaders(const QString& referer, bool withContentType = true);
};
