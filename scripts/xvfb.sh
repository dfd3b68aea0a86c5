# Sourced by the scripts that run the window: starts Xvfb on a free display and points the
# program at it, with SDL's dummy sound unless SDL_AUDIODRIVER says otherwise.
#   start_xvfb WORK   (WORK: a scratch folder; sets DISPLAY and xvfb, the server's pid)
start_xvfb() {
  scripts/deps.sh xvfb
  # Xvfb picks a free display and writes its number once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$1/display" ] && break
    sleep 0.1
  done
  [ -s "$1/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n 1 "$1/display") SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}
