/*
 * Keeps a small blog in memory and serves it over HTTP, so that a publishing client can be tested
 * without a real service. The constructor registers either the AtomPub or the GData routes, and
 * both share the collection routes; each new entry then adds routes for its own path. Requests
 * handled by a function pass through Guard, which checks the Authorization line and sets the
 * delay, and the answer inside it takes the lock, changes or reads the maps and builds the XML.
 * Tests may fill and inspect the same data from their own thread while requests are running. The
 * mutex is not recursive, so the XML builders leave locking to their callers.
 */
#pragma once

// An AtomPub server of our own after RFC 5023, on TTestHttpServer: a service
// document with entry and media collections, a category document, entries
// created (201 with Location), read, replaced and deleted (also through
// X-HTTP-Method-Override), media posted with a Slug and answered by a media
// link entry. Every request must carry the expected Authorization line.
//
// The GData flavour serves the same entries on Blogger's paths: the blog
// list, a posts feed and the comment feeds, which answer 304 to an
// If-Modified-Since that is not older than their last change.

#include "TestHttpServer.h"

#include <atomic>
#include <cctype>
#include <ctime>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

// The registered handlers capture this, so the object must stay where it was built; its mutex and
// atomics already rule out copying and moving.
class TFakeAtomPubServer {
public:
    // published and updated are ISO 8601 strings kept as text and written to the XML unchanged.
    struct TEntry {
        int id = 0;
        std::string title, content, published, updated;
        std::vector<std::pair<std::string, std::string>> categories;  // term, scheme
        bool draft = false;
    };
    // A comment has a single date, updated, which also serves as its published date in the feed.
    // postId is the entry id as text.
    struct TComment {
        std::string id, postId, author, content, updated;
    };

    static constexpr const char* kBlog = "B1";

    TFakeAtomPubServer(bool gdata, std::string auth, const TTestTls* tls = nullptr)
        : server_(tls), gdata_(gdata), auth_(std::move(auth)) {
        // Routes are added in the body, when all the members their handlers use have been
        // initialised.
        if (gdata_)
            RouteGData();
        else
            RouteAtomPub();
    }

    [[nodiscard]] TTestHttpServer& Server() { return server_; }
    [[nodiscard]] const TTestHttpServer& Server() const { return server_; }
    [[nodiscard]] std::string Url(const std::string& path) const { return server_.Url(path); }
    // The base of all entry paths: "/entries", or "/feeds/B1/posts/default" for GData.
    [[nodiscard]] std::string CollectionPath() const {
        return gdata_ ? std::string("/feeds/") + kBlog + "/posts/default" : "/entries";
    }
    // Counts the requests that Guard turned down with 401.
    [[nodiscard]] int Unauthorised() const { return unauthorised_; }
    // Returns a snapshot copied under the lock, in ascending id order, so a test can inspect it
    // while requests go on.
    [[nodiscard]] std::vector<TEntry> Entries() const {
        std::lock_guard guard(lock_);
        std::vector<TEntry> all;
        for (const auto& [id, entry] : entries_)
            all.push_back(entry);
        return all;
    }
    // A reply held back this long (for a cancel in the middle of a request).
    void SetDelay(int ms) { delayMs_ = ms; }
    // The comment feeds change at this instant (RFC 1123 in UTC); 304 for a
    // request dated at or after it.
    void SetCommentsChanged(std::time_t when) { commentsChanged_ = when; }

    // Used by tests and by the POST handler, neither of which may hold lock_ when calling. An id
    // set by the caller is overwritten, and missing dates get fixed values, so results do not
    // depend on the clock.
    int AddEntry(TEntry entry) {
        std::lock_guard guard(lock_);
        entry.id = ++lastId_;
        if (entry.published.empty())
            entry.published = "2009-03-04T10:00:00Z";
        // Runs after the published default, so an entry without dates gets the same instant in
        // both.
        if (entry.updated.empty())
            entry.updated = entry.published;
        entries_[entry.id] = entry;
        // Runs with lock_ held, which works because RouteEntry only registers handlers; they take
        // the lock later, when a request arrives.
        RouteEntry(entry.id);
        return entry.id;
    }
    void AddComment(TComment comment) {
        std::lock_guard guard(lock_);
        // Comments are never removed, so size plus one is unique: the first gets "1", the second
        // "2".
        comment.id = std::to_string(comments_.size() + 1);
        comments_.push_back(comment);
    }
    // With id 3 this is "/entries/3", or "/feeds/B1/posts/default/3" for GData.
    [[nodiscard]] std::string EntryPath(int id) const {
        return CollectionPath() + "/" + std::to_string(id);
    }

