// The MetaWeblog dialect, its OBlog and second-category variants and the
// MovableType family's placeholders.

#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

#include "JebXmlRpcCommon.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// Bytes are taken as Latin-1, which suits the ASCII member names used here. UTF-8 text passed
// through it would come out as one character per byte.
QString S(const char* text) {
    return QString::fromLatin1(text);
}
QString Text(const IPtr<IJebRpcResult>& value) {
    return value->AsUnescapedString();
}
bool Has(IJebRpcStruct* st, const char* key) {
    return st->HasKey(S(key));
}
IPtr<IJebRpcResult> Get(IJebRpcStruct* st, const char* key) {
    return st->GetItem(S(key));
}

// The result for any number above 2 is an empty string, which AddWordPressMembers takes as "send
// no post_status". The number 1 for a draft is also what MetaWeblogNewPost and MetaWeblogEditPost
// test for their publish flag, so the two must stay in step.
QString PostStatusText(uint8_t status) {
    switch (status) {
        case 0:
            return S("publish");
        case 1:
            return S("draft");
        case 2:
            return S("private");
        default:
            return {};
    }
}

// Keeps order, duplicates and empty texts: a list of one empty string gives an array with one
// empty element, which AddOBlogHead relies on.
IPtr<IJebRpcArray> StringArray(const TVeyStringArray& texts) {
    auto array = NewRpcArray();
    for (const QString& t : texts)
        array->AddString(t);
    return array;
}

// Gives the four-letter word NULL as ordinary text, not a missing member or a nil value.
QString OrNull(const QString& text) {
    return text.isEmpty() ? S("NULL") : text;
}

// An empty text leaves the member out altogether, so the server sees no difference between "not
// set" and "emptied". Members that must arrive even when blank, such as title and description, are
// added directly instead.
void AddIfSet(IJebRpcStruct* st, const char* key, const QString& text) {
    if (!text.isEmpty())
        st->AddEscapedString(S(key), text);
}

// Servers send these flags as a boolean, a number or text, and all three end up as a number. True
// gives 1, the text " 1 " gives 1 after trimming, and an empty text gives 0. A value of some other
// kind, such as a struct, leaves the caller's current number in place.
int16_t FlagNumber(const IPtr<IJebRpcResult>& value, int16_t current) {
    if (value->IsBoolean())
        return value->AsBoolean() ? 1 : 0;
    if (value->IsInteger())
        return int16_t(value->AsInteger());
    if (value->IsString()) {
        const QString text = value->AsString().trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const int n = text.toInt(&ok);
        // toInt also fails for numbers that do not fit an int, so "99999999999" throws just as
        // "open" does. The exception leaves the whole post reader, and members after this one are
        // not read.
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return int16_t(n);
    }
    return current;
}

// The members that the plain new and edit structs share, in their order.
void AddLinks(IJebRpcStruct* st, const TVeyMetaWeblogContentRec& c) {
    AddIfSet(st, "link", c.Link);
    AddIfSet(st, "permaLink", c.Permalink);
    AddIfSet(st, "userid", c.UserId);
    // A negative number means "not set" and sends nothing. Zero is a real answer, "not allowed",
    // and has to go out, so the test must not become a plain truth check. The same holds for
    // comments below.
    if (c.AllowPings >= 0)
        st->AddInteger(S("mt_allow_pings"), c.AllowPings);
    if (c.AllowComments >= 0)
        st->AddInteger(S("mt_allow_comments"), c.AllowComments);
    AddIfSet(st, "mt_convert_breaks", c.ConvertBreaks);
    // Trackback addresses go out as plain addresses; the writer escapes them.
    if (!c.TrackbackPingURLs.isEmpty())
        st->AddArray(S("mt_tb_ping_urls"), StringArray(c.TrackbackPingURLs).get());
    // The URL decides whether there is an enclosure at all: a length or type without one is
    // dropped. Once there is a URL, the length goes out even when it is zero, while an empty type
    // is left out.
    if (!c.Enclosure.URL.isEmpty()) {
        auto enclosure = NewRpcStruct();
        enclosure->AddInteger(S("length"), c.Enclosure.Length);
        AddIfSet(enclosure.get(), "type", c.Enclosure.Type);
        enclosure->AddEscapedString(S("url"), c.Enclosure.URL);
        st->AddStruct(S("enclosure"), enclosure.get());
    }
    // Here the name decides, not the URL. A source with a name but no URL is sent with an empty
    // url member, and a URL without a name is not sent.
    if (!c.Source.Name.isEmpty()) {
        auto source = NewRpcStruct();
        source->AddEscapedString(S("name"), c.Source.Name);
        source->AddEscapedString(S("url"), c.Source.URL);
        st->AddStruct(S("source"), source.get());
    }
}

