#!/bin/sh
# Compiles locales into a folder of the test's own, for LOCPATH: a test then
# runs in them whether or not the machine has generated them.
# Usage: make-locales.sh FOLDER LOCALE...   (e.g. zh_TW, compiled as UTF-8)
set -eu
folder=$1
shift
mkdir -p "$folder"
for locale in "$@"; do
    [ -d "$folder/$locale.UTF-8" ] || localedef -i "$locale" -f UTF-8 "$folder/$locale.UTF-8"
done
