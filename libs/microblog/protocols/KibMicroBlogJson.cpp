/*
 * Turns the bytes of a JSON answer into handles on simdjson's parsed tape, with Qt's reader as the
 * second opinion on bytes that simdjson refuses. Parse sets the document's root; Field, Fields and
 * Items derive further handles from it, and Text, StringBytes, Int32 and Boolean turn a handle
 * into a C++ value. The handles own nothing: they point into the parser the document owns, so a
 * later Parse leaves the earlier ones stale. TKibJsonAccess is the bridge between the raw bytes in
 * a handle and a simdjson element, and its callers test defined_ before they rebuild one.
 */
#include "KibMicroBlogJson.h"

#include "Exception.h"
#include "KibJSONClass.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

TARNWICK_DECLARE_EXCEPTION(EJebJSONError, Exception);

using TElement = simdjson::dom::element;

// Qt's reader, whose verdict the answers keep, takes containers nested this
// deep at most (its own list around the answer counts as one more).
constexpr size_t kMaxDepth = 1023;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString NumberText(double d) {
    // Below 2^53 a whole double converts to qint64 exactly, so 3.0 becomes "3" and 1e15 is written
    // out without an exponent. A larger or fractional number keeps the shortest form that reads
    // back as the same double.
    if (std::floor(d) == d && std::fabs(d) < 9.007199254740992e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

double AsDouble(TElement e) {
    switch (e.type()) {
        case simdjson::dom::element_type::INT64:
            return static_cast<double>(int64_t(e));
        case simdjson::dom::element_type::UINT64:
            return static_cast<double>(uint64_t(e));
        default:
            // The cast raises when the element is no number, so callers must sort out the other
            // types first, as the switches in ToQt and Text do.
            return double(e);
    }
}

// Only for a container written out as text, which Qt's compact form decides.
QJsonValue ToQt(TElement e) {
    switch (e.type()) {
        case simdjson::dom::element_type::ARRAY: {
            QJsonArray array;
            for (const TElement item : simdjson::dom::array(e))
                array.append(ToQt(item));
            return array;
        }
        case simdjson::dom::element_type::OBJECT: {
            QJsonObject object;
            // insert replaces an earlier value, so the last of a repeated key wins, as in Field.
            // QJsonObject sorts its keys: {"b":1,"a":2} comes out as {"a":2,"b":1}.
            for (const simdjson::dom::key_value_pair field : simdjson::dom::object(e))
                object.insert(FromUtf8(field.key), ToQt(field.value));
            return object;
        }
        case simdjson::dom::element_type::STRING:
            return FromUtf8(std::string_view(e));
        case simdjson::dom::element_type::BOOL:
            return bool(e);
        case simdjson::dom::element_type::NULL_VALUE:
            return QJsonValue(QJsonValue::Null);
        default:
            return AsDouble(e);
    }
}

// Qt's compact form writes a surrogate without its pair as a \u escape
// (paired ones go out as UTF-8), which simdjson refuses: it becomes the
// replacement character, as the text would once written out as UTF-8.
QByteArray WithoutLoneSurrogates(QByteArray json) {
    const auto hex = [&json](qsizetype at) {
        bool ok = false;
        const uint value = json.mid(at, 4).toUInt(&ok, 16);
        // Zero lies outside the surrogate range, so four characters that are not hex leave the
        // escape as it is.
        return ok ? value : 0u;
    };
    for (qsizetype at = json.indexOf('\\'); at >= 0 && at + 1 < json.size();
         at = json.indexOf('\\', at)) {
        if (json[at + 1] == 'u' && at + 6 <= json.size()) {
            const uint unit = hex(at + 2);
            if (unit >= 0xD800 && unit <= 0xDFFF)
                json.replace(at + 2, 4, "fffd");
            at += 6;
        } else {
            at += 2;  // an escaped character, a backslash among them
        }
    }
    return json;
}

// Keys are short: compared in place rather than by a call each.
bool SameBytes(const char* a, const char* b, size_t length) {
    // Both sides must hold length bytes; Fields compares the sizes before it calls.
    for (size_t i = 0; i < length; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

bool IsValidUtf8(QByteArrayView bytes) {
    return simdjson::validate_utf8(bytes.data(), static_cast<size_t>(bytes.size()));
}

// Keeps simdjson's types out of the header: a value stores an element as plain bytes, copied in
// and out with memcpy. That is valid only for a trivially copyable type that fits the array, and
// the two assertions stop the build if simdjson's element ever outgrows it.
struct TKibJsonAccess {
    static_assert(sizeof(TElement) <= sizeof(TKibJsonValue::element_));
    static_assert(std::is_trivially_copyable_v<TElement>);

    static TElement Element(const TKibJsonValue& value) {
        TElement e;
        std::memcpy(static_cast<void*>(&e), value.element_, sizeof e);
        return e;
    }
    static TKibJsonValue Value(TElement e) {
        TKibJsonValue value;
        std::memcpy(value.element_, static_cast<const void*>(&e), sizeof e);
        value.defined_ = true;
        return value;
    }
};

bool TKibJsonValue::isObject() const {
    return defined_ && TKibJsonAccess::Element(*this).is_object();
}

bool TKibJsonValue::isArray() const {
    return defined_ && TKibJsonAccess::Element(*this).is_array();
}

TKibJsonValue TKibJsonValue::Field(std::string_view key) const {
    if (!isObject())
        return {};
    // Qt's reader, which these answers were read by, keeps the last of a
    // key written twice; at_key would give the first.
    TKibJsonValue found;
    const simdjson::dom::object object(TKibJsonAccess::Element(*this));
    for (auto field = object.begin(); field != object.end(); ++field)
        if (field.key_length() == key.size() &&
            std::memcmp(field.key_c_str(), key.data(), key.size()) == 0)
            found = TKibJsonAccess::Value(field.value());
    return found;
}

void TKibJsonValue::Fields(std::span<const std::string_view> keys,
                           std::span<TKibJsonValue> values) const {
    // Cleared before the object test, so a span reused for the next item cannot show members of
    // the one before. Values beyond the number of keys stay undefined too.
    for (TKibJsonValue& value : values)
        value = {};
    if (!isObject())
        return;
    const size_t count = std::min(keys.size(), values.size());
    const simdjson::dom::object object(TKibJsonAccess::Element(*this));
    for (auto field = object.begin(); field != object.end(); ++field) {
        const size_t length = field.key_length();
        const char* key = field.key_c_str();
        for (size_t i = 0; i < count; ++i) {
            if (keys[i].size() == length && SameBytes(keys[i].data(), key, length)) {
                // A later field of the same name overwrites this slot, which is how the last one
                // wins. Leaving the inner loop at the first match relies on the keys being
                // distinct.
                values[i] = TKibJsonAccess::Value(field.value());
                break;
            }
        }
    }
}

std::vector<TKibJsonValue> TKibJsonValue::Items() const {
    std::vector<TKibJsonValue> items;
    if (!isArray())
        return items;
    const simdjson::dom::array array(TKibJsonAccess::Element(*this));
    // Only a hint: simdjson caps the count it reports for a huge array, and push_back grows the
    // vector past it.
    items.reserve(array.size());
    for (const TElement item : array)
        items.push_back(TKibJsonAccess::Value(item));
    return items;
}

QString TKibJsonValue::Text() const {
    if (!defined_)
        return {};
    const TElement e = TKibJsonAccess::Element(*this);
    switch (e.type()) {
        case simdjson::dom::element_type::STRING:
            return FromUtf8(std::string_view(e));
        case simdjson::dom::element_type::BOOL:
            return bool(e) ? QStringLiteral("true") : QStringLiteral("false");
        case simdjson::dom::element_type::NULL_VALUE:
            return {};
        case simdjson::dom::element_type::ARRAY:
            return QString::fromUtf8(
                QJsonDocument(ToQt(e).toArray()).toJson(QJsonDocument::Compact));
        case simdjson::dom::element_type::OBJECT:
            return QString::fromUtf8(
                QJsonDocument(ToQt(e).toObject()).toJson(QJsonDocument::Compact));
        default:
            return NumberText(AsDouble(e));
    }
}

bool TKibJsonValue::StringBytes(std::string_view& bytes) const {
    if (!defined_)
        return false;
    const TElement e = TKibJsonAccess::Element(*this);
    if (!e.is_string())
        return false;
    // The view points into the parser's string buffer, so it lives no longer than the handle
    // itself. On false the caller's variable is left untouched.
    bytes = std::string_view(e);
    return true;
}

bool TKibJsonValue::Int32(int32_t& value) const {
    if (!defined_)
        return false;
    const TElement e = TKibJsonAccess::Element(*this);
    int64_t whole = 0;
    switch (e.type()) {
        case simdjson::dom::element_type::INT64:
            whole = int64_t(e);
            break;
        case simdjson::dom::element_type::UINT64:
            // simdjson uses UINT64 for whole numbers too large for int64_t. Testing before the
            // cast keeps such a number from turning negative and passing the range check below.
            if (uint64_t(e) > uint64_t(INT32_MAX))
                return false;
            whole = static_cast<int64_t>(uint64_t(e));
            break;
        default:
            return false;
    }
    if (whole < INT32_MIN || whole > INT32_MAX)
        return false;
    value = static_cast<int32_t>(whole);
    return true;
}

bool TKibJsonValue::Boolean(bool& value) const {
    if (!defined_)
        return false;
    const TElement e = TKibJsonAccess::Element(*this);
    if (!e.is_bool())
        return false;
    value = bool(e);
    return true;
}

struct TKibJsonDocument::TParser {
    simdjson::dom::parser dom;
    // The nesting depth the parser was last allocated for; 0 until the first Parse.
    size_t depth = 0;
};

// Defined here because destroying the unique_ptr needs the full TParser, which the header only
// declares.
TKibJsonDocument::TKibJsonDocument() = default;
TKibJsonDocument::~TKibJsonDocument() = default;

void TKibJsonDocument::Parse(QByteArrayView utf8) {
    // Cleared first, so blank bytes or a raised error leave no root that points to the previous
    // answer.
    root_ = {};
    const QByteArrayView text = utf8.trimmed();
    if (text.isEmpty())
        return;
    if (!parser_)
        parser_ = std::make_unique<TParser>();
    // True on the first call and again after ReadInto, which leaves the parser one level deeper.
    if (parser_->depth != kMaxDepth) {
        if (parser_->dom.allocate(std::max<size_t>(text.size(), 4096), kMaxDepth) !=
            simdjson::SUCCESS)
            throw std::bad_alloc();
        parser_->depth = kMaxDepth;
    }
    TElement root;
    // Strings are unescaped into the parser's own buffer, so the caller's bytes may go once this
    // returns.
    if (parser_->dom.parse(text.data(), static_cast<size_t>(text.size())).get(root) ==
        simdjson::SUCCESS) {
        root_ = TKibJsonAccess::Value(root);
        return;
    }
    ReadInto(text);
}

// The bytes simdjson refused: Qt's reader gives the verdict and its error;
// what it takes (a lone surrogate escape, say) is read again from its own
// compact form.
void TKibJsonDocument::ReadInto(QByteArrayView utf8) {
    TKibJSONClass qt;
    qt.Parse(QString::fromUtf8(utf8));
    // QJsonDocument takes an array or object at its top, while a root may be a bare value: 5 is
    // written as [5] and taken out again below.
    const QByteArray compact = WithoutLoneSurrogates(
        QJsonDocument(QJsonArray{qt.GetRoot()}).toJson(QJsonDocument::Compact));
    // One level deeper for the list around it.
    if (parser_->dom.allocate(static_cast<size_t>(compact.size()), kMaxDepth + 1) !=
        simdjson::SUCCESS)
        throw std::bad_alloc();
    parser_->depth = kMaxDepth + 1;
    TElement list;
    const simdjson::error_code error =
        parser_->dom.parse(compact.constData(), static_cast<size_t>(compact.size())).get(list);
    if (error != simdjson::SUCCESS)
        throw EJebJSONError(QStringLiteral("Invalid JSON: %1")
                                .arg(QString::fromUtf8(simdjson::error_message(error))));
    TElement root;
    // The root kept is the item, not the list around it, so callers never see the extra level.
    if (list.at(0).get(root) == simdjson::SUCCESS)
        root_ = TKibJsonAccess::Value(root);
}
