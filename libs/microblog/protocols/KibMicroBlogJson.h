#pragma once

// A JSON answer read straight from its bytes, and the values in it. A value
// is a small copyable handle into its document, valid while the document
// holds that answer: the readers pass them around the way they pass XML nodes.

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Whether the bytes are well-formed UTF-8.
[[nodiscard]] bool IsValidUtf8(QByteArrayView bytes);

class TKibJsonValue {
public:
    // Undefined: a missing key, or a lookup in something that is no object.
    TKibJsonValue() = default;

    [[nodiscard]] bool isUndefined() const { return !defined_; }
    [[nodiscard]] bool isObject() const;
    [[nodiscard]] bool isArray() const;
    // The member of an object; of a key written twice, the last one.
    [[nodiscard]] TKibJsonValue Field(std::string_view key) const;
    // The members of an object that keys name, found in one walk over it:
    // values[i] is the member keys[i] names (of a key written twice, the
    // last), undefined when there is none. The keys are distinct.
    void Fields(std::span<const std::string_view> keys, std::span<TKibJsonValue> values) const;
    // The items of an array; nothing for any other value.
    [[nodiscard]] std::vector<TKibJsonValue> Items() const;
    // As text: a string as it is, true/false, a number in its shortest form
    // (whole numbers without a fraction), an array or object as compact
    // JSON, nothing for null or undefined.
    [[nodiscard]] QString Text() const;
    // The UTF-8 bytes of a string; false for any other value.
    [[nodiscard]] bool StringBytes(std::string_view& bytes) const;
    // A whole number written without a fraction that fits in 32 bits; false
    // for any other value.
    [[nodiscard]] bool Int32(int32_t& value) const;
    // true or false; false for any other value.
    [[nodiscard]] bool Boolean(bool& value) const;

private:
    friend class TKibJsonDocument;
    friend struct TKibJsonAccess;
    // A simdjson element: its document and its place on the tape.
    alignas(std::max_align_t) unsigned char element_[2 * sizeof(void*)] = {};
    bool defined_ = false;
};

class TKibJsonDocument {
public:
    TKibJsonDocument();
    ~TKibJsonDocument();
    TKibJsonDocument(const TKibJsonDocument&) = delete;
    TKibJsonDocument& operator=(const TKibJsonDocument&) = delete;

    // Reads UTF-8 bytes; blank bytes give no root. Raises EJebJSONError
    // with Oskelle's JSON reader's message when the bytes are not JSON.
    void Parse(QByteArrayView utf8);
    [[nodiscard]] const TKibJsonValue& Root() const { return root_; }

private:
    struct TParser;
    void ReadInto(QByteArrayView utf8);
    std::unique_ptr<TParser> parser_;
    TKibJsonValue root_;
};
