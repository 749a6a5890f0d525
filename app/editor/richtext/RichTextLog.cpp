/*
 * Defines the logging category for messages from the rich-text editor code.
 */
#include "RichTextLog.h"

Q_LOGGING_CATEGORY(lcRichText, "tarnwick.editor.richtext")
