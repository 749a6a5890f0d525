// The attributes, their allowed values and the event handlers of the
// elements the editor's dialogs let the user extend: "a", "img", "table".
// Written from HTML's own attribute and event lists; deprecated
// presentational attributes stay, as blog pages still carry them.
#include "GistrelTables.h"

namespace {

// An empty Values list means that no fixed choices are offered. Name is a bare pointer, so it must
// point to text that outlives the record, as the string literals here do.
struct TAttribute {
    const char* Name;
    QStringList Values;
};

QStringList Words(std::initializer_list<const char*> words) {
    QStringList list;
    for (const char* word : words)
        list.append(QString::fromLatin1(word));
    return list;
}

// What every element carries.
QList<TAttribute> GlobalAttributes() {
    return {
        {"id", {}},
        {"class", {}},
        {"style", {}},
        {"title", {}},
        {"lang", {}},
        {"dir", Words({"ltr", "rtl", "auto"})},
        {"accesskey", {}},
        {"tabindex", {}},
        {"hidden", Words({"hidden"})},
        {"draggable", Words({"true", "false"})},
        {"contenteditable", Words({"true", "false"})},
        {"translate", Words({"yes", "no"})},
    };
}

// Shared by the anchor and image lists, so a change here reaches both.
QStringList ReferrerPolicies() {
    return Words({"no-referrer", "no-referrer-when-downgrade", "origin", "origin-when-cross-origin",
                  "same-origin", "strict-origin", "strict-origin-when-cross-origin", "unsafe-url"});
}

// The order here is the order in which the caller receives the attributes.
QList<TAttribute> AnchorAttributes() {
    return {
        {"href", {}},
        {"target", Words({"_blank", "_self", "_parent", "_top"})},
        {"rel", Words({"alternate", "author", "bookmark", "external", "help", "license", "next",
                       "nofollow", "noopener", "noreferrer", "opener", "prev", "search", "tag"})},
        {"name", {}},
        {"hreflang", {}},
        {"type", {}},
        {"download", {}},
        {"ping", {}},
        {"referrerpolicy", ReferrerPolicies()},
        {"charset", {}},
    };
}

// "ismap" offers only its own name, as HTML allows a boolean attribute to be written with its name
// as the value.
QList<TAttribute> ImageAttributes() {
    return {
        {"src", {}},
        {"alt", {}},
        {"width", {}},
        {"height", {}},
        {"align", Words({"top", "middle", "bottom", "left", "right"})},
        {"border", {}},
        {"hspace", {}},
        {"vspace", {}},
        {"srcset", {}},
        {"sizes", {}},
        {"usemap", {}},
        {"ismap", Words({"ismap"})},
        {"longdesc", {}},
        {"loading", Words({"eager", "lazy"})},
        {"decoding", Words({"sync", "async", "auto"})},
        {"crossorigin", Words({"anonymous", "use-credentials"})},
        {"referrerpolicy", ReferrerPolicies()},
        {"name", {}},
    };
}

// No name here repeats a global one, so "table" ends up with 9 + 12 = 21 attributes.
QList<TAttribute> TableAttributes() {
    return {
        {"border", {}},
        {"width", {}},
        {"cellpadding", {}},
        {"cellspacing", {}},
        {"align", Words({"left", "center", "right"})},
        {"bgcolor", {}},
        {"frame",
         Words({"void", "above", "below", "hsides", "lhs", "rhs", "vsides", "box", "border"})},
        {"rules", Words({"none", "groups", "rows", "cols", "all"})},
        {"summary", {}},
    };
}

// Mouse, key and focus handlers, which every one of the three takes.
QStringList CommonEvents() {
    return Words({"onclick", "ondblclick", "onmousedown", "onmouseup", "onmouseover", "onmousemove",
                  "onmouseout", "onmouseenter", "onmouseleave", "oncontextmenu", "onkeydown",
                  "onkeypress", "onkeyup", "onfocus", "onblur"});
}

// Appends to properties.Attributes but replaces the events, so the attribute list must be empty on
// entry.
void Fill(const char* tag, const QList<TAttribute>& own, const QStringList& extraEvents,
          TVeyHTMLTagPropertiesRec& properties) {
    properties.TagName = QString::fromLatin1(tag);
    // The element's own group goes first, so its entry wins over a global one of the same name: an
    // own "dir" with fewer values would be kept and the global "dir" skipped.
    for (const QList<TAttribute>& group : {own, GlobalAttributes()}) {
        for (const TAttribute& a : group) {
            const QString name = QString::fromLatin1(a.Name);
            bool known = false;
            // Looks through what was already added, so a name repeated within one group is dropped
            // as well. The comparison is case-sensitive, so keep the names in lower case.
            for (const TVeyHTMLTagAttributesRec& r : properties.Attributes)
                known = known || r.Attribute == name;
            if (!known)
                properties.Attributes.append({name, a.Values});
        }
    }
    // For "img" this gives the 15 common events followed by its 3 own.
    properties.Events = CommonEvents() + extraEvents;
}

}  // namespace

// Spaces around the tag and its case do not matter: " IMG " is answered as "img".
bool TGistrel::GetHTMLTagProperties(const QString& TagName, TVeyHTMLTagPropertiesRec& Properties,
                                    QString& ErrorText) {
    // Fill depends on this reset: attributes left from an earlier call would stay in the list and
    // also suppress new ones of the same name. It also means that an unknown tag returns an empty
    // record.
    Properties = {};
    ErrorText.clear();
    const QString tag = TagName.trimmed().toLower();
    if (tag == QLatin1String("a")) {
        Fill("a", AnchorAttributes(), {}, Properties);
    } else if (tag == QLatin1String("img")) {
        Fill("img", ImageAttributes(), Words({"onload", "onerror", "onabort"}), Properties);
    } else if (tag == QLatin1String("table")) {
        Fill("table", TableAttributes(), {}, Properties);
    } else {
        // Quotes the tag as the caller passed it, not the trimmed, lower-case form.
        ErrorText = QStringLiteral("No properties are known for the tag \"%1\"").arg(TagName);
        return false;
    }
    return true;
}