// The flag withKeywords is false for edits because BuildEditContent has already written keywords
// and excerpt at an earlier place in the struct. Passing true there would add both members twice.
void AddWordPressMembers(IJebRpcStruct* st, const TVeyMetaWeblogContentRec& c, uint8_t postStatus,
                         bool withKeywords, bool sendSticky) {
    if (withKeywords) {
        AddIfSet(st, "mt_keywords", c.Keywords);
        AddIfSet(st, "mt_excerpt", c.Excerpt);
    }
    AddIfSet(st, "wp_slug", c.Slug);
    AddIfSet(st, "mt_basename", c.Basename);
    AddIfSet(st, "wp_password", c.PostPassword);
    AddIfSet(st, "wp_author_id", c.AuthorId);
    // Only key and value go out. The id that ReadCustomFields takes from the server is not sent
    // back with them.
    if (!c.CustomFields.isEmpty()) {
        auto fields = NewRpcArray();
        for (const auto& f : c.CustomFields) {
            auto field = NewRpcStruct();
            field->AddEscapedString(S("key"), f.Key);
            field->AddEscapedString(S("value"), f.Value);
            fields->AddStruct(field.get());
        }
        st->AddArray(S("custom_fields"), fields.get());
    }
    const QString status = PostStatusText(postStatus);
    if (!status.isEmpty())
        st->AddEscapedString(S("post_status"), status);
    // Blogs refuse "sticky" from users who may not edit others' posts, even
    // false: it goes out only when the user asked for it.
    if (sendSticky)
        st->AddBoolean(S("sticky"), c.Sticky);
}

// Several members are written whatever their value, with NULL standing in for an empty author,
// link, guid or comments. New posts and edits differ in the middle: a new post sends tags,
// abstract and trackback even when blank and pubDate only if set, while an edit sends those three
// only if set and pubDate as NULL every time. The second category list goes out with new posts
// only.
void AddOBlogHead(IJebRpcStruct* st, const TVeyMetaWeblogContentRec& c, bool forEdit) {
    const TVeyOBlogSpecialRec& o = c.OBlog;
    st->AddEscapedString(S("author"), OrNull(o.Author));
    st->AddEscapedString(S("link"), OrNull(c.Link));
    st->AddEscapedString(S("guid"), OrNull(o.Guid));
    if (forEdit) {
        AddIfSet(st, "tags", o.Tags);
        AddIfSet(st, "abstract", o.Abstract);
        AddIfSet(st, "trackback", o.Trackback);
        st->AddEscapedString(S("pubDate"), S("NULL"));
    } else {
        st->AddEscapedString(S("tags"), o.Tags);
        st->AddEscapedString(S("abstract"), o.Abstract);
        st->AddEscapedString(S("trackback"), o.Trackback);
        AddIfSet(st, "pubDate", o.PubDate);
    }
    st->AddEscapedString(S("comments"), OrNull(o.Comments));
    if (!forEdit && !o.Categories2.isEmpty())
        st->AddArray(S("categories2"), StringArray(o.Categories2).get());
    // The member is present even without categories: an empty list is replaced by a list holding
    // one empty string, so the array has one blank element rather than none.
    st->AddArray(
        S("categories"),
        StringArray(c.Categories.isEmpty() ? TVeyStringArray{QString()} : c.Categories).get());
}

