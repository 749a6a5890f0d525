#pragma once

#include "DataSet.h"
#include "KibDataResourceManager.h"

#include <QString>

// What the page says when no comment is current.
inline constexpr char kNoSelectedComment[] = "JEB_VEY_NO_SELECTED_COMMENT";

// A comment from a remote blog as markup that cannot act: the elements and
// attributes of plain formatting only, addresses only http and https (and
// mailto for links), and every text escaped. A comment too large or too
// deeply nested to read gives the reader's refusal as its text.
[[nodiscard]] QString SanitizeCommentHtml(const QString& html);
// Text as HTML text or attribute value.
[[nodiscard]] QString EscapeHtmlText(const QString& text);
// The address when it is http or https, else empty.
[[nodiscard]] QString WebAddressOnly(const QString& address);
// The hash when it is 40 hexadecimal characters, else empty.
[[nodiscard]] QString CommentHashOnly(const QString& hash);

// The comment browser's tables: blog-list rows with their commented posts,
// the posts of the chosen row and the comments of the chosen post; and the
// page built from them.
class TdmBlogCommentBrowser {
public:
    TdmBlogCommentBrowser();
    // Takes the template as given (tests, or a caller with its own).
    explicit TdmBlogCommentBrowser(TKibBlogCommentTemplateRec Template);
    ~TdmBlogCommentBrowser();
    TdmBlogCommentBrowser(const TdmBlogCommentBrowser&) = delete;
    TdmBlogCommentBrowser& operator=(const TdmBlogCommentBrowser&) = delete;

    // The tree rows from the store; the window calls it before it focuses.
    void LoadRows();
    void Reload();
    void LoadTree();
    void FocusFirstOfType();
    void FocusNode(int32_t Id);
    [[nodiscard]] int32_t GetFocusedPostId();
    void LoadNodePosts();
    int LoadPostComments();
    void FirstComment();
    void FirstPost();
    void LastComment();
    void LastPost();
    bool NextComment(bool Wrap);
    bool NextPost(bool Wrap);
    bool PriorComment(bool Wrap);
    bool PriorPost(bool Wrap);
    void FocusComment(const QString& Hash);
    // Raise Exception when the template is missing or the page cannot be
    // written.
    [[nodiscard]] QString BuildAllCommentsPage();
    [[nodiscard]] QString BuildFocusedCommentPage();
    [[nodiscard]] QString GetNextScript() const { return QStringLiteral("showNext()"); }
    [[nodiscard]] QString GetPreviousScript() const { return QStringLiteral("showPrevious()"); }
    // Empty when the focused comment's hash is not one the page can carry.
    [[nodiscard]] QString GetShowCommentScript();
    [[nodiscard]] QString GetEmptyScript() const { return {}; }
    void SetFilter(int Filter) { filter_ = Filter; }
    [[nodiscard]] int Filter() const { return filter_; }

    TClientDataSet cdsAllComments{QStringLiteral("cdsAllComments")};
    TClientDataSet cdsPostList{QStringLiteral("cdsPostList")};
    TClientDataSet cdsCommentList{QStringLiteral("cdsCommentList")};

private:
    void DefineTables();
    [[nodiscard]] QString FillBlock(int Index);
    [[nodiscard]] QString WritePage(const QString& Body);
    static bool Step(TClientDataSet& ds, bool Forward, bool Wrap);

    TKibBlogCommentTemplateRec template_;
    int filter_ = 0;
};
