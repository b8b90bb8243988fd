#!/usr/bin/env bash
# Runs the game on each kind of bad input listed in docs/bad-input.md and checks the message, the
# exit status and what is left behind, so that the table stays true.
# Usage: bad_input_test.sh TENSTACK STORE_WRITER LEVELS_DIR
set -uo pipefail
game="$1" writer="$2" levels="$3"
fixtures="$(cd "$(dirname "$0")/../fixtures" && pwd)"
work="$(mktemp -d)"
mounted=()
trap 'for m in "${mounted[@]}"; do umount -l "$m"; done; chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
passed=0 failed=0 skipped=0
# A command that the game is started under (a private display, a mount namespace); none by default.
prefix=()

fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

# run NAME STATUS TEXT ARGS...: runs the game with ARGS; its exit status must be STATUS and its
# standard error or output must hold TEXT (an empty TEXT: anything).
run() {
  local name="$1" status="$2" text="$3"
  shift 3
  "${prefix[@]}" "$game" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" -ne "$status" ]; then
    fail "$name" "exit status $got, expected $status; stderr: $(head -c 400 "$work/err")"
    return 1
  fi
  if [ -n "$text" ] && ! grep -qF -- "$text" "$work/err" "$work/out"; then
    fail "$name" "no \"$text\" in: $(head -c 400 "$work/err")"
    return 1
  fi
  return 0
}

# check NAME CONDITION...: a further check on what a run left behind.
check() {
  local name="$1"
  shift
  if "$@"; then passed=$((passed + 1)); else fail "$name" "failed: $*"; fi
}

same_bytes() { cmp -s "$1" "$2"; }
missing() { [ ! -e "$1" ]; }
empty_store_in_dump() { grep -qF '"store":{}' "$work/out"; }
# Every line on standard error is one of the program's messages.
prefixed() { ! grep -v '^tenstack: ' "$work/err"; }

# --- Level files ---
mkdir "$work/levels" "$work/empty"
cp "$levels"/*.json "$work/levels/"
sed -i 's/"gridRow": *[0-9]*/"gridRow": 9/' "$work/levels/level_004.json"
run "bad level file" 1 "level_004.json: levelData.gridRow: 9 is outside 1..7" \
  --levels "$work/levels" --save "$work/untouched.db" &&
  check "bad level file opens no save" missing "$work/untouched.db"
run "bad level file, checked" 1 "level set refused, 1 problem" --check-levels "$work/levels" && passed=$((passed + 1))
run "missing level folder" 1 "$work/nowhere: no such folder" --levels "$work/nowhere" --save :memory: &&
  passed=$((passed + 1))
run "level folder without levels" 1 "holds no level files (*.json)" --levels "$work/empty" --save :memory: &&
  passed=$((passed + 1))
mkdir "$work/nul" "$work/nomoves"
cp "$levels"/*.json "$work/nul/"
cp "$levels"/*.json "$work/nomoves/"
printf '\0garbage' >>"$work/nul/level_005.json"
sed -i 's/"movesCount": *[0-9]*/"movesCount": 0/' "$work/nomoves/level_006.json"
run "bytes after a level's JSON behind a NUL" 1 "level_005.json: line 17, column 1: a NUL byte, which JSON text may not hold" \
  --headless --levels "$work/nul" --save :memory: && passed=$((passed + 1))
run "a level without moves" 1 "level_006.json: movesCount: 0 is outside 1..999" \
  --headless --levels "$work/nomoves" --save :memory: && passed=$((passed + 1))

mkdir "$work/gaps"
for n in 001 002 005 006 008 009 010; do cp "$levels/level_$n.json" "$work/gaps/"; done
run "a numbering with gaps, checked" 0 \
  "gaps: warning: the numbering has gaps: no file numbered 3, 4, 7 between level_001.json and level_010.json" \
  --check-levels "$work/gaps" && passed=$((passed + 1))

# --- Command line ---
run "unknown option" 1 "The following argument was not expected: --bogus" --bogus && passed=$((passed + 1))
run "--set without a value" 1 "tenstack: --set level: expected KEY=VALUE" --set level && passed=$((passed + 1))
run "--set with a bad value" 1 "tenstack: --set Currency=abc: the value is not a number" \
  --save "$work/sets.db" --set level=3 --set Currency=abc &&
  check "a refused --set opens no save" missing "$work/sets.db"
run "--save with an empty path" 1 "--save: an empty path names no file; leave out --save for the default save" \
  --save '' --frames 1 && passed=$((passed + 1))
