#!/usr/bin/env bash
# screens.sh: the gallery of the program's screens, docs/screens/*.png and
# docs/screens.md, made from the real program on the generated test disc.
# Builds the program and the disc builder (release, only those), writes the
# disc, runs the program headless once for each pad script of
# scripts/screens/ (the six runs side by side, each with a memory-card
# folder of its own that starts empty), dumping every tenth frame
# into a temporary folder, and copies the chosen frames. docs/screens/ and
# docs/screens.md are written anew on each run; the same checkout gives the
# same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/build.sh release kestrax mkdisc
build/mkdisc --shared build/testdisc >/dev/null

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

# Every run dumps every tenth frame: the chosen frames are multiples of 10.
every=10
# run NAME FRAMES: the pad script scripts/screens/NAME.txt for FRAMES frames.
run() {
    local name=$1 frames=$2
    mkdir -p "$work/$name" "$work/card-$name"
    build/kestrax --headless --disc build/testdisc --save-dir "$work/card-$name" --input script \
        --input-script "scripts/screens/$name.txt" --frames "$frames" \
        --dump-frames "$work/$name" --dump-every "$every" >"$work/$name.log" 2>&1
}

# The runs (name and length), side by side; each ends at its --frames.
runs=("attract 26400" "arcade 14700" "campaign 4600" "campaign-win 12900" "free 3700"
      "arcade-ship 6300" "campaign-end 35100")
pids=()
for r in "${runs[@]}"; do
    read -r name frames <<<"$r"
    run "$name" "$frames" &
    pids+=("$!")
done
failed=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        read -r name _ <<<"${runs[$i]}"
        echo "screens.sh: the $name run failed; its last lines:" >&2
        tail -n 20 "$work/$name.log" >&2 || true
        failed=1
    fi
done
[ "$failed" = 0 ] || exit 1

