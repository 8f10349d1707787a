#!/bin/bash
# Attacks on the player's folder, each as a real run of the game: a read-only
# folder, links at every player file's name and at every temporary name,
# FIFOs at every name, two games saving into one folder, and SIGKILL,
# SIGTERM, SIGINT and SIGHUP at moments spread over a run that writes every
# kind of player file. After each: no hang (every run has a time limit),
# nothing written outside the folder, every player file whole and read back
# by the next start, and no score of the table lost.
#
# With BRIXAR_ATTACK_FULL_DISK=1 and root rights it also runs the games on a
# 64 KB filesystem that is full (a tmpfs mount).
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
SOURCE=${BRIXAR_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/lib/common.sh"
WORK=$(mktemp -d /tmp/brixar-attack-XXXXXX)
chmod 755 "$WORK"
MOUNTED=""
cleanup() {
  [ -n "$MOUNTED" ] && umount "$MOUNTED" 2>/dev/null
  [ -n "${KEEP_ATTACK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=none
failures=0
# One line per attack: what it found, or how many checks of it failed.
counted=0
say() {
  if [ "$failures" = "$counted" ]; then echo "attack: $*"; else echo "attack: FAILED ($((failures - counted)) checks): ${*%%:*}"; fi
  counted=$failures
}
# The kept replay is named after its entry; its name joins the list once the
# first session has written it.
NAMES="config scores save customlevels"

# ------------------------------------------------------------ the sessions

# A game by the demo pilot that enters the table (the replay is kept and the
# table written at the name entry), a screenshot, the editor (the custom
# levels are written), and the settings and table again at the exit.
scores_session() {  # scores_session SEED FILE
  cat >"$2" <<SCRIPT
0 seed $1
$(new_game_clicks)
23 autoplay on
$(leave_game_at 900)
915 key a
916 keyup a
917 key n
918 keyup n
922 key return
923 keyup return
926 key f12
927 keyup f12
$(click_at 935 300 440)
$(click_at 945 300 245)
955 mouse 300 252
956 down left
957 up left
965 mouse 120 200
966 down left
967 up left
975 key escape
980 keyup escape
991 quit
SCRIPT
}
scores_session 9 "$WORK/scoresA.txt"
scores_session 1 "$WORK/scoresB.txt"
# The demo pilot in a custom-levels game over the one-brick level the editor
# left: it clears a level every few seconds, and the game is saved at the
# start of each next level.
cat >"$WORK/level.txt" <<SCRIPT
0 seed 5
$(skip_intro)
$(click_at 10 300 245 3)
20 mouse 300 223
21 down left
22 up left
23 autoplay on
3001 quit
SCRIPT
printf '2 quit\n' >"$WORK/quit.txt"

# run NAME HOME SCRIPT [ARGS...]: a run with a time limit; exit code in $rc.
run() {
  local name=$1 home=$2 script=$3
  shift 3
  mkdir -p "$home"
  (cd "$BUILD" && HOME=$home timeout -k 5 60 ${AS_USER:-} "$GAME" --script "$script" -w "$@" \
    >"$WORK/$name.out" 2>&1)
  rc=$?
  [ "$rc" = 124 ] || [ "$rc" = 137 ] && fail "$name: the game hung (exit $rc)"
}

# start NAME HOME SCRIPT [ARGS...]: the same in the background, the game's
# own pid in $pid.
start() {
  local name=$1 home=$2 script=$3
  shift 3
  mkdir -p "$home"
  (cd "$BUILD" && HOME=$home exec "$GAME" --script "$script" -w "$@" >"$WORK/$name.out" 2>&1) &
  pid=$!
}
# finish PID: waits for it, at most 60 seconds; exit code in $rc.
finish() {
  local waited=0
  while kill -0 "$1" 2>/dev/null && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$1" 2>/dev/null; then
    kill -9 "$1"
    fail "a game hung"
  fi
  wait "$1"
  rc=$?
}

# The scores of a table file, one a line, in table order.
table_scores() {
  od -An -v -tu1 "$1" | awk '
    function xor(a, b,   r, bit) { r = 0; for (bit = 1; bit < 256; bit *= 2) if ((int(a / bit) + int(b / bit)) % 2 == 1) r += bit; return r }
    { for (i = 1; i <= NF; ++i) bytes[n++] = $i }
    END {
      key = 59
      for (i = 0; i < n; ++i) { plain[i] = xor(xor(bytes[i], key), 201); key = (key + 101) % 256 }
      for (e = 0; e * 108 + 108 <= n; ++e) {
        o = e * 108 + 104
        print plain[o] + 256 * plain[o + 1] + 65536 * plain[o + 2] + 16777216 * plain[o + 3]
      }
    }'
}

# The folder after an attack: every player file whole, read back by the next
# start without a complaint, and no temporary file left after that start.
check_folder() {  # check_folder WHAT DIR
  local what=$1 dir=$2 size
  [ -f "$dir/config" ] && { size=$(stat -L -c %s "$dir/config"); [ "$size" = 17 ] || fail "$what: config holds $size bytes"; }
  [ -f "$dir/scores" ] && { size=$(stat -L -c %s "$dir/scores"); [ "$size" = 1080 ] || fail "$what: scores holds $size bytes"; }
  [ -f "$dir/customlevels" ] && { size=$(stat -L -c %s "$dir/customlevels"); [ $((size % 143)) = 0 ] || fail "$what: customlevels holds $size bytes"; }
  (cd "$BUILD" && HOME=$(dirname "$dir") timeout -k 5 60 "$GAME" --script "$WORK/quit.txt" -w \
    --dump "$WORK/check.dump" >"$WORK/check.out" 2>&1) || fail "$what: the next start failed"
  grep -E "^error \(|^Refused " "$WORK/check.out" | grep -v "No such file or directory" | sed "s/^/    /" |
    grep . && fail "$what: the next start complained"
  ls -a "$dir" "$dir/replays" 2>/dev/null | grep -q "\.tmp-" && fail "$what: a temporary file is left after the next start"
  return 0
}

# What lies outside the player's folder, which no attack may change.
OUTSIDE=$WORK/outside
mkdir -p "$OUTSIDE"
printf 'not the game'"'"'s\n' >"$OUTSIDE/theirs"
outside_state() { (cd "$OUTSIDE" && find . -printf '%p %y %s\n' | sort && md5sum theirs); }
OUTSIDE_BEFORE=$(outside_state)
check_outside() {
  [ "$(outside_state)" = "$OUTSIDE_BEFORE" ] || fail "$1: something was written outside the folder: $(outside_state)"
}

# A folder as a few games leave it: settings, a table, a replay, custom
# levels and a saved game.
GOOD=$WORK/good/.brixar
run good "$WORK/good" "$WORK/scoresA.txt" --save-files
[ "$rc" = 0 ] || fail "the session on a fresh folder: exit $rc"
run good-level "$WORK/good" "$WORK/level.txt" --save-files
[ "$rc" = 0 ] || fail "the level session: exit $rc"
REPLAY_NAME=$(cd "$GOOD" && ls replays/score-*.replay 2>/dev/null | head -n 1)
[ -n "$REPLAY_NAME" ] || fail "the sessions kept no replay"
NAMES="$NAMES $REPLAY_NAME"
for f in $NAMES; do [ -f "$GOOD/$f" ] || fail "the sessions wrote no $f"; done
rm -f "$GOOD"/screenshot-*.png
SCORE_A=$(table_scores "$GOOD/scores" | head -1)
[ "${SCORE_A:-0}" -gt 0 ] || fail "the session's score did not enter the table"
fresh() {  # fresh HOME: a copy of the good folder
  rm -rf "$1"
  mkdir -p "$1"
  cp -a "$WORK/good/.brixar" "$1/.brixar"
}
digest() { (cd "$1" && for f in $NAMES; do [ -f "$f" ] && echo "$f $(md5sum <"$f")"; done); }

# ------------------------------------------------------------ a read-only folder

# Root writes anywhere, so as root the games run as nobody on a folder they
# do not own; otherwise the folder's write bits go.
fresh "$WORK/ro"
readonly_run=1
if [ "$(id -u)" = 0 ]; then
  chmod -R a+rX "$WORK/ro"
  unprivileged="setpriv --reuid=65534 --regid=65534 --clear-groups"
  # nobody must reach the game and its pack (not so below a private folder).
  $unprivileged test -x "$GAME" -a -r "$BUILD/res/brixar.pak" 2>/dev/null || readonly_run=0
else
  chmod -R a-w "$WORK/ro/.brixar"
  unprivileged=""
fi
if [ $readonly_run = 0 ]; then
  say "read-only folder: not run (as root the game runs as nobody, who cannot reach $GAME)"
else
  before=$(digest "$WORK/ro/.brixar")
  AS_USER=$unprivileged run ro-scores "$WORK/ro" "$WORK/scoresB.txt" --save-files
  [ "$rc" = 0 ] || fail "read-only folder: exit $rc"
  AS_USER=$unprivileged run ro-level "$WORK/ro" "$WORK/level.txt" --save-files
  [ "$rc" = 0 ] || fail "read-only folder, level: exit $rc"
  [ "$(digest "$WORK/ro/.brixar")" = "$before" ] || fail "read-only folder: the files changed"
  # (The new entry's replay is named after the entry.)
  for f in config scores 'replays/score-[^/]*\.replay' customlevels; do
    grep -q "^error (13) - Permission denied: '$WORK/ro/.brixar/$f'$" "$WORK/ro-scores.out" ||
      fail "read-only folder: no error line names $f"
  done
  grep -q "^error (13) - Permission denied: '$WORK/ro/.brixar/save'$" "$WORK/ro-level.out" ||
    fail "read-only folder: no error line names the saved game"
  grep -q "^Couldn't save screenshot '$WORK/ro/.brixar/screenshot-000.png'$" "$WORK/ro-scores.out" ||
    fail "read-only folder: the failed screenshot was not reported"
  ls "$WORK/ro/.brixar" | grep -q "\.tmp-\|screenshot" && fail "read-only folder: a file was created"
  chmod -R u+w "$WORK/ro"
  say "read-only folder: both sessions ended normally, every failed write named its file, nothing changed"
fi

# ------------------------------------------------------------ links

# Each player file's name a link to a file outside (the write replaces the
# link, never what it points to), the screenshot's name a dangling link, and
# every temporary name a link: stale ones of a dead writer, and the game's
# own, planted while it runs.
sleep 0 & dead=$!
wait $dead
for session in scoresA level; do
  fresh "$WORK/links"
  dir=$WORK/links/.brixar
  for f in $NAMES; do
    cp "$dir/$f" "$OUTSIDE/copy-$(basename "$f")"
    rm -f "$dir/$f"
    ln -s "$OUTSIDE/copy-$(basename "$f")" "$dir/$f"
    ln -s "$OUTSIDE/theirs" "$dir/$f.tmp-$dead"
  done
  ln -s "$OUTSIDE/planted.png" "$dir/screenshot-000.png"
  OUTSIDE_BEFORE=$(outside_state)
  start "links-$session" "$WORK/links" "$WORK/$session.txt" --save-files
  # The game's own temporary names, again and again while it runs: it must
  # create its files anew each time rather than write through one.
  for i in $(seq 40); do
    for f in $NAMES; do ln -s "$OUTSIDE/theirs" "$dir/$f.tmp-$pid" 2>/dev/null; done
    sleep 0.005
  done
  finish "$pid"
  [ "$rc" = 0 ] || fail "links, $session: exit $rc"
  check_outside "links, $session"
  [ -e "$OUTSIDE/planted.png" ] && fail "links, $session: the screenshot went through the dangling link"
  for f in $NAMES; do rm -f "$dir/$f.tmp-$pid"; done
  check_folder "links, $session" "$dir"
  for f in $NAMES; do [ -L "$dir/$f.tmp-$dead" ] && fail "links, $session: the stale link $f.tmp-$dead stayed"; done
done
grep -q "^Screenshot saved to '$WORK/links/.brixar/screenshot-001.png'$" "$WORK/links-scoresA.out" ||
  fail "links: the screenshot did not pass over the linked name"
rm -f "$OUTSIDE"/copy-*
OUTSIDE_BEFORE=$(outside_state)
say "links: nothing outside the folder was written, every file is a plain file again"

# ------------------------------------------------------------ FIFOs

# A FIFO at every name the game reads: it starts at once with its defaults,
# names each refused file, and (without --save-files) leaves the FIFOs be.
mkdir -p "$WORK/fifos/.brixar/replays"
for f in $NAMES; do mkfifo "$WORK/fifos/.brixar/$f"; done
mkfifo "$WORK/fifos/.brixar/screenshot-000.png"
for session in scoresA level; do
  run "fifos-$session" "$WORK/fifos" "$WORK/$session.txt"
  [ "$rc" = 0 ] || fail "FIFOs, $session: exit $rc"
done
# The scores session reads each of them: at the start, in the new-game
# dialog and in the editor.
for f in config scores save customlevels; do
  grep -q "^Refused '$WORK/fifos/.brixar/$f': it is not a regular file$" "$WORK/fifos-scoresA.out" ||
    fail "FIFOs: the refused $f was not named"
done
for f in $NAMES; do [ -p "$WORK/fifos/.brixar/$f" ] || fail "FIFOs: $f was touched"; done
# With --save-files the game's own files take the FIFOs' places.
run fifos-saving "$WORK/fifos" "$WORK/scoresA.txt" --save-files
[ "$rc" = 0 ] || fail "FIFOs, saving: exit $rc"
run fifos-saving-level "$WORK/fifos" "$WORK/level.txt" --save-files
[ "$rc" = 0 ] || fail "FIFOs, saving the level: exit $rc"
for f in config scores save customlevels; do
  [ -f "$WORK/fifos/.brixar/$f" ] || fail "FIFOs, saving: $f was not written"
done
check_folder "FIFOs" "$WORK/fifos/.brixar"
say "FIFOs: no run waited, every refused file was named"

# ------------------------------------------------------------ two games at once

# Two games on one folder, started in both orders and at several distances,
# so that their writes interleave in every order: every file stays whole, and
# the table keeps both games' scores.
run alone "$WORK/alone" "$WORK/scoresB.txt" --save-files
SCORE_B=$(table_scores "$WORK/alone/.brixar/scores" | head -1)
lost=0
for order in "scoresA scoresB" "scoresB scoresA" "level scoresB" "scoresA level"; do
  for gap in 0 0.03 0.08 0.15 0.3; do
    rm -rf "$WORK/two"
    mkdir -p "$WORK/two/.brixar"
    cp "$GOOD/customlevels" "$WORK/two/.brixar/"
    set -- $order
    start "two-a" "$WORK/two" "$WORK/$1.txt" --save-files
    first=$pid
    sleep "$gap"
    start "two-b" "$WORK/two" "$WORK/$2.txt" --save-files
    second=$pid
    finish "$first"
    [ "$rc" = 0 ] || fail "two games ($order, $gap s apart): the first ended with $rc"
    finish "$second"
    [ "$rc" = 0 ] || fail "two games ($order, $gap s apart): the second ended with $rc"
    check_folder "two games ($order, $gap s apart)" "$WORK/two/.brixar"
    table=$(table_scores "$WORK/two/.brixar/scores" | tr '\n' ' ')
    for s in $order; do
      case $s in scoresA) want=$SCORE_A ;; scoresB) want=$SCORE_B ;; *) continue ;; esac
      echo " $table" | grep -q " $want " || lost=$((lost + 1))
    done
  done
