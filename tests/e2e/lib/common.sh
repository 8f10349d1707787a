# What every end-to-end script shares, sourced at its top:
#   . "$(dirname "$0")/lib/common.sh"
#   e2e_work NAME
# then checks with fail / expect, and at its end e2e_report "NAME: all good".

# e2e_work NAME: a scratch folder $WORK (/tmp/brixar-NAME-…) removed at exit,
# and the count of failures from 0. A script with more to clean up sets its
# own trap after this one.
e2e_work() {
  WORK=$(mktemp -d "/tmp/brixar-$1-XXXXXX")
  trap 'rm -rf "$WORK"' EXIT
  failures=0
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# value DUMP NAME: one field of a state summary; DUMP is a path, or a file
# name in $WORK. Empty when the field or the file is missing.
value() {
  local file=$1
  [ "${file#/}" = "$file" ] && file=$WORK/$file
  awk -v n="$2" '$1 == n { print $2 }' "$file" 2>/dev/null
}

# expect DUMP NAME WANT: the field must hold WANT.
expect() {
  local got
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$(basename "$1"): $2 is '$got', expected '$3'"
}

# new_game_clicks: the script lines of frames 3 to 22 that click the intro
# away, open the new-game dialog from the top menu and start the game in it.
new_game_clicks() {
  cat <<'LINES'
3 down left
4 up left
10 mouse 300 245
13 down left
14 up left
20 mouse 300 160
21 down left
22 up left
LINES
}

# e2e_report MESSAGE [keep]: the closing line when every check held, and the
# exit status (the count of failures). With "keep" a failed run says how many
# checks failed and leaves $WORK with its logs for a look.
e2e_report() {
  if [ "$failures" -eq 0 ]; then
    echo "$1"
    exit 0
  fi
  if [ "${2:-}" = keep ]; then
    echo "$failures failure(s); logs in $WORK kept"
    trap - EXIT
  fi
  exit $((failures > 125 ? 125 : failures))
}
