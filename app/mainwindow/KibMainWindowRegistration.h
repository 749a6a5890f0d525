#pragma once

#include <functional>

// Puts the module objects of the main window (My Article, the organizer)
// into the creation list, has the dummy main form make the ribbon main
// window, and points the senders of the program-wide message window at it.
// My Photo and Di Zira are made with their hosts by the composition layer.
// Publishing (kept by reference) serves the blog list view; NewArticle opens
// a new article for My Article. The program calls it once before start-up.
class IKibPublishing;
void RegisterMainWindow(const IKibPublishing& Publishing, std::function<void()> NewArticle);
