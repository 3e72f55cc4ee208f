#!/usr/bin/env bash
# Command-line tests of trackscope-export and trackscope-lapgen: real processes on real files.
#
#   cli_test.sh GROUP EXPORT LAPGEN CLIFIXTURES FIXTURES DEMO WORK
#
# The group "setup" runs the generator into DEMO and tsc_clifixtures (the small laps whose
# values are known) into FIXTURES; the other groups read them. WORK is a group's own scratch
# folder. Every failed check is listed; the exit status is 1 if any failed.

set -u
group=$1 export=$2 lapgen=$3 clifixtures=$4 fixtures=$5 demo=$6 work=$7
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/checks.sh"

# A float compared with a tolerance, since %.9g shows every digit of the float.
expect_near() { # what actual expected tolerance
    awk -v a="$2" -v e="$3" -v t="$4" 'BEGIN { d = a - e; exit !(a != "" && d <= t && -d <= t) }' ||
        fail "$1: got '$2', expected $3 ± $4"
}

expect_range() { # what actual min max
    awk -v a="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(a != "" && a + 0 >= lo && a + 0 <= hi) }' ||
        fail "$1: got '$2', expected $3 ... $4"
}

# Runs the export; leaves standard output, standard error and the status in out, err, status.
run_export() {
    "$export" "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

# The value of a CSV column (by header name) in data row ROW (0 is the first sample).
csv_value() { # file column row
    awk -F, -v name="$2" -v row="$3" \
        'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) c = i }
         NR == row + 2 && c { print $c }' "$1"
}

# The smallest and largest value of a CSV column, as "min max".
csv_span() { # file column
    awk -F, -v name="$2" \
        'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) c = i; next }
         { v = $c + 0; if (NR == 2 || v < lo) lo = v; if (NR == 2 || v > hi) hi = v }
         END { print lo, hi }' "$1"
}

info_value() { # key (from the info text in $out)
    printf '%s\n' "$out" | sed -n "s/^$1: //p" | head -n 1
}

# --- the demo laps load cleanly and look like driving -------------------------------------------
test_lapgen() {
    local laps=("$demo"/raf/*.raf)
    [ ${#laps[@]} -ge 4 ] || fail "lapgen wrote ${#laps[@]} laps, expected at least 4"
    [ -f "$demo/smx/DE1.pth" ] || fail "lapgen wrote no smx/DE1.pth two levels above the laps"

    # No assertion may fire while the laps load: the reader reports them on standard error.
    run_export --info "${laps[@]}"
    expect_eq "--info status on the demo laps" "$status" 0
    expect_eq "--info standard error on the demo laps" "$err" ""
    local players
    players=$(printf '%s\n' "$out" | sed -n 's/^player: //p' | sort -u | wc -l)
    [ "$players" -ge 2 ] || fail "demo laps by $players driver(s), expected at least 2"

    local lap
    for lap in "${laps[@]}"; do
        run_export --info "$lap"
        local name lapTime samples splits
        name=$(basename "$lap")
        lapTime=$(info_value lap_time)
        samples=$(info_value samples)
        splits=$(info_value splits)
        expect_eq "$name track code" "$(info_value track_code)" DE1
        expect_eq "$name track" "$(info_value track)" "Demo Circuit"
        expect_eq "$name car code" "$(info_value car_code)" XFG
        expect_range "$name track length" "$(info_value track_length)" 2000 4000
        expect_range "$name lap time" "$lapTime" 60000 120000
        # One sample every 10 ms from line to line.
        expect_range "$name samples against lap time" "$samples" $((lapTime / 10 - 2)) $((lapTime / 10 + 2))
        expect_eq "$name last split" "${splits##*,}" "$lapTime"
        printf '%s\n' "$splits" | tr , '\n' | sort -n -c 2>/dev/null ||
            fail "$name splits not increasing: $splits"
        local t
        for t in $(info_value tyre_temp_avg | tr , ' '); do
            expect_range "$name average tyre temperature" "$t" 60 95
        done
    done

    # The channels of one lap: every row complete, and the driving in plausible ranges.
    "$export" "${laps[0]}" >"$work/lap.csv" 2>"$work/err" || fail "CSV export of ${laps[0]} failed"
    awk -F, 'NR == 1 { n = NF } NF != n { exit 1 }' "$work/lap.csv" || fail "CSV rows of unequal width"
    awk -F, 'NR > 2 && $2 <= d { exit 1 } { d = $2 }' "$work/lap.csv" ||
        fail "distance not increasing in the demo lap"
    expect_near "first distance" "$(csv_value "$work/lap.csv" distance 0)" 0 2
    local span
    read -r -a span <<<"$(csv_span "$work/lap.csv" ger)"
    expect_eq "lowest gear" "${span[0]}" 1
    expect_eq "highest gear" "${span[1]}" 5
    read -r -a span <<<"$(csv_span "$work/lap.csv" rpm)"
    expect_range "highest rpm" "${span[1]}" 6000 7500
    read -r -a span <<<"$(csv_span "$work/lap.csv" thr)"
    expect_eq "throttle shut" "${span[0]}" 0
    expect_eq "full throttle" "${span[1]}" 100
    read -r -a span <<<"$(csv_span "$work/lap.csv" brk)"
    expect_range "hardest braking" "${span[1]}" 50 100
    read -r -a span <<<"$(csv_span "$work/lap.csv" clu)"
    expect_range "clutch dips at shifts" "${span[1]}" 50 100
    # The steering input is the lock asked of the front wheels: the hairpin is a left-hander.
    read -r -a span <<<"$(csv_span "$work/lap.csv" str)"
    expect_range "steering into left bends" "${span[1]}" 10 30
    expect_range "steering into right bends" "${span[0]}" -20 -3
    read -r -a span <<<"$(csv_span "$work/lap.csv" lag)"
    expect_range "lateral G in right bends" "${span[1]}" 0.6 1.5
    expect_range "lateral G in left bends" "${span[0]}" -1.5 -0.6
    read -r -a span <<<"$(csv_span "$work/lap.csv" log)"
    expect_range "braking G" "${span[0]}" -1.5 -0.6
    read -r -a span <<<"$(csv_span "$work/lap.csv" spd)"
    expect_range "slowest speed (the hairpin)" "${span[0]}" 25 70
    expect_range "top speed" "${span[1]}" 140 220
    read -r -a span <<<"$(csv_span "$work/lap.csv" tld_fl)"
    expect_range "front-left load, least" "${span[0]}" 80 2500
    expect_range "front-left load, most" "${span[1]}" 3500 7000
    read -r -a span <<<"$(csv_span "$work/lap.csv" stv_fl)"
    expect_range "front-left travel remaining, least" "${span[0]}" 0 130
    expect_range "front-left travel remaining, most" "${span[1]}" 0 130

    # The track path: its nodes close the loop round the laps' positions.
    run_export --track-path "$demo/smx/DE1.pth"
    expect_eq "--track-path status" "$status" 0
    local nodes
    nodes=$(info_value nodes)
    expect_range "track path nodes" "$nodes" 400 1500
    expect_eq "track path finish node" "$(info_value finish)" 0
    expect_eq "track path node lines" "$(printf '%s\n' "$out" | tail -n +3 | wc -l)" "$nodes"
}

# --- determinism: a second run writes the same bytes --------------------------------------------
test_determinism() {
    "$lapgen" "$work/again" >/dev/null || fail "second lapgen run failed"
    local file
    for file in "$demo"/raf/*.raf "$demo"/smx/*.pth; do
        cmp -s "$file" "$work/again/${file#"$demo"/}" || fail "lapgen output differs: ${file#"$demo"/}"
    done
    expect_eq "files of the second run" "$(cd "$work/again" && find . -type f | sort)" \
        "$(cd "$demo" && find . -type f | sort)"
}

# --- every demo lap and the known fixture give the same bytes as when the digests were taken ------
# The demo generator is deterministic, so a changed digest means the reader or the export changed
# what they produce. After an intended change, TSC_PRINT_DIGESTS=1 prints the new list for
# tests/tools/outputs.sha256.
test_digests() {
    local lap actual=""
    for lap in "$demo"/raf/*.raf "$fixtures/known.raf"; do
        actual+="$("$export" "$lap" | sha256sum | cut -d' ' -f1)  csv $(basename "$lap")"$'\n'
        actual+="$("$export" --info "$lap" | sha256sum | cut -d' ' -f1)  info $(basename "$lap")"$'\n'
    done
    if [ -n "${TSC_PRINT_DIGESTS:-}" ]; then
        printf '%s' "$actual"
        return
    fi
    expect_eq "output digests" "$actual" "$(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/outputs.sha256")"$'\n'
}

# --- CSV of a lap whose values are known ----------------------------------------------------------
test_csv() {
    local lap="$fixtures/known.raf"
    run_export "$lap"
    expect_eq "CSV status" "$status" 0
    expect_eq "CSV standard error" "$err" ""
    expect_eq "CSV header" "$(printf '%s\n' "$out" | head -n 1)" \
        "sample,distance,x,y,z,spd,tim,rpm,ger,str,thr,brk,slr_fl,slr_fr,slr_rl,slr_rr,cmb_fl,cmb_fr,cmb_rl,cmb_rr,stv_fl,stv_fr,stv_rl,stv_rr,low_fl,low_fr,low_rl,low_rr,law_fl,law_fr,law_rl,law_rr,tld_fl,tld_fr,tld_rl,tld_rr,log,lag,tog,wan_fl,wan_fr,wan_rl,wan_rr,san,clu,vws_fl,vws_fr,vws_rl,vws_rr"
    expect_eq "CSV lines (header and three samples)" "$(printf '%s\n' "$out" | wc -l)" 4
    cp "$work/out" "$work/known.csv"

    # column row expected tolerance
    local cases=(
        "sample 2 2 0"
        "distance 0 100 0"
        "distance 2 102 0"
        "x 1 11 0"
        "z 0 1.5 0"
        "spd 0 90 0.0001"
        "tim 0 4 0.0001"
        "tim 2 4.02 0.0001"
        "rpm 0 4774.6483 0.01"
        "ger 0 3 0"
        "str 0 5.7295780 0.0001"
        "thr 0 50 0"
        "brk 0 25 0"
        "clu 0 75 0"
        "stv_fl 0 100 0.001"
        "tld_fl 0 1000 0"
        "tld_fr 0 2000 0"
        "tld_rl 0 3000 0"
        "tld_rr 0 4000 0"
    )
    # Every digit of the float is printed.
    expect_eq "CSV y, all digits" "$(csv_value "$work/known.csv" y 0)" -1234.5625
    local c
    for c in "${cases[@]}"; do
        set -- $c
        expect_near "CSV $1 of sample $2" "$(csv_value "$work/known.csv" "$1" "$2")" "$3" "$4"
    done

    run_export --mph "$lap"
    printf '%s\n' "$out" >"$work/mph.csv"
    expect_near "--mph speed" "$(csv_value "$work/mph.csv" spd 0)" 55.935364 0.0001
    expect_eq "--mph leaves other columns" "$(csv_value "$work/mph.csv" rpm 0)" \
        "$(csv_value "$work/known.csv" rpm 0)"

    "$export" -o "$work/file.csv" "$lap" >"$work/out" 2>&1
    expect_eq "-o status and output" "$?:$(cat "$work/out")" "0:"
    cmp -s "$work/file.csv" "$work/known.csv" || fail "-o FILE differs from standard output"
}

# --- math channels as columns after the others (--channel), and their errors --------------------
test_channels() {
    local lap="$fixtures/known.raf"
    # The known lap: thr 50, brk 25, tld_fl 1000, tld_rr 4000, distances 100 ... 102.
    run_export --channel pedals=thr+brk --channel "load = tld_rr - tld_fl" \
        --channel half=pedals/2 --channel "slope=ddist(dist)" --channel "r=ref(thr)" "$lap"
    expect_eq "channels status" "$status" 0
    expect_eq "channels standard error" "$err" ""
    printf '%s\n' "$out" >"$work/channels.csv"
    expect_eq "channels after the built-in columns" \
        "$(head -n 1 "$work/channels.csv" | cut -d, -f50-)" "pedals,load,half,slope,r"
    expect_eq "built-in columns unchanged" "$(cut -d, -f1-49 "$work/channels.csv")" \
        "$("$export" "$lap")"
    local row
    for row in 0 1 2; do
        expect_eq "pedals $row" "$(csv_value "$work/channels.csv" pedals $row)" 75
        expect_eq "load $row" "$(csv_value "$work/channels.csv" load $row)" 3000
        expect_eq "half (uses pedals) $row" "$(csv_value "$work/channels.csv" half $row)" 37.5
        expect_near "slope $row" "$(csv_value "$work/channels.csv" slope $row)" 1 0.0001
        expect_eq "ref without a reference $row" "$(csv_value "$work/channels.csv" r $row)" nan
    done
    run_export --reference "$lap" --channel "d=thr-ref(thr)" "$lap"
    expect_eq "ref of the lap itself" "$(printf '%s\n' "$out" | awk -F, 'NR > 1 { print $NF }' | sort -u)" 0

    # Eight levels of five channels, each the sum of the five below: 78125 paths lead from a
    # channel of the top level down, through 40 channels. Level n is 5^n thr + 10 * 5^(n-1).
    local layered=() level k below
    for k in 0 1 2 3 4; do layered+=(--channel "l0c$k=thr+$k"); done
    for level in 1 2 3 4 5 6 7; do
        below="l$((level - 1))c"
        for k in 0 1 2 3 4; do
            layered+=(--channel "l${level}c$k=${below}0+${below}1+${below}2+${below}3+${below}4")
        done
    done
    run_export "${layered[@]}" "$lap"
    expect_eq "layered channels status" "$status:$err" "0:"
    printf '%s\n' "$out" >"$work/layered.csv"
    expect_eq "layered level 1" "$(csv_value "$work/layered.csv" l1c3 0)" 260
    expect_eq "layered level 7" "$(csv_value "$work/layered.csv" l7c4 2)" 4062500
    run_export "${layered[@]}" --channel "top=l7c0*2" "$lap"
    expect_eq "a ninth level" "$status:$err" "2:trackscope-export: top: Math channels use each \
other more than 8 deep: top -> l7c0 -> l6c0 -> l5c0 -> l4c0 -> l3c0 -> l2c0 -> l1c0 -> l0c0"

    # Bad channels: one line naming the channel, status 2, nothing written.
    local cases=(
        "bad=spd+spdd|trackscope-export: bad: Unknown variable 'spdd' at position 5"
        "spd=1|trackscope-export: spd: The name 'spd' is taken by a built-in channel or function"
        "nothing|trackscope-export: nothing: no '=' between the name and the expression"
        "deep=ddt(spd|trackscope-export: deep: Missing ')' for ddt at position 1"
        "div=1/0+|trackscope-export: div: Unexpected end of expression at position 4"
    )
    local c
    for c in "${cases[@]}"; do
        rm -f "$work/never.csv"
        run_export --channel ok=thr -o "$work/never.csv" --channel "${c%%|*}" "$lap"
        expect_eq "${c%%|*}: status, message" "$status:$err" "2:${c#*|}"
        [ ! -e "$work/never.csv" ] || fail "${c%%|*}: a file was written"
    done
    run_export --channel x=1 --channel x=2 "$lap"
    expect_eq "a name twice" "$status:$err" "2:trackscope-export: x: There is a math channel 'x' already"
    run_export --info --channel x=1 "$lap"
    expect_eq "--channel with --info" "$status" 2
    run_export --help
    expect_eq "--help names --channel" "$(printf '%s\n' "$out" | grep -c -- '--channel NAME=EXPR')" 2
}

# --- --info of a lap whose header is known, and of several files ---------------------------------
test_info() {
    run_export --info "$fixtures/known.raf"
    expect_eq "--info status" "$status" 0
    expect_eq "--info keys in order" "$(printf '%s\n' "$out" | sed 's/:.*//' | tr '\n' ' ')" \
        "name player car car_code track track_code track_length version driver_aids hlvc split_count splits lap_time lap_time_text samples tyre_temp_avg bounds "
    local cases=(
        "name|known"
        "player|A|B"
        "car|XF GTI"
        "car_code|XFG"
        "track|Blackwood GP Track"
        "track_code|BL1"
        "track_length|2000"
        "version|0.6T"
        "driver_aids|10"
        "hlvc|2"
        "split_count|3"
        "splits|30000,65000,100000"
        "lap_time|100000"
        "lap_time_text|1:40.000"
        "samples|3"
        "tyre_temp_avg|60,70,80,90"
        "bounds|10,12,-1234.5625,-1234.5625"
    )
    local c
    for c in "${cases[@]}"; do
        expect_eq "--info ${c%%|*}" "$(info_value "${c%%|*}")" "${c#*|}"
    done

    # A lap time that the lap's samples outlast is no lap time, and says so.
    run_export --info "$fixtures/outlasted.raf"
    expect_eq "--info lap_time the samples outlast" "$(info_value lap_time)" 0
    expect_eq "--info lap_time_text the samples outlast" "$(info_value lap_time_text)" \
        "no lap time (the file gives 0:00.001, the samples take 0:02.990)"

    # A file that fails prints nothing of its own; the others still print, a blank line apart.
    run_export --info "$fixtures/known.raf" "$fixtures/version3.raf" "$demo/smx/DE1.pth" "$fixtures/known.raf"
    expect_eq "--info status with a bad file" "$status" 1
    expect_eq "--info blocks" "$(printf '%s\n' "$out" | grep -c '^name: known$')" 2
    expect_eq "--info blank lines" "$(printf '%s\n' "$out" | grep -c '^$')" 1
    expect_eq "--info errors" "$err" "trackscope-export: $fixtures/version3.raf: Unknown RAF format version (3)
trackscope-export: $demo/smx/DE1.pth: Not a RAF file"
}

# --- --track-path of a path whose edges are known -----------------------------------------------
test_trackpath() {
    run_export --track-path "$fixtures/known.pth"
    expect_eq "--track-path status" "$status" 0
    expect_eq "--track-path output" "$out" "nodes: 2
finish: 1
0,95,200,105,200
1,0,3,0,-4"
    run_export --track-path "$fixtures/badbyte.pth"
    expect_eq "refused track path" "$status:$out:$err" \
        "1::trackscope-export: $fixtures/badbyte.pth: not a track path"
    run_export --track-path "$fixtures/known.raf"
    expect_eq "lap given as track path" "$status:$out:$err" \
        "1::trackscope-export: $fixtures/known.raf: not a track path"
}

# --- files the reader refuses, and command lines the tool refuses ---------------------------------
test_errors() {
    local laps=("$demo"/raf/*.raf)
    head -c 50000 "${laps[0]}" >"$work/cut.raf"
    head -c 600 "${laps[0]}" >"$work/header-cut.raf"
    printf 'time,speed\n0,0\n' >"$work/text.raf"

    # file|message|whether assertions report first (a file cut inside the wheel headers is
    # refused as damaged before its wheel map is checked: a cut file is no programming error)
    local cases=(
        "$work/missing.raf|Could not open file|no"
        "$work/text.raf|Not a RAF file|no"
        "$work/cut.raf|Unexpected end-of-file|no"
        "$work/header-cut.raf|Unexpected end-of-file|no"
        "$fixtures/version3.raf|Unknown RAF format version (3)|no"
        "$fixtures/splits5.raf|File format error (split count = 5)|no"
        "$fixtures/unknowntrack.raf|Unknown track (NowhereGP Track)|no"
        "$fixtures/threewheels.raf|Can only handle cars with 4 wheels|no"
    )
    local c file rest message asserts mode what
    for c in "${cases[@]}"; do
        file=${c%%|*} rest=${c#*|}
        message=${rest%|*} asserts=${rest#*|}
        for mode in "" --info; do
            run_export $mode "$file"
            what="${mode:-CSV} of $(basename "$file")"
            expect_eq "$what" "$status:$out:$(printf '%s\n' "$err" | tail -n 1)" \
                "1::trackscope-export: $file: $message"
            local reports
            reports=$(printf '%s\n' "$err" | grep -c 'assertion ".*" failed')
            if [ "$asserts" == yes ]; then
                [ "$reports" -gt 0 ] || fail "$what: no assertion reported"
            else
                expect_eq "$what: assertion reports" "$reports" 0
            fi
        done
    done
    # A lap that fails writes no output file either.
    run_export -o "$work/none.csv" "$work/cut.raf"
    [ ! -e "$work/none.csv" ] || fail "-o file created for a lap that failed to load"

    local usages=(
        ""
        "--info"
        "--track-path"
        "$fixtures/known.raf $fixtures/known.raf"
        "--track-path $fixtures/known.pth $fixtures/known.pth"
        "--info --track-path $fixtures/known.raf"
        "--bogus $fixtures/known.raf"
        "$fixtures/known.raf -o"
    )
    local u
    for u in "${usages[@]}"; do
        run_export $u
        expect_eq "usage error status for '$u'" "$status" 2
        [ -z "$out" ] || fail "usage error '$u' wrote to standard output"
        [[ "$err" == *"usage: trackscope-export"* ]] || fail "usage error '$u' shows no usage text"
    done
    "$lapgen" >/dev/null 2>&1
    expect_eq "lapgen without OUTDIR" "$?" 2
}

# --- --corners on the demo laps --------------------------------------------------------------
test_corners() {
    local ref="$demo/raf/ruiz_lap1.raf" others=("$demo/raf/berg_lap1.raf" "$demo/raf/ruiz_lap2.raf")
    run_export --corners -o "$work/corners.csv" "$ref" "${others[@]}"
    expect_eq "--corners status, standard error" "$status:$err" "0:"
    expect_eq "--corners header" "$(head -n 1 "$work/corners.csv")" \
        "corner,lap,start_m,apex_m,end_m,brake_m,entry_speed,min_speed,exit_speed,time_s,delta_s"
    # The demo circuit's eight corners the car slows for (its fast kink and its long 120 m bend
    # are taken without a speed minimum, its last two bends as one), three laps each, then a
    # finish row per lap.
    expect_eq "--corners rows" "$(tail -n +2 "$work/corners.csv" | cut -d, -f1,2 | tr '\n' ' ')" \
        "$(for c in T1 T2 T3 T4 T5 T6 T7 T8 finish; do printf '%s ' "$c,ruiz_lap1" "$c,berg_lap1" "$c,ruiz_lap2"; done)"
    expect_eq "--corners reference deltas" \
        "$(awk -F, '$2 == "ruiz_lap1" && $11 != "0.000"' "$work/corners.csv")" ""
    expect_eq "--corners brake_m of a finish row" "$(awk -F, '$1 == "finish" && $6 != ""' "$work/corners.csv")" ""
    # Each lap's deltas add up to its lap-time difference, to the millisecond.
    local refTime lap lapTime sum
    run_export --info "$ref"
    refTime=$(info_value lap_time)
    for lap in berg_lap1 ruiz_lap2; do
        run_export --info "$demo/raf/$lap.raf"
        lapTime=$(info_value lap_time)
        sum=$(awk -F, -v l="$lap" '$2 == l { ms += sprintf("%.0f", $11 * 1000) } END { print ms }' "$work/corners.csv")
        expect_eq "--corners deltas of $lap" "$sum" "$((lapTime - refTime))"
    done
    # Every speed, and nothing else, in mph with --mph (both rounded to a tenth), by the
    # program's own factor for the Speed channel (a mile of 1609 m).
    run_export --corners --mph -o "$work/mph.csv" "$ref" "${others[@]}"
    local bad
    bad=$(paste -d, "$work/corners.csv" "$work/mph.csv" | awk -F, 'NR > 1 {
        for (i = 7; i <= 9; i++) if ($i != "" && (d = $i * 0.621504 - $(i + 11)) * d > 0.0081) print
        for (i = 1; i <= 11; i++) if ((i < 7 || i > 9) && $i != $(i + 11)) print }')
    expect_eq "--mph speeds" "$bad" ""

    # A lap of another track is refused as the program refuses it; the others are written.
    run_export --corners "$ref" "$fixtures/othertrack.raf" "${others[0]}"
    expect_eq "--corners refusal" "$status:$err" \
        "1:trackscope-export: $fixtures/othertrack.raf: File is from another track than the laps loaded (Demo Circuit)"
    expect_eq "--corners rows beside a refusal" "$(printf '%s\n' "$out" | wc -l)" $((1 + 8 * 2 + 2))
    run_export --corners "$work/missing.raf" "$ref"
    expect_eq "--corners missing reference" "$status:$out:$err" \
        "1::trackscope-export: $work/missing.raf: Could not open file"
    # A reference with too few samples: the header alone, and why. (A demo lap beside it would be
    # refused: the demo circuit is another track.)
    run_export --corners "$fixtures/known.raf" "$fixtures/samelayout.raf"
    expect_eq "--corners without corners" "$status:$out:$err" \
        "0:corner,lap,start_m,apex_m,end_m,brake_m,entry_speed,min_speed,exit_speed,time_s,delta_s:trackscope-export: $fixtures/known.raf: No corners found: the reference lap has too few samples"
    run_export --help
    expect_eq "--help names --corners" "$(printf '%s\n' "$out" | grep -c -- '--corners')" 3
    run_export --corners --channel x=1 "$ref"
    expect_eq "--channel with --corners" "$status" 2
}

# --- one layout rule: every command that compares laps refuses one of another layout ----------
test_layouts() {
    local known="$fixtures/known.raf" other="$fixtures/otherlayout.raf" same="$fixtures/samelayout.raf"
    local refused="File is from another layout of this track (BL1 of 3000 m, the laps loaded 2000 m)"
    # The known lap has too few samples for corners: the report says so, once, beside a refusal.
    local noCorners="trackscope-export: $known: No corners found: the reference lap has too few samples"
    local header="corner,lap,start_m,apex_m,end_m,brake_m,entry_speed,min_speed,exit_speed,time_s,delta_s"

    run_export --corners "$known" "$other"
    expect_eq "--corners, a lap of another layout" "$status:$out:$err" \
        "1:$header:trackscope-export: $other: $refused"$'\n'"$noCorners"

    run_export --reference "$other" --channel "d=spd-ref(spd)" "$known"
    expect_eq "--reference of another layout" "$status:$out:$err" \
        "1::trackscope-export: $other: $refused"
    run_export --reference "$fixtures/othertrack.raf" --channel "d=spd-ref(spd)" "$known"
    expect_eq "--reference of another track" "$status:$out:$err" \
        "1::trackscope-export: $fixtures/othertrack.raf: File is from another track than the laps loaded (Blackwood GP Track)"
    run_export --reference "$same" --channel "d=spd-ref(spd)" "$known"
    expect_eq "--reference of the same layout" "$status:$err" "0:"
    expect_eq "--reference of the same layout, the difference" \
        "$(printf '%s\n' "$out" | awk -F, 'NR > 1 { print $NF }' | sort -u)" 0
}

# --- --corners with laps that cannot be compared -------------------------------------------------
# The fixtures' course of three corners: two of its samples over half a metre have no figure at
# any corner; distances 5000 m past the line leave a lap out, and never make the reference; a
# first sample timed before the line times the lap from the line.
test_corners_uncomparable() {
    local ref="$fixtures/corners.raf"
    run_export --corners "$ref" "$fixtures/corners_two.raf"
    expect_eq "--corners of two samples, status" "$status:$err" "0:"
    expect_eq "--corners of two samples, its rows" \
        "$(printf '%s\n' "$out" | awk -F, '$2 == "corners_two" { print $1 }' | tr '\n' ' ')" "T1 T2 T3 finish "
    expect_eq "--corners of two samples, its figures" \
        "$(printf '%s\n' "$out" | awk -F, '$2 == "corners_two" && ($4 $6 $7 $8 $9 $10 $11 != "" || $3 == "" || $5 == "")')" ""
    expect_eq "--corners of two samples, the reference's times" \
        "$(printf '%s\n' "$out" | awk -F, '$2 == "corners" && $10 == ""')" ""

    run_export --corners "$ref" "$fixtures/corners_jump.raf"
    expect_eq "--corners past the line" "$status:$err" \
        "0:trackscope-export: $fixtures/corners_jump.raf: left out of the report: no samples, or values out of any physical range"
    expect_eq "--corners past the line, its rows" "$(printf '%s\n' "$out" | grep -c corners_jump)" 0
    run_export --corners "$fixtures/corners_jump.raf" "$ref"
    expect_eq "--corners past the line as the reference" "$status:$out:$err" \
        "0:corner,lap,start_m,apex_m,end_m,brake_m,entry_speed,min_speed,exit_speed,time_s,delta_s:trackscope-export: $fixtures/corners_jump.raf: No corners found: the reference lap holds values out of any physical range"

    # The same samples as the course's from the line on: every segment takes the same time.
    run_export --corners "$ref" "$fixtures/corners_backwards.raf"
    expect_eq "--corners timed from before the line, status" "$status:$err" "0:"
    expect_eq "--corners timed from before the line, its deltas" \
        "$(printf '%s\n' "$out" | awk -F, '$2 == "corners_backwards" { printf "%s %s ", $1, $11 }')" \
        "T1 0.000 T2 0.000 T3 0.000 finish 0.000 "
}

# --- --session, --session-corners, --setups, --ideal on the writer's session ---------------------
test_session() {
    local laps=() n
    for n in 1 2 3 4 5 6; do laps+=("$fixtures/session/s$n.raf"); done
    local times
    mapfile -t times <"$fixtures/session/times.txt"
    local secs=() gaps=() i
    for i in 0 1 2 3 4 5; do
        secs+=("$(awk -v t="${times[$i]}" 'BEGIN { printf "%.3f", t / 1000 }')")
        gaps+=("$(awk -v t="${times[$i]}" -v b="${times[4]}" 'BEGIN { printf "%.3f", (t - b) / 1000 }')")
    done
    run_export --session "${laps[@]}"
    expect_eq "--session status" "$status:$err" "0:"
    expect_eq "--session header" "$(head -n 1 "$work/out")" \
        "lap,player,lap_time_s,gap_s,validity,setup,s1_s,s2_s,s3_s,s4_s"
    expect_eq "--session rows" "$(tail -n +2 "$work/out" | cut -d, -f1-6 | tr '\n' ' ')" \
        "s1,Driver,${secs[0]},${gaps[0]},legal,A s2,Driver,${secs[1]},${gaps[1]},legal,A s3,Driver,${secs[2]},${gaps[2]},illegal,A s4,Driver,${secs[3]},${gaps[3]},legal,B s5,Driver,${secs[4]},0.000,legal,B s6,Driver,${secs[5]},${gaps[5]},legal,B "
    expect_eq "--session one sector, the lap" "$(csv_value "$work/out" s1_s 4):$(csv_value "$work/out" s2_s 4)" "${secs[4]}:"
    run_export --session --legal "${laps[@]}"
    expect_eq "--session --legal: the illegal lap has no gap" "$(sed -n 4p "$work/out" | cut -d, -f4,5)" ",illegal"
    # The order given is the session's.
    run_export --session "${laps[5]}" "${laps[0]}"
    expect_eq "--session in the order given" "$(tail -n +2 "$work/out" | cut -d, -f1 | tr '\n' ' ')" "s6 s1 "

    run_export --session-corners --legal "${laps[@]}"
    expect_eq "--session-corners header" "$(head -n 1 "$work/out")" \
        "corner,best_s,best_lap,mean_s,sd_s,mean_loss_s,brake_sd_m,min_speed_sd"
    expect_eq "--session-corners corners and their best laps" \
        "$(tail -n +2 "$work/out" | cut -d, -f1 | tr '\n' ' '):$(csv_value "$work/out" best_lap 1)" "T1 T2 T3 :s1"
    # Two of five legal laps brake 20 m early into T2: 20 * sqrt(0.4 * 0.6) m; 2 m/s slower at
    # the apex, 7.2 km/h, so 7.2 * sqrt(0.24) km/h.
    expect_near "--session-corners T2 braking spread" "$(csv_value "$work/out" brake_sd_m 1)" 9.80 0.3
    expect_near "--session-corners T2 apex spread" "$(csv_value "$work/out" min_speed_sd 1)" 3.53 0.15
    expect_near "--session-corners T1 loses nothing" "$(csv_value "$work/out" mean_loss_s 0)" 0 0.001

    run_export --setups "${laps[@]}"
    expect_eq "--setups status" "$status:$err" "0:"
    expect_eq "--setups groups" "$(sed -n 2,3p "$work/out" | cut -d, -f1-4 | tr '\n' ' ')" \
        "A,3,s3,${secs[2]} B,3,s5,${secs[4]} "
    expect_eq "--setups fields" "$(sed -n '/^field,/,/^$/p' "$work/out" | tr '\n' ' ')" \
        "field,A,B Final drive,4.20,4.45 Front spring,62.0,66.0  "
    expect_eq "--setups segments" "$(sed -n '/^segment,/,$p' "$work/out" | cut -d, -f1 | tr '\n' ' ')" \
        "segment T1 T2 T3 Finish "

    run_export --ideal --legal "${laps[@]}"
    expect_eq "--ideal header" "$(head -n 1 "$work/out")" "segment,start_m,end_m,time_s,lap"
    expect_eq "--ideal owners" "$(tail -n +2 "$work/out" | cut -d, -f1,5 | tr '\n' ' ')" \
        "T1,s1 T2,s1 T3,s1 Finish,s6 ideal, "
    local total
    total=$(tail -n 1 "$work/out" | cut -d, -f4)
    expect_eq "--ideal total is the sum of its segments" \
        "$(tail -n +2 "$work/out" | head -n -1 | awk -F, '{ ms += sprintf("%.0f", $4 * 1000) } END { printf "%.3f", ms / 1000 }')" "$total"
    expect_range "--ideal faster than the fastest lap" "$total" 0 "${secs[4]}"

    # Laps of another track are refused as the window refuses them; the others are written.
    run_export --session "${laps[0]}" "$fixtures/othertrack.raf" "${laps[1]}"
    expect_eq "--session refusal" "$status:$(printf '%s\n' "$out" | wc -l)" "1:3"
    [[ "$err" == "trackscope-export: $fixtures/othertrack.raf: File is from another track than the laps loaded (Blackwood GP Track)" ]] ||
        fail "--session refusal message: $err"
    run_export --ideal "$fixtures/known.raf"
    expect_eq "--ideal without corners" "$status:$out" "0:segment,start_m,end_m,time_s,lap"
    [[ "$err" == *"No corners found"* ]] || fail "--ideal without corners says nothing: $err"
    run_export --corners --legal "${laps[0]}"
    expect_eq "--legal with --corners" "$status" 2
    run_export --help
    expect_eq "--help names the session's options" "$(printf '%s\n' "$out" | grep -c -- '--session\|--setups\|--ideal')" 5
}

# --- -o: never destroys an input, and a file appears only complete ------------------------------
test_output() {
    local laps=("$demo"/raf/*.raf)
    cp "${laps[0]}" "$work/a.raf" && cp "${laps[1]}" "$work/b.raf"
    ln -s b.raf "$work/link.raf" && ln "$work/b.raf" "$work/hard.raf"
    local before
    before=$(sha256sum <"$work/b.raf")
    # The output named as an input, as itself, through a link and through a second name.
    local o
    for o in b.raf link.raf hard.raf; do
        run_export --info -o "$work/$o" "$work/a.raf" "$work/b.raf"
        expect_eq "-o $o among the inputs" "$status:$out:$err" \
            "2::trackscope-export: $work/$o: the output is one of the files to read ($work/b.raf)"
    done
    run_export -o "$work/b.raf" --reference "$work/b.raf" "$work/a.raf"
    expect_eq "-o the reference" "$status" 2
    expect_eq "the input named by -o is untouched" "$(sha256sum <"$work/b.raf")" "$before"
    [ -L "$work/link.raf" ] || fail "the link named by -o is no link any more"

    # A file replaced by a good export is whole, and nothing else is left in its folder.
    printf 'old\n' >"$work/info.txt"
    run_export --info -o "$work/info.txt" "$work/a.raf"
    expect_eq "-o over an old file" "$status:$err" "0:"
    "$export" --info "$work/a.raf" >"$work/expected.txt"
    cmp -s "$work/info.txt" "$work/expected.txt" || fail "-o over an old file: not the whole export"
    expect_eq "temporary files left beside the output" "$(cd "$work" && ls -A | grep '^\.')" ""
    # A lap that cannot be read leaves the old file as it was.
    run_export -o "$work/info.txt" "$work/missing.raf"
    expect_eq "-o after a failed read" "$status:$(cat "$work/info.txt" | head -c 40)" \
        "1:$(head -c 40 "$work/expected.txt")"
    # A pipe is written in place and stays a pipe.
    mkfifo "$work/pipe"
    cat "$work/pipe" >"$work/piped.txt" &
    run_export --info -o "$work/pipe" "$work/a.raf"
    wait
    expect_eq "-o a pipe" "$status:$err" "0:"
    [ -p "$work/pipe" ] || fail "-o replaced a pipe with a file"
    cmp -s "$work/piped.txt" "$work/expected.txt" || fail "-o a pipe: not the whole export"
}

# How many times a fixed string stands in a file.
count_in() { # file string
    grep -oF -- "$2" "$1" | wc -l
}

test_report() {
    local laps=() n
    for n in 1 2 3 4 5 6; do laps+=("$fixtures/session/s$n.raf"); done
    local times
    mapfile -t times <"$fixtures/session/times.txt"
    # s5 is the fastest; its time as the tables give it, m:ss.mmm.
    local fastest
    fastest=$(awk -v t="${times[4]}" 'BEGIN { printf "%d:%06.3f", t / 60000, (t % 60000) / 1000 }')
    # Without a display, as on a server.
    env -u DISPLAY "$export" --report -o "$work/session.html" "${laps[@]}" >"$work/out" 2>"$work/err"
    expect_eq "--report status, without a display" "$?:$(cat "$work/err")" "0:"
    local page="$work/session.html" id
    for id in title session ideal corners map setups; do
        expect_eq "--report section $id" "$(count_in "$page" "<section id=\"$id\">")" 1
    done
    expect_eq "--report summary" "$(grep -c "Fastest: lap 5, s5, $fastest" "$page")" 1
    expect_eq "--report reference named" "$(grep -c "<b>Reference:</b> s5, the fastest lap" "$page")" 1
    expect_eq "--report pictures" "$(count_in "$page" "<svg ")" 2
    expect_eq "--report fetches and runs nothing" \
        "$(grep -ciE '<script|<link|<img|<iframe|src=|href=|url\(|@import' "$page")" 0
    # The changes of set-up, as the fixture's second set-up makes them.
    expect_eq "--report set-up changes" "$(grep -c 'Final drive 4.20' "$page")" 1

    # Speeds in the unit asked for, in the title and the tables.
    run_export --report --mph -o "$work/mph.html" "${laps[@]}"
    expect_eq "--report --mph" "$status:$(grep -c '<b>Speeds in:</b> mph' "$work/mph.html"):$(grep -c '<th>Apex SD (mph)</th>' "$work/mph.html")" "0:1:1"
    expect_eq "--report in km/h" "$(grep -c '<th>Apex SD (km/h)</th>' "$page")" 1

    # Another reference, one of the laps: it is named, and the fastest is compared with it.
    run_export --report --reference "${laps[0]}" -o "$work/ref.html" "${laps[@]}"
    expect_eq "--report --reference status" "$status:$err" "0:"
    expect_eq "--report --reference named" \
        "$(grep -c "<b>Reference:</b> s1, the reference you chose" "$work/ref.html")" 1
    expect_eq "--report --reference compared" "$(grep -c "<h3>s5 against s1</h3>" "$work/ref.html")" 1

    # Names that mean markup, or are no UTF-8, show as text.
    local hostile="$work/<script>alert(\"&'x')"
    cp "${laps[0]}" "$hostile.raf"
    run_export --report -o "$work/hostile.html" "$hostile.raf" "$fixtures/session/hostile.raf"
    expect_eq "--report hostile names status" "$status" 0
    expect_eq "--report a player with markup is text" "$(count_in "$work/hostile.html" "<b>A&")" 0
    expect_range "--report a player with markup is escaped" \
        "$(count_in "$work/hostile.html" "&lt;b&gt;A&amp;B&quot;")" 1 100
    expect_eq "--report a name with markup is text" "$(count_in "$work/hostile.html" "<script")" 0
    expect_range "--report a name with markup is escaped, in the tables" \
        "$(count_in "$work/hostile.html" '&lt;script&gt;alert(&quot;&amp;&#39;x&#39;)')" 1 100
    iconv -f UTF-8 -t UTF-8 "$work/hostile.html" >/dev/null 2>&1 || fail "--report: not UTF-8"

    # One lap: what could not be shown is said.
    run_export --report -o "$work/one.html" "${laps[0]}"
    expect_eq "--report one lap status" "$status:$err" "0:"
    expect_eq "--report one lap: no comparison" \
        "$(grep -c "<li>A lap against the reference: no other lap has a lap time.</li>" "$work/one.html")" 1
    expect_eq "--report one lap: no map" "$(count_in "$work/one.html" '<section id="map">')" 0

    # Laps without corners: the tables and the chart still, no corner section.
    run_export --report -o "$work/straight.html" "$fixtures/known.raf" "$fixtures/known.raf"
    expect_eq "--report no corners status" "$status" 0
    expect_eq "--report no corners: no section" "$(count_in "$work/straight.html" '<section id="corners">')" 0
    expect_range "--report no corners: said" "$(grep -c "<li>The ideal lap: No corners found" "$work/straight.html")" 1 1

    # Hundreds of laps: every one has its row.
    mkdir -p "$work/many"
    for n in $(seq 1 200); do ln -s "${laps[$((n % 6))]}" "$work/many/lap$n.raf"; done
    run_export --report -o "$work/many.html" "$work/many"/lap*.raf
    expect_eq "--report 200 laps status" "$status" 0
    expect_eq "--report 200 laps: every row" \
        "$(grep -oE '>lap[0-9]+</td>' "$work/many.html" | sort -u | wc -l)" 200

    # A file that cannot be written: the usual message, nothing left under the name.
    mkdir -p "$work/readonly" && chmod 555 "$work/readonly"
    run_export --report -o "$work/readonly/r.html" "${laps[@]}"
    if [ "$(id -u)" -ne 0 ]; then
        expect_eq "--report unwritable status" "$status" 1
        expect_range "--report unwritable message" "$(grep -c "^trackscope-export: $work/readonly/r.html: " "$work/err")" 1 1
    fi
    run_export --report -o "$work/nofolder/r.html" "${laps[@]}"
    expect_eq "--report into no folder" "$status:$(grep -c "^trackscope-export: $work/nofolder/r.html: " "$work/err")" "1:1"
    expect_eq "--report into no folder leaves nothing" "$(ls -A "$work" | grep -c nofolder)" 0
    # -o naming an input is refused before anything is written.
    cp "${laps[0]}" "$work/in.raf"
    run_export --report -o "$work/in.raf" "$work/in.raf"
    expect_eq "--report -o an input" "$status" 2
    cmp -s "$work/in.raf" "${laps[0]}" || fail "--report -o an input: the input changed"
}

# The shared inputs of the other groups: one lapgen run and the fixture laps.
setup() {
    rm -rf "$demo" "$fixtures" && mkdir -p "$fixtures"
    "$lapgen" "$demo" >/dev/null || fail "lapgen $demo failed"
    "$clifixtures" "$fixtures" || fail "tsc_clifixtures failed"
}

case "$group" in
setup) setup ;;
lapgen) test_lapgen ;;
determinism) test_determinism ;;
digests) test_digests ;;
csv) test_csv ;;
info) test_info ;;
channels) test_channels ;;
trackpath) test_trackpath ;;
errors) test_errors ;;
corners)
    test_corners
    test_corners_uncomparable
    ;;
layouts) test_layouts ;;
session) test_session ;;
output) test_output ;;
report) test_report ;;
*)
    echo "unknown group $group"
    exit 2
    ;;
esac

finish_checks
