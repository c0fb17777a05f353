# Sourced by the scripts that run brisk's windows on a virtual X server
# (bash): the end-to-end test, the screenshots and the start-up benchmark.
#
# start_xvfb WORK GEOMETRY [XVFB_OPTION...]: starts Xvfb on a free display
# (it names the display it took through -displayfd) with one screen of
# GEOMETRY (WIDTHxHEIGHTxDEPTH), writing its messages to WORK/xvfb.log; sets
# xvfb_pid, exports DISPLAY and unsets what would send Qt elsewhere
# (WAYLAND_DISPLAY, QT_QPA_PLATFORM, XAUTHORITY). Returns 1, with the log on
# standard error, when the server has not started after 10 seconds. The
# caller stops it ("kill $xvfb_pid") on its way out.
start_xvfb() {
  local work=$1 geometry=$2
  shift 2
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp "$@" \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
  done
  if [[ ! -s "$work/display" ]]; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY
}
