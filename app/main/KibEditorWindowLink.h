#pragma once

// The editor window's hooks filled from the areas above it: the tag view of
// the information pane, the title's web search box and the preview page's
// blog list.

#include "KibRichTextEditor.h"

#include <memory>

class QWidget;

// The frame of that kind from the areas around the window; null for the
// kinds the program has no frame of yet, or when the area is not loaded.
[[nodiscard]] std::unique_ptr<IKibEditorPaneFrame> MakeKibEditorPaneFrame(TKibEditorFrameKind kind,
                                                                          QWidget* parent);
// The preview page's blog list over the article data module's blog lists;
// templates are looked for under templateRoot (the program's blog template
// folder when empty).
[[nodiscard]] std::unique_ptr<IKibTemplateBlogTree> MakeKibTemplateBlogTree(
    QWidget* parent, const QString& templateRoot = QString());

// The hyperlink dialog with the link library behind its "Hyperlinks..."
// button and the HTML property editor behind its properties button; 0
// apply, 1 remove, 2 cancel.
[[nodiscard]] uint8_t EditKibHyperlink(IJovArticleTaskUI& task, TJovHyperlinkInfoRec& link,
                                       QWidget* owner);

// Sets the window hooks above. Called by LinkKibArticlePane.
void LinkKibEditorWindow();
