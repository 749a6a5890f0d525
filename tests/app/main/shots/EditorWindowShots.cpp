// Starts the program body as the program does, opens a new entry in the
// editor window and saves a picture of its panes and menus: the category and
// archive groups, the emoticon menu, the recent entries and the text menu.
// A mood is picked and the entry saved, so a fresh store shows whether the
// pick can be stored.
#include "JebGlimmora.h"
#include "JebImageGridViewClass.h"
#include "JebNavBar.h"
#include "JebRibbon.h"
#include "JebSymbolGridView.h"
#include "JovArticleTaskFactory.h"
#include "KibApplication.h"
#include "KibComposition.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDummyMain.h"
#include "KibFormMain.h"
#include "KibLibraryModules.h"
#include "KibLoadDatabase.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibProgram.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"
#include "KibThreadPrint.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

// Lets pending events run, waits, then renders the widget into a PNG named after the step. A
// picture that can't be written is reported on stderr and the walk goes on.
void Save(QWidget* window, const QString& folder, const QString& name) {
    QApplication::processEvents();
    // qWait keeps the event loop turning, so timers and repaints still happen during the pause,
    // which a plain sleep would hold back.
    QTest::qWait(200);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    std::fprintf(stderr, "%s %s\n", qPrintable(file),
                 window->grab().save(file) ? "saved" : "failed");
}

// Finds the editor among the top-level windows. An editor without a task is passed over, and null
// comes back when none qualifies, which main reports.
TfrmKibRichTextEditor* OpenEditor() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = dynamic_cast<TfrmKibRichTextEditor*>(widget); editor && editor->Task())
            return editor;
    return nullptr;
}

// Groups by tag: 7 properties, 2 category, 4 archive.
void ShowGroup(TfrmKibRichTextEditor& editor, int tag) {
    // SetActiveGroup takes a position in the bar, so the tag is first turned into an index.
    editor.ShowInfoPane();
    TJebNavBar* bar = editor.NavBar();
    bar->SetActiveGroup(bar->GroupIndexByTag(tag));
}

