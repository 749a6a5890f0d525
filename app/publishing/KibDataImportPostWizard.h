#pragma once

#include "DataSet.h"

// The post back-up wizard's lists: the blogs it may import from, one result
// row per blog and kind of item, and one row per item that was not
// imported. The wizard's views show the client data sets directly.
class TdmImportPostWizard {
public:
    // Kinds of items.
    static constexpr uint8_t kPosts = 0;
    static constexpr uint8_t kPages = 1;
    static constexpr uint8_t kComments = 2;

    // Reads the blog list and creates the result lists empty.
    TdmImportPostWizard();
    TdmImportPostWizard(const TdmImportPostWizard&) = delete;
    TdmImportPostWizard& operator=(const TdmImportPostWizard&) = delete;

    // Reads the blogs of the store again; without a store the list is empty.
    void LoadBlogList();
    void ClearResults();
    // A second report for the same blog and kind replaces the first's
    // counts; a negative count means "not supported" or "not applicable".
    void AddImportResult(int32_t BlogId, int32_t Found, uint8_t Kind, int32_t Skipped,
                         int32_t Failed, int32_t Imported);
    // Reasons 6 to 9 carry their own text; any other takes ErrorText.
    void AddFailedPost(uint8_t Kind, const QString& ServerId, const QString& ErrorText,
                       uint8_t Reason, int32_t BlogId, TDateTime Date, const QString& Title);

    [[nodiscard]] static QString FailureText(uint8_t Kind, uint8_t Reason,
                                             const QString& ErrorText);

    TClientDataSet cdsImportPostBlogList{QStringLiteral("cdsImportPostBlogList")};
    TClientDataSet cdsImportResult{QStringLiteral("cdsImportResult")};
    TClientDataSet cdsFailedPost{QStringLiteral("cdsFailedPost")};
    TClientDataSet cdsSelectedBlogList{QStringLiteral("cdsSelectedBlogList")};
    TClientDataSet cdsImportBlogTree{QStringLiteral("cdsImportBlogTree")};
    TClientDataSet cdsImportBlogTreeClone{QStringLiteral("cdsImportBlogTreeClone")};

private:
    void DeclareFields();
};
