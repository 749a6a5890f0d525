#pragma once

// Puts the location and media-library modules into the program's creation
// list and its post-open reload; called once before start-up.
void RegisterLibraryModules();
