#pragma once

#include "KibMicroBlogCommonApi.h"
#include "Library.h"

#include <QFile>

#include <gtest/gtest.h>

namespace MicroBlogTest {

inline std::string Text(const TVeyExecutionStatusRec& status) {
    return std::to_string(status.ErrorCode) + " " + status.ErrorClass.toStdString() + ": " +
           status.ErrorMessage.toStdString();
}

inline TVeyExecutionStatusRec StatusOf(IVeyGeneral& client) {
    TVeyExecutionStatusRec status;
    client.GetExecutionStatus(status);
    return status;
}

inline void LoadBrackel() {
    const QString beside = ProgramFolder() + QStringLiteral("Brackel.so");
    if (!QFile::exists(beside))
        QFile::copy(QStringLiteral(TARNWICK_OUTPUT_DIR "/Brackel.so"), beside);
    ASSERT_NE(LoadLibraryW(QStringLiteral("Brackel.so")), 0u) << LastLibraryError().toStdString();
}

// The base as an implementation sees it, with one request of the frame:
// base operation, clean status, headers (and the Basic line), send, check.
class TProbe : public TKibMicroBlogCommonApi {
public:
    explicit TProbe(int32_t serviceType) { SetServiceType(serviceType); }

    bool Fetch(const QString& url, const QString& user = {}, const QString& password = {}) {
        BeginOperation(kKibMBOpGetPublicStatus);
        raw.clear();
        try {
            raw = HttpGet(url, user, password);
            return CheckResponse(raw);
        } catch (const std::exception& e) {
            TVeyExecutionStatusRec wire;
            Caller().GetExecutionStatus(wire);
            SetExecutionStatus(wire, ExceptionClassName(e), ExceptionMessage(e));
            return false;
        }
    }

    // A page loop as the implementations run it: while the flag holds.
    int FetchPages(const QString& templ, const QString& user, const QString& password,
                   TJebMBMicroBlogStatusArray& statuses) {
        int pages = 0;
        QString url;
        for (int page = 1; ContinueFlag() && BuildPagedURL(templ, page, url, PageTime()); ++page) {
            ++pages;
            if (!Fetch(url, user, password) || !AppendXmlStatuses(QString(), XmlRoot(), statuses))
                break;
        }
        return pages;
    }

    bool Check(const QByteArray& answer) {
        BeginOperation(kKibMBOpGetPublicStatus);
        return CheckResponse(answer);
    }

    using TKibMicroBlogCommonApi::BeginOperation;
    QByteArray raw;
};

inline TVeyExecutionStatusRec StatusOf(TProbe& probe) {
    TVeyExecutionStatusRec status;
    probe.GetExecutionStatus(status);
    return status;
}

}  // namespace MicroBlogTest
