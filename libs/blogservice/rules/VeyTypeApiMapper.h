#pragma once

// Endpoints of a host from one address, and the host record of a task.

#include "VeyHostRec.h"

// Splits an address into host, path, SSL flag and port; false only when the
// port is not a decimal number (the host name is set then, the port not).
bool SplitHostURL(const QString& address, QString& hostName, QString& path, bool& ssl,
                  int32_t& port);

// Points all 15 endpoints at the address; leaves both outputs untouched when
// the address does not split.
void SetHostEndPoints(const QString& address, QString& hostName, TVeyEndPointArray& endPoints);

// What a blog task knows of its blog: the pieces its host record is made of.
struct TVeyHostRecSource {
    int32_t TaskId = 0;
    int32_t TaskRef = 0;
    TVeyHostInfoRec HostInfo;
    TVeyAccountAuthenticationRec Account;
    QString BlogText;
    int32_t BlogValue = 0;
    QString BlogURL;
};

// Fills a host record field by field from the task header and its blog.
[[nodiscard]] TVeyHostRec MakeHostRec(const TVeyHostRecSource& source);
