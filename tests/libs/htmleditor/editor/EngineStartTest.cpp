// The web engine ends the whole process when it cannot start; the HTML
// editor asks first, refuses the view and says why, and the process stays.
#include "JovEditorIntf.h"
#include "KibLibraryLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QMessageBox>

#include <optional>

namespace {

// Sets an environment variable for the scope, or unsets it (nullptr).
class TScopedEnv {
public:
    TScopedEnv(const char* name, const char* value) : name_(name) {
        if (qEnvironmentVariableIsSet(name))
            saved_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~TScopedEnv() {
        if (saved_)
            qputenv(name_, *saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

QMessageBox* ShownMessage() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("msgEngineCannotStart") && w->isVisible())
            return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

// The editor asked for through the library, as the program asks: no editor,
// the message shown, and the process still here to check both.
TEST(EngineStartRefused, AnEngineThatCannotStartGivesAMessageNotAnEditor) {
    ASSERT_NE(LoadServiceLibrary(QStringLiteral("Fenwyr.dll")), 0u);
    struct TCase {
        const char* Name;
        const char* Helper;      // QTWEBENGINEPROCESS_PATH, nullptr: the installed one
        bool SandboxOn;          // the switches taken away
        const char* Says;
    };
    std::vector<TCase> cases = {
        {"no helper", "/nonexistent/QtWebEngineProcess", false,
         "helper program /nonexistent/QtWebEngineProcess was not found"},
    };
    if (geteuid() == 0)
        cases.push_back({"root with the sandbox on", nullptr, true,
                         "does not run as root with its sandbox on"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TScopedEnv helper("QTWEBENGINEPROCESS_PATH", c.Helper);
        std::optional<TScopedEnv> flags, disable;
        if (c.SandboxOn) {
            flags.emplace("QTWEBENGINE_CHROMIUM_FLAGS", nullptr);
            disable.emplace("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
        }
        IPtr<IInterface> editor;
        CallLibraryGetter(QStringLiteral("Fenwyr.dll"), QStringLiteral("GetHTMLEditor"), editor);
        EXPECT_FALSE(editor);
        QMessageBox* box = ShownMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith(QStringLiteral("The HTML editor could not start: ")))
            << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(QLatin1String(c.Says))) << box->text().toStdString();
        delete box;
    }
    // With the engine's conditions back, the editor comes again.
    IPtr<IInterface> editor;
    CallLibraryGetter(QStringLiteral("Fenwyr.dll"), QStringLiteral("GetHTMLEditor"), editor);
    EXPECT_TRUE(editor);
}

}  // namespace
