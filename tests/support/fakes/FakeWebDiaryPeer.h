#pragma once

// Starts webdiary_fake.py on a free 127.0.0.1 port for one test and reads
// back what it received. Values are tagged as TFakeXmlRpcPeer tags them.

#include "FakeXmlRpcPeer.h"

class TFakeWebDiaryPeer : public TFakeXmlRpcPeer {
public:
    // script: the JSON object the fake reads (see webdiary_fake.py).
    explicit TFakeWebDiaryPeer(const QJsonObject& script)
        : TFakeXmlRpcPeer(script, "webdiary_fake.py") {}
};
