/*
 * Turns HTML into a flat list of pieces (tags, texts, comments), each tied to its byte range in a
 * UTF-8 copy of the page, and rewrites the page by replacing such ranges. TPageBounds first scans
 * the markup and refuses a page whose tree would grow too deep or too costly. Then gumbo parses
 * it, taking its memory from an arena, and TPieceCollector walks the tree; sorting and dropping
 * overlaps restores source order. Load settles the encoding before that, while LoadText starts
 * from decoded text. THtmlWriter gathers edits as byte ranges and applies them in one pass.
 */
#include "HtmlTokenizer.h"

#include "CodePage.h"
#include "PlatformLog.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ------------------------------------------------------------ page bounds

bool IsNameChar(char c) {
    // The cast matters: isspace is undefined for negative values other than EOF, and bytes above
    // 127 are negative where char is signed.
    return c != '\0' && c != '>' && c != '/' && !std::isspace(static_cast<unsigned char>(c));
}

bool IsTagStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The comparison is exact, so names must already be lower case, as ReadName makes them.
bool IsIn(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsVoidName(std::string_view name) {
    // These never enter open_, since no end tag would take them off again.
    return IsIn(name, {"area",   "base",  "br",       "col",     "embed",  "hr",      "img",
                       "input",  "link",  "meta",     "param",   "source", "track",   "wbr",
                       "keygen", "frame", "basefont", "bgsound", "image",  "menuitem"});
}

// Elements whose content the tokenizer reads as text up to their end tag.
bool IsRawTextName(std::string_view name) {
    // StartTag skips from such a tag to its end tag, so a '<' inside a script is not taken for an
    // element.
    return IsIn(name,
                {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"});
}

bool IsFormattingName(std::string_view name) {
    // These can outlive the block they were opened in: their entries stay in formatting_, and
    // Reopen rebuilds them after the block has closed.
    return IsIn(name, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike",
                       "strong", "tt", "u"});
}

bool IsHeading(std::string_view name) {
    // Exactly h1 to h6; hr and h7 fail.
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Where a search for an open element stops ("in scope").
bool IsScopeMarker(std::string_view name) {
    // A p start tag inside a table cell meets td here first, so it leaves a paragraph outside the
    // table open.
    return IsIn(name, {"applet", "caption", "html", "table", "td", "th", "marquee", "object",
                       "template", "svg", "math"});
}

// The same inside tables, where rows and cells end each other.
bool IsTableScopeMarker(std::string_view name) {
    // td and tr are absent, so a new tr can look past an open td to the tr before it.
    return IsIn(name, {"html", "table", "template"});
}

// List items end each other up to the nearest list.
bool IsListScopeMarker(std::string_view name) {
    // With ul, li, ul open, a new li meets the inner ul first and leaves the outer li open.
    return IsScopeMarker(name) || IsIn(name, {"ol", "ul", "dl"});
}

bool IsListItem(std::string_view name) {
    return IsIn(name, {"li", "dd", "dt"});
}

bool IsTablePart(std::string_view name) {
    return IsIn(name,
                {"table", "caption", "colgroup", "thead", "tbody", "tfoot", "tr", "td", "th"});
}

// HTML elements that end svg or math content when they start inside it.
bool LeavesForeignContent(std::string_view name) {
    return IsHeading(name) ||
           IsIn(name, {"b",   "big",   "blockquote", "body",  "br",    "center", "code",   "dd",
                       "div", "dl",    "dt",         "em",    "embed", "head",   "hr",     "i",
                       "img", "li",    "listing",    "menu",  "meta",  "nobr",   "ol",     "p",
                       "pre", "ruby",  "s",          "small", "span",  "strong", "strike", "sub",
                       "sup", "table", "tt",         "u",     "ul",    "var"});
}

// Elements that open a new level of the parser's list of active
// formatting elements; their end clears what was opened inside.
bool IsFormattingMarker(std::string_view name) {
    // Push adds a marker entry for these and Erase clears back to it, so a b left open in one cell
    // is not rebuilt in the next.
    return IsIn(name, {"td", "th", "caption", "applet", "marquee", "object", "template"});
}

// Start tags that end an open paragraph.
bool ClosesParagraph(std::string_view name) {
    return IsIn(
        name,
        {"address", "article", "aside",    "blockquote", "center", "details", "dialog",  "dir",
         "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",  "hgroup",
         "main",    "menu",    "nav",      "ol",         "p",      "section", "summary", "ul",
         "h1",      "h2",      "h3",       "h4",         "h5",     "h6",      "pre",     "listing",
         "form",    "table",   "li",       "dd",         "dt"});
}

// Start tags that end an open element of their own name (an unclosed
// list item, cell or row followed by the next one).
bool ClosesItsOwn(std::string_view name) {
    // Without these pops, a long list written without end tags would gain one level with each item
    // and run into the nesting limit.
    return IsIn(name, {"li",    "dd",    "dt", "option", "optgroup", "tr",   "td", "th", "thead",
                       "tbody", "tfoot", "a",  "nobr",   "button",   "form", "rb", "rt", "rp",
                       "rtc",   "h1",    "h2", "h3",     "h4",       "h5",   "h6"});
}

// Start tags before which the parser reopens the formatting elements that a
// closed block took along (most inline and unknown tags).
bool ReopensFormatting(std::string_view name) {
    // A p or div start tag rebuilds nothing by itself; the text or inline tag that follows it
    // does.
    return !ClosesParagraph(name) && !IsTablePart(name) &&
           !IsIn(name, {"html",      "head",     "body",     "frameset", "frame",   "col",
                        "colgroup",  "base",     "link",     "meta",     "script",  "style",
                        "title",     "hr",       "textarea", "iframe",   "noembed", "noframes",
                        "plaintext", "template", "basefont", "bgsound"});
}

// A cheap pass over the markup that follows the parser's open elements
// closely enough to bound them: an unclosed paragraph or list item does not
// count as nesting, a deep chain of elements does.
class TPageBounds {
public:
    // Keeps a pointer into markup and no copy, so the array must outlive this object.
    explicit TPageBounds(const QByteArray& markup)
        : text_(markup.constData()), size_(static_cast<size_t>(markup.size())) {}

    // Next always returns a later position, so the loop ends. The state builds up during the scan,
    // so an object serves for one call only.
    QString Refusal() {
        for (size_t at = 0; at < size_;) {
            at = Next(at);
            if (!refusal_.isEmpty())
                return refusal_;
        }
        return {};
    }

private:
    // The id tells elements of one name apart: a formatting entry keeps referring to its own b
    // while another b is open.
    struct TOpen {
        std::string Name;
        uint32_t Id;
    };
    // The parser's list of active formatting elements, in short: the
    // entries since the last marker, each naming its element by id.
    struct TFormatting {
        std::string Key;  // name and attributes as written
        uint32_t Id;
        bool Marker;
    };

    // One token from at; returns where the next begins.
    size_t Next(size_t at) {
        // The text before a tag is handled first, because it can reopen elements and so change the
        // stack that the tag then acts on, or set refusal_.
        const size_t lt = Find('<', at);
        if (lt > at)
            Text(at, lt);
        // lt equals size_ when no '<' is left, and a '<' as the last byte has nothing after it to
        // classify; both end the scan.
        if (lt + 1 >= size_ || !refusal_.isEmpty())
            return size_;
        const char c = text_[lt + 1];
        if (c == '!' || c == '?')
            return SkipDeclaration(lt);
        if (c == '/' && lt + 2 < size_ && IsTagStart(text_[lt + 2]))
            return EndTag(lt + 2);
        if (IsTagStart(c))
            return StartTag(lt + 1);
        // A '<' that starts no tag is stepped over alone, so in "a < b" the scan goes on at the
        // blank behind it.
        return lt + 1;
    }

    // Not found is reported as size_, not as an error value, so callers can use the result
    // directly as an end position. FindText and FindCaseless keep the same convention.
    size_t Find(char c, size_t from) const {
        const void* hit = from < size_ ? std::memchr(text_ + from, c, size_ - from) : nullptr;
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text_) : size_;
    }

    size_t FindText(std::string_view what, size_t from) const {
        const std::string_view all(text_, size_);
        const size_t hit = all.find(what, from);
        return hit == std::string_view::npos ? size_ : hit;
    }

    // A comment has to run to its "-->", since it may hold '>' and whole tags. Other declarations
    // end at the first '>'. One that never ends takes the rest of the page.
    size_t SkipDeclaration(size_t lt) const {
        if (std::string_view(text_ + lt, std::min<size_t>(4, size_ - lt)) == "<!--") {
            const size_t end = FindText("-->", lt + 4);
            return end == size_ ? size_ : end + 3;
        }
        const size_t end = Find('>', lt);
        return end == size_ ? size_ : end + 1;
    }

    // Moves at past the name, so the caller goes on with the attributes from there.
    std::string ReadName(size_t& at) const {
        std::string name;
        while (at < size_ && IsNameChar(text_[at])) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(text_[at])));
            ++at;
        }
        return name;
    }

    void SkipSpace(size_t& at) const {
        while (at < size_ && (std::isspace(static_cast<unsigned char>(text_[at])) != 0))
            ++at;
    }

    // Attributes up to the tag's end; counts them.
    size_t ReadAttributes(size_t at, int& count, bool& selfClosed) const {
        // Adds to count without resetting it. For the rest of a tag written as a=1 b/> the count
        // rises by 2, and selfClosed ends true because the slash stands directly before the '>'.
        selfClosed = false;
        while (at < size_) {
            SkipSpace(at);
            if (at >= size_)
                break;
            if (text_[at] == '>')
                return at + 1;
            if (text_[at] == '/') {
                selfClosed = at + 1 < size_ && text_[at + 1] == '>';
                ++at;
                continue;
            }
            ++count;
            ++at;  // the first character may be anything, '=' too
            while (at < size_ && IsNameChar(text_[at]) && text_[at] != '=')
                ++at;
            SkipSpace(at);
            if (at >= size_ || text_[at] != '=')
                continue;
            ++at;
            SkipSpace(at);
            // A quoted value may hold '>' without ending the tag. A quote that never closes takes
            // the rest of the page.
            if (at < size_ && (text_[at] == '"' || text_[at] == '\'')) {
                const size_t close = Find(text_[at], at + 1);
                at = close == size_ ? size_ : close + 1;
            } else {
                // A slash belongs to an unquoted value, so href=x/> leaves selfClosed false.
                while (at < size_ && text_[at] != '>' &&
                       std::isspace(static_cast<unsigned char>(text_[at])) == 0)
                    ++at;
            }
        }
        return size_;
    }

    // Follows the parser's order: settle svg and math content, reopen formatting, close what the
    // tag implies is closed, then open the element. Returns where the scan goes on, which is size_
    // once refusal_ is set.
    size_t StartTag(size_t at) {
        const std::string name = ReadName(at);
        const size_t attributesFrom = at;
        int count = 0;
        bool selfClosed = false;
        at = ReadAttributes(at, count, selfClosed);
        // A repeated html or body tag adds its attributes to the first one.
        int& attributes = name == "html"   ? htmlAttributes_
                          : name == "body" ? bodyAttributes_
                                           : count;
        // For html and body the reference is a running total, so body tags with 3 and 4 attributes
        // bring bodyAttributes_ to 7. For other names it is count itself, which must not be added
        // twice.
        if (&attributes != &count)
            attributes += count;
        if (attributes > kHtmlMostAttributes) {
            refusal_ = QStringLiteral(
                           "The page is too large to read: an element has more than "
                           "%1 attributes.")
                           .arg(kHtmlMostAttributes);
            return size_;
        }
        // foreign_ counts svg and math levels, and a tag from LeavesForeignContent drops it to 0
        // from any depth. While it is above 0, the formatting and raw text rules below are off.
        if (name == "svg" || name == "math")
            ++foreign_;
        else if (foreign_ > 0 && LeavesForeignContent(name))
            foreign_ = 0;
        // Only inside svg and math does a trailing slash close an element; an HTML div written
        // that way falls through and is pushed like any other.
        if (foreign_ > 0 && selfClosed)
            return at;
        // Comes before the void test because an img or br also brings the formatting back, and
        // before Push so that the rebuilt elements enclose the new one.
        if (foreign_ == 0 && ReopensFormatting(name) && !Reopen())
            return size_;
        if (IsVoidName(name))
            return at;
        // A second html, head or body tag adds to the first.
        if (IsIn(name, {"html", "head", "body"}) && IsOpen(name))
            return at;
        // With li and p open, a new li pops both here, and the search for p below then stops at
        // the list or goes on outwards to its boundary.
        if (ClosesItsOwn(name))
            PopThrough(name, IsHeading(name));
        if (ClosesParagraph(name))
            PopThrough("p", false);
        if (!Push(name))
            return size_;
        if (IsFormattingName(name) && foreign_ == 0 &&
            !AddFormatting(name + std::string(text_ + attributesFrom, at - attributesFrom)))
            return size_;
        // The element holds only text, so it comes off the stack at once and the scan resumes
        // behind the name in its end tag: for script, a match at 100 gives 108. With no end tag,
        // the rest of the page is its content.
        if (foreign_ == 0 && IsRawTextName(name)) {
            Truncate(open_.size() - 1);
            const size_t end = FindCaseless("</" + name, at);
            return end == size_ ? size_ : end + name.size() + 2;
        }
        // Nothing ends plaintext, so whatever follows it is text and opens no element.
        if (foreign_ == 0 && name == "plaintext")
            return size_;
        return at;
    }

    // Tries three ways in turn: take a listed formatting element off, remove a misnested one by
    // itself, or pop through the nearest match. Anything between the name and the '>' is ignored.
    size_t EndTag(size_t at) {
        const std::string name = ReadName(at);
        const size_t end = Find('>', at);
        if (name == "svg" || name == "math")
            foreign_ = std::max(0, foreign_ - 1);
        if (IsFormattingName(name) && foreign_ == 0 && EndFormatting(name))
            return end == size_ ? size_ : end + 1;
        if (IsFormattingName(name) && !open_.empty() && open_.back().Name != name) {
            // Misnested formatting: the parser moves what is inside; the
            // element itself goes.
            const auto it = std::find_if(open_.rbegin(), open_.rend(),
                                         [&name](const TOpen& e) { return e.Name == name; });
            // The base() of a reverse iterator refers to the element after the one it shows, hence
            // the std::next to erase the match itself.
            if (it != open_.rend())
                Erase(std::next(it).base());
        } else {
            PopThrough(name, IsHeading(name));
        }
        return end == size_ ? size_ : end + 1;
    }

    // Text in the body makes the parser reopen the formatting elements a
    // closed block took along; blanks between table parts do not.
    void Text(size_t from, size_t to) {
        // With nothing listed there is nothing to rebuild, so the text need not be scanned for
        // blanks.
        if (foreign_ > 0 || formatting_.empty())
            return;
        const bool blank = std::all_of(text_ + from, text_ + to, [](char c) {
            return std::isspace(static_cast<unsigned char>(c)) != 0;
        });
        if (blank && !open_.empty() && IsTablePart(open_.back().Name) &&
            !IsIn(open_.back().Name, {"td", "th", "caption"}))
            return;
        (void)Reopen();
    }

    [[nodiscard]] bool IsOpen(std::string_view name) const {
        return std::any_of(open_.begin(), open_.end(),
                           [name](const TOpen& e) { return e.Name == name; });
    }

    // isOpen_ grows in step with nextId_, so an id stays a valid index even after its element has
    // closed. The limit is tested after adding: exactly kHtmlDeepestNesting open elements pass,
    // and one more sets refusal_ and returns false, at which callers must stop.
    bool Push(const std::string& name) {
        const uint32_t id = nextId_++;
        open_.push_back({name, id});
        isOpen_.push_back(true);
        if (IsFormattingMarker(name))
            formatting_.push_back({std::string(), id, true});
        if (static_cast<int>(open_.size()) > kHtmlDeepestNesting) {
            refusal_ = QStringLiteral(
                           "The page is nested too deeply to read (more than %1 open elements).")
                           .arg(kHtmlDeepestNesting);
            return false;
        }
        return true;
    }

    // Closes the open elements from index i up.
    void Truncate(size_t i) {
        // Goes from the innermost element outwards, because Erase clears formatting entries back
        // to the last marker, and that is the element's own marker only when everything inside it
        // has gone already.
        while (open_.size() > i)
            Erase(std::prev(open_.end()));
    }

    void Erase(std::vector<TOpen>::iterator element) {
        // Only markers clear formatting_ here. The entry of a closed b or i stays listed, and
        // Reopen recognises it by this false flag.
        isOpen_[element->Id] = false;
        if (IsFormattingMarker(element->Name))
            ClearFormattingToMarker();
        open_.erase(element);
    }

    // Entries before this index belong to content outside the current cell or object and are out
    // of reach for Reopen, AddFormatting and EndFormatting. For a, marker, b, i the result is 2;
    // without a marker it is 0.
    [[nodiscard]] size_t FirstAfterMarker() const {
        for (size_t i = formatting_.size(); i-- > 0;)
            if (formatting_[i].Marker)
                return i + 1;
        return 0;
    }

    void ClearFormattingToMarker() {
        const size_t first = FirstAfterMarker();
        // The marker goes along with its entries: for a, marker, b, i first is 2, and only a is
        // left. Without a marker the whole list is emptied.
        formatting_.resize(first > 0 ? first - 1 : 0);
    }

    // The element just pushed joins the list; a fourth of the same name and
    // attributes pushes the earliest out, as the parser does.
    bool AddFormatting(std::string key) {
        const size_t first = FirstAfterMarker();
        int same = 0;
        size_t earliest = formatting_.size();
        // Running backwards leaves earliest at the lowest matching index. With three equal entries
        // listed, that one is erased before the new one is appended, so the count stays at three.
        for (size_t i = formatting_.size(); i-- > first;) {
            if (formatting_[i].Key == key) {
                ++same;
                earliest = i;
            }
        }
        if (same >= 3)
            formatting_.erase(formatting_.begin() + static_cast<std::ptrdiff_t>(earliest));
        // Takes the id from open_.back(), so this must be called directly after the Push of the
        // same element.
        formatting_.push_back({std::move(key), open_.back().Id, false});
        if (static_cast<int>(formatting_.size() - first) > kHtmlMostFormatting) {
            refusal_ = QStringLiteral(
                           "The page is nested too deeply to read (more than %1 unclosed "
                           "formatting elements).")
                           .arg(kHtmlMostFormatting);
            return false;
        }
        return true;
    }

    // The parser builds a copy of every listed element that is no longer
    // open, nested in list order; each copy costs as much as an element of
    // the page, so their number is bounded by the page's size.
    bool Reopen() {
        const size_t first = FirstAfterMarker();
        size_t from = formatting_.size();
        // Walks back to the last entry that is still open and leaves it and those before it alone.
        // If b and i were opened in a paragraph that has since closed, neither is open, so both
        // are pushed again, b first.
        while (from > first && !isOpen_[formatting_[from - 1].Id])
            --from;
        for (size_t i = from; i < formatting_.size(); ++i) {
            const std::string& key = formatting_[i].Key;
            // The name is the key up to its first delimiter, so "b class=x>" gives b. The
            // reference key survives the Push because formatting names are never markers, so
            // formatting_ does not grow here.
            if (!Push(key.substr(0, std::min(key.size(), key.find_first_of(" \t\n\f\r/>")))))
                return false;
            // The entry now refers to the copy, so the next Reopen finds it open and does not
            // build it again.
            formatting_[i].Id = open_.back().Id;
            if (++reopened_ > reopenBudget_) {
                refusal_ = QStringLiteral(
                               "The page is nested too deeply to read (its unclosed formatting "
                               "elements would be rebuilt more than %1 times).")
                               .arg(reopenBudget_);
                return false;
            }
        }
        return true;
    }

    // The end tag of a listed element takes it off the list, and out of the
    // open elements when it is still open. False when none is listed.
    bool EndFormatting(const std::string& name) {
        const size_t first = FirstAfterMarker();
        for (size_t i = formatting_.size(); i-- > first;) {
            const std::string& key = formatting_[i].Key;
            // The character behind the prefix must not continue the name: when b ends, the key of
            // a big element starts with b too but goes on with i, so it is passed over.
            if (key.compare(0, name.size(), name) != 0 ||
                (key.size() > name.size() && IsNameChar(key[name.size()])))
                continue;
            const uint32_t id = formatting_[i].Id;
            formatting_.erase(formatting_.begin() + static_cast<std::ptrdiff_t>(i));
            // The element may have closed along with its block, and then only the entry goes. If
            // it is open it is erased alone, and what was opened inside it stays in open_.
            if (isOpen_[id]) {
                const auto it = std::find_if(open_.begin(), open_.end(),
                                             [id](const TOpen& e) { return e.Id == id; });
                if (it != open_.end())
                    Erase(it);
            }
            return true;
        }
        return false;
    }

    // Closes the innermost open element of this name (any heading for a
    // heading) and what is open inside it, unless a scope boundary is nearer.
    void PopThrough(std::string_view name, bool anyHeading) {
        // The name is compared before the marker test, so an end tag for table, itself a marker,
        // still closes it. For tr with table, tr, td open, td is passed, tr matches at index 1 and
        // only table is left.
        for (size_t i = open_.size(); i-- > 0;) {
            const std::string& open = open_[i].Name;
            if (open == name || (anyHeading && IsHeading(open))) {
                Truncate(i);
                return;
            }
            // The boundary depends on the name being closed, not on the element met: td stops a
            // search for p but not one for tr.
            const bool marker = IsTablePart(name)  ? IsTableScopeMarker(open)
                                : IsListItem(name) ? IsListScopeMarker(open)
                                                   : IsScopeMarker(open);
            if (marker)
                return;
        }
    }

    // what must be lower case and start with '<', since only the page's side is folded and
    // candidates are found by that character. Once the bytes left are fewer than what needs, no
    // later match can fit.
    size_t FindCaseless(const std::string& what, size_t from) const {
        for (size_t at = Find('<', from); at < size_; at = Find('<', at + 1)) {
            if (size_ - at < what.size())
                return size_;
            bool same = true;
            for (size_t k = 0; k < what.size() && same; ++k)
                same = std::tolower(static_cast<unsigned char>(text_[at + k])) == what[k];
            if (same)
                return at;
        }
        return size_;
    }

    const char* text_;
    // Must stay declared before reopenBudget_, whose initialiser reads it; members are initialised
    // in the order of their declaration.
    size_t size_;
    std::vector<TOpen> open_;
    std::vector<bool> isOpen_;  // by element id
    uint32_t nextId_ = 0;
    std::vector<TFormatting> formatting_;
    size_t reopened_ = 0;
    // About one rebuilt element for every four bytes of markup, and a
    // floor for small pages.
    size_t reopenBudget_ = 20000 + size_ / 4;
    int foreign_ = 0;
    int htmlAttributes_ = 0;
    int bodyAttributes_ = 0;
    QString refusal_;
};