    // Goes over the source once, so the ampersands it adds are not escaped again, while an entity
    // already in the text is escaped and reaches the reader literally. Apostrophes stay as they
    // are, since the attributes built here use double quotes.
    static std::string Escape(const std::string& text) {
        std::string out;
        for (const char c : text) {
            switch (c) {
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '&':
                    out += "&amp;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                default:
                    out += c;
            }
        }
        return out;
    }

private:
    using TReply = TTestReply;

    // The whole header value must match exactly, scheme word included.
    bool Authorised(const TTestRequest& r) {
        if (r.Header("authorization") == auth_)
            return true;
        ++unauthorised_;
        return false;
    }
    // Takes no lock itself, because each answer locks on its own.
    TReply Guard(const TTestRequest& r, const std::function<TReply()>& answer) {
        if (!Authorised(r))
            return TReply::Of(401, "no", "text/plain");
        TReply reply = answer();
        // Set after the answer has run, so the change is already stored while the reply is held
        // back: a client that cancels a delayed POST may still find its entry created. Replies
        // with 401 are not delayed.
        reply.delayMs = delayMs_;
        return reply;
    }
    static TReply Atom(int status, const std::string& body, const char* type = "entry") {
        return TReply::Of(status, body, std::string("application/atom+xml;type=") + type);
    }

    // Takes no lock; callers passing an entry of entries_ must hold lock_. The edit link is the
    // path that RouteEntry serves, so a client can use it directly for reading, replacing and
    // deleting.
    std::string EntryXml(const TEntry& e) const {
        std::ostringstream out;
        out << "<entry xmlns=\"http://www.w3.org/2005/Atom\" "
               "xmlns:app=\"http://www.w3.org/2007/app\">"
            << "<id>urn:fake:" << e.id << "</id><title type=\"text\">" << Escape(e.title)
            << "</title><published>" << e.published << "</published><updated>" << e.updated
            << "</updated><author><name>Fake Author</name></author>"
            << "<content type=\"html\">" << Escape(e.content) << "</content>";
        for (const auto& [term, scheme] : e.categories)
            out << "<category term=\"" << Escape(term) << "\" scheme=\"" << Escape(scheme)
                << "\"/>";
        out << "<link rel=\"edit\" href=\"" << Url(EntryPath(e.id)) << "\"/>"
            << "<link rel=\"alternate\" href=\"" << Url("/posts/" + std::to_string(e.id) + ".html")
            << "\"/>";
        // The control element is written for drafts only; its absence means published.
        if (e.draft)
            out << "<app:control><app:draft>yes</app:draft></app:control>";
        out << "</entry>";
        return out.str();
    }

