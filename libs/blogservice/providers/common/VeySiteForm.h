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