// ------------------------------------------------------------ gumbo

// Every block gumbo takes is linked here, so the whole tree goes in one
// sweep: gumbo's own clean-up recurses once per level of nesting.
struct TGumboBlock {
    TGumboBlock* prev;
    TGumboBlock* next;
};
constexpr size_t kBlockHeader = 16;  // keeps gumbo's blocks aligned as malloc's
static_assert(sizeof(TGumboBlock) <= kBlockHeader);

// A ring with head as its own sentinel, so linking and unlinking need no null tests. The blocks
// point back at head, so an arena must not be copied or moved.
struct TGumboArena {
    TGumboBlock head{&head, &head};

    ~TGumboArena() {
        for (TGumboBlock* b = head.next; b != &head;) {
            // The link is read before the block that holds it is freed.
            TGumboBlock* next = b->next;
            std::free(b);
            b = next;
        }
    }

    static void* Allocate(void* userdata, size_t size) {
        auto* arena = static_cast<TGumboArena*>(userdata);
        auto* block = static_cast<TGumboBlock*>(std::malloc(kBlockHeader + size));
        if (!block)
            std::abort();  // gumbo has no way to take a failed allocation
        block->prev = &arena->head;
        block->next = arena->head.next;
        arena->head.next->prev = block;
        arena->head.next = block;
        // gumbo gets the address behind the header: a block at 0x1000 is handed out as 0x1010, and
        // Free steps the same 16 bytes back.
        return reinterpret_cast<char*>(block) + kBlockHeader;
    }

