# Sourced by the bench scripts: need COMMAND PACKAGE installs the Debian package when
# the command is missing (through sudo when not root).
need() {
  command -v "$1" >/dev/null && return
  echo "installing $2" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y "$2" >/dev/null
  else sudo apt-get install -y "$2" >/dev/null; fi
}
