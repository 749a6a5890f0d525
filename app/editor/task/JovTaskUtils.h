#pragma once

#include <QString>

// A new GUID as text without braces: 36 characters, or 32 upper-case
// hexadecimal digits when the dashes are stripped.
[[nodiscard]] QString NewGuidText(bool stripDashes);
