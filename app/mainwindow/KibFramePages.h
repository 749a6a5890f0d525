/*
 * Declares the page tree frame: a module owned by the frame supplies the rows, a child tree shows
 * them, and SetColumns picks the visible columns by a sum of bits.
 */
#pragma once

#include <QWidget>
#include <memory>

class TJebDBTreeList;
class TdmBlogPost;
struct TKibPageInfoRec;

// A blog's pages as a tree, to pick the parent page of a new one.
class TframPages : public QWidget {
public:
    // Column bits of SetColumns.
    static constexpr int ColTitle = 1;
    static constexpr int ColOrder = 2;
    static constexpr int ColTime = 4;
    static constexpr int ColBlog = 8;
    static constexpr int ColPublished = 16;
    static constexpr int ColDraft = 32;

    explicit TframPages(QWidget* owner = nullptr);
    // Defined in the .cpp, where TdmBlogPost is complete, as unique_ptr needs for deletion.
    ~TframPages() override;

    void LoadPages(int32_t BlogId);
    void FocusPage(int32_t PostPropertyId);
    void GetSelectedParent(TKibPageInfoRec& Page);
    // Columns missing from the sum are hidden: 5 leaves title and time.
    void SetColumns(int Columns);
    void SetBorder(bool Single);
    void FocusTree();

    [[nodiscard]] TJebDBTreeList* cxdbtlPages() const { return tree_; }
    [[nodiscard]] TdmBlogPost& Module() const { return *module_; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    std::unique_ptr<TdmBlogPost> module_;
    TJebDBTreeList* tree_ = nullptr;
};
