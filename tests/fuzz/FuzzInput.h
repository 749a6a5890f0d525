#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The HTTP caller and the FTP client reach loopback only, as in the tests:
// a reader that follows an address from its input must not leave the machine.
inline const bool kFuzzLoopbackOnly = [] {
    ::setenv("TARNWICK_LOOPBACK_ONLY", "1", 1);
    return true;
}();

// The fuzzer's bytes as the readers receive them from a file or a reply.
inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QString FuzzText(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
