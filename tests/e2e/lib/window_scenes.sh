# Sourced by the runs that look at the game's window (tests/e2e/window_pixels.sh,
# bench/compare_shots.sh): the script lines that lead to a scene full of
# motion before it, after which the script's clock stands still.
#
#   scene_lines NAME FREEZE
#
# NAME: intro (its first frames), menu (the top menu once the tip scroller
# has run), hover (a button under the pointer), play (a game played by the
# demo pilot) or leave (the leave dialog over that game). At FREEZE the clock
# stops (step 0), so every later frame draws the same picture.
scene_lines() {
  local name=$1 freeze=$2
  echo "0 seed 7"
  echo "1 mouse 100 120"
  case $name in
    menu | hover | play | leave)
      echo "30 down left"
      echo "31 up left"
      ;;
  esac
  case $name in
    hover) echo "200 mouse 300 280" ;;
    play | leave)
      echo "100 mouse 300 245"
      echo "101 down left"
      echo "102 up left"
      echo "120 mouse 300 160"
      echo "121 down left"
      echo "122 up left"
      echo "130 autoplay on"
      echo "$((freeze - 5)) autoplay off"
      ;;
  esac
  if [ "$name" = leave ]; then
    echo "$((freeze - 3)) key escape"
    echo "$((freeze - 2)) keyup escape"
  fi
  echo "$freeze step 0"
}
