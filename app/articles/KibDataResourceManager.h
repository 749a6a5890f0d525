#pragma once

#include "GistrelIntf.h"
#include "HarrowinIntf.h"
#include "HolvaneIntf.h"
#include "JovEditorTypes.h"

#include <QByteArray>
#include <memory>

class QIODevice;

// What the blog-comment browser needs of its template: the page written to
// the work folder and the HTML block of one comment.
struct TKibBlogCommentTemplateRec {
    QString TemplatePath;
    QString CommentBlock;
};

// Built-in pictures, the system-resource lists and the cache folders, from
// the system service and the two resource libraries bound at creation. A
// library that is not loaded leaves its operations answering nothing.
class TdmResourceManager {
public:
    TdmResourceManager();
    ~TdmResourceManager();
    TdmResourceManager(const TdmResourceManager&) = delete;
    TdmResourceManager& operator=(const TdmResourceManager&) = delete;

    [[nodiscard]] bool GetState() const { return themeActive_ != 0; }
    [[nodiscard]] uint8_t OSVersionKind() const { return osVersion_; }
    bool GetBlogCommentTemplate(TKibBlogCommentTemplateRec& result);
    // On false the error text has been shown in an error box.
    bool LoadPingProviders(TVeyPingServiceProviderArray& providers);
    bool LoadTagProviders(TVeyTagProviderArray& providers, QString& errorText);
    void GetCacheDataFolder(bool create, QString& path);
    void GetCacheImagesFolder(bool create, QString& path);
    static void InitDefaultFont(TJovDefaultFontRec& font);
    bool GetResourceStream0(QIODevice* stream) { return ResourceStream(0, stream); }
    bool GetResourceStream1(QIODevice* stream) { return ResourceStream(1, stream); }
    bool GetResourceStream2(QIODevice* stream) { return ResourceStream(2, stream); }
    bool GetIconStream4(QIODevice* stream) { return ResourceStream(4, stream); }
    bool GetIconStream5(QIODevice* stream) { return ResourceStream(5, stream); }
    bool GetResourceStream7(QIODevice* stream) { return ResourceStream(7, stream); }
    bool GetResourceStream8(QIODevice* stream) { return ResourceStream(8, stream); }
    bool GetDefaultThumbnail(QIODevice* stream);
    // Kind 0 picture 6, kind 1 picture 7, saved into the folder; another
    // kind leaves the path as it is and writes nothing.
    void SaveBuiltinPicture(int kind, const QString& folder, QString& path);

private:
    bool ResourceStream(int32_t number, QIODevice* stream);

    IPtr<IHolvane> system_;
    IPtr<IGistrel> resources_;
    IPtr<IHarrowinIntf> images_;
    uint8_t osVersion_ = 0;
    uint8_t themeActive_ = 0;
};

// Handed out by the application controller; the area that makes it sets it.
[[nodiscard]] TdmResourceManager* dmResourceManager();
void SetdmResourceManager(std::unique_ptr<TdmResourceManager> manager);
