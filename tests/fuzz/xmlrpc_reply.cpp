// An XML-RPC reply body as an endpoint (or anyone answering in its place)
// sends it, read the way the caller reads every reply.
#include "FuzzInput.h"
#include "JebXmlRpcType.h"

#include <exception>

namespace {

void Walk(IJebRpcResult* value, int depth);

void WalkArray(IJebRpcArray* array, int depth) {
    for (int i = 0; i < array->Count(); ++i)
        Walk(array->GetItem(i).get(), depth + 1);
}

void WalkStruct(IJebRpcStruct* record, int depth) {
    for (int i = 0; i < record->Count(); ++i)
        Walk(record->GetItemAt(i).get(), depth + 1);
}

// Reads every value back as its own type, as the clients do.
void Walk(IJebRpcResult* value, int depth) {
    if (!value || depth > 64)
        return;
    switch (value->GetType()) {
        case JebRpcArray:
            WalkArray(value->AsArray().get(), depth);
            break;
        case JebRpcStruct:
            WalkStruct(value->AsStruct().get(), depth);
            break;
        case JebRpcFault:
            (void)value->GetFaultCode();
            (void)value->GetFaultString();
            break;
        case JebRpcBase64:
            (void)value->AsBase64Decoded();
            break;
        default:
            (void)value->AsString();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        IPtr<IJebRpcResult> result = TJebXmlRpcParser::ParseUtf8(FuzzBytes(data, size), true);
        Walk(result.get(), 0);
    } catch (const std::exception&) {
        // A document that cannot be read raises by design.
    }
    return 0;
}
