# Sourced by the scripts that run the app's tests: the offscreen platform and
# home, cache and runtime folders of a fresh temporary folder, removed on exit.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
