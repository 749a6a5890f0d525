#pragma once

#include "../../support/program_state/TestWidgetApp.h"
#include "TestEmoticon.h"

#include "JovEditorTagUtils.h"
#include "JovEditorTypes.h"
#include "JovRVItems.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The whole file, empty when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the program writes to standard output. It runs in a scratch folder:
// unrtf writes the pictures it meets into its working folder.
inline QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    const QTemporaryDir scratch;
    process.setWorkingDirectory(scratch.path());
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A small picture file for the editor to load.
inline QString WritePicture(const QString& folder, const QString& name, QColor color, int width = 8,
                            int height = 6) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    const QString file = folder + QLatin1Char('/') + name;
    image.save(file, "PNG");
    return file;
}

// One value of an item tag or link tag.
inline QString TagValue(const QString& tagText, const QString& name) {
    TJovEditorTagUtilsClass tag;
    tag.SetText(tagText);
    return tag.GetValue(name);
}

inline QTextCharFormat TestItem(JovRVItems::Kind kind, const QString& itemText) {
    QTextCharFormat format;
    format.setObjectType(JovRVItems::ObjectType);
    format.setProperty(JovRVItems::PropKind, static_cast<int>(kind));
    format.setProperty(JovRVItems::PropItemText, itemText);
    return format;
}

// Item texts and link tags of every item and link run, in document order.
inline QStringList ItemTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString item = format.stringProperty(JovRVItems::PropItemText);
            const QString link = format.stringProperty(JovRVItems::PropLinkTag);
            if (!item.isEmpty() || !link.isEmpty())
                texts.append(item + QStringLiteral(" / ") + link);
        }
    }
    return texts;
}

// An emoticon typed as its shortcut, shown from the file.
inline IPtr<TTestEmoticonInfo> ShortcutEmoticon(int id, const QString& shortcut,
                                                const QString& file) {
    auto emoticon = MakeInterfaced<TTestEmoticonInfo>();
    emoticon->Id = id;
    emoticon->Names = {QStringLiteral("smile")};
    emoticon->FileName = file;
    emoticon->Alias = shortcut;
    emoticon->LocalPath = file;
    emoticon->CachePath = file;
    return emoticon;
}
