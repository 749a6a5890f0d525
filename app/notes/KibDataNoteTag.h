#pragma once

// The note tag tree: the fixed views of the note states, the "My Tags"
// folder and the user's tags from the store. Frames see it through
// controllers with a cursor of their own. UI thread only.

#include "DataSet.h"
#include "LannixPhotoIntf.h"

#include <functional>
#include <memory>
#include <vector>

inline constexpr int kNoteUserTagType = 15;
inline constexpr int kNoteTagFolderType = 14;

class TVeyNoteTagDataController {
public:
    // Shares-master: a cursor over the module's table; otherwise a table of
    // its own that the module keeps in step.
    TVeyNoteTagDataController(TClientDataSet& master, bool sharesMaster);
    TVeyNoteTagDataController(const TVeyNoteTagDataController&) = delete;
    TVeyNoteTagDataController& operator=(const TVeyNoteTagDataController&) = delete;

    [[nodiscard]] TClientDataSet& Table() { return *table_; }
    [[nodiscard]] bool SharesMaster() const { return sharesMaster_; }

    // The name trimmed, as a user tag; the new or existing id, 0 for none.
    int32_t AddTag(const QString& name, bool select);
    bool LocateId(int32_t id);
    bool LocateTag(int type, const QString& name);
    [[nodiscard]] QString GetFocusedTagName();
    [[nodiscard]] int GetFocusedTagType();
    [[nodiscard]] bool GetFocusedSelection();
    void GetSelectedTags(TVeyTagInfoArray& tags);
    void SetSelectedTags(const TVeyTagInfoArray& tags);
    void SelectTag(int32_t id);
    void ToggleFocusedTag();
    [[nodiscard]] bool HasMicroBlogTags();
    void SetSearchText(const QString& text);
    void SetHiddenTypes(uint16_t mask);
    void SetShowAll(bool all);
    void DeleteFocusedTag();

    std::function<void(const QString& name, int type, int32_t& id, bool select)> OnAddTag;
    std::function<void(int type, const QString& name)> OnDeleteTag;
    std::function<void()> OnChanged;

    // The module's bulk changes.
    void Freeze();
    void Thaw(bool notify);

private:
    void ApplyFilter();

    int32_t focusedId_ = 0;
    std::unique_ptr<TClientDataSet> table_;
    bool sharesMaster_ = true;
    QString search_;
    QString typeFilter_;
};

class TdmNoteTag {
public:
    TdmNoteTag();
    ~TdmNoteTag();
    TdmNoteTag(const TdmNoteTag&) = delete;
    TdmNoteTag& operator=(const TdmNoteTag&) = delete;

    [[nodiscard]] TClientDataSet& cdsNoteTag() { return master_; }

    TVeyNoteTagDataController* NewController(bool sharesMaster);
    void RemoveController(TVeyNoteTagDataController* controller);
    void BeginUpdate();
    void EndUpdate(bool notify);

    void AddTagRow(int32_t id, int32_t pid, const QString& name, int type, bool selection);
    void RemoveTagRow(int type, const QString& name);
    [[nodiscard]] bool HasTagId(int32_t id);
    [[nodiscard]] int32_t FindMicroBlogTag(const QString& name);
    // The fixed nodes, then the store's tags with new ids.
    void Reload();
    void AddMicroBlogTag(const QString& name, int type, bool select, int32_t& id);
    void DeleteTag(int type, const QString& name);

private:
    void AppendTo(TClientDataSet& table, int32_t id, int32_t pid, const QString& name, int type,
                  bool selection);
    static void RemoveFrom(TClientDataSet& table, int type, const QString& name);

    TClientDataSet master_;
    TClientDataSet process_;
    std::vector<std::unique_ptr<TVeyNoteTagDataController>> controllers_;
    int32_t counter_ = 0;
};

// The note states' table, which no view shows.
class TdmNoteStatus {
public:
    TdmNoteStatus();
    [[nodiscard]] TClientDataSet& cdsNoteStatus() { return table_; }
    void Reload();

private:
    TClientDataSet table_;
};

[[nodiscard]] TdmNoteTag* dmNoteTag();
void SetdmNoteTag(std::unique_ptr<TdmNoteTag> module);
[[nodiscard]] TdmNoteStatus* dmNoteStatus();
void SetdmNoteStatus(std::unique_ptr<TdmNoteStatus> module);
