#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

// Values of the blog manager that depend on outside services.
struct TVeyBlogManagerSettings {
    // A blog list whose first blog carries this address (or none) gets the
    // requested address for every blog; empty: only the missing ones.
    QString BlogListFixupHost;
    // Mail domains completing the user names of engine kind 106, by blog type.
    QHash<int32_t, QString> MailDomains{{3005, QStringLiteral("163.com")},
                                        {3014, QStringLiteral("126.com")},
                                        {3016, QStringLiteral("yeah.net")},
                                        {3017, QStringLiteral("188.com")}};
};

[[nodiscard]] TVeyBlogManagerSettings BlogManagerSettings();
void SetBlogManagerSettings(const TVeyBlogManagerSettings& settings);
