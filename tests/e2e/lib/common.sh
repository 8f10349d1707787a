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

# expect_menu_round: the dumps of a round of the top menu's buttons say that
# each opened its screen and that each way back (Escape from the options, the
# right button from the help, the back button of the high scores) led to the
# top menu: options, options-escape, help, help-right, scores, scores-button.
expect_menu_round() {
  expect options.dump MenuScreen 3
  expect options-escape.dump MenuScreen 0
  expect help.dump MenuScreen 4
  expect help-right.dump MenuScreen 0
  expect help-right.dump RightButton 0
  expect scores.dump MenuScreen 2
  expect scores-button.dump MenuScreen 0
}

# Script lines of the clicks every run starts with (a script line is
# "FRAME what", see src/app/Script.cpp).
# skip_intro: the click of frames 3 and 4 that ends the intro.
skip_intro() {
  echo "3 down left"
  echo "4 up left"
}
# click_at FRAME X Y [WAIT]: the pointer to (X, Y) on FRAME and a left click
# WAIT frames later (1 unless given).
click_at() {
  local wait=${4:-1}
  echo "$1 mouse $2 $3"
  echo "$(($1 + wait)) down left"
  echo "$(($1 + wait + 1)) up left"
}
# new_game_clicks: the intro clicked away, the new-game dialog opened from
# the top menu and the game started in it (frames 3 to 22).
new_game_clicks() {
  skip_intro
  click_at 10 300 245 3
  click_at 20 300 160
}
# leave_game_at FRAME: the demo pilot stops on FRAME, Escape opens the leave
# dialog, its Yes ends the game and Escape closes the game-over screen (the
# high-score table asks for a name from FRAME + 12 on when the score enters it).
leave_game_at() {
  local f=$1
  echo "$f autoplay off"
  echo "$((f + 2)) key escape"
  echo "$((f + 3)) keyup escape"
  click_at $((f + 5)) 230 285
  echo "$((f + 10)) key escape"
  echo "$((f + 11)) keyup escape"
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
