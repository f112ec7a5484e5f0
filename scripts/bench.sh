#!/usr/bin/env bash
# bench.sh [RUNS]: the whole-program benchmark. Runs the headless program on
# the generated test disc over fixed scenes with input scripts, and the 3D
# golden scenes played from their GS recordings (tests/bench/gs_play.cpp),
# each with one GS drawing thread and with the default (the cores), under
# hyperfine, and the battle's frame from the battle-update harness
# (tests/bench/bench_battle.cpp); prints frames per second, milliseconds
# per frame, the ratio to real time (60 Hz) and the peak memory. See
# docs/performance.md. (valgrind comes along for the instruction counts there.)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
bash scripts/setup.sh hyperfine time valgrind
bash scripts/build.sh release
out=build/bench
mkdir -p "$out"
build/mkdisc --shared build/testdisc >/dev/null

# Input scripts (docs/input.md): the language choice, then the TV setting
# (50 Hz; or the 60 Hz test, its fall-back and 60 Hz), the logo, attract.
printf '60 1 cross\n200 1 cross\n' >"$out/boot50.txt"
printf '60 1 cross\n170 1 down\n176 1 down\n182 1 cross\n560 1 up\n570 1 cross\n' >"$out/boot60.txt"
: >"$out/none.txt"

# The 3D golden scenes: their GS traffic recorded once from the tests, each
# played frame checked against the hash the tests keep.
recs=()
for run in engine:Prim3dGolden engine:PartsGolden unit:UnitExGolden engine:Vu0Golden; do
    t=${run%%:*} suite=${run#*:}
    KX_GS_RECORD="$out/$suite.gsr" "build/test_$t" --gtest_filter="$suite.*" --gtest_brief=1 >/dev/null
    recs+=("$out/$suite.gsr")
done
build/kx_gsplay --hashes "${recs[@]}" | grep -v '^frames' | while read -r h; do
    grep -qx "$h" tests/data/{prim3d,partstrans,unitex,vu0pipe}/*.hash ||
        { echo "bench: a played 3D frame ($h) is not a golden frame" >&2; exit 1; }
done
repeat=200
scene_frames=$((repeat * $(build/kx_gsplay "${recs[@]}" | sed -n 's/^frames //p')))

game=(build/kestrax --headless --disc build/testdisc --input script)
declare -A cmd frames
cmd[language]="${game[*]} --input-script $out/none.txt --frames 600"; frames[language]=600
cmd[boot_50hz]="${game[*]} --input-script $out/boot50.txt --frames 1200"; frames[boot_50hz]=1200
cmd[boot_60hz]="${game[*]} --input-script $out/boot60.txt --frames 1200"; frames[boot_60hz]=1200
cmd[scenes_3d]="build/kx_gsplay --repeat $repeat ${recs[*]}"; frames[scenes_3d]=$scene_frames

printf '\n%-10s %-8s %9s %9s %9s %10s\n' scene threads fps ms/frame "x 60 Hz" "peak MB"
for scene in language boot_50hz boot_60hz scenes_3d; do
    for threads in 1 default; do
        env=()
        [ "$threads" = 1 ] && env=(KX_GS_THREADS=1)
        json="$out/$scene-$threads.json"
        env "${env[@]}" hyperfine --runs "$runs" --warmup 1 --style none --export-json "$json" \
            "${cmd[$scene]}" >/dev/null
        mean=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$json")
        peak=$(env "${env[@]}" /usr/bin/time -f %M ${cmd[$scene]} 2>&1 >/dev/null | tail -1)
        python3 - "$scene" "$threads" "$mean" "${frames[$scene]}" "$peak" <<'PY'
import sys
scene, threads, mean, frames, peak = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
ms = mean * 1000 / frames
print(f"{scene:<10} {threads:<8} {frames / mean:9.0f} {ms:9.3f} {1000 / 60 / ms:9.1f} {peak / 1024:10.1f}")
PY
    done
done
# The battle: whole frames of the battle-update harness's two-unit run
# (tests/bench/bench_battle.cpp: game code, draw passes, GS), 600 frames.
for threads in 1 default; do
    arg=1
    [ "$threads" = default ] && arg=0
    json="$out/battle-$threads.json"
    peak=$(/usr/bin/time -f %M build/kx_bench --benchmark_filter="BM_BattleFrame/$arg/" \
        --benchmark_repetitions="$runs" --benchmark_format=json --benchmark_out="$json" 2>&1 >/dev/null | tail -1)
    python3 - "$threads" "$json" "$peak" <<'PY'
import json, sys
threads, path, peak = sys.argv[1], sys.argv[2], int(sys.argv[3])
runs = [b for b in json.load(open(path))["benchmarks"] if b.get("run_type") == "iteration"]
ms = sum(b["real_time"] for b in runs) / len(runs)  # milliseconds per frame
print(f"{'battle':<10} {threads:<8} {1000 / ms:9.0f} {ms:9.3f} {1000 / 60 / ms:9.1f} {peak / 1024:10.1f}")
PY
done
echo "(machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs); load average $(cut -d' ' -f1-3 /proc/loadavg))"
