// A downloaded page as the readers take it: the first byte picks the
// reader's character set and whether the page's own declaration counts;
// every piece is read and a writer splices a change into each tag.
#include "FuzzInput.h"
#include "HtmlTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const char* const charsets[] = {"UTF-8", "GBK", "ISO-8859-1", "big5", ""};
    const uint8_t mode = data[0];
    const QByteArray page = FuzzBytes(data + 1, size - 1);
    THtmlDocument document;
    if (mode & 0x80)
        document.LoadText(QString::fromUtf8(page));
    else
        document.Load(page, charsets[mode % 5], (mode & 0x40) != 0);
    (void)HtmlPageRefusal(page);
    THtmlWriter writer(document);
    const THtmlPieceList& pieces = document.Pieces();
    for (int i = 0; i < pieces.size(); ++i) {
        const THtmlPiece& piece = pieces[i];
        if (piece.Kind == THtmlPieceKind::StartTag) {
            THtmlAttributeList attributes = piece.Attributes;
            attributes.append({QStringLiteral("x"), piece.Attribute(QStringLiteral("src"))});
            writer.SetAttributes(i, attributes);
        } else if (piece.Kind == THtmlPieceKind::Text && (i % 3) == 0) {
            writer.SetText(i, piece.Text + QStringLiteral("<&>"));
        } else if (piece.Kind == THtmlPieceKind::Comment) {
            writer.Remove(i, i);
        }
    }
    if (!pieces.isEmpty()) {
        writer.InsertBefore(0, QStringLiteral("<meta charset=utf-8>"));
        writer.InsertAfter(static_cast<int>(pieces.size() - 1), QStringLiteral("</p>"));
    }
    writer.InsertAtEnd(QStringLiteral("<!-- end -->"));
    (void)writer.ResultUtf8();
    (void)THtmlDocument::FindDeclaredCharset(page);
    (void)THtmlDocument::ConverterName(document.DeclaredCharset());
    return 0;
}