run "--frames 0" 1 "--frames: Value 0 not in range 1 to 2147483647" --frames 0 && passed=$((passed + 1))
run "the last level number there is" 0 "Stored currentLevel 2147483647 is above the 2147483646 levels that can be counted; counting from 2147483646 instead." \
  --headless --save :memory: --set currentLevel=2147483647 --frames 30 &&
  check "the level number shown does not wrap" grep -qF '"levelNumber":2147483647' "$work/out"
run "--screen without WxH" 1 "tenstack: --screen 10by20: expected WIDTHxHEIGHT" --screen 10by20 &&
  passed=$((passed + 1))
printf 'wait 1\n\nthrow left\n' >"$work/script.txt"
run "a bad script line" 1 "tenstack: $work/script.txt:3: expected \"throw LANE\", got \"throw left\"" \
  --script "$work/script.txt" --save "$work/script.db" &&
  check "a bad script opens no save" missing "$work/script.db"

run "a folder as the script" 1 "tenstack: $work: cannot read the script" --script "$work" --save :memory: &&
  passed=$((passed + 1))

run "--screenshot without a window" 1 "tenstack: --screenshot needs a window (run without --headless or --text)" \
  --headless --screenshot "$work/never.png" --save :memory: &&
  check "no picture is written headless" missing "$work/never.png"

printf 'until input\ndow\001n 1 2\n' >"$work/control.txt"
run "a script line with a control byte" 1 "tenstack: $work/control.txt:2: unknown command \"dow\\x01n\"" \
  --script "$work/control.txt" --save :memory: && passed=$((passed + 1))
printf 'wait 1e300\n' >"$work/long.txt"
run "a wait longer than a day" 1 "tenstack: $work/long.txt:1: expected \"wait SECONDS\", got \"wait 1e300\"" \
  --script "$work/long.txt" --save :memory: && passed=$((passed + 1))

# refuse NAME TEXT ARGS...: a command line refused before anything starts, with TEXT.
refuse() {
  local name="$1" text="$2"
  shift 2
  run "$name" 1 "$text" "$@" && passed=$((passed + 1))
}
seed_range="expected a whole number from 0 to 18446744073709551615"
refuse "--seed -1" "tenstack: --seed '-1': $seed_range" --seed -1 --save :memory:
refuse "--seed 2^64" "tenstack: --seed '18446744073709551616': $seed_range" --seed 18446744073709551616 --save :memory:
refuse "an empty --seed" "tenstack: --seed '': $seed_range" --seed '' --save :memory:
refuse "--seconds nan" "--seconds: Value nan is not a finite number" --headless --seconds nan
refuse "--stall-seconds nan" "--stall-seconds: Value nan is not a finite number" --headless --stall-seconds nan
refuse "--stall-seconds 1e18" "--stall-seconds: Value 1e18 not in range 0.000000 to 86400.000000" --headless --stall-seconds 1e18
refuse "--stall-seconds 1e300" "--stall-seconds: Value 1e300 not in range" --headless --stall-seconds 1e300
refuse "--frames in the terminal game" \
  "tenstack: --frames does nothing with the terminal game (--text without --script or --autoplay); leave it out" \
  --text --frames 3
refuse "an unknown --player" "--player: Value nobody is not a player: bot, casual or random" --soak 4 --player nobody
refuse "--player in a timed run" "tenstack: --player does nothing with a headless run without --script or --autoplay; leave it out" \
  --headless --player casual
refuse "--level-report without --out" "tenstack: --level-report needs --out FILE.html, the file the report goes to" \
  --level-report
refuse "--level-report into a missing folder" "tenstack: cannot write $work/missing/r.html (No such file or directory)" \
  --level-report --out "$work/missing/r.html"
refuse "--save with --soak" "tenstack: --save does nothing with --soak; leave it out" --soak 1 --save "$work/soak.db"
refuse "--seed with --check-levels" "tenstack: --seed does nothing with --check-levels; leave it out" --check-levels --seed 3
refuse "--script with --autoplay" "tenstack: --script does nothing with --autoplay; leave it out" \
  --autoplay 1 --script "$work/script.txt"
refuse "--check-every-frame in the window" \
  "tenstack: --check-every-frame does nothing with play in the window (no --script or --autoplay); leave it out" \
  --check-every-frame
refuse "--fullscreen without a window" "tenstack: --fullscreen needs a window (run without --headless or --text)" \
  --headless --autoplay 1 --fullscreen

