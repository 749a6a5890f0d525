#pragma once

class TFbConnection;

// Account tokens are stored enciphered; a cipher text of a 512-character
// token is 748 long. The columns are this wide in stores of this version.
inline constexpr int kLannixTokenColumnWidth = 1024;

// Stores stamped with the program's version before the token columns were
// widened are widened here, on the open transaction, committed. Columns
// that are wide enough, or absent, are left alone.
void WidenTokenColumns(TFbConnection& connection);