// Title and description are added even when empty, while the other members appear only when they
// hold something. The date is kept as local time in the record and converted to UTC on its way
// out.
void AddCommonTail(IJebRpcStruct* st, const TVeyMetaWeblogContentRec& c) {
    if (!c.Categories.isEmpty())
        st->AddArray(S("categories"), StringArray(c.Categories).get());
    if (!IsNoDateTime(c.DateCreated))
        st->AddDate(S("dateCreated"), TJebXmlRpcCommon::LocalToUtc(c.DateCreated));
    st->AddEscapedString(S("title"), c.Title);
    st->AddEscapedString(S("description"), c.Description);
    AddIfSet(st, "mt_text_more", c.TextMore);
}

// Turns the text into UTF-8 bytes first because the decoder works on bytes, then reads the decoded
// bytes as UTF-8: "caf%C3%A9" becomes "café". Text without percent signs comes back unchanged, and
// a plus sign stays a plus sign.
QString PercentDecodedUtf8(const QString& text) {
    return QUrl::fromPercentEncoding(text.toUtf8());
}

}  // namespace

// The OBlogForm flag picks one of two member sets before the common tail. In the OBlog form the
// post status and the WordPress members are not written, so the status reaches the server only
// through the publish flag of the call.
IPtr<IJebRpcStruct> TVeyBlogApi::BuildNewContent(const TVeyMetaWeblogContentRec& c,
                                                 uint8_t postStatus) {
    auto st = NewRpcStruct();
    if (c.OBlog.OBlogForm) {
        AddOBlogHead(st.get(), c, false);
    } else {
        AddLinks(st.get(), c);
        AddWordPressMembers(st.get(), c, postStatus, true, c.Sticky);
    }
    AddCommonTail(st.get(), c);
    return st;
}

// Writes the same kind of content as BuildNewContent but in its own member order, so it does not
// use AddCommonTail. In the OBlog form an edit carries the head, title and description only: no
// dateCreated and no mt_text_more.
IPtr<IJebRpcStruct> TVeyBlogApi::BuildEditContent(const TVeyMetaWeblogContentRec& c,
                                                  uint8_t postStatus, bool stickyChanged) {
    auto st = NewRpcStruct();
    if (c.OBlog.OBlogForm) {
        AddOBlogHead(st.get(), c, true);
    } else {
        AddLinks(st.get(), c);
        AddIfSet(st.get(), "mt_keywords", c.Keywords);
        AddIfSet(st.get(), "mt_excerpt", c.Excerpt);
        if (!c.Categories.isEmpty())
            st->AddArray(S("categories"), StringArray(c.Categories).get());
        if (!IsNoDateTime(c.DateCreated))
            st->AddDate(S("dateCreated"), TJebXmlRpcCommon::LocalToUtc(c.DateCreated));
        AddIfSet(st.get(), "mt_text_more", c.TextMore);
        // Sticky goes out when it is on or when the user has just changed it. Switching it off
        // gives c.Sticky false and stickyChanged true, so an explicit false is sent; a post that
        // was never sticky gives false and false, and nothing is sent.
        AddWordPressMembers(st.get(), c, postStatus, false, c.Sticky || stickyChanged);
    }
    st->AddEscapedString(S("title"), c.Title);
    st->AddEscapedString(S("description"), c.Description);
    return st;
}

// Uses the OBlog head for new posts without looking at OBlogForm. The tail is spelled out here
// without categories, since AddOBlogHead has already written them.
IPtr<IJebRpcStruct> TVeyBlogApi::BuildOBlogContentStruct(const TVeyMetaWeblogContentRec& c) {
    auto st = NewRpcStruct();
    AddOBlogHead(st.get(), c, false);
    if (!IsNoDateTime(c.DateCreated))
        st->AddDate(S("dateCreated"), TJebXmlRpcCommon::LocalToUtc(c.DateCreated));
    st->AddEscapedString(S("title"), c.Title);
    st->AddEscapedString(S("description"), c.Description);
    AddIfSet(st.get(), "mt_text_more", c.TextMore);
    return st;
}

