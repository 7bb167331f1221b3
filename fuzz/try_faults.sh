#!/bin/sh
# Plants faults in a copy of the project, one patch at a time, and runs the
# native checks as CI runs them: the seed corpora replayed and the
# exhaustive checks (as make test does), then each target for SECONDS from
# its seeds (as .ci/run does), in CI's order, up to the first finding. The copy is made from this checkout's files, so
# the patches apply to the code as it stands, committed or not; the
# checkout itself is never touched.
#   fuzz/try_faults.sh SCRATCH SECONDS [--without-seeds] PATCH...
# SCRATCH is a folder the copy and its build stay in between runs, so that
# only the patched file is compiled again. Prints one line a patch: the
# check that caught it (replay, the exhaustive check, or the target and the
# seconds it took), or NOT CAUGHT. --without-seeds leaves the seeds out: no
# replay, and every target starts from an empty corpus instead of its seeds.
set -u
scratch=$1
seconds=$2
shift 2
seeds=yes
if [ "${1:-}" = --without-seeds ]; then
    seeds=no
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
copy=$scratch/project
build=$scratch/build-fuzz
rm -rf "$copy"
mkdir -p "$copy"
# With their times, so that the build compiles only what changed since.
(cd "$root" && git ls-files -co --exclude-standard | while read -r file; do [ -e "$file" ] && echo "$file"; done |
    tr '\n' '\0' | xargs -0 cp -p --parents -t "$copy")
cmake -S "$copy/fuzz" --preset fuzz -B "$build" >/dev/null || exit 1

for patch in "$@"; do
    name=$(basename "$patch" .patch)
    if ! patch -s -d "$copy" -p1 <"$patch"; then
        echo "$name: DOES NOT APPLY"
        continue
    fi
    if ! cmake --build "$build" >"$scratch/$name.build.log" 2>&1; then
        echo "$name: DOES NOT BUILD (see $scratch/$name.build.log)"
    elif [ $seeds = yes ] && ! "$copy/fuzz/run.sh" replay "$build" >"$scratch/$name.replay.log" 2>&1; then
        failing=$(grep -o 'replay of [a-z_]* FAILED' "$scratch/$name.replay.log" | sed 's/replay of //; s/ FAILED//')
        echo "$name: caught by replay ($(echo $failing)): $(for target in $failing; do
            grep -hE 'FINDING|ERROR: |runtime error' "$build/logs/$target.log"; done | head -n 1)"
    elif ! "$copy/fuzz/run.sh" exhaustive "$build" >"$scratch/$name.exhaustive.log" 2>&1; then
        echo "$name: caught by exhaustive ($(grep -o '^[a-z_]* FAILED' "$scratch/$name.exhaustive.log" |
            sed 's/ FAILED//' | tr '\n' ' ')): $(grep -m 1 -hE 'FINDING|ERROR: |runtime error' \
            "$scratch/$name.exhaustive.log") $(grep -h '^  on ' "$scratch/$name.exhaustive.log" | tail -n 1)"
    else
        caught=""
        for entry in $(sed -n 's/^targets="\(.*\)"$/\1/p' "$copy/fuzz/run.sh"); do
            target=${entry%%:*}
            program=$build/${target}_fuzzer
            findings=$scratch/findings/$name/$target
            rm -rf "$build/corpus/$target" "$findings" "$scratch/no-seeds"
            mkdir -p "$build/corpus/$target" "$findings" "$scratch/no-seeds"
            seed_corpus=$copy/fuzz/corpus/$target
            [ $seeds = yes ] || seed_corpus=$scratch/no-seeds
            dictionary=""
            [ -f "$copy/fuzz/dictionaries/$target.dict" ] && dictionary=-dict=$copy/fuzz/dictionaries/$target.dict
            # As run.sh fuzzes, timed up to the finding.
            start=$(date +%s.%N)
            if ! (cd "$build" && "$program" -max_total_time="$seconds" -max_len="${entry#*:}" -timeout=10 $dictionary \
                -artifact_prefix="$findings/" "$build/corpus/$target" "$seed_corpus" \
                >"$scratch/$name.$target.log" 2>&1); then
                took=$(echo "$(date +%s.%N) - $start" | bc)
                crash=$(ls "$findings"/* | head -n 1)
                alone="fails alone"
                "$program" -timeout=10 "$crash" >/dev/null 2>&1 && alone="DOES NOT FAIL ALONE"
                caught="caught by $target after $(printf '%.1f' "$took") s, $alone: \
$(grep -m 1 -hE 'FINDING|ERROR: |runtime error' "$scratch/$name.$target.log")"
                break
            fi
        done
        echo "$name: ${caught:-NOT CAUGHT}"
    fi
    patch -s -R -d "$copy" -p1 <"$patch"
done
# The copy built back as it stands, for the next run.
cmake --build "$build" >/dev/null 2>&1
