#pragma once

#include "Interfaces.h"
#include "MessageWindow.h"
#include "Thread.h"

#include <QColor>
#include <QLabel>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class TVeyContextLabel;

constexpr UINT WM_VEY_CONTEXT_DOWNLOADED = WM_USER + 100;  // 1124
constexpr WPARAM VeyContextStored = 999;
constexpr WPARAM VeyContextNotStored = 888;

struct IVeyContextTask : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{80C17EF0-4870-4E32-89DF-EFE9ED50F340}");
    virtual QString GetContextText() = 0;
    virtual void StartDownload(HWND window) = 0;
    virtual void StopDownload() = 0;

protected:
    ~IVeyContextTask() = default;
};

// The address of the context-text service: "Context"/"ServiceAddress" of
// the application options, else the built-in default.
[[nodiscard]] QString VeyContextServiceAddress();
[[nodiscard]] QString VeyContextDefaultServiceAddress();
// "<temp>/Tesmar Pennolo Context/VeyContext.dat".
[[nodiscard]] QString VeyContextCacheFile();
// The two built-in entries and the base URL of the service.
[[nodiscard]] QStringList VeyContextBuiltInLines(const QString& serviceAddress);
[[nodiscard]] QString VeyContextSlogan(int index);  // 0 or 1
// A colour line: "-1" is none (nullopt with ok), a colour name ("clRed") or
// a number (decimal or "$" hex, BGR). ok false when it is neither.
[[nodiscard]] std::optional<QColor> VeyContextColor(const QString& line, bool& ok);
// A list is usable when it holds whole entries of colour, time, text and
// link id, and a last line with the base URL.
[[nodiscard]] bool VeyContextListValid(const QStringList& lines);

class TVeyContextTask final : public TInterfacedObjectOf<IVeyContextTask> {
public:
    explicit TVeyContextTask(QString serviceAddress = VeyContextServiceAddress(),
                             QString cacheFile = VeyContextCacheFile());
    ~TVeyContextTask() override;

    QString GetContextText() override;
    void StartDownload(HWND window) override;
    void StopDownload() override;

    struct TControl;

private:
    QString serviceAddress_;
    QString cacheFile_;
    std::shared_ptr<TControl> control_;
};

// Downloads the list into the cache file and posts the result; frees itself.
class TUpdateThread final : public TThread {
public:
    TUpdateThread(QString url, QString fileName, HWND window,
                  std::shared_ptr<TVeyContextTask::TControl> control);

protected:
    void Execute() override;

private:
    QString url_;
    QString fileName_;
    HWND window_;
    int result_ = static_cast<int>(VeyContextNotStored);
    std::shared_ptr<TVeyContextTask::TControl> control_;
};

// Runs one procedure at the highest priority; frees itself when done.
class TJebHelperThread final : public TThread {
public:
    explicit TJebHelperThread(std::function<void()> procedure);
    static void Run(std::function<void()> procedure);

protected:
    void Execute() override;

private:
    std::function<void()> procedure_;
};

// The process-wide context service.
class TVeyContext {
public:
    TVeyContext();
    ~TVeyContext();
    TVeyContext(const TVeyContext&) = delete;
    TVeyContext& operator=(const TVeyContext&) = delete;

    void StartContext();
    void AttachLabel(TVeyContextLabel* label);
    void NextText(TVeyContextLabel* label);

    [[nodiscard]] HWND Window() const;
    [[nodiscard]] const QStringList& Lines() const { return lines_; }
    [[nodiscard]] int Index() const { return index_; }
    [[nodiscard]] const QString& FirstText() const { return firstText_; }
    [[nodiscard]] const QString& BaseURL() const { return baseURL_; }
    [[nodiscard]] IVeyContextTask* Task() const { return task_.get(); }
    // Tests and other set-ups start with their own task.
    void SetTask(IPtr<IVeyContextTask> task) { task_ = std::move(task); }
    void Reload();

private:
    void RandomStart();
    std::unique_ptr<TMessageWindow> window_;
    QStringList lines_;
    int index_ = 0;
    QString firstText_;
    IPtr<IVeyContextTask> task_;
    QString baseURL_;
};

// The service, made on first use and freed before the application object.
[[nodiscard]] TVeyContext* VeyContext();
void FreeVeyContext();

// Opens an address for the label (on a helper thread); only http and https.
using TVeyContextOpenHook = std::function<void(const QString& url)>;
void SetVeyContextOpenHook(TVeyContextOpenHook hook);

class TVeyContextLabel : public QLabel {
public:
    explicit TVeyContextLabel(QWidget* owner = nullptr);
    ~TVeyContextLabel() override;

    void SetContext(const std::optional<QColor>& color, int interval, const QString& text,
                    const QString& linkId, const QString& baseURL);

    [[nodiscard]] QString URL() const { return url_; }
    void SetURL(const QString& url) { url_ = url; }
    [[nodiscard]] QString LinkID() const { return linkId_; }
    [[nodiscard]] QColor DefaultFontColor() const { return defaultFontColor_; }
    void SetDefaultFontColor(const QColor& color);
    [[nodiscard]] int TimeOut() const { return timeOut_; }
    void SetTimeOut(int ms) { timeOut_ = ms; }
    [[nodiscard]] QTimer* Timer() const { return timer_; }
    [[nodiscard]] QString Hint() const { return toolTip(); }
    [[nodiscard]] QColor FontColor() const;

    std::function<void(TVeyContextLabel*)> OnGetContextMsg;

    void Tick();
    // The text cut to the width with "···" at its end.
    [[nodiscard]] QString FitText(const QString& text) const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void SetUnderline(bool on);
    void SetFontColor(const QColor& color);
    QString url_;
    QString linkId_;
    QColor defaultFontColor_;
    int timeOut_ = 2000;
    QTimer* timer_ = nullptr;
};