    static void Free(void* /*userdata*/, void* ptr) {
        // Null is accepted, as free does; stepping back from it would give a meaningless block
        // address.
        if (!ptr)
            return;
        auto* block = reinterpret_cast<TGumboBlock*>(static_cast<char*>(ptr) - kBlockHeader);
        block->prev->next = block->next;
        block->next->prev = block->prev;
        std::free(block);
    }
};

// The name as written: "<P class=x>" -> "p", "</b >" -> "b". The parser's
// own idea of an element can differ (an </b> that closes a reopened <i>).
QString TagNameOf(const GumboStringPiece& original) {
    // An element the source never wrote has an original of length 0; the text is then empty, the
    // loop does not run and the name comes back empty.
    const QString text = QString::fromUtf8(original.data, static_cast<qsizetype>(original.length));
    qsizetype from = text.startsWith(QLatin1String("</")) ? 2 : 1;
    qsizetype to = from;
    // The parser's own white space only: "<img\v>" is not an img.
    while (to < text.size() && !QStringView(u"\t\n\f\r />").contains(text.at(to)))
        ++to;
    return text.mid(from, to - from).toLower();
}

bool IsEndTagText(const GumboStringPiece& original) {
    return original.length >= 2 && original.data[1] == '/';
}

class TPieceCollector {
public:
    TPieceCollector(const QByteArray& utf8, THtmlPieceList& pieces)
        : base_(utf8.constData()), pieces_(pieces) {}