// Drives one editor from typing the title to the insert tab. Order matters: title and mood are set
// before SaveArticle, so both are part of what is saved. Outcomes are printed and not asserted, so
// a step that fails still leaves the later pictures.
void Walk(TfrmKibRichTextEditor& editor, const QString& folder) {
    editor.resize(1300, 850);
    editor.TitleBox()->setFocus();
    QTest::keyClicks(editor.TitleBox(), QStringLiteral("A walk by the harbour"));
    Save(&editor, folder, QStringLiteral("editor-new"));

    // A mood from the shared grid, then a save into the fresh store.
    auto* mood = editor.findChild<QToolButton*>(QStringLiteral("btnMood"));
    // The properties group is brought up first, so that the mood button is on show when it is
    // clicked.
    ShowGroup(editor, 7);
    QTest::mouseClick(mood, Qt::LeftButton);
    QApplication::processEvents();
    // When the click brought up no menu, the pick is skipped and the lines below still report the
    // button's Tag and try the save.
    if (QMenu* menu = editor.GridMenu(false); menu && menu->isVisible()) {
        Save(menu, folder, QStringLiteral("editor-mood-grid"));
        // The grid classes have no meta-object of their own: found by type.
        TframEmoticonGrid* frame = nullptr;
        // The list holds all descendants. The first one that passes the cast is kept and the rest
        // are ignored.
        for (QWidget* child : menu->findChildren<QWidget*>())
            if (!frame)
                frame = dynamic_cast<TframEmoticonGrid*>(child);
        if (frame) {
            TJebImageGridView* grid = frame->Grid();
            // Index 4 is the fifth cell. QList::value gives a null rectangle when there are fewer
            // cells, where operator[] would go out of bounds.
            const QPoint at = grid->CellRects().value(4).center();
            grid->HoverAt(at);
            QTest::mouseClick(grid, Qt::LeftButton, {}, at);
        }
    }
    QApplication::processEvents();
    // The picked mood is read back from the button's Tag property; a property that was never set
    // reads as 0.
    std::fprintf(stderr, "mood picked: %d\n", mood->property("Tag").toInt());
    std::fprintf(stderr, "saved: %s\n", editor.SaveArticle() ? "yes" : "no");
    Save(&editor, folder, QStringLiteral("editor-saved"));
    std::fprintf(stderr, "status: %s\n", qPrintable(editor.PostStatusLabel()->text()));

    ShowGroup(editor, 4);
    Save(&editor, folder, QStringLiteral("editor-archive"));
    ShowGroup(editor, 2);
    Save(&editor, folder, QStringLiteral("editor-category"));

    // popup returns at once, where exec would block until the menu closed, so Save can run while
    // the menu is open. It is hidden again before the next picture.
    if (QMenu* emoticons = editor.EmoticonMenu()) {
        emoticons->popup(editor.mapToGlobal(QPoint(300, 140)));
        Save(emoticons, folder, QStringLiteral("editor-emoticon-menu"));
        emoticons->hide();
    }
    if (QMenu* symbols = editor.SymbolMenu()) {
        symbols->popup(editor.mapToGlobal(QPoint(300, 140)));
        Save(symbols, folder, QStringLiteral("editor-symbol-menu"));
        symbols->hide();
    }
    editor.Ribbon()->Backstage()->Open();
    // Each visible page is activated in turn, so the last visible one stays active and is the one
    // pictured: with pages 0 to 2 and page 2 hidden, that is page 1.
    for (int page = 0; page < editor.Ribbon()->Backstage()->PageCount(); ++page)
        if (editor.Ribbon()->Backstage()->IsPageVisible(page))
            editor.Ribbon()->Backstage()->SetActivePage(page);
    Save(&editor, folder, QStringLiteral("editor-recent"));
    editor.Ribbon()->Backstage()->Close();
    const int insert = editor.Ribbon()->TabIndex(QStringLiteral("rtInsert"));
    editor.Ribbon()->SetActiveTab(insert);
    Save(&editor, folder, QStringLiteral("editor-insert-tab"));
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before the application object is built, because some Qt attributes have an effect only
    // when set that early.
    TKibApplication::PrepareAttributes();
    TKibApplication app(argc, argv);
    const QString folder = qEnvironmentVariableIsSet("TARNWICK_SHOTS_DIR")
                               ? qEnvironmentVariable("TARNWICK_SHOTS_DIR")
                               : QDir::currentPath();
    TKibStartupOptions options;
    options.ExeName = QCoreApplication::applicationFilePath();
    options.ShowSplash = false;
    RegisterKibProgramParts();
    TKibProgram program(std::move(options));
    if (!program.StartUp())
        return 1;
    // Connects the controller's request to show the main window with the function that reveals it.
    // Without a controller there is nothing to connect.
    if (TJebGlimmora* controller = JebGlimmora())
        controller->Hooks.ShowMainWindow = [] { RevealMainWindow(); };
    // The result 1 is taken as an opened store; with another result the run ends with exit code 1
    // before a window is made.
    if (ShowLoadDatabase(InitializeDataModules) != 1)
        return 1;
    TfrmKibMain* window = frmKibMain();
    if (!window)
        return 1;
    window->show();
    // The walk starts from the running event loop, 1.5 seconds after app.exec begins to turn. The
    // window is the timer's context, so the callback is dropped if the window is gone by then.
    QTimer::singleShot(1500, window, [window, folder] {
        if (TdmArticleManagerUtils* utils = dmArticleManagerUtils())
            utils->NewArticle();
        // Events go on running during this wait, which gives the new editor time to open before
        // OpenEditor looks for it.
        QTest::qWait(1500);
        if (TfrmKibRichTextEditor* editor = OpenEditor()) {
            Walk(*editor, folder);
            editor->CloseByProgram();
            delete editor;
        } else {
            std::fprintf(stderr, "no editor window opened\n");
        }
        // The editor is gone by now. The main window closes next, and quit then lets app.exec
        // return.
        window->CloseByProgram();
        QCoreApplication::quit();
    });
    app.exec();
    // Runs after the event loop has ended, while the application object and the program are both
    // still alive.
    program.ShutDown();
    return 0;
}