head -c 5000 /dev/zero | tr '\0' w >"$work/wide.txt"
refuse "a script line too long" "tenstack: $work/wide.txt:1: the line is longer than 4096 bytes" --script "$work/wide.txt"
refuse "an endless script" ":100001: a script has at most 100000 lines" --headless --script <(yes "wait 0")

# --- Files the run writes ---
run "--dump-state on a full disk" 1 "tenstack: cannot write /dev/full (No space left on device)" \
  --headless --save :memory: --frames 2 --dump-state /dev/full && passed=$((passed + 1))
run "--dump-state in a missing folder" 1 "tenstack: cannot write $work/nowhere/state.json (No such file or directory)" \
  --headless --save :memory: --frames 2 --dump-state "$work/nowhere/state.json" && passed=$((passed + 1))
run "--record-audio on a full disk" 1 "tenstack: --record-audio: cannot write /dev/full (No space left on device)" \
  --headless --save :memory: --frames 2 --record-audio /dev/full && passed=$((passed + 1))
# Standard output is a file like the others: the state line onto a full disk (run by hand: run() keeps it).
for args in "--headless --save :memory: --frames 2" "--check-levels"; do
  # shellcheck disable=SC2086
  "$game" $args >/dev/full 2>"$work/err"
  got=$?
  if [ "$got" -eq 1 ] && [ "$(cat "$work/err")" = "tenstack: cannot write the standard output (No space left on device)" ]; then
    passed=$((passed + 1))
  else
    fail "standard output on a full disk ($args)" "exit status $got; stderr: $(head -c 400 "$work/err")"
  fi
done
run "--events in a missing folder" 1 \
  "tenstack: --events $work/nowhere/events.jsonl: cannot open the file to append the events to" \
  --headless --save "$work/events.db" --frames 2 --events "$work/nowhere/events.jsonl" &&
  check "refused --events opens no save" missing "$work/events.db"
run "--events on a full disk" 1 "LocalEventsPublisher: writing the events file /dev/full failed" \
  --headless --save :memory: --set TUTORIAL1=1 --autoplay 1 --events /dev/full && passed=$((passed + 1))
run "a --set key that is not UTF-8" 0 $'"\xef\xbf\xbd":1' --headless --save :memory: --set $'\xff=1' --frames 2 &&
  passed=$((passed + 1))

# --- Save files ---
"$writer" "$work/good.db" 300 >/dev/null || fail "store_writer" "could not make a save"

yes "not a save file" | head -c 5000 >"$work/bytes.db"
cp "$work/bytes.db" "$work/bytes.orig"
run "save of random bytes" 0 "is not a valid save (it is not a SQLite database); kept it as $work/bytes.db.corrupt-1" \
  --save "$work/bytes.db" --frames 1 &&
  check "the bad save is kept as it was" same_bytes "$work/bytes.db.corrupt-1" "$work/bytes.orig" &&
  check "play starts from an empty store" empty_store_in_dump

cp "$work/bytes.orig" "$work/text.db"
run "save of random bytes, in the terminal game" 0 "is not a valid save (it is not a SQLite database); kept it as" \
  --text --save "$work/text.db" && passed=$((passed + 1))

head -c 6000 "$work/good.db" >"$work/truncated.db"
run "truncated save" 0 "is not a valid save" --save "$work/truncated.db" --frames 1 &&
  check "the truncated save is kept" test -s "$work/truncated.db.corrupt-1"

mkdir "$work/folder.db"
run "a folder in the save's place" 0 "(it is a directory); left it untouched" --save "$work/folder.db" --frames 1 &&
  check "the folder is left alone" test -d "$work/folder.db"

cp "$work/good.db" "$work/newer.db"
printf '\000\000\000\002' | dd of="$work/newer.db" bs=1 seek=60 conv=notrunc status=none  # user_version 2
cp "$work/newer.db" "$work/newer.orig"
run "save from a newer version" 0 "written by a newer version of the game" --save "$work/newer.db" --frames 1 &&
  check "the newer save is left as it was" same_bytes "$work/newer.db" "$work/newer.orig"

echo "a file" >"$work/blocker"
run "save folder that cannot be made" 0 "cannot create the save folder $work/blocker" \
  --save "$work/blocker/save.db" --frames 1 && passed=$((passed + 1))

