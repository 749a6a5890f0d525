// An RSD document as engine detection reads it.
#include "FuzzInput.h"
#include "VeyVirtualBlogServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TVeyGetRSDResultRec result;
    (void)TVeyVirtualBlogServer::ParseRSD(FuzzBytes(data, size), result);
    return 0;
}
