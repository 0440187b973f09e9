#!/usr/bin/env python3
"""Says whether a PNG screenshot shows something: several colours, not one flat fill.

Usage: check_png.py <file.png>    exit 0 when it does, 1 with the reason when not
       check_png.py --self-test   checks the checker on images it makes itself
Only the standard library: PNG is read with zlib.
"""
import struct
import sys
import zlib

MIN_COLOURS = 4
# Share of the picture the most common colour may cover; a small label on an empty screen passes.
MAX_DOMINANT = 0.999


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour_type, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour_type)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour_type}, interlace {interlace}")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def verdict(width, height, channels, rows):
    counts = {}
    for row in rows:
        for x in range(0, width * channels, channels):
            key = row[x:x + min(channels, 3)]  # colour only: alpha is not what the player sees
            counts[key] = counts.get(key, 0) + 1
    total = width * height
    dominant = max(counts.values()) / total if total else 1.0
    if width < 320 or height < 200:
        return False, f"{width}x{height} is too small for a game window"
    if len(counts) < MIN_COLOURS:
        return False, f"only {len(counts)} colours"
    if dominant > MAX_DOMINANT:
        return False, f"one colour covers {dominant:.2%} of the picture"
    return True, f"{width}x{height}, {len(counts)} colours, the most common covers {dominant:.1%}"


def write_png(width, height, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def self_test():
    flat = write_png(400, 300, lambda x, y: (13, 15, 13))
    speck = write_png(400, 300, lambda x, y: (200, 0, 0) if (x, y) == (5, 5) else (13, 15, 13))
    varied = write_png(400, 300, lambda x, y: (x % 256, y % 256, (x + y) % 256))
    # A small anti-aliased label on an empty screen.
    label = write_png(400, 300, lambda x, y: (100 + 3 * (x % 40), 100 + 3 * (x % 40), 90) if 100 <= x < 140 and 100 <= y < 110
                      else (13, 15, 13))
    cases = [(flat, False), (speck, False), (varied, True), (label, True)]
    failures = 0
    for data, expected in cases:
        ok, why = verdict(*read_png(data))
        if ok != expected:
            failures += 1
            print(f"self-test: expected {expected}, got {ok}: {why}")
    print("self-test:", "failed" if failures else "passed")
    return 1 if failures else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    with open(argv[1], "rb") as f:
        ok, why = verdict(*read_png(f.read()))
    print(("screenshot shows something: " if ok else "screenshot looks blank: ") + why)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
