// The WordPress dialect: blogs, tags, categories, pages, options, status
// lists and the media upload.

#include "JebLibUtils.h"
#include "JebXmlRpcCommon.h"
#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

#include <QFileInfo>

using namespace VeyRpc;

namespace {

constexpr const char* kApplicationKey = "Tesmar Lumivo";

QString Text(IJebRpcStruct* st, const char* key) {
    return TVeyBlogApi::MemberAsText(st, S(key));
}

QString PageStatusText(uint8_t code) {
    switch (code) {
        case VeyPostStatusPublish:
            return S("publish");
        case VeyPostStatusDraft:
            return S("draft");
        case VeyPostStatusPrivate:
            return S("private");
        default:
            return {};
    }
}

TVeyStringArray StringsOf(IJebRpcResult* value) {
    TVeyStringArray texts;
    const auto list = value->AsArray();
    for (int i = 0; i < list->Count(); ++i)
        texts.append(list->GetItem(i)->AsString());
    return texts;
}

// WordPress answers its status lists as a struct keyed by the status;
// other engines answer an array of the statuses.
TVeyStringArray StatusListOf(IJebRpcResult* answer) {
    if (!answer->IsStruct())
        return StringsOf(answer);
    TVeyStringArray texts;
    const auto st = answer->AsStruct();
    for (int i = 0; i < st->Count(); ++i)
        texts.append(st->GetKeyAt(i));
    return texts;
}

// An array of {"option", "value"} structs, or WordPress's struct keyed by
// the option name whose members hold "value".
TJebWPOptionInfoArray OptionsOf(IJebRpcResult* answer) {
    TJebWPOptionInfoArray options;
    if (answer->IsStruct()) {
        const auto st = answer->AsStruct();
        for (int i = 0; i < st->Count(); ++i) {
            const auto item = st->GetItemAt(i);
            const QString value = item->IsStruct() ? Text(item->AsStruct().get(), "value")
                                                   : TVeyBlogApi::ValueAsText(item.get());
            options.append({st->GetKeyAt(i), value});
        }
        return options;
    }
    ReadStructs(answer, options, [&](IJebRpcStruct* st, auto& item) {
        item.Name = Required(st, "option");
        item.Value = Required(st, "value");
    });
    return options;
}

void ReadUsersBlogs(IJebRpcResult* answer, TJebWPGetUsersBlogsItemResultArray& blogs,
                    bool stopAtEmptyId, bool& emptyIdSeen) {
    const auto list = answer->AsArray();
    blogs.clear();
    blogs.resize(list->Count());
    for (int i = 0; i < list->Count(); ++i) {
        const auto st = list->GetItem(i)->AsStruct();
        auto& blog = blogs[i];
        blog.BlogId = Text(st.get(), "blogid");
        if (blog.BlogId.isEmpty() && stopAtEmptyId) {
            emptyIdSeen = true;
            return;
        }
        blog.BlogName = Required(st.get(), "blogname");
        blog.URL = Required(st.get(), "url");
        blog.IsAdmin = RequiredBool(st.get(), "isAdmin");
        blog.XmlRpcURL = Required(st.get(), "xmlrpc");
        if (Has(st.get(), "blogtype"))
            blog.BlogType = uint8_t(Member(st.get(), "blogtype")->AsInteger());
    }
}

void ReadCategory(IJebRpcStruct* st, TJebWPCategoryInfoRec& cat) {
    cat.CategoryId = Text(st, "categoryId");
    cat.ParentId = Text(st, "parentId");
    cat.Description = Required(st, "description");
    cat.CategoryName = Required(st, "categoryName");
    cat.HtmlURL = Required(st, "htmlUrl");
    cat.RssURL = Required(st, "rssUrl");
}

template <class Item, class Read>
void ReadArray(IJebRpcResult* answer, QList<Item>& items, Read read) {
    const auto list = answer->AsArray();
    items.clear();
    items.resize(list->Count());
    for (int i = 0; i < list->Count(); ++i)
        read(list->GetItem(i)->AsStruct().get(), items[i]);
}

}  // namespace

