#!/usr/bin/env bash
# Soak test of progress on one data folder: several processes play autopilot missions at once
# while random runs are killed with SIGKILL; at the end every printed win must be stored with at
# least its rank, and the database must open cleanly.
#   scripts/soak.sh [SECONDS] [PROCESSES] [PARKING_BINARY] [CONTENT_FOLDER]
# Defaults: 600 s, 4 processes, build/release/app/parking and its build's generated content, whose
# mission scenes say which cars and places can be played.
set -uo pipefail
cd "$(dirname "$0")/.."
duration=${1:-600}
processes=${2:-4}
parking=${3:-build/release/app/parking}
content=${4:-build/release/content}
[ -x "$parking" ] || { echo "soak: no executable at $parking (build the release preset)" >&2; exit 2; }
cars=(Common Cargo Strong Rapid Law Bolt)
# "car theme" pairs whose scene exists: Carpark_<car> for theme 0, Channel_A|B|C for theme 1.
playable=()
for car in 1 2 3 4 5 6; do
  [ -f "$content/Scenes/Carpark_${cars[car - 1]}.json" ] && playable+=("$car 0")
  [ -f "$content/Scenes/Channel_A.json" ] && [ -f "$content/Scenes/Channel_B.json" ] &&
    [ -f "$content/Scenes/Channel_C.json" ] && playable+=("$car 1")
done
[ ${#playable[@]} -gt 0 ] || { echo "soak: no mission scenes under $content/Scenes" >&2; exit 2; }

work=$(mktemp -d /tmp/parking-soak.XXXXXX)
data=$work/data
mkdir -p "$data" "$work/runs"
echo "soak: $processes processes for $duration s on $data"
end=$((SECONDS + duration))

# One player: missions chosen at random, one in five killed after a random moment.
player() {
  local id=$1 n=0
  while [ $SECONDS -lt $end ]; do
    n=$((n + 1))
    local car theme difficulty=$((RANDOM % 3))
    read -r car theme <<< "${playable[RANDOM % ${#playable[@]}]}"
    local mission=$((theme == 0 ? RANDOM % 18 + 1 : RANDOM % 6 + 1))
    local log=$work/runs/$id-$n
    echo "${cars[car - 1]}_${theme}_${mission} $difficulty" > "$log.key"
    "$parking" --headless --data-dir "$data" --car $car --theme $theme --mission $mission \
      --difficulty $difficulty --seed $((RANDOM)) --autopilot > "$log.out" 2> "$log.err" &
    local pid=$!
    if [ $((RANDOM % 5)) -eq 0 ]; then
      sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
      kill -9 $pid 2> /dev/null && echo killed > "$log.killed"
    fi
    wait $pid 2> /dev/null
    echo $? > "$log.status"
  done
}

for id in $(seq 1 "$processes"); do player "$id" 2> /dev/null & done
wait

# What the folder holds at the end, read once: "KEY VALUE" lines.
"$parking" prefs --data-dir "$data" list > "$work/final.txt" 2> "$work/final.err"
open_status=$?
stored() { awk -v key="$1" '$1 == key { print $2 }' "$work/final.txt"; }

runs=0 wins=0 fails=0 killed=0 errors=0
: > "$work/wins.txt"
for key in "$work"/runs/*.key; do
  base=${key%.key}
  runs=$((runs + 1))
  read -r name difficulty < "$key"
  status=$(cat "$base.status" 2> /dev/null || echo missing)
  if [ -e "$base.killed" ]; then killed=$((killed + 1)); fi
  line=$(grep '^result:' "$base.out" | tail -n 1)
  case "$line" in
    "result: won rank="*)
      wins=$((wins + 1))
      rank=${line#result: won rank=}
      echo "$name ${rank%% *} $difficulty $base" >> "$work/wins.txt" ;;
    "result: failed"*) fails=$((fails + 1)) ;;
    *) if [ ! -e "$base.killed" ] && [ "$status" != 0 ]; then
         errors=$((errors + 1))
         echo "ERROR: exit $status without a result ($base): $(tail -n 2 "$base.err" | tr '\n' ' ')"
       fi ;;
  esac
done
# Every printed win is stored with at least its rank, and at an equal rank with at least its
# difficulty.
lost=0
while read -r name rank difficulty base; do
  have=$(stored "$name"); have=${have:-0}
  have_d=$(stored "${name}_d"); have_d=${have_d:-0}
  if [ "$have" -lt "$rank" ] || { [ "$have" -eq "$rank" ] && [ "$have_d" -lt "$difficulty" ]; }; then
    lost=$((lost + 1))
    echo "LOST: $name won rank $rank at difficulty $difficulty, stored $have at $have_d ($base)"
  fi
done < "$work/wins.txt"
damaged=$(ls "$data" | grep -c damaged)
echo "soak: runs=$runs wins=$wins failed=$fails killed=$killed errors=$errors lost=$lost damaged=$damaged" \
     "final-open=$open_status keys=$(wc -l < "$work/final.txt") folder=$work"
[ "$lost" -eq 0 ] && [ "$errors" -eq 0 ] && [ "$damaged" -eq 0 ] && [ "$open_status" -eq 0 ]
