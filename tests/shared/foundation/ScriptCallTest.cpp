// The call form of the script evaluator: values go in as values.

#include "JebLibUtils.h"
#include "ScriptApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <thread>

namespace script_call_test {

using U = TJebLibUtils;

// An undefined entry becomes an empty string when the array is joined, so a missing argument shows
// up as nothing between the bars.
const QString kJoin = QStringLiteral("function join(a, b, c) { return [a, b, c].join('|'); }");

TEST(ScriptCall, ArgumentsArriveAsTheyAre) {
    EnsureApplication();
    const struct {
        const char* name;
        QString value;
    } rows[] = {
        {"apostrophe", QStringLiteral("it's")},
        {"backslash", QStringLiteral("c:\\x\\'")},
        {"line breaks", QStringLiteral("a\r\nb\nc\u2028d")},
        {"script end tag", QStringLiteral("</script><script>x()</script>")},
        {"quote and code", QStringLiteral("'); throw 1; ('")},
        {"non-ASCII", QStringLiteral("中文 é")},
        {"empty", QString()},
    };
    // Each value goes in twice, next to a plain "z", so damage to one argument or a shift to its
    // neighbour changes the result. The first row must give "it's|it's|z".
    for (const auto& row : rows) {
        EXPECT_EQ(U::EvalScriptCall(kJoin, "JavaScript", "join", {row.value, row.value, "z"}),
                  row.value + u'|' + row.value + QStringLiteral("|z"))
            << row.name;
    }
    // Fewer arguments leave the rest undefined, as a script call does.
    EXPECT_EQ(U::EvalScriptCall(kJoin, "JavaScript", "join", {"a"}), "a||");
}

TEST(ScriptCall, TheEngineIsBareAndFreshEachCall) {
    EnsureApplication();
    // The first line of the script runs before kinds() assigns seen, and the assignment has no
    // var, so it creates a global. An engine kept for the second call would report "number" as the
    // last entry.
    const QString probe = QStringLiteral(
        "var leaked = typeof seen;"
        "function kinds() { seen = 1; return [typeof console, typeof Qt, typeof XMLHttpRequest,"
        " typeof require, typeof print, leaked].join(','); }");
    const QString all =
        QStringLiteral("undefined,undefined,undefined,undefined,undefined,undefined");
    EXPECT_EQ(U::EvalScriptCall(probe, "JavaScript", "kinds", {}), all);
    // The global the first call made is gone in the second.
    EXPECT_EQ(U::EvalScriptCall(probe, "JavaScript", "kinds", {}), all);
}

// The first two rows hold valid code and fail only when the function is looked up or called, the
// third fails while parsing, and the others throw while running. All must surface as the same
// exception type.
TEST(ScriptCall, FailuresRaise) {
    EnsureApplication();
    const struct {
        const char* name;
        QString code, function;
    } rows[] = {
        {"no such function", "var f = 1;", "g"},
        {"not a function", "var f = 1;", "f"},
        {"syntax error", "function f( {", "f"},
        {"throws an Error", "function f() { throw new Error('boom'); }", "f"},
        {"throws a string", "function f() { throw 'boom'; }", "f"},
        {"reference error", "function f() { return nothere(); }", "f"},
    };
    for (const auto& row : rows) {
        EXPECT_THROW((void)U::EvalScriptCall(row.code, "JavaScript", row.function, {"x"}),
                     EJebScriptError)
            << row.name;
    }
    // The loop has already shown that this code raises. Here the thrown string, which is no Error
    // object, must still reach the message.
    try {
        (void)U::EvalScriptCall("function f() { throw 'boom'; }", "JavaScript", "f", {});
    } catch (const EJebScriptError& e) {
        EXPECT_TRUE(e.Message().contains("boom")) << e.what();
    }
    // The code is the join that works as JavaScript, so the language name alone causes the
    // refusal.
    EXPECT_THROW((void)U::EvalScriptCall(kJoin, "VBScript", "join", {}), EJebScriptError);
    // After a failure the next call runs clean.
    EXPECT_EQ(U::EvalScriptCall(kJoin, "JavaScript", "join", {"a", "b", "c"}), "a|b|c");
}

TEST(ScriptCall, AnEndlessCallStopsAtTheLimit) {
    EnsureApplication();
    const QString endless = QStringLiteral("function spin() { for (;;) {} }");
    QElapsedTimer timer;
    timer.start();
    try {
        (void)U::EvalScriptCall(endless, "JavaScript", "spin", {}, 300);
        // ADD_FAILURE records the failure without leaving the test, so the time checks below still
        // run.
        ADD_FAILURE() << "an endless call returned";
    } catch (const EJebScriptError& e) {
        EXPECT_TRUE(e.Message().contains("too long")) << e.what();
    }
    // The lower bound sits 50 ms under the limit of 300 to allow for timer rounding; the wide
    // upper bound leaves room for a busy machine.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LT(timer.elapsed(), 5000);
    // The default limit is two seconds.
    timer.restart();
    EXPECT_THROW((void)U::EvalScriptCall(endless, "JavaScript", "spin", {}), EJebScriptError);
    EXPECT_GE(timer.elapsed(), 1900);
    EXPECT_LT(timer.elapsed(), 8000);
}

TEST(ScriptCall, TwoThreadsAtOnce) {
    EnsureApplication();
    const QString count = QStringLiteral(
        "var n = 0; function run(tag) { for (var i = 0; i < 20000; ++i) n += 1;"
        " return tag + ':' + n; }");
    QString results[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t) {
        // The loop changes t while the threads run, so it is captured by value. Each thread writes
        // only its own slot of results, which needs no lock.
        threads[t] = std::thread([&results, &count, t] {
            for (int round = 0; round < 5; ++round)
                results[t] = U::EvalScriptCall(count, "JavaScript", "run", {QString::number(t)});
        });
    }
    // Both threads must be joined before results is read, and a std::thread destroyed while still
    // joinable ends the process.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(results[0], "0:20000");
    EXPECT_EQ(results[1], "1:20000");
}

}  // namespace script_call_test