void TVeyBlogApi::ReadWPPage(IJebRpcStruct* st, TJebWPPageInfoRec& page) {
    // Like posts: the UTC member when the answer has it, as local time.
    page.DateCreated = ReadPostDate(st);
    page.UserId = Text(st, "userid");
    page.PageId = Text(st, "page_id");
    page.PageStatus = Required(st, "page_status");
    page.StatusCode = PostStatusFromText(page.PageStatus);
    page.Description = Required(st, "description");
    page.Title = Required(st, "title");
    page.Link = Required(st, "link");
    page.Permalink = Required(st, "permaLink");
    page.Categories = StringsOf(Member(st, "categories").get());
    page.Excerpt = Required(st, "excerpt");
    page.TextMore = Required(st, "text_more");
    page.AllowComments = Member(st, "mt_allow_comments")->AsInteger() == 1;
    page.AllowPings = Member(st, "mt_allow_pings")->AsInteger() == 1;
    page.Slug = TJebLibUtils::URLDecode(Required(st, "wp_slug"), true);
    page.Password = Required(st, "wp_password");
    page.Author = Required(st, "wp_author");
    page.ParentId = Text(st, "wp_page_parent_id");
    page.ParentTitle = Required(st, "wp_page_parent_title");
    page.PageOrder = ToInt(Text(st, "wp_page_order"));
    page.AuthorId = Text(st, "wp_author_id");
    page.AuthorDisplayName = Required(st, "wp_author_display_name");
    page.DateCreatedGMT = ReadDateMember(st, S("date_created_gmt"));
    if (Has(st, "custom_fields")) {
        ReadStructs(Member(st, "custom_fields"), page.CustomFields,
                    [&](IJebRpcStruct* f, auto& item) {
                        item = {Required(f, "id"), Required(f, "key"), Required(f, "value")};
                    });
    }
    page.PageTemplate = Required(st, "wp_page_template");
    if (Has(st, "mt_convert_breaks"))
        page.ConvertBreaks = Member(st, "mt_convert_breaks")->AsString();
    if (Has(st, "sticky"))
        page.Sticky = Member(st, "sticky")->AsBoolean();
}

IPtr<IJebRpcStruct> TVeyBlogApi::BuildWPPageStruct(const TJebWPPageInfoRec& page) {
    auto st = NewRpcStruct();
    st->AddString(S("wp_slug"), page.Slug);
    st->AddString(S("wp_password"), page.Password);
    st->AddString(S("wp_page_parent_id"), page.ParentId);
    st->AddInteger(S("wp_page_order"), page.PageOrder);
    st->AddString(S("wp_page_template"), page.PageTemplate);
    if (!page.AuthorId.isEmpty())
        st->AddString(S("wp_author_id"), page.AuthorId);
    st->AddString(S("title"), page.Title);
    st->AddString(S("description"), page.Description);
    st->AddString(S("mt_excerpt"), page.Excerpt);
    st->AddString(S("mt_text_more"), page.TextMore);
    st->AddInteger(S("mt_allow_comments"), page.AllowComments ? 1 : 0);
    st->AddInteger(S("mt_allow_pings"), page.AllowPings ? 1 : 0);
    const QString status = PageStatusText(page.StatusCode);
    if (!status.isEmpty())
        st->AddString(S("post_status"), status);
    if (!IsNoDateTime(page.DateCreated))
        st->AddDate(S("dateCreated"), TJebXmlRpcCommon::LocalToUtc(page.DateCreated));
    if (!page.CustomFields.isEmpty()) {
        auto fields = NewRpcArray();
        for (const auto& f : page.CustomFields) {
            auto field = NewRpcStruct();
            field->AddString(S("key"), f.Key);
            field->AddString(S("value"), f.Value);
            fields->AddStruct(field.get());
        }
        st->AddArray(S("custom_fields"), fields.get());
    }
    if (!page.ConvertBreaks.isEmpty())
        st->AddString(S("mt_convert_breaks"), page.ConvertBreaks);
    // Refused from authors even when false; pages are never sticky anyway.
    if (page.Sticky)
        st->AddBoolean(S("sticky"), true);
    return st;
}

