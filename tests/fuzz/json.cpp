// A JSON reply of a web service, parsed and looked up as the clients do.
#include "FuzzInput.h"
#include "KibJSONClass.h"

#include <QJsonObject>

#include <exception>

namespace {

void Walk(const QJsonValue& value, int depth) {
    if (depth > 64)
        return;
    (void)TKibJSONClass::FirstChild(value);
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            (void)TKibJSONClass::GetFieldText(value, it.key());
            (void)TKibJSONClass::GetList(value, it.key());
            Walk(TKibJSONClass::GetField(value, it.key()), depth + 1);
        }
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            Walk(item, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        TKibJSONClass json;
        if (json.Parse(FuzzText(data, size)))
            Walk(json.GetRoot(), 0);
    } catch (const std::exception&) {
        // EJebJSONError for a text that is no JSON.
    }
    return 0;
}
