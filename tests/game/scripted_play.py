#!/usr/bin/env python3
"""A headless scripted play of the game scene, checked on its trace.

First run: learn when the scene starts and which cells the path uses (dump). Second run, same
seed: repeat the path with tap-cell, fail once on purpose, finish the board, and check the
timeline: the path starts 3.0 s after entry, nodes light 0.5 s apart, the game replays 0.5 s +
0.6 s after the hand-over, the strike replays from the first node, and the board completes.

usage: scripted_play.py RUVANTA_BINARY   (KEEP_PLAY=DIR keeps the scripts, traces and saves)
"""
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import game_scene_play  # noqa: E402

SLACK = 2.5 / 60



def run(binary, workdir, script, name):
    return game_scene_play.play(binary, workdir, name, script, seed=7, seconds=120, timeout=120)


def first(lines, prefix, after=-1.0):
    for t, rest in lines:
        if t > after and rest.startswith(prefix):
            return t
    raise AssertionError("no '%s' after %.3f" % (prefix, after))


def all_of(lines, prefix, after=-1.0, before=1e9):
    return [t for t, rest in lines if after < t < before and rest.startswith(prefix)]


def near(a, b, what):
    if abs(a - b) > SLACK:
        raise AssertionError("%s: %.3f, expected %.3f" % (what, a, b))


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as workdir:
        if os.environ.get("KEEP_PLAY"):
            workdir = os.environ["KEEP_PLAY"]
            os.makedirs(workdir, exist_ok=True)
        dump_path = os.path.join(workdir, "board.json")
        learn = run(binary, workdir, "wait 6\ndump %s\nquit\n" % dump_path, "learn")
        entered = first(learn, "scene GameLayer")
        with open(dump_path) as f:
            board = json.load(f)["board"]
        path = [node["tile"] for node in board["path"]]
        if any(node["second"] for node in board["path"]):
            print("the first board has a double node; this play covers single nodes only")
            return 1
        if len(path) < 3:
            print("the first board's path is shorter than 3 nodes")
            return 1

        # With k nodes revealed the player's turn starts 3.5 s after entry (k = 1), else 0.5 s +
        # 0.6 s + 0.5 k s after the tap that revealed node k. Taps come 0.25 s apart.
        taps = []
        t = entered + 3.5 + 0.25
        k = 1
        strike_at = None
        while True:
            if k == 2 and strike_at is None:
                # Node 0 right, then node 2 instead of node 1: a strike, replayed from node 0.
                taps += [(t, path[0]), (t + 0.25, path[2])]
                strike_at = t + 0.25
                t = strike_at + 1.1 + 0.5 * k + 0.25
                continue
            taps += [(t + 0.25 * i, path[i]) for i in range(k)]
            last = t + 0.25 * (k - 1)
            if k == len(path):
                break
            k += 1
            t = last + 1.1 + 0.5 * k + 0.25
        script = ["at %.3f\ntap-cell %d %d" % (when, cell[0], cell[1]) for when, cell in taps]
        script.append("wait 4\nquit\n")
        play = run(binary, workdir, "\n".join(script), "play")

        entered = first(play, "scene GameLayer")
        glows = all_of(play, "glow ")
        near(glows[0], entered + 3.0, "first node shown")
        first_tap = first(play, "touch began")
        near(glows[1], first_tap + 1.1, "replay after the hand-over")
        near(glows[2], glows[1] + 0.5, "next node")
        strike = first(play, "sound tracked event:/SFX/FOLEY/RV_SFX_User_Strike_02")
        near(strike, strike_at, "strike")
        replay = all_of(play, "glow ", after=strike)
        near(replay[0], strike + 1.1, "replay after the strike")
        near(replay[1], replay[0] + 0.5, "the strike's replay goes on from node 0")
        complete = first(play, "event PATH_COMPLETE")
        if all_of(play, "event GAME_OVER"):
            raise AssertionError("the play ended in a game over")
        print("entered %.3f, first node %.3f, strike %.3f, complete %.3f" % (entered, glows[0], strike, complete))
    return 0


if __name__ == "__main__":
    sys.exit(main())
