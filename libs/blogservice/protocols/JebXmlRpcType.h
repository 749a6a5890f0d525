#pragma once

// XML-RPC values, the call and reply documents, and the caller that posts a
// call to an endpoint. Strings inside the model are always plain text: the
// writer escapes each of them once and the reader decodes each of them once.

#include "DateTime.h"
#include "Exception.h"
#include "Interfaces.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;
namespace pugi {
class xml_node;
}

TARNWICK_DECLARE_EXCEPTION(EJebXmlRpcError, Exception);

// Value type codes, stored in every value.
constexpr uint8_t JebRpcDouble = 0;
constexpr uint8_t JebRpcInteger = 1;
constexpr uint8_t JebRpcString = 2;
constexpr uint8_t JebRpcBoolean = 3;
constexpr uint8_t JebRpcDate = 4;
constexpr uint8_t JebRpcBase64 = 5;
constexpr uint8_t JebRpcStruct = 6;
constexpr uint8_t JebRpcArray = 7;
constexpr uint8_t JebRpcFault = 8;
constexpr uint8_t JebRpcNone = 9;

struct IJebRpcArray;
struct IJebRpcStruct;

struct IJebRpcResult : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{AA0DC255-48E2-48DA-8567-71F957192853}");

    [[nodiscard]] virtual QString AsString() = 0;
    virtual void SetString(const QString& value) = 0;
    // Strings are kept decoded, so these two are the plain forms; they stay
    // for callers written against the escaped/unescaped pair.
    [[nodiscard]] virtual QString AsUnescapedString() = 0;
    virtual void SetEscapedString(const QString& value) = 0;
    [[nodiscard]] virtual int32_t AsInteger() = 0;
    virtual void SetInteger(int32_t value) = 0;
    [[nodiscard]] virtual double AsFloat() = 0;
    virtual void SetFloat(double value) = 0;
    [[nodiscard]] virtual bool AsBoolean() = 0;
    virtual void SetBoolean(bool value) = 0;
    [[nodiscard]] virtual TDateTime AsDate() = 0;
    virtual void SetDate(TDateTime value) = 0;
    [[nodiscard]] virtual QString AsBase64Decoded() = 0;
    virtual void SetBase64(const QString& text) = 0;
    [[nodiscard]] virtual IPtr<IJebRpcArray> AsArray() = 0;
    virtual void SetArray(IJebRpcArray* value) = 0;
    [[nodiscard]] virtual IPtr<IJebRpcStruct> AsStruct() = 0;
    virtual void SetStruct(IJebRpcStruct* value) = 0;
    [[nodiscard]] virtual QString AsBase64Raw() = 0;
    virtual void SetBase64Raw(const QString& encoded) = 0;
    [[nodiscard]] virtual uint8_t GetType() = 0;
    virtual void Clear() = 0;
    [[nodiscard]] virtual bool IsArray() = 0;
    [[nodiscard]] virtual bool IsBase64() = 0;
    [[nodiscard]] virtual bool IsBoolean() = 0;
    [[nodiscard]] virtual bool IsDate() = 0;
    [[nodiscard]] virtual bool IsFloat() = 0;
    [[nodiscard]] virtual bool IsError() = 0;
    [[nodiscard]] virtual bool IsInteger() = 0;
    [[nodiscard]] virtual bool IsString() = 0;
    [[nodiscard]] virtual bool IsStruct() = 0;
    virtual void LoadBase64FromStream(QIODevice& stream) = 0;
    virtual void SaveBase64ToStream(QIODevice& stream) = 0;
    virtual void LoadBase64FromFile(const QString& path) = 0;
    virtual void SaveBase64ToFile(const QString& path) = 0;
    [[nodiscard]] virtual QString GetFaultCode() = 0;
    [[nodiscard]] virtual QString GetFaultString() = 0;
    [[nodiscard]] virtual QString GetMethodName() = 0;
    [[nodiscard]] virtual bool GetValidFlag() = 0;
    virtual void SetMethodName(const QString& name) = 0;
    virtual void SetValidFlag(bool value) = 0;
    virtual void SetError(const QString& faultCode, const QString& faultString) = 0;

    // The raw encoded bytes of a base64 value, without a text copy.
    [[nodiscard]] virtual const QByteArray& Base64Bytes() = 0;

protected:
    ~IJebRpcResult() = default;
};

struct IJebRpcArray : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{7C9C8089-BE80-41E0-B94E-8C546EED4546}");

    [[nodiscard]] virtual IPtr<IJebRpcResult> GetItem(int index) = 0;
    virtual void AddString(const QString& value) = 0;
    virtual void AddInteger(int32_t value) = 0;
    virtual void AddBoolean(bool value) = 0;
    virtual void AddDouble(double value) = 0;
    virtual void AddStruct(IJebRpcStruct* value) = 0;
    virtual void AddArray(IJebRpcArray* value) = 0;
    virtual void AddBase64Raw(const QString& encoded) = 0;
    virtual void AddBase64(const QString& text) = 0;
    virtual void AddBase64FromFile(const QString& path) = 0;
    virtual void AddBase64FromStream(QIODevice& stream) = 0;
    virtual void AddDate(TDateTime value) = 0;
    virtual void Clear() = 0;
    [[nodiscard]] virtual int Count() = 0;
    virtual void WriteXML(pugi::xml_node& parent) = 0;
    virtual void AddFromText(uint8_t type, const QString& text) = 0;

    // Adds an existing value (the parser fills arrays with it).
    virtual void AddItem(IJebRpcResult* item) = 0;

