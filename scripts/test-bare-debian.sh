#!/usr/bin/env bash
# Runs the README's two commands on a bare Debian 12: a minimal root
# (mmdebstrap's minbase, the set of Debian's own container image) with only
# make added, the repo's current commit cloned into it, and everything else
# left for the repo's own scripts to install (make bare-debian).
#
#   scripts/test-bare-debian.sh           a new root from the kept bare one
#   scripts/test-bare-debian.sh --keep    the last run's root as it was left
#                                         (its packages installed: quicker,
#                                         but it no longer proves the install)
#   scripts/test-bare-debian.sh --fresh   make the bare root again first
#   scripts/test-bare-debian.sh --command "make windows" ...
#                                         these commands instead of the three
#                                         below (each --command one step)
#
# Inside the root, as root, with a clean environment, it runs in turn:
#   make build   what `make run` does before it needs a display: install the
#                "run" packages alone and build the program with them
#   make test    install the rest and run every test
#   make run     under `xvfb-run -a` (installed by make test): it passes when
#                the program prints its key guide; the script then ends it,
#                since the program itself runs until Escape
# Each step's output goes to the terminal and to build-bare/logs/, and the
# script ends with a line for each step and exits non-zero when one failed.
#
# The root uses this machine's apt sources, the options it reaches them with
# and its local CA certificates, so that it reaches the same archives as the
# machine does; it is kept in build-bare/ (the bare root as a tarball, the
# last run's root beside it) with the downloaded .deb files, which a new run
# reuses instead of fetching them again. /proc, /sys, /dev, /dev/pts and
# /dev/shm are mounted inside while it runs and unmounted on every exit.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
dir=${ORVANEL_BARE_DIR:-$repo/build-bare}
tarball=$dir/debian12-minbase.tar
root=$dir/root
logs=$dir/logs
args=("$@")
reuse=new
steps=()
usage="usage: test-bare-debian.sh [--keep|--fresh] [--command COMMAND]..."
while [ $# -gt 0 ]; do
    case "$1" in
        --keep) reuse=keep ;;
        --fresh) reuse=fresh ;;
        --command) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; steps+=("$2"); shift ;;
        *) echo "$usage" >&2; exit 2 ;;
    esac
    shift
