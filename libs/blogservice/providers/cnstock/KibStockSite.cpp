/*
 * Reads a list's date text through the pattern its caller passes.
 */
#include "KibStockSite.h"

#include "VeySitePages.h"

#include <QRegularExpression>

TDateTime TKibStockSite::ReadListDate(const QString& text, const QRegularExpression& form) {
    return FieldsOrNow(vey_site_pages::MatchDateFields(text, form));
}