# The screens: picture name | run | frame | what it shows and how the run gets there.
screens=(
"boot-language|attract|100|The boot's language choice: LANGUAGE SELECT over English, French, German, Italian and Spanish, the red cursor on English; the first screen of every run."
"boot-tv|attract|240|The TV setting: 50Hz, 60Hz and TEST, the cursor moved to 60Hz (down at frame 171) just before the cross is taken."
"boot-logo|attract|400|The licensee logo: the test disc's star emblem over KESTRAX and LICENSED TEST DISC, after the two boot choices."
"opening-ground|attract|1500|The opening's first 3D scene, nobody pressing anything: a line of the second side's units in their red-grey and yellow walking across the sand plain, the caption THE WAR OF THE TWO SIDES at the top left."
"opening-space|attract|3700|The opening's second scene: the blue craft with its red fins turning in dark blue space, the caption strips BY ITS PILOTS below."
"title|attract|5400|The title: the KESTRAX plate in the middle of a dark blue field, the title craft's flat-coloured blocks sweeping past in front."
"main-menu|attract|6500|The main menu the opening hands over to: ARCADE, FREE BATTLE, CAMPAIGN, OPTIONS and QUIT with the cursor band on the first, the emblem and the KESTRAX logo."
"ranking-score|attract|8300|The score ranking the idle main menu times out into: RANKING over the rank rows (5 TH to 8 TH on this page), each with its side's initial, the score and SCORE, CLASS over the class numeral, BATTLES, W and the battles won, SHOT over DOWN and the tally, the pilot names."
"ranking-side|attract|8900|The side ranking that follows: THE WAR SO FAR over the share circle split between the two sides and their bars, the sides' names AUREN and OSTRUM, and the comment THE TWO SIDES ARE EVEN."
"tutorial-demo|attract|10600|The tutorial demo after the rankings: a space battle replaying recorded inputs under its lesson window (the lesson's heading and instructions) and the pad picture with the buttons of the lesson."
"play-demo|attract|26300|The play demo of the attract loop's second turn: CPU pilots fighting on a snow stage with a Brontar on each side, no HUD: a dark red Brontar and a blue unit in the middle distance on the pale ground, a thruster's warm glow under them, grey ridges and peaks under the black sky."
"options|arcade|960|The options screen's game settings (options from the main menu, then the first item): difficulty, damage, time limit, output and the volumes; the time limit just set to its shortest (two presses left)."
"arcade-team|arcade|1520|The arcade game's team selection, fading in: the two sides' emblems and labels over the leading side's picture (a plain blue ground, no words)."
"arcade-stage|arcade|1640|The stage selection after the side is decided: the strip of stage views (sky, far mountains and the green checkered ground of HARBOUR, no words), the stage's name and the captions."
"arcade-units|arcade|2200|The unit selection after the name (the keyboard's own name, TESKO): the whole unit figure (head with its eye strip, chest, arms, legs, turned a little toward the middle) standing in the screen's left part from under the header to the bottom band, over the side's plain blue backdrop; its name plate, side and weapon-set tabs on the right."
"briefing|arcade|2800|The briefing after both units are chosen: faction and stage headers, the map (a top view of the grass stage: its two green tones under a grid) with its target frame and the units' markers, the unit cards of both sides (each a panel in its picture's side colour with the emblem, PLAYER or ENEMY, the unit's name and the pilot's; the cards of a column one under the other, none over another) and the prompt."
"standby|arcade|3300|The stand-by scene before the first battle: the own unit (blue-grey armour, white chest plate, backpack) boosting out low over the carrier piece's deck of grey plates, which reaches to the horizon under the light sky, the talking faces in the corners, cinema bars."
"battle-ground|arcade|6140|A ground battle on the checkered grass of stage 0 (brown cliffs behind): the camera close behind the own unit, which fills most of the picture, the lock-on reticle with the CPU unit's name MECH-05 and its gauge over it, the cockpit HUD (side gauges, time, radar, armour, weapons, hit log) with its words in dark rims; pad 1 walks at it, striking and firing by turns."
"pause|arcade|4340|The pause (START in the battle): PAUSE, RESUME, KEY CONFIG and QUIT over the dimmed battle."
"key-config|arcade|4530|The pause's key configuration: both pads' buttons and their actions (target, melee, jump, main, side order, sub weapon and the combinations), vibration, default and exit."
"battle-end|arcade|11800|The end of the battle at the time over (the options set 120 seconds): TIME 000 and YOU LOSE; a time over is a lost battle. A cracker's blast, frozen with the battle, burns in soft fire clouds over the middle."
"result|arcade|12300|The one-player result page after the lost battle, over the frozen battle: BATTLE RESULT with the side mark, the rows counted up (destroyed, hit rate, evasion, side lost, battle time, the class name CADET and its insignia), the six target categories and the losses on the right."
"game-over|arcade|12860|The game over pages after the lost battle: GAME OVER behind a line of feature text."
"free-battle|arcade|14600|The free battle's selection screen (START in the side ranking after the game over, then the main menu's second choice): the name, stage and units menu, four slots (pad 1 and three CPU units, all random) over the stage's backdrop (sky, far mountains and the checkered ground, no words) and START."
"name-entry|campaign|1200|The campaign's pilot name on the software keyboard: the letters J and E typed so far on the name line, the row of keys and the cursor."
"start-demo|campaign|1660|The campaign's start scene after the name: the ORDERS plate and the caption A NEW PILOT REPORTS FOR DUTY AT THE FRONT on black (START at frame 2300 skips the rest)."
"campaign-event|campaign|2580|The first event window over the map when the campaign begins: WELCOME TO THE AUREN FORCES, PILOT. YOUR UNIT AWAITS ITS FIRST ORDERS."
"campaign-map|campaign|2980|The campaign map after the event's three pages: the header (turn, points, side, map, units, rank, area); the map of the page's points: land areas in their stages' ground tones (green, grey, sand) with sandy coasts and dark borders between them, the starry dark patch of the space point, the sea under its chart grid round them; the mission points on their areas, the legend; the cursor moves to the first point."
"campaign-mission|campaign|3140|The mission window of the first point: the mission picture (AUREN ORDERS, FIRST MISSION), GRADE 2, the stage picture top right (a view of the grass stage: sky bands, the brown ridge, its two green tones in a checker to the horizon), the red HERE tag on the current point; GRASS PLAIN - GROUND, GOAL: EMPTY THE ENEMY FORCE GAUGE, FOE: 2 UNITS AND A TANK, 1 UNIT, TANKS."
"campaign-hangar|campaign|3620|The hangar after the mission is taken: the unit list, the large unit model (the main unit's figure, head, arms and legs, in its type's blue, its hand weapon beside it), the FIRST and SECOND slots with their unit names (ROOK, GUARD) and small unit figures inside their frames, the stage picture under STAGE (the grass stage's sky, ridge and ground), the weapons window of the partner's loadout over the list (WEAPONS, LANCE and FLAMER inside its frame, the separator across it)."
"win-conditions|campaign|4500|The campaign pause's win conditions (START in the mission's battle, then the second item): the mission's picture, WIN CONDITIONS over its stage and goal lines, over the dimmed battle."
"free-brontar|free|3620|A free battle in space (stage 12) with pad 1 in the Brontar 0x21 against one CPU unit (the selection's slot 0 one step left of random, slots 1 and 2 emptied, slot 3 a random CPU unit, its level button pressed twice): the HUD (PILOT1, time 174, radar, AP 231 of 250, main weapon), the CPU unit MECH-11 under the lock-on reticle with its gauge and WARNING, over the star sky with dim far plates and the stage's grey checkered hull shapes; pad 1 flies forward and fires."
"campaign-holdout|campaign-win|3140|The mission window of the map's second point (the cursor moved up and left to it): LAKESIDE BASE - GROUND, GOAL: HOLD OUT FOR 120 SECONDS, FOE: A UNIT THAT LEAVES AFTER 10 S, over the map."
"campaign-win|campaign-win|11620|The end of the hold-out mission: TIME 000 with the unit still standing and YOU WIN over the battle; pad 1 pressed nothing from the sortie on."
"campaign-result|campaign-win|12300|The result page after the won mission, over the result camera's view of the own unit: BATTLE RESULT with the rows (destroyed 0, hit rate, evasion 100 %, side lost, time 120.00) and the target and loss counts on the right."
"campaign-map-won|campaign-win|12800|The map after the won mission: the header's turn 002 and points 0400, and the event the win brings (event 95): its drawn face over the map and REPAIR CREWS RESTORE 500 VITAL TO ALL UNITS."
"battleship-arcade|arcade-ship|6260|An arcade battle with a battleship (the second course's first battle, stage 3, whose special unit here is the other side's battleship 0x37, standing in the field from the first frame): its long teal hull with the dark gun housings sails past the own unit's right side; pad 1 presses nothing in the battle."
"campaign-last-mission|campaign-end|13420|The mission window of the last mission, opened by the won hold-out 20 (R1 turns the map to its second page, the cursor goes to point 23): ORBIT LINE - SPACE, GOAL: HOLD OUT FOR 120 SECONDS, FOE: 2 WAVES OF OS-05 AND OS-17, BRONTAR 21."
"campaign-last-win|campaign-end|21460|The end of the last mission, fought in space by the two ROOK units (the hangar bars the ground units of the last sortie there): TIME 000 and YOU WIN beside an enemy unit, in front of the sun's warm glow; pad 1 pressed nothing from the sortie on."
"ending|campaign-end|22500|The ending after the won last mission and its result page: the space panorama's coloured planes and the first credits page, CAMPAIGN STAFF over the work it covers (GAME DESIGN, MISSIONS, BATTLE RULES, BALANCE, PLANNING)."
"ending-slide|campaign-end|23300|A picture of the ending's slide show, THE LAST BATTLE, beside a later credits page."
"ending-titles|campaign-end|34000|The ending's last end title: THANK YOU FOR PLAYING over its bar, the last slide at the right edge; the campaign results follow."
"campaign-results|campaign-end|35000|The campaign's result page after the ending, counted up: the faction's name and CAMPAIGN RESULT at the top; under RECORD: POINTS, WIN RATE, HIT RATE, EVASION, PLAY TIME and the CLASS with its insignia on the left over the GRADES grid (grades 6 to 1); under TALLY: SHOT DOWN by UNITS, BRONTARS, CRAFT, OBJECTS, SHIP PARTS and SHIPS and the KILLS BY YOU and BY TEAM on the right."
)

