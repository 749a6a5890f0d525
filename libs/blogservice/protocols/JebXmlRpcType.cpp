/*
 * Holds the XML-RPC value model, writes it as request and response documents, and reads replies
 * back into it. One class serves for every value; arrays and structs keep counted pointers to such
 * values, and a function is an array of parameters with a method name. Writing appends straight to
 * one byte array, escaping text in blocks. Reading first tries a small reader that only marks
 * spans of the reply and falls back to pugixml; the same templates walk either tree. Both trees
 * point into the reply's bytes, so that buffer must outlive the walk.
 */
#include "JebXmlRpcType.h"

#include "CodePage.h"
#include "JebLibUtils.h"
#include "JebXmlRpcCommon.h"

#include <QFile>
#include <QIODevice>
#include <QList>

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Deeper replies are refused: the reader recurses once per level.
constexpr int MaxValueDepth = 256;

// Must equal the constant of the same name in the caller: this one decides which charset the
// declaration names, the other how the bytes are encoded before they are sent.
constexpr int SystemCodePageEncodingIndex = 47;

[[noreturn]] void RaiseTypeError(const char* kind) {
    throw EJebXmlRpcError(QStringLiteral("Item is not a %1 type").arg(QLatin1String(kind)));
}

// 57 bytes make one line of 76 base64 characters.
constexpr qsizetype MimeLineBytes = 57;

qsizetype MimeBase64Size(qint64 bytes) {
    // 58 bytes give 80 characters on 2 lines, hence 80 + 2 = 82 with the one line break between
    // them. No bytes give 0 characters and 0 lines.
    const qint64 plain = (bytes + 2) / 3 * 4;
    const qint64 lines = (plain + 75) / 76;
    return qsizetype(plain + (lines > 1 ? (lines - 1) * 2 : 0));
}

// Appends bytes as base64 lines of 76 characters joined by CR LF; size is a
// whole number of lines except at the end. first: nothing written yet.
void AppendMimeLines(QByteArray& out, const char* data, qsizetype size, bool& first) {
    if (size == 0)
        return;
    // Each call encodes on its own and pads its end, so a piece that is not a whole number of
    // lines would leave "=" in the middle of the text. The raw view avoids copying the input.
    const QByteArray encoded = QByteArray::fromRawData(data, size).toBase64();
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        // The break is written ahead of a line rather than after it, so the text ends without one;
        // the flag carries this over from one chunk to the next.
        if (!first)
            out.append("\r\n", 2);
        first = false;
        out.append(encoded.constData() + i, std::min<qsizetype>(76, encoded.size() - i));
    }
}

QByteArray MimeBase64(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(MimeBase64Size(bytes.size()));
    bool first = true;
    AppendMimeLines(out, bytes.constData(), bytes.size(), first);
    return out;
}

// Reads the stream in whole lines' worth of bytes, so that the encoded text
// is the only full-size copy.
QByteArray MimeBase64FromDevice(QIODevice& device) {
    QByteArray out;
    // A sequential device cannot tell how much is still to come, so room is set aside only for one
    // that knows its size.
    if (!device.isSequential())
        out.reserve(MimeBase64Size(device.size() - device.pos()));
    // 57 * 4096 = 233472 bytes, a whole number of lines, so a full chunk is encoded without a
    // rest.
    QByteArray chunk(MimeLineBytes * 4096, Qt::Uninitialized);
    bool first = true;
    qsizetype pending = 0;
    while (true) {
        const qint64 n = device.read(chunk.data() + pending, chunk.size() - pending);
        if (n <= 0)
            break;
        pending += qsizetype(n);
        // A device may deliver fewer bytes than asked for. With 100 bytes pending, 57 are encoded
        // and the other 43 move to the front, where the next read adds to them.
        const qsizetype whole = pending / MimeLineBytes * MimeLineBytes;
        AppendMimeLines(out, chunk.constData(), whole, first);
        std::memmove(chunk.data(), chunk.constData() + whole, size_t(pending - whole));
        pending -= whole;
    }
    // The rest, shorter than a line, goes out last; only here may padding appear.
    AppendMimeLines(out, chunk.constData(), pending, first);
    return out;
}

QByteArray MimeBase64FromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()),
                        QStringLiteral("EFOpenError"));
    return MimeBase64FromDevice(file);
}

void WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write, as on a full disk, counts as a failure like a file that does not open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()),
            QStringLiteral("EFCreateError"));
}

// Shortest text that reads back as the same number, without an exponent,
// which XML-RPC does not allow.
QByteArray FormatDouble(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    QByteArray text(buf, r.ptr - buf);
    if (!text.contains('e') && !text.contains('E'))
        return text;
    // The shortest form may choose an exponent, as for 1e+30, so the number is written again with
    // all its digits. 1e100 would need 101 characters and does not fit the buffer; it takes the
    // last way out below.
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec == std::errc())
        return QByteArray(buf, r.ptr - buf);
    return QByteArray::number(value, 'f', 6);
}

// ------------------------------------------------------------------ items

class TJebRpcResult final : public TInterfacedObjectOf<IJebRpcResult> {
public:
    // Besides strings this reads integers, base64 and arrays. A double, boolean, date, struct,
    // fault or empty value raises, so callers that do not know the type ask GetType or one of the
    // Is methods first.
    QString AsString() override {
        switch (type_) {
            case JebRpcString:
                return str_;
            case JebRpcInteger:
                return QString::number(int_);
            case JebRpcBase64:
                // Qt's decoder passes over the CR LF between the lines, so the wrapped text needs
                // no cleaning first.
                return DecodeFromCodePage(QByteArray::fromBase64(base64_));
            case JebRpcArray:
                return ArrayText();
            default:
                RaiseTypeError("string");
        }
    }
    void SetString(const QString& value) override {
        Clear();
        str_ = value;
        type_ = JebRpcString;
    }
    QString AsUnescapedString() override { return AsString(); }
    void SetEscapedString(const QString& value) override { SetString(value); }
    int32_t AsInteger() override { return Read(JebRpcInteger, "integer", int_); }
    void SetInteger(int32_t value) override { Store(JebRpcInteger, int_, value); }
    double AsFloat() override { return Read(JebRpcDouble, "double", double_); }
    void SetFloat(double value) override { Store(JebRpcDouble, double_, value); }
    bool AsBoolean() override { return Read(JebRpcBoolean, "boolean", bool_); }
    void SetBoolean(bool value) override { Store(JebRpcBoolean, bool_, value); }
    TDateTime AsDate() override { return Read(JebRpcDate, "date", date_); }
    void SetDate(TDateTime value) override { Store(JebRpcDate, date_, value); }
    QString AsBase64Decoded() override {
        Need(JebRpcBase64, "base64");
        return DecodeFromCodePage(QByteArray::fromBase64(base64_));
    }
    void SetBase64(const QString& text) override {
        // The text goes through the system code page before it is encoded; AsBase64Decoded and
        // AsString go back through the same page. Binary data belongs in the stream and file
        // methods, which do not convert it.
        SetBase64Bytes(MimeBase64(EncodeToCodePage(text)));
    }
    IPtr<IJebRpcArray> AsArray() override {
        Need(JebRpcArray, "array");
        return array_;
    }
    // The value keeps a pointer to the same array and makes no copy, so items added later through
    // the caller's pointer show up here as well. SetStruct works the same way.
    void SetArray(IJebRpcArray* value) override {
        Clear();
        array_ = IPtr<IJebRpcArray>(value);
        type_ = JebRpcArray;
    }
    IPtr<IJebRpcStruct> AsStruct() override {
        Need(JebRpcStruct, "struct");
        return struct_;
    }
    void SetStruct(IJebRpcStruct* value) override {
        Clear();
        struct_ = IPtr<IJebRpcStruct>(value);
        type_ = JebRpcStruct;
    }
    QString AsBase64Raw() override {
        Need(JebRpcBase64, "base64raw");
        return QString::fromLatin1(base64_);
    }
    void SetBase64Raw(const QString& encoded) override { SetBase64Bytes(encoded.toLatin1()); }
    uint8_t GetType() override { return type_; }
    // The valid flag, the method name and the fault texts stay. The parser relies on this: it sets
    // flag and name first and then fills the value or calls SetError, both of which clear it.
    void Clear() override {
        type_ = JebRpcNone;
        str_.clear();
        base64_.clear();
        struct_ = nullptr;
        array_ = nullptr;
    }
    bool IsArray() override { return type_ == JebRpcArray; }
    bool IsBase64() override { return type_ == JebRpcBase64; }
    bool IsBoolean() override { return type_ == JebRpcBoolean; }
    bool IsDate() override { return type_ == JebRpcDate; }
    bool IsFloat() override { return type_ == JebRpcDouble; }
    bool IsError() override { return type_ == JebRpcFault; }
    bool IsInteger() override { return type_ == JebRpcInteger; }
    bool IsString() override { return type_ == JebRpcString; }
    bool IsStruct() override { return type_ == JebRpcStruct; }
    void LoadBase64FromStream(QIODevice& stream) override {
        SetBase64Bytes(MimeBase64FromDevice(stream));
    }
    void SaveBase64ToStream(QIODevice& stream) override {
        Need(JebRpcBase64, "base64");
        stream.write(QByteArray::fromBase64(base64_));
    }
    void LoadBase64FromFile(const QString& path) override {
        SetBase64Bytes(MimeBase64FromFile(path));
    }
    void SaveBase64ToFile(const QString& path) override {
        Need(JebRpcBase64, "base64");
        WriteWholeFile(path, QByteArray::fromBase64(base64_));
    }
    QString GetFaultCode() override {
        Need(JebRpcFault, "error");
        return faultCode_;
    }
    QString GetFaultString() override {
        Need(JebRpcFault, "error");
        return faultString_;
    }
    QString GetMethodName() override { return methodName_; }
    bool GetValidFlag() override { return valid_; }
    void SetMethodName(const QString& name) override { methodName_ = name; }
    void SetValidFlag(bool value) override { valid_ = value; }
    // Turns the value into a fault but leaves the valid flag as it was; ReadFault lowers it
    // separately.
    void SetError(const QString& faultCode, const QString& faultString) override {
        Clear();
        faultCode_ = faultCode;
        faultString_ = faultString;
        type_ = JebRpcFault;
    }
    const QByteArray& Base64Bytes() override {
        Need(JebRpcBase64, "base64raw");
        return base64_;
    }

