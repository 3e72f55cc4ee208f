#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a set time each, one after another.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]   (default: every target the build lists)
# New inputs go to BUILD_DIR/fuzz/corpus/<target> (never into the repository); a crash, hang or
# leak stops the run with the reproducer in BUILD_DIR/fuzz/findings/<target>/, to be kept under
# fuzz/crashes/<target>/ once its cause is fixed.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
list="$build/fuzz/targets.txt"
[ -f "$list" ] || { echo "run.sh: $list missing; configure with -DTSC_FUZZ=ON" >&2; exit 2; }

while read -r name maxlen; do
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
        continue
    fi
    work="$build/fuzz/corpus/$name"
    findings="$build/fuzz/findings/$name"
    mkdir -p "$work" "$findings"
    dict=()
    [ -f "$here/$name.dict" ] && dict=("-dict=$here/$name.dict")
    echo "== fuzz_$name: ${seconds}s, inputs up to $maxlen bytes"
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
        "$work" "$here/corpus/$name"
done < "$list"
