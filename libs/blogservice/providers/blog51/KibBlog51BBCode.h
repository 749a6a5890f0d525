#pragma once

// Blog51 keeps diary text as BBCode. Both directions are done here, with the
// text always taken as data: nothing of a diary is ever evaluated.

#include <QString>

namespace KibBlog51BBCode {

// A diary's HTML as the site stores it: the supported tags as BBCode, line
// feeds for "<br>", every other tag, script, style and comment left out;
// apostrophes go out as "&#39;" and other character references as written.
[[nodiscard]] QString HTMLToBBCode(const QString& html);

// BBCode read from the site as HTML: text escaped, tags without their
// partner left as text, and links and pictures only to http, https or
// relative addresses.
[[nodiscard]] QString BBCodeToHTML(const QString& bbcode);

}  // namespace KibBlog51BBCode