    // Takes text that is already encoded and keeps it as it stands, line breaks included; nothing
    // is decoded until a reader asks for the bytes.
    void SetBase64Bytes(QByteArray encoded) {
        Clear();
        base64_ = std::move(encoded);
        type_ = JebRpcBase64;
    }
    // Fills this value from another of the model (the reply's parameter).
    void Assign(TJebRpcResult& other) {
        // Fault texts, method name and valid flag are left out on purpose of the copy, so what
        // ReadDocument and ParseUtf8 set on the result survives. Strings and pointers are moved,
        // which leaves the other value hollow; it should be a temporary one.
        type_ = other.type_;
        str_ = std::move(other.str_);
        int_ = other.int_;
        double_ = other.double_;
        bool_ = other.bool_;
        date_ = other.date_;
        base64_ = std::move(other.base64_);
        struct_ = std::move(other.struct_);
        array_ = std::move(other.array_);
    }
    void WriteValue(pugi::xml_node& value);
    void Serialize(QByteArray& out);

private:
    // Each typed reader passes through this test, because fields of a former type may still hold
    // old numbers.
    void Need(uint8_t type, const char* kind) const {
        if (type_ != type)
            RaiseTypeError(kind);
    }
    // The value of one type, raising for any other.
    template <class T>
    const T& Read(uint8_t type, const char* kind, const T& field) const {
        Need(type, kind);
        return field;
    }
    // A new value of one type; the former value of another type goes.
    template <class T>
    void Store(uint8_t type, T& field, T value) {
        Clear();
        field = value;
        type_ = type;
    }
    // An item is followed by a blank, the last one too: "a" and "b" give "a b ". An empty array
    // gives the fixed text below, and an item that cannot be read as a string raises.
    QString ArrayText() {
        const int n = array_ ? array_->Count() : 0;
        if (n == 0)
            return QStringLiteral("xml parse error");
        QString text;
        for (int i = 0; i < n; ++i) {
            text += array_->GetItem(i)->AsUnescapedString();
            text += QLatin1Char(' ');
        }
        return text;
    }

    // Says which of the fields below counts. Clear leaves the number and date fields alone, so
    // their contents mean nothing unless this names their type.
    uint8_t type_ = JebRpcNone;
    QString str_;
    int32_t int_ = 0;
    double double_ = 0;
    bool bool_ = false;
    TDateTime date_ = 0;
    QByteArray base64_;  // the encoded text as it stands in the document
    IPtr<IJebRpcStruct> struct_;
    IPtr<IJebRpcArray> array_;
    QString faultCode_;
    QString faultString_;
    QString methodName_;
    bool valid_ = false;
};

using TJebRpcArrayItem = TJebRpcResult;
using TJebRpcStructItem = TJebRpcResult;

TJebRpcResult* Impl(IJebRpcResult* item) {
    // The cast is unchecked. An item placed in an array or struct must come from NewRpcResult or
    // the Add methods of this file, not from another implementation of the interface.
    return static_cast<TJebRpcResult*>(item);
}

// The text without what XML 1.0 cannot carry (see AppendXmlText); the
// document library escapes the rest when it saves.
QString XmlCarriable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                          QChar::isLowSurrogate(text[i + 1].unicode());
        // Both halves of a pair go over together. A lone surrogate matches none of the branches
        // and is dropped.
        if (pair) {
            out += text[i];
            out += text[++i];
        } else if (c == 0x0B || c == 0x0C) {
            out += QLatin1Char('\n');
        } else if ((c >= 0x20 || c == '\t' || c == '\n' || c == '\r') && !QChar::isSurrogate(c) &&
                   c != 0xFFFE && c != 0xFFFF) {
            out += text[i];
        }
    }
    return out;
}

void SetText(pugi::xml_node node, const QString& text) {
    // An empty text adds no child, so the element stands empty.
    if (text.isEmpty())
        return;
    const QByteArray utf8 = XmlCarriable(text).toUtf8();
    node.append_child(pugi::node_pcdata).set_value(utf8.constData(), size_t(utf8.size()));
}

void SetAscii(pugi::xml_node node, const QByteArray& text) {
    // The text is taken for ASCII as it is; it is meant for numbers, dates and base64.
    node.append_child(pugi::node_pcdata).set_value(text.constData(), size_t(text.size()));
}

// Builds the same elements as Serialize, which writes bytes instead of tree nodes. A new type or a
// changed element name has to go into both.
void TJebRpcResult::WriteValue(pugi::xml_node& value) {
    switch (type_) {
        case JebRpcDouble:
            SetAscii(value.append_child("double"), FormatDouble(double_));
            break;
        case JebRpcInteger:
            SetAscii(value.append_child("int"), QByteArray::number(int_));
            break;
        case JebRpcString:
            SetText(value.append_child("string"), str_);
            break;
        case JebRpcBoolean:
            SetAscii(value.append_child("boolean"), bool_ ? "1" : "0");
            break;
        case JebRpcDate:
            SetAscii(value.append_child("dateTime.iso8601"),
                     TJebXmlRpcCommon::DateTimeToISO8601(date_).toLatin1());
            break;
        case JebRpcBase64:
            SetAscii(value.append_child("base64"), base64_);
            break;
        case JebRpcStruct:
            // A struct value without a struct still writes its empty element, so that its type can
            // be read back.
            if (struct_)
                struct_->WriteXML(value);
            else
                value.append_child("struct");
            break;
        case JebRpcArray:
            if (array_)
                array_->WriteXML(value);
            else
                value.append_child("array").append_child("data");
            break;
        default:
            break;  // faults and empty values write an empty value element
    }
}

IPtr<IJebRpcResult> NewItem() {
    return MakeInterfaced<TJebRpcResult>();
}

bool TextToBoolean(const QString& text) {
    // "True" and any number other than zero are true, "2.5" included; "yes", an empty text and "0"
    // are false.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok && n != 0;
}

// Never raises over bad text: an unreadable number becomes 0 and an unreadable date the current
// time. Base64 is taken over without being decoded.
void FillFromText(TJebRpcResult& item, uint8_t type, const QString& text) {
    switch (type) {
        case JebRpcDouble:
            item.SetFloat(text.trimmed().toDouble());
            break;
        case JebRpcInteger:
            item.SetInteger(text.trimmed().toInt());
            break;
        case JebRpcString:
            item.SetString(text);
            break;
        case JebRpcBoolean:
            item.SetBoolean(TextToBoolean(text));
            break;
        case JebRpcDate:
            item.SetDate(TJebXmlRpcCommon::ISO8601ToDateTime(text));
            break;
        case JebRpcBase64:
            item.SetBase64Raw(text);
            break;
        default:
            break;
    }
}

bool KnownTextType(uint8_t type) {
    // This rests on the numeric order of the type constants. A new type that can be read from text
    // has to lie at or below JebRpcBase64 and needs its own case in FillFromText.
    return type <= JebRpcBase64;
}

// ------------------------------------------------------------------ arrays

template <class I>
class TJebRpcArrayBase : public TInterfacedObjectOf<I> {
public:
    IPtr<IJebRpcResult> GetItem(int index) override {
        if (index < 0 || index >= items_.size())
            throw EJebXmlRpcError(QStringLiteral("List index out of bounds (%1)").arg(index));
        return items_[index];
    }
    void AddString(const QString& value) override { NewSlot()->SetString(value); }
    void AddInteger(int32_t value) override { NewSlot()->SetInteger(value); }
    void AddBoolean(bool value) override { NewSlot()->SetBoolean(value); }
    void AddDouble(double value) override { NewSlot()->SetFloat(value); }
    void AddStruct(IJebRpcStruct* value) override { NewSlot()->SetStruct(value); }
    void AddArray(IJebRpcArray* value) override { NewSlot()->SetArray(value); }
    void AddBase64Raw(const QString& encoded) override { NewSlot()->SetBase64Raw(encoded); }
    void AddBase64(const QString& text) override { NewSlot()->SetBase64(text); }
    void AddBase64FromFile(const QString& path) override {
        // Loaded before it is appended: a file that cannot be opened raises while the array is
        // still unchanged. Going through NewSlot would leave an empty item behind.
        auto item = MakeInterfaced<TJebRpcResult>();
        item->LoadBase64FromFile(path);
        Append(item.get());
    }
    void AddBase64FromStream(QIODevice& stream) override {
        auto item = MakeInterfaced<TJebRpcResult>();
        item->LoadBase64FromStream(stream);
        Append(item.get());
    }
    void AddDate(TDateTime value) override { NewSlot()->SetDate(value); }
    void Clear() override { items_.clear(); }
    int Count() override { return int(items_.size()); }
    void WriteXML(pugi::xml_node& parent) override {
        pugi::xml_node data = parent.append_child("array").append_child("data");
        for (const auto& item : items_) {
            pugi::xml_node value = data.append_child("value");
            Impl(item.get())->WriteValue(value);
        }
    }
    void AddFromText(uint8_t type, const QString& text) override {
        // A type that has no text form is passed over silently; the count then stays the same.
        if (!KnownTextType(type))
            return;
        auto item = MakeInterfaced<TJebRpcResult>();
        FillFromText(*item, type, text);
        Append(item.get());
    }
    void AddItem(IJebRpcResult* item) override { Append(item); }

protected:
    TJebRpcResult* NewSlot() {
        auto item = MakeInterfaced<TJebRpcResult>();
        Append(item.get());
        // The plain pointer outlives the local one because the list now holds a reference. It is
        // good until the item is removed from the list.
        return item.get();
    }
    void Append(IJebRpcResult* item) { items_.append(IPtr<IJebRpcResult>(item)); }

    // The elements of an array or, in a function, its parameters in the order of the call.
    QList<IPtr<IJebRpcResult>> items_;
};

using TJebRpcArray = TJebRpcArrayBase<IJebRpcArray>;

// ----------------------------------------------------------------- structs