echo "a file" >"$work/blocker"$'\xff'
run "a save path that is not UTF-8, quoted in the state" 0 $'"log":["KeyValueStore: cannot create the save folder '"$work"$'/blocker\\\\xff' \
  --headless --save "$work/blocker"$'\xff/save.db' --frames 1 && passed=$((passed + 1))

if [ "$(id -u)" -eq 0 ]; then
  echo "skipped: unreadable and read-only saves (root ignores file permissions)"
  skipped=2
else
  cp "$work/good.db" "$work/unreadable.db" && chmod 000 "$work/unreadable.db"
  run "unreadable save" 0 "(cannot read it: Permission denied); left it untouched" \
    --save "$work/unreadable.db" --frames 1 && passed=$((passed + 1))
  cp "$work/good.db" "$work/readonly.db" && chmod 444 "$work/readonly.db"
  run "read-only save" 0 "is read-only; loaded its 9 entries into a memory store" \
    --save "$work/readonly.db" --frames 1 && passed=$((passed + 1))
fi

# A save path that reads like a SQLite URI is a file of that name.
game_path="$(realpath "$game")"
(cd "$work" && "$game_path" --headless --save 'file:uri.db?mode=memory' --set level=2 --frames 1 >/dev/null 2>&1)
check "a URI-like save path is a file" test -s "$work/file:uri.db?mode=memory"

# Values that are not numbers, and numbers of the other type.
cp "$work/good.db" "$work/values.db"
sqlite3 "$work/values.db" "UPDATE entries SET value = 5.0 WHERE key = 'level'; UPDATE entries SET value = 'lots' WHERE key = 'Currency'; UPDATE entries SET value = NULL WHERE key = 'TUTORIAL2';"
run "save values that are not numbers" 0 "holds 2 values that are not numbers ('Currency', 'TUTORIAL2'); playing without them" --headless --save "$work/values.db" --frames 1 &&
  check "they are not written over" test "$(sqlite3 "$work/values.db" "SELECT group_concat(quote(value)) FROM entries WHERE key IN ('Currency', 'TUTORIAL2')")" = "'lots',NULL" &&
  check "a whole float is read as an int" grep -qF '"level":5' "$work/out"
# Stored values out of range: read as the nearest sound value, each said once.
cp "$work/good.db" "$work/range.db"
sqlite3 "$work/range.db" "UPDATE entries SET value = 1e999 WHERE key = 'Currency'; UPDATE entries SET value = -7 WHERE key = 'currentLevel';"
run "an infinite amount of coins in the save" 0 "Stored Currency inf is not an amount the purse can hold (0 to 2147483520); playing with 2147483520 instead." \
  --headless --save "$work/range.db" --frames 30 &&
  check "a level count below 0 is said" grep -qF "Stored currentLevel -7 is below 0; counting from 0 instead." "$work/err" &&
  check "the state holds sound numbers" grep -qF '"currency":2147483520.0' "$work/out" &&
  check "the level shown is 1" grep -qF '"levelNumber":1,' "$work/out"
"$game" --headless --save "$work/sets.db" --set Currency=700 --autoplay 1 --dump-state "$work/sets.json" >/dev/null 2>&1
check "--set Currency=700 is 700 coins" grep -qF '"Currency": 850.0' "$work/sets.json"

# A save held by another running game (its lock taken by flock(1) here). flock becomes the sleep
# (--no-fork), so that ending the holder ends the sleep, and neither keeps this script's output open.
cp "$work/good.db" "$work/held.db"
flock --no-fork "$work/held.db" sleep 60 >/dev/null 2>&1 &
holder=$!
sleep 0.2
run "a save in use by another game" 0 "is in use by another running game; loaded its 9 entries into a memory store: changes this session will not be saved" \
  --headless --save "$work/held.db" --frames 1 &&
  check "a save in use is not moved aside" missing "$work/held.db.corrupt-1"
kill "$holder"
wait "$holder" 2>/dev/null

cp "$fixtures/saves/index-name-damaged.db" "$work/schema.db"
run "a save with a damaged schema name" 0 "sqlite_autoindex_ent\\xf2ies_1" --headless --save "$work/schema.db" --frames 1 &&
  check "the damaged save is kept" test -s "$work/schema.db.corrupt-1"

