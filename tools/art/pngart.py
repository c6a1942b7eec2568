"""What every art tool here shares: the PNG writer, colours, a pixel canvas with its drawing
primitives, sprite-sheet packing and the output writer with its check mode. Standard library
only (PNG through zlib).

A tool imports it as `import pngart` (tools/art is on the path when a tool runs), draws on
`Canvas`es, and hands every file to `save`/`save_png`/`save_json`, then ends with
`sys.exit(pngart.finish())`. Run with --check, a tool writes nothing and exits 1 when what it
would draw differs from the committed files: the way to prove a change of code left the art
alone.

Sections: paths and output, PNG, colours, Canvas, sheets.
"""
import json
import os
import struct
import sys
import zlib

# ------------------------------------------------------------------ paths and output

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprites")
TILES = os.path.join(ROOT, "assets", "tiles")

CHECK = "--check" in sys.argv[1:]
_differ = []


def save(path, data, quiet=False):
    """Writes bytes or text to path; in check mode only notes whether the file would change."""
    if isinstance(data, str):
        data = data.encode()
    rel = os.path.relpath(path, ROOT)
    if CHECK:
        try:
            with open(path, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            _differ.append(rel)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    if not quiet:
        print("wrote", rel)


def save_png(path, canvas, quiet=False):
    save(path, png_bytes(canvas.px), quiet)


def save_json(path, obj, quiet=False, **dump_args):
    """JSON as the engine's loaders and a reviewer read it: two-space indent, final newline."""
    dump_args.setdefault("indent", 2)
    save(path, json.dumps(obj, **dump_args) + "\n", quiet)


def finish():
    """The tool's exit code: 1 in check mode when any file would change."""
    if CHECK and _differ:
        tool = os.path.relpath(os.path.abspath(sys.argv[0]), ROOT)
        for rel in _differ:
            print(f"{rel} differs from what {tool} draws")
        return 1
    return 0


# ------------------------------------------------------------------ PNG

def png_bytes(rows):
    """rows: top row first, each a list of (r, g, b, a). 8-bit RGBA, no filter, zlib level 9, so
    the same pixels always give the same bytes."""
    height = len(rows)
    width = len(rows[0]) if rows else 0
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# ------------------------------------------------------------------ colours

CLEAR = (0, 0, 0, 0)
INK = (24, 16, 28, 255)  # the common outline colour


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


def shade(c, k):
    """Scales the colour channels by k (clamped), alpha kept."""
    return tuple(max(0, min(255, int(v * k))) for v in c[:3]) + (c[3],)


def mix(a, b, t):
    """Opaque colour a part t of the way from a to b (channels truncated)."""
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


def noise(x, y, seed):
    """A repeatable value in [0, 1] per pixel and seed: texture without a random generator."""
    n = (x * 374761393 + y * 668265263 + seed * 144269) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFF) / 255.0


# ------------------------------------------------------------------ Canvas

class Canvas:
    """Rows of (r, g, b, a) tuples, px[y][x], y down. Drawing outside is clipped; coordinates
    may be floats (truncated). Rectangles come as corners (`rect`, both inclusive) or as a
    corner and a size (`box`)."""

    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [[tuple(fill)] * w for _ in range(h)]

    def put(self, x, y, c):
        """Sets one pixel; a colour of None leaves it alone (an optional part of a palette)."""
        x, y = int(x), int(y)
        if c is not None and 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return CLEAR

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.put(x, y, c)

    def box(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def ellipse(self, cx, cy, rx, ry, c):
        """Every pixel whose centre lies inside the ellipse."""
        for y in range(self.h):
            for x in range(self.w):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c, inner=None):
        """Every pixel whose centre lies within r of (cx, cy), and not nearer than inner (a ring)."""
        for y in range(max(0, int(cy - r) - 1), min(self.h, int(cy + r) + 2)):
            for x in range(max(0, int(cx - r) - 1), min(self.w, int(cx + r) + 2)):
                d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if d2 <= r * r and (inner is None or d2 >= inner * inner):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        """A one-pixel line through the rounded points."""
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            self.put(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)

    def stroke(self, x0, y0, x1, y1, c, width=1):
        """A line drawn with a square brush `width` pixels wide centred on the path."""
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(width):
                for dx in range(width):
                    self.put(x + dx - width // 2, y + dy - width // 2, c)

    def tri(self, pts, c):
        """A filled triangle: pixels whose centre is inside or on an edge."""
        (ax, ay), (bx, by), (cx, cy) = pts
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by)
                d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy)
                d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.put(x, y, c)

    def pattern(self, x0, y0, rows, palette):
        """Draws text rows: each character a palette key; characters not in it are left alone."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in palette:
                    self.put(x0 + i, y0 + j, palette[ch])

    def blend(self, x, y, c):
        """Paints c over the pixel with its alpha (source over)."""
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        d = self.px[y][x]
        a = c[3] / 255.0
        out_a = a + d[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        rgb = tuple(int((c[k] * a + d[k] * (d[3] / 255.0) * (1 - a)) / out_a + 0.5) for k in range(3))
        self.px[y][x] = rgb + (int(out_a * 255 + 0.5),)

    def outline(self, c=INK, alpha_above=200, skip_own=True):
        """A one-pixel border of c on every clear pixel beside a drawn one, so a sprite reads
        against any background. A neighbour counts when its alpha is above alpha_above and,
        with skip_own, when it is not already the border colour (an outline drawn by hand
        is not outlined again)."""
        src = [row[:] for row in self.px]
        for y in range(self.h):
            for x in range(self.w):
                if src[y][x][3]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.w and 0 <= ny < self.h:
                        n = src[ny][nx]
                        if n[3] > alpha_above and not (skip_own and n == c):
                            self.px[y][x] = c
                            break

    def blit(self, other, ox, oy):
        """Copies the drawn (non-clear) pixels of other with its corner at (ox, oy)."""
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y][x]
                if p[3]:
                    self.put(ox + x, oy + y, p)


# ------------------------------------------------------------------ sheets

def pack(frames, fw, fh, columns=None):
    """Lays equal frames out left to right, then in rows of `columns` (default: one row). A
    pixel with no alpha comes out clear, whatever colour it was drawn with."""
    columns = columns or max(1, len(frames))
    rows = (len(frames) + columns - 1) // columns
    out = Canvas(columns * fw, rows * fh)
    for i, f in enumerate(frames):
        out.blit(f, (i % columns) * fw, (i // columns) * fh)
    return out
