#pragma once

#include "DataSet.h"

#include <QString>
#include <memory>

// The media groups (a tree of folders for attachments, hyperlinks, audio,
// video and other media) and the items in them.
class TdmMediaLibrary {
public:
    TdmMediaLibrary();

    void Reload();
    void LoadGroups();
    void LoadGroupItems(TClientDataSet& dataSet, int32_t groupId);
    // The group of that parent ("" or an id as text) and name; 0 when none.
    [[nodiscard]] int32_t FindGroupId(const QString& parentId, const QString& name);
    void SaveGroup(const QString& name, int32_t parentId, bool insert, int32_t id, int16_t kind);
    // The built-in groups of the data steps of schema groups 8 and 9.
    void CreateFirstMediaGroups();
    void CreateSecondMediaGroups();

    [[nodiscard]] TClientDataSet& cdsMediaGroup() { return cdsMediaGroup_; }
    [[nodiscard]] TClientDataSet& cdsMedia() { return cdsMedia_; }

private:
    TClientDataSet cdsMediaGroup_{QStringLiteral("cdsMediaGroup")};
    TClientDataSet cdsMediaGroupClone_{QStringLiteral("cdsMediaGroupClone")};
    TClientDataSet cdsMediaGroupFromDialog_{QStringLiteral("cdsMediaGroupFromDialog")};
    TClientDataSet cdsMedia_{QStringLiteral("cdsMedia")};
};

[[nodiscard]] TdmMediaLibrary* dmMediaLibrary();
void SetdmMediaLibrary(std::unique_ptr<TdmMediaLibrary> module);
