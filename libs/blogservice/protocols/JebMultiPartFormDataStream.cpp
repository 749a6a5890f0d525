#include "JebMultiPartFormDataStream.h"

#include "CodePage.h"

#include <QDateTime>

namespace {

// A quote would end the parameter early and a line break would start a new
// header, so names never carry either as they are.
QString HeaderParameter(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.replace(QLatin1Char('"'), QLatin1String("%22"));
    return text;
}

}  // namespace

TJebMultiPartFormDataStream::TJebMultiPartFormDataStream()
    : boundary_(QStringLiteral("---------------------------") +
                QDateTime::currentDateTime().toString(QStringLiteral("MMddyyhhmmsszzz"))),
      contentType_(QStringLiteral("multipart/form-data; boundary=") + boundary_) {
    open(QIODevice::ReadWrite);
}

QString TJebMultiPartFormDataStream::Disposition(const QString& name) {
    return QStringLiteral("Content-Disposition: form-data; name=\"%1\"").arg(HeaderParameter(name));
}

void TJebMultiPartFormDataStream::WriteText(const QString& text) {
    seek(size());
    write(utf8_ ? text.toUtf8() : EncodeToCodePage(text));
}

void TJebMultiPartFormDataStream::AddFormField(const QString& name, const QString& value) {
    const QString lead = firstPart_ ? QStringLiteral("--") : QStringLiteral("\r\n--");
    WriteText(lead + boundary_ + QStringLiteral("\r\n") + Disposition(name) +
              QStringLiteral("\r\n\r\n") + value);
    firstPart_ = false;
}

void TJebMultiPartFormDataStream::AddFile(const QString& name, const QString& fileName,
                                          QIODevice* stream, const QString& contentType) {
    QString header = QStringLiteral("--") + boundary_ + QStringLiteral("\r\n") + Disposition(name) +
                     QStringLiteral("; filename=\"%1\"").arg(HeaderParameter(fileName)) +
                     QStringLiteral("\r\nContent-Type: %1\r\n\r\n").arg(contentType);
    if (size() > 0)
        header.prepend(QStringLiteral("\r\n"));
    WriteText(header);
    if (!stream || stream->size() == 0)
        return;
    const qint64 position = stream->pos();
    stream->seek(0);
    seek(size());
    write(stream->readAll());
    stream->seek(position);
}

void TJebMultiPartFormDataStream::Finish() {
    WriteText(QStringLiteral("\r\n--") + boundary_ + QStringLiteral("--\r\n"));
    seek(0);
    firstPart_ = true;
}
