#!/usr/bin/env bash
# The include check on small trees: it names each include that climbs, and passes a tree that
# keeps the rules.
set -euo pipefail
check=$(dirname "$0")/include_rules.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "$2" >"$tree/$1"; }

put src/ui/cpane.cpp '#include "lapdata/clap.h"'
put src/graphs/cgraph.cpp '#include "ui/cpane.h"'
put src/panes/clegend.cpp '#include "graphs/cgraphview.h"'
put src/app/cmainframe.cpp '#include "panes/clegend.h"'
put tools/export/main.cpp '#include "lapdata/clap.h"'
put src/math/cmathexpr.cpp '#include "lapdata/clap.h"'
put src/analysis/ccornerreport.cpp '#include "lapdata/clap.h"'
put src/model/cmgr.cpp $'#include "math/cmathlibrary.h"\n#include "analysis/clapmatch.h"'
put src/ui/cpane.h '#include "model/cmgr.h"'
put src/report/csessionreport.cpp '#include "draw/claptimeplot.h"'
put tools/export/cexporttool.cpp '#include "report/csessionreport.h"'
"$check" "$tree" >/dev/null || { echo "a tree that keeps the rules was refused"; exit 1; }

put src/ui/event.cpp '#include "app/capp.h"'
put src/graphs/cgraph_y.cpp $'#include <cmath>\n  #include "panes/csectors.h"'
put src/panes/csectors.cpp '#include "graphs/cgraphcontainer.h"'
put src/lapdata/clap.cpp '#include "ui/event.h"'
put src/util/cfile.cpp '#include "lapdata/clap.h"'
put tools/export/cexporttool.cpp '#include "graphs/cgraph.h"'
put src/analysis/csectortimes.cpp '#include "math/cmathexpr.h"'
put src/math/cmathworker.cpp '#include "model/cmgr.h"'
put src/lapdata/ccarstate.cpp '#include "math/cmathlibrary.h"'
put src/draw/ccanvas.cpp '#include "ui/cpane.h"'
put tools/lapgen/main.cpp '#include "draw/ccanvas.h"'
if out=$("$check" "$tree"); then
    echo "a tree that breaks the rules passed"; exit 1
fi
for line in 'src/ui/event.cpp:1:#include "app/capp.h"' \
            'src/graphs/cgraph_y.cpp:2:  #include "panes/csectors.h"' \
            'src/panes/csectors.cpp:1:#include "graphs/cgraphcontainer.h"' \
            'src/lapdata/clap.cpp:1:#include "ui/event.h"' \
            'src/util/cfile.cpp:1:#include "lapdata/clap.h"' \
            'tools/export/cexporttool.cpp:1:#include "graphs/cgraph.h"' \
            'src/analysis/csectortimes.cpp:1:#include "math/cmathexpr.h"' \
            'src/math/cmathworker.cpp:1:#include "model/cmgr.h"' \
            'src/lapdata/ccarstate.cpp:1:#include "math/cmathlibrary.h"' \
            'src/draw/ccanvas.cpp:1:#include "ui/cpane.h"' \
            'tools/lapgen/main.cpp:1:#include "draw/ccanvas.h"'; do
    grep -qF "$line" <<<"$out" || { echo "not reported: $line"; echo "$out"; exit 1; }
done
grep -q '^11 include(s) reach a folder above their own$' <<<"$out" || { echo "$out"; exit 1; }
echo "include check: 2 trees as expected"
