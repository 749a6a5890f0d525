#pragma once

class TdmApplicationMain;
class TdmArticle;
class TdmArticleManagerUtils;
class TdmMainFunction;
class TdmPhotoAlbum;
class TdmTemplate;

// The program's data modules the main window uses, handed to it with its
// host. Each is looked up when asked, as the database flow replaces them on
// every open; nil while none is loaded, and the window then leaves that step
// undone. UI thread only.
class IKibMainWindowModules {
public:
    [[nodiscard]] virtual TdmMainFunction* MainFunction() = 0;
    [[nodiscard]] virtual TdmApplicationMain* ApplicationMain() = 0;
    [[nodiscard]] virtual TdmArticle* Article() = 0;
    [[nodiscard]] virtual TdmArticleManagerUtils* ArticleManagerUtils() = 0;
    [[nodiscard]] virtual TdmTemplate* Template() = 0;
    [[nodiscard]] virtual TdmPhotoAlbum* PhotoAlbum() = 0;

protected:
    ~IKibMainWindowModules() = default;
};
