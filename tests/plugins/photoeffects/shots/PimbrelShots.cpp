// Starts the program body as the program does, opens a new article in the
// HTML editor, inserts a picture and runs the picture plug-ins on it: photo
// paper, cancel, watermark "Sample" at the bottom right. Saves a picture of
// the editor after each step and prints the article's picture record.
#include "JebGlimmora.h"
#include "JebRibbon.h"
#include "JovArticleManagerIntf.h"
#include "JovArticleTaskFactory.h"
#include "JovArticleTaskIntf.h"
#include "JovArticleTaskPropertiesIntf.h"
#include "KibApplication.h"
#include "KibComposition.h"
#include "KibDataArticleManagerUtils.h"
#include "KibDataScheduler.h"
#include "KibDummyMain.h"
#include "KibEditorPlugins.h"
#include "KibFormMain.h"
#include "KibFrames.h"
#include "KibLibraryModules.h"
#include "KibLoadDatabase.h"
#include "KibMainWindowRegistration.h"
#include "KibNavigationModules.h"
#include "KibProgram.h"
#include "KibRichTextEditor.h"
#include "KibRoTaskManager.h"
#include "KibThreadPrint.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

// FindAction passes these ids to GroupMenu. An id without a menu makes Run print NOT OFFERED and
// the walk goes on without that step.
const QString kBorderGroup = QStringLiteral("04A0A9D5-2BD4-44C3-93BC-8CF228D03F02");
const QString kFilterGroup = QStringLiteral("B07BD5C3-579F-4D8A-9E5C-C631B128E7C9");
const QString kWatermarkGroup = QStringLiteral("4FB2DB00-7676-4CD7-A74D-93773B75BC05");

// Pending layout and paint events are handled first, so the picture shows the state after the last
// step. A failed save is printed and does not stop the walk.
void Save(QWidget* window, const QString& folder, const QString& name) {
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    std::fprintf(stderr, "%s %s\n", qPrintable(file),
                 window->grab().save(file) ? "saved" : "failed");
}

// A harbour at dusk, drawn: sky, sea and a sail.
QString DrawPicture(const QString& folder) {
    // A new QImage holds undefined pixels. The two filled areas, rows 0 to 119 and 120 to 199,
    // cover it completely.
    QImage picture(320, 200, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(40, 60, 130));
    sky.setColorAt(1, QColor(240, 160, 90));
    painter.fillRect(0, 0, 320, 120, sky);
    painter.fillRect(0, 120, 320, 80, QColor(30, 70, 110));
    painter.setBrush(QColor(250, 250, 240));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(150, 40), QPoint(150, 125), QPoint(200, 125)}));
    // The painter has to let go of the image before it is saved. With no format given,
    // QImage::save picks it from the .jpg suffix; 92 is the quality.
    painter.end();
    const QString file = QDir(folder).filePath(QStringLiteral("harbour.jpg"));
    picture.save(file, nullptr, 92);
    return file;
}

// Returns an empty record when the selected item does not offer the picture interface; Report then
// prints that no picture is selected. Refresh runs before the record is read, since the plug-ins
// change the picture between two calls.
TJovPictureInfoRec SelectedPicture(IJovArticleTaskUI* task) {
    IPtr<IJovArticleTaskItem> item;
    task->GetSelectedPictureItem(item);
    IPtr<IJovArticleTaskPictureItem> picture;
    if (!Supports<IJovArticleTaskPictureItem>(item, picture))
        return {};
    picture->Refresh();
    return picture->GetPicture().Picture;
}

void Report(const char* step, IJovArticleTaskUI* task) {
    QApplication::processEvents();
    const TJovPictureInfoRec picture = SelectedPicture(task);
    std::fprintf(
        stderr, "%s: %s %d x %d\n", step,
        picture.LocalFile.isEmpty() ? "(no picture selected)" : qPrintable(picture.LocalFile),
        picture.Width, picture.Height);
}

// Returns null when there are no bars, no menu for the group or no action with this caption. The
// text is compared exactly, so a caption with an & mnemonic in the menu would not match.
QAction* FindAction(TKibEditorPluginBars* bars, const QString& group, const QString& caption) {
    QMenu* menu = bars ? bars->GroupMenu(group) : nullptr;
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// The result tells the caller whether to go on with its own Report and Save, so a missing command
// leaves out its screenshot instead of showing the state of an earlier step.
bool Run(TKibEditorPluginBars* bars, const QString& group, const QString& caption) {
    QAction* action = FindAction(bars, group, caption);
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), action ? "offered" : "NOT OFFERED");
    if (!action)
        return false;
    action->trigger();
    return true;
}

