#pragma once

// The objects the library's exports hand out. A maker whose class is not
// built yet answers nil, which callers take as "not available".

#include "Interfaces.h"

struct IJovEditor;
struct IVeyHTMLBrowser;
struct IKibMicroBlogViewer;
struct IVeyBlogTemplate;
struct IJebDownloadPage;
struct IKibSpellCheck;
struct IKibWebBrowser;

[[nodiscard]] IPtr<IJovEditor> NewHTMLEditor();
[[nodiscard]] IPtr<IVeyHTMLBrowser> NewHTMLBrowser();
[[nodiscard]] IPtr<IKibMicroBlogViewer> NewMicroBlogViewer();
[[nodiscard]] IPtr<IVeyBlogTemplate> NewBlogTemplate();
[[nodiscard]] IPtr<IJebDownloadPage> NewDownloadPage();
[[nodiscard]] IPtr<IKibSpellCheck> NewHTMLSpellCheck();
[[nodiscard]] IPtr<IKibWebBrowser> NewWebBrowser();
// The spelling service the host enabled; views made afterwards use it.
[[nodiscard]] IPtr<IKibSpellCheck>& HTMLSpellCheckSlot();

// The engine half of the library (FenwyrEngine.so) hands out the objects
// that need the web engine through makers of this shape; the spelling
// service is the one the host enabled in Fenwyr.so, or nil.
using TFenwyrEngineMaker = void (*)(IInterface* spell, IInterface** result);
