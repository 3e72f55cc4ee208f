#!/usr/bin/env bash
# Every folder depends only on the floors below it. Prints each include that breaks the rule as
# "file:line: text (reason)" and fails when there is one.
#   include_rules.sh ROOT
set -uo pipefail
root=${1:?usage: include_rules.sh ROOT}
cd "$root" || exit 2

# What each folder may include besides itself, lowest floor first.
declare -A allowed=(
    [src/util]=""
    [src/lapdata]="util"
    [src/math]="util lapdata"
    [src/analysis]="util lapdata"
    [src/model]="util lapdata math analysis"
    [src/draw]="util lapdata math analysis model"
    [src/report]="util lapdata math analysis model draw"
    [src/ui]="util lapdata math analysis model draw report"
    [src/graphs]="util lapdata math analysis model draw report ui"
    [src/panes]="util lapdata math analysis model draw report ui"
    [src/filedlg]="util lapdata math analysis model draw report ui"
    [src/app]="util lapdata math analysis model draw report ui graphs panes filedlg"
)
# A pane may show what a graph holds (the legend its values, the statistics its channel), and
# reaches the graphs through these headers only.
panes_may_show="graphs/cgraphview.h graphs/cgraph.h graphs/cgraph_y.h"
# The command-line tools stand on the model alone; a tool that draws is named here and may also
# use the window-free drawing and the report, never a window.
tools_allowed="util lapdata math analysis model"
tools_that_draw="export"
drawing_allowed="draw report"

ours="util|lapdata|math|analysis|model|draw|report|ui|graphs|panes|filedlg|app"
faults=0

report()
{
    echo "$1 ($2)"
    faults=$((faults + 1))
}

in_list()
{
    local word=$1 list=$2 item
    for item in $list; do [[ $item == "$word" ]] && return 0; done
    return 1
}

# Lines "file:line:#include "folder/name"" of every include of one of our folders under $1.
our_includes()
{
    grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($ours)/" "$1" 2>/dev/null
}

for folder in "${!allowed[@]}"; do
    [[ -d $folder ]] || continue
    own=${folder#src/}
    while IFS= read -r hit; do
        target=$(sed -E 's/^[^:]*:[0-9]+:[^"]*"([^"]*)".*/\1/' <<<"$hit")
        top=${target%%/*}
        [[ $top == "$own" ]] && continue
        in_list "$top" "${allowed[$folder]}" && continue
        if [[ $own == panes && $top == graphs ]] && in_list "$target" "$panes_may_show"; then
            continue
        fi
        report "$hit" "src/$own may include only: ${allowed[$folder]:-nothing of ours}"
    done < <(our_includes "$folder")
done

if [[ -d tools ]]; then
    while IFS= read -r hit; do
        file=${hit%%:*}
        tool=$(cut -d/ -f2 <<<"$file")
        target=$(sed -E 's/^[^:]*:[0-9]+:[^"]*"([^"]*)".*/\1/' <<<"$hit")
        top=${target%%/*}
        in_list "$top" "$tools_allowed" && continue
        if in_list "$tool" "$tools_that_draw"; then
            in_list "$top" "$drawing_allowed" && continue
            report "$hit" "a tool that draws may include only: $tools_allowed $drawing_allowed"
            continue
        fi
        report "$hit" "tools may include only: $tools_allowed"
    done < <(our_includes tools)
fi

if ((faults > 0)); then
    echo "$faults include(s) reach a folder above their own"
    exit 1
fi
echo "include rules kept"