void TVeyBlogApi::WPGetUsersBlogs(TJebWPGetUsersBlogsRec request,
                                  TJebWPGetUsersBlogsResultRec& result) {
    Operation([&] {
        auto call = Request("wp.getUsersBlogs", {request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        bool emptyId = false;
        ReadUsersBlogs(answer.get(), result.Blogs, true, emptyId);
        if (!emptyId)
            return;
        // Engines that copy the call without filling it answer the older one.
        ResetStatus();
        call = Request("blogger.getUsersBlogs",
                       {S(kApplicationKey), request.UserName, request.Password});
        if (!Call(call.get(), answer))
            return;
        ReadUsersBlogs(answer.get(), result.Blogs, false, emptyId);
    });
}

void TVeyBlogApi::WPGetTags(TJebWPGetTagsRec request, TJebWPGetTagsResultRec& result) {
    Operation([&] {
        auto call = BlogCall("wp.getTags", request.BlogId, request.UserName, request.Password);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadArray(answer.get(), result.Tags, [](IJebRpcStruct* st, TJebWPTagInfoRec& tag) {
            tag.TagId = Text(st, "tag_id");
            tag.Name = Required(st, "name");
            tag.Count = ToInt(Text(st, "count"));
            tag.Slug = Required(st, "slug");
            tag.HtmlURL = Required(st, "html_url");
            tag.RssURL = Required(st, "rss_url");
        });
    });
}

void TVeyBlogApi::WPGetPostStatusList(TJebWPGetPostStatusListRec request, TVeyStringArray& result) {
    Operation([&] {
        auto call =
            BlogCall("wp.getPostStatusList", request.BlogId, request.UserName, request.Password);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = StatusListOf(answer.get());
    });
}

void TVeyBlogApi::WPGetPageStatusList(TJebWPGetPageStatusListRec request, TVeyStringArray& result) {
    Operation([&] {
        auto call =
            BlogCall("wp.getPageStatusList", request.BlogId, request.UserName, request.Password);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = StatusListOf(answer.get());
    });
}

void TVeyBlogApi::WPGetPageTemplates(TJebWPGetPageTemplatesRec request,
                                     TJebWPGetPageTemplatesResultRec& result) {
    Operation([&] {
        auto call =
            BlogCall("wp.getPageTemplates", request.BlogId, request.UserName, request.Password);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        if (answer->IsArray()) {
            ReadArray(answer.get(), result.Templates,
                      [](IJebRpcStruct* st, TJebWPPageTemplateRec& t) {
                          t.Name = Required(st, "name");
                          t.Description = Required(st, "description");
                      });
        } else if (answer->IsStruct()) {
            const auto st = answer->AsStruct();
            result.Templates.clear();
            for (int i = 0; i < st->Count(); ++i)
                result.Templates.append({st->GetKeyAt(i), st->GetItemAt(i)->AsString()});
        }
    });
}

void TVeyBlogApi::WPGetOptions(TJebWPGetOptionsRec request, TJebWPOptionInfoArray& result) {
    Operation([&] {
        auto call = BlogCall("wp.getOptions", request.BlogId, request.UserName, request.Password);
        if (!request.OptionNames.isEmpty()) {
            auto names = NewRpcArray();
            for (const QString& name : request.OptionNames)
                names->AddString(name);
            call->AddArray(names.get());
        }
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = OptionsOf(answer.get());
    });
}

void TVeyBlogApi::WPSetOptions(TJebWPSetOptionsRec request, TJebWPOptionInfoArray& result) {
    Operation([&] {
        auto call = BlogCall("wp.setOptions", request.BlogId, request.UserName, request.Password);
        if (!request.Options.isEmpty()) {
            // WordPress reads a struct of name and value; a list of
            // {"name", "value"} structs sets nothing there.
            auto options = NewRpcStruct();
            for (const auto& option : request.Options)
                options->AddString(option.Name, option.Value);
            call->AddStruct(options.get());
        }
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = OptionsOf(answer.get());
    });
}

void TVeyBlogApi::WPGetPage(TJebWPGetPageRec request, TJebWPGetPageResultRec& result) {
    Operation([&] {
        const int32_t blogId = ToInt(request.BlogId);
        const int32_t pageId = ToInt(request.PageId);
        auto call = NewRpcFunction(S("wp.getPage"));
        call->AddInteger(blogId);
        call->AddInteger(pageId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            ReadWPPage(answer->AsStruct().get(), result.Page);
    });
}

void TVeyBlogApi::WPGetPages(TJebWPGetPagesRec request, TJebWPGetPagesResultRec& result) {
    Operation([&] {
        auto call = BlogCall("wp.getPages", request.BlogId, request.UserName, request.Password);
        call->AddInteger(request.NumberOfPages);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            ReadArray(answer.get(), result.Pages, &TVeyBlogApi::ReadWPPage);
    });
}

void TVeyBlogApi::WPGetPageList(TJebWPGetPageListRec request, TJebWPGetPagesResultRec& result) {
    Operation([&] {
        auto call = BlogCall("wp.getPageList", request.BlogId, request.UserName, request.Password);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        // WordPress names the title and parent "page_title" and
        // "page_parent_id" in this list.
        ReadArray(answer.get(), result.Pages, [](IJebRpcStruct* st, TJebWPPageInfoRec& page) {
            page.DateCreated = ReadPostDate(st);
            page.PageId = Text(st, "page_id");
            page.Title = Has(st, "page_title") ? Required(st, "page_title") : Required(st, "title");
            page.ParentId = Has(st, "page_parent_id") ? Text(st, "page_parent_id")
                                                      : Text(st, "wp_page_parent_id");
        });
    });
}

void TVeyBlogApi::WPNewPage(TJebWPNewPageRec request, TJebWPNewPageResultRec& result) {
    Operation([&] {
        auto call = BlogCall("wp.newPage", request.BlogId, request.UserName, request.Password);
        call->AddStruct(BuildWPPageStruct(request.Page).get());
        call->AddBoolean(request.Draft != 1);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.PageId = ValueAsText(answer.get());
    });
}

void TVeyBlogApi::WPDeletePage(TJebWPDeletePageRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = BlogCall("wp.deletePage", request.BlogId, request.UserName, request.Password);
        call->AddInteger(ToInt(request.PageId));
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = answer->AsBoolean();
    });
}

void TVeyBlogApi::WPEditPage(TJebWPEditPageRec request, bool& result) {
    result = false;
    Operation([&] {
        const int32_t blogId = ToInt(request.BlogId);
        const int32_t pageId = ToInt(request.Page.PageId);
        auto call = NewRpcFunction(S("wp.editPage"));
        call->AddInteger(blogId);
        call->AddInteger(pageId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddStruct(BuildWPPageStruct(request.Page).get());
        call->AddBoolean(request.Draft != 1);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = answer->AsBoolean();
    });
}

void TVeyBlogApi::WPGetAuthors(TJebWPGetAuthorsRec request, TJebWPGetAuthorsResultRec& result) {
    Operation([&] {
        auto call = BlogCall("wp.getAuthors", request.BlogId, request.UserName, request.Password);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        // WordPress no longer sends the e-mail and meta value of its authors.
        ReadArray(answer.get(), result.Authors, [](IJebRpcStruct* st, TJebWPAuthorInfoRec& a) {
            a.UserId = Text(st, "user_id");
            a.UserLogin = Required(st, "user_login");
            a.DisplayName = Required(st, "display_name");
            a.EMail = Text(st, "user_email");
            a.MetaValue = Text(st, "meta_value");
        });
    });
}

void TVeyBlogApi::WPGetCategories(TJebWPGetCategoriesRec request,
                                  TJebWPGetCategoriesResultRec& result) {
    Operation([&] {
        auto call =
            BlogCall("wp.getCategories", request.BlogId, request.UserName, request.Password);
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            ReadArray(answer.get(), result.Categories, &ReadCategory);
    });
}

void TVeyBlogApi::WPNewCategory(TJebWPNewCategoryRec request, TJebWPNewCategoryResultRec& result) {
    Operation([&] {
        auto call = BlogCall("wp.newCategory", request.BlogId, request.UserName, request.Password);
        const auto& c = request.Category;
        auto st = NewRpcStruct();
        st->AddString(S("name"), c.Name);
        if (!c.Slug.isEmpty())
            st->AddString(S("slug"), c.Slug);
        if (!c.ParentId.isEmpty())
            st->AddInteger(S("parent_id"), c.ParentId.trimmed().toInt());
        if (!c.Description.isEmpty())
            st->AddString(S("description"), c.Description);
        call->AddStruct(st.get());
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result.CategoryId = ValueAsText(answer.get());
    });
}

void TVeyBlogApi::WPDeleteCategory(TJebWPDeleteCategoryRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call =
            BlogCall("wp.deleteCategory", request.BlogId, request.UserName, request.Password);
        call->AddInteger(ToInt(request.CategoryId));
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = answer->AsBoolean();
    });
}

