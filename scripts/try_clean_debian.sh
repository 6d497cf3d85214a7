#!/usr/bin/env bash
# Tries the README's two commands as a new user would, on a clean Debian 12 root:
# debootstrap, install only what the README asks for first (git, and sudo for a
# user who is not root), clone, then ./test.sh with no display and ./run.sh
# against an Xvfb on this machine, closing the game's window as a window manager
# does. Needs root, debootstrap, Xvfb and xdotool here; not for CI.
#
#   scripts/try_clean_debian.sh ROOT [--as-root] [--run-first] [--remove]
#
# ROOT must not exist yet. JOBS (default 3) is passed on; LOG_DIR (default
# ROOT.logs) gets one log a step and times.txt. The mirror is the one this
# machine's apt uses. --remove deletes ROOT at the end once nothing is mounted.
set -euo pipefail
# All in one function, so that bash has read it whole before it runs: editing
# this file during a trial does not disturb it.
main() {
  root="${1:?usage: $0 ROOT [--as-root] [--run-first] [--remove]}"
  shift
  as_root=0 remove=0 run_first=0
  for a in "$@"; do
    case "$a" in
    --as-root) as_root=1 ;;
    --run-first) run_first=1 ;;
    --remove) remove=1 ;;
    *) echo "unknown option $a" >&2 && exit 2 ;;
    esac
  done
  [ "$(id -u)" -eq 0 ] || { echo "run this as root" >&2 && exit 2; }
  [ -e "$root" ] && { echo "$root exists; choose a new folder" >&2 && exit 2; }
  src="$(cd "$(dirname "$0")/.." && pwd)"
  branch="$(git -C "$src" rev-parse --abbrev-ref HEAD)"
  jobs="${JOBS:-3}"
  logs="${LOG_DIR:-$root.logs}"
  mkdir -p "$logs"
  : >"$logs/times.txt"
  root="$(mkdir -p "$root" && cd "$root" && pwd)"

  # "URI suite" for every enabled Debian source of this machine, both formats.
  apt_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ } print $i, $(i + 1) }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'function flush() { if (deb && enabled) { n = split(uris, u, " "); m = split(suites, s, " ");
             for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j] }
             deb = 0; enabled = 1; uris = ""; suites = "" }
           BEGIN { enabled = 1 }
           /^[[:space:]]*$/ { flush(); next }
           /^Types:/ { deb = ($0 ~ /[[:space:]]deb([[:space:]]|$)/) }
           /^Enabled:/ { enabled = ($2 != "no") }
           /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
           /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
           END { flush() }' "$f"
    done
  }
  mirror="$(apt_sources | awk '$2 == "bookworm" { print $1; exit }')"
  security="$(apt_sources | awk '$2 == "bookworm-security" { print $1; exit }')"
  [ -n "$mirror" ] || { echo "this machine's apt has no bookworm source" >&2 && exit 1; }

  mounts=()
  xvfb_pid=""
  cleanup() {
    local i
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
      umount "${mounts[i]}" || umount -l "${mounts[i]}" || true
    done
    mounts=()
  }
  trap cleanup EXIT
  bind() { # bind SOURCE TARGET-IN-ROOT [mount options...]
    local target="$root$2"
    mkdir -p "$target"
    if [ "$1" = proc ] || [ "$1" = sysfs ] || [ "$1" = devpts ]; then
      mount -t "$1" "$1" "$target" "${@:3}"
    else
      mount --bind "$1" "$target"
    fi
    mounts+=("$target")
  }

  # step NAME COMMAND...: runs it, logs it, and records how long it took.
  step() {
    local name="$1" start rc=0
    shift
    start=$(date +%s)
    echo "== $name"
    "$@" >"$logs/$name.log" 2>&1 || rc=$?
    printf '%-12s %5ss  exit %s\n' "$name" "$(($(date +%s) - start))" "$rc" | tee -a "$logs/times.txt"
    if [ "$rc" -ne 0 ]; then
      tail -n 40 "$logs/$name.log" >&2
      exit "$rc"
    fi
  }

  # in_root USER COMMAND: a login-like shell in the root with a new user's bare environment.
  in_root() {
    local user="$1" home=/root
    [ "$user" = root ] || home="/home/$user"
    chroot "$root" /usr/sbin/runuser -u "$user" -- env -i HOME="$home" USER="$user" \
      PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin TERM=dumb bash -c "cd && $2"
  }

  step debootstrap debootstrap --variant=minbase bookworm "$root" "$mirror"
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    if [ -n "$security" ]; then echo "deb $security bookworm-security main"; fi
  } >"$root/etc/apt/sources.list"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" >"$root/etc/hosts"
  # Services that packages install are not started inside the root.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  bind proc /proc
  bind sysfs /sys
  bind /dev /dev
  bind devpts /dev/pts -o newinstance,ptmxmode=0666

  user=root
  needs="git"
  if [ "$as_root" -eq 0 ]; then
    user=newcomer
    needs="git sudo"
  fi
  # What a new user needs before the README's commands.
  step before in_root root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $needs >/dev/null &&
    if [ $user != root ]; then useradd -m -s /bin/bash $user &&
      echo '$user ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/$user; fi"
  git clone -q --bare --single-branch --branch "$branch" "$src" "$root/srv/tercet.git"
  # git refuses to clone a folder that another user owns.
  chroot "$root" chown -R "$user:" /srv/tercet.git
  step clone in_root "$user" "git clone -q /srv/tercet.git tercet && git -C tercet log --oneline -1"

  run_tests() {
    step test.sh in_root "$user" "cd tercet && JOBS=$jobs ./test.sh"
  }

  play() {
    # run.sh with a display: Xvfb here, its socket bound into the root.
    display=70
    while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break || sleep 0.1; done
    bind /tmp/.X11-unix /tmp/.X11-unix
    start=$(date +%s)
    echo "== run.sh"
    setsid bash -c "$(declare -f in_root); root=$root; in_root $user 'cd tercet && DISPLAY=:$display JOBS=$jobs exec ./run.sh'" \
      >"$logs/run.sh.log" 2>&1 &
    game=$!
    window=""
    for _ in $(seq 3600); do
      window="$(DISPLAY=:$display xdotool search --name '^Tercet$' 2>/dev/null | head -1)" && [ -n "$window" ] && break
      kill -0 "$game" 2>/dev/null || break
      sleep 1
    done
    if [ -z "$window" ]; then
      tail -n 40 "$logs/run.sh.log" >&2
      echo "run.sh showed no window" >&2
      kill -- "-$game" 2>/dev/null || true
      exit 1
    fi
    shown=$(($(date +%s) - start))
    sleep 8 # let the start-up screen give way to the first screen
    DISPLAY=:$display import -window root "$logs/run.sh.png" || true
    # Close as a window manager's close button does: WM_DELETE_WINDOW.
    DISPLAY=:$display /usr/bin/python3 - "$window" <<'EOF'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
d = x.XOpenDisplay(None)
e = ClientMessage(type=33, window=int(sys.argv[1]), format=32)
e.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
EOF
    rc=0
    wait "$game" || rc=$?
    printf '%-12s %5ss  exit %s  (window after %ss)\n' run.sh "$(($(date +%s) - start))" "$rc" "$shown" | tee -a "$logs/times.txt"
    [ "$rc" -eq 0 ] || { tail -n 40 "$logs/run.sh.log" >&2 && exit "$rc"; }
    kill "$xvfb_pid" && wait "$xvfb_pid" || true
    xvfb_pid=""
    umount "$root/tmp/.X11-unix"
    unset 'mounts[-1]'
  }

  if [ "$run_first" -eq 1 ]; then
    play
    run_tests
  else
    run_tests
    play
  fi

  cleanup
  if [ "$remove" -eq 1 ]; then
    if grep -q " $root[/ ]" /proc/mounts; then
      echo "something is still mounted under $root; not removing it" >&2
      exit 1
    fi
    rm -rf --one-file-system "$root"
  fi
  echo "The two commands passed on a clean root; logs in $logs"
}
main "$@"
exit
