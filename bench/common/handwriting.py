#!/usr/bin/env python3
"""Pages of made-up handwriting for the benchmarks: the same strokes on every run.

A page is written as a teacher's notes are: rows of words from the left margin to the right,
one pen stroke a word. A word is a few letters joined up; a letter is picked from a small set of
shapes (an arch, a cup, a loop, a tall stem, a round o) and each letter is drawn as a chain of
short curved moves. The stroke is then resampled to exactly the points asked for, with a small
tremble, and a pen pressure that rises in the middle of a word and drops on the up-strokes.
When a page is full, writing goes on over it from the top, a little lower.

Only the JSON form is written:
  {"page_width", "page_height", "seed", "strokes_per_page", "points_per_stroke",
   "pages": [[{"color": "#rrggbbaa", "width": w, "points": [[x, y], ...], "pressure": [p, ...]}, ...], ...]}

  handwriting.py --preset large --json large.json        200 pages x 200 strokes x 30 points
  handwriting.py --pages 3 --strokes 50 --points 20 --seed 7 --json three.json
"""
import argparse
import json
import math
import random
import sys

SIZES = {
    "small": (10, 200, 30),
    "large": (200, 200, 30),
}
# Mostly black, now and then blue or red.
INKS = ["#000000ff"] * 8 + ["#2040c0ff", "#d01010ff"]


def letter_path(rng, kind, x, base, xh):
    """Control points of one letter of the given kind, starting at (x, base); returns (points, advance)."""
    w = xh * rng.uniform(0.8, 1.2)
    if kind == "arch":      # n, m, h: up and over
        pts = [(x, base), (x + 0.1 * w, base - xh), (x + 0.5 * w, base - 1.05 * xh), (x + 0.9 * w, base - 0.6 * xh),
               (x + w, base)]
    elif kind == "cup":     # u, v, w: down and up
        pts = [(x, base - xh), (x + 0.15 * w, base - 0.1 * xh), (x + 0.5 * w, base + 0.05 * xh),
               (x + 0.85 * w, base - 0.3 * xh), (x + w, base - xh), (x + w, base)]
    elif kind == "loop":    # e, l: a forward loop
        h = xh * (1.0 if rng.random() < 0.6 else 2.0)
        pts = [(x, base), (x + 0.7 * w, base - 0.6 * h), (x + 0.4 * w, base - h), (x + 0.1 * w, base - 0.6 * h),
               (x + 0.3 * w, base), (x + w, base - 0.15 * xh)]
    elif kind == "stem":    # t, d, k: a tall straight stroke and back down
        pts = [(x, base), (x + 0.3 * w, base - 1.9 * xh), (x + 0.45 * w, base - 0.2 * xh), (x + w, base - 0.1 * xh)]
    else:                   # round: o, a, c
        pts = [(x + 0.8 * w, base - 0.8 * xh), (x + 0.4 * w, base - xh), (x, base - 0.45 * xh), (x + 0.35 * w, base),
               (x + 0.85 * w, base - 0.4 * xh), (x + 0.8 * w, base - 0.9 * xh), (x + w, base)]
    return pts, w


def smooth(controls, n):
    """n points along a Catmull-Rom curve through the control points, evenly spaced in parameter."""
    if len(controls) == 1:
        return controls * n
    ext = [controls[0]] + controls + [controls[-1]]
    segments = len(controls) - 1
    out = []
    for i in range(n):
        t = i * segments / (n - 1) if n > 1 else 0.0
        k = min(segments - 1, int(t))
        u = t - k
        p0, p1, p2, p3 = ext[k], ext[k + 1], ext[k + 2], ext[k + 3]
        u2, u3 = u * u, u * u * u
        out.append(tuple(0.5 * (2 * p1[d] + (-p0[d] + p2[d]) * u + (2 * p0[d] - 5 * p1[d] + 4 * p2[d] - p3[d]) * u2
                                + (-p0[d] + 3 * p1[d] - 3 * p2[d] + p3[d]) * u3) for d in (0, 1)))
    return out