class TJebRpcStruct final : public TInterfacedObjectOf<IJebRpcStruct> {
public:
    IPtr<IJebRpcResult> AddItem(const QString& key) override {
        auto item = NewItem();
        // The item is empty at this point. The caller fills it through the returned pointer, which
        // is the same object that the struct now holds.
        Append(key, item.get());
        return item;
    }
    QStringList GetList() override {
        QStringList keys;
        keys.reserve(members_.size());
        for (const auto& m : members_)
            keys.append(m.first);
        return keys;
    }
    IPtr<IJebRpcResult> GetItemAt(int index) override {
        return members_.at(CheckIndex(index)).second;
    }
    void SetItemAt(int index, IJebRpcResult* item) override {
        members_[CheckIndex(index)].second = IPtr<IJebRpcResult>(item);
    }
    IPtr<IJebRpcResult> GetItem(const QString& key) override { return members_[Find(key)].second; }
    void SetItem(const QString& key, IJebRpcResult* item) override {
        members_[Find(key)].second = IPtr<IJebRpcResult>(item);
    }
    void AddString(const QString& key, const QString& value) override {
        Slot(key)->SetString(value);
    }
    void AddInteger(const QString& key, int32_t value) override { Slot(key)->SetInteger(value); }
    void AddEscapedString(const QString& key, const QString& value) override {
        Slot(key)->SetString(value);
    }
    void AddDouble(const QString& key, double value) override { Slot(key)->SetFloat(value); }
    void AddBoolean(const QString& key, bool value) override { Slot(key)->SetBoolean(value); }
    void AddArray(const QString& key, IJebRpcArray* value) override { Slot(key)->SetArray(value); }
    void AddStruct(const QString& key, IJebRpcStruct* value) override {
        Slot(key)->SetStruct(value);
    }
    void AddDate(const QString& key, TDateTime value) override { Slot(key)->SetDate(value); }
    void AddBase64(const QString& key, const QString& text) override { Slot(key)->SetBase64(text); }
    void AddBase64Raw(const QString& key, const QString& encoded) override {
        Slot(key)->SetBase64Raw(encoded);
    }
    void AddBase64FromFile(const QString& key, const QString& path) override {
        // Loaded before it is appended, so a failure leaves the struct without a half-made member.
        auto item = MakeInterfaced<TJebRpcResult>();
        item->LoadBase64FromFile(path);
        Append(key, item.get());
    }
    void AddBase64FromStream(const QString& key, QIODevice& stream) override {
        auto item = MakeInterfaced<TJebRpcResult>();
        item->LoadBase64FromStream(stream);
        Append(key, item.get());
    }
    bool HasKey(const QString& key) override { return Search(key) >= 0; }
    void DeleteAt(int index) override { members_.removeAt(CheckIndex(index)); }
    void Delete(const QString& key) override { members_.removeAt(Find(key)); }
    void Clear() override { members_.clear(); }
    int Count() override { return int(members_.size()); }
    // Raises for a missing key instead of answering -1; HasKey is the test that does not raise.
    int IndexOf(const QString& key) override { return Find(key); }
    void WriteXML(pugi::xml_node& parent) override {
        pugi::xml_node st = parent.append_child("struct");
        for (const auto& [key, item] : members_) {
            pugi::xml_node member = st.append_child("member");
            // A member with an empty key is written without a name element, as Serialize does it
            // too.
            if (!key.isEmpty())
                SetText(member.append_child("name"), key);
            pugi::xml_node value = member.append_child("value");
            Impl(item.get())->WriteValue(value);
        }
    }
    void AddFromText(uint8_t type, const QString& key, const QString& text) override {
        if (!KnownTextType(type))
            return;
        auto item = MakeInterfaced<TJebRpcResult>();
        FillFromText(*item, type, text);
        Append(key, item.get());
    }
    QString GetKeyAt(int index) override { return members_.at(CheckIndex(index)).first; }

    void Append(const QString& key, IJebRpcResult* item) {
        // The key is not looked up first, so adding it twice keeps both members. Both are written
        // to the document, while GetItem, SetItem, Delete and IndexOf reach the first.
        members_.append({key, IPtr<IJebRpcResult>(item)});
    }

private:
    TJebRpcResult* Slot(const QString& key) {
        auto item = MakeInterfaced<TJebRpcResult>();
        Append(key, item.get());
        return item.get();
    }
    // Keys are compared without regard to letter case, so "Title" finds "title". The search runs
    // through the list from the front; its cost grows with the number of members.
    int Search(const QString& key) const {
        for (qsizetype i = 0; i < members_.size(); ++i) {
            if (members_[i].first.compare(key, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }
    int Find(const QString& key) const {
        const int i = Search(key);
        if (i < 0)
            throw EJebXmlRpcError(QStringLiteral("Key [%1] not found").arg(key));
        return i;
    }
    int CheckIndex(int index) const {
        if (index < 0 || index >= members_.size())
            throw EJebXmlRpcError(QStringLiteral("List index out of bounds (%1)").arg(index));
        return index;
    }

    // A list and not a map: the order in which members are added is the order of the indexes and
    // of the written document.
    QList<std::pair<QString, IPtr<IJebRpcResult>>> members_;
};

// ------------------------------------------------------------------ writer

enum class TXmlCharKind { Plain, Dropped, LineFeed, Escaped };

// XML 1.0 carries tab, line feed and carriage return of the C0 controls; a
// pasted line or page break (U+000B, U+000C) becomes a line feed, the other
// controls are left out.
constexpr TXmlCharKind AsciiKind(char16_t c) {
    // Tested first, because the three markup characters lie above 0x20 and would otherwise pass as
    // plain. Quotes need no escape, since text is written between tags and not into attributes.
    if (c == '&' || c == '<' || c == '>' || c == '\r')
        return TXmlCharKind::Escaped;
    if (c >= 0x20 || c == '\t' || c == '\n')
        return TXmlCharKind::Plain;
    if (c == 0x0B || c == 0x0C)
        return TXmlCharKind::LineFeed;
    return TXmlCharKind::Dropped;
}

constexpr const char* EscapeOf(char16_t c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            // Reached by the carriage return alone: the table below asks only for units that
            // AsciiKind calls escaped, and the other three have their own cases.
            return "&#13;";  // a raw one would reach every reader as a line feed
    }
}

constexpr bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// What each ASCII unit becomes, padded to 8 bytes so that one store writes
// any of them.
struct TAsciiForm {
    // The bytes past the length stay zero. They are stored along with the form and then
    // overwritten by what follows.
    char bytes[8] = {};
    uint8_t length = 0;
};

// Worked out at compile time. "&" becomes the five bytes "&amp;" with length 5, U+000B a line feed
// with length 1, and U+0001 an empty form with length 0, which writes nothing.
constexpr std::array<TAsciiForm, 128> AsciiForms = [] {
    std::array<TAsciiForm, 128> forms{};
    for (char16_t c = 0; c < 128; ++c) {
        TAsciiForm& form = forms[c];
        switch (AsciiKind(c)) {
            case TXmlCharKind::Plain:
                form.bytes[0] = char(c);
                form.length = 1;
                break;
            case TXmlCharKind::LineFeed:
                form.bytes[0] = '\n';
                form.length = 1;
                break;
            case TXmlCharKind::Escaped: {
                const char* e = EscapeOf(c);
                while (e[form.length]) {
                    form.bytes[form.length] = e[form.length];
                    ++form.length;
                }
                break;
            }
            case TXmlCharKind::Dropped:
                break;
        }
    }
    return forms;
}();

// The same forms in one word each, the bytes in memory order and the length
// in the top byte (no form is longer than five): one load a unit. The top
// byte lands past the form and the next unit's store covers it.
constexpr std::array<uint64_t, 128> PackedAsciiForms = [] {
    std::array<uint64_t, 128> packed{};
    for (size_t c = 0; c < 128; ++c) {
        const TAsciiForm& form = AsciiForms[c];
        // For "<" the word is 0x040000003B746C26: length 4 on top, then ";", "t", "l" and "&"
        // downwards. The lowest byte comes first in memory on a little-endian machine, which the
        // stores of these words count on.
        uint64_t word = uint64_t(form.length) << 56;
        for (int b = 0; b < form.length; ++b)
            word |= uint64_t(uint8_t(form.bytes[b])) << (8 * b);
        packed[c] = word;
    }
    return packed;
}();

// Writes the unit at p[i], 0x80 or above (with its low surrogate), at w;
// moves i past it and answers the end. Inlined, so that i stays in a
// register: the loop's steps hang on it.
[[gnu::always_inline]] inline char* WriteWideUnit(char* w, const char16_t* p, qsizetype& i,
                                                  qsizetype n) {
    // The index is already past the unit here, so p[i] below is the one after it, and i < n guards
    // that look ahead at the end of the block.
    const char16_t c = p[i++];
    if (c < 0x800) {
        *w++ = char(0xC0 | (c >> 6));
        *w++ = char(0x80 | (c & 0x3F));
    } else if (IsHighSurrogate(c) && i < n && IsLowSurrogate(p[i])) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80. The second
        // unit is passed in the same expression.
        const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (p[i++] - 0xDC00);
        *w++ = char(0xF0 | (u >> 18));
        *w++ = char(0x80 | ((u >> 12) & 0x3F));
        *w++ = char(0x80 | ((u >> 6) & 0x3F));
        *w++ = char(0x80 | (u & 0x3F));
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
        // not a character XML can carry
    } else {
        *w++ = char(0xE0 | (c >> 12));
        *w++ = char(0x80 | ((c >> 6) & 0x3F));
        *w++ = char(0x80 | (c & 0x3F));
    }
    return w;
}

// A unit that is no surrogate and no U+FFFE or U+FFFF at w, which has room
// for 8 bytes more; every form is made and the right one kept.
[[gnu::always_inline]] inline char* WriteBmpUnit(char* w, char16_t c) {
    // The mask keeps the index inside the table for units above ASCII too; what it finds for them
    // is thrown away below.
    const uint64_t ascii = PackedAsciiForms[c & 0x7F];
    const uint64_t two = uint64_t(0xC0 | (c >> 6)) | (uint64_t(0x80 | (c & 0x3F)) << 8);
    const uint64_t three = uint64_t(0xE0 | (c >> 12)) | (uint64_t(0x80 | ((c >> 6) & 0x3F)) << 8) |
                           (uint64_t(0x80 | (c & 0x3F)) << 16);
    // U+20AC takes the third form, E2 82 AC with length 3. The table's length byte in an ASCII
    // form is also stored, but past the form, where the next write covers it.
    const uint64_t form = c < 0x80 ? ascii : c < 0x800 ? two : three;
    const unsigned length = c < 0x80 ? unsigned(ascii >> 56) : c < 0x800 ? 2 : 3;
    // Eight bytes are stored whatever the length, which is why the caller must keep that much room
    // beyond the end.
    std::memcpy(w, &form, sizeof form);
    return w + length;
}

// The unit at p[i] at w, which has room for 8 bytes more.
[[gnu::always_inline]] inline char* WriteXmlUnit(char* w, const char16_t* p, qsizetype& i,
                                                 qsizetype n) {
    const char16_t c = p[i];
    if (c >= 0x80)
        return WriteWideUnit(w, p, i, n);
    const uint64_t form = PackedAsciiForms[c];
    std::memcpy(w, &form, sizeof form);
    ++i;
    // The length in the top byte moves the end on; a dropped control has length 0, so the next
    // unit overwrites it.
    return w + (form >> 56);
}

// Writes one block of text at w, which has room for 5 bytes per UTF-16
// unit (the longest form, a reference such as "&#13;") and 8 more; answers
// the end.
char* WriteXmlBlock(char* w, const char16_t* p, qsizetype n) {
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units at a time: stored at once when all are printable ASCII
    // that needs no escape, else each through its table form (markup in a
    // post puts one to escape every few units).
    const __m128i below = _mm_set1_epi16(0x1F);
    const __m128i above = _mm_set1_epi16(0x7F);
    while (i + 8 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // The comparison is signed: units from 0x8000 up count as negative and fail the lower
        // bound, so they are not taken for printable ones. U+007F fails the upper bound and takes
        // the table way, with the same result.
        const __m128i printable =
            _mm_and_si128(_mm_cmpgt_epi16(v, below), _mm_cmplt_epi16(v, above));
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('&')),
                                             _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('<')),
                                                          _mm_cmpeq_epi16(v, _mm_set1_epi16('>'))));
        if (_mm_movemask_epi8(_mm_andnot_si128(special, printable)) == 0xFFFF) {
            // Narrows eight units to eight bytes. They all lie below 0x7F here, so the saturation
            // of the pack never changes one.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_packus_epi16(v, v));
            w += 8;
            i += 8;
            continue;
        }
        // What remains under this mask is zero exactly for units below 0x80, so this block holds
        // controls, markup or U+007F but nothing that needs several bytes.
        const __m128i wide = _mm_and_si128(v, _mm_set1_epi16(short(0xFF80)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) == 0xFFFF) {
            // All ASCII: each unit through its packed form, without a branch.
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) {
                const uint64_t form = PackedAsciiForms[p[i + k]];
                std::memcpy(w, &form, sizeof form);
                w += form >> 56;
            }
            i += 8;
            continue;
        }
        // No surrogates or non-characters (U+D800 to U+DFFF, U+FFFE, U+FFFF):
        // each unit in one, two or three bytes chosen without a branch, so
        // that text beyond ASCII between markup costs no mispredicted jump.
        const __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))),
                                                  _mm_set1_epi16(short(0xD800)));
        // Flipping the top bit turns the signed comparison into an unsigned one, so that only
        // U+FFFE and U+FFFF come out above U+FFFD.
        const __m128i last = _mm_cmpgt_epi16(_mm_xor_si128(v, _mm_set1_epi16(short(0x8000))),
                                             _mm_set1_epi16(short(0xFFFD ^ 0x8000)));
        if (_mm_movemask_epi8(_mm_or_si128(surrogate, last)) == 0) {
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k)
                w = WriteBmpUnit(w, p[i + k]);
            i += 8;
            continue;
        }
        // A pair that begins on the eighth unit moves i one past the stop. The condition is
        // therefore "less than" and the next block starts from wherever i has come to.
        for (const qsizetype stop = i + 8; i < stop;)
            w = WriteXmlUnit(w, p, i, n);
    }