    // The entry of a request body; draft only through the RFC 5023 namespace.
    static bool ReadEntry(const std::string& body, TEntry& e) {
        pugi::xml_document doc;
        // Malformed XML ends here with e untouched.
        if (!doc.load_buffer(body.data(), body.size()))
            return false;
        const pugi::xml_node root = doc.document_element();
        // The name is compared as written, so a prefixed root such as "atom:entry" is refused.
        if (std::string(root.name()) != "entry")
            return false;
        // A missing title or content becomes empty, while published below changes only if the body
        // has it. On a PUT the stored date thus survives.
        e.title = root.child("title").text().get();
        e.content = root.child("content").text().get();
        if (const pugi::xml_node p = root.child("published"))
            e.published = p.text().get();
        e.categories.clear();
        for (const pugi::xml_node c : root.children("category"))
            e.categories.emplace_back(c.attribute("term").value(), c.attribute("scheme").value());
        // Title, content, categories and draft state come from the body alone, so leaving out the
        // control element publishes a stored draft.
        e.draft = false;
        for (const pugi::xml_node child : root.children()) {
            const std::string name = child.name();
            const auto colon = name.find(':');
            // "app:control" splits into prefix "app" and local name "control", and "xmlns:app" is
            // then looked up on the root. Without a prefix the root's default namespace counts. An
            // undeclared prefix gives an empty value and the element is skipped.
            const std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon);
            const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
            if (local != "control")
                continue;
            const std::string ns = (prefix.empty() ? root.attribute("xmlns")
                                                   : root.attribute(("xmlns:" + prefix).c_str()))
                                       .value();
            if (ns != "http://www.w3.org/2007/app")
                continue;
            for (const pugi::xml_node d : child.children())
                if (std::string(d.name()).ends_with("draft") &&
                    std::string(d.text().get()) == "yes")
                    e.draft = true;
        }
        return true;
    }

    std::string FeedXml(const std::string& query) const {
        // The value -1 means no limit, because the counter n below starts at 0 and never equals
        // it.
        int limit = -1;
        if (const auto at = query.find("max-results="); at != std::string::npos)
            limit = std::stoi(query.substr(at + 12));
        std::ostringstream out;
        out << "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Fake</title>"
            << "<link rel=\"alternate\" href=\"" << Url("/") << "\"/>";
        int n = 0;
        // Goes from the highest id down, newest entry first: with ids 1 to 5 and a limit of 2 the
        // feed holds 5 and 4. The caller holds lock_.
        for (auto it = entries_.rbegin(); it != entries_.rend() && n != limit; ++it, ++n)
            out << EntryXml(it->second);
        out << "</feed>";
        return out.str();
    }

    // Routes stay registered after a delete, so the handlers capture the id and look the entry up
    // on each request, answering 404 once it is gone.
    void RouteEntry(int id) {
        const std::string path = EntryPath(id);
        server_.On("GET", path, [this, id](const TTestRequest& r) {
            return Guard(r, [&] {
                std::lock_guard guard(lock_);
                const auto it = entries_.find(id);
                return it == entries_.end() ? TReply::Of(404, "gone")
                                            : Atom(200, EntryXml(it->second));
            });
        });
        const auto replace = [this, id](const TTestRequest& r) {
            std::lock_guard guard(lock_);
            const auto it = entries_.find(id);
            if (it == entries_.end())
                return TReply::Of(404, "gone");
            // Works on a copy of the stored entry: what the body does not carry is kept, and a
            // body that cannot be read leaves the stored entry as it was.
            TEntry e = it->second;
            if (!ReadEntry(r.body, e))
                return TReply::Of(400, "bad entry");
            e.id = id;
            // A fixed instant one day after the default of AddEntry, so a replaced entry shows a
            // changed date.
            e.updated = "2009-03-05T10:00:00Z";
            it->second = e;
            return Atom(200, EntryXml(e));
        };
        // erase returns the number of entries removed, so a second delete of the same id answers
        // 404.
        const auto remove = [this, id] {
            std::lock_guard guard(lock_);
            return entries_.erase(id) ? TReply::Of(200, "") : TReply::Of(404, "gone");
        };
        // replace and remove are captured by value because they are locals of RouteEntry, which
        // has returned by the time a request comes.
        server_.On("PUT", path, [this, replace](const TTestRequest& r) {
            return Guard(r, [&] { return replace(r); });
        });
        server_.On("DELETE", path, [this, remove](const TTestRequest& r) {
            return Guard(r, [&] { return remove(); });
        });
        server_.On("POST", path, [this, replace, remove](const TTestRequest& r) {
            return Guard(r, [&] {
                // The override value is compared exactly, in upper case; a POST without one of the
                // two methods gets 405.
                const std::string method = r.Header("x-http-method-override");
                if (method == "PUT")
                    return replace(r);
                if (method == "DELETE")
                    return remove();
                return TReply::Of(405, "no");
            });
        });
    }

    void RouteCollection() {
        server_.On("GET", CollectionPath(), [this](const TTestRequest& r) {
            return Guard(r, [&] {
                std::lock_guard guard(lock_);
                return Atom(200, FeedXml(r.query), "feed");
            });
        });
        server_.On("POST", CollectionPath(), [this](const TTestRequest& r) {
            return Guard(r, [&] {
                TEntry e;
                if (!ReadEntry(r.body, e))
                    return TReply::Of(400, "bad entry");
                // AddEntry takes lock_ itself, so the guard may come only after it; the other way
                // round this thread would deadlock. The entry's routes exist once it returns, so a
                // client can follow Location at once.
                const int id = AddEntry(e);
                std::lock_guard guard(lock_);
                TReply reply = Atom(201, EntryXml(entries_[id]));
                reply.headers.emplace_back("Location", Url(EntryPath(id)));
                return reply;
            });
        });
    }

    // The service document lists four collections in two workspaces, but handlers exist here only
    // for "/entries" and "/media". "/side" and "/png" are there to be read from the document;
    // requests to them get the server's 404.
    void RouteAtomPub() {
        RouteCollection();
        server_.On("GET", "/service", [this](const TTestRequest& r) {
            return Guard(r, [&] {
                const std::string body =
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                    "<service xmlns=\"http://www.w3.org/2007/app\" "
                    "xmlns:atom=\"http://www.w3.org/2005/Atom\">"
                    "<workspace><atom:title>Main Site</atom:title>"
                    "<collection href=\"" +
                    Url("/entries") +
                    "\"><atom:title>My Blog Entries</atom:title>"
                    "<accept>application/atom+xml;type=entry</accept>"
                    "<categories href=\"" +
                    Url("/cats") +
                    "\"/></collection>"
                    "<collection href=\"" +
                    Url("/media") +
                    "\"><atom:title>Pictures</atom:title>"
                    "<accept>image/*</accept></collection></workspace>"
                    "<workspace><atom:title>Sidebar Blog</atom:title>"
                    "<collection href=\"" +
                    Url("/side") +
                    "\"><atom:title>Remaindered Links</atom:title>"
                    "<accept>application/atom+xml;type=entry</accept></collection>"
                    "<collection href=\"" +
                    Url("/png") +
                    "\"><atom:title>PNG only</atom:title>"
                    "<accept>image/png</accept></collection></workspace></service>";
                return TReply::Of(200, body, "application/atomsvc+xml");
            });
        });
        // The terms have no scheme of their own and take the one on the outer element.
        server_.On("GET", "/cats", [this](const TTestRequest& r) {
            return Guard(r, [] {
                return TReply::Of(
                    200,
                    "<app:categories xmlns:app=\"http://www.w3.org/2007/app\" "
                    "xmlns:atom=\"http://www.w3.org/2005/Atom\" fixed=\"yes\" "
                    "scheme=\"http://example.com/cats/big3\">"
                    "<atom:category term=\"animal\"/><atom:category term=\"vegetable\"/>"
                    "<atom:category term=\"mineral\"/></app:categories>",
                    "application/atomcat+xml");
            });
        });
        server_.On("POST", "/media", [this](const TTestRequest& r) {
            return Guard(r, [&] {
                const std::string type = r.Header("content-type");
                // rfind with position 0 tests the prefix only: "image/png" passes, "text/plain"
                // gets 415.
                if (type.rfind("image/", 0) != 0)
                    return TReply::Of(415, "not an image");
                std::lock_guard guard(lock_);
                std::string slug;
                // Makes the Slug fit for a path: "my photo.png" becomes "my_photo.png", and the
                // first upload is served at "/media/1-my_photo.png". The cast is needed because
                // isalnum is undefined for negative char values.
                for (const char c : r.Header("slug"))
                    slug += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '_';
                // The running number keeps two uploads with the same Slug apart.
                const std::string name = "/media/" + std::to_string(++lastMedia_) + "-" + slug;
                // The uploaded bytes live in this fixed reply, not in a member. It does not pass
                // through Guard, so a GET of the picture needs no Authorization line and is not
                // delayed.
                server_.On("GET", name, TReply::Of(200, r.body, type));
                TReply reply = Atom(201, "<entry xmlns=\"http://www.w3.org/2005/Atom\"><title>" +
                                             Escape(r.Header("slug")) +
                                             "</title><id>urn:fake:media</id>"
                                             "<updated>2009-03-04T10:00:00Z</updated><summary/>"
                                             "<content type=\"" +
                                             type + "\" src=\"" + Url(name) +
                                             "\"/>"
                                             "<link rel=\"edit-media\" href=\"" +
                                             Url(name) + "\"/></entry>");
                reply.headers.emplace_back("Location", Url(name));
                return reply;
            });
        });
    }

    std::string CommentXml(const TComment& c) const {
        // The same address as the post's edit link. It goes into the related link, which ties a
        // comment to its post in the feed of the whole blog.
        const std::string post = Url(std::string("/feeds/") + kBlog + "/posts/default/" + c.postId);
        return "<entry><id>urn:fake:comment:" + c.id + "</id><published>" + c.updated +
               "</published><updated>" + c.updated +
               "</updated><title type=\"text\">Re</title>"
               "<content type=\"html\">" +
               Escape(c.content) + "</content><author><name>" + Escape(c.author) +
               "</name></author><link rel=\"edit\" href=\"" +
               Url(std::string("/feeds/") + kBlog + "/" + c.postId + "/comments/default/" + c.id) +
               "\"/><link rel=\"alternate\" href=\"" +
               Url("/posts/" + c.postId + ".html#c" + c.id) + "\"/><link rel=\"related\" href=\"" +
               post + "\"/></entry>";
    }

    // An empty postId selects the comments of all posts.
    TReply CommentsFeed(const TTestRequest& r, const std::string& postId) {
        // A change time of 0 means none was set, and the full feed is then sent whatever the
        // request says.
        if (!r.Header("if-modified-since").empty() && commentsChanged_ != 0) {
            std::tm tm{};
            // strptime leaves the zone at the end unread and timegm takes the fields as UTC. With
            // a change at 12:00:00, "Wed, 04 Mar 2009 12:00:00 GMT" gets 304 and 11:59:59 gets the
            // feed. A date that cannot be parsed also gets the feed.
            if (strptime(r.Header("if-modified-since").c_str(), "%a, %d %b %Y %H:%M:%S", &tm) &&
                timegm(&tm) >= commentsChanged_)
                return TReply::Of(304, "");
        }
        std::lock_guard guard(lock_);
        std::string body =
            "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Comments</title>"
            "<link rel=\"alternate\" href=\"" +
            Url("/") + "\"/>";
        for (const TComment& c : comments_)
            if (postId.empty() || c.postId == postId)
                body += CommentXml(c);
        return Atom(200, body + "</feed>", "feed");
    }

    void RouteGData() {
        RouteCollection();
        // The link with the "#post" relation tells the client where the posts collection is, so it
        // need not know the path beforehand.
        server_.On("GET", "/feeds/default/blogs", [this](const TTestRequest& r) {
            return Guard(r, [&] {
                return Atom(200,
                            "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Blogs</title>"
                            "<entry><title type=\"text\">Fake &amp; Blog</title>"
                            "<summary>About it</summary><author><name>Ann</name></author>"
                            "<category term=\"news\"/><link rel=\"alternate\" href=\"" +
                                Url("/") +
                                "\"/><link rel=\"http://schemas.google.com/g/2005#post\" href=\"" +
                                Url(CollectionPath()) + "\"/></entry></feed>",
                            "feed");
            });
        });
        server_.On("GET", std::string("/feeds/") + kBlog + "/comments/default",
                   [this](const TTestRequest& r) {
                       return Guard(r, [&] { return CommentsFeed(r, ""); });
                   });
        // Ids count from 1, so these are the feeds of the first three entries, registered whether
        // or not the entries exist. A comment on a later post appears only in the feed of the
        // whole blog.
        for (int post = 1; post <= 3; ++post) {
            const std::string id = std::to_string(post);
            server_.On("GET", std::string("/feeds/") + kBlog + "/" + id + "/comments/default",
                       [this, id](const TTestRequest& r) {
                           return Guard(r, [&] { return CommentsFeed(r, id); });
                       });
        }
    }

    TTestHttpServer server_;
    bool gdata_ = false;
    std::string auth_;
    // Guards entries_, comments_, lastId_ and lastMedia_; mutable so that the const Entries() can
    // lock it.
    mutable std::mutex lock_;
    std::map<int, TEntry> entries_;
    std::vector<TComment> comments_;
    // Only ever raised, so the id of a deleted entry is not given out again.
    int lastId_ = 0;
    int lastMedia_ = 0;
    // The three atomics are read and written without lock_, so a test can change the delay or the
    // comment date while handlers run.
    std::atomic<int> unauthorised_{0};
    std::atomic<int> delayMs_{0};
    std::atomic<std::time_t> commentsChanged_{0};
};
