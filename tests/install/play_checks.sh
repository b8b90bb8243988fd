# Shared by the install and package tests (sourced): runs of an installed game and the checks on them.
# The caller sets $work (a scratch folder) and $failed (0).

fail() {
  echo "FAIL $1: $2"
  failed=1
}

# expect NAME STATUS TEXT COMMAND...: COMMAND must end with STATUS and print TEXT (either stream; an empty
# TEXT asks for the status alone).
expect() {
  local name=$1 status=$2 text=$3
  shift 3
  local got=0
  "$@" >"$work/run.out" 2>"$work/run.err" || got=$?
  if [ "$got" -ne "$status" ]; then
    fail "$name" "exit status $got, expected $status; output: $(head -c 600 "$work/run.out" "$work/run.err")"
  elif [ -n "$text" ] && ! grep -qF -- "$text" "$work/run.out" "$work/run.err"; then
    fail "$name" "no \"$text\" in: $(head -c 600 "$work/run.out" "$work/run.err")"
  else
    echo "ok   $name"
  fi
}

# plays NAME GAME [PREFIX...]: GAME, started from / under PREFIX (none by default), checks its shipped
# levels and the bot wins the first level with a throw or more.
plays() {
  local name=$1 game=$2
  shift 2
  expect "$name: shipped levels" 0 "levels, all valid" env -C / "$@" "$game" --check-levels
  expect "$name: a game" 0 '"result":"win"' env -C / "$@" "$game" --headless --autoplay 1 --seed 1 --save :memory:
  if ! grep -q '"throws":[1-9]' "$work/run.out"; then fail "$name: a game" "no throw in: $(head -c 300 "$work/run.out")"; fi
}

# png_size FILE: the width x height of a PNG file, from its header.
png_size() {
  local numbers
  numbers=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ' ' ')
  read -r w1 w2 w3 w4 h1 h2 h3 h4 <<<"$numbers"
  echo "$(((w1 << 24) + (w2 << 16) + (w3 << 8) + w4))x$(((h1 << 24) + (h2 << 16) + (h3 << 8) + h4))"
}