out=docs/screens
rm -rf -- "$out"
mkdir -p "$out"
md=docs/screens.md
{
    echo "# Screens"
    echo
    echo "Pictures of the program's screens as it draws them (640 x 224) from the"
    echo "generated test disc: its menus, selections, campaign and result pictures"
    echo "hold words; units are figures of blocks in their side's flat colours, props"
    echo "blocks in soft checkers, ground stages have a checkered ground, cliffs and far"
    echo "mountains under their sky colour, space stages a star sky. Made by"
    echo
    echo "    bash scripts/screens.sh"
    echo
    echo "which builds the program and the disc builder, writes the disc, runs"
    echo "the program headless with each pad script of \`scripts/screens/\`"
    echo "(\`attract.txt\`: the boot and the attract loop untouched;"
    echo "\`arcade.txt\`: the options, an arcade game and the free battle's"
    echo "selection; \`campaign.txt\`: the start of a campaign;"
    echo "\`campaign-win.txt\`: a campaign's hold-out mission won by waiting;"
    echo "\`free.txt\`: a free battle in a Brontar; \`arcade-ship.txt\`: an"
    echo "arcade battle with a battleship; \`campaign-end.txt\`: the campaign's"
    echo "last mission and the ending; all on pad 1) and"
    echo "copies the frames below. Running it again writes this page and"
    echo "\`docs/screens/\` anew. Frame numbers count from the first frame shown."
    echo
    echo "| picture | run, frame | what it shows and how the run gets there |"
    echo "|---|---|---|"
} >"$md"
for s in "${screens[@]}"; do
    IFS='|' read -r name runname frame text <<<"$s"
    src=$(printf '%s/%s/frame_%06d.png' "$work" "$runname" "$frame")
    if [ ! -f "$src" ]; then
        echo "screens.sh: frame $frame of the $runname run was not written" >&2
        exit 1
    fi
    cp -- "$src" "$out/$name.png"
    echo "| ![$name](screens/$name.png) | $runname, $frame | $text |" >>"$md"
done
cat >>"$md" <<'EOF'

## Not reached by the pad scripts

- The two-player result pages and the arcade ranking entry: the pad scripts
  play on pad 1 alone, and the ranking entry follows a won battle. An arcade
  or free battle is won by emptying the other side's force gauge; pad 1
  walking at a CPU unit and striking and firing by turns hurts it, but the
  time runs out first, and outside the campaign a time over is lost by both
  sides, whose result page (`result`) leads to the game over. The campaign's
  hold-out missions are won by the clock instead (`campaign-win`).

The play demo's space battle (`play-demo`) has a Brontar on each side,
fought by CPU pilots.
EOF
echo "screens.sh: ${#screens[@]} pictures in $out, the page $md"
du -sh -- "$out"
