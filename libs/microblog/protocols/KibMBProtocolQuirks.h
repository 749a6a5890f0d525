#pragma once

// What the protocols do differently per service, as data. The service
// classes one layer up fill one record each and register how a record is
// found; a protocol reads the record of the type it is bound to, so no
// protocol names a service. Registered once at start; then any thread.

#include <cstdint>

// The form of a service's answers and requests: services of one dialect
// are read and written alike.
enum class TKibMBDialect : uint8_t {
    None,
    Twitter,
    Jiwai,
    Zuosa,
    Fanfou,
    Minicloud,
    Follow5,
    Sina,
    QQ,
    NetEase,
    Sohu,
    Plurk,
    Renren
};

inline constexpr uint8_t kKibMBFormatXml = 1;
inline constexpr uint8_t kKibMBFormatJson = 2;

// Which of the user's names is the account's own in the answers.
enum class TKibMBOwnName : uint8_t { Unset, UserName, ScreenName };

struct TKibMBProtocolQuirks {
    TKibMBDialect Dialect = TKibMBDialect::None;
    // The code page of the service's text; below 0 the protocol keeps its
    // code page and answer form as they are.
    int8_t CodePage = -1;
    uint8_t AnswerFormat = 0;
    TKibMBOwnName OwnName = TKibMBOwnName::Unset;
    // Signed by OAuth rather than by the account's password.
    bool OAuth = false;
    // Its JSON answers are read, where a null is no value.
    bool ReadsJson = false;
    // Its direct messages come as XML status lists.
    bool XmlDirectMessages = false;
};

using TKibMBQuirksLookup = const TKibMBProtocolQuirks& (*)(int32_t type);

void SetKibMBQuirksLookup(TKibMBQuirksLookup lookup);
// The record of a service type; a record with no quirk when nothing is
// registered.
[[nodiscard]] const TKibMBProtocolQuirks& KibMBProtocolQuirks(int32_t type);
