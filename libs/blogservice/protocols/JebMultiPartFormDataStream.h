#pragma once

// A multipart/form-data request body, built part by part in form order and
// posted with ContentType(). The boundary is random and may change while
// parts are added: read it (and ContentType) after the last part.

#include <QBuffer>
#include <QString>

class TJebMultiPartFormDataStream : public QBuffer {
public:
    TJebMultiPartFormDataStream();

    void SetUTF8(bool value) { utf8_ = value; }
    void AddFormField(const QString& name, const QString& value);
    void AddFile(const QString& name, const QString& fileName, QIODevice* stream,
                 const QString& contentType);
    // Closes the body and rewinds it.
    void Finish();

    [[nodiscard]] const QString& Boundary() const { return boundary_; }
    [[nodiscard]] const QString& ContentType() const { return contentType_; }

private:
    void WriteText(const QString& text);
    void SetBoundary(const QString& boundary);
    void KeepBoundaryOutOf(const QByteArray& content);
    [[nodiscard]] static QString Disposition(const QString& name);

    QString boundary_;
    QString contentType_;
    bool firstPart_ = true;
    bool utf8_ = false;
};
