#include "VeyPwdIntensity.h"

#include <QFile>

namespace {

// A character above 255 weighs two, as the site counts bytes.
int PwdWeight(const QString& password) {
    int weight = 0;
    for (const QChar c : password)
        weight += c.unicode() > 255 ? 2 : 1;
    return weight;
}

int PwdClasses(const QString& password) {
    bool upper = false, lower = false, digit = false, mark = false, wide = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            upper = true;
        else if (u >= 'a' && u <= 'z')
            lower = true;
        else if (u >= '0' && u <= '9')
            digit = true;
        else if (u > 0x20 && u < 0x7F && u != '\\')
            mark = true;
        else if (u > 255)
            wide = true;
    }
    return int(upper) + int(lower) + int(digit) + int(mark) + int(wide);
}

// A listed word that makes up most of the password weakens it.
bool PwdBuiltOnWord(const QString& lower, const QStringList& words) {
    for (const QString& word : words) {
        if (word.size() >= lower.size() * 0.6 && lower.contains(word))
            return true;
    }
    return false;
}

}  // namespace

int PwdIntensity(const QString& password, const QStringList& words) {
    if (password.isEmpty())
        return 0;
    if (PwdWeight(password) < 6)
        return 1;
    const int classes = PwdClasses(password);
    const QString lower = password.toLower();
    if (classes >= 3 && !PwdBuiltOnWord(lower, words))
        return 3;
    if (classes >= 2 && !words.contains(lower))
        return 2;
    return 1;
}

const QStringList& PwdIntensityWords() {
    static const QStringList words = [] {
        QStringList list;
        QFile file(QStringLiteral(":/oskelle/VeyPwdIntensity.words"));
        if (!file.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString word = QString::fromUtf8(line).trimmed().toLower();
            if (word.size() >= 3 && word.size() <= 16)
                list.append(word);
        }
        return list;
    }();
    return words;
}
