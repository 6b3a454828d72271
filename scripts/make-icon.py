#!/usr/bin/env python3
"""Draws the desktop icon: a meadow at dusk seen through a rifle scope, a monster on the
horizon under the crosshair. Writes packaging/icons/scopehunt-{64,128,256}.png, each drawn at
its own size (lines keep at least a pixel's width in the small ones).
Run it again after changing the drawing."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import pngfile  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
SIZES = (64, 128, 256)
SAMPLES = 4  # per pixel and axis: the edges are smoothed by averaging the samples

LENS = 0.40      # radius of the view through the glass
RING = 0.475     # outer radius of the scope's tube
HORIZON = 0.60


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def view(u, v):
    """The landscape through the glass, at unit coordinates (v down)."""
    if v < HORIZON - 0.035 * math.sin(u * 9.0) - 0.03:
        return mix((0.16, 0.24, 0.46), (0.98, 0.62, 0.34), (v - 0.1) / 0.45)  # sky: night blue to dusk orange
    if v < HORIZON:
        return (0.13, 0.22, 0.16)  # far hills
    return mix((0.30, 0.50, 0.20), (0.18, 0.34, 0.12), (v - HORIZON) / 0.3)  # meadow


def monster(u, v):
    """Whether (u, v) is on the silhouette standing on the horizon under the crosshair."""
    body = ((u - 0.5) / 0.075) ** 2 + ((v - 0.56) / 0.06) ** 2 < 1.0 and v < HORIZON + 0.005
    head = (u - 0.5) ** 2 + (v - 0.485) ** 2 < 0.036 ** 2
    horns = any(abs(u - (0.5 + side * (0.03 + (0.47 - v) * 0.6))) < 0.008 + (v - 0.43) * 0.12
                and 0.43 < v < 0.47 for side in (-1, 1))
    return body or head or horns


def reticle(u, v, size):
    """Black for the crosshair (fine near the middle, heavy posts outside), red for its dot; None elsewhere."""
    fine = max(0.6 / size, 0.006)
    heavy = max(1.5 / size, 0.02)
    du, dv = abs(u - 0.5), abs(v - 0.5)
    if du * du + dv * dv < max(1.6 / size, 0.016) ** 2:
        return (0.9, 0.08, 0.06)
    for across, along in ((du, dv), (dv, du)):
        if along > 0.22 and across < heavy:
            return (0.03, 0.03, 0.03)
        if 0.04 < along <= 0.22 and across < fine:
            return (0.03, 0.03, 0.03)
    return None


def sample(u, v, size):
    """RGBA of one sample point."""
    r = math.hypot(u - 0.5, v - 0.5)
    if r > RING:
        return (0, 0, 0, 0)
    if r > LENS:
        # The tube: dark metal lit from the top left, a bright rim at the glass.
        light = 0.5 + 0.5 * ((0.5 - u) + (0.5 - v)) / (RING * 1.42)
        metal = mix((0.10, 0.11, 0.12), (0.36, 0.39, 0.42), light)
        if r < LENS + 0.012:
            metal = mix(metal, (0.55, 0.58, 0.6), 0.6)
        return metal + (1,)
    mark = reticle(u, v, size)
    colour = mark if mark else (0.06, 0.07, 0.06) if monster(u, v) else view(u, v)
    edge = (r / LENS) ** 6  # the glass darkens toward its rim
    return mix(colour, (0, 0, 0), 0.55 * edge) + (1,)


def draw(size):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = sample((x + (sx + 0.5) / SAMPLES) / size, (y + (sy + 0.5) / SAMPLES) / size, size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / SAMPLES ** 2
            colour = [c / acc[3] if acc[3] else 0.0 for c in acc[:3]]
            row.extend(max(0, min(255, round(c * 255))) for c in colour + [alpha])
        rows.append(bytes(row))
    return pngfile.encode(size, size, rows, 4)


def main():
    out = ROOT / "packaging" / "icons"
    out.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        (out / f"scopehunt-{size}.png").write_bytes(draw(size))
        print(f"packaging/icons/scopehunt-{size}.png")


if __name__ == "__main__":
    main()
