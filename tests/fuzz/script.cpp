// A sign-in page's script as the providers run it: the input up to its first
// NUL is the script, the rest the expression or the function's argument; the
// first byte picks an expression or a call. A script that runs too long or
// takes too much ends with the evaluator's error, never with the process.
#include "FuzzInput.h"
#include "JebLibUtils.h"

#include <QCoreApplication>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    const qsizetype split = bytes.indexOf('\0');
    const QString code = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString rest = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));
    try {
        if (data[0] & 1)
            (void)TJebLibUtils::EvalScriptCall(code, QStringLiteral("JScript"),
                                               QStringLiteral("f"), {rest, rest}, 500);
        else
            (void)TJebLibUtils::EvalScript(code, QStringLiteral("JavaScript"),
                                           rest.isEmpty() ? QStringLiteral("x") : rest, 500);
    } catch (const std::exception&) {
        // The evaluator's own failure: what a provider reports.
    }
    return 0;
}
