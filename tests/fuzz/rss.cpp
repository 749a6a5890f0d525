// An RSS 1.0 or 2.0 feed as the feed reader takes it.
#include "FuzzInput.h"
#include "JebRSS10Types.h"
#include "JebRSS20Types.h"
#include "JebRSSParser.h"

#include <exception>

// Loads the input as a feed, lets the parser settle the version and reads the fields of each RSS
// 2.0 item; for RSS 1.0 it asks only for the parser object. A refused feed ends in an exception
// that is caught here, so what remains as a finding is a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        TJebRSSParser parser;
        parser.LoadFromUtf8(FuzzBytes(data, size));
        parser.DetectVersion();
        if (TJebRSS20Parser* rss = parser.GetRSS20()) {
            (void)rss->Title();
            (void)rss->Categories();
            for (const auto& item : rss->GetItems()) {
                for (const auto& node : {item->Title(), item->Link(), item->Description(),
                                         item->Author(), item->PubDate()})
                    if (node)
                        (void)node->GetValue();
                if (auto date = item->PubDate()) {
                    // The date has its own handler so that a bad one costs only itself: the item's
                    // categories and the later items are still read, where the outer handler would
                    // end the walk.
                    try {
                        (void)ParseRSSDate(date->GetValue());
                    } catch (const std::exception&) {
                        // EConvertError for a date of no calendar.
                    }
                }
                (void)item->Categories();
            }
        }
        (void)parser.GetRSS10();
    } catch (const std::exception&) {
        // Malformed XML.
    }
    return 0;
}
