#pragma once

// Text for the inside of a JSON string that a site's body is written around
// by hand (the sites read their keys in their own order): quotes,
// backslashes and control characters escaped, everything else as it is.

#include <QString>

[[nodiscard]] QString VeyJsonString(const QString& text);