namespace {

// A template because recent posts and single posts arrive in two unrelated record types that share
// these field names. A member the server leaves out does not touch its field, so the record keeps
// whatever it held before the call.
template <class Post>
void ReadCommonPost(IJebRpcStruct* st, Post& post) {
    if (Has(st, "link"))
        post.Link = Text(Get(st, "link"));
    if (Has(st, "permaLink"))
        post.Permalink = Text(Get(st, "permaLink"));
    if (Has(st, "userid"))
        post.UserId = Text(Get(st, "userid"));
    // The current number is passed in so that a value of an unexpected kind leaves the flag as it
    // was.
    if (Has(st, "mt_allow_pings"))
        post.AllowPings = FlagNumber(Get(st, "mt_allow_pings"), post.AllowPings);
    if (Has(st, "mt_allow_comments"))
        post.AllowComments = FlagNumber(Get(st, "mt_allow_comments"), post.AllowComments);
    if (Has(st, "description"))
        post.Description = Text(Get(st, "description"));
    if (Has(st, "mt_convert_breaks"))
        post.ConvertBreaks = Text(Get(st, "mt_convert_breaks"));
    // Servers answer with either a number or a text for the id. Both are stored as text, so 42 and
    // "42" give the same PostId.
    if (Has(st, "postid")) {
        const auto id = Get(st, "postid");
        post.PostId = id->IsInteger() ? QString::number(id->AsInteger()) : Text(id);
    }
    if (Has(st, "mt_excerpt"))
        post.Excerpt = Text(Get(st, "mt_excerpt"));
}

// Unlike ReadCommonPost, this assigns two fields whatever the struct holds: DateCreated takes the
// result of ReadPostDate, and PostStatus falls back to published when post_status is absent.
template <class Post>
void ReadPostTail(IJebRpcStruct* st, Post& post) {
    if (Has(st, "title"))
        post.Title = Text(Get(st, "title"));
    if (Has(st, "mt_text_more"))
        post.TextMore = Text(Get(st, "mt_text_more"));
    post.DateCreated = TVeyBlogApi::ReadPostDate(st);
    if (Has(st, "category"))
        post.Category = Text(Get(st, "category"));
    // The slug may come percent-encoded, so it is decoded into readable text before it is stored.
    // BuildNewContent and BuildEditContent send the stored form as it is, without encoding it
    // again.
    if (Has(st, "wp_slug"))
        post.Slug = PercentDecodedUtf8(Text(Get(st, "wp_slug")));
    if (Has(st, "wp_password"))
        post.PostPassword = Text(Get(st, "wp_password"));
    if (Has(st, "wp_author_id"))
        post.AuthorId = Text(Get(st, "wp_author_id"));
    if (Has(st, "wp_author_display_name"))
        post.AuthorDisplayName = Text(Get(st, "wp_author_display_name"));
    post.PostStatus = Has(st, "post_status")
                          ? TVeyBlogApi::PostStatusFromText(Text(Get(st, "post_status")))
                          : VeyPostStatusPublish;
}

template <class Post>
void ReadCustomFields(IJebRpcStruct* st, Post& post) {
    if (!Has(st, "custom_fields"))
        return;
    VeyRpc::ReadStructs(Get(st, "custom_fields"), post.CustomFields,
                        [&](IJebRpcStruct* f, auto& item) {
                            // The three texts are matched to the item's fields by position, so the
                            // order id, key, value must follow the order of the fields in the
                            // record.
                            item = {Text(Get(f, "id")), Text(Get(f, "key")), Text(Get(f, "value"))};
                        });
}

// Categories have three outcomes. An array replaces the old list, a missing member clears it, and
// a member of some other kind leaves the list as it was.
template <class Post>
void ReadPostEnd(IJebRpcStruct* st, Post& post) {
    if (Has(st, "categories")) {
        const auto cats = Get(st, "categories");
        if (cats->IsArray()) {
            const auto list = cats->AsArray();
            post.Categories.clear();
            for (int i = 0; i < list->Count(); ++i)
                post.Categories.append(Text(list->GetItem(i)));
        }
    } else {
        post.Categories.clear();
    }
    // The kind is checked as well as the presence, so an enclosure sent as an empty text, for
    // instance, is skipped instead of being read as a struct. The source below is treated the same
    // way.
    if (Has(st, "enclosure") && Get(st, "enclosure")->IsStruct()) {
        const auto e = Get(st, "enclosure")->AsStruct();
        if (Has(e.get(), "length"))
            post.Enclosure.Length = Get(e.get(), "length")->AsInteger();
        if (Has(e.get(), "type"))
            post.Enclosure.Type = Text(Get(e.get(), "type"));
        if (Has(e.get(), "url"))
            post.Enclosure.URL = Text(Get(e.get(), "url"));
    }
    if (Has(st, "source") && Get(st, "source")->IsStruct()) {
        const auto s = Get(st, "source")->AsStruct();
        if (Has(s.get(), "name"))
            post.Source.Name = Text(Get(s.get(), "name"));
        if (Has(s.get(), "url"))
            post.Source.URL = Text(Get(s.get(), "url"));
    }
}

}  // namespace

