#pragma once

// Binds the micro-blog account wizard to the network task manager and the
// program's "add micro-blog account" command.
void HookMicroBlogAccountWizard();