    // Depth first with a stack of its own: a page may nest far deeper than
    // a thread's stack would take.
    void Walk(const GumboNode* document) {
        struct TFrame {
            const GumboNode* node;
            QString name;  // the element's, for the texts inside it
            unsigned int next = 0;
        };
        std::vector<TFrame> stack;
        stack.push_back({document, QString()});
        while (!stack.empty()) {
            TFrame& frame = stack.back();
            // The children sit in different members of a union for documents and for elements, so
            // the type has to be checked before either is read.
            const GumboVector& children = frame.node->type == GUMBO_NODE_DOCUMENT
                                              ? frame.node->v.document.children
                                              : frame.node->v.element.children;
            if (frame.next >= children.length) {
                // An end tag is added once the children run out. The pieces thus come in tree
                // order, which differs from source order where the parser moved content;
                // SortAndDeduplicate puts that right.
                if (frame.node->type != GUMBO_NODE_DOCUMENT)
                    AddEndTag(frame.node->v.element);
                stack.pop_back();
                continue;
            }
            // next moves on before a child is pushed, so the parent resumes with the following
            // child when it is on top again.
            const auto* child = static_cast<const GumboNode*>(children.data[frame.next++]);
            switch (child->type) {
                case GUMBO_NODE_DOCUMENT:
                    break;
                case GUMBO_NODE_ELEMENT:
                case GUMBO_NODE_TEMPLATE: {
                    QString name = AddStartTag(child->v.element);
                    stack.push_back({child, std::move(name)});  // frame is gone from here
                    break;
                }
                case GUMBO_NODE_TEXT:
                case GUMBO_NODE_WHITESPACE:
                case GUMBO_NODE_CDATA:
                    AddText(child->v.text, frame.name);
                    break;
                case GUMBO_NODE_COMMENT:
                    AddComment(child->v.text);
                    break;
            }
        }
    }

private:
    // The element's name for the texts inside it.
    QString AddStartTag(const GumboElement& element) {
        // Known tags give gumbo's normalized name, unknown ones the name as written, and elements
        // absent from the source, such as an implied body, an empty one. Those get no piece, but
        // Walk still visits their children.
        const QString name = element.tag == GUMBO_TAG_UNKNOWN || element.original_tag.length == 0
                                 ? TagNameOf(element.original_tag)
                                 : QString::fromLatin1(gumbo_normalized_tagname(element.tag));
        if (element.original_tag.length == 0)
            return name;
        THtmlPiece piece;
        // A stray end tag that the parser turned into an element stays an end tag.
        piece.Kind =
            IsEndTagText(element.original_tag) ? THtmlPieceKind::EndTag : THtmlPieceKind::StartTag;
        piece.TagName = TagNameOf(element.original_tag);
        piece.Text = Original(element.original_tag);
        piece.SelfClosed = piece.Text.endsWith(QLatin1String("/>"));
        for (unsigned int i = 0; i < element.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            piece.Attributes.append(
                {QString::fromUtf8(a->name).toLower(), QString::fromUtf8(a->value)});
        }
        Add(std::move(piece), element.original_tag);
        return name;
    }

