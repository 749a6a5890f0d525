#pragma once

// What the protocols do differently per service, as data. The service
// classes one layer up fill one record each and register it by type; a
// protocol reads the record of the type it is bound to, so no protocol
// names a service. Registered while the program's statics are made; then
// read-only, any thread.

#include <cstdint>
#include <utility>
#include <vector>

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

// The hosts and keys a service documents; the user's host values replace
// the hosts. A host is "name[:port]".
struct TKibMBServiceDefaults {
    // Its "<Name>.<Role>" values in the host file and the registry.
    const char* Name = "";
    const char* ApiHost = "";
    const char* UploadHost = "";
    const char* TokenHost = "";
    const char* TokenScheme = "";  // empty: the API host's
    const char* WebScheme = "https";
    const char* WebHost = "";
    const char* LinkScheme = "https";
    const char* LinkHost = "";
    const char* AppKey = "";
    const char* ConsumerKey = "";
    const char* ConsumerSecret = "";
};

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
    TKibMBServiceDefaults Defaults;
};

// The record lives as long as the program.
void RegisterKibMBQuirks(int32_t type, const TKibMBProtocolQuirks& quirks);
// The record of a service type; a record with no quirk for a type no
// service registered.
[[nodiscard]] const TKibMBProtocolQuirks& KibMBProtocolQuirks(int32_t type);
// Every registered service by type, in the order registered.
[[nodiscard]] const std::vector<std::pair<int32_t, const TKibMBProtocolQuirks*>>&
KibMBRegisteredQuirks();
