#!/usr/bin/env python3
"""Draws the learning measurement of world_learning_bench as a chart.

    world_learning_bench --csv=learning.csv
    bench/plot_learning.py learning.csv bench/learning.svg [bench/learning.png]

One panel per maze dimension: the mean steps of a free trial (log scale)
against the number of forced trials before it; a thin line per seed, the
median over the seeds in bold, and the forced path's length dashed (the
fewest steps a trial can take). The SVG needs only the Python standard
library; the PNG is drawn by ImageMagick's own vector renderer (convert).
"""
import csv
import math
import subprocess
import sys
from collections import defaultdict

PANEL_W, PANEL_H = 300, 260
MARGIN_L, MARGIN_R, MARGIN_T, MARGIN_B = 56, 16, 34, 44
Y_MIN, Y_MAX = 5, 2000
Y_TICKS = (5, 10, 20, 50, 100, 200, 500, 1000, 2000)
FONT = "DejaVu-Sans"


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def read(path):
    rows = defaultdict(lambda: defaultdict(dict))  # dim -> seed -> k -> steps
    paths = defaultdict(list)
    with open(path, newline="") as f:
        for r in csv.DictReader(f):
            dim, seed, k = int(r["dimension"]), int(r["seed"]), int(r["forced_trials"])
            rows[dim][seed][k] = float(r["mean_steps"])
            if k > 0:
                paths[dim].append(int(r["path"]))
    return rows, paths


class Chart:
    """Shapes kept once, written as SVG or as ImageMagick's MVG."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.shapes = []

    def line(self, x1, y1, x2, y2, colour, width=1, dash=None):
        self.shapes.append(("polyline", [(x1, y1), (x2, y2)], colour, width, dash))

    def polyline(self, points, colour, width=1):
        self.shapes.append(("polyline", points, colour, width, None))

    def rect(self, x, y, w, h, colour):
        self.shapes.append(("rect", (x, y, w, h), colour))

    def text(self, x, y, s, size=12, anchor="middle", bold=False, colour="#000000"):
        self.shapes.append(("text", (x, y), s, size, anchor, bold, colour))

    def svg(self):
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
               f'height="{self.height}" font-family="DejaVu Sans, sans-serif">',
               f'<rect width="{self.width}" height="{self.height}" fill="white"/>']
        for s in self.shapes:
            if s[0] == "polyline":
                pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in s[1])
                dash = f' stroke-dasharray="{s[4]}"' if s[4] else ""
                out.append(f'<polyline points="{pts}" fill="none" stroke="{s[2]}" '
                           f'stroke-width="{s[3]}"{dash}/>')
            elif s[0] == "rect":
                x, y, w, h = s[1]
                out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="none" '
                           f'stroke="{s[2]}"/>')
            else:
                (x, y), text, size, anchor, bold, colour = s[1:]
                weight = ' font-weight="bold"' if bold else ""
                out.append(f'<text x="{x:.1f}" y="{y:.1f}" font-size="{size}" '
                           f'text-anchor="{anchor}" fill="{colour}"{weight}>{text}</text>')
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def mvg(self):
        out = [f"viewbox 0 0 {self.width} {self.height}", "fill white",
               f"rectangle 0,0 {self.width},{self.height}", f"font {FONT}"]
        for s in self.shapes:
            out.append("push graphic-context")
            if s[0] == "polyline":
                out += ["fill none", f"stroke '{s[2]}'", f"stroke-width {s[3]}"]
                if s[4]:
                    out.append("stroke-dasharray " + s[4].replace(",", " "))
                # Segment by segment: a polyline is drawn closed.
                for (x1, y1), (x2, y2) in zip(s[1], s[1][1:]):
                    out.append(f"line {x1:.1f},{y1:.1f} {x2:.1f},{y2:.1f}")
            elif s[0] == "rect":
                x, y, w, h = s[1]
                out += ["fill none", f"stroke '{s[2]}'", f"rectangle {x},{y} {x + w},{y + h}"]
            else:
                (x, y), text, size, anchor, bold, colour = s[1:]
                align = {"middle": "center", "end": "right", "start": "left"}[anchor]
                out += [f"fill '{colour}'", "stroke none", f"font-size {size}",
                        f"text-align {align}"]
                if bold:
                    out.append(f"font {FONT}-Bold")
                out.append(f"text {x:.1f},{y:.1f} '{text}'")
            out.append("pop graphic-context")
        return "\n".join(out) + "\n"


def panel(chart, x0, dim, seeds, path_lengths, ks):
    left, top = x0 + MARGIN_L, MARGIN_T
    w, h = PANEL_W - MARGIN_L - MARGIN_R, PANEL_H - MARGIN_T - MARGIN_B

    def px(i):
        return left + w * i / (len(ks) - 1)

    def py(steps):
        s = min(max(steps, Y_MIN), Y_MAX)
        f = (math.log10(s) - math.log10(Y_MIN)) / (math.log10(Y_MAX) - math.log10(Y_MIN))
        return top + h * (1 - f)

    chart.text(left + w / 2, 20, f"T-maze {dim} x {dim}", size=13, bold=True)
    for tick in Y_TICKS:
        chart.line(left, py(tick), left + w, py(tick), "#e8e8e8")
        chart.text(left - 6, py(tick) + 4, str(tick), size=11, anchor="end")
    chart.rect(left, top, w, h, "#888888")
    for i, k in enumerate(ks):
        chart.text(px(i), top + h + 16, str(k), size=11)
    chart.text(left + w / 2, top + h + 34, "forced trials K")
    for seed in sorted(seeds):
        chart.polyline([(px(i), py(seeds[seed][k])) for i, k in enumerate(ks)], "#8fb3dc")
    chart.polyline([(px(i), py(median([seeds[s][k] for s in seeds])))
                    for i, k in enumerate(ks)], "#c0392b", width=3)
    if path_lengths:
        y = py(median(path_lengths))
        chart.line(left, y, left + w, y, "#333333", dash="5,4")


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: plot_learning.py LEARNING.csv OUT.svg [OUT.png]")
    rows, paths = read(sys.argv[1])
    dims = sorted(rows)
    chart = Chart(PANEL_W * len(dims), PANEL_H + 40)
    for n, dim in enumerate(dims):
        seeds = rows[dim]
        ks = sorted(next(iter(seeds.values())))
        panel(chart, n * PANEL_W, dim, seeds, paths[dim], ks)
    chart.text(MARGIN_L, chart.height - 12,
               "Mean steps of a free trial (log scale): a thin line per seed, the median in red, "
               "dashed the forced path length.", size=12, anchor="start")
    with open(sys.argv[2], "w") as f:
        f.write(chart.svg())
    if len(sys.argv) == 4:
        subprocess.run(["convert", "mvg:-", sys.argv[3]], input=chart.mvg().encode(), check=True)


if __name__ == "__main__":
    main()