#endif
    // The last units, fewer than eight, and the whole text where SSE2 is missing.
    while (i < n)
        w = WriteXmlUnit(w, p, i, n);
    return w;
}

// UTF-8 of the text as XML character data, in blocks, so that the room
// set aside for the worst case stays small.
void AppendXmlText(QByteArray& out, QStringView text) {
    constexpr qsizetype Block = 4096;
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        qsizetype n = std::min<qsizetype>(Block, end - p);
        // Keep a surrogate pair within one block.
        if (p + n < end && IsHighSurrogate(p[n - 1]))
            ++n;
        const qsizetype at = out.size();
        // A full block asks for 4096 * 5 + 8 = 20488 bytes, and the truncation below gives back
        // what was not used. The write pointer is taken after this call because growing may move
        // the buffer.
        out.resize(at + n * 5 + 8);
        char* const w = WriteXmlBlock(out.data() + at, p, n);
        out.truncate(w - out.constData());
        p += n;
    }
}

void AppendElement(QByteArray& out, const char* name, QStringView text) {
    // The name goes out unescaped, so it must be a fixed tag name and never text from a caller.
    out.append('<').append(name).append('>');
    AppendXmlText(out, text);
    out.append("</").append(name).append('>');
}

void AppendAsciiElement(QByteArray& out, const char* name, const QByteArray& text) {
    // The text is not escaped either; it suits only digits, dates and base64.
    out.append('<').append(name).append('>').append(text).append("</").append(name).append('>');
}

// Nested values append to the same byte array by recursion, so no level builds a text of its own.
// A value must not contain itself, directly or through others, or the recursion does not end.
void TJebRpcResult::Serialize(QByteArray& out) {
    out.append("<value>");
    switch (type_) {
        case JebRpcDouble:
            AppendAsciiElement(out, "double", FormatDouble(double_));
            break;
        case JebRpcInteger:
            AppendAsciiElement(out, "int", QByteArray::number(int_));
            break;
        case JebRpcString:
            AppendElement(out, "string", str_);
            break;
        case JebRpcBoolean:
            AppendAsciiElement(out, "boolean", bool_ ? "1" : "0");
            break;
        case JebRpcDate:
            AppendAsciiElement(out, "dateTime.iso8601",
                               TJebXmlRpcCommon::DateTimeToISO8601(date_).toLatin1());
            break;
        case JebRpcBase64:
            // Base64 lines hold nothing that needs escaping.
            AppendAsciiElement(out, "base64", base64_);
            break;
        case JebRpcStruct:
            out.append("<struct>");
            // A missing struct counts as one without members, and a missing array below is treated
            // alike.
            for (int i = 0, n = struct_ ? struct_->Count() : 0; i < n; ++i) {
                out.append("<member>");
                const QString key = struct_->GetKeyAt(i);
                if (!key.isEmpty())
                    AppendElement(out, "name", key);
                Impl(struct_->GetItemAt(i).get())->Serialize(out);
                out.append("</member>");
            }
            out.append("</struct>");
            break;
        case JebRpcArray:
            out.append("<array><data>");
            for (int i = 0, n = array_ ? array_->Count() : 0; i < n; ++i)
                Impl(array_->GetItem(i).get())->Serialize(out);
            out.append("</data></array>");
            break;
        default:
            // A fault has its own document form, made by GetFaultXML, and is not written as a
            // value.
            break;  // faults and empty values write an empty value element
    }
    out.append("</value>");
}

// --------------------------------------------------------------- functions

QByteArray DocumentHead(const QByteArray& charset, qsizetype expected) {
    QByteArray out;
    out.reserve(expected);
    out.append("<?xml version=\"1.0\" encoding=\"").append(charset).append("\"?>\n");
    return out;
}

class TJebRpcFunction final : public TJebRpcArrayBase<IJebRpcFunction> {
public:
    explicit TJebRpcFunction(QString methodName) : methodName_(std::move(methodName)) {}

    // Drops more than the array's Clear does: the method name and the fault go too, while the
    // encoding stays. The caller runs this once the request is built, so a function has to be
    // named and filled again before it is sent a second time.
    void Clear() override {
        items_.clear();
        methodName_.clear();
        faultCode_ = 0;
        faultString_.clear();
    }
    QByteArray GetRequestXML() override {
        QByteArray out = DocumentHead(Charset(), ExpectedSize());
        out.append("<methodCall>");
        // A function without a name writes no methodName element, and the params follow at once.
        if (!methodName_.isEmpty())
            AppendElement(out, "methodName", methodName_);
        WriteParams(out);
        out.append("</methodCall>\n");
        return out;
    }
    QByteArray GetResponseXML() override {
        // A fault code below 1 means that no fault is set, and the items are written as the
        // answer's params.
        if (faultCode_ >= 1)
            return GetFaultXML();
        QByteArray out = DocumentHead(Charset(), ExpectedSize());
        out.append("<methodResponse>");
        WriteParams(out);
        out.append("</methodResponse>\n");
        return out;
    }
    QByteArray GetFaultXML() override {
        QByteArray out = DocumentHead(Charset(), 256 + faultString_.size());
        out.append(
            "<methodResponse><fault><value><struct><member><name>faultCode</name><value><int>");
        out.append(QByteArray::number(faultCode_));
        out.append("</int></value></member><member><name>faultString</name><value>");
        AppendElement(out, "string", faultString_);
        out.append("</value></member></struct></value></fault></methodResponse>\n");
        return out;
    }
    QString GetMethodName() override { return methodName_; }
    void SetMethodName(const QString& name) override { methodName_ = name; }
    void SetFault(int32_t code, const QString& text) override {
        // Clear comes first because it also resets the fault fields; after the two assignments it
        // would wipe what was just set.
        Clear();
        faultCode_ = code;
        faultString_ = text;
    }
    void SetEncoding(uint8_t encodingIndex) override { encoding_ = encodingIndex; }

private:
    // The declaration names the charset that the caller sends the bytes in.
    QByteArray Charset() const {
        // The document is built as UTF-8 in both cases. For the system code page the caller
        // converts the finished bytes, so this name and that conversion have to agree.
        if (encoding_ != SystemCodePageEncodingIndex)
            return QByteArrayLiteral("UTF-8");
        const QByteArray name = CodePageName(SystemCodePage());
        // A code page without a known name is declared as UTF-8.
        return name.isEmpty() ? QByteArrayLiteral("UTF-8") : name;
    }
    // Room for the large parameters up front, so that a media upload is not
    // copied while the document grows.
    qsizetype ExpectedSize() const {
        // An estimate and no limit: if it falls short, the array grows while it is written and its
        // contents are copied.
        qsizetype size = 1024;
        for (const auto& item : items_)
            size += ExpectedSize(item.get());
        return size;
    }
    static qsizetype ExpectedSize(IJebRpcResult* item) {
        switch (item->GetType()) {
            case JebRpcBase64:
                // The encoded bytes are read by reference, so measuring a large upload does not
                // copy it.
                return item->Base64Bytes().size() + 40;
            case JebRpcString:
                // Room for text of three bytes a unit: markup's escapes and
                // text beyond Latin take more than half as much again, and
                // growing the document copies it. Room not written to costs
                // no memory.
                return item->AsString().size() * 3 + 40;
            case JebRpcStruct: {
                const auto st = item->AsStruct();
                qsizetype size = 32;
                // Nested values are measured by the same recursion that later writes them; the
                // numbers added are allowances for the tags around them.
                for (int i = 0; st && i < st->Count(); ++i)
                    size += 48 + st->GetKeyAt(i).size() + ExpectedSize(st->GetItemAt(i).get());
                return size;
            }
            case JebRpcArray: {
                const auto array = item->AsArray();
                qsizetype size = 32;
                for (int i = 0; array && i < array->Count(); ++i)
                    size += ExpectedSize(array->GetItem(i).get());
                return size;
            }
            default:
                return 64;
        }
    }
    void WriteParams(QByteArray& out) {
        out.append("<params>");
        for (const auto& item : items_) {
            out.append("<param>");
            Impl(item.get())->Serialize(out);
            out.append("</param>");
        }
        out.append("</params>");
    }

