#pragma once

class IKibEditorWindows;
class IKibPublishing;

// Puts the location and media-library modules and the article manager
// utilities into the program's creation list and its post-open reload, and
// the plug-in manager behind the options page; called once before start-up.
// The article manager utilities open articles in Windows and hand Publishing
// on to the browsers they open.
void RegisterLibraryModules(const IKibPublishing& Publishing, IKibEditorWindows& Windows);
