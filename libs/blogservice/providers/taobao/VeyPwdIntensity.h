#pragma once

// The strength a sign-in form reports for a password, scored the way the
// site's own page scores it: 0 empty, 1 weak, 2 medium, 3 strong.

#include <QString>
#include <QStringList>

[[nodiscard]] int PwdIntensity(const QString& password, const QStringList& words);

// The common words a strong password must not be built on (lower case),
// from the library's resource; none are shipped.
[[nodiscard]] const QStringList& PwdIntensityWords();