    QString methodName_;
    int32_t faultCode_ = 0;
    QString faultString_;
    uint8_t encoding_ = 0;
};

// ------------------------------------------------------------------ parser

enum class TReadPlace { Param, ArrayElement, StructMember };

bool NameIs(const pugi::xml_node& node, const char* name) {
    // Letter case is ignored, as in the overload for quick documents. The reading templates are
    // shared, so the two overloads must give the same answer for the same tag.
    return strcasecmp(node.name(), name) == 0;
}

// Text, comments and other nodes are passed over. A null node of pugixml has no children, so these
// helpers can be chained over a missing element and simply answer null.
pugi::xml_node FirstElement(const pugi::xml_node& node) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element)
            return c;
    }
    return {};
}

pugi::xml_node NextElement(const pugi::xml_node& node) {
    for (pugi::xml_node c = node.next_sibling(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element)
            return c;
    }
    return {};
}

pugi::xml_node ChildNamed(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && NameIs(c, name))
            return c;
    }
    return {};
}

// The document library leaves references as they stand (decoding them in
// place moves the rest of the text once per reference, and markup in a post
// has one every few bytes); the text is decoded here in the same pass that
// makes its UTF-16.

[[gnu::always_inline]] inline void PutCodePoint(char16_t*& out, char32_t u) {
    if (u == 0)
        return;  // not a character XML can carry; dropped like the writer drops it
    // "&#xD83D;" names half a surrogate pair and becomes U+FFFD, as does a number that was held at
    // 0x110000. The sequence decoder hands over only valid code points.
    if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        *out++ = 0xFFFD;
    } else if (u >= 0x10000) {
        *out++ = char16_t(0xD800 + ((u - 0x10000) >> 10));
        *out++ = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
    } else {
        *out++ = char16_t(u);
    }
}

// At the "&" of s: a reference as the document library reads one (the five
// named ones, "&#N;" and "&#xH;") is written to out and passed; anything
// else leaves the "&" as text.
[[gnu::always_inline]] inline const char* DecodeReference(const char* s, const char* end,
                                                          char16_t*& out) {
    // Counted with the "&" itself, so the shortest named reference, "&lt;", needs 4. The
    // comparison then covers the n - 1 bytes behind the "&", with the semicolon among them.
    const qsizetype left = end - s;
    const auto named = [&](const char* word, qsizetype n, char16_t unit) {
        if (left < n || std::memcmp(s + 1, word, size_t(n - 1)) != 0)
            return false;
        *out++ = unit;
        return true;
    };
    // With nothing behind the "&" the switch gets 0 and ends in the default case, so no byte past
    // the end is read.
    switch (left >= 2 ? s[1] : 0) {
        case 'a':
            if (named("amp;", 5, u'&'))
                return s + 5;
            if (named("apos;", 6, u'\''))
                return s + 6;
            break;
        case 'l':
            if (named("lt;", 4, u'<'))
                return s + 4;
            break;
        case 'g':
            if (named("gt;", 4, u'>'))
                return s + 4;
            break;
        case 'q':
            if (named("quot;", 6, u'"'))
                return s + 6;
            break;
        default:
            break;
    }
    // The shortest numeric reference, such as "&#9;", has 4 bytes; with less left the text cannot
    // hold one.
    if (end - s < 4 || s[1] != '#') {
        *out++ = u'&';
        return s + 1;
    }
    // Only a small "x" marks a hexadecimal number, so "&#X41;" stays text.
    const bool hex = s[2] == 'x';
    const char* d = s + (hex ? 3 : 2);
    const char* const digits = d;
    char32_t u = 0;
    // For "&#x41;" u becomes 4 and then 4 * 16 + 1 = 65. Holding it at 0x110000 also keeps a long
    // run of digits from wrapping around 32 bits to a valid code point.
    for (; d < end; ++d) {
        const auto c = static_cast<unsigned char>(*d);
        unsigned digit = 0;
        if (unsigned(c - '0') <= 9u)
            digit = unsigned(c - '0');
        else if (hex && (c | 0x20u) - 'a' <= 5u)
            digit = (c | 0x20u) - 'a' + 10;
        else
            break;
        // Past the last code point the value only needs to stay past it.
        u = std::min<char32_t>(u * (hex ? 16 : 10) + digit, 0x110000);
    }
    // No digits, no semicolon, or the end of the text: only the "&" is written and reading goes on
    // right behind it, so "&#12 a" comes out unchanged.
    if (d == digits || d == end || *d != ';') {
        *out++ = u'&';
        return s + 1;
    }
    PutCodePoint(out, u);
    return d + 1;
}

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bytes from s up to the next ASCII one as QString::fromUtf8 reads
// them; answers the end of what it wrote.
[[gnu::noinline]] char16_t* DecodeMalformed(const char* s, const char* end, char16_t* out) {
    const char* r = s;
    while (r < end && static_cast<unsigned char>(*r) >= 0x80)
        ++r;
    // The result has no more units than the run has bytes, so the room of one unit per byte that
    // DecodeXmlText asks for still suffices.
    const QString text = QString::fromUtf8(s, qsizetype(r - s));
    std::memcpy(out, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return out + text.size();
}

// At a byte of 0x80 or above: one well-formed sequence to out; a malformed
// one, with the bytes up to the next ASCII one, as QString::fromUtf8 reads it.
[[gnu::always_inline]] inline const char* DecodeSequence(const char* s, const char* end,
                                                         char16_t*& out) {
    const auto* b = reinterpret_cast<const unsigned char*>(s);
    const qsizetype left = end - s;
    const unsigned char c = b[0];
    // Each length is tested against the bytes left before any of them is looked at, so a sequence
    // cut off by the end counts as malformed.
    if (c >= 0xC2 && c <= 0xDF && left >= 2 && Continuation(b[1])) {
        *out++ = char16_t(((c & 0x1F) << 6) | (b[1] & 0x3F));
        return s + 2;
    }
    if (c >= 0xE0 && c <= 0xEF && left >= 3 && Continuation(b[1]) && Continuation(b[2])) {
        const char32_t u =
            (char32_t(c & 0x0F) << 12) | (char32_t(b[1] & 0x3F) << 6) | (b[2] & 0x3F);
        // Refuses overlong forms and surrogates: E0 80 80 would give 0 and ED A0 80 would give
        // U+D800. Both fall through to the malformed case below.
        if (u >= 0x800 && (u < 0xD800 || u > 0xDFFF)) {
            *out++ = char16_t(u);
            return s + 3;
        }
    }
    if (c >= 0xF0 && c <= 0xF4 && left >= 4 && Continuation(b[1]) && Continuation(b[2]) &&
        Continuation(b[3])) {
        const char32_t u = (char32_t(c & 0x07) << 18) | (char32_t(b[1] & 0x3F) << 12) |
                           (char32_t(b[2] & 0x3F) << 6) | (b[3] & 0x3F);
        if (u >= 0x10000 && u <= 0x10FFFF) {
            PutCodePoint(out, u);
            return s + 4;
        }
    }
    out = DecodeMalformed(s, end, out);
    // Passes exactly the run that DecodeMalformed has just consumed; the two loops must stop at
    // the same byte, or text would be lost or read twice.
    while (s < end && static_cast<unsigned char>(*s) >= 0x80)
        ++s;
    return s;
}

#if defined(__SSE2__)
// The five named references by their second and third bytes, as the eight
// bytes from the "&" read them (masked to the reference's length). An empty
// entry has length 0.
struct TNamedForm {
    uint64_t Pattern = 0;
    uint64_t Mask = 0;
    uint8_t Length = 0;
    char16_t Unit = 0;
};

constexpr size_t NamedSlot(char second, char third) {
    // The five names land in different slots: "am" in 14, "lt" in 0, "gt" in 27, "qu" in 6 and
    // "ap" in 17. A further name must not share one of them, since add overwrites without a test.
    return (size_t(second) + size_t(third)) & 31;
}

constexpr std::array<TNamedForm, 32> NamedForms = [] {
    std::array<TNamedForm, 32> forms{};
    const auto add = [&](const char* text, char16_t unit) {
        TNamedForm form;
        while (text[form.Length]) {
            form.Pattern |= uint64_t(uint8_t(text[form.Length])) << (8 * form.Length);
            ++form.Length;
        }
        // Eight bytes get a mask of their own because shifting a 64-bit value by 64 is undefined.
        // For "&lt;" the mask covers the low 32 bits.
        form.Mask = form.Length == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * form.Length)) - 1;
        form.Unit = unit;
        forms[NamedSlot(text[1], text[2])] = form;
    };
    add("&amp;", u'&');
    add("&lt;", u'<');
    add("&gt;", u'>');
    add("&quot;", u'"');
    add("&apos;", u'\'');
    return forms;
}();

