# Sourced by the scripts that drive brisk in tmux (bash). Set `work`, a
# temporary folder that goes on exit, and `session`, the tmux session's
# name, before sourcing. Each run of the wizard gets a tmux server of its
# own: a script's start function calls next_server, then starts its command
# in a new session named $session.
export TMUX_TMPDIR="$work"
socket_base="brisk-$session-$$-$RANDOM"
runs=0
socket="$socket_base-0"

tmux_() { tmux -L "$socket" -f /dev/null "$@"; }

next_server() {
  tmux_ kill-server >/dev/null 2>&1 || true
  runs=$((runs + 1))
  socket="$socket_base-$runs"
}

cleanup() {
  local n
  for ((n = 0; n <= runs; n++)); do
    tmux -L "$socket_base-$n" kill-server >/dev/null 2>&1 || true
  done
  # A wizard closed by the hang-up may still be saving into the folder.
  for ((n = 0; n < 50; n++)); do
    rm -rf "$work" 2>/dev/null && break
    sleep 0.1
  done
}
trap cleanup EXIT

screen() { tmux_ capture-pane -p -t "$session"; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- the screen:" >&2
  screen >&2 || true
  exit 1
}

# wait_for TEXT [SECONDS]: polls the screen until TEXT shows.
wait_for() {
  local deadline=$((SECONDS + ${2:-15}))
  until screen | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "\"$1\" did not show"
    sleep 0.1
  done
}

# wait_gone TEXT: polls the screen until TEXT no longer shows.
wait_gone() {
  local deadline=$((SECONDS + 15))
  while screen | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "\"$1\" did not go away"
    sleep 0.1
  done
}

# page CAPTION: waits until the window at the top of the screen is the
# page of that caption (its title is in the frame's top line).
page() {
  local deadline=$((SECONDS + 15))
  until tmux_ capture-pane -p -t "$session" -S 0 -E 0 | grep -qF -- " $1 "; do
    ((SECONDS < deadline)) || fail "the page \"$1\" did not open"
    screen | grep -qF "brisk exited with" && fail "the wizard ended early"
    sleep 0.1
  done
}

keys() { tmux_ send-keys -t "$session" "$@"; }
type_text() { tmux_ send-keys -t "$session" -l -- "$1"; }