void TVeyBlogApi::ReadRecentPostStruct(IJebRpcStruct* st, TVeyMetaWeblogContentRec& post) {
    ReadCommonPost(st, post);
    // A keyword made of digits can arrive as a number, so 2024 is turned into the text "2024". A
    // kind that is neither text nor number empties the field, while a missing member leaves it
    // alone.
    if (Has(st, "mt_keywords")) {
        const auto k = Get(st, "mt_keywords");
        post.Keywords = k->IsString()    ? k->AsString()
                        : k->IsInteger() ? QString::number(k->AsInteger())
                                         : QString();
    }
    ReadPostTail(st, post);
    if (Has(st, "sticky"))
        post.Sticky = Get(st, "sticky")->AsBoolean();
    ReadCustomFields(st, post);
    ReadPostEnd(st, post);
}

// Fills the single-post record through the same shared readers as ReadRecentPostStruct, so a
// member added to one of those readers needs its field in both record types.
void TVeyBlogApi::ReadPostStruct(IJebRpcStruct* st, TVeyMetaWeblogGetPostResultRec& post) {
    ReadCommonPost(st, post);
    if (Has(st, "mt_keywords"))
        post.Keywords = Text(Get(st, "mt_keywords"));
    ReadPostTail(st, post);
    ReadCustomFields(st, post);
    if (Has(st, "sticky"))
        post.Sticky = Get(st, "sticky")->AsBoolean();
    ReadPostEnd(st, post);
}

void TVeyBlogApi::MetaWeblogNewPost(TVeyMetaWeblogNewPostRec request,
                                    TVeyMetaWeblogNewPostResultRec& result) {
    Operation([&] {
        auto call =
            Request("metaWeblog.newPost", {request.BlogId, request.UserName, request.Password});
        call->AddStruct(BuildNewContent(request.Content, request.PostStatus).get());
        // The publish flag is false for drafts only. A private post, status 2, goes out with true,
        // and it is the post_status member "private" that tells it apart from a public one.
        call->AddBoolean(request.PostStatus != 1);
        IPtr<IJebRpcResult> answer;
        // When the call fails the lambda ends here and result.PostId stays as the caller passed
        // it.
        if (!Call(call.get(), answer))
            return;
        result.PostId = answer->IsInteger() ? QString::number(answer->AsInteger()) : Text(answer);
    });
}

void TVeyBlogApi::MetaWeblogEditPost(TVeyMetaWeblogEditPostRec request, bool& result) {
    // Set before anything can fail, so every early exit below reports failure unless it says
    // otherwise.
    result = false;
    Operation([&] {
        auto call =
            Request("metaWeblog.editPost", {request.PostId, request.UserName, request.Password});
        call->AddStruct(
            BuildEditContent(request.Content, request.PostStatus, request.StickyChanged).get());
        call->AddBoolean(request.PostStatus != 1);
        // Execute is used here in place of Call because the error answer itself has to be
        // examined: one kind of error still counts as a stored edit.
        const auto answer = Execute(call.get());
        if (answer->IsError()) {
            // An invalid document under status 200 follows a stored edit; an
            // empty answer proves nothing and stays a failure.
            if (answer->GetValidFlag() && answer->GetFaultCode() == S("1002")) {
                result = true;
                return;
            }
            SetServerError(answer->GetFaultString());
            return;
        }
        // An answer that is not an error is not yet a success: the outcome depends on whether
        // IsTrueAnswer accepts its value.
        result = IsTrueAnswer(answer.get());
    });
}

