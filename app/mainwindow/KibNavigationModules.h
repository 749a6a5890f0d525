#pragma once

// Puts the navigation modules (article states, categories, article and photo
// tags), the resource manager, the blog groups and the template list into the creation list and the
// post-open callback, and answers the rename dialog's name checks of categories and tags.
// Publishing (kept by reference) serves the blog groups. The program calls it once before
// start-up.
class IKibPublishing;
void RegisterNavigationModules(const IKibPublishing& Publishing);
