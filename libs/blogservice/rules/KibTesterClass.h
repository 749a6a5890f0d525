#pragma once

// The library's in-memory trace: one list of lines per task key and trace
// kind, kept until the library unloads. Any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <mutex>

class TKibTesterClass {
public:
    [[nodiscard]] bool IsTracing(uint8_t kind) const;
    void AddTrace(int32_t key, uint8_t kind, const QString& text);
    // Key -1: every case of that kind, each after "\r\n\r\n".
    void GetTrace(int32_t key, uint8_t kind, QString& text) const;
    void SetEnabled(uint8_t value);
    void SetFilter(uint8_t value);

    // The one instance of the loaded library.
    [[nodiscard]] static TKibTesterClass& Instance();

private:
    struct TCase {
        int32_t Key = 0;
        uint8_t Kind = 0;
        QStringList Lines;
    };
    static void AppendLines(const TCase& c, QString& text);

    // One lock covers the cases and the switches: reads see whole lines.
    mutable std::mutex lock_;
    QList<TCase> cases_;
    uint8_t filter_ = 0;
    uint8_t enabled_ = 0;
};

// The mapper and converter write their lines under trace kind 2.
constexpr uint8_t KibTraceKindBlog = 2;
