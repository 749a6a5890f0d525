#include "JebMultiPartFormDataStream.h"

#include "CodePage.h"

#include <QRandomGenerator>

namespace {

// A quote would end the parameter early and a line break would start a new
// header, so names never carry either as they are.
QString HeaderParameter(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.replace(QLatin1Char('"'), QLatin1String("%22"));
    return text;
}

QString HeaderValue(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Unguessable, so that no outside value can carry it by design.
QString RandomBoundary() {
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString text(27, QLatin1Char('-'));
    for (int i = 0; i < 15; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]);
    return text;
}

}  // namespace

TJebMultiPartFormDataStream::TJebMultiPartFormDataStream() {
    SetBoundary(RandomBoundary());
    open(QIODevice::ReadWrite);
}

void TJebMultiPartFormDataStream::SetBoundary(const QString& boundary) {
    boundary_ = boundary;
    contentType_ = QStringLiteral("multipart/form-data; boundary=") + boundary_;
}

// A part's content must never hold the boundary, or it would end the part
// early: a clash chooses another boundary and rewrites the delimiters so far
// (the old one appears nowhere else, as every part was checked with it).
void TJebMultiPartFormDataStream::KeepBoundaryOutOf(const QByteArray& content) {
    if (!content.contains(boundary_.toLatin1()))
        return;
    QString next = RandomBoundary();
    while (content.contains(next.toLatin1()) || buffer().contains(next.toLatin1()))
        next = RandomBoundary();
    buffer().replace(boundary_.toLatin1(), next.toLatin1());
    SetBoundary(next);
}

QString TJebMultiPartFormDataStream::Disposition(const QString& name) {
    return QStringLiteral("Content-Disposition: form-data; name=\"%1\"").arg(HeaderParameter(name));
}

void TJebMultiPartFormDataStream::WriteText(const QString& text) {
    seek(size());
    write(utf8_ ? text.toUtf8() : EncodeToCodePage(text));
}

void TJebMultiPartFormDataStream::AddFormField(const QString& name, const QString& value) {
    KeepBoundaryOutOf(utf8_ ? value.toUtf8() : EncodeToCodePage(value));
    KeepBoundaryOutOf(name.toUtf8());
    const QString lead = firstPart_ ? QStringLiteral("--") : QStringLiteral("\r\n--");
    WriteText(lead + boundary_ + QStringLiteral("\r\n") + Disposition(name) +
              QStringLiteral("\r\n\r\n") + value);
    firstPart_ = false;
}

void TJebMultiPartFormDataStream::AddFile(const QString& name, const QString& fileName,
                                          QIODevice* stream, const QString& contentType) {
    QByteArray content;
    if (stream && stream->size() > 0) {
        const qint64 position = stream->pos();
        stream->seek(0);
        content = stream->readAll();
        stream->seek(position);
    }
    KeepBoundaryOutOf(content);
    KeepBoundaryOutOf((name + fileName + contentType).toUtf8());
    QString header = QStringLiteral("--") + boundary_ + QStringLiteral("\r\n") + Disposition(name) +
                     QStringLiteral("; filename=\"%1\"").arg(HeaderParameter(fileName)) +
                     QStringLiteral("\r\nContent-Type: %1\r\n\r\n").arg(HeaderValue(contentType));
    if (size() > 0)
        header.prepend(QStringLiteral("\r\n"));
    WriteText(header);
    // A part after a first-part file needs its own line break.
    firstPart_ = false;
    if (content.isEmpty())
        return;
    seek(size());
    write(content);
}

void TJebMultiPartFormDataStream::Finish() {
    WriteText(QStringLiteral("\r\n--") + boundary_ + QStringLiteral("--\r\n"));
    seek(0);
    firstPart_ = true;
}