    void AddEndTag(const GumboElement& element) {
        // An end tag that the page left out has no source bytes and so gives no piece.
        if (element.original_end_tag.length == 0)
            return;
        THtmlPiece piece;
        piece.Kind = THtmlPieceKind::EndTag;
        piece.TagName = TagNameOf(element.original_end_tag);
        piece.Text = Original(element.original_end_tag);
        Add(std::move(piece), element.original_end_tag);
    }

    void AddText(const GumboText& text, const QString& parentTag) {
        if (text.original_text.length == 0)
            return;
        THtmlPiece piece;
        piece.Kind =
            parentTag == QLatin1String("title") ? THtmlPieceKind::Title : THtmlPieceKind::Text;
        piece.TagName = parentTag;
        // Text is decoded while Start and Length cover the source: an ampersand written as its
        // five-byte named reference is one character here but adds 5 to Length.
        piece.Text = QString::fromUtf8(text.text);
        Add(std::move(piece), text.original_text);
    }

    void AddComment(const GumboText& text) {
        if (text.original_text.length == 0)
            return;
        THtmlPiece piece;
        piece.Kind = THtmlPieceKind::Comment;
        piece.Text = Original(text.original_text);
        Add(std::move(piece), text.original_text);
    }

    static QString Original(const GumboStringPiece& text) {
        return QString::fromUtf8(text.data, static_cast<qsizetype>(text.length));
    }