def word(rng, x, base, npoints):
    """One joined-up word starting at x on the base line: (points, pressures, width taken)."""
    xh = rng.uniform(8.5, 12.5)
    slant = rng.uniform(0.12, 0.28)
    controls = []
    cx = x
    for _ in range(rng.randint(3, 7)):
        kind = rng.choice(("arch", "arch", "cup", "loop", "stem", "round"))
        pts, w = letter_path(rng, kind, cx, base, xh)
        controls.extend(pts if not controls else pts[1:])
        cx += w + rng.uniform(0.5, 2.5)
    # Lean the letters forward, by how high each point is above the base line.
    controls = [(px + slant * (base - py), py) for px, py in controls]
    pts = [(px + rng.gauss(0, 0.3), py + rng.gauss(0, 0.3)) for px, py in smooth(controls, npoints)]
    start = rng.uniform(0.5, 0.8)
    prs = []
    for i, (px, py) in enumerate(pts):
        t = i / max(1, npoints - 1)
        rising = 0.0 if i == 0 else max(0.0, pts[i - 1][1] - py) / xh
        prs.append(min(1.0, max(0.15, start + 0.3 * math.sin(math.pi * t) - 0.25 * rising + rng.gauss(0, 0.02))))
    return pts, prs, cx - x


def page(rng, nstrokes, npoints, width, height):
    left, right, top, bottom, row = 60.0, width - 60.0, 90.0, height - 60.0, 36.0
    x, base = left + rng.uniform(0, 15), top
    strokes = []
    for _ in range(nstrokes):
        pts, prs, taken = word(rng, x, base + rng.gauss(0, 0.8), npoints)
        strokes.append({"color": rng.choice(INKS), "width": 1.41, "points": pts, "pressure": prs})
        x += taken + rng.uniform(9.0, 22.0)
        if x > right - 60.0:
            x, base = left + rng.uniform(0, 15), base + row
            if base > bottom:
                base = top + rng.uniform(4, 14)
    return strokes


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--preset", choices=sorted(SIZES))
    ap.add_argument("--pages", type=int)
    ap.add_argument("--strokes", type=int, help="strokes a page")
    ap.add_argument("--points", type=int, help="points a stroke (2 or more)")
    ap.add_argument("--seed", type=int, default=20261216)
    ap.add_argument("--page-width", type=float, default=800.0)
    ap.add_argument("--page-height", type=float, default=1130.0)
    ap.add_argument("--decimals", type=int, default=8)
    ap.add_argument("--no-pressure", action="store_true", help="leave the pressures out")
    ap.add_argument("--json", required=True, help="the file to write")
    a = ap.parse_args(argv)

    pages, strokes, points = SIZES.get(a.preset, SIZES["small"])
    pages = a.pages if a.pages is not None else pages
    strokes = a.strokes if a.strokes is not None else strokes
    points = a.points if a.points is not None else points
    if pages < 1 or strokes < 0 or points < 2:
        ap.error("pages must be 1 or more, strokes 0 or more, points 2 or more")

    rng = random.Random(a.seed)
    out = []
    for _ in range(pages):
        out.append([{"color": s["color"], "width": s["width"],
                     "points": [[round(px, a.decimals), round(py, a.decimals)] for px, py in s["points"]],
                     **({} if a.no_pressure else {"pressure": [round(p, 6) for p in s["pressure"]]})}
                    for s in page(rng, strokes, points, a.page_width, a.page_height)])
    with open(a.json, "w") as f:
        json.dump({"page_width": a.page_width, "page_height": a.page_height, "seed": a.seed,
                   "strokes_per_page": strokes, "points_per_stroke": points, "pages": out}, f, separators=(",", ":"))
    print(f"{pages} pages x {strokes} strokes x {points} points -> {a.json}", file=sys.stderr)


if __name__ == "__main__":
    main()