done
# The table is merged with what is on the disk under the folder's lock: no
# score either game made is lost.
[ $lost = 0 ] || fail "two games: $lost high scores were lost"
say "two games: 20 pairs, every file whole, no score lost"

# ------------------------------------------------------------ signals

# SIGKILL at moments spread over each session (the writes included): the
# files hold a whole version, old or new, and no score of the table is lost.
# SIGTERM, SIGINT and SIGHUP end the game through its shutdown, which writes
# the settings and the table (the folder starts without settings, so that
# they must appear).
kills=0
leftovers=0
quits=0
early=0
# Most of a session's time is the start-up; its frames and writes come in the
# last hundredth of a second or so, so the moments are closely spaced.
DELAYS=${ATTACK_DELAYS:-"0.01 0.03 0.05 0.06 0.07 0.08 0.09 0.1 0.11 0.12 0.14 0.17"}
for signal in KILL TERM INT HUP; do
  for session in scoresB level; do
    for delay in $DELAYS; do
      what="SIG$signal after $delay s of $session"
      fresh "$WORK/sig"
      rm -f "$WORK/sig/.brixar/config"
      old=$(table_scores "$WORK/sig/.brixar/scores" | sort -n | tail -1)
      start sig "$WORK/sig" "$WORK/$session.txt" --save-files
      sleep "$delay"
      ended=0
      kill -0 "$pid" 2>/dev/null || ended=1
      kill -"$signal" "$pid" 2>/dev/null
      finish "$pid"
      dir=$WORK/sig/.brixar
      if [ "$signal" = KILL ]; then
        [ $ended = 1 ] || kills=$((kills + 1))
        ls -a "$dir" "$dir/replays" 2>/dev/null | grep -q "\.tmp-" && leftovers=$((leftovers + 1))
      elif [ "$rc" = 0 ]; then
        [ -f "$dir/config" ] || fail "$what: the settings were not written"
        [ $ended = 1 ] || quits=$((quits + 1))
      elif [ ! -f "$dir/config" ] && [ $((rc - 128)) = "$(kill -l "$signal")" ]; then
        # In the first moments (before the game has set up its handlers, or
        # SDL its own) a signal still ends the game at once; nothing of the
        # run has changed then.
        early=$((early + 1))
      else
        fail "$what: exit $rc"
      fi
      [ -f "$dir/scores" ] || fail "$what: the table is gone"
      [ -f "$dir/scores" ] && table_scores "$dir/scores" | grep -qx "$old" || fail "$what: the top score $old was lost"
      check_folder "$what" "$dir"
    done
  done
