#pragma once

// Stored rich-text documents turned into HTML and other files without the
// visible editor, in a hidden document of its own; old item tags brought up
// to the current form on the way.

#include "JovEditorIntf.h"

#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class QImage;
class QTextCharFormat;
class QTextDocument;

struct TKibFontReplacement {
    QString Name;
    int32_t Size = 0;
    int32_t Color = -1;  // RGB; -1 matches and sets nothing
};

class TKibRichViewEdit {
public:
    using TGenerateGuidEvent = std::function<void(int32_t code, QString& text)>;
    using TImageExtensionEvent = std::function<void(const QByteArray& picture, QString& extension)>;
    using TVerifyPictureEvent = std::function<void(const QString& file, bool& handled, int32_t kind,
                                                   TJovArticlePictureRec& record)>;
    using TEmoticonAddressEvent = std::function<void(const QString& name, QString& address)>;

    TKibRichViewEdit();
    ~TKibRichViewEdit();

    // Replaces the hidden document by the stored one; false when it is not
    // a document of ours. The font replacement applies afterwards.
    bool LoadContent(QIODevice& stream);
    // Flags: low byte a separate style sheet, second byte pictures as
    // files beside the HTML.
    bool ExportHTML(QIODevice& stream, const QString& fileName, uint32_t flags,
                    const QString& title);
    // Every picture whose tag is not of the current form gets one; throws
    // without OnVerifyUnknownLinkPicture.
    void UpgradeTags();
    [[nodiscard]] QTextDocument& GetControl();

    void SetFontReplacement(const TKibFontReplacement& from, const TKibFontReplacement& to);
    void SetPictureFolder(const QString& folder) { pictureFolder_ = folder; }
    TGenerateGuidEvent OnGenerateGUID;
    TImageExtensionEvent OnGetImageExtension;
    TVerifyPictureEvent OnVerifyUnknownLinkPicture;
    TEmoticonAddressEvent OnGetEmoticonAddress;

    [[nodiscard]] const TJovArticlePictureArray& CollectedPictures() const { return collected_; }

    // "%s_files" beside the file, made when missing.
    [[nodiscard]] static QString PictureFolderOf(const QString& fileName);

private:
    QString WritePicture(const QImage& image, const QString& folder, const QString& name);
    void ReplaceFonts();
    QString PictureAddress(const QTextCharFormat& item, bool filesMode, const QString& folder);

    std::unique_ptr<QTextDocument> document_;
    TKibFontReplacement from_, to_;
    bool replaceFonts_ = false;
    QString pictureFolder_;
    TJovArticlePictureArray collected_;
};
