#pragma once

// Reading and writing rules that the dialect sources of the XML-RPC blog
// client share: required members, numbers held as text, ids sent as int.

#include "Exception.h"
#include "JebXmlRpcType.h"

namespace VeyRpc {

inline QString S(const char* text) {
    return QString::fromLatin1(text);
}

inline bool Has(IJebRpcStruct* st, const char* key) {
    return st->HasKey(S(key));
}

// A required member: "Key [name] not found" when it is absent.
inline IPtr<IJebRpcResult> Member(IJebRpcStruct* st, const char* key) {
    return st->GetItem(S(key));
}
// A required text; an int gives its decimal text, other types raise.
inline QString Required(IJebRpcStruct* st, const char* key) {
    return Member(st, key)->AsString();
}
inline bool RequiredBool(IJebRpcStruct* st, const char* key) {
    return Member(st, key)->AsBoolean();
}
// A text taken when the member is present, else otherwise.
inline QString TextIfPresent(IJebRpcStruct* st, const char* key, const QString& otherwise) {
    return Has(st, key) ? Required(st, key) : otherwise;
}

// A text as a decimal integer; anything else raises EConvertError.
inline int32_t ToInt(const QString& text) {
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// A value as a flexible Boolean: a boolean, an int other than 0, or one of
// the texts "1", "true", "yes" (any case).
inline bool FlexibleBool(IJebRpcResult* value) {
    if (value->IsBoolean())
        return value->AsBoolean();
    if (value->IsInteger())
        return value->AsInteger() != 0;
    if (value->IsString()) {
        const QString text = value->AsString().trimmed();
        return text == S("1") || text.compare(S("true"), Qt::CaseInsensitive) == 0 ||
               text.compare(S("yes"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

// An array answer of structs, each read into one element of out.
template <class Value, class List, class ReadItem>
void ReadStructs(const Value& value, List& out, ReadItem read) {
    const auto list = value->AsArray();
    out.resize(list->Count());
    for (int i = 0; i < list->Count(); ++i)
        read(list->GetItem(i)->AsStruct().get(), out[i]);
}

// A WordPress call: the blog id as int (converted before anything is
// built), then the account.
inline IPtr<IJebRpcFunction> BlogCall(const char* method, const QString& blogId,
                                      const QString& user, const QString& password) {
    const int32_t id = ToInt(blogId);
    auto call = NewRpcFunction(S(method));
    call->AddInteger(id);
    call->AddString(user);
    call->AddString(password);
    return call;
}

}  // namespace VeyRpc
