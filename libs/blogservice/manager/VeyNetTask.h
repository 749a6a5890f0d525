#pragma once

#include "Interfaces.h"
#include "SyncObjects.h"
#include "VeyTaskRecords.h"

#include <cstdint>
#include <functional>
#include <vector>

class TVeySystemInfo;

// Kinds of a piece of network work in flight.
constexpr uint8_t VeyNetPieceBlogLists = 1;
constexpr uint8_t VeyNetPiecePublish = 2;
constexpr uint8_t VeyNetPieceImportPosts = 3;
constexpr uint8_t VeyNetPieceDelete = 4;
constexpr uint8_t VeyNetPieceGetPost = 5;
constexpr uint8_t VeyNetPieceImportComments = 6;
constexpr uint8_t VeyNetPieceImportPages = 11;

// The register of network work in flight: splits requests into pieces,
// leaves out every piece that is already running and writes the rest into
// the records that the queues carry.
struct IVeyNetTask : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{8405E498-38F3-4A37-8ACB-FB7D08938DF2}");

    virtual void PrepareGetBlogLists(const TVeyGetBlogListsRec& request,
                                     TVeyNetGetBlogListsRec& output) = 0;
    virtual void PreparePublish(const TVeyPublishPostRec& request,
                                TVeyNetPublishPostRec& output) = 0;
    virtual void PrepareDelete(const TVeyDeletePostRec& request, TVeyNetDeletePostRec& output) = 0;
    virtual void PrepareDeleteWithNewIds(const TVeyDeletePostRec& request,
                                         TVeyDeletePostTaskArray& tasks,
                                         TVeyNetDeletePostRec& output) = 0;
    virtual void PrepareImport(const TVeyImportPostRec& request, TVeyNetImportPostRec& output) = 0;
    virtual void PrepareGetPost(const TVeyGetPostRec& request, TVeyNetGetPostRec& output) = 0;
    virtual bool Unregister(int32_t subTaskID) = 0;
    virtual bool FindPublish(int32_t articleID, int32_t blogListID, int32_t& subTaskID) = 0;
};

class TVeyNetTask : public TInterfacedObjectOf<IVeyNetTask> {
public:
    // Whether the host of a blog list supports a part of an import (pages
    // or comments); the database wrapper and the blog-account object answer.
    using TSupportsPart = std::function<bool(int32_t blogListID, uint8_t part)>;

    // systemInfo gives the new sub-task ids and must outlive the registry.
    TVeyNetTask(TVeySystemInfo& systemInfo, TSupportsPart supportsPart);
    ~TVeyNetTask() override;

    void PrepareGetBlogLists(const TVeyGetBlogListsRec& request,
                             TVeyNetGetBlogListsRec& output) override;
    void PreparePublish(const TVeyPublishPostRec& request, TVeyNetPublishPostRec& output) override;
    void PrepareDelete(const TVeyDeletePostRec& request, TVeyNetDeletePostRec& output) override;
    void PrepareDeleteWithNewIds(const TVeyDeletePostRec& request, TVeyDeletePostTaskArray& tasks,
                                 TVeyNetDeletePostRec& output) override;
    void PrepareImport(const TVeyImportPostRec& request, TVeyNetImportPostRec& output) override;
    void PrepareGetPost(const TVeyGetPostRec& request, TVeyNetGetPostRec& output) override;
    bool Unregister(int32_t subTaskID) override;
    bool FindPublish(int32_t articleID, int32_t blogListID, int32_t& subTaskID) override;

    [[nodiscard]] int Count();

private:
    struct TEntry {
        int32_t RequestTaskID = 0;
        int32_t SubTaskID = 0;
        uint8_t Kind = 0;
        int32_t PostID = 0;
        int32_t BlogListID = 0;
        int32_t ArticleID = 0;
        int32_t AccountID = 0;
    };
    // True when the piece was added; otherwise entry receives the piece in
    // flight. Pieces of kinds other than 2 and 4 get a new sub-task id.
    bool Register(TEntry& entry);
    bool Supports(int32_t blogListID, uint8_t part);

    TVeySystemInfo& systemInfo_;
    TSupportsPart supportsPart_;
    TCriticalSection lock_;
    std::vector<TEntry> entries_;
};
