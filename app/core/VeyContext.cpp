#include "VeyContext.h"

#include "CoreLog.h"
#include "JebDownloadIntf.h"
#include "JovFileDataUtils.h"
#include "JovFileStorage.h"
#include "KibLibraryGetters.h"
#include "KibShellPolicy.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <mutex>

namespace {

const QString kMarker = QStringLiteral("Tesmar");
const QString kDots = QStringLiteral("\u00B7\u00B7\u00B7");

TVeyContextOpenHook& OpenHook() {
    static TVeyContextOpenHook hook = [](const QString& url) {
        QDesktopServices::openUrl(QUrl(url));
    };
    return hook;
}

QStringList SplitLines(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    // A final line break ends the last line; it adds no empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

QString VeyContextDefaultServiceAddress() {
    return QStringLiteral("http://context.tesmar-pennolo.example");
}

QString VeyContextServiceAddress() {
    if (!JovFileStorage())
        return VeyContextDefaultServiceAddress();
    return TJovFileDataUtilsAppOptions().ReadString(QStringLiteral("Context"),
                                                    QStringLiteral("ServiceAddress"),
                                                    VeyContextDefaultServiceAddress());
}

QString VeyContextCacheFile() {
    return QDir::tempPath() + QStringLiteral("/Tesmar Pennolo Context/VeyContext.dat");
}

QString VeyContextSlogan(int index) {
    return index == 0
               ? QStringLiteral("Tesmar Pennolo: write once, publish to all your blogs.")
               : QStringLiteral("Tesmar Pennolo: your posts, photos and notes in one place.");
}

QStringList VeyContextBuiltInLines(const QString& serviceAddress) {
    return {QStringLiteral("-1"),
            QStringLiteral("30000"),
            VeyContextSlogan(0),
            QStringLiteral("-1"),
            QStringLiteral("-1"),
            QStringLiteral("30000"),
            VeyContextSlogan(1),
            QStringLiteral("-2"),
            serviceAddress + QStringLiteral("/VeyContextSvr.dll?URLID=")};
}

std::optional<QColor> VeyContextColor(const QString& line, bool& ok) {
    ok = true;
    const QString text = line.trimmed();
    if (text == QLatin1String("-1"))
        return std::nullopt;
    static const QHash<QString, QRgb> kNames{
        {"clblack", 0x000000},   {"clmaroon", 0x800000},  {"clgreen", 0x008000},
        {"clolive", 0x808000},   {"clnavy", 0x000080},    {"clpurple", 0x800080},
        {"clteal", 0x008080},    {"clgray", 0x808080},    {"clsilver", 0xC0C0C0},
        {"clred", 0xFF0000},     {"cllime", 0x00FF00},    {"clyellow", 0xFFFF00},
        {"clblue", 0x0000FF},    {"clfuchsia", 0xFF00FF}, {"claqua", 0x00FFFF},
        {"clwhite", 0xFFFFFF},   {"clgrey", 0x808080},    {"clmoneygreen", 0xC0DCC0},
        {"clskyblue", 0xA6CAF0}, {"clcream", 0xFFFBF0},   {"clmedgray", 0xA4A0A0}};
    const auto named = kNames.constFind(text.toLower());
    if (named != kNames.constEnd())
        return QColor::fromRgb(*named);
    bool number = false;
    const qlonglong value = text.startsWith(QLatin1Char('$')) ? text.mid(1).toLongLong(&number, 16)
                                                              : text.toLongLong(&number, 10);
    if (!number || value < 0 || value > 0xFFFFFF) {
        ok = false;
        return std::nullopt;
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

bool VeyContextListValid(const QStringList& lines) {
    if (lines.size() < 5 || (lines.size() - 1) % 4 != 0)
        return false;
    for (int i = 0; i + 4 < lines.size(); i += 4) {
        bool colour = false;
        (void)VeyContextColor(lines[i], colour);
        bool time = false;
        const int ms = lines[i + 1].trimmed().toInt(&time);
        if (!colour || !time || ms <= 0)
            return false;
    }
    return true;
}

// TVeyContextTask

struct TVeyContextTask::TControl {
    std::mutex Lock;
    IPtr<IJebDownloadSourceCode> Source;
    bool Stopped = false;
};

TVeyContextTask::TVeyContextTask(QString serviceAddress, QString cacheFile)
    : serviceAddress_(std::move(serviceAddress)),
      cacheFile_(std::move(cacheFile)),
      control_(std::make_shared<TControl>()) {}

TVeyContextTask::~TVeyContextTask() = default;

QString TVeyContextTask::GetContextText() {
    const QStringList builtIn = VeyContextBuiltInLines(serviceAddress_);
    QFile file(cacheFile_);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return builtIn.join(QLatin1Char('\n'));
    const QStringList lines = SplitLines(QString::fromUtf8(file.readAll()));
    if (lines.isEmpty() || !lines.first().contains(kMarker))
        return builtIn.join(QLatin1Char('\n'));
    // The list comes from a server: only a well-formed one is used.
    const QStringList list = lines.mid(1);
    return (VeyContextListValid(list) ? list : builtIn).join(QLatin1Char('\n'));
}

void TVeyContextTask::StartDownload(HWND window) {
    const QString folder = QFileInfo(cacheFile_).absolutePath();
    if (!QFileInfo::exists(folder))
        (void)QDir().mkdir(folder);
    {
        std::lock_guard guard(control_->Lock);
        control_->Stopped = false;
    }
    auto* thread =
        new TUpdateThread(serviceAddress_ + QStringLiteral("/VeyContextSvr.dll?ID=0&lang=0"),
                          cacheFile_, window, control_);
    thread->SetFreeOnTerminate(true);
    thread->Resume();
}

void TVeyContextTask::StopDownload() {
    std::lock_guard guard(control_->Lock);
    control_->Stopped = true;
    if (control_->Source)
        control_->Source->CancelDownload();
}

// TUpdateThread

TUpdateThread::TUpdateThread(QString url, QString fileName, HWND window,
                             std::shared_ptr<TVeyContextTask::TControl> control)
    : url_(std::move(url)),
      fileName_(std::move(fileName)),
      window_(window),
      control_(std::move(control)) {}

void TUpdateThread::Execute() {
    NameCurrentThread(QStringLiteral("VeyContext"));
    result_ = static_cast<int>(VeyContextNotStored);
    try {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        IPtr<IJebDownloadSourceCode> source;
        GetSourceCode(source);
        bool stopped = false;
        {
            std::lock_guard guard(control_->Lock);
            control_->Source = source;
            stopped = control_->Stopped;
        }
        TVeyExecutionStatusRec status;
        if (source && !stopped)
            source->DownloadToStream(url_, &stream, status, 0);
        else
            status.Success = false;
        {
            std::lock_guard guard(control_->Lock);
            control_->Source = nullptr;
        }
        if (status.Success) {
            QSaveFile file(fileName_);
            if (file.open(QIODevice::WriteOnly) && file.write(stream.data()) == stream.size() &&
                file.commit())
                result_ = static_cast<int>(VeyContextStored);
        }
    } catch (const std::exception& e) {
        // Any failure leaves the current list: the window hears 888.
        qCWarning(lcCore) << "context download:" << e.what();
    } catch (...) {
        qCWarning(lcCore) << "context download failed with an unknown error";
    }
    PostMessage(window_, WM_VEY_CONTEXT_DOWNLOADED, static_cast<WPARAM>(result_), 0);
}

// TJebHelperThread

TJebHelperThread::TJebHelperThread(std::function<void()> procedure)
    : procedure_(std::move(procedure)) {}

void TJebHelperThread::Run(std::function<void()> procedure) {
    auto* thread = new TJebHelperThread(std::move(procedure));
    thread->SetFreeOnTerminate(true);
    thread->Resume();
}

void TJebHelperThread::Execute() {
    NameCurrentThread(QStringLiteral("JebHelper"));
    if (procedure_)
        procedure_();
}

// TVeyContext

TVeyContext::TVeyContext() {
    window_ = std::make_unique<TMessageWindow>([this](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_VEY_CONTEXT_DOWNLOADED && wParam == VeyContextStored)
            Reload();
        return 0;
    });
}

TVeyContext::~TVeyContext() = default;

HWND TVeyContext::Window() const {
    return window_->Handle();
}

void TVeyContext::StartContext() {
    index_ = 0;
    if (!task_)
        task_ = MakeInterfaced<TVeyContextTask>();
    Reload();
    task_->StartDownload(Window());
}

void TVeyContext::Reload() {
    if (!task_)
        return;
    const QStringList lines = SplitLines(task_->GetContextText());
    if (lines.isEmpty() || !VeyContextListValid(lines))
        return;
    lines_ = lines;
    baseURL_ = lines_.last();
    RandomStart();
    firstText_ = lines_[index_ + 2];
}

void TVeyContext::RandomStart() {
    const int span = static_cast<int>(lines_.size()) - 1;  // 0 .. Count - 2
    const int pick = span > 0 ? QRandomGenerator::global()->bounded(span) : 0;
    index_ = pick - pick % 4;
}

void TVeyContext::AttachLabel(TVeyContextLabel* label) {
    label->setText(firstText_);
    label->OnGetContextMsg = [this](TVeyContextLabel* target) { NextText(target); };
}

void TVeyContext::NextText(TVeyContextLabel* label) {
    if (lines_.isEmpty() || index_ + 3 >= lines_.size())
        return;
    bool ok = false;
    const std::optional<QColor> colour = VeyContextColor(lines_[index_], ok);
    label->SetContext(colour, lines_[index_ + 1].trimmed().toInt(), lines_[index_ + 2],
                      lines_[index_ + 3], baseURL_);
    index_ += 4;
    if (lines_.size() - index_ < 4)
        RandomStart();
}

namespace {
std::unique_ptr<TVeyContext>& ContextInstance() {
    static std::unique_ptr<TVeyContext> instance;
    return instance;
}
}  // namespace

TVeyContext* VeyContext() {
    auto& instance = ContextInstance();
    if (!instance) {
        instance = std::make_unique<TVeyContext>();
        qAddPostRoutine(FreeVeyContext);
    }
    return instance.get();
}

void FreeVeyContext() {
    ContextInstance().reset();
}

void SetVeyContextOpenHook(TVeyContextOpenHook hook) {
    OpenHook() = std::move(hook);
}

// TVeyContextLabel

TVeyContextLabel::TVeyContextLabel(QWidget* owner) : QLabel(owner) {
    // Texts come from a server: never read as rich text.
    setTextFormat(Qt::PlainText);
    setText(VeyContextSlogan(1));
    url_ = QStringLiteral("https://www.tesmar-pennolo.example/");
    defaultFontColor_ = palette().color(QPalette::WindowText);
    setCursor(Qt::PointingHandCursor);
    timer_ = new QTimer(this);
    timer_->setInterval(3000);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_->start();
    VeyContext()->AttachLabel(this);
}

TVeyContextLabel::~TVeyContextLabel() {
    timer_->stop();
}

QColor TVeyContextLabel::FontColor() const {
    return palette().color(QPalette::WindowText);
}

void TVeyContextLabel::SetFontColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void TVeyContextLabel::SetDefaultFontColor(const QColor& color) {
    defaultFontColor_ = color;
    SetFontColor(color);
}

void TVeyContextLabel::SetContext(const std::optional<QColor>& color, int interval,
                                  const QString& text, const QString& linkId,
                                  const QString& baseURL) {
    SetFontColor(color ? *color : defaultFontColor_);
    timer_->setInterval(interval);
    setToolTip(text);
    setText(FitText(text));
    linkId_ = linkId;
    url_ = baseURL;
}

QString TVeyContextLabel::FitText(const QString& text) const {
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(text) <= width())
        return text;
    QString fitted = text + kDots;
    while (metrics.horizontalAdvance(fitted) > width() && fitted != kDots)
        fitted.remove(fitted.size() - kDots.size() - 1, 1);
    return fitted;
}

void TVeyContextLabel::Tick() {
    if (font().underline()) {
        timer_->setInterval(3000);
        return;
    }
    if (!text().isEmpty()) {
        setToolTip(QString());
        setText(QString());
        timer_->setInterval(timeOut_);
        return;
    }
    if (OnGetContextMsg)
        OnGetContextMsg(this);
}

void TVeyContextLabel::SetUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void TVeyContextLabel::enterEvent(QEnterEvent* event) {
    if (!text().isEmpty())
        SetUnderline(true);
    QLabel::enterEvent(event);
}

void TVeyContextLabel::leaveEvent(QEvent* event) {
    SetUnderline(false);
    QLabel::leaveEvent(event);
}

void TVeyContextLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QString address = url_ + linkId_;
        // The base address comes from the downloaded list.
        if (KibIsWebAddress(address)) {
            TVeyContextOpenHook open = OpenHook();
            TJebHelperThread::Run([open, address] {
                if (open)
                    open(address);
            });
        }
    }
    QLabel::mouseReleaseEvent(event);
}

void TVeyContextLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!toolTip().isEmpty())
        setText(FitText(toolTip()));
}

void TVeyContextLabel::moveEvent(QMoveEvent* event) {
    QLabel::moveEvent(event);
    if (!toolTip().isEmpty())
        setText(FitText(toolTip()));
}