    void Add(THtmlPiece piece, const GumboStringPiece& source) {
        // The pointer leads into the buffer gumbo parsed, so base_ must be the start of that same
        // buffer; Parse passes utf8_ to both. Offsets count bytes, not QString characters.
        piece.Start = source.data - base_;
        piece.Length = static_cast<qsizetype>(source.length);
        pieces_.append(std::move(piece));
    }

    const char* base_;
    THtmlPieceList& pieces_;
};

// Pieces in source order; an element that the parser cloned (misnested
// formatting tags) points at the same source bytes and is kept once.
void SortAndDeduplicate(THtmlPieceList& pieces) {
    // The sort is stable, so among pieces with the same start the one met first in the walk is
    // kept.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const THtmlPiece& a, const THtmlPiece& b) { return a.Start < b.Start; });
    THtmlPieceList kept;
    kept.reserve(pieces.size());
    qsizetype end = 0;
    for (THtmlPiece& piece : pieces) {
        if (piece.Start < end)
            continue;
        // Keeps the list ascending and free of overlaps. If a tag at 0 with length 3 was cloned,
        // end is 3 after the first copy, and the second, starting at 0, is dropped.
        end = piece.Start + piece.Length;
        kept.append(std::move(piece));
    }
    pieces.swap(kept);
}

QByteArray MetaCharset(const GumboElement& element) {
    const auto attribute = [&element](const char* name) {
        const GumboAttribute* a = gumbo_get_attribute(&element.attributes, name);
        return a ? QByteArray(a->value).trimmed() : QByteArray();
    };
    // The charset attribute takes precedence; content is consulted only when it is empty and
    // http-equiv names content-type.
    QByteArray charset = attribute("charset");
    if (charset.isEmpty() &&
        attribute("http-equiv").compare("content-type", Qt::CaseInsensitive) == 0)
        charset = THtmlDocument::CharsetOfContentType(attribute("content"));
    return charset;
}

QByteArray FindMeta(const GumboNode* document) {
    QByteArray charset;
    // Returning true ends the walk, so the first meta in document order that names a character set
    // decides. A null document leaves the result empty.
    WalkHtmlElements(document, [&charset](const GumboNode& node) {
        if (node.v.element.tag == GUMBO_TAG_META)
            charset = MetaCharset(node.v.element);
        return !charset.isEmpty();
    });
    return charset;
}

QByteArray XmlDeclarationCharset(const QByteArray& bytes) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the search works before the encoding is known.
    // The pattern is anchored, so only white space may come before the declaration.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(512)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

}  // namespace

QString HtmlPageRefusal(const QByteArray& markup) {
    // The size is tested before the scan, which reads the markup; a page of exactly
    // kHtmlLargestPage bytes passes.
    if (markup.size() > kHtmlLargestPage)
        return QStringLiteral("The page is too large to read (%1 KB; at most %2 KB).")
            .arg(markup.size() / 1024)
            .arg(kHtmlLargestPage / 1024);
    return TPageBounds(markup).Refusal();
}

// Defined ahead of the constructor and destructor, which need the complete type to create and
// destroy the arena.
struct THtmlTree::TArena : TGumboArena {};

THtmlTree::THtmlTree(const QByteArray& utf8) : refusal_(HtmlPageRefusal(utf8)) {
    if (!refusal_.isEmpty()) {
        qCDebug(lcPlatform, "%s", qPrintable(refusal_));
        return;
    }
    // The arena has to exist before the parse, because gumbo gets its address as userdata with
    // each allocation.
    arena_ = std::make_unique<TArena>();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;  // nobody reads them, and a hostile page makes millions
    options.allocator = &TGumboArena::Allocate;
    options.deallocator = &TGumboArena::Free;
    options.userdata = arena_.get();
    // The source pointers in the nodes lead into utf8, which is not copied here, so they hold only
    // while the caller keeps those bytes alive and unchanged.
    output_ =
        gumbo_parse_with_options(&options, utf8.constData(), static_cast<size_t>(utf8.size()));
}

// The arena frees the output with everything else gumbo took.
THtmlTree::~THtmlTree() = default;

const GumboNode* THtmlTree::Document() const {
    return output_ ? output_->document : nullptr;
}

void WalkHtmlElements(const GumboNode* root,
                      const std::function<bool(const GumboNode& element)>& visit) {
    if (!root)
        return;
    // An explicit stack instead of recursion, so the depth of the page does not use up the
    // thread's stack.
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE &&
            node->type != GUMBO_NODE_DOCUMENT)
            continue;
        // A true from visit ends the whole walk, not just this branch.
        if (node->type != GUMBO_NODE_DOCUMENT && visit(*node))
            return;
        const GumboVector& children = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children
                                                                        : node->v.element.children;
        // Pushed last to first, so the first child is popped next and visit sees the elements in
        // document order.
        for (unsigned int i = children.length; i-- > 0;)
            stack.push_back(static_cast<const GumboNode*>(children.data[i]));
    }
}

