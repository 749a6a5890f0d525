#!/usr/bin/python3
"""vsftpd on 127.0.0.1 for the tests, over a given root, as ftp_peer.py is.

The root is served to anonymous users that may upload, overwrite and
delete (a local account would need the machine's own user database).
Prints "PORT <n>" once vsftpd listens, then "HTTP <n>": a web server over
the same root. With --tls DIR it writes a self-signed certificate for
127.0.0.1 into DIR (cert.pem) and requires TLS; --no-active refuses active
mode. Runs until it is ended;
vsftpd ends with it.
"""
import argparse
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ftp"))
from ftp_peer import make_certificate, start_web_server  # noqa: E402

VSFTPD = "/usr/sbin/vsftpd"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def open_tree(root):
    # Sessions run as the unprivileged ftp user: the root stays its own
    # (vsftpd refuses a writable one), everything below is theirs to change.
    os.chmod(root, 0o755)
    for folder, folders, files in os.walk(root):
        for name in folders:
            os.chmod(os.path.join(folder, name), 0o777)
        for name in files:
            os.chmod(os.path.join(folder, name), 0o666)


def config(root, port, work, certfile, active):
    lines = [
        "listen=YES", "listen_ipv6=NO", "listen_address=127.0.0.1",
        "listen_port=%d" % port, "background=NO",
        "anonymous_enable=YES", "local_enable=NO", "no_anon_password=YES",
        "anon_root=%s" % root, "write_enable=YES", "anon_upload_enable=YES",
        "anon_mkdir_write_enable=YES", "anon_other_write_enable=YES",
        "anon_world_readable_only=NO", "anon_umask=022",
        "connect_from_port_20=NO", "pasv_address=127.0.0.1",
        "port_enable=%s" % ("YES" if active else "NO"),
        "secure_chroot_dir=%s" % os.path.join(work, "empty"),
        "seccomp_sandbox=NO", "xferlog_enable=NO", "dirmessage_enable=NO",
        "vsftpd_log_file=%s" % os.path.join(work, "vsftpd.log"),
        "idle_session_timeout=600", "data_connection_timeout=600",
    ]
    if os.geteuid() != 0:
        lines.append("run_as_launching_user=YES")
    if certfile:
        lines += [
            "ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
            "force_anon_data_ssl=YES", "rsa_cert_file=%s" % certfile,
            "rsa_private_key_file=%s" % certfile, "require_ssl_reuse=NO",
        ]
    return "\n".join(lines) + "\n"


def wait_listening(port, server):
    for _ in range(200):
        if server.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            time.sleep(0.05)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--tls")
    parser.add_argument("--no-active", action="store_true",
                        help="refuse active mode (PORT and EPRT)")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tarnwick-vsftpd-")
    os.mkdir(os.path.join(work, "empty"), 0o755)
    certfile = make_certificate(args.tls) if args.tls else None
    open_tree(args.root)
    port = free_port()
    conf = os.path.join(work, "vsftpd.conf")
    with open(conf, "w") as out:
        out.write(config(os.path.abspath(args.root), port, work, certfile, not args.no_active))
    server = subprocess.Popen([VSFTPD, conf])

    # The wait below returns once vsftpd has gone; waiting here as well
    # would deadlock on the wait's own lock.
    signal.signal(signal.SIGTERM, lambda *_: server.terminate())
    if not wait_listening(port, server):
        sys.stderr.write("vsftpd did not start\n")
        server.kill()
        return 1
    print("PORT %d" % port, flush=True)
    web = start_web_server(args.root)
    print("HTTP %d" % web.server_address[1], flush=True)
    server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
