#include "KibArticleTaskThreadSafe.h"

#include "Exception.h"
#include "JovEditorIntf.h"
#include "JovRVEditor.h"
#include "SyncObjects.h"
#include "TaskLog.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <exception>

namespace {

struct TKibCreateEditorInfoRec {
    const TJovCreateInfoRec* Info = nullptr;
    int32_t Key = 0;
};

struct TKibRunStepRec {
    const std::function<void()>* Step = nullptr;
    std::exception_ptr Error;
};

std::mutex factoryMutex;
TJovRichEditorFactory editorFactory;

IPtr<IJovEditor> MakeRichEditor() {
    TJovRichEditorFactory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = editorFactory;
    }
    if (factory)
        return factory();
    return MakeInterfaced<TJovRVEditor>();
}

std::timed_mutex exportMutex;

bool OnUIThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

TKibArticleTaskThreadSafe::TKibArticleTaskThreadSafe()
    : window_(std::make_unique<TMessageWindow>([this](UINT msg, WPARAM wParam, LPARAM lParam) {
          return Dispatch(msg, wParam, lParam);
      })) {}

TKibArticleTaskThreadSafe::~TKibArticleTaskThreadSafe() = default;

TKibArticleTaskThreadSafe& TKibArticleTaskThreadSafe::Instance() {
    static TKibArticleTaskThreadSafe* instance = [] {
        auto* made = new TKibArticleTaskThreadSafe;
        // The window must belong to the UI thread even when a worker asks first.
        if (QCoreApplication::instance())
            made->window_->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return *instance;
}

HWND TKibArticleTaskThreadSafe::Handle() const {
    return window_->Handle();
}

TJovRichEditorFactory TKibArticleTaskThreadSafe::SetEditorFactory(TJovRichEditorFactory factory) {
    std::lock_guard lock(factoryMutex);
    return std::exchange(editorFactory, std::move(factory));
}

int32_t TKibArticleTaskThreadSafe::CreateEditor(const TJovCreateInfoRec& info,
                                                IPtr<IJovEditor>& editor) {
    TKibCreateEditorInfoRec rec{&info, 0};
    TKibRunStepRec run;
    const std::function<void()> step = [&] {
        editor = MakeRichEditor();
        editor->Initialize(*rec.Info);
        rec.Key = ++counter_;
        editors_.insert(rec.Key, editor.get());
    };
    run.Step = &step;
    SendMessage(Handle(), WM_KIB_CREATE_EDITOR, reinterpret_cast<WPARAM>(&run), 0);
    if (run.Error)
        std::rethrow_exception(run.Error);
    return rec.Key;
}

void TKibArticleTaskThreadSafe::RemoveEditor(int32_t key) {
    SendMessage(Handle(), WM_KIB_REMOVE_EDITOR, static_cast<WPARAM>(key), 0);
}

void TKibArticleTaskThreadSafe::ShowEditView(int32_t key) {
    SendMessage(Handle(), WM_KIB_SHOW_EDIT_VIEW, static_cast<WPARAM>(key), 0);
}

void TKibArticleTaskThreadSafe::Run(const std::function<void()>& step) {
    if (OnUIThread()) {
        step();
        return;
    }
    TKibRunStepRec run;
    run.Step = &step;
    if (!SendMessage(Handle(), WM_KIB_RUN_TASK_STEP, reinterpret_cast<WPARAM>(&run), 0))
        throw Exception(QStringLiteral("The editor window of the program is gone"));
    if (run.Error)
        std::rethrow_exception(run.Error);
}

LRESULT TKibArticleTaskThreadSafe::Dispatch(UINT msg, WPARAM wParam, LPARAM /*lParam*/) {
    switch (msg) {
        case WM_KIB_CREATE_EDITOR:
        case WM_KIB_RUN_TASK_STEP: {
            auto* run = reinterpret_cast<TKibRunStepRec*>(wParam);
            try {
                (*run->Step)();
            } catch (...) {
                run->Error = std::current_exception();
            }
            return 1;
        }
        case WM_KIB_REMOVE_EDITOR:
            editors_.remove(static_cast<int32_t>(wParam));
            return 1;
        case WM_KIB_SHOW_EDIT_VIEW: {
            IJovEditor* editor = editors_.value(static_cast<int32_t>(wParam));
            if (editor && !editor->IsAvailable(1))
                (void)editor->ShowEditView(nullptr);
            return 1;
        }
        default:
            return 0;
    }
}

TKibExportLock::TKibExportLock() {
    if (!IsMessageThread()) {
        exportMutex.lock();
        return;
    }
    // A worker holding the lock may be waiting for this thread.
    WaitWithMessages(
        [](int sliceMs) { return exportMutex.try_lock_for(std::chrono::milliseconds(sliceMs)); },
        INFINITE);
}

TKibExportLock::~TKibExportLock() {
    exportMutex.unlock();
}
