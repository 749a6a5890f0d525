#pragma once

#include "DunmereIntf.h"
#include "Interfaces.h"

#include <functional>

// The blog manager's way to the HTML library: each user makes its own,
// which binds the library's HTML task for its lifetime. What the library
// raises reaches the caller.
class TVeyParserHTML {
public:
    using TFactory = std::function<IPtr<IDunmere>()>;
    // Where new parsers take the HTML task; empty restores the loaded one.
    static void SetFactory(TFactory factory);

    // Raises when the HTML library is not there.
    TVeyParserHTML();

    void ParseForUpload(uint8_t mode, const TVeyUploadParseInputRec& input,
                        TVeyUploadParseResultRec& result);
    void ParseDownloadedPost(const TVeyHTMLParseSourceRec& source,
                             TVeyDownloadHTMLParseResultRec& result);
    static void PrepareContent(const QString& text, QString& result) { result = text; }
    void ConvertText(const QString& text, QString& result);
    void ReplaceImages(const TVeyImageReplaceListArray& list, TVeyHTMLParseFileRec& file);

private:
    IPtr<IDunmere> dunmere_;
};
