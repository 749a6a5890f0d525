// An Atom feed, entry or service document as the Atom clients read it.
#include "FuzzInput.h"
#include "JebAtomFeed.h"
#include "JebAtompubFeed.h"

#include <exception>

namespace {

// Elements come as pointers that may be null; a missing one reads as empty text.
template <class T>
QString ValueOf(const std::unique_ptr<T>& node) {
    return node ? node->Text() : QString();
}

// The values are thrown away; what counts is that the getters run over whatever was parsed. The
// feed itself passes through here as well as its entries.
void ReadEntry(const TJebAtomEntry& entry) {
    (void)ValueOf(entry.Title());
    (void)ValueOf(entry.Content());
    (void)ValueOf(entry.Summary());
    (void)ValueOf(entry.Id());
    (void)ValueOf(entry.Published());
    (void)ValueOf(entry.Updated());
    (void)entry.Categories();
    for (const auto& link : entry.GetLinks())
        (void)link->Href();
}

}  // namespace

// One input is tried as feed, entry and service document in turn; GetFeed and GetEntry may give
// null, so both are checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        TJebAtompubXML xml;
        xml.LoadFromUtf8(FuzzBytes(data, size));
        if (const TJebAtomFeed* feed = xml.GetFeed()) {
            ReadEntry(*feed);
            for (const auto& entry : feed->GetEntries())
                ReadEntry(*entry);
        }
        if (const TJebAtomEntry* entry = xml.GetEntry())
            ReadEntry(*entry);
        (void)xml.GetService();
        (void)xml.SaveToString();
    } catch (const std::exception&) {
        // Malformed XML.
    }
    return 0;
}
