#pragma once

#include "DunmereTasks.h"

// The HTML task with the post operations of the blog library.
class TDunmerePostTask final : public TDunmereHTMLTask {
public:
    void ParseUploadPost(uint8_t Mode, const TVeyUploadParseInputRec& Input,
                         TVeyUploadParseResultRec& Result) override;
    void ParseDownloadedPost(const TVeyHTMLParseSourceRec& Source,
                             TVeyDownloadHTMLParseResultRec& Result) override;
    void ReplaceImages(const TVeyImageReplaceListArray& List, TVeyHTMLParseFileRec& File) override;
    void ConvertText(const QString& Text, QString& Result) override;

    // The picture whose local file an address of the HTML names; -1 none.
    [[nodiscard]] static int MatchLocalFile(const QString& address,
                                            const QList<TVeyUploadPictureRec>& pictures);
    // The HTML with the pictures' addresses in place of their local files.
    [[nodiscard]] static QString RewriteForUpload(const QString& html,
                                                  const QList<TVeyUploadPictureRec>& pictures);
};
