#pragma once

// The editing engine's page and its end of the web channel.

#include <QObject>
#include <QVariantMap>
#include <QWebEnginePage>

class TJebHTMLEditor;

class TJebHTMLEditorBridge : public QObject {
    Q_OBJECT
public:
    explicit TJebHTMLEditorBridge(TJebHTMLEditor* editor);

    Q_INVOKABLE void event(const QString& type, const QVariantMap& data);

private:
    TJebHTMLEditor* editor_;
};

// The editing document leaves only for the loads that the engine starts.
class TJebHTMLEditorPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit TJebHTMLEditorPage(QObject* parent);
    bool allowLoad = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};
