#!/usr/bin/env python3
"""Three boards in a row through the game binary, headless, then a lost board with Replay and
one with Home; checked on the trace and the state dump.

Every run uses the same seed and the same input up to where the previous run stopped, so each
run replays the boards already learned and dumps the next one: board k's path is learned by
run k and played by run k + 1. Taps land 0.3 s into the player's turn, worked out from the
turn's timing (3.0 s to the first showing, 0.5 s a node, 0.5 s + 0.6 s after a hand-over).

usage: three_boards.py RUVANTA_BINARY RESOURCES_DIR   (KEEP_PLAY=DIR keeps the files)
"""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import game_scene_play  # noqa: E402
from image_files import image_size  # noqa: E402

SLACK = 2.5 / 60
TAP_DELAY = 0.3     # from the start of the player's turn to the first tap
TAP_GAP = 0.3       # between the nodes of one turn
PAIR_GAP = 0.15     # between the two tiles of a double node
WIDTH = 768.0       # the headless view shows the whole design width


# The tap lessons wait for their own taps; this play is about the boards, so they are off.
VOLUMES = "<key>musicVol</key><integer>50</integer><key>sfxVol</key><integer>50</integer>\n"


def run(binary, resources, workdir, script, name):
    return game_scene_play.play(binary, workdir, name, script, seed=11, seconds=400,
                                extra_keys=VOLUMES, extra_args=("--assets", resources))


def all_of(lines, prefix, after=-1.0):
    return [(t, rest) for t, rest in lines if t > after and rest.startswith(prefix)]


def first(lines, prefix, after=-1.0):
    found = all_of(lines, prefix, after)
    if not found:
        raise AssertionError("no '%s' after %.3f" % (prefix, after))
    return found[0][0]


def near(a, b, what):
    if abs(a - b) > SLACK:
        raise AssertionError("%s: %.3f, expected %.3f" % (what, a, b))




def board_taps(entered, path):
    """Script lines that repeat `path` from its first showing; returns them and the last tap's time."""
    lines = []
    turn = entered + 3.0 + 0.5  # the first node shows 3.0 s after entry, the turn comes 0.5 s later
    for k in range(1, len(path) + 1):
        t = turn + TAP_DELAY
        for node in path[:k]:
            lines.append("at %.3f\ntap-cell %d %d" % (t, node["tile"][0], node["tile"][1]))
            last = t
            if node["second"]:
                t += PAIR_GAP
                lines.append("at %.3f\ntap-cell %d %d" % (t, node["second"][0], node["second"][1]))
                last = t
            t += TAP_GAP
        # The last node of the turn hands over: 0.5 s + 0.6 s, then k + 1 nodes at 0.5 s each.
        turn = last + 1.1 + 0.5 * (k + 1)
    return lines, last


def strike_out(entered, path):
    """Three wrong taps (node 1's tile while node 0 is due); returns the lines and the last tap's time."""
    lines = []
    turn = entered + 3.5
    for _ in range(3):
        t = turn + TAP_DELAY
        lines.append("at %.3f\ntap-cell %d %d" % (t, path[1]["tile"][0], path[1]["tile"][1]))
        turn = t + 1.1 + 0.5
    return lines, t


