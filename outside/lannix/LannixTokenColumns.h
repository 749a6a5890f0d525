#pragma once

class QString;
class TFbConnection;

// Account tokens are stored enciphered; a cipher text of a 512-character
// token is 748 long. The columns are this wide in stores of this version.
inline constexpr int kLannixTokenColumnWidth = 1024;

// Passwords (the JEB_PASSWORD domain) are stored enciphered too; the cipher
// text of a 256-character password in any script is at most 1088 long.
inline constexpr int kLannixPasswordWidth = 2048;

// User names (the JEB_USERNAME domain) are stored enciphered as well: an
// e-mail address of 16 characters already takes 108. The names are indexed,
// which bounds the width: 250 holds about 100 bytes of name.
inline constexpr int kLannixUserNameWidth = 250;

// The upgrade group that widens them. Stores stamped before it are widened
// by their upgrade and must not be widened before it: the groups in between
// set narrower widths, which the engine refuses over wider ones.
inline constexpr int kLannixWidenedVersion = 9002;

// Stores stamped at or past that group but made before the token columns,
// the password and the user-name domains were widened are widened here, and
// photo-service account tokens kept in the clear there (any token or token
// secret that does not decipher with the pass key) are enciphered in place;
// on the open transaction, committed. Columns that are wide enough, or
// absent, are left alone; no token is touched without a pass key.
void WidenTokenColumns(TFbConnection& connection, const QString& passKey);
