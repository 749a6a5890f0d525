#pragma once

// Finds the character set of a downloaded blog page: a declared set wins;
// otherwise the first candidate (UTF-8, then GB2312) whose decoding holds
// the probe text. Used on one thread at a time; nothing raises.

#include <QByteArray>
#include <QString>

class QIODevice;

class TJebHTMLCharset {
public:
    void Load(QIODevice& stream);
    void LoadBytes(const QByteArray& bytes);
    void SetProbe(const QString& probe) { probe_ = probe; }
    void Detect();
    // A converter name ("UTF-8", "GB2312") or the declared set as the page names it.
    [[nodiscard]] QByteArray CharSet() const { return charSet_; }
    [[nodiscard]] bool IsDeclared() const { return declared_; }
    // Set by Detect when the page was too large or too deeply nested to try
    // a candidate on (the set stays UTF-8); empty otherwise.
    [[nodiscard]] const QString& Refusal() const { return refusal_; }

private:
    [[nodiscard]] bool TryCharSet(const QByteArray& charSet);

    QByteArray bytes_;
    QByteArray charSet_ = "UTF-8";
    bool declared_ = false;
    QString probe_;
    QString refusal_;
};
