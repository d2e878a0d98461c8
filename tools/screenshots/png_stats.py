#!/usr/bin/env python3
"""png_stats: how much a screenshot shows: its distinct colours and its mean luma (0-255, Rec. 601
weights). The night must read: a screen of play should have many colours and not be near black.

    tools/screenshots/png_stats.py shot.png [more.png ...]
    tools/screenshots/png_stats.py --min-colours 2000 --min-luma 40 shot.png   # exit 1 below either

Reads the 8-bit, non-interlaced RGB and RGBA PNGs the game writes, without libraries."""
import argparse
import struct
import sys
import zlib


def read_png(path):
    """(width, height, channels, rows) with rows a list of bytes objects, unfiltered."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        elif kind != 0:
            raise ValueError(f"{path}: bad filter {kind} in row {y}")
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def stats(path):
    """(distinct colours, mean luma) of the picture."""
    width, height, channels, rows = read_png(path)
    colours = set()
    luma = 0
    for line in rows:
        r, g, b = line[0::channels], line[1::channels], line[2::channels]
        colours.update(zip(r, g, b))
        luma += 0.299 * sum(r) + 0.587 * sum(g) + 0.114 * sum(b)
    return len(colours), luma / (width * height)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("png", nargs="+")
    p.add_argument("--min-colours", type=int, default=0)
    p.add_argument("--min-luma", type=float, default=0)
    a = p.parse_args()
    ok = True
    for path in a.png:
        try:
            n, luma = stats(path)
        except (OSError, ValueError, zlib.error) as e:
            print(f"{path}: {e}", file=sys.stderr)
            ok = False
            continue
        good = n >= a.min_colours and luma >= a.min_luma
        ok = ok and good
        print(f"{path}: {n} colours, mean luma {luma:.1f}{'' if good else '  (below the minimum)'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
