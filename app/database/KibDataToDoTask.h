#pragma once

#include "DataSet.h"

#include <memory>
#include <optional>

class QIODevice;
class TdmTavrickDB;

// The to-do list of the open store: categories, the task list of the date
// views and the working copies the task views edit.
class TdmToDoTask {
public:
    explicit TdmToDoTask(TdmTavrickDB* database = nullptr);
    ~TdmToDoTask();
    TdmToDoTask(const TdmToDoTask&) = delete;
    TdmToDoTask& operator=(const TdmToDoTask&) = delete;

    void Initialize();
    void LoadCategories();
    void CreateDefaultCategories();
    void AddCategory(const QString& Name, int32_t Id);
    // Writes the current record of Source; Text absent leaves text and
    // content out of an update. False when the store did not take it (the
    // user has been told).
    bool SaveTask(TClientDataSet& Source, const std::optional<QString>& Text, bool WithContent,
                  bool Insert, QIODevice* Content, int32_t Id);
    // Posts the task being edited in a task set: fills the defaults and, once
    // initialised, writes it. A write the store refused cancels the edit, so
    // the list keeps what the store holds; false then.
    bool PostTask(TClientDataSet& Tasks);
    void cdsToDoBeforePost(TClientDataSet& Tasks);
    [[nodiscard]] bool Initialized() const { return initialized_; }

    TClientDataSet cdsToDoCategory{QStringLiteral("cdsToDoCategory")};
    TClientDataSet cdsToDoCategoryClone{QStringLiteral("cdsToDoCategoryClone")};
    TClientDataSet cdsShowToDoCategory{QStringLiteral("cdsShowToDoCategory")};
    TClientDataSet cdsToDo{QStringLiteral("cdsToDo")};
    TClientDataSet cdsToDoClone{QStringLiteral("cdsToDoClone")};
    TClientDataSet cdsSearchTask{QStringLiteral("cdsSearchTask")};
    TClientDataSet cdsUnsaveTask{QStringLiteral("cdsUnsaveTask")};
    TClientDataSet cdsToDoTaskFromDialog{QStringLiteral("cdsToDoTaskFromDialog")};
    TClientDataSet cdsAllTask{QStringLiteral("cdsAllTask")};

private:
    [[nodiscard]] TdmTavrickDB& Database() const;
    void MirrorAllTask(int32_t id, const QVariant& created, const QVariant& taskDate);

    TdmTavrickDB* database_;
    bool initialized_ = false;
};

[[nodiscard]] TdmToDoTask* dmToDoTask();
void SetdmToDoTask(std::unique_ptr<TdmToDoTask> module);
