# Sourced by the scripts that run a window: startXvfb FOLDER starts a virtual X server on a free
# display, sets DISPLAY and xvfb (its pid) and returns once it accepts connections.
startXvfb() {
  # Xvfb picks a free display and writes its number once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$1/display" ] && break
    sleep 0.1
  done
  [ -s "$1/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n 1 "$1/display")
}