void TVeyBlogApi::MetaWeblogGetPost(TVeyMetaWeblogGetPostRec request,
                                    TVeyMetaWeblogGetPostResultRec& result) {
    // Gives the date a defined "none" value before the request, so a caller whose call fails can
    // test it with IsNoDateTime.
    result.DateCreated = NoDateTime;
    Operation([&] {
        auto call =
            Request("metaWeblog.getPost", {request.PostId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        ReadPostStruct(answer->AsStruct().get(), result);
    });
}

void TVeyBlogApi::MetaWeblogGetRecentPosts(TVeyMetaWeblogGetRecentPostsRec request,
                                           TVeyMetaWeblogGetRecentPostsResultRec& result) {
    Operation([&] {
        auto call = Request("metaWeblog.getRecentPosts",
                            {request.BlogId, request.UserName, request.Password});
        call->AddInteger(request.NumberOfPosts);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto list = answer->AsArray();
        // Resizing keeps elements that are already there, and the reader leaves fields alone when
        // the server omits their members. Pass a fresh result record, or values from an earlier
        // answer can show through.
        result.Posts.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i) {
            result.Posts[i].DateCreated = NoDateTime;
            ReadRecentPostStruct(list->GetItem(i)->AsStruct().get(), result.Posts[i]);
        }
    });
}

void TVeyBlogApi::MetaWeblogNewMediaObject(TVeyMetaWeblogNewMediaObjectRec request,
                                           TVeyMetaWeblogNewMediaObjectResultRec& result) {
    Operation([&] {
        auto media = NewRpcStruct();
        media->AddEscapedString(S("name"), request.Media.Name);
        media->AddEscapedString(S("type"), request.Media.MimeType);
        // Checked before the request is built, so a missing file ends with an error message that
        // names the path and nothing is sent.
        if (!QFileInfo::exists(request.Media.FilePath)) {
            SetServerError(
                QStringLiteral("Media file \"%1\" is not found.").arg(request.Media.FilePath));
            return;
        }
        media->AddBase64FromFile(S("bits"), request.Media.FilePath);
        auto call = Request("metaWeblog.newMediaObject",
                            {request.BlogId, request.UserName, request.Password});
        call->AddStruct(media.get());
        media = nullptr;  // the call holds the only reference, released once written
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        // Two reply shapes are understood: a struct with url and perhaps id, or a bare text that
        // is the address itself. In the second case Id is not touched; a reply of some other kind
        // leaves an empty URL.
        if (answer->IsStruct()) {
            const auto reply = answer->AsStruct();
            result.URL = Text(Get(reply.get(), "url"));
            if (Has(reply.get(), "id"))
                result.Id = Text(Get(reply.get(), "id"));
        } else if (answer->IsString()) {
            result.URL = answer->AsString();
        } else {
            result.URL.clear();
        }
    });
}

// Reads both shapes servers use: a struct whose keys are the category names, or an array with one
// struct per category. The list is resized to the number of entries. An answer of neither kind
// leaves the list untouched, so callers that want it empty must clear it themselves.
void TVeyBlogApi::ReadCategories(IJebRpcResult* answer,
                                 TVeyMetaWeblogGetCategoriesItemResultArray& list) {
    // Shared by both shapes. Each member is optional, and a missing one leaves its field in the
    // item unchanged.
    auto readLinks = [](IJebRpcStruct* st, TVeyMetaWeblogGetCategoriesItemResultRec& item) {
        if (Has(st, "description"))
            item.Description = Text(Get(st, "description"));
        if (Has(st, "htmlUrl"))
            item.HTMLURL = Text(Get(st, "htmlUrl"));
        if (Has(st, "rssUrl"))
            item.RSSURL = Text(Get(st, "rssUrl"));
    };
    if (answer->IsStruct()) {
        const auto st = answer->AsStruct();
        list.resize(st->Count());
        for (int i = 0; i < st->Count(); ++i) {
            // In this shape the name exists only as the key, and no CategoryId is read.
            list[i].CategoryName = st->GetKeyAt(i);
            readLinks(st->GetItemAt(i)->AsStruct().get(), list[i]);
        }
    } else if (answer->IsArray()) {
        const auto array = answer->AsArray();
        list.resize(array->Count());
        for (int i = 0; i < array->Count(); ++i) {
            const auto st = array->GetItem(i)->AsStruct();
            auto& item = list[i];
            // The first member present wins, in the order title, categoryName, description. An
            // entry with only a description "News" therefore gets "News" as both its name and its
            // description, because readLinks reads that member again.
            if (Has(st.get(), "title"))
                item.CategoryName = Text(Get(st.get(), "title"));
            else if (Has(st.get(), "categoryName"))
                item.CategoryName = Text(Get(st.get(), "categoryName"));
            else if (Has(st.get(), "description"))
                item.CategoryName = Text(Get(st.get(), "description"));
            readLinks(st.get(), item);
            if (Has(st.get(), "categoryid"))
                item.CategoryId = Text(Get(st.get(), "categoryid"));
        }
    }
}

void TVeyBlogApi::MetaWeblogGetCategories(TVeyMetaWeblogGetCategoriesRec request,
                                          TVeyMetaWeblogGetCategoriesResultRec& result) {
    Operation([&] {
        auto call = Request("metaWeblog.getCategories",
                            {request.BlogId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        // ReadCategories would leave an old list standing for an answer of another kind, so this
        // case is handled first and gives an empty list.
        if (!answer->IsStruct() && !answer->IsArray()) {
            result.Categories.clear();
            return;
        }
        ReadCategories(answer.get(), result.Categories);
    });
}

// Sends the OBlog struct under the ordinary metaWeblog.newPost method name, so only the content
// differs on the wire from MetaWeblogNewPost, along with the rule for the publish flag.
void TVeyBlogApi::MetaWeblogNewPostOBlog(TVeyMetaWeblogNewPostRec request,
                                         TVeyMetaWeblogNewPostResultRec& result) {
    Operation([&] {
        auto call =
            Request("metaWeblog.newPost", {request.BlogId, request.UserName, request.Password});
        call->AddStruct(BuildOBlogContentStruct(request.Content).get());
        // Only status 0 publishes here. A private post, status 2, sends false, whereas
        // MetaWeblogNewPost sends true for it; the OBlog struct has no post_status member that
        // could carry the difference.
        call->AddBoolean(request.PostStatus == 0);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        result.PostId = answer->IsInteger() ? QString::number(answer->AsInteger()) : Text(answer);
    });
}

void TVeyBlogApi::MetaWeblogGetCategories2(TVeyMetaWeblogGetCategoriesRec request,
                                           TVeyMetaWeblogGetCategoriesItemResultArray& result) {
    Operation([&] {
        auto call = Request("metaWeblog.getCategories2",
                            {request.BlogId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        // There is no check of the kind first, unlike MetaWeblogGetCategories: an answer that is
        // neither struct nor array leaves the caller's list as it was.
        ReadCategories(answer.get(), result);
    });
}

// The MovableType family sends nothing, so it must not report success.
void TVeyBlogApi::MTStub1(TJebMTGetUsersBlogsRec, TJebMTGetUsersBlogsResultRec&) {
    UnsupportedOperation();
}
// Like the other placeholders, this ignores its request and leaves the result record untouched, so
// a caller must look at the reported error and not at the record.
void TVeyBlogApi::MTStub2(TJebMTGetRecentPostsRec, TJebMTGetRecentPostsResultRec&) {
    UnsupportedOperation();
}
void TVeyBlogApi::MTStub3(TJebMTNewPostRec, TJebMTNewPostResultRec&) {
    UnsupportedOperation();
}
void TVeyBlogApi::MTStub4(TJebMTEditPostRec, TJebMTEditPostResultRec&) {
    UnsupportedOperation();
}
void TVeyBlogApi::MTStub5(TJebMTDeletePostRec, TJebMTDeletePostResultRec&) {
    UnsupportedOperation();
}
void TVeyBlogApi::MTStub6(TJebMTGetPostRec, TJebMTGetPostResultRec&) {
    UnsupportedOperation();
}
void TVeyBlogApi::MTStub7(TJebMTNewMediaObjectRec, TJebMTNewMediaObjectResultRec&) {
    UnsupportedOperation();
}
void TVeyBlogApi::MTStub8(TJebMTGetCategoriesRec, TJebMTGetCategoriesResultRec&) {
    UnsupportedOperation();
}
