#include "EditorWindowLog.h"

Q_LOGGING_CATEGORY(lcEditorWindow, "tarnwick.editor.window")
