#pragma once

#include "HtmlTokenizer.h"
#include "KibMicroBlogCommonApi.h"
#include "KibMicroBlogSettings.h"
#include "Library.h"
#include "TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

// Texts in failure messages as text, not as UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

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
        QFile::copy(TestOutputDir() + QStringLiteral("/Brackel.so"), beside);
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

// An XML answer as a service sends it.
inline QByteArray XmlAnswer(const QString& body) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + body).toUtf8();
}

// A service's settings for one test, put back afterwards.
class TScopedServiceSettings {
public:
    TScopedServiceSettings(int32_t service, const TKibMicroBlogServiceSettings& settings)
        : service_(service), saved_(MicroBlogServiceSettings(service)) {
        SetMicroBlogServiceSettings(service, settings);
    }
    ~TScopedServiceSettings() { SetMicroBlogServiceSettings(service_, saved_); }
    TScopedServiceSettings(const TScopedServiceSettings&) = delete;
    TScopedServiceSettings& operator=(const TScopedServiceSettings&) = delete;

private:
    int32_t service_;
    TKibMicroBlogServiceSettings saved_;
};

// Display HTML as a viewer reads it: only a, img, br and span, only href,
// src and the emoticon styles, and every address a web one.
inline ::testing::AssertionResult IsSafeDisplayHtml(const QString& html) {
    THtmlDocument document;
    document.LoadText(html);
    for (const THtmlPiece& piece : document.Pieces()) {
        if (piece.Kind == THtmlPieceKind::Comment)
            return ::testing::AssertionFailure() << "a comment in " << html.toStdString();
        if (!piece.IsTag() || piece.Length == 0)
            continue;
        static const QStringList tags{"a", "img", "br", "span"};
        if (!tags.contains(piece.TagName))
            return ::testing::AssertionFailure()
                   << "<" << piece.TagName.toStdString() << "> in " << html.toStdString();
        for (const THtmlAttribute& attribute : piece.Attributes) {
            const bool address =
                attribute.Name == QLatin1String("href") || attribute.Name == QLatin1String("src");
            const bool style = attribute.Name == QLatin1String("style") &&
                               (attribute.Value.startsWith(QLatin1String("border: none;")) ||
                                attribute.Value.startsWith(QLatin1String("overflow: hidden;")));
            if (!address && !style)
                return ::testing::AssertionFailure() << "attribute " << attribute.Name.toStdString()
                                                     << " in " << html.toStdString();
            if (address && !attribute.Value.startsWith(QLatin1String("http://")) &&
                !attribute.Value.startsWith(QLatin1String("https://")))
                return ::testing::AssertionFailure() << "address " << attribute.Value.toStdString()
                                                     << " in " << html.toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace MicroBlogTest
