#!/bin/sh
# CI as a fresh machine sees it: a minimal Debian 12 (debootstrap, nothing
# else installed), a clone of one branch, an empty compile cache, and only
# the cores given. Run as root:
#   tools/ci-chroot.sh FOLDER [BRANCH] [CORES]     (CORES like 0,1)
# The log is FOLDER/ci.log; the steps' times are printed at the end.
set -eu
folder=$(realpath -m "$1")
branch=${2:-$(git -C "$(dirname "$0")" rev-parse --abbrev-ref HEAD)}
cores=${3:-0,1}
source=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ ! -x "$folder/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$folder" "$mirror"
fi
cp /etc/resolv.conf "$folder/etc/resolv.conf"
# debootstrap leaves no hosts file; every installed machine has one, and the
# database server's set-up looks the host's name up.
if [ ! -s "$folder/etc/hosts" ]; then
    printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' \
        "$(hostname)" >"$folder/etc/hosts"
fi
rm -rf "$folder/ci"
git clone --quiet --branch "$branch" "$source" "$folder/ci"

mounted=""
mount_into() {
    mount "$@"
    eval "mounted=\"\${$#} \$mounted\""
}
cleanup() {
    for m in $mounted; do
        umount -l "$m" 2>/dev/null || true
    done
}
trap cleanup EXIT INT TERM
mount_into -t proc proc "$folder/proc"
mount_into -t sysfs sys "$folder/sys"
mount_into --bind /dev "$folder/dev"
mount_into -t devpts devpts "$folder/dev/pts"
mount_into -t tmpfs tmpfs "$folder/dev/shm"

status=0
taskset -c "$cores" chroot "$folder" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb sh -c 'cd /ci && bash .ci/run' >"$folder/ci.log" 2>&1 || status=$?
echo "exit $status"
"$source/tools/ci-times.sh" "$folder/ci.log"
exit "$status"
