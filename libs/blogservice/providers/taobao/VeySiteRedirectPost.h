#pragma once

// Sites that accept a form by redirecting elsewhere: the post goes out with
// the caller's redirects off, so the request ends with code 9 and the target
// stays in LastURL for the provider to judge.

#include "VeySiteParser.h"

class TVeySiteRedirectPost : public TVeySiteParser {
protected:
    // The status of one request sent with redirects off: true when it was
    // redirected, and the status then reads success.
    bool TakeRedirect();

    static constexpr uint8_t CodeRedirected = 9;

    // True when the site answered with a redirect; the status then reads
    // success. Otherwise the status is the request's and answer the page.
    bool PostRedirected(const QString& url, QIODevice& body, QByteArray& answer);
    bool PostTextRedirected(const QString& url, const QString& body, QByteArray& answer);
    // The same for a page the site may send elsewhere.
    bool GetRedirected(const QString& url, QByteArray& answer);
};