done
[ ${#steps[@]} -gt 0 ] || steps=("make build" "make test" "xvfb-run -a make run")
[ "$(id -u)" -eq 0 ] || { echo "test-bare-debian.sh: run it as root (it makes a chroot)" >&2; exit 1; }
# In a mount namespace of its own, so that no mount of the root reaches the
# machine's (whatever the machine's propagation) or outlives the run.
if [ -z "${ORVANEL_BARE_NAMESPACE:-}" ]; then
    exec unshare --mount --propagation private env ORVANEL_BARE_NAMESPACE=1 "$0" "${args[@]}"
fi
scripts/install-deps.sh bare

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "test-bare-debian.sh: the work tree has uncommitted changes; the root gets commit ${commit:0:12} without them"
fi
mkdir -p "$dir" "$logs" "$dir/archives/partial"
exec 9>"$dir/lock"
flock -n 9 || { echo "test-bare-debian.sh: another run uses $dir" >&2; exit 1; }

mounted() {  # the mount points at or below the root, deepest first
    awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r
}

# Processes left in the root (a wineserver, an X server) hold its mounts.
end_processes() {
    local signal=$1 pid found=0
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] || continue
        kill "-$signal" "$pid" 2>/dev/null && found=1
    done
    [ "$found" = 1 ]
}
unmount_all() {
    if end_processes TERM; then
        for _ in $(seq 100); do end_processes 0 || break; sleep 0.1; done
        end_processes KILL || true
    fi
    local m
    for m in $(mounted); do
        umount "$m" 2>/dev/null || umount -l "$m" || echo "test-bare-debian.sh: could not unmount $m" >&2
    done
}
trap unmount_all EXIT
trap 'exit 130' INT TERM
unmount_all  # a run killed before its trap could run

if [ "$reuse" = fresh ] || [ ! -f "$tarball" ]; then
    # The machine's sources, each file as it is (mmdebstrap takes both forms).
    sources=()
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sources+=("$f")
    done
    [ ${#sources[@]} -gt 0 ] || { echo "test-bare-debian.sh: no apt sources on this machine" >&2; exit 1; }
    # How the machine reaches them: proxies, and archive snapshots whose
    # Release files have expired.
    apt-config dump Acquire::http::Proxy Acquire::https::Proxy Acquire::Check-Valid-Until \
        Acquire::Check-Date Acquire::Retries >"$dir/apt.conf"
    options=(--variant=minbase --include=make --mode=root --format=tar)
    [ -s "$dir/apt.conf" ] && options+=(--aptopt="$dir/apt.conf")
    echo "Making a bare Debian 12 root into $tarball (log: $logs/mmdebstrap.log)"
    if ! mmdebstrap "${options[@]}" bookworm "$tarball.part" "${sources[@]}" >"$logs/mmdebstrap.log" 2>&1; then
        tail -n 30 "$logs/mmdebstrap.log" >&2
        echo "test-bare-debian.sh: mmdebstrap failed" >&2
        exit 1
    fi
    mv "$tarball.part" "$tarball"
    [ "$reuse" = keep ] && reuse=new
fi

if [ "$reuse" != keep ] || [ ! -d "$root/root/orvanel" ]; then
    [ -z "$(mounted)" ] || { echo "test-bare-debian.sh: $root still has mounts: $(mounted)" >&2; exit 1; }
    rm -rf --one-file-system "$root"
    mkdir -p "$root"
    tar --numeric-owner -xpf "$tarball" -C "$root"
    # What a machine has from its maker rather than its packages: the local
    # CA certificates (ca-certificates, once installed, adds them to the
    # bundle npm reads), the name service's files.
    if [ -d /usr/local/share/ca-certificates ]; then
        cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    fi
    cp -L /etc/resolv.conf /etc/hosts "$root/etc/"
    # An X server here listens on an abstract socket too, which a chroot does
    # not separate: xvfb-run -a inside takes the first display without a lock
    # file in the root's /tmp, so locks up to :999 keep it off the machine's.
    for n in $(seq 99 999); do : >"$root/tmp/.X$n-lock"; done
    git clone -q --no-hardlinks "$repo" "$root/root/orvanel"
    git -C "$root/root/orvanel" -c advice.detachedHead=false checkout -q --detach "$commit"
fi
echo "The root $root holds commit ${commit:0:12}"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount --bind "$dir/archives" "$root/var/cache/apt/archives"

in_root() {  # COMMAND: runs in the clone as a new machine's root would
    chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /root/orvanel && $1" </dev/null 9>&-  # the run's lock stays the run's
}

# The program runs until Escape: started on a virtual display, it passes once
# its key guide is printed (up to 5 minutes for a loaded machine), and is then
# ended with its X server.
run_check='log=/root/make-run.log
setsid xvfb-run -a make run >"$log" 2>&1 &
pid=$!
for _ in $(seq 3000); do
    grep -q "^Press .R. key" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
cat "$log"
grep -q "^Press .R. key" "$log" && ok=0 || ok=1
kill -TERM -- "-$pid" 2>/dev/null || true
wait "$pid" || true
exit "$ok"'

results=()
failed=0
for step in "${steps[@]}"; do
    command=$step
    [ "$step" = "xvfb-run -a make run" ] && command=$run_check
    log=$logs/$(printf '%s' "$step" | tr -c 'A-Za-z0-9.' '-').log
    echo "=== $step (log: $log)"
    start=$(date +%s)
    set +e
    in_root "$command" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    set -e
    took=$(( $(date +%s) - start ))
    took=$(printf '%d min %02d s' $((took / 60)) $((took % 60)))
    if [ "$status" -eq 0 ]; then
        results+=("PASS  $step  ($took)")
    else
        results+=("FAIL  $step  (status $status, $took; log: $log)")
        failed=1
    fi
done

echo "=== On a bare Debian 12 root, commit ${commit:0:12}:"
printf '%s\n' "${results[@]}"
exit "$failed"
