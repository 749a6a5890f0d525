/*
 * Filters the attributes a dialog hands back against the list the picture had before it.
 */
#include "KibPictureAttributes.h"

TJovHTMLPropertiesArray KeepPictureAttributes(const TJovHTMLPropertiesArray& before,
                                              const TJovHTMLPropertiesArray& after) {
    const auto hadBefore = [&](const QString& name) {
        for (const TJovHTMLPropertyRec& attribute : before)
            if (attribute.Name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    TJovHTMLPropertiesArray kept;
    for (const TJovHTMLPropertyRec& attribute : after) {
        const bool blank = attribute.Value.isEmpty() || attribute.Value == QLatin1String("0");
        // A new border "0" is dropped, but kept when the old list held BORDER, since names match
        // in any case.
        if (!blank || hadBefore(attribute.Name))
            kept.append(attribute);
    }
    return kept;
}
