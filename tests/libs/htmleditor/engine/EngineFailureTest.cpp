// A page process that ends under the editor leaves a view that says why, not
// an empty page.
#include "EngineFixture.h"
#include "TestWait.h"

#include <QLabel>
#include <QWebEnginePage>

namespace {

class EngineFailure : public EngineTest {};

TEST_F(EngineFailure, ACrashedPageProcessIsSaidInTheView) {
    Load(QStringLiteral("<p>text</p>"));
    ASSERT_TRUE(editor->EngineFailure().isEmpty());
    // The engine's own debugging address ends the page's process.
    editor->page()->load(QUrl(QStringLiteral("chrome://crash")));
    ASSERT_TRUE(ProcessEventsUntil([this] { return !editor->EngineFailure().isEmpty(); },
                                   std::chrono::seconds(60)))
        << "the page process did not end";
    const QString said = editor->EngineFailure();
    EXPECT_TRUE(said.startsWith(QStringLiteral("The HTML editor could not start: the web engine's "
                                               "page process")))
        << said.toStdString();
    const auto* label = editor->findChild<QLabel*>(QStringLiteral("lblEngineFailure"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisibleTo(editor.get()));
    EXPECT_EQ(label->geometry(), editor->rect());
}

}  // namespace
