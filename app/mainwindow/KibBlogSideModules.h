#pragma once

// Puts the blog groups and the template list into the creation list and the
// post-open callback. RegisterNavigationModules() calls it.
void RegisterBlogSideModules();
