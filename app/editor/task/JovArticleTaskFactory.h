#pragma once

// Makes the article manager hand out article tasks, and the UI-thread window
// that makes their rich-text editors. Called once on the UI thread at
// start-up, before the first article is opened.
void JovInstallArticleTaskFactory();
