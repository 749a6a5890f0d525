// A downloaded post through Dunmere's post tools: its pictures listed and
// pointed at local files, its text taken, and the upload rewrite of a post
// that names local pictures.
#include "DunmerePostParser.h"
#include "FuzzInput.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = FuzzText(data, size);
    const qsizetype half = html.size() / 2;
    TDunmerePostTask task;
    TVeyHTMLParseSourceRec source;
    source.Content = html.left(half);
    source.MoreText = html.mid(half);
    source.PictureFolder = QStringLiteral("/nonexistent/pictures");
    source.Options = 2;
    TVeyDownloadHTMLParseResultRec parsed;
    task.ParseDownloadedPost(source, parsed);
    TVeyImageReplaceListArray list;
    for (const TJovPictureInfoRec& picture : parsed.Pictures)
        list.append({picture.Source, picture.LocalFile, 1});
    TVeyHTMLParseFileRec file{source.Content, source.MoreText};
    task.ReplaceImages(list, file);
    QString text;
    task.ConvertText(html, text);
    try {
        (void)TDunmerePostTask::RewriteForUpload(
            html, {{QStringLiteral("/w/a.png"), QStringLiteral("http://b/a.png"),
                    QStringLiteral("http://b/a-full.png"), 1},
                   {QStringLiteral("b.png"), QStringLiteral("http://b/b.png"), QString(), 1}});
    } catch (const std::exception&) {
        // A post past the page bounds is refused.
    }
    return 0;
}
