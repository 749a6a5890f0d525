#include "TaskLog.h"

Q_LOGGING_CATEGORY(lcEditorTask, "tarnwick.editor.task")
