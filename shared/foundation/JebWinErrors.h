#pragma once

#include <QString>
#include <cstdint>
#include <span>

// Texts for Windows system and Winsock error codes, for peers and stored
// records that still report them.
struct TJebWindowErrorInfoRec {
    uint32_t Code = 0;
    const char* Text = "";
};

// Sorted by code, each code once.
[[nodiscard]] std::span<const TJebWindowErrorInfoRec> WindowErrorTable();

// The table's text for the code; empty when the code is not in it.
[[nodiscard]] QString FindWindowErrorText(uint32_t code);
