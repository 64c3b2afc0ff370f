#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/.

Usage: tests/fuzz/make_corpus.py BUILD_DIR
BUILD_DIR holds ninegrid.dat as the build draws it. The seeds are good
files of each kind plus hand-made edge cases; the committed corpora were
made by this script, and crashes found by scripts/fuzz are added beside
them by hand.
"""
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")


def puzzles(name, count):
    with open(os.path.join(ROOT, "data", "puzzles", name + ".txt")) as f:
        return [line.strip() for line in f][:count]


def record(line):
    nibbles = [0 if c == "." else int(c) for c in line] + [0]
    return bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, 82, 2))


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def library_corpus():
    t = "fuzz_library"
    for level in ("easy", "medium", "hard", "expert", "ninegrid"):
        write(t, level + "-1", record(puzzles(level, 1)[0]))
        write(t, level + "-7", b"".join(record(p) for p in puzzles(level, 7)))
    one = record(puzzles("easy", 1)[0])
    write(t, "empty", b"")
    write(t, "40-bytes", one[:40])
    write(t, "42-bytes", one + b"\x00")
    write(t, "82-bytes-plus-1", one + one + b"\x07")
    write(t, "nibbles-10-to-15", bytes((0xA + i % 6) << 4 | (0xF - i % 6) for i in range(41)))
    write(t, "all-ones", b"\xff" * 41)
    write(t, "all-zero", b"\x00" * 82)
    write(t, "byte-40-low-nibble", one[:40] + bytes([one[40] | 0x0F]))
    write(t, "every-nibble", bytes(range(0, 246, 6))[:41])


def save_bytes(selected, cells):
    """cells: 81 (digit, notes, given) in row order."""
    out = bytearray([selected])
    for digit, notes, given in cells:
        out += struct.pack(">H", digit | notes << 4 | (0x2000 if given else 0))
    return bytes(out)


def game_from(line, entries=0, notes=0):
    cells = []
    for p, c in enumerate(line):
        if c != ".":
            cells.append((int(c), 0, True))
        elif p % 5 < entries:
            cells.append(((p * 7) % 9 + 1, (p * 37) % 512 if notes else 0, False))
        else:
            cells.append((0, (p * 91) % 512 if notes else 0, False))
    return cells


def savegame_corpus():
    t = "fuzz_savegame"
    for i, level in enumerate(("easy", "medium", "hard", "expert")):
        line = puzzles(level, 1)[0]
        write(t, level + "-fresh", save_bytes(0, game_from(line)))
        write(t, level + "-played", save_bytes(i + 1, game_from(line, 2, False)))
        write(t, level + "-notes", save_bytes(9 - i, game_from(line, 3, True)))
    good = save_bytes(5, game_from(puzzles("easy", 1)[0], 2, True))
    write(t, "empty-board", save_bytes(0, [(0, 0, False)] * 81))
    write(t, "all-notes", save_bytes(9, [(0, 511, False)] * 81))
    write(t, "notes-under-digits", save_bytes(3, [(p % 9 + 1, 511, False) for p in range(81)]))
    write(t, "empty", b"")
    write(t, "162-bytes", good[:162])
    write(t, "164-bytes", good + b"\x5a")
    write(t, "selected-10", bytes([10]) + good[1:])
    write(t, "digit-10", good[:1] + b"\x00\x0a" + good[3:])
    write(t, "bit-14", good[:1] + b"\x40\x01" + good[3:])
    write(t, "bit-15", good[:1] + b"\x80\x01" + good[3:])
    write(t, "given-without-digit", good[:1] + b"\x20\x00" + good[3:])


def assembled(background, palette, congrats):
    return b"\x00" + struct.pack("<H", len(background)) + background + palette + congrats


def picture_corpus(build_dir):
    t = "fuzz_picture"
    with open(os.path.join(build_dir, "ninegrid.dat"), "rb") as f:
        dat = f.read()
    write(t, "ninegrid-dat", b"\x01" + dat)
    ramp = bytes(i % 64 for i in range(720))
    streams = {
        "runs-header-4": b"\x04\x23\xf5\x07\xf0\xff",
        "runs-header-7": b"\x07\xff\x00\x7f\x80\x1f",
        "runs-header-1": b"\x01\xfe\x10\xff\x20\x33",
        "header-0": b"\x00\x23\x11",
        "header-8": b"\x08\x23\x11",
        "ends-early": b"\x04\x23\x11",
        "ends-in-run": b"\x04\x23\xf5",
        "header-only": b"\x05",
        "transparent-31": b"\x06\x1f\xff\x1f\x05\x07",
    }
    for name, stream in streams.items():
        write(t, "both-" + name, assembled(stream, ramp, stream))
        write(t, "raw-" + name, b"\x01" + stream)
    write(t, "short-palette", assembled(b"\x04\x23", ramp[:100], b""))
    write(t, "palette-above-63", assembled(b"\x04\x23", bytes(range(256)) * 2 + bytes(208), b"\x04\x01"))
    write(t, "empty", b"")
    write(t, "no-pieces", b"\x00")


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png_rows(width, height, depth, pixels, colour_type):
    """Unfiltered scanlines of one (sub)image; pixels is a list of rows."""
    per_byte = 8 // depth if depth < 8 else 1
    out = bytearray()
    for row in pixels:
        out.append(0)
        if depth < 8:
            for start in range(0, width, per_byte):
                byte = 0
                for i, v in enumerate(row[start:start + per_byte]):
                    byte |= v << (8 - depth * (i + 1))
                out.append(byte)
        else:
            channels = {3: 1, 0: 1, 2: 3}[colour_type]
            for v in row:
                out += bytes([v] * channels)
    return out


def png(width, height, depth=8, colours=4, colour_type=3, interlace=0, extra=b"", index=None):
    index = index or (lambda x, y: (x + 2 * y) % colours)
    grid = [[index(x, y) for x in range(width)] for y in range(height)]
    if interlace:
        raw = bytearray()
        for x0, y0, dx, dy in ADAM7:
            sub = [row[x0::dx] for row in grid[y0::dy]]
            if sub and sub[0]:
                raw += png_rows(len(sub[0]), len(sub), depth, sub, colour_type)
    else:
        raw = png_rows(width, height, depth, grid, colour_type)
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    body = png_chunk(b"IHDR", header)
    if colour_type == 3:
        body += png_chunk(b"PLTE", bytes((i * 40 + c * 90) % 256 for i in range(colours) for c in range(3)))
    body += extra + png_chunk(b"IDAT", zlib.compress(bytes(raw)))
    return b"\x89PNG\r\n\x1a\n" + body + png_chunk(b"IEND", b"")


def png_corpus(build_dir):
    t = "fuzz_png"
    for depth in (1, 2, 4, 8):
        colours = min(2 ** depth, 16)
        write(t, "depth-%d" % depth, png(7, 5, depth, colours))
        write(t, "depth-%d-interlaced" % depth, png(9, 10, depth, colours, interlace=1))
    write(t, "one-pixel", png(1, 1, 8, 1))
    write(t, "full-palette", png(16, 16, 8, 256, index=lambda x, y: y * 16 + x))
    write(t, "index-beyond-palette", png(4, 4, 8, 3, index=lambda x, y: x + y))
    write(t, "transparency", png(5, 3, 8, 4, extra=png_chunk(b"tRNS", b"\x00\x80")))
    write(t, "greyscale", png(4, 4, 8, colour_type=0, index=lambda x, y: x * 60))
    write(t, "truecolour", png(4, 4, 8, colour_type=2, index=lambda x, y: y * 60))
    no_palette = png(3, 3, 8, 4)
    start = no_palette.index(b"PLTE") - 4
    write(t, "no-palette", no_palette[:start] + no_palette[start + 12 + 12:])
    write(t, "truncated", png(20, 20, 8, 8)[:60])
    write(t, "signature-only", b"\x89PNG\r\n\x1a\n")
    write(t, "empty", b"")
    os.makedirs("/tmp/ninegrid-corpus-unpack", exist_ok=True)
    os.system("'%s/ninegrid-dat' unpack '%s/ninegrid.dat' /tmp/ninegrid-corpus-unpack >/dev/null"
              % (build_dir, build_dir))
    for name in ("background", "congrats"):
        with open("/tmp/ninegrid-corpus-unpack/%s.png" % name, "rb") as f:
            write(t, name, f.read())


def lev_corpus():
    t = "fuzz_lev"
    for level in ("easy", "medium", "hard", "expert"):
        lines = puzzles(level, 3)
        write(t, level + ".txt", "\n".join(lines).encode() + b"\n")
        write(t, level + ".lev", b"".join(record(p) for p in lines))
    line = puzzles("easy", 1)[0]
    solved = "534678912672195348198342567859761423426853791713924856961537284287419635345286179"
    write(t, "crlf", (line + "\r\n" + line.replace(".", "0") + "\r\n").encode())
    write(t, "no-final-newline", line.encode())
    write(t, "zeros", line.replace(".", "0").encode() + b"\n")
    write(t, "solved", solved.encode() + b"\n")
    write(t, "empty-grid", b"." * 81 + b"\n")
    write(t, "blank-top-row", ("." * 9 + solved[9:79] + "..").encode() + b"\n")
    write(t, "broken-row", ("55" + "." * 79).encode() + b"\n")
    write(t, "broken-box", ("5" + "." * 9 + "5" + "." * 70).encode() + b"\n")
    write(t, "unsolvable", ("12345678." + "." * 8 + "9" + "." * 63).encode() + b"\n")
    write(t, "80-characters", line[:80].encode() + b"\n")
    write(t, "bad-character", (line[:40] + "x" + line[41:]).encode() + b"\n")
    write(t, "blank-line", line.encode() + b"\n\n" + line.encode() + b"\n")
    write(t, "empty", b"")
    write(t, "nibbles-10-to-15", bytes((0xA + i % 6) << 4 | (0xF - i % 6) for i in range(41)))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    library_corpus()
    savegame_corpus()
    picture_corpus(sys.argv[1])
    png_corpus(sys.argv[1])
    lev_corpus()


if __name__ == "__main__":
    main()
