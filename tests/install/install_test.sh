#!/bin/bash
# The install tree as a desktop reads it: staged into a DESTDIR as a package does, and installed
# onto a prefix of its own, where a lap must be recognised by its contents and offered to the
# program.
#   install_test.sh CMAKE BUILD_DIR WORK_DIR
set -euo pipefail
cmake=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

expected=(
    bin/trackscope
    bin/trackscope-export
    bin/trackscope-lapgen
    share/applications/trackscope.desktop
    share/doc/trackscope/manual.html
    share/doc/trackscope/docs/screenshot.png
    share/doc/trackscope/docs/manual-graphs.png
    share/doc/trackscope/docs/xyhist.png
    share/doc/trackscope/docs/corners.png
    share/doc/trackscope/docs/session.png
    share/doc/trackscope/docs/report.png
    share/icons/hicolor/256x256/apps/trackscope.png
    share/icons/hicolor/48x48/apps/trackscope.png
    share/icons/hicolor/scalable/apps/trackscope.svg
    share/mime/packages/trackscope-raf.xml
)

# A PNG's width and height, from its header chunk (bytes 16 to 23, big-endian).
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

echo "== staged with DESTDIR, prefix /usr"
stage=$work/stage
DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$work/stage.log"
root=$stage/usr
# Exactly these files: a staged tree carries no cache of the desktop's.
diff <(cd "$root" && find . -type f | sed 's|^\./||' | sort) \
    <(printf '%s\n' "${expected[@]}" | sort) || fail "the staged tree differs from the list"
for program in trackscope trackscope-export trackscope-lapgen; do
    [ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
done

entry=$root/share/applications/trackscope.desktop
types=$root/share/mime/packages/trackscope-raf.xml
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
xmllint --noout "$types" "$root/share/icons/hicolor/scalable/apps/trackscope.svg" ||
    fail "xmllint refuses the file type or the scalable icon"
# The entry starts the installed program with one file, for the type the package defines.
grep -qx 'Exec=trackscope %f' "$entry" || fail "Exec line"
grep -qx 'Icon=trackscope' "$entry" || fail "Icon line"
grep -qx 'MimeType=application/x-raf-lap;' "$entry" || fail "MimeType line"
xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$types" |
    grep -qx 'application/x-raf-lap' || fail "file type name"
for size in 48 256; do
    got=$(png_size "$root/share/icons/hicolor/${size}x${size}/apps/trackscope.png")
    [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done

echo "== installed onto a prefix of its own"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/prefix.log"
[ -f "$prefix/share/mime/mime.cache" ] || fail "no file type cache after installing"
grep -q '^application/x-raf-lap=trackscope.desktop;' "$prefix/share/applications/mimeinfo.cache" ||
    fail "the applications cache does not offer the program for laps"

# Laps made by the installed generator; one copied under a name that says nothing, so that only
# the "LFSRAF" at its start can tell.
"$prefix/bin/trackscope-lapgen" "$work/demo" >/dev/null
lap=$(ls "$work"/demo/raf/*.raf | head -n 1)
cp "$lap" "$work/recording"
printf 'not a lap\n' >"$work/notes.txt"
# Cameras name their raw photos .raf too; those stay photos.
printf 'FUJIFILMCCD-RAW 0201FF383501' >"$work/photo.raf"
export XDG_DATA_HOME=$prefix/share XDG_DATA_DIRS=/usr/share
content_type() { gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'; }
[ "$(content_type "$lap")" = application/x-raf-lap ] || fail "a .raf lap is $(content_type "$lap")"
[ "$(content_type "$work/recording")" = application/x-raf-lap ] ||
    fail "a lap without extension is $(content_type "$work/recording")"
for other in notes.txt photo.raf; do
    [ "$(content_type "$work/$other")" != application/x-raf-lap ] || fail "$other is taken for a lap"
done
# The desktop offers an entry only when its program is found on the PATH: the installed one.
handlers=$(PATH=$prefix/bin:$PATH gio mime application/x-raf-lap 2>/dev/null)
grep -q '^Default application for .*: trackscope.desktop$' <<<"$handlers" ||
    fail "the desktop does not offer the program for laps: $handlers"
echo "install tree OK"