QString THtmlPiece::Attribute(const QString& name) const {
    // The first match wins when a name is repeated. An empty result can mean a missing attribute
    // or an empty value; HasAttribute tells the two apart.
    for (const THtmlAttribute& a : Attributes)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return a.Value;
    return {};
}

bool THtmlPiece::HasAttribute(const QString& name) const {
    return std::any_of(Attributes.begin(), Attributes.end(), [&name](const THtmlAttribute& a) {
        return a.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QByteArray THtmlDocument::CharsetOfContentType(const QByteArray& content) {
    // Lower-casing keeps the length, so positions found in lower also hold in content. For
    // text/html; charset="utf-8" the word is at 11 and the '=' at 18; the opening quote is dropped
    // and the value ends at the closing one, giving utf-8.
    const QByteArray lower = content.toLower();
    const qsizetype at = lower.indexOf("charset");
    if (at < 0)
        return {};
    qsizetype pos = at + 7;
    while (pos < lower.size() && lower.at(pos) == ' ')
        ++pos;
    if (pos >= lower.size() || lower.at(pos) != '=')
        return {};
    QByteArray value = content.mid(pos + 1).trimmed();
    if (value.startsWith('"') || value.startsWith('\''))
        value = value.mid(1);
    qsizetype end = 0;
    while (end < value.size() && !QByteArrayView(";\"' ").contains(value.at(end)))
        ++end;
    return value.left(end);
}

QByteArray THtmlDocument::FindDeclaredCharset(const QByteArray& bytes) {
    // A meta declaration takes precedence over the XML one.
    const QByteArray charset = FindMetaCharset(bytes);
    return charset.isEmpty() ? XmlDeclarationCharset(bytes) : charset;
}

QByteArray THtmlDocument::FindMetaCharset(const QByteArray& bytes) {
    // The declaration holds only ASCII, so the page is read as Latin-1 to
    // find it before its encoding is known.
    const THtmlTree tree(QString::fromLatin1(bytes).toUtf8());
    // The UTF-8 bytes were a temporary and are gone by now. FindMeta reads only tags and attribute
    // values, which gumbo keeps in its own memory; original_tag must not be read from this tree.
    return FindMeta(tree.Document());
}

QByteArray THtmlDocument::ConverterName(const QByteArray& charset) {
    const QByteArray lower = charset.trimmed().toLower();
    // Pages labelled gb2312 are GBK in practice, as browsers read them.
    const QByteArray name =
        lower == "gb2312" || lower == "x-gbk" || lower == "gbk" || lower == "gb_2312-80"
            ? QByteArray("GBK")
            : lower.toUpper();
    if (name.isEmpty())
        return {};
    // A name that Qt has no decoder for comes back empty, so callers need only test for that.
    // Known names come back in upper case, windows-1251 as WINDOWS-1251.
    const QStringDecoder probe(name.constData());
    return probe.isValid() ? name : QByteArray();
}

void THtmlDocument::Clear() {
    utf8_.clear();
    pieces_.clear();
    declared_.clear();
    readCharset_.clear();
    refusal_.clear();
    // -1 stands for no declaring piece, as 0 is a valid index.
    declarationPiece_ = -1;
}

void THtmlDocument::Load(const QByteArray& bytes, const QByteArray& readerCharset,
                         bool detectCharset) {
    Clear();
    // Refused before the charset look-up, which would parse it too.
    refusal_ = HtmlPageRefusal(bytes);
    if (!refusal_.isEmpty()) {
        qCWarning(lcPlatform, "%s", qPrintable(refusal_));
        return;
    }
    // Looked up even when detectCharset is false, because Parse uses declared_ to decide whether
    // to search for the declaring piece.
    declared_ = FindDeclaredCharset(bytes);
    QString text;
    // A byte order mark outranks both the declaration and readerCharset.
    if (const std::optional<QString> marked = DecodeByByteOrderMark(bytes)) {
        text = *marked;
        readCharset_ = "UTF-8";
    } else {
        // The page's own declaration is tried first, if wanted, and readerCharset only when that
        // is missing or has no decoder.
        QByteArray name = detectCharset ? ConverterName(declared_) : QByteArray();
        if (name.isEmpty())
            name = ConverterName(readerCharset);
        // A reader's character set that was given but is unknown falls back to UTF-8; an empty one
        // is left to the branch below.
        if (name.isEmpty() && !readerCharset.isEmpty()) {
            qCDebug(lcPlatform, "unknown character set %s, read as UTF-8",
                    readerCharset.constData());
            name = "UTF-8";
        }
        if (name.isEmpty()) {
            QStringDecoder utf8(QStringConverter::Utf8);
            (void)utf8.decode(bytes);
            text = DecodeUndeclaredText(bytes);
            readCharset_ = utf8.hasError() ? CodePageName(SystemCodePage()) : QByteArray("UTF-8");
        } else {
            QStringDecoder decoder(name.constData());
            text = decoder.decode(bytes);
            readCharset_ = name;
        }
    }
    // All piece offsets refer to this UTF-8 copy, not to the bytes passed in.
    utf8_ = text.toUtf8();
    Parse(false);
}

void THtmlDocument::LoadText(const QString& text) {
    Clear();
    // Kept even when the page is refused below, whereas a refusal in Load leaves utf8_ empty.
    // readCharset_ stays empty here, as no bytes were decoded.
    utf8_ = text.toUtf8();
    refusal_ = HtmlPageRefusal(utf8_);
    if (!refusal_.isEmpty()) {
        qCWarning(lcPlatform, "%s", qPrintable(refusal_));
        return;
    }
    Parse(true);
}

void THtmlDocument::Parse(bool findDeclared) {
    const THtmlTree tree(utf8_);
    // Can happen although Load accepted the bytes: a single-byte Cyrillic page takes about twice
    // the room in UTF-8 and may then exceed the size limit.
    if (!tree.Document()) {
        refusal_ = tree.Refusal();
        pieces_.clear();
        return;
    }
    // Text that is decoded already names its character set in the same tree.
    if (findDeclared) {
        declared_ = FindMeta(tree.Document());
        if (declared_.isEmpty())
            declared_ = XmlDeclarationCharset(utf8_);
    }
    TPieceCollector(utf8_, pieces_).Walk(tree.Document());
    // Must come before the search below, because declarationPiece_ is an index into the final
    // list.
    SortAndDeduplicate(pieces_);
    if (declared_.isEmpty())
        return;
    for (int i = 0; i < pieces_.size(); ++i) {
        const THtmlPiece& piece = pieces_[i];
        if (piece.Kind != THtmlPieceKind::StartTag || piece.TagName != QLatin1String("meta"))
            continue;
        // Applies the rule of MetaCharset to the pieces, which carry no link back to their nodes.
        // If no meta names a character set, as when it came from the XML declaration,
        // declarationPiece_ stays -1.
        QByteArray charset = piece.Attribute(QStringLiteral("charset")).trimmed().toLatin1();
        if (charset.isEmpty() &&
            piece.Attribute(QStringLiteral("http-equiv"))
                    .trimmed()
                    .compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0)
            charset = CharsetOfContentType(piece.Attribute(QStringLiteral("content")).toLatin1());
        if (!charset.isEmpty()) {
            declarationPiece_ = i;
            return;
        }
    }
}

// ------------------------------------------------------------------ writer

QString THtmlWriter::EscapeText(const QString& text) {
    // Quotes are left alone because the result goes between tags; TagText does its own escaping
    // for attribute values. Text that is escaped already would be escaped a second time.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QString THtmlWriter::TagText(const QString& name, const THtmlAttributeList& attributes,
                             bool selfClosed) {
    QString tag = QLatin1Char('<') + name;
    for (const THtmlAttribute& a : attributes) {
        QString value = a.Value;
        // The ampersand has to go first; otherwise the one in the reference that replaces a quote
        // would be escaped again. Values are always put in double quotes, so an apostrophe needs
        // no escaping.
        value.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        tag += QLatin1Char(' ') + a.Name + QLatin1String("=\"") + value + QLatin1Char('"');
    }
    tag += selfClosed ? QLatin1String(" />") : QLatin1String(">");
    return tag;
}

void THtmlWriter::Add(qsizetype start, qsizetype length, const QString& text) {
    // The size before the append serves as a running number, which ResultUtf8 uses to keep edits
    // at one position in the order they were made.
    edits_.append({start, length, text.toUtf8(), static_cast<int>(edits_.size())});
}

void THtmlWriter::SetAttributes(int piece, const THtmlAttributeList& attributes) {
    const THtmlPiece& p = document_.Pieces().at(piece);
    // Pieces of other kinds are ignored silently. For a start tag the whole tag is written anew,
    // so an attribute missing from the list is dropped from the page.
    if (p.Kind != THtmlPieceKind::StartTag)
        return;
    Add(p.Start, p.Length, TagText(p.TagName, attributes, p.SelfClosed));
}

void THtmlWriter::SetText(int piece, const QString& text, bool raw) {
    const THtmlPiece& p = document_.Pieces().at(piece);
    // With raw the text goes in unescaped, as script and style content needs, where character
    // references are not decoded.
    Add(p.Start, p.Length, raw ? text : EscapeText(text));
}

void THtmlWriter::Remove(int first, int last) {
    const THtmlPiece& a = document_.Pieces().at(first);
    const THtmlPiece& b = document_.Pieces().at(last);
    // Both ends are included, along with the bytes between them: pieces at 10 and at 20 with
    // length 5 give a range of 15 bytes from 10. first must not come after last.
    Add(a.Start, b.Start + b.Length - a.Start, QString());
}

void THtmlWriter::InsertBefore(int piece, const QString& markup) {
    // A length of 0 marks an insertion, which covers no source bytes.
    Add(document_.Pieces().at(piece).Start, 0, markup);
}

void THtmlWriter::InsertAfter(int piece, const QString& markup) {
    const THtmlPiece& p = document_.Pieces().at(piece);
    Add(p.Start + p.Length, 0, markup);
}

void THtmlWriter::InsertAtEnd(const QString& markup) {
    Add(document_.Utf8().size(), 0, markup);
}

QByteArray THtmlWriter::ResultUtf8() const {
    // Sorts a copy, so the recorded edits keep their order and more can be added after a call.
    QList<TEdit> edits = edits_;
    // Insertions at a position go before a replacement that starts there.
    std::stable_sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) {
        if (a.Start != b.Start)
            return a.Start < b.Start;
        // Placed after a replacement of 5 bytes at 10, an insertion at 10 would find the cursor at
        // 15 and be skipped.
        if ((a.Length == 0) != (b.Length == 0))
            return a.Length == 0;
        return a.Order < b.Order;
    });
    const QByteArray& source = document_.Utf8();
    QByteArray out;
    out.reserve(source.size() + source.size() / 8);
    // cursor is the first source byte not yet copied or replaced. After a removal of 15 bytes from
    // 10 it is 25, so an edit at 12 is skipped and an insertion at 25 still goes in. Of two
    // replacements with the same start, the one recorded first wins.
    qsizetype cursor = 0;
    for (const TEdit& edit : edits) {
        // Whatever a removal or replacement already covered is gone.
        if (edit.Start < cursor)
            continue;
        out += source.mid(cursor, edit.Start - cursor);
        out += edit.Bytes;
        cursor = edit.Start + edit.Length;
    }
    // Copies what follows the last edit; without edits this is the whole source.
    out += source.mid(cursor);
    return out;
}