# A full disk and a read-only file system: a small tmpfs of its own, as root.
if [ "$(id -u)" -eq 0 ] && mkdir "$work/small" && mount -t tmpfs -o size=256k tmpfs "$work/small"; then
  mounted+=("$work/small")
  cp "$work/good.db" "$work/small/save.db" && cp "$work/good.db" "$work/small.orig"
  mkdir "$work/small/levels"
  dd if=/dev/zero of="$work/small/filler" bs=4k 2>/dev/null
  run "a save on a full disk" 0 "cannot write to save file $work/small/save.db (disk I/O error); loaded its 9 entries into a memory store" \
    --headless --save "$work/small/save.db" --frames 1 &&
    check "the save on a full disk is kept as it was" same_bytes "$work/small/save.db" "$work/small.orig"
  # The game's own output files on the same full disk: each failure in one line, exit 1, and no file
  # cut short (nor a temporary one) left behind.
  nothing_written() { [ -z "$(find "$work/small" -type f ! -name 'save.db*' ! -name filler)" ]; }
  run "--dump-state on a full disk" 1 "tenstack: cannot write $work/small/state.json (No space left on device)" \
    --headless --save :memory: --frames 2 --dump-state "$work/small/state.json" &&
    check "no state file is left cut short" nothing_written
  run "--record-audio on a full disk" 1 "tenstack: --record-audio: cannot write $work/small/game.wav (No space left on device)" \
    --headless --save :memory: --frames 30 --record-audio "$work/small/game.wav" &&
    check "no recording is left cut short" nothing_written
  run "--generate-levels on a full disk" 1 "tenstack: cannot write $work/small/levels/level_001.json (No space left on device)" \
    --generate-levels 2 --out "$work/small/levels" --jobs 2 &&
    check "no level file is left cut short" nothing_written
  rm -f "$work/small/filler" "$work/small/save.db-wal" "$work/small/save.db-shm"
  mount -o remount,ro "$work/small"
  run "a save on a read-only file system" 0 "cannot write to save file $work/small/save.db (unable to open database file); loaded its 9 entries" \
    --headless --save "$work/small/save.db" --frames 1 && passed=$((passed + 1))
else
  echo "skipped: a full disk and a read-only file system (mounting a tmpfs needs root)"
  skipped=$((skipped + 2))
fi

# --- The window's font ---
# The window runs on a private display, with the system's font folder replaced, for this run only, by a
# folder of our own (bind-mounted in a mount namespace of its own: the machine's fonts are not touched).
# fontconfig then offers no bold sans, and the game draws with the font it brings along.
fonts=/usr/share/fonts/truetype/dejavu
content="$(dirname "$levels")"
xvfb="$(cd "$(dirname "$0")/../render" && pwd)/with_xvfb.sh"
namespace=(unshare -m)
[ "$(id -u)" -eq 0 ] || namespace=(unshare -rm)
no_window_reason() {
  if env -u DISPLAY -u WAYLAND_DISPLAY "$game" --save :memory: --frames 1 2>&1 | grep -q "built without a window"; then
    echo "the game is built without a window"
  elif ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed"
  elif [ ! -d "$fonts" ]; then
    echo "$fonts is not installed"
  elif [ "$(fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null)" != "$fonts/DejaVuSans-Bold.ttf" ]; then
    echo "fontconfig does not offer $fonts/DejaVuSans-Bold.ttf"
  elif ! "${namespace[@]}" true 2>/dev/null; then
    echo "no mount namespace can be made here"
  fi
}
reason="$(no_window_reason)"
if [ -n "$reason" ]; then
  echo "skipped: the system font hidden, a missing and a bad bundled font, the sound device's lines ($reason)"
  skipped=$((skipped + 6))