// A byte that is not plain ASCII text at s.
[[gnu::always_inline]] inline const char* DecodeSpecial(const char* s, const char* end,
                                                        char16_t*& out, bool references) {
    const auto c = static_cast<unsigned char>(*s);
    if (c >= 0x80)
        return DecodeSequence(s, end, out);
    // Inside CDATA an "&" is an ordinary character and is copied like any other.
    if (c != '&' || !references) {
        *out++ = char16_t(c);
        return s + 1;
    }
    uint64_t bytes = 0;
    // Loading eight bytes would read past the end here, so the last few bytes of a text go through
    // the bytewise reader.
    if (end - s < qsizetype(sizeof bytes))
        return DecodeReference(s, end, out);
    std::memcpy(&bytes, s, sizeof bytes);
    const TNamedForm& form = NamedForms[NamedSlot(s[1], s[2])];
    // An empty slot has pattern and mask zero and would match anything, hence the test of its
    // length. A numeric reference or an unknown name finds no match and goes to the full reader.
    if (form.Length == 0 || (bytes & form.Mask) != form.Pattern)
        return DecodeReference(s, end, out);
    *out++ = form.Unit;
    return s + form.Length;
}
#endif

// UTF-8 text to out, which has room for one unit per byte (no form takes
// more); references decoded unless the text is CDATA. Answers the end.
char16_t* DecodeXmlText(char16_t* out, const char* s, const char* end, bool references) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: the ASCII ones are widened at once, and the
    // others of the block (bytes of 0x80 or above, references) are found by
    // its mask, each followed by the plain bytes after it from where they
    // lie. Markup in a post puts one every few bytes.
    const __m128i amp = _mm_set1_epi8(references ? '&' : 0);
    // With references off, the comparison byte is zero. Both readers end or refuse text at a zero
    // byte, so then only bytes of 0x80 and above are marked.
    const __m128i zero = _mm_setzero_si128();
    // Writes sixteen units, special bytes included. There is room for them because at least
    // sixteen bytes are left to read and the output never gets ahead of the input.
    const auto widen = [&](const char* from, char16_t* to) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(v, zero));
        return unsigned(_mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, amp)));
    };
    while (end - s >= 16) {
        const char* const block = s;
        unsigned specials = widen(block, out);
        if (specials == 0) {
            s += 16;
            out += 16;
            continue;
        }
        while (true) {
            // In "ab&lt;cdefghijkl", with more text behind it, bit 2 is set. The output moves on 2
            // for "ab", "<" is written, and s stands 6 into the block. The rest is widened again
            // from there, no mark is left, and the output moves on by 10: 13 units for 16 bytes.
            const char* const at = block + __builtin_ctz(specials);
            out += at - s;
            s = DecodeSpecial(at, end, out, references);
            // A form may reach beyond the block, and widening again needs sixteen readable bytes.
            // In both cases s and out already match, and the outer loop or the bytewise one
            // carries on.
            if (s >= block + 16 || end - s < 16)
                break;
            (void)widen(s, out);
            // Clears the marks of the bytes already read. The later bytes of a multi-byte sequence
            // are marked as well and must not be decoded on their own.
            specials &= ~0u << (s - block);
            if (specials == 0) {
                out += block + 16 - s;
                s = block + 16;
                break;
            }
        }
    }
#endif
    // The last bytes, fewer than sixteen, one at a time; without SSE2 the whole text.
    while (s < end) {
        const auto c = static_cast<unsigned char>(*s);
        if (c >= 0x80)
            s = DecodeSequence(s, end, out);
        else if (c == '&' && references)
            s = DecodeReference(s, end, out);
        else
            *out++ = char16_t(c), ++s;
    }
    return out;
}

bool IsTextNode(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Appends the text of one text or CDATA node to text.
void AppendNodeText(QString& text, const pugi::xml_node& node) {
    const char* v = node.value();
    const char* const end = v + std::strlen(v);
    // A byte-order mark opening the value is no part of it.
    if (text.isEmpty() && end - v >= 3 && std::memcmp(v, "\xEF\xBB\xBF", 3) == 0)
        v += 3;
    const qsizetype at = text.size();
    // One unit for each byte is the most that decoding can need; the truncation below cuts it to
    // what was written. The data pointer is taken afterwards, as growing may move the text.
    text.resize(at + (end - v));
    auto* const start = reinterpret_cast<char16_t*>(text.data());
    // Only ordinary text has its references decoded; in a CDATA node "&lt;" means these four
    // characters.
    char16_t* const w = DecodeXmlText(start + at, v, end, node.type() == pugi::node_pcdata);
    text.truncate(w - start);
}

// The node's own text: its text and CDATA children, each decoded once.
QString NodeText(const pugi::xml_node& node) {
    QString text;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (IsTextNode(c))
            AppendNodeText(text, c);
    }
    return text;
}

// The first text or CDATA child's text as bytes, for values that are ASCII
// (base64); read where it lies unless it holds a reference.
QByteArray FirstChildBytes(const pugi::xml_node& node) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (!IsTextNode(c))
            continue;
        const char* v = c.value();
        // Without an "&" there is nothing to decode, and a large base64 text is spared the way
        // through UTF-16 and back.
        if (c.type() == pugi::node_cdata || !std::strchr(v, '&'))
            return QByteArray(v);
        QString text;
        AppendNodeText(text, c);
        return text.toUtf8();
    }
    return {};
}

// Replies as servers write them: the declaration, elements without
// attributes, text and white space. They are read into a small tree of
// spans of the bytes, whose text is decoded once when a value asks for it,
// with no pass of the document library over the text. Anything else
// (comments, CDATA, a DOCTYPE, attributes, empty-element tags, carriage
// returns, a cut or misnested document) is left to the document library.
class TQuickDocument {
public:
    struct TElement {
        // Name and Text point into the reply and end by their sizes, not by a zero byte. The reply
        // must stay unchanged while the elements are read.
        const char* Name = nullptr;
        uint32_t NameSize = 0;
        const char* Text = nullptr;
        size_t TextSize = 0;
        bool BlankText = false;
        // First child, last child and next sibling as indexes into Elements, -1 for none. Pointers
        // would go stale whenever the vector grows.
        int First = -1;
        int Last = -1;
        int Next = -1;
    };

    // False when the document is not of that plain form.
    bool Read(const char* s, const char* end) {
        s = SkipBlanks(s, end);
        if (end - s >= 5 && std::memcmp(s, "<?xml", 5) == 0) {
            // The declaration has to end in "?>", and no other tag may open before that; otherwise
            // it is not closed properly and the document is refused.
            const char* close = Find(s, end, '>');
            if (!close || close[-1] != '?' || Find(s + 1, close, '<'))
                return false;
            s = close + 1;
        }
        // Indexes of the elements not yet closed, the innermost last. New text and children go to
        // the last one.
        std::vector<int> open;
        while (s < end) {
            const char* text = s;
            s = TextEnd(s, end);
            if (!s)
                return false;
            if (s > text && !AddText(open, text, s))
                return false;
            if (s == end)
                break;
            // At a "<".
            if (s + 1 >= end)
                return false;
            if (s[1] == '/') {
                if (open.empty() || !EndTag(s, end, Elements[size_t(open.back())]))
                    return false;
                open.pop_back();
                // The root has just been closed, so only blanks may follow; a second root or
                // trailing text is refused.
                if (open.empty())
                    return SkipBlanks(s, end) == end;
                continue;
            }
            const int element = StartTag(s, end);
            if (element < 0)
                return false;
            if (open.empty()) {
                if (Root >= 0)
                    return false;
                Root = element;
            } else if (!AddChild(open.back(), element)) {
                // Text already stands in the parent, so this is mixed content, which the plain
                // form does not cover.
                return false;
            }
            open.push_back(element);
        }
        return false;  // the root is not closed
    }

    std::vector<TElement> Elements;
    int Root = -1;

private:
    // The carriage return is missing on purpose: pugixml turns line ends into line feeds while it
    // parses, so a text with one is left to it.
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    // Names with characters beyond ASCII do not match and send the document to pugixml.
    static bool IsNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == ':' || c == '.' || c == '-';
    }
    static const char* SkipBlanks(const char* s, const char* end) {
        while (s < end && IsBlank(*s))
            ++s;
        return s;
    }
    static const char* Find(const char* s, const char* end, char c) {
        return static_cast<const char*>(std::memchr(s, c, size_t(end - s)));
    }
    // The "<" that ends the text at s, or end; null at a byte the document
    // library would read otherwise (a carriage return or a zero byte).
    static const char* TextEnd(const char* s, const char* end) {
#if defined(__SSE2__)
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        for (; end - s >= 16; s += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            const unsigned hits = unsigned(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(v, lt),
                             _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, zero)))));
            if (hits != 0) {
                // The lowest set bit belongs to the first byte found. If that is "<", a carriage
                // return further on in the block does not matter yet; it is met when the next text
                // is read.
                s += __builtin_ctz(hits);
                return *s == '<' ? s : nullptr;
            }
        }
#endif
        for (; s < end; ++s) {
            if (*s == '<')
                return s;
            if (*s == '\r' || *s == 0)
                return nullptr;
        }
        return end;
    }
    static const char* Name(const char* s, const char* end) {
        while (s < end && IsNameChar(*s))
            ++s;
        return s;
    }

    bool AddText(const std::vector<int>& open, const char* text, const char* end) {
        bool blank = true;
        for (const char* c = text; c < end && blank; ++c)
            blank = IsBlank(*c);
        // Outside the root nothing but white space may stand.
        if (open.empty())
            return blank;
        TElement& e = Elements[size_t(open.back())];
        // White space between elements is no text; text beside elements is
        // left to the document library.
        if (e.First >= 0)
            return blank;
        // White space is kept for now too, because it is the value itself if no child follows, as
        // in "<string> </string>".
        e.Text = text;
        e.TextSize = size_t(end - text);
        e.BlankText = blank;
        return true;
    }
    bool AddChild(int parent, int child) {
        // The reference stays good because the child is already in the vector; nothing is added to
        // it within this method.
        TElement& p = Elements[size_t(parent)];
        if (p.Text) {
            // Blanks before the first child, such as the line break after "<value>", are
            // forgotten. Real text before a child refuses the document.
            if (!p.BlankText)
                return false;
            p.Text = nullptr;
            p.TextSize = 0;
        }
        if (p.Last >= 0)
            Elements[size_t(p.Last)].Next = child;
        else
            p.First = child;
        p.Last = child;
        return true;
    }
    // At "<name>" or "<name >"; moves s past it.
    int StartTag(const char*& s, const char* end) {
        const char* name = s + 1;
        const char* after = Name(name, end);
        // "<!--" and "<![CDATA[" end here, as "!" is no character of a name.
        if (after == name || !((*name >= 'a' && *name <= 'z') || (*name >= 'A' && *name <= 'Z') ||
                               *name == '_' || *name == ':'))
            return -1;
        // Only blanks may stand between the name and ">", so a tag with attributes and an
        // empty-element tag such as "<nil/>" both answer -1.
        const char* close = SkipBlanks(after, end);
        if (close >= end || *close != '>')
            return -1;
        TElement e;
        e.Name = name;
        e.NameSize = uint32_t(after - name);
        Elements.push_back(e);
        s = close + 1;
        return int(Elements.size() - 1);
    }
    // At "</name>" of the open element; moves s past it.
    static bool EndTag(const char*& s, const char* end, const TElement& open) {
        const char* name = s + 2;
        const char* after = Name(name, end);
        // The end tag must repeat the name byte for byte, letter case included, although NameIs is
        // more lenient. A misnested or closed-up document fails here and goes to pugixml.
        if (size_t(after - name) != open.NameSize ||
            std::memcmp(name, open.Name, open.NameSize) != 0)
            return false;
        const char* close = SkipBlanks(after, end);
        if (close >= end || *close != '>')
            return false;
        s = close + 1;
        return true;
    }
};

