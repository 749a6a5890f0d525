#pragma once

// Saves a web page (or a downloaded page or style sheet) into a local folder
// as a blog template: every resource reference points at a local file, the
// resources still to fetch are collected, url() and @import references in
// style text are rewritten, and the page is written in UTF-8. Local names
// are made safe, and nothing is written or collected outside the folder.
// Used by one thread at a time; nothing raises.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

class THtmlDocument;
class THtmlWriter;

// Kinds of a resource.
constexpr uint8_t VeyResourceOther = 0;
constexpr uint8_t VeyResourcePage = 1;
constexpr uint8_t VeyResourceStyleSheet = 2;
constexpr uint8_t VeyResourceScript = 3;

struct TVeyURIResourceRec {
    QString URL;        // absolute
    QString LocalPath;  // folder + local file name
    uint8_t Kind = VeyResourceOther;
    QByteArray ReaderCharSet;  // as the saver read the page, so a fetched page reads the same
    QByteArray WriterCharSet;
};
using TVeyURIResourceArray = QList<TVeyURIResourceRec>;

// Attribute operations of the attribute hook.
constexpr uint8_t VeyAttrOperNone = 0;
constexpr uint8_t VeyAttrOperSet = 1;
constexpr uint8_t VeyAttrOperAdd = 2;
constexpr uint8_t VeyAttrOperDelete = 3;

struct TVeyAttrOperInfoRec {
    uint8_t Operation = VeyAttrOperNone;
    QString TagName;
    QString Attribute;
    QString Value;
};

// Every text node; the hook's text is written instead.
using TJebSourceTextEvent = std::function<void(QString& text, bool& flag)>;
// Every start tag, with operation 0; the hook may answer 1, 2 or 3.
using TJebSourceAttributeEvent = std::function<void(TVeyAttrOperInfoRec& info)>;

class TJebSourceParser {
public:
    TJebSourceParser();

    void Clear();
    // Empties the resource list only: names and addresses seen stay known.
    void ClearResources() { resources_.clear(); }
    // Creates the folder; the page's file name is its URL's last segment
    // (with its query before the extension) when keepFileName is set and
    // there is one, else "index.htm".
    void SetTarget(const QString& folder, const QString& pageURL, bool keepFileName);
    [[nodiscard]] bool ProcessStream(const QByteArray& page);
    [[nodiscard]] bool ProcessFile(const QString& path);
    [[nodiscard]] bool FixStyleFile(const QString& path);
    [[nodiscard]] QString GetFolder() const { return folder_; }
    [[nodiscard]] QString GetFileName() const { return fileName_; }
    [[nodiscard]] TVeyURIResourceArray GetResources() const { return resources_; }
    void SetKeepScripts(bool value) { keepScripts_ = value; }
    void SetForceReaderCharSet(bool value);
    void SetReaderCharSet(const QByteArray& value) { readerCharSet_ = value; }
    void SetWriterCharSet(const QByteArray& value) { writerCharSet_ = value; }
    [[nodiscard]] QByteArray GetReaderCharSet() const { return readerCharSet_; }
    void SetOnText(TJebSourceTextEvent handler) { onText_ = std::move(handler); }
    void SetOnAttribute(TJebSourceAttributeEvent handler) { onAttribute_ = std::move(handler); }

    // The reference to write for one address (unchanged when it is not a
    // resource to fetch); records the resource the first time.
    [[nodiscard]] QString RewriteLink(const QString& address);
    [[nodiscard]] QString FixStyleText(const QString& text);
    // A file name that stays in its folder and reads the same in a link.
    [[nodiscard]] static QString SafeFileName(const QString& name);
    [[nodiscard]] static bool IsSkippedAddress(const QString& address);
    // Whether path lies inside folder (after "." and ".." are resolved).
    [[nodiscard]] static bool IsInsideFolder(const QString& folder, const QString& path);

private:
    [[nodiscard]] QByteArray RewritePage(const QByteArray& page);
    void RewriteTag(int index, THtmlWriter& writer, const THtmlDocument& document);
    [[nodiscard]] QString UniqueName(const QString& name);

    QString folder_;  // with a trailing "/"
    QString fileName_ = QStringLiteral("index.htm");
    QString baseURL_;
    QHash<QString, QString> addressMap_;  // absolute URL -> local name
    QSet<QString> usedNames_;
    int renamings_ = 0;
    TVeyURIResourceArray resources_;
    QByteArray readerCharSet_ = "UTF-8";
    QByteArray writerCharSet_ = "UTF-8";
    bool keepScripts_ = false;
    bool forceReaderCharSet_ = false;
    bool charsetWritten_ = false;
    TJebSourceTextEvent onText_;
    TJebSourceAttributeEvent onAttribute_;
};
