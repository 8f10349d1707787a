#!/bin/bash
# scripts/install-deps.sh with stand-ins for id, dpkg-query, sudo and apt-get:
# apt-get must see DEBIAN_FRONTEND=noninteractive whether or not it goes
# through sudo (which, like the real one, starts the command with a cleared
# environment), and sudo is used only when not root.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
unset DEBIAN_FRONTEND
SCRIPT=$(cd "$(dirname "$0")/../../scripts" && pwd)/install-deps.sh
. "$(dirname "$0")/lib/common.sh"
e2e_work shell-deps

for uid in 1000 0; do
  bin=$WORK/bin$uid
  log=$WORK/log$uid
  mkdir -p "$bin"
  printf '#!/bin/sh\necho %s\n' "$uid" >"$bin/id"
  printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
  printf '#!/bin/sh\necho sudo >>%s\nexec /usr/bin/env -i PATH="$PATH" "$@"\n' "$log" >"$bin/sudo"
  printf '#!/bin/sh\necho "apt-get $1 ${DEBIAN_FRONTEND:-unset}" >>%s\n' "$log" >"$bin/apt-get"
  chmod +x "$bin"/*
  PATH=$bin:$PATH bash "$SCRIPT" >"$WORK/out$uid" 2>&1 || fail "uid $uid: script failed"
  for step in update install; do
    grep -qx "apt-get $step noninteractive" "$log" 2>/dev/null ||
      fail "uid $uid: apt-get $step ran as: $(grep "apt-get $step" "$log" 2>/dev/null)"
  done
  sudos=$(grep -cx sudo "$log" 2>/dev/null)
  if [ "$uid" = 0 ]; then expected=0; else expected=2; fi
  [ "$sudos" = "$expected" ] || fail "uid $uid: sudo used $sudos times, expected $expected"
done

e2e_report "install-deps: all good"
