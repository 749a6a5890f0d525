#pragma once

// The stock communities' blogs (CNStock, China.com, 10JQKA, CCStock): their
// lists write a post's time as "yyyy-m-d h:m:s" in a form of each site's.

#include "VeySiteParser.h"

class QRegularExpression;

class TKibStockSite : public TVeySiteParser {
protected:
    // The time the form's first six captures give; now when the text does
    // not match or names no valid time.
    [[nodiscard]] TDateTime ReadListDate(const QString& text, const QRegularExpression& form);
};
