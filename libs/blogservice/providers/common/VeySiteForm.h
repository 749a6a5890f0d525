#pragma once

// The providers' forms: pairs a page or a site option lends a form, kept as
// pairs until the body is sent.

#include "JebFormBody.h"

#include <vector>

using TVeyFormPairs = std::vector<TJebFormPair>;

// Appends pairs, each with the escape it came with.
inline TJebFormBody& AddPairs(TJebFormBody& body, const TVeyFormPairs& pairs) {
    for (const TJebFormPair& pair : pairs)
        body.Add(pair.Name, pair.Value, pair.Escape);
    return body;
}

// A pair the site wrote itself (an id, a key from its page), sent as it stands.
[[nodiscard]] inline TJebFormPair RawPair(const QString& name, const QString& value) {
    return {name, value, TJebFormEscape::Raw};
}

// Fields a post's extra text keeps as written for a form ("&a=1&b=2"), as
// pairs that send them the same.
[[nodiscard]] inline TVeyFormPairs KeptFieldPairs(const QString& fields) {
    TVeyFormPairs pairs;
    for (const QString& field : fields.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf(u'=');
        pairs.push_back(equals < 0 ? RawPair(field, QString())
                                   : RawPair(field.left(equals), field.mid(equals + 1)));
    }
    return pairs;
}
