#pragma once

// Find, find-next and replace on the active view: a WebEngine page that
// carries the editing kit (HTML mode) or the source view's text control.
// Result codes: 0 found and selected, 1 not found, 2 not found upwards but
// present, 3 not found downwards but present, 4 nothing to repeat.
// UI thread only.

#include "JovEditorIntf.h"

#include <QPointer>
#include <QString>
#include <QTextDocument>

class QPlainTextEdit;
class QWebEnginePage;

class TJebEditorFindReplace {
public:
    TJebEditorFindReplace() = default;

    void SetHTMLMode(bool value);
    [[nodiscard]] bool HTMLMode() const { return htmlMode_; }
    void SetDocument(QWebEnginePage* page);
    void SetSourceEditor(QPlainTextEdit* editor);

    [[nodiscard]] int Find(const QString& text, const TJovFindOptionsRec& options);
    [[nodiscard]] int FindNext();
    [[nodiscard]] int Replace(const QString& search, const QString& replacement, int& count,
                              const TJovFindOptionsRec& options);
    TJebEditorFindReplace& SetReplacing(bool value);
    [[nodiscard]] bool Replacing() const { return replacing_; }

private:
    [[nodiscard]] int FindInDocument(const QString& text, const TJovFindOptionsRec& options);
    [[nodiscard]] int FindNextInDocument();
    [[nodiscard]] int SearchDocument(int start, int end);
    [[nodiscard]] int MissCode(const QString& whole) const;
    [[nodiscard]] int ReplaceInDocument(const QString& search, const QString& replacement,
                                        int& count, TJovFindOptionsRec options);
    [[nodiscard]] bool ReplaceCurrentInDocument(const QString& search, const QString& replacement);
    [[nodiscard]] int FindInSource(const QString& text, const TJovFindOptionsRec& options);
    [[nodiscard]] int FindNextInSource();
    [[nodiscard]] int SearchSource(bool entireScope);
    [[nodiscard]] int ReplaceInSource(const QString& search, const QString& replacement, int& count,
                                      const TJovFindOptionsRec& options);
    [[nodiscard]] bool SameText(const QString& selected, const QString& search) const;
    [[nodiscard]] QTextDocument::FindFlags SourceFlags() const;
    QVariant Kit(const char* name, const QVariantList& args = {}) const;
    [[nodiscard]] QVariantMap KitSelection() const;

    bool htmlMode_ = true;
    QPointer<QWebEnginePage> page_;
    QPointer<QPlainTextEdit> source_;
    int rangeStart_ = -1;
    int rangeEnd_ = -1;
    bool replacing_ = false;
    QString lastText_;
    QString lastReplacement_;
    TJovFindOptionsRec last_{0, 1, 0, 0, 0, 0};
};
