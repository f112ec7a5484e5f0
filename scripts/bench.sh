#!/usr/bin/env bash
# bench.sh [RUNS]: the whole-program benchmark. Runs the headless program on
# the generated test disc with the input scripts in tests/bench/scripts and
# measures four stretches of the game:
#
#   boot       frames 100-1000 of boot50.txt: the language choice, the TV
#              setting, the logos
#   opening    frames 1800-2800 of boot50.txt: the opening's 3D scenes
#   play_demo  frames 9600-10600 of boot50.txt: the play demo's space battle
#   arcade     frames 3600-4600 of arcade.txt: an arcade game's battle
#
# A stretch's cost is the difference of two runs, one to its last frame and
# one to its first, so that the start-up and the frames before it cancel.
# Each is measured with the default GS drawing threads and with one
# (KX_GS_THREADS=1), RUNS runs each under hyperfine (median wall time, mean
# user + system time). Prints milliseconds per frame (wall and CPU), the
# ratio to real time at 60 Hz and the machine and its load. BENCH_SCENES
# chooses some of them ("opening arcade"). See docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
bash scripts/setup.sh hyperfine time valgrind
# The program and the disc writer only (the release build's folder and flags).
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd .. && pwd)} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build kestrax mkdisc
out=build/bench
mkdir -p "$out"
build/mkdisc --shared build/testdisc >/dev/null
scripts=tests/bench/scripts

declare -A script first last
script[boot]=boot50.txt; first[boot]=100; last[boot]=1000
script[opening]=boot50.txt; first[opening]=1800; last[opening]=2800
script[play_demo]=boot50.txt; first[play_demo]=9600; last[play_demo]=10600
script[arcade]=arcade.txt; first[arcade]=3600; last[arcade]=4600
scenes=${BENCH_SCENES:-boot opening play_demo arcade}

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs); load average $(load)"
printf '\n%-10s %-8s %10s %10s %9s\n' scene threads "ms/frame" "CPU ms" "x 60 Hz"
for scene in $scenes; do
    for threads in default 1; do
        env=()
        [ "$threads" = 1 ] && env=(KX_GS_THREADS=1)
        json=()
        for n in "${first[$scene]}" "${last[$scene]}"; do
            j="$out/$scene-$threads-$n.json"
            env "${env[@]}" hyperfine --runs "$runs" --warmup 0 --style none --export-json "$j" \
                "build/kestrax --headless --disc build/testdisc --input script --input-script $scripts/${script[$scene]} --frames $n" \
                >/dev/null
            json+=("$j")
        done
        python3 - "$scene" "$threads" "${first[$scene]}" "${last[$scene]}" "${json[@]}" <<'PY'
import json, sys
scene, threads, a, b, ja, jb = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6]
ra, rb = (json.load(open(j))["results"][0] for j in (ja, jb))
frames = b - a
ms = (rb["median"] - ra["median"]) * 1000 / frames
cpu = ((rb["user"] + rb["system"]) - (ra["user"] + ra["system"])) * 1000 / frames
print(f"{scene:<10} {threads:<8} {ms:10.2f} {cpu:10.2f} {1000 / 60 / ms if ms > 0 else 0:9.1f}")
PY
    done
done
echo "(load average at the end: $(load))"
