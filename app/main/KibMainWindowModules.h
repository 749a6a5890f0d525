#pragma once

#include "IKibMainWindowModules.h"

// The program's data modules as the main window sees them.
class TKibMainWindowModules final : public IKibMainWindowModules {
public:
    TdmMainFunction* MainFunction() override;
    TdmApplicationMain* ApplicationMain() override;
    TdmArticle* Article() override;
    TdmArticleManagerUtils* ArticleManagerUtils() override;
    TdmTemplate* Template() override;
    TdmPhotoAlbum* PhotoAlbum() override;
};

[[nodiscard]] TKibMainWindowModules& KibProgramMainWindowModules();
