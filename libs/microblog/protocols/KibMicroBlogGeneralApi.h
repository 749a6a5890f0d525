#pragma once

// The services that take the account's name and password with every
// request (HTTP Basic) and answer in XML: Jiwai, Zuosa, Minicloud, Follow5,
// and the generic steps for Renren and the emoticons-only row. Every URL
// comes ready in the request; this class adds the Basic line, the bodies,
// the page loop and the reading of the answers. One operation at a time on
// the task thread; Cancel may come from another. Nothing raises.

#include "KibMicroBlogCommonApi.h"
#include "KibMicroBlogOperations.h"

class TKibMicroBlogGeneralApi : public TKibMicroBlogCommonApi {
public:
    KIB_MB_PLAIN_OPERATIONS(KIB_MB_OVERRIDE)

    // The request bodies, as sent.
    [[nodiscard]] QByteArray UpdateStatusBody(const TJebMBMicroBlogUpdateStatusRec& request) const;
    [[nodiscard]] QByteArray DirectMessageBody(
        const TJebMBMicroBlogDirectMessagessRec& request) const;

private:
    enum class TSend { None, Get, Post, EmptyPost };
    struct TCredentials {
        QString UserName;
        QString Password;
    };

    // The request of one operation: headers, the Basic line when given, the
    // send, and the answer check; false when the answer is not usable. What
    // the request raises becomes the status.
    bool Exchange(TSend send, const QString& url, const TCredentials& credentials,
                  const QByteArray& body, QByteArray& answer);
    QByteArray Send(TSend send, const QString& url, const TCredentials& credentials,
                    const QByteArray& body);
    void RecordFailure(const std::exception& e);

    // The page loop of the paged reads: read answers true to go on.
    void ReadPages(const QString& templ, const TCredentials& credentials, bool retry,
                   int32_t maxCount, QByteArray& answer,
                   const std::function<bool(pugi::xml_node root)>& read,
                   const std::function<qsizetype()>& count, const std::function<void()>& cut);
    void ReadUserPages(const TJebMBMicroBlogUserListRec& request, uint8_t code,
                       TJebMBMicroBlogUserListResultRec& result);
    // The account for the services that want it on public reads (Jiwai, Follow5).
    [[nodiscard]] TCredentials UserCredentials(const QString& user, const QString& password) const;
    [[nodiscard]] QString RootValue() const;
    [[nodiscard]] bool IsMinicloud() const;
};