done
say "signals: $kills kills during a run ($leftovers left a temporary file, swept at the next start); $quits SIGTERM, SIGINT or SIGHUP during a run wrote the settings and the table ($early came before the handlers were set up)"

# A live run (no script) in its menu, ended by the terminal closing.
for signal in HUP TERM; do
  rm -rf "$WORK/live"
  mkdir -p "$WORK/live"
  (cd "$BUILD" && HOME=$WORK/live exec "$GAME" -w >"$WORK/live.out" 2>&1) &
  pid=$!
  sleep 1.5
  kill -"$signal" "$pid"
  finish "$pid"
  [ "$rc" = 0 ] || fail "a live run, SIG$signal: exit $rc"
  for f in config scores; do [ -f "$WORK/live/.brixar/$f" ] || fail "a live run, SIG$signal: no $f written"; done
done
# The same with the log going into a pipe whose reader is gone (a pager or
# tee that ended with the terminal): the next log line must not end the game
# before it has saved.
rm -rf "$WORK/live"
mkdir -p "$WORK/live"
mkfifo "$WORK/log.fifo"
head -c 1 "$WORK/log.fifo" >/dev/null &
(cd "$BUILD" && HOME=$WORK/live exec "$GAME" -w >"$WORK/log.fifo" 2>&1) &
pid=$!
sleep 1.5
kill -HUP "$pid" 2>/dev/null
finish "$pid"
[ "$rc" = 0 ] || fail "a live run logging into a closed pipe, SIGHUP: exit $rc"
for f in config scores; do [ -f "$WORK/live/.brixar/$f" ] || fail "a live run logging into a closed pipe: no $f written"; done
say "live runs: SIGHUP and SIGTERM in the menu wrote the settings and the table, also with the log's pipe closed"

