#!/usr/bin/env bash
# The manual has one section of each title: a second "Corners" section further down split what a
# reader looked for in two. Prints the titles found more than once and fails when there is one.
#   manual_test.sh MANUAL
set -euo pipefail
manual=${1:?usage: manual_test.sh MANUAL}
titles=$(grep -oE '<h[1-4][^>]*>[^<]*</h[1-4]>' "$manual" | sed -E 's/<[^>]*>//g')
[[ -n $titles ]] || { echo "no section titles in $manual"; exit 1; }
repeated=$(sort <<<"$titles" | uniq -d)
if [[ -n $repeated ]]; then
    echo "sections of the same title in $manual:"
    echo "$repeated"
    exit 1
fi
