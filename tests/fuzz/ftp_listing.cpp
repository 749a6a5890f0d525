// A folder listing as an FTP server sends it for LIST: the Unix and DOS
// forms and anything else, read into folders and links.
#include "FuzzInput.h"
#include "JebFTPClient.h"

#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TJebFTPListingRec listing = TJebFTPClient::ParseListing(FuzzBytes(data, size));
    for (const QString& name : listing.Folders)
        (void)TJebFTPClient::JoinPath(QStringLiteral("/a"), name);
    return 0;
}
