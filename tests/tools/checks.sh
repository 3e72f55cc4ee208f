# The checks the tools' test scripts share; sourced. Every failed check is listed and counted.
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_eq() { # what actual expected
    [ "$2" == "$3" ] || fail "$1: got '$2', expected '$3'"
}

# Exits 1 when a check failed.
finish_checks() {
    [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
    echo "all checks passed"
}
