#pragma once

// Puts the site providers of this library into the front's registry, under
// their class names; safe to call again.
void RegisterSiteProviders();
