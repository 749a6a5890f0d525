/*
 * Binds an HTML task when constructed and forwards parsing, text conversion and image replacement
 * to it. The task comes from a process-wide factory if one is set, otherwise from the library
 * getter. Changing the factory affects parsers made later, not existing ones.
 */
#include "VeyParserHTML.h"

#include "Exception.h"
#include "KibLibraryGetters.h"

#include <mutex>

namespace {

std::mutex& FactoryLock() {
    static std::mutex lock;
    return lock;
}

TVeyParserHTML::TFactory& FactorySlot() {
    static TVeyParserHTML::TFactory factory;
    return factory;
}

}  // namespace

void TVeyParserHTML::SetFactory(TFactory factory) {
    std::lock_guard guard(FactoryLock());
    FactorySlot() = std::move(factory);
}

TVeyParserHTML::TVeyParserHTML() {
    TFactory factory;
    {
        std::lock_guard guard(FactoryLock());
        // The factory is copied under the lock but called outside it, so a factory that itself
        // calls SetFactory does not deadlock.
        factory = FactorySlot();
    }
    if (factory)
        dunmere_ = factory();
    else
        GetHTMLTask(dunmere_);
    if (!dunmere_)
        throw Exception(QStringLiteral("The HTML library is not available"));
}

void TVeyParserHTML::ParseForUpload(uint8_t mode, const TVeyUploadParseInputRec& input,
                                    TVeyUploadParseResultRec& result) {
    // The library reads a private copy, so the input stays the same throughout the call even if
    // the caller's record changes meanwhile.
    const TVeyUploadParseInputRec copy = input;
    dunmere_->ParseUploadPost(mode, copy, result);
}

void TVeyParserHTML::ParseDownloadedPost(const TVeyHTMLParseSourceRec& source,
                                         TVeyDownloadHTMLParseResultRec& result) {
    const TVeyHTMLParseSourceRec copy = source;
    dunmere_->ParseDownloadedPost(copy, result);
}

void TVeyParserHTML::ConvertText(const QString& text, QString& result) {
    dunmere_->ConvertText(text, result);
}

void TVeyParserHTML::ReplaceImages(const TVeyImageReplaceListArray& list,
                                   TVeyHTMLParseFileRec& file) {
    dunmere_->ReplaceImages(list, file);
}