void Walk(TfrmKibMain* window, const QString& folder) {
    window->ShowModule(kModuleArticle, false);
    // The "HTML Editor" command of the article list makes a word-processor
    // article, which has no plug-ins; the HTML kind through the manager.
    TdmArticleManagerUtils* utils = dmArticleManagerUtils();
    // These three are used below without a further check, so the walk ends here if one is missing.
    if (!utils || !utils->Manager() || !TdmArticleManagerUtils::Factories().EditorWindow) {
        std::fprintf(stderr, "no article manager\n");
        return;
    }
    IPtr<IJovArticleTaskUI> made;
    utils->Manager()->NewUnfiledArticle(1, made);
    TdmArticleManagerUtils::Factories().EditorWindow(made.get(), 0,
                                                     utils->DefaultFont().ShownFont.Name);
    QApplication::processEvents();
    // The factory call above gives no window to work with here, so the editor is looked up among
    // the visible top-level windows. If several match, the last one wins.
    TfrmKibRichTextEditor* editor = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<TfrmKibRichTextEditor*>(top); found && found->isVisible())
            editor = found;
    if (!editor || !editor->Task()) {
        std::fprintf(stderr, "no editor window\n");
        return;
    }
    editor->resize(1100, 760);
    IJovArticleTaskUI* task = editor->Task();
    TJovArticlePictureRec picture;
    picture.Picture.PictureKind = kJovPictureLocalFile;
    picture.Picture.LocalFile = DrawPicture(folder);
    picture.Picture.Width = 320;
    picture.Picture.Height = 200;
    // The attributes repeat the path and size as text. A new size has to be entered here, in Width
    // and Height above and in DrawPicture.
    picture.Picture.HTMLAttributes = {{QStringLiteral("src"), picture.Picture.LocalFile},
                                      {QStringLiteral("width"), QStringLiteral("320")},
                                      {QStringLiteral("height"), QStringLiteral("200")}};
    task->InsertPicture(picture, true);
    Report("inserted", task);
    TJebRibbon* ribbon = editor->Ribbon();
    ribbon->SetActiveTab(ribbon->TabIndex(QStringLiteral("rtFormat")));
    Save(editor, folder, QStringLiteral("01-picture-inserted"));

    TKibEditorPluginBars* bars = editor->PluginBars();
    if (Run(bars, kBorderGroup, QStringLiteral("Photo Paper"))) {
        Report("photo paper", task);
        Save(editor, folder, QStringLiteral("02-photo-paper"));
    }
    if (Run(bars, kBorderGroup, QStringLiteral("Cancel Border Effect"))) {
        Report("cancelled", task);
        Save(editor, folder, QStringLiteral("03-border-cancelled"));
    }
    // The steps build on each other: this one works on the picture as the border commands left it,
    // and the rotation below on the result of this one.
    if (Run(bars, kFilterGroup, QStringLiteral("Grayscale")))
        Report("grey", task);
    // This command is found by its object name instead of group and caption, so its text is
    // printed to show which command ran.
    if (auto* clockwise = editor->findChild<QAction*>(QStringLiteral("acPlugin11"))) {
        std::fprintf(stderr, "Clockwise: %s\n", qPrintable(clockwise->text()));
        clockwise->trigger();
        Report("rotated", task);
        Save(editor, folder, QStringLiteral("04-grey-rotated"));
    }
    // Has to be queued before Run, because the dialog keeps trigger from returning until it is
    // closed. The timer fires in the dialog's own event loop; if no modal window is open after 300
    // ms, the step does nothing.
    QTimer::singleShot(300, editor, [folder] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("edWatermark"))
            ->setText(QStringLiteral("Sample"));
        dialog->findChild<QComboBox*>(QStringLiteral("cbPos"))
            ->setCurrentText(QStringLiteral("Bottom Right"));
        dialog->findChild<QComboBox*>(QStringLiteral("cbFontSize"))
            ->setCurrentText(QStringLiteral("24"));
        // Saved before the click, which closes the dialog.
        Save(dialog, folder, QStringLiteral("05-watermark-dialog"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });

    if (Run(bars, kWatermarkGroup, QStringLiteral("Watermark"))) {
        Report("watermarked", task);
        Save(editor, folder, QStringLiteral("06-watermarked"));
    }
    Save(ribbon, folder, QStringLiteral("07-format-ribbon"));
    editor->CloseByProgram();
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before the application object is built, because some Qt attributes have no effect
    // afterwards.
    TKibApplication::PrepareAttributes();
    TKibApplication app(argc, argv);
    // A variable that is set but empty still counts as set; QDir then resolves the file names
    // against the current directory.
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
    if (TJebGlimmora* controller = JebGlimmora())
        controller->Hooks.ShowMainWindow = [] { RevealMainWindow(); };
    // Any result other than 1 ends the program before a main window is asked for.
    if (ShowLoadDatabase(InitializeDataModules) != 1)
        return 1;
    TfrmKibMain* window = frmKibMain();
    if (!window)
        return 1;
    window->show();
    // The walk runs from the event loop 1.5 seconds after the window is shown. Tying the timer to
    // the window drops the call if the window is destroyed first. After quit, exec returns and
    // ShutDown runs.
    QTimer::singleShot(1500, window, [window, folder] {
        Walk(window, folder);
        window->CloseByProgram();
        QCoreApplication::quit();
    });
    app.exec();
    program.ShutDown();
    // Zero says only that the event loop ended; commands that were not offered and pictures that
    // were not saved show in the printed lines.
    return 0;
}