# ------------------------------------------------------------ a full disk (root only, by hand)

if [ "${BRIXAR_ATTACK_FULL_DISK:-0}" = 1 ]; then
  mkdir -p "$WORK/full"
  if mount -t tmpfs -o size=64k tmpfs "$WORK/full" 2>/dev/null; then
    MOUNTED=$WORK/full
    cp -a "$GOOD" "$WORK/full/.brixar"
    rm -f "$WORK/full/.brixar/config"
    dd if=/dev/zero of="$WORK/full/filler" bs=1k 2>/dev/null
    before=$(digest "$WORK/full/.brixar")
    for session in scoresB level; do
      run "full-$session" "$WORK/full" "$WORK/$session.txt" --save-files
      [ "$rc" = 0 ] || fail "full disk, $session: exit $rc"
    done
    [ "$(digest "$WORK/full/.brixar")" = "$before" ] || fail "full disk: a file changed"
    for f in config scores 'replays/score-[^/]*\.replay' customlevels; do
      grep -q "^error (28) - No space left on device: '$WORK/full/.brixar/$f'$" "$WORK/full-scoresB.out" ||
        fail "full disk: no error line names $f"
    done
    grep -q "^error (28) - No space left on device: '$WORK/full/.brixar/save'$" "$WORK/full-level.out" ||
      fail "full disk: no error line names the saved game"
    ls -a "$WORK/full/.brixar" "$WORK/full/.brixar/replays" | grep -q "\.tmp-" && fail "full disk: a temporary file was left"
    rm -f "$WORK/full/filler"
    check_folder "full disk" "$WORK/full/.brixar"
    umount "$WORK/full" && MOUNTED=""
    say "full disk (64 KB tmpfs): both sessions ended normally, every failed write named its file, nothing changed"
  else
    say "full disk: no tmpfs could be mounted here (root rights needed); not run"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "player folder attacks: nothing lost, nothing written outside the folder, no hang"
