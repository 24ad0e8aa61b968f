#!/bin/bash
# Runs COMMAND in a mount namespace of its own with an empty FAT file system
# at FAT_FOLDER: a loop image made by mkfs.vfat, mounted -o loop where the
# kernel has vfat, else the same image through fusefat.
#   with_fat_folder.sh -- COMMAND [ARGS...]
# Needs root; exits 77 (skip) without, or without either way to mount it.
# The exit status is COMMAND's.
set -u
(($# >= 2)) && [[ $1 == -- ]] || { echo "usage: ${0##*/} -- COMMAND [ARGS...]" >&2; exit 2; }
shift
[[ $EUID -eq 0 ]] || { echo "${0##*/}: SKIP: needs root to mount a file system" >&2; exit 77; }
command -v mkfs.vfat >/dev/null || { echo "${0##*/}: SKIP: no mkfs.vfat (dosfstools)" >&2; exit 77; }
unshare --mount --propagation private true 2>/dev/null || { echo "${0##*/}: SKIP: no mount namespace" >&2; exit 77; }
work=$(mktemp -d) || exit 1
trap 'rm -rf -- "$work"' EXIT
truncate -s 16M "$work/fat.img" && mkfs.vfat "$work/fat.img" >/dev/null || exit 1
mkdir "$work/fat"
FAT_IMAGE=$work/fat.img FAT_FOLDER=$work/fat unshare --mount --propagation private bash -c '
  set -u
  fuse_pid=
  if ! mount -o loop "$FAT_IMAGE" "$FAT_FOLDER" 2>/dev/null; then
    command -v fusefat >/dev/null || { echo "SKIP: no vfat in the kernel and no fusefat" >&2; exit 77; }
    [[ -c /dev/fuse ]] || { echo "SKIP: no vfat in the kernel and no /dev/fuse" >&2; exit 77; }
    fusefat -f -o rw+ "$FAT_IMAGE" "$FAT_FOLDER" >/dev/null 2>&1 &
    fuse_pid=$!
    for ((tries = 0; tries < 100; tries++)); do  # at most 10 s
      grep -qs " $FAT_FOLDER fuse" /proc/self/mounts && break
      kill -0 "$fuse_pid" 2>/dev/null || { echo "fusefat did not start" >&2; exit 1; }
      sleep 0.1
    done
    grep -qs " $FAT_FOLDER fuse" /proc/self/mounts || { echo "fusefat did not mount" >&2; exit 1; }
  fi
  "$@"
  status=$?
  if [[ -n $fuse_pid ]]; then
    fusermount -u "$FAT_FOLDER" 2>/dev/null || umount "$FAT_FOLDER" 2>/dev/null
    kill "$fuse_pid" 2>/dev/null
    wait "$fuse_pid" 2>/dev/null
  else
    umount "$FAT_FOLDER"
  fi
  exit $status
' bash "$@"