// An element of a quick document, as the readers below walk it.
struct TQuickNode {
    // A light handle in the manner of pugi::xml_node, without ownership: the document must outlive
    // it, and an index below zero stands for a missing element.
    const TQuickDocument* Doc = nullptr;
    int At = -1;

    explicit operator bool() const { return At >= 0; }
    [[nodiscard]] const TQuickDocument::TElement& Element() const {
        return Doc->Elements[size_t(At)];
    }
};

bool NameIs(const TQuickNode& node, const char* name) {
    // Unlike the other helpers this one needs an existing element, so the readers test a node
    // before they ask for its name.
    const auto& e = node.Element();
    // The name in the reply has no closing zero; its length is compared first, and then that many
    // bytes without regard to case.
    return std::strlen(name) == e.NameSize && strncasecmp(e.Name, name, e.NameSize) == 0;
}

TQuickNode FirstElement(const TQuickNode& node) {
    return {node.Doc, node ? node.Element().First : -1};
}

TQuickNode NextElement(const TQuickNode& node) {
    return {node.Doc, node ? node.Element().Next : -1};
}

TQuickNode ChildNamed(const TQuickNode& node, const char* name) {
    for (TQuickNode c = FirstElement(node); c; c = NextElement(c)) {
        if (NameIs(c, name))
            return c;
    }
    return {};
}

QString NodeText(const TQuickNode& node) {
    // A missing element reads as an empty text, and so does one with child elements, whose blank
    // text was dropped.
    if (!node || !node.Element().Text)
        return {};
    const auto& e = node.Element();
    const char* v = e.Text;
    const char* const end = v + e.TextSize;
    // A byte-order mark is skipped as in AppendNodeText, so that a value reads alike through both
    // trees.
    if (end - v >= 3 && std::memcmp(v, "\xEF\xBB\xBF", 3) == 0)
        v += 3;
    QString text(end - v, Qt::Uninitialized);
    auto* const start = reinterpret_cast<char16_t*>(text.data());
    text.truncate(DecodeXmlText(start, v, end, true) - start);
    return text;
}

QByteArray FirstChildBytes(const TQuickNode& node) {
    if (!node || !node.Element().Text)
        return {};
    const auto& e = node.Element();
    // The bytes are copied out of the reply, so the value does not depend on the buffer later.
    if (!std::memchr(e.Text, '&', e.TextSize))
        return QByteArray(e.Text, qsizetype(e.TextSize));
    return NodeText(node).toUtf8();
}

template <class TNode>
bool IsOneOf(const TNode& node, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (NameIs(node, n))
            return true;
    }
    return false;
}

template <class TNode>
int32_t ReadInteger(const TNode& node) {
    const QString text = NodeText(node).trimmed();
    bool ok = false;
    // Read with 64 bits and then held to the range of 32: 3000000000 gives 2147483647. A number
    // too large even for 64 bits, or no number at all, gives 0.
    const qlonglong n = text.toLongLong(&ok);
    if (!ok)
        return 0;
    return int32_t(std::clamp<qlonglong>(n, INT32_MIN, INT32_MAX));
}

double ReadDouble(const QString& text, bool strict) {
    QString t = text.trimmed();
    // Takes a decimal comma, so "3,5" reads as 3.5. "1,234.5" becomes "1.234.5", which is no
    // number: 0, or an exception when strict.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok && strict)
        throw EJebXmlRpcError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return ok ? d : 0.0;
}

template <class TNode>
void ReadArray(const TNode& arrayNode, TJebRpcResult& target, int depth);
template <class TNode>
void ReadStruct(const TNode& structNode, TJebRpcResult& target, int depth);

// Fills target from a value element; false when the value adds nothing.
template <class TNode>
bool ReadValue(const TNode& value, TReadPlace place, TJebRpcResult& target, int depth) {
    // ReadDocument starts at 1 and each array or struct adds one, so the limit is reached before a
    // hostile or broken nesting can use up the stack.
    if (depth > MaxValueDepth)
        throw EJebXmlRpcError(
            QStringLiteral("The XML-RPC reply nests its values deeper than %1 levels")
                .arg(MaxValueDepth));
    const TNode e = FirstElement(value);
    // A value without a type element is a string by the XML-RPC rules. An empty one is left out of
    // an array but gives an empty string in a param or a struct member.
    if (!e) {
        QString text = NodeText(value);
        if (place == TReadPlace::ArrayElement && text.isEmpty())
            return false;
        target.SetString(text);
        return true;
    }
    if (NameIs(e, "string")) {
        target.SetString(NodeText(e));
    } else if (IsOneOf(e, {"int", "i4", "ex:i8", "ex:i2", "ex:biginteger"})) {
        target.SetInteger(ReadInteger(e));
    } else if (IsOneOf(e, {"double", "ex:float", "ex:bigdecimal"})) {
        // The place decides how strict the reader is. A bad number or date raises when it is the
        // param itself; inside an array or struct it becomes 0 or the current time, so one bad
        // member does not cost the whole answer.
        target.SetFloat(ReadDouble(NodeText(e), place == TReadPlace::Param));
    } else if (NameIs(e, "dateTime.iso8601")) {
        const QString text = NodeText(e);
        if (place == TReadPlace::Param) {
            TDateTime d = 0;
            if (!TJebXmlRpcCommon::TryISO8601ToDateTime(text, d))
                throw EJebXmlRpcError(
                    QStringLiteral("'%1' is not a valid date and time").arg(text));
            target.SetDate(d);
        } else {
            target.SetDate(TJebXmlRpcCommon::ISO8601ToDateTime(text));
        }
    } else if (NameIs(e, "base64")) {
        // Stays encoded; decoding waits until the bytes are asked for.
        target.SetBase64Bytes(FirstChildBytes(e));
    } else if (NameIs(e, "boolean")) {
        const QString text = NodeText(e).trimmed();
        // As a param anything but "false" and "0" is true, an empty text included. Inside an array
        // or struct only "true" and numbers other than zero are, so "yes" reads differently in the
        // two places.
        if (place == TReadPlace::Param)
            target.SetBoolean(text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
                              text != QLatin1String("0"));
        else
            target.SetBoolean(TextToBoolean(text));
    } else if (IsOneOf(e, {"ex:nil", "nil"})) {
        // XML-RPC's nil extension has no type of its own in the model and becomes an empty string.
        target.SetString(QString());
    } else if (NameIs(e, "array")) {
        ReadArray(e, target, depth);
    } else if (NameIs(e, "struct")) {
        ReadStruct(e, target, depth);
    } else {
        // An element of unknown type keeps its text as a string in a struct member, where the key
        // makes it useful. In an array or as a param the value is dropped.
        if (place != TReadPlace::StructMember)
            return false;
        target.SetString(NodeText(e));
    }
    return true;
}

template <class TNode>
void ReadArray(const TNode& arrayNode, TJebRpcResult& target, int depth) {
    auto array = MakeInterfaced<TJebRpcArray>();
    // Without a data element the loop does not run and the target becomes an empty array.
    const TNode data = ChildNamed(arrayNode, "data");
    for (TNode v = FirstElement(data); v; v = NextElement(v)) {
        if (!NameIs(v, "value"))
            continue;
        auto item = MakeInterfaced<TJebRpcResult>();
        // The item is added only when the value gave something, so the array may hold fewer items
        // than the reply has value elements.
        if (ReadValue(v, TReadPlace::ArrayElement, *item, depth + 1))
            array->AddItem(item.get());
    }
    target.SetArray(array.get());
}

template <class TNode>
void ReadStruct(const TNode& structNode, TJebRpcResult& target, int depth) {
    auto st = MakeInterfaced<TJebRpcStruct>();
    for (TNode m = FirstElement(structNode); m; m = NextElement(m)) {
        if (!NameIs(m, "member"))
            continue;
        // The first element counts as the name whatever its tag is, and the next one must be the
        // value. A member that lacks either is skipped and the others are still read.
        const TNode name = FirstElement(m);
        const TNode value = NextElement(name);
        if (!name || !value || !NameIs(value, "value"))
            continue;
        auto item = MakeInterfaced<TJebRpcResult>();
        // The key is not checked for repeats; of two members with the same name both are kept.
        if (ReadValue(value, TReadPlace::StructMember, *item, depth + 1))
            st->Append(NodeText(name), item.get());
    }
    target.SetStruct(st.get());
}

