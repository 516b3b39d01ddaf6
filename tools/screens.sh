#!/usr/bin/env bash
# Plays the main flows in a real window on a virtual display with scripted input (xdotool) and keeps
# a screenshot every half second, for looking at the game by eye and for the pictures in docs/.
#
#   tools/screens.sh OUT_DIR [WIDTHxHEIGHT]      (default 1280x720; try 1024x768 and 1680x720)
#
# 1. a new game: the first purchase, taps on the zombies wherever the game reports them, a figure
#    dragged onto another's place, then the autoplay player on to the boss (the next-level button,
#    the tint);
# 2. the save's clock put back half an hour, and the game started again: the loading screen and
#    the bonus menu.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: tools/screens.sh OUT_DIR [WIDTHxHEIGHT]}
size=${2:-1280x720}
w=${size%x*}
h=${size#*x}
bin=build-release/bin
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "${w}x${h}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1

# The view is 720 high and as wide as the window's shape from 4:3 to 21:9 (bars beyond): view pixels
# to window pixels. The HUD is laid out at least 1280 wide (drawn smaller on a narrower view), and the
# world is centred: `tap_ui` takes panel pixels, `tap_world` view pixels of the 1280-wide reference.
read -r vw scale ox oy panel < <(python3 -c "
w, h = $w, $h
vw = round(720 * min(max(w / h, 4 / 3), 21 / 9))
s = min(w / vw, h / 720)
print(vw, s, (w - vw * s) / 2, (h - 720 * s) / 2, min(1, vw / 1280))")
at() { awk -v x="$1" -v y="$2" -v s="$scale" -v ox="$ox" -v oy="$oy" 'BEGIN { print int(x * s + ox), int(y * s + oy) }'; }
tap() {
  local x y
  read -r x y < <(at "$1" "$2")
  xdotool mousemove "$x" "$y" click 1
}
tap_ui() { tap "$(awk -v v="$1" -v p="$panel" 'BEGIN { print v * p }')" "$(awk -v v="$2" -v p="$panel" 'BEGIN { print v * p }')"; }
world_x() { awk -v x="$1" -v vw="$vw" 'BEGIN { print x + (vw - 1280) / 2 }'; }

window_of() {
  for _ in $(seq 50); do
    id=$(xdotool search --name "Hold the Line" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  return 1
}

# 1. A new game. The game says where the zombies are twice a game second (--report-zombies), so the
# taps land on them wherever they walk.
reports="$data/zombies"
mkfifo "$reports"
"$bin/holdline" --software --data-dir "$data" --frames 2700 --screenshot "$out/new.png" \
  --screenshot-every 30 --report-zombies > "$reports" &
game=$!
exec {zombies}< "$reports"
id=$(window_of)
xdotool windowsize "$id" "$w" "$h" windowmove "$id" 0 0
bought=0 shooter=8 dragged=0
while IFS=' ' read -r -u "$zombies" word seconds first second _; do
  [ "$word" = zombies ] || continue
  now=${seconds%.*}
  if [ "$bought" = 0 ]; then
    if [ "$now" -ge 3 ]; then tap_ui 252 290; bought=1; fi  # the touch character's buy button
    continue
  fi
  for zombie in $first $second; do       # the two nearest the line
    tap "${zombie%,*}" "${zombie#*,}"
  done
  if [ "$now" -ge "$shooter" ]; then     # now and then the first shooter, once the gems are there
    tap_ui 476 290
    shooter=$((shooter + 6))
  fi
  if [ "$dragged" = 0 ] && [ "$now" -ge 24 ]; then
    read -r x1 y1 < <(at "$(world_x 322)" 520)  # the Tapper dragged forward onto the next snap point
    read -r x2 y2 < <(at "$(world_x 417)" 520)
    xdotool mousemove "$x1" "$y1" mousedown 1
    for i in $(seq 10); do
      xdotool mousemove $((x1 + (x2 - x1) * i / 10)) $((y1 + (y2 - y1) * i / 10))
      sleep 0.03
    done
    xdotool mouseup 1
    dragged=1
  fi
done
exec {zombies}<&-
wait "$game" || true

# On to the boss with the autoplay player, from where the new game left off.
"$bin/holdline" --software --data-dir "$data" --autoplay --seed 4 --frames 9000 \
  --screenshot "$out/boss.png" --screenshot-every 30 &
game=$!
id=$(window_of)
xdotool windowsize "$id" "$w" "$h" windowmove "$id" 0 0
wait "$game" || true

# 2. Half an hour away: the save's clock put back, the game started again.
"$bin/holdline-save" show "$data/gamesave.data" |
  python3 -c "import json,sys; d=json.load(sys.stdin); d['oldTime']['ticks'] -= 30*60*10**7; print(json.dumps(d))" |
  "$bin/holdline-save" write "$data/gamesave.data"
"$bin/holdline" --software --data-dir "$data" --frames 300 --screenshot "$out/return.png" --screenshot-every 15 &
game=$!
id=$(window_of)
xdotool windowsize "$id" "$w" "$h" windowmove "$id" 0 0
wait "$game" || true
echo "screenshots in $out"
