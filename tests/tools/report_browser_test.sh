#!/usr/bin/env bash
# The session report read in a real browser, headless: Chromium loads it with no console message
# and no request of its own, the rendered page holds every section's heading and both pictures,
# a print to PDF gives A4 pages with every word inside them, and a screenshot shows the chart's
# points in their set-up colours.
#
#   report_browser_test.sh EXPORT LAPGEN WORK
#
# Exits 77 (skipped) where Chromium is not on PATH.

set -u
export_tool=$1 lapgen=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/checks.sh"

browser=$(command -v chromium || command -v chromium-browser)
if [ -z "$browser" ]; then
    echo "SKIP: chromium is not on PATH (Debian's package chromium)"
    exit 77
fi
for tool in pdfinfo pdftotext convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not on PATH"; exit 1; }
done

"$lapgen" "$work/demo" >/dev/null || { echo "FAIL: lapgen"; exit 1; }
page="$work/report.html"
env -u DISPLAY "$export_tool" --report -o "$page" "$work/demo"/raf/*.raf ||
    { echo "FAIL: the report was not written"; exit 1; }
url="file://$page"

# Chromium as a user's would run, but alone: its own profile, nothing of its own fetched.
chrome() { # name, then Chromium's arguments
    local name=$1
    shift
    local flags=(--headless --disable-gpu --disable-quic --no-first-run
                 --disable-background-networking --disable-component-update --disable-sync
                 --user-data-dir="$work/profile-$name" --enable-logging=stderr --v=0)
    # The sandbox needs a user's namespaces, which root in a container may not get.
    [ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
    # Headless, it needs no display; given one, it connects to the X server the GUI tests share,
    # which now and then refuses connections that arrive together.
    timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY "$browser" "${flags[@]}" "$@" 2>"$work/$name.err"
}

chrome dom --log-net-log="$work/net.json" --dump-dom "$url" >"$work/dom.html" ||
    fail "chromium could not render the page"
expect_eq "console messages" "$(grep -c 'CONSOLE' "$work/dom.err")" 0
# Requests a page starts have its origin (a file's is "null"); Chromium's own have none.
expect_eq "requests from the page" \
    "$(grep -o '"initiator":"[^"]*"' "$work/net.json" | grep -vc '"initiator":"not an origin"')" 0
for heading in "The session" "The ideal lap" "Corner by corner" "The track map" "Set-ups"; do
    expect_eq "heading $heading" "$(grep -c "<h2>$heading</h2>" "$work/dom.html")" 1
done
expect_eq "title" "$(grep -c '<h1>Demo Circuit (DE1)</h1>' "$work/dom.html")" 1
for figure in lap-times track-map; do
    expect_eq "picture $figure" "$(grep -c "<figure id=\"$figure\"><svg " "$work/dom.html")" 1
done
# Ten laps, one point each, the fastest ringed; the line of the map a stretch at a time.
expect_eq "the chart's points" "$(grep -o '<figure id="lap-times">.*</figure>' "$work/dom.html" |
    grep -o '<circle ' | wc -l)" 11

chrome pdf --no-pdf-header-footer --print-to-pdf="$work/report.pdf" "$url" ||
    fail "chromium could not print the page"
pages=$(pdfinfo "$work/report.pdf" | sed -n 's/^Pages: *//p')
# A section a page at least: title, session, ideal lap, corners, map, set-ups.
[ "${pages:-0}" -ge 6 ] || fail "printed pages: ${pages:-none}, expected 6 or more"
# A4 is 595 x 842 points.
wide=$(pdfinfo -f 1 -l "${pages:-1}" "$work/report.pdf" |
    awk '/^Page .* size:/ { if ($4 > 595.5 || $6 > 842.5) print $2 }')
expect_eq "pages wider or longer than A4" "$wide" ""
# Every word inside its page and its margins: nothing cut at the edge.
outside=$(pdftotext -bbox "$work/report.pdf" - |
    awk -F'"' '/<word / { if ($2 < 0 || $6 > 595 - 20) n++ } END { print n + 0 }')
expect_eq "words beyond the page's margin" "$outside" 0

chrome shot --window-size=1000,1400 --screenshot="$work/first.png" "$url" ||
    fail "chromium could not take the screenshot"
# The chart's filled points are discs of the set-up groups' colours (A blue, B orange): each
# group has points enough to fill well over a hundred pixels of its exact colour.
histogram=$(convert "$work/first.png" -format %c histogram:info:-)
for colour in 1F77B4 FF7F0E; do
    count=$(printf '%s\n' "$histogram" | grep -i "#$colour" | awk '{ s += $1 } END { print s + 0 }')
    [ "$count" -ge 150 ] || fail "pixels of the chart's colour #$colour: $count, expected 150 or more"
done

finish_checks