void TVeyBlogApi::WPSuggestCategories(TJebWPSuggestCategoriesRec request,
                                      TJebWPCategoryInfoArray& result) {
    Operation([&] {
        auto call =
            BlogCall("wp.suggestCategories", request.BlogId, request.UserName, request.Password);
        call->AddString(request.Category);
        call->AddInteger(request.MaxResults);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadArray(answer.get(), result, [](IJebRpcStruct* st, TJebWPCategoryInfoRec& cat) {
            cat.CategoryId = Text(st, "category_id");
            cat.CategoryName = Required(st, "category_name");
        });
    });
}

void TVeyBlogApi::WPUploadFile(TJebWPUploadFileRec request, TJebWPUploadFileResultRec& result) {
    Operation([&] {
        const int32_t blogId = ToInt(request.BlogId);
        const auto& file = request.File;
        auto st = NewRpcStruct();
        st->AddString(S("name"), file.FileName);
        st->AddString(S("type"), file.MimeType);
        if (!QFileInfo::exists(file.LocalPath)) {
            SetServerError(QStringLiteral("Media file \"%1\" is not found.").arg(file.LocalPath));
            return;
        }
        // "bits" is the member the peer reads the file from.
        st->AddBase64FromFile(S("bits"), file.LocalPath);
        st->AddBoolean(S("overwrite"), file.Overwrite);
        auto call = NewRpcFunction(S("wp.uploadFile"));
        call->AddInteger(blogId);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddStruct(st.get());
        st = nullptr;  // the call holds the only reference, released once written
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto reply = answer->AsStruct();
        result.URL = Required(reply.get(), "url");
        result.File = Required(reply.get(), "file");
        result.Type = Required(reply.get(), "type");
        if (Has(reply.get(), "id"))
            result.Id = Text(reply.get(), "id");
    });
}

void TVeyBlogApi::WPDeletePost(TJebWPDeletePostRec request, bool& result) {
    result = false;
    Operation([&] {
        auto call = BlogCall("wp.deletePost", request.BlogId, request.UserName, request.Password);
        call->AddInteger(ToInt(request.PageId));
        IPtr<IJebRpcResult> answer;
        if (Call(call.get(), answer))
            result = answer->AsBoolean();
    });
}