template <class TNode>
void ReadFault(const TNode& fault, TJebRpcResult& result) {
    QString code;
    QString text;
    // The element inside the value is taken for the struct without a look at its name. If it is
    // missing, the loop finds nothing and the fault has empty texts.
    const TNode st = FirstElement(ChildNamed(fault, "value"));
    for (TNode m = FirstElement(st); m; m = NextElement(m)) {
        const TNode name = FirstElement(m);
        const TNode value = NextElement(name);
        const QString key = NodeText(name);
        if (key.compare(QLatin1String("faultcode"), Qt::CaseInsensitive) == 0) {
            // The code may come as an int, as a string or without a type element; its text is kept
            // in each case and not turned into a number.
            const TNode inner = FirstElement(value);
            code = NodeText(inner ? inner : value).trimmed();
        } else if (key.compare(QLatin1String("faultstring"), Qt::CaseInsensitive) == 0) {
            const TNode inner = ChildNamed(value, "string");
            text = NodeText(inner ? inner : value);
        }
    }
    result.SetError(code, text);
    // A fault is no valid answer even when it came with HTTP status 200, so this overrides the
    // flag that ParseUtf8 set.
    result.SetValidFlag(false);
}

// The method name and the params or the fault below the root element.
template <class TNode>
void ReadDocument(const TNode& root, TJebRpcResult& result) {
    // The root's own name is not checked; what counts is which elements stand below it.
    TNode body = FirstElement(root);
    if (body && NameIs(body, "methodName")) {
        result.SetMethodName(NodeText(body));
        body = NextElement(body);
    }
    if (body && NameIs(body, "params")) {
        for (TNode p = FirstElement(body); p; p = NextElement(p)) {
            const TNode value = FirstElement(p);
            if (!NameIs(p, "param") || !value || !NameIs(value, "value"))
                continue;
            auto item = MakeInterfaced<TJebRpcResult>();
            // Each param that can be read replaces the one before, so with several the last
            // stands. Without any, the result keeps its empty type and no fault is set.
            if (ReadValue(value, TReadPlace::Param, *item, 1))
                result.Assign(*item);
        }
        return;
    }
    if (body && NameIs(body, "fault")) {
        ReadFault(body, result);
        return;
    }
    // Reached when neither params nor a fault follows the optional method name, an empty root
    // included.
    result.SetError(QStringLiteral("1002"),
                    QStringLiteral("Invalid xml-rpc document from xml-rpc server"));
}

// A complete document ends with its closing element: the tail is looked at
// first, the whole text only when something follows it.
bool HasClosingElement(const QByteArray& reply, qsizetype begin) {
    const QByteArrayView text = QByteArrayView(reply).sliced(begin);
    // The caller has cut the blanks at the end already, so the closing tag of a complete reply
    // lies within these 64 bytes.
    const QByteArrayView tail = text.last(std::min<qsizetype>(text.size(), 64));
    if (tail.contains("</methodResponse>") || tail.contains("</methodCall>"))
        return true;
    // A match before begin lies in the part that is skipped and does not count; -1 for no match
    // fails the comparison as well.
    return reply.lastIndexOf("</methodResponse>") >= begin ||
           reply.lastIndexOf("</methodCall>") >= begin;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Position of an ASCII tag text (beginning with "<"), letter case ignored.
qsizetype IndexOfNoCase(QByteArrayView text, const char* needle, qsizetype from = 0) {
    const qsizetype n = qsizetype(std::strlen(needle));
    // Only places with "<" are compared, which passes over long text quickly; a needle that begins
    // otherwise is never found.
    for (qsizetype i = text.indexOf('<', from); i >= 0 && i + n <= text.size();
         i = text.indexOf('<', i + 1)) {
        if (qstrnicmp(text.constData() + i, needle, n) == 0)
            return i;
    }
    return -1;
}

bool EndsWithNoCase(QByteArrayView text, const char* needle) {
    const qsizetype n = qsizetype(std::strlen(needle));
    return text.size() >= n && qstrnicmp(text.constData() + text.size() - n, needle, n) == 0;
}

// A short readable line from markup or text: tags left out, entities
// decoded, blanks run together.
QString ShortText(QByteArrayView markup) {
    constexpr qsizetype MaxShown = 200;
    QByteArray plain;
    plain.reserve(std::min<qsizetype>(markup.size(), MaxShown * 8));
    bool inTag = false;
    for (const char c : markup) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            plain.append(c);
        // 200 * 8 = 1600 bytes are enough for 200 characters in ordinary text, as entities and
        // blanks shrink afterwards; a large page is not read to its end.
        if (plain.size() >= MaxShown * 8)
            break;
    }
    QString text = TJebLibUtils::DecodeHTMLEntities(QString::fromUtf8(plain), true).simplified();
    if (text.size() > MaxShown)
        text = text.left(MaxShown) + QStringLiteral("...");
    return text;
}

}  // namespace

QString TJebXmlRpcParser::NotAnAnswerText(QByteArrayView reply) {
    // For "<title>Hi</title>" the three positions are 0, 6 and 9, and the slice below starts at 7
    // with length 2. Looking for ">" separately lets the tag carry attributes.
    const qsizetype title = IndexOfNoCase(reply, "<title");
    const qsizetype titleText = title < 0 ? -1 : reply.indexOf('>', title);
    const qsizetype titleEnd = titleText < 0 ? -1 : IndexOfNoCase(reply, "</title", titleText);
    const bool page = IndexOfNoCase(reply, "<html") >= 0 ||
                      IndexOfNoCase(reply, "<!doctype") >= 0 ||
                      IndexOfNoCase(reply, "<body") >= 0 || title >= 0;
    if (!page)
        return QStringLiteral("The address answered with text instead of XML-RPC: \"%1\"")
            .arg(ShortText(reply));
    // The page's title names it; a page without one is shown by its text.
    QString name =
        titleEnd < 0 ? QString() : ShortText(reply.sliced(titleText + 1, titleEnd - titleText - 1));
    if (name.isEmpty())
        name = ShortText(reply);
    // Nothing readable is left, as with a page made of tags alone, so the message goes without a
    // quotation.
    if (name.isEmpty())
        return QStringLiteral("The address answered with a web page instead of XML-RPC.");
    return QStringLiteral("The address answered with a web page instead of XML-RPC: \"%1\"")
        .arg(name);
}

IPtr<IJebRpcResult> NewRpcResult() {
    return NewItem();
}
IPtr<IJebRpcArray> NewRpcArray() {
    return MakeInterfaced<TJebRpcArray>();
}
IPtr<IJebRpcStruct> NewRpcStruct() {
    return MakeInterfaced<TJebRpcStruct>();
}
IPtr<IJebRpcFunction> NewRpcFunction(const QString& methodName) {
    return MakeInterfaced<TJebRpcFunction>(methodName);
}

IPtr<IJebRpcResult> TJebXmlRpcParser::Parse(const QString& reply, bool httpOk) {
    return ParseUtf8(reply.toUtf8(), httpOk);
}

// Takes the reply by value because it is trimmed, patched and perhaps parsed in place; callers
// move it in to avoid a copy. An empty or foreign reply comes back as a fault result, whereas a
// document that cannot be parsed raises.
IPtr<IJebRpcResult> TJebXmlRpcParser::ParseUtf8(QByteArray reply, bool httpOk) {
    auto result = MakeInterfaced<TJebRpcResult>();
    result->SetValidFlag(httpOk);
    // The text is read where it lies: bounds instead of trimmed copies.
    qsizetype begin = 0;
    qsizetype end = reply.size();
    while (begin < end && IsBlank(reply[begin]))
        ++begin;
    while (end > begin && IsBlank(reply[end - 1]))
        --end;
    if (begin == end) {
        result->SetError(QStringLiteral("1000"),
                         QStringLiteral("The xml-rpc server returned a empty response"));
        return result;
    }
    // A view into reply, to be used only until reply is changed below.
    const QByteArrayView text(reply.constData() + begin, end - begin);
    const qsizetype declaration = IndexOfNoCase(text, "<?xml");
    // Text ahead of the declaration, such as a warning printed by the server, is skipped by moving
    // the start.
    if (declaration > 0)
        begin += declaration;
    // Without a declaration the reply still passes if it ends with the closing tag of a response.
    if (declaration < 0 && !EndsWithNoCase(text, "</methodresponse>")) {
        // An HTML error page or other text, not an answer.
        result->SetError(QStringLiteral("1"), TJebXmlRpcParser::NotAnAnswerText(text));
        result->SetValidFlag(false);
        return result;
    }
    reply.truncate(end);
    if (!HasClosingElement(reply, begin)) {
        // A reply cut short loses its last, incomplete tag and is closed.
        const qsizetype last = reply.lastIndexOf('<');
        // "<value><string>abc</stri" becomes "<value><string>abc" before the closing tag is added.
        // The start is kept, so a reply with a single "<" is not emptied.
        if (last > begin)
            reply.truncate(last);
        reply.append("</methodResponse>");
    }
    // The answer of some servers, a struct without params: near the start.
    if (QByteArrayView(reply)
            .sliced(begin, std::min<qsizetype>(reply.size() - begin, 1024))
            .contains("<methodResponse><struct>")) {
        // ReadDocument looks for params or a fault below the root, so the struct is wrapped as the
        // value of a single param.
        reply.replace("<methodResponse><struct>", "<methodResponse><params><param><value><struct>");
        reply.replace("</struct></methodResponse>",
                      "</struct></value></param></params></methodResponse>");
    }

    // This reader only looks at the bytes and changes none, so pugixml can start afresh on the
    // same buffer when it gives up. The values made from it own their texts and do not need the
    // reply afterwards.
    TQuickDocument quick;
    if (quick.Read(reply.constData() + begin, reply.constData() + reply.size())) {
        ReadDocument(TQuickNode{&quick, quick.Root}, *result);
        return result;
    }
    // Parses inside the reply's own buffer, which must live as long as the tree. References are
    // left undecoded because DecodeXmlText does that later; doing it in both places would turn
    // "&amp;lt;" into "<". The white space option keeps a text of blanks when it is the only child
    // of its element.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(
        reply.data() + begin, size_t(reply.size() - begin),
        (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata_single,
        pugi::encoding_utf8);
    // A closed-up cut reply leaves open elements: the tree read so far stands.
    const bool usable =
        parsed || (parsed.status == pugi::status_end_element_mismatch && doc.document_element());
    // Other parse errors raise with the offset, which counts from the start of the declaration and
    // not from the first byte received.
    if (!usable)
        throw EJebXmlRpcError(QStringLiteral("Invalid xml-rpc document: %1 at offset %2")
                                  .arg(QLatin1String(parsed.description()))
                                  .arg(parsed.offset));

    // Values that were complete before the cut are read as usual; for a closed-up reply the result
    // is what had arrived by then.
    ReadDocument(doc.document_element(), *result);
    return result;
}
