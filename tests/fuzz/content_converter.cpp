// A saved or downloaded article through the editor's content converter:
// into the design form and back, and the document tree's text views.
#include "FuzzInput.h"
#include "JebHTMLAnalysis.h"
#include "JebHTMLProcessor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = FuzzText(data, size);
    TJebHTMLAnalysis analysis;
    int32_t next = 0;
    analysis.SetOnGetPictureById([](int32_t key, bool& found, TJovArticlePictureRec& r) {
        found = key % 2 == 0;
        r.ItemId = key;
        r.Picture.Name = QStringLiteral("p%1.jpg").arg(key);
        r.Picture.LocalFile = QStringLiteral("/w/p%1.jpg").arg(key);
        r.Picture.Width = 400;
        r.Picture.Height = 300;
    });
    analysis.SetOnGetNextPictureNumber([&next](int32_t& number) { number = ++next; });
    const QString design = analysis.ContentToDesignHTML(html);
    TJovArticlePictureArray pictures;
    (void)analysis.DesignToContentHTML(design, pictures);

    TJebHTMLProcessor processor;
    processor.Load(html);
    (void)processor.GetElementsByTag(QStringLiteral("img"));
    (void)processor.GetBodyText();
    (void)processor.GetDocumentHTML();
    return 0;
}