protected:
    ~IJebRpcArray() = default;
};

// Declared for completeness; no class implements it.
struct IJebRpcCustomArray : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{81061BD9-8D01-43E0-B657-A6F8C0030B27}");

protected:
    ~IJebRpcCustomArray() = default;
};

struct IJebRpcFunction : IJebRpcArray {
    static constexpr TGUID IID = TGUID::Literal("{36DE656A-C7CB-4DFC-B7B8-8DB9112AA268}");
    using TParent = IJebRpcArray;

    // The call document, UTF-8 bytes whose declaration names the charset in
    // which the caller will send them (see SetEncoding).
    [[nodiscard]] virtual QByteArray GetRequestXML() = 0;
    [[nodiscard]] virtual QByteArray GetResponseXML() = 0;
    [[nodiscard]] virtual QByteArray GetFaultXML() = 0;
    [[nodiscard]] virtual QString GetMethodName() = 0;
    virtual void SetMethodName(const QString& name) = 0;
    virtual void SetFault(int32_t code, const QString& text) = 0;
    virtual void SetEncoding(uint8_t encodingIndex) = 0;

protected:
    ~IJebRpcFunction() = default;
};

struct IJebRpcStruct : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{28561901-4502-4D19-A626-5215FD2C6387}");

    virtual IPtr<IJebRpcResult> AddItem(const QString& key) = 0;
    [[nodiscard]] virtual QStringList GetList() = 0;
    [[nodiscard]] virtual IPtr<IJebRpcResult> GetItemAt(int index) = 0;
    virtual void SetItemAt(int index, IJebRpcResult* item) = 0;
    [[nodiscard]] virtual IPtr<IJebRpcResult> GetItem(const QString& key) = 0;
    virtual void SetItem(const QString& key, IJebRpcResult* item) = 0;
    virtual void AddString(const QString& key, const QString& value) = 0;
    virtual void AddInteger(const QString& key, int32_t value) = 0;
    // Values are plain text; the writer escapes them once.
    virtual void AddEscapedString(const QString& key, const QString& value) = 0;
    virtual void AddDouble(const QString& key, double value) = 0;
    virtual void AddBoolean(const QString& key, bool value) = 0;
    virtual void AddArray(const QString& key, IJebRpcArray* value) = 0;
    virtual void AddStruct(const QString& key, IJebRpcStruct* value) = 0;
    virtual void AddDate(const QString& key, TDateTime value) = 0;
    virtual void AddBase64(const QString& key, const QString& text) = 0;
    virtual void AddBase64Raw(const QString& key, const QString& encoded) = 0;
    virtual void AddBase64FromFile(const QString& key, const QString& path) = 0;
    virtual void AddBase64FromStream(const QString& key, QIODevice& stream) = 0;
    [[nodiscard]] virtual bool HasKey(const QString& key) = 0;
    virtual void DeleteAt(int index) = 0;
    virtual void Delete(const QString& key) = 0;
    virtual void Clear() = 0;
    [[nodiscard]] virtual int Count() = 0;
    [[nodiscard]] virtual int IndexOf(const QString& key) = 0;
    virtual void WriteXML(pugi::xml_node& parent) = 0;
    virtual void AddFromText(uint8_t type, const QString& key, const QString& text) = 0;

    [[nodiscard]] virtual QString GetKeyAt(int index) = 0;

protected:
    ~IJebRpcStruct() = default;
};

[[nodiscard]] IPtr<IJebRpcResult> NewRpcResult();
[[nodiscard]] IPtr<IJebRpcArray> NewRpcArray();
[[nodiscard]] IPtr<IJebRpcStruct> NewRpcStruct();
[[nodiscard]] IPtr<IJebRpcFunction> NewRpcFunction(const QString& methodName = {});

class TJebXmlRpcParser {
public:
    // Never raises for a missing or malformed reply (faults "1000", "1",
    // "1002"); a document that cannot be read at all raises EJebXmlRpcError.
    [[nodiscard]] static IPtr<IJebRpcResult> Parse(const QString& reply, bool httpOk);
    // Parses the bytes where they lie: pass them by move to spare a copy.
    // Values nested deeper than a few hundred levels raise EJebXmlRpcError.
    [[nodiscard]] static IPtr<IJebRpcResult> ParseUtf8(QByteArray reply, bool httpOk);
    // The short message for a reply that is a web page or other text.
    [[nodiscard]] static QString NotAnAnswerText(QByteArrayView reply);
};
