// Writes and reads an XML-RPC call that carries a 1 MB post with 200
// categories and nested structs, and compares the time with Python's
// xmlrpc.client dumps and loads of the same call.

#include "JebXmlRpcType.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

IPtr<IJebRpcFunction> BuildCall() {
    QString body;
    body.reserve(1 << 20);
    const QString paragraph = QStringLiteral(
        "<p>Fish &amp; chips \"quoted\" & 'single' <b>bold</b> caf\u00e9 \u4e2d\u6587 text.</p>\n");
    while (body.toUtf8().size() < (1 << 20))
        body += paragraph;

    auto call = NewRpcFunction(QStringLiteral("metaWeblog.newPost"));
    call->AddString(QStringLiteral("1"));
    call->AddString(QStringLiteral("user"));
    call->AddString(QStringLiteral("p&ss<word>"));
    auto content = NewRpcStruct();
    content->AddEscapedString(QStringLiteral("title"), QStringLiteral("A <title> & more"));
    content->AddEscapedString(QStringLiteral("description"), body);
    auto categories = NewRpcArray();
    for (int i = 0; i < 200; ++i)
        categories->AddString(QStringLiteral("Category %1 & friends").arg(i));
    content->AddArray(QStringLiteral("categories"), categories.get());
    auto fields = NewRpcArray();
    for (int i = 0; i < 20; ++i) {
        auto field = NewRpcStruct();
        field->AddEscapedString(QStringLiteral("key"), QStringLiteral("key%1").arg(i));
        field->AddEscapedString(QStringLiteral("value"), QStringLiteral("value <%1>").arg(i));
        auto nested = NewRpcStruct();
        nested->AddInteger(QStringLiteral("length"), i * 1000);
        nested->AddDouble(QStringLiteral("ratio"), i / 7.0);
        nested->AddBoolean(QStringLiteral("on"), i % 2 == 0);
        field->AddStruct(QStringLiteral("meta"), nested.get());
        fields->AddStruct(field.get());
    }
    content->AddArray(QStringLiteral("custom_fields"), fields.get());
    content->AddDate(QStringLiteral("dateCreated"), EncodeDateTime(2024, 1, 31, 8, 5, 9));
    call->AddStruct(content.get());
    call->AddBoolean(true);
    return call;
}

double BestSeconds(int rounds, const auto& work) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = 20;
    auto call = BuildCall();
    QByteArray xml;
    const double write = BestSeconds(rounds, [&] { xml = call->GetRequestXML(); });
    const double read = BestSeconds(rounds, [&] {
        auto result = TJebXmlRpcParser::ParseUtf8(xml, true);
        if (result->GetType() != JebRpcBoolean)
            std::abort();
    });
    std::printf("document: %lld bytes\n", static_cast<long long>(xml.size()));
    std::printf("ours:     write %.2f ms, read %.2f ms, total %.2f ms\n", write * 1e3, read * 1e3,
                (write + read) * 1e3);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("call.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return 2;
    file.close();

    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(TARNWICK_BENCH_DIR "/python_xmlrpc.py"),
                                             path, QString::number(rounds)});
    if (!python.waitForFinished(300000) || python.exitCode() != 0) {
        std::printf("python3 failed: %s\n", python.readAllStandardError().constData());
        return 2;
    }
    const QList<QByteArray> figures = python.readAllStandardOutput().trimmed().split(' ');
    const double pyWrite = figures.value(0).toDouble();
    const double pyRead = figures.value(1).toDouble();
    std::printf("python:   write %.2f ms, read %.2f ms, total %.2f ms\n", pyWrite * 1e3,
                pyRead * 1e3, (pyWrite + pyRead) * 1e3);
    const double ratio = (pyWrite + pyRead) / (write + read);
    std::printf("speed-up: %.1fx (write %.1fx, read %.1fx)\n", ratio, pyWrite / write,
                pyRead / read);
    return ratio >= 3.0 ? 0 : 1;
}
