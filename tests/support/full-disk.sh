# Sourced by the shell tests that need a full disk. full_disk_mount NAME makes DISK a small
# tmpfs of the test's own, unmounted at exit, or skips the test (77) where none can be mounted
# (mounting needs root, as CI runs); full_disk_fill then takes every byte still free.
full_disk_mount() {
  if [ "$(id -u)" != 0 ]; then
    echo "$1: skipped, mounting a tmpfs needs root"
    exit 77
  fi
  DISK=$(mktemp -d)
  if ! mount -t tmpfs -o size=512k,nosuid,nodev tmpfs "$DISK"; then
    rmdir "$DISK"
    echo "$1: skipped, no tmpfs could be mounted"
    exit 77
  fi
  trap 'cd /; umount "$DISK"; rmdir "$DISK"' EXIT
}

# Every block, then every byte, still free.
full_disk_fill() {
  dd if=/dev/zero of="$DISK/enche" bs=4k status=none 2>/dev/null
  dd if=/dev/zero of="$DISK/enche-resto" bs=1 status=none 2>/dev/null
}
