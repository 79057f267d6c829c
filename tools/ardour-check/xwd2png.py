#!/usr/bin/env python3
"""xwd2png.py IN.xwd OUT.png [X Y W H]: a TrueColor X window dump (xwd) as an RGB PNG, optionally cropped.
xwd2png.py --colours IN.xwd X Y W H: prints how many distinct colours that rectangle has."""
import struct
import sys
import zlib


def main(argv):
    colours = len(argv) == 7 and argv[1] == "--colours"
    if colours:
        argv = [argv[0], argv[2], ""] + argv[3:]
    if len(argv) not in (3, 7):
        sys.stderr.write(__doc__)
        return 2
    data = open(argv[1], "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
    byte_order, bpp, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    if bpp != 32 or depth < 24:
        sys.stderr.write(f"xwd2png: only 24/32-bit dumps are read (depth {depth}, {bpp} bits per pixel)\n")
        return 1
    pixels = header_size + ncolors * 12
    x0, y0, w, h = 0, 0, width, height
    if len(argv) == 7:
        x0, y0, w, h = (int(v) for v in argv[3:7])
        w, h = max(0, min(w, width - x0)), max(0, min(h, height - y0))

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(y0, y0 + h):
        line = data[pixels + y * bytes_per_line + 4 * x0: pixels + y * bytes_per_line + 4 * (x0 + w)]
        row = bytearray(b"\0")
        for (p,) in struct.iter_unpack(order + "I", line):
            row += bytes(((p & red_mask) >> rs, (p & green_mask) >> gs, (p & blue_mask) >> bs))
        rows.append(bytes(row))
    if colours:
        print(len({r[i:i + 3] for r in rows for i in range(1, len(r), 3)}))
        return 0

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    open(argv[2], "wb").write(png)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
