#pragma once

#include <cstdint>

// Error codes that the HTTP caller puts into TVeyExecutionStatusRec.ErrorCode
// when a request fails. Callers test these numbers (retry rules, the
// "unreachable" and "connection problem" events), so they never change.
//
//  code  class                 meaning                                   retry?
//  ----  --------------------  ----------------------------------------  ------
//     0  (exception class)     unexpected failure inside the caller       yes
//     4  EJebAbortException    cancelled: Disconnect, Stop or the token   -
//     7  EJebReadTimeout       no data within the read time-out, or the   yes
//                              request's deadline passed
//     9  EJebHTTPRedirect      a redirect answer that was not followed    -
//    11  EJebStreamError       the reply could not be written locally     yes
//    12  EJebHTTPError         the server answered 4xx or 5xx             no
//    24  (success)             answered after followed redirects: the     -
//                              request succeeded, GetLastError holds
//                              {Success true, 24}
//    13  EJebSocketError       the host name could not be resolved        no
//    28  EJebSocketError       the connection was not made in time        no
//    49  EJebSocketError       connection cut or reset during transfer    yes
//    50  EJebSSLError          TLS failed: untrusted certificate, wrong   no
//                              host name or handshake error
//    51  EJebProtocolError     the reply is not valid HTTP: no or a       yes
//                              nonsense status line, headers too large,
//                              cut or holding NUL, a bad Content-Length
//    52  EJebReplyTooLarge     the reply body passed its size limit       no
//    90  EJebSocketError       connection refused / host not reachable    no
//    93  EJebProxyError        the proxy failed or refused                no
//    96  EJebHTTPError         unusable request: bad address or scheme    no
//   106  EJebSocketError       the server closed without any answer       yes
//                              ("Empty response")
//
// "retry?" is the rule of the blog clients' error analysis: 12, 13, 28, 50,
// 90, 93 and 96 are never retried (52 should join them there).
namespace JebHTTPError {
constexpr uint8_t Unclassified = 0;
constexpr uint8_t Cancelled = 4;
constexpr uint8_t ReadTimeout = 7;
constexpr uint8_t RedirectNotFollowed = 9;
constexpr uint8_t LocalWrite = 11;
constexpr uint8_t HTTPStatus = 12;
constexpr uint8_t FollowedRedirects = 24;
constexpr uint8_t HostNotFound = 13;
constexpr uint8_t ConnectTimeout = 28;
constexpr uint8_t ConnectionCut = 49;
constexpr uint8_t TLSFailure = 50;
constexpr uint8_t ProtocolFailure = 51;
constexpr uint8_t ReplyTooLarge = 52;
constexpr uint8_t ConnectRefused = 90;
constexpr uint8_t ProxyFailure = 93;
constexpr uint8_t BadRequest = 96;
constexpr uint8_t EmptyResponse = 106;
}  // namespace JebHTTPError
