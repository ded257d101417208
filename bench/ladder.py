#!/usr/bin/env python3
"""The ladder's table from its cells: each human-side player's win rate against each computer
level with its 95 % Wilson interval, and a rating for every player fitted to all the cells.

    ladder.py CELLS --command CMD --machine LINE [--seeds TEXT] [--seconds S] [--write RESULTS]

CELLS holds one line per cell: "HUMAN COMPUTER WINS GAMES", GAMES the finished games. The
table goes to standard output, and with --write into that file's section "## The ladder",
which it replaces (or adds at the end).
"""

import argparse
import datetime
import math
import re
import sys
import textwrap

HUMANS = ["random", "auto", "greedy", "engine"]
COMPUTERS = ["beginner", "original", "strong"]
ANCHOR = ("computer", "original")
Z = 1.959964  # the normal quantile of a two-sided 95 % interval


def wilson(wins, games):
    """The 95 % Wilson score interval of a share won."""
    if games == 0:
        return 0.0, 1.0
    p = wins / games
    z2 = Z * Z
    centre = (p + z2 / (2 * games)) / (1 + z2 / games)
    half = Z / (1 + z2 / games) * math.sqrt(p * (1 - p) / games + z2 / (4 * games * games))
    return max(0.0, centre - half), min(1.0, centre + half)


def fit_ratings(cells):
    """Bradley-Terry by maximum likelihood, on the Elo scale (400 points a factor of 10 in the
    odds), the original computer at 1500. A player that won all its games or lost all of them
    has no finite rating: it is left out of the fit, which its games then do not move, and
    marked +inf or -inf. Returns {player: rating}."""
    players = [("human", h) for h in HUMANS] + [("computer", c) for c in COMPUTERS]
    # games[(a, b)] = (wins of a over b, games between them), both orders.
    games = {}
    for (human, computer), (wins, n) in cells.items():
        games[(("human", human), ("computer", computer))] = (wins, n)
        games[(("computer", computer), ("human", human))] = (n - wins, n)
    ratings = {}
    active = [p for p in players if any(k[0] == p and v[1] > 0 for k, v in games.items())]
    while True:
        def wins_of(p):
            return sum(v[0] for k, v in games.items() if k[0] == p and k[1] in active)

        def games_of(p):
            return sum(v[1] for k, v in games.items() if k[0] == p and k[1] in active)

        unbounded = [p for p in active if wins_of(p) == 0 or wins_of(p) == games_of(p)]
        if not unbounded:
            break
        for p in unbounded:
            ratings[p] = -math.inf if wins_of(p) == 0 else math.inf
        active = [p for p in active if p not in unbounded]
    # The minorisation-maximisation iteration of the strengths, which climbs the likelihood at
    # every step (Hunter, 2004), each step scaled so that the anchor keeps strength 1.
    strength = {p: 1.0 for p in active}
    for _ in range(200000):
        new = {}
        for p in active:
            denominator = sum(
                v[1] / (strength[p] + strength[k[1]])
                for k, v in games.items()
                if k[0] == p and k[1] in active and v[1] > 0
            )
            new[p] = wins_of(p) / denominator
        scale = new[ANCHOR] if ANCHOR in new else 1.0
        new = {p: s / scale for p, s in new.items()}
        change = max(abs(math.log(new[p] / strength[p])) for p in active)
        strength = new
        if change < 1e-12:
            break
    for p in active:
        ratings[p] = 1500 + 400 * math.log10(strength[p])
    return ratings


def percent(x):
    return f"{100 * x:.1f}"


def rating_text(r):
    if r == math.inf:
        return "+inf (won every game)"
    if r == -math.inf:
        return "-inf (won no game)"
    return f"{r:.0f}"


def table(cells, args):
    lines = []

    def out(text):
        # Paragraphs wrapped as the rest of RESULTS.md is; table rows and headings as they are.
        if text.startswith(("|", "#")) or not text:
            lines.append(text)
        else:
            lines.append(textwrap.fill(text, width=96, break_on_hyphens=False))
    out("## The ladder")
    out("")
    games = sum(n for _, n in cells.values())
    out(
        f"`{args.command}` (make bench runs it), {args.date}; {args.machine}. Every human-side "
        "player of zemmat-sim against every computer level, through the real program (keys in, "
        "screens drawn): random (a play drawn among the turn's distinct plays), auto (a random "
        "move among those Space accepts, one at a time), greedy (the original computer's own "
        "choice, played for the human's side) and engine (the strong player) against the "
        "beginner, original and strong computers. "
        f"{games} finished games in {args.seconds:.0f} s; {args.seeds}"
    )
    out("")
    out("The human's win rate, % (95 % Wilson interval):")
    out("")
    out("| human \\ computer | " + " | ".join(COMPUTERS) + " |")
    out("|---|" + "---:|" * len(COMPUTERS))
    for h in HUMANS:
        row = []
        for c in COMPUTERS:
            wins, n = cells.get((h, c), (0, 0))
            lo, hi = wilson(wins, n)
            rate = wins / n if n else 0.0
            row.append(f"{percent(rate)} ({percent(lo)}-{percent(hi)}) of {n}")
        out(f"| {h} | " + " | ".join(row) + " |")
    out("")
    ratings = fit_ratings(cells)
    out(
        "Ratings fitted to the twelve cells by maximum likelihood (Bradley-Terry on the Elo "
        "scale: a lead of 400 points is odds of 10 to 1), the original computer at 1500:"
    )
    out("")
    out("| player | side | rating |")
    out("|---|---|---:|")
    for (side, name), r in sorted(ratings.items(), key=lambda kv: -kv[1]):
        out(f"| {name} | {side} | {rating_text(r)} |")
    out("")
    broken = []
    for h in HUMANS:
        rates = []
        for c in COMPUTERS:
            wins, n = cells.get((h, c), (0, 0))
            rates.append(wins / n if n else 0.0)
        if not all(a > b for a, b in zip(rates, rates[1:])):
            broken.append(h)
    if broken:
        out(
            "Strictly ordered (each human-side player wins more against beginner than against "
            "original, and more against original than against strong): no, not for "
            + ", ".join(broken)
            + "."
        )
    else:
        out(
            "Strictly ordered (each human-side player wins more against beginner than against "
            "original, and more against original than against strong): yes."
        )
    return "\n".join(lines) + "\n"


def write_section(path, section):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^## The ladder\n.*?(?=^## |\Z)", text, flags=re.M | re.S)
    if match:
        text = text[: match.start()] + section + ("\n" if match.end() < len(text) else "") + text[
            match.end():
        ]
    else:
        text = text.rstrip("\n") + "\n\n" + section
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cells")
    parser.add_argument("--command", required=True)
    parser.add_argument("--machine", required=True)
    parser.add_argument("--seeds", default="")
    parser.add_argument("--seconds", type=float, default=0)
    parser.add_argument("--date", default=datetime.date.today().isoformat())
    parser.add_argument("--write")
    args = parser.parse_args()
    cells = {}
    with open(args.cells, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                human, computer, wins, games = line.split()
                cells[(human, computer)] = (int(wins), int(games))
    section = table(cells, args)
    sys.stdout.write(section)
    if args.write:
        write_section(args.write, section)


if __name__ == "__main__":
    main()
