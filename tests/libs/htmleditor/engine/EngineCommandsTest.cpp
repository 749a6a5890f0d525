#include "EngineFixture.h"

#include <functional>

namespace {

struct TCommandCase {
    const char* name;
    const char* start;
    std::function<void(TJebHTMLEditor&)> operation;
    const char* body;
};

class EngineCommands : public EngineTest, public ::testing::WithParamInterface<TCommandCase> {};

TEST_P(EngineCommands, BodyAfterOperation) {
    const TCommandCase& c = GetParam();
    Load(QString::fromUtf8(c.start));
    c.operation(*editor);
    EXPECT_EQ(Body().toStdString(), c.body);
}

const TCommandCase kCommandCases[] = {
    {"bold_on", "a[bc]d", [](TJebHTMLEditor& e) { e.SetBold(true); }, "a<b>bc</b>d"},
    {"bold_off", "a<b>[bc]</b>d", [](TJebHTMLEditor& e) { e.SetBold(false); }, "abcd"},
};

INSTANTIATE_TEST_SUITE_P(Table, EngineCommands, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
