#pragma once

#include <cstdint>

// Opens a Search window on what the main window's module holds: entries for
// My Article and the organizer, notes for Di Zira, photos for My Photo.
void ShowMainWindowSearch(uint8_t module);
