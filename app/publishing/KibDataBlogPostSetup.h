#pragma once

#include "DataSet.h"

#include <cstdint>
#include <memory>

// The user's blog-post profiles (named sets of blogs) with the built-in
// "All Blogs" entry, for the profile lists of the publishing windows.
class TdmBlogPostSetup {
public:
    TdmBlogPostSetup();

    // Reads the profiles again; called after each database open. Database
    // errors raise.
    void LoadProfiles();
    void SetDefaultProfileId(int32_t id) { defaultProfileId_ = id; }

    TClientDataSet cdsBlogPostSetup{QStringLiteral("cdsBlogPostSetup")};
    // Neither shows the built-in row or unsaved rows.
    TClientDataSet cdsBlogPostSetupClone{QStringLiteral("cdsBlogPostSetupClone")};
    TClientDataSet cdsBlogProfileCombo{QStringLiteral("cdsBlogProfileCombo")};
    // A cursor on the blogging module's blog list, when that module exists.
    TClientDataSet cdsBlogListClone{QStringLiteral("cdsBlogListClone")};
    // The blogs of a profile, for the windows that edit profiles; they fill
    // it. "BlogName" is looked up in cdsBlogListClone.
    TClientDataSet cdsBlogAdded{QStringLiteral("cdsBlogAdded")};

private:
    void CalcFields(TClientDataSet& data);

    int32_t defaultProfileId_ = 0;
};

[[nodiscard]] TdmBlogPostSetup* dmBlogPostSetup();
void SetdmBlogPostSetup(std::unique_ptr<TdmBlogPostSetup> module);