else
  # with FOLDER: the game is started in a window, with FOLDER in place of the font folder. The GL driver
  # keeps memory that leak detection cannot tell from the game's, as in the window tests.
  with() {
    prefix=("${namespace[@]}" bash -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' hide "$1" "$fonts"
            env ASAN_OPTIONS=detect_leaks=0 "$xvfb")
  }
  png() { [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' ')" = "89504e47" ]; }
  differ() { ! cmp -s "$1" "$2"; }
  shot=(--save "$work/font.db" --set TUTORIAL1=1 --frames 30 --screenshot)
  mkdir "$work/no-fonts" "$work/bad-fonts" "$work/unbundled" "$work/badly-bundled"
  prefix=(env ASAN_OPTIONS=detect_leaks=0 "$xvfb")
  run "the system's font, for comparison" 0 "" "${shot[@]}" "$work/system-font.png" && passed=$((passed + 1))
  with "$work/no-fonts"
  run "no system font" 0 \
    "tenstack: render: fontconfig offers no bold sans font with the game's characters; drawing $content/fonts/DejaVuSans-Bold.ttf" \
    "${shot[@]}" "$work/bundled-font.png" &&
    check "the bundled font draws the same text" same_bytes "$work/bundled-font.png" "$work/system-font.png"
  yes "not a font" | head -c 20000 >"$work/bad-fonts/DejaVuSans-Bold.ttf"
  with "$work/bad-fonts"
  run "a system font file that is not a font" 0 "drawing $content/fonts/DejaVuSans-Bold.ttf" \
    "${shot[@]}" "$work/bad-system-font.png" &&
    check "the bundled font stands in for a bad system font" same_bytes "$work/bad-system-font.png" "$work/system-font.png"
  # Content without the bundled font, or with a bundled file that is not a font: the game plays on
  # without text, which the pictures show.
  cp -r "$content/theme.json" "$content/levels" "$work/unbundled/"
  cp -r "$content/theme.json" "$content/levels" "$work/badly-bundled/"
  mkdir "$work/badly-bundled/fonts"
  cp "$work/bad-fonts/DejaVuSans-Bold.ttf" "$work/badly-bundled/fonts/"
  with "$work/no-fonts"
  prefix+=(env TENSTACK_DATA_DIR="$work/unbundled")
  run "no font at all" 0 "render: no font file found among $work/unbundled/fonts/DejaVuSans-Bold.ttf; text is not drawn" \
    "${shot[@]}" "$work/no-font.png" &&
    check "the game plays on without text" png "$work/no-font.png" &&
    check "a picture without text is another picture" differ "$work/no-font.png" "$work/system-font.png"
  with "$work/no-fonts"
  prefix+=(env TENSTACK_DATA_DIR="$work/badly-bundled")
  run "a bundled font that is not a font" 0 \
    "render: $work/badly-bundled/fonts/DejaVuSans-Bold.ttf: not a TrueType font; text is not drawn" \
    "${shot[@]}" "$work/bad-font.png" &&
    check "the game plays on without text, bad font" same_bytes "$work/bad-font.png" "$work/no-font.png"
  # A watched game (a script without pictures) opens the sound device: the audio libraries' own lines
  # (ALSA's nine without a sound card) are hidden unless --verbose asks for them.
  printf 'until input\n' >"$work/heard.txt"
  prefix=(env ASAN_OPTIONS=detect_leaks=0 "$xvfb")
  run "the sound device opened quietly" 0 "" --save :memory: --script "$work/heard.txt" &&
    check "only the game's own lines" prefixed
  if grep -qF "No audio device" "$work/err"; then
    run "the audio libraries' lines with --verbose" 0 "No audio device" --save :memory: --script "$work/heard.txt" --verbose &&
      check "--verbose shows the libraries' lines" grep -qv '^tenstack: ' "$work/err"
  else
    echo "skipped: --verbose with no audio device (this machine has one)"
    skipped=$((skipped + 1))
  fi
  prefix=()
fi

# --- Every message is the program's ---
# Each line on standard error starts with the program's name: the parser's refusals, the log's lines,
# the level checker's problems; and the checker's errors are not on standard output.
run "the parser's own refusal, prefixed" 1 "tenstack: The following argument was not expected: --bogus" --bogus &&
  check "every line of the parser's refusal is prefixed" prefixed
run "a value the parser refuses, prefixed" 1 "tenstack: --seconds: Value abc" --headless --seconds abc &&
  check "every line of a refused value is prefixed" prefixed
run "a log line, prefixed" 0 "tenstack: Stored currentLevel 2147483647 is above" \
  --headless --save :memory: --set currentLevel=2147483647 --frames 30 &&
  check "every log line is prefixed" prefixed
run "a missing folder checked, on standard error" 1 "tenstack: $work/nowhere: no such folder" \
  --check-levels "$work/nowhere" &&
  check "the checker's errors are prefixed" prefixed &&
  check "nothing of it on standard output" test ! -s "$work/out"
run "a bad level set, prefixed" 1 "tenstack: level_004.json: levelData.gridRow: 9 is outside 1..7" \
  --levels "$work/levels" --save :memory: && check "every line of a bad level set is prefixed" prefixed
prefix=(env TENSTACK_DATA_DIR="$work/nowhere")
run "no content, prefixed" 1 "tenstack: the game's content" --headless &&
  check "every line of the content's places is prefixed" prefixed
prefix=()

echo "bad input: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
