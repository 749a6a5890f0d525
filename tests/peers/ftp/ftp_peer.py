#!/usr/bin/python3
"""An FTP server on 127.0.0.1 for the tests: one user over a given root.

Prints "PORT <n>" once it listens, then "HTTP <n>": a web server over
the same root. With --tls DIR it writes a self-signed
certificate for 127.0.0.1 into DIR (cert.pem) and requires TLS. With
--names-only it knows neither MLSD nor LIST.
"""
import argparse
import functools
import http.server
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(folder):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(0)
    cert.gmtime_adj_notAfter(3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    cert.sign(key, "sha256")
    path = os.path.join(folder, "cert.pem")
    with open(path, "wb") as out:
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    return path


class HandshakingDTPHandler(TLS_DTPHandler):
    """A data channel whose TLS handshake may start before its command.

    Clients begin the handshake as soon as the data connection is open; the
    stock handler takes that early read for a client that went away and
    closes the channel.
    """

    def readable(self):
        if self._ssl_accepting or self._ssl_want_read:
            return True
        return super().readable()


def start_web_server(root):
    web = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0),
        functools.partial(http.server.SimpleHTTPRequestHandler, directory=root))
    threading.Thread(target=web.serve_forever, daemon=True).start()
    return web


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--user", default="tarn")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--tls")
    parser.add_argument("--names-only", action="store_true",
                        help="know neither MLSD nor LIST: folders only by NLST")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")
    handler = FTPHandler
    if args.tls:
        handler = TLS_FTPHandler
        handler.dtp_handler = HandshakingDTPHandler
        from OpenSSL import SSL
        certfile = make_certificate(args.tls)
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(certfile)
        context.use_privatekey_file(certfile)
        # Clients resume the control channel's session on the data channel;
        # without an id context the server drops that handshake.
        context.set_session_id(b"tarnwick-ftp-peer")
        # Its data channel handshake does not complete under TLS 1.3.
        context.set_max_proto_version(SSL.TLS1_2_VERSION)
        handler.certfile = certfile
        handler.ssl_context = context
        handler.tls_control_required = True
        handler.tls_data_required = True
    if args.names_only:
        handler = type("NamesOnlyHandler", (handler,), {})
        handler.proto_cmds = {name: spec for name, spec in handler.proto_cmds.items()
                              if name not in ("MLSD", "LIST")}
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    web = start_web_server(args.root)
    print("HTTP %d" % web.server_address[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    sys.exit(main())
