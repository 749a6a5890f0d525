#pragma once

// Puts the blog groups and the template list into the creation list and the
// post-open callback; the group wizard offers the account wizard of
// Publishing, which outlives the registrations. RegisterNavigationModules()
// calls it.
class IKibPublishing;
void RegisterBlogSideModules(const IKibPublishing& Publishing);
