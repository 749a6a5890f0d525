/*
 * Maps server texts and exceptions to numeric codes by case-insensitive substring search, falling
 * back to the caller's default code.
 */
#include "JebErrorAnalyse.h"

#include <QStringList>

uint8_t TJebErrorAnalyse::AnalyseText(const QString& text, uint8_t defaultCode) {
    // A text of 1001 characters or more is not searched at all.
    if (text.size() > 1000)
        return defaultCode;
    struct TRule {
        QStringList words;
        uint8_t code;
    };
    // The first matching rule wins: "Password check: read time out" gives 109, not 7. Words must
    // be in lower case, as the text is lowered first.
    static const TRule rules[] = {
        {{QStringLiteral(u"新用户")}, 1},
        {{QStringLiteral("username"), QStringLiteral("invalid login")}, 109},
        {{QStringLiteral("pass"), QStringLiteral("password"), QStringLiteral("permit"),
          QStringLiteral("access denied"), QStringLiteral(u"密码")},
         109},
        {{QStringLiteral("invalid frob")}, 110},
        {{QStringLiteral("empty response")}, 106},
        {{QStringLiteral("read time out")}, 7},
    };
    const QString lower = text.toLower();
    for (const TRule& rule : rules)
        for (const QString& word : rule.words)
            if (lower.contains(word))
                return rule.code;
    return defaultCode;
}

uint8_t TJebErrorAnalyse::AnalyseException(const QString& className, const QString& message,
                                           uint8_t defaultCode) {
    // The class name outranks the message, even one with "empty response".
    if (className.toLower().contains(QLatin1String("xmlrpc")))
        return 94;
    if (message.toLower().contains(QLatin1String("empty response")))
        return 106;
    return defaultCode;
}