def main():
    binary, resources = sys.argv[1], sys.argv[2]
    bw, bh = image_size(os.path.join(resources, "SD", "replayButton.png"))
    hw, hh = image_size(os.path.join(resources, "SD", "homeButton.png"))
    with tempfile.TemporaryDirectory() as workdir:
        if os.environ.get("KEEP_PLAY"):
            workdir = os.environ["KEEP_PLAY"]
            os.makedirs(workdir, exist_ok=True)

        # Learn the boards one run at a time.
        played = []     # script lines that play the boards learned so far
        boards = []     # (entry time, path) per board
        dump_at = "wait 1"
        for k in range(4):
            dump_path = os.path.join(workdir, "board%d.json" % k)
            script = "\n".join(played + [dump_at, "dump " + dump_path, "quit", ""])
            lines = run(binary, resources, workdir, script, "learn%d" % k)
            scenes = all_of(lines, "scene GameLayer")
            if len(scenes) != k + 1:
                raise AssertionError("run %d: %d game scenes, expected %d" % (k, len(scenes), k + 1))
            with open(dump_path) as f:
                state = json.load(f)
            boards.append((scenes[-1][0], state["board"]["path"]))
            if k == 3:
                break
            taps, last = board_taps(*boards[-1])
            played += taps
            # Completion, 2.5 s to the chest, 5.2 s of chest, 1.2 s of slide; then a moment.
            dump_at = "at %.3f" % (last + 2.5 + 5.2 + 1.2 + 0.5)

        # The full play: three boards, then the fourth lost; Replay in one run, Home in another.
        lose, last_wrong = strike_out(*boards[3])
        replay_at = last_wrong + 2.5
        final_dump = os.path.join(workdir, "final.json")
        outcomes = {}
        for name, x, y, w in (("replay", WIDTH - bw / 2, bh / 2, bw), ("home", hw / 2, hh / 2, hw)):
            script = played + lose + ["at %.3f" % replay_at, "tap %.1f %.1f" % (x, y), "wait 2",
                                      "dump " + final_dump + "." + name, "quit", ""]
            outcomes[name] = run(binary, resources, workdir, "\n".join(script), "play_" + name)

        lines = outcomes["replay"]
        completes = [t for t, _ in all_of(lines, "event PATH_COMPLETE")]
        scenes = [t for t, _ in all_of(lines, "scene GameLayer")]
        if len(completes) != 3:
            raise AssertionError("%d boards completed, expected 3" % len(completes))
        for i, done in enumerate(completes):
            # The slide ends 2.5 s + 5.2 s + 1.2 s after the completing tap.
            near(scenes[i + 1], done + 2.5 + 5.2 + 1.2, "board %d's successor slides in" % (i + 1))
        treasures = [rest.split() for _, rest in all_of(lines, "treasure ")]
        if len(treasures) != 3:
            raise AssertionError("%d treasures, expected 3" % len(treasures))
        gold = sum(int(parts[2]) for parts in treasures)

        over = first(lines, "event GAME_OVER")
        if all_of(lines, "event GAME_OVER")[0][0] < scenes[3]:
            raise AssertionError("the game ended before the fourth board")
        sound = first(lines, "sound tracked event:/SFX/HUD/RV_SFX_Game_Over", after=over - 0.001)
        near(sound, over, "game-over sound")
        pressed = first(lines, "event REPLAY_PRESSED", after=over)
        near(first(lines, "scene GameLayer", after=pressed), pressed + 1.2, "the new play slides in")
        with open(final_dump + ".replay") as f:
            stats = json.load(f)["stats"]
        if stats["numberOfCoinsCollected"] != gold or stats["maxGoldEarned"] != gold:
            raise AssertionError("gold %d / %d, the treasures paid %d"
                                 % (stats["numberOfCoinsCollected"], stats["maxGoldEarned"], gold))
        if stats["levelsCompletedThisPlay"] != 0 or stats["totalLevelsCompleted"] != 3:
            raise AssertionError("after Replay: %d this play, %d in all"
                                 % (stats["levelsCompletedThisPlay"], stats["totalLevelsCompleted"]))

        lines = outcomes["home"]
        over = first(lines, "event GAME_OVER")
        pressed = first(lines, "event HOME_PRESSED", after=over)
        near(first(lines, "scene MainMenu", after=pressed), pressed, "home at once")
        print("boards completed at %s; treasures %s; gold %d; game over %.3f"
              % (", ".join("%.3f" % t for t in completes), " ".join(p[1] for p in treasures), gold, over))
    return 0


if __name__ == "__main__":
    sys.exit(main())
