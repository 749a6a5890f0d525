#pragma once

#include "../LoopbackCaller.h"
#include "TestHttpServer.h"
#include "VeyBlogApiMapper.h"
#include "VeyTypeApiMapper.h"

#include <gtest/gtest.h>

#include <regex>

inline std::string Answer(const std::string& value) {
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>";
}

inline std::string MethodOf(const TTestRequest& request) {
    std::smatch m;
    static const std::regex name("<methodName>([^<]*)</methodName>");
    return std::regex_search(request.body, m, name) ? m[1].str() : std::string();
}

// A host record whose endpoints all point at the loopback server.
inline TVeyHostRec LoopbackHost(const TTestHttpServer& server) {
    TVeyHostRec host;
    host.UserName = QStringLiteral("user");
    host.Password = QStringLiteral("secret");
    SetHostEndPoints(QStringLiteral("http://127.0.0.1:%1/xmlrpc.php").arg(server.Port()),
                     host.HostName, host.EndPoints);
    return host;
}

inline IPtr<TVeyBlogApiMapper> LoopbackMapper(const TVeyHostRec& host) {
    auto mapper = MakeInterfaced<TVeyBlogApiMapper>();
    mapper->Converter().SetHTTPCallerFactory(&LoopbackCaller);
    mapper->SetHost(host);
    return mapper;
}

// A host whose endpoints all point at the fake on port.
inline TVeyHostRec HostOn(int port, int32_t kind = 0) {
    TVeyHostRec host;
    host.HostKind = kind;
    host.UserName = QStringLiteral("acc");
    host.Password = QStringLiteral("secret");
    SetHostEndPoints(QStringLiteral("http://127.0.0.1:%1/RPC2").arg(port), host.HostName,
                     host.EndPoints);
    return host;
}

inline IPtr<TVeyConvertBlogApi> ConverterFor(const TVeyHostRec& host) {
    auto converter = MakeInterfaced<TVeyConvertBlogApi>();
    converter->SetHTTPCallerFactory(&LoopbackCaller);
    converter->SetHost(host);
    return converter;
}

inline void ExpectSuccess(const TVeyExecutionStatusRec& status) {
    EXPECT_TRUE(status.Success) << int(status.ErrorCode) << " " << status.ErrorClass.toStdString()
                                << ": " << status.ErrorMessage.toStdString();
}
