#pragma once

// The composition layer sits above every area of the program: it puts the
// store's data modules into the core's creation list and runs the post-open
// callback. The areas register their own entries through their registration
// functions, which the program calls before start-up.

#include "KibProgramPublishing.h"

// The program's publishing: made once here and handed to the windows and
// modules that publish; it reaches the blog task controller and the network
// task manager while they live.
[[nodiscard]] TKibProgramPublishing& KibProgramPublishing();
// What the blog task controller reaches, made once here beside it.
[[nodiscard]] TKibProgramBlogTaskServices& KibBlogTaskServices();

// The blog task controller that the program made, or null before start-up
// and after shut-down.
class TKibBlogTaskController;
[[nodiscard]] TKibBlogTaskController* KibBlogTaskController();

// Everything the program registers and links before start-up, in its order:
// the data modules, the main window and its links, the navigation and
// library modules, the article tasks, printing and the network task manager.
// Called once before start-up, by the program and by tests that start it.
void RegisterKibProgramParts();

// The data modules of the store (database area) take their places in the
// creation list. Called once before start-up.
void RegisterKibDataModules();

// The post-open callback: re-initialises the data modules after a sign-in,
// in their fixed order (the store's own modules, then the registered ones),
// then starts the application controller.
void InitializeDataModules();

// The notes and micro-blog data modules: their places in the creation list,
// and after a sign-in their links to the task manager and their loads.
void RegisterKibNotes();
void InitializeKibNotes();

// Links the main window with the parts above it that it cannot see: the
// network task manager's alert count, captcha requests and messages reach
// the window. Called once before start-up.
void LinkKibMainWindow();

// Puts the article library pane into the main window's article module, gives
// the library its editor window and change-collection dialog, and lets the
// session end keep the editors' unsaved text. Called once before start-up.
void LinkKibArticlePane();

// The editor windows that the article library opens: made once here and
// handed to the article manager utilities and the library pane.
class IKibEditorWindows;
[[nodiscard]] IKibEditorWindows& KibEditorWindows();

// A new article in an editor window: the library pane's when it is there,
// else the article manager's.
void KibNewArticle();

// While the network task manager lives, it is the comment views' task
// manager, and the application controller starts, stops and counts its
// network tasks. Run by its creation entry.
class TdmRoTaskManager;
void LinkRoTaskManager(TdmRoTaskManager& Module);
void UnlinkRoTaskManager();

// Gives the article editor window its category page over the blog-category
// tree, and the tree its host answers. Called by RegisterKibDataModules.
void LinkKibCategoryPane();

// The notes module's windows (the note editor, the tag frame, the search box,
// the delete question, the target wizard) given to the main window and the
// task manager. Called once before start-up.
void LinkKibNoteModule();
// The friend and follower windows (follow, refresh, connections) given to
// the main window and the notes module. Called once before start-up.
void LinkKibFriendViews();
// While the network task manager lives, the note views hear of its news.
void LinkKibNoteTasks(TdmRoTaskManager& tasks);
void UnlinkKibNoteTasks(TdmRoTaskManager& tasks);

// The photo module's windows (the photo list frame, the photo editor, the
// referee frame) given to the main window and the application. Called once
// before start-up.
void LinkKibPhotoModule();
