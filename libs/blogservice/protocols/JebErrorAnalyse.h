#pragma once

#include <QString>
#include <cstdint>

// Turns a server text or an exception into an error code.
class TJebErrorAnalyse {
public:
    [[nodiscard]] static uint8_t AnalyseText(const QString& text, uint8_t defaultCode);
    [[nodiscard]] static uint8_t AnalyseException(const QString& className, const QString& message,
                                                  uint8_t defaultCode);
};
