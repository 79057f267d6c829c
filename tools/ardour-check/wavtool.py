#!/usr/bin/env python3
"""Small WAV helper for the Ardour check (standard library only).

  wavtool.py join OUT.wav IN1.wav [IN2.wav ...]   interleave mono files into one float WAV
  wavtool.py compare REFERENCE.wav LATENCY ARDOUR.wav OFFSET TOLERANCE CHANNELS
      REFERENCE is our render of a take, LATENCY samples late; ARDOUR is Ardour's latency-compensated
      export of that take placed at frame OFFSET, silent before it but for the linear-phase filter's
      pre-ringing (LATENCY frames). Passes when every compared sample
      differs by at most TOLERANCE times the reference's peak. CHANNELS maps export channels to reference
      channels, e.g. "0" or "0,1"; unlisted export channels must be silent.
"""
import struct
import sys
from array import array


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"wavtool: '{path}' is not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            tag, chans, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if tag == 0xFFFE:
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, chans, rate, bits)
        elif cid == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise SystemExit(f"wavtool: '{path}' has no format or no data")
    tag, chans, rate, bits = fmt
    if tag == 3 and bits == 32:
        values = array("f")
        values.frombytes(samples[:len(samples) // 4 * 4])
    elif tag == 1 and bits in (16, 24, 32):
        width = bits // 8
        scale = float(1 << (bits - 1))
        values = array("f", (int.from_bytes(samples[i:i + width], "little", signed=True) / scale
                             for i in range(0, len(samples) - width + 1, width)))
    else:
        raise SystemExit(f"wavtool: '{path}' has an unsupported sample format ({tag}, {bits} bits)")
    if sys.byteorder != "little" and tag == 3:
        values.byteswap()
    return chans, rate, [values[c::chans] for c in range(chans)]


def write_wav(path, rate, channels):
    frames = len(channels[0])
    inter = array("f", bytes(4 * frames * len(channels)))
    for c, ch in enumerate(channels):
        inter[c::len(channels)] = ch
    if sys.byteorder != "little":
        inter.byteswap()
    body = inter.tobytes()
    chans = len(channels)
    fmt = struct.pack("<HHIIHH", 3, chans, rate, rate * 4 * chans, 4 * chans, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(body)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(body)) + body)


def join(out, inputs):
    channels, rate = [], None
    for path in inputs:
        chans, r, data = read_wav(path)
        if rate not in (None, r):
            raise SystemExit("wavtool: the inputs differ in sample rate")
        rate = r
        channels.extend(data)
    frames = min(len(c) for c in channels)
    write_wav(out, rate, [c[:frames] for c in channels])


def compare(reference, latency, exported, offset, tolerance, mapping):
    rchans, rrate, ref = read_wav(reference)
    echans, erate, exp = read_wav(exported)
    if rrate != erate:
        print(f"FAIL rates differ: {rrate} / {erate}")
        return 1
    mapping = [int(c) for c in mapping.split(",")]
    peak = max(max(abs(v) for v in ch) for ch in ref) or 1.0
    # The reference's first frame is the export's frame offset - latency.
    start = offset - latency
    if start < 0:
        print("FAIL the take starts before the plug-in's latency")
        return 1
    frames = min(len(ref[0]), len(exp[0]) - start)
    if frames < rrate // 4:
        print(f"FAIL only {frames} frames to compare")
        return 1
    worst, where = 0.0, (0, 0)
    for e in range(echans):
        for i in range(start):
            if abs(exp[e][i]) > worst:
                worst, where = abs(exp[e][i]), (e, i)
        got = exp[e][start:]
        if e < len(mapping):
            want = ref[mapping[e]]
            for i in range(frames):
                d = abs(got[i] - want[i])
                if d > worst:
                    worst, where = d, (e, start + i)
        else:
            for i in range(frames):
                if abs(got[i]) > worst:
                    worst, where = abs(got[i]), (e, start + i)
    # Where they differ, say which shift would have matched: a wrong latency report shows up here.
    best = None
    if worst / peak > tolerance:
        for shift in sorted(range(-2 * latency - 512, 2 * latency + 513), key=abs):
            lo = max(0, -shift, -start - shift)
            hi = min(frames, len(ref[mapping[0]]) - shift, len(exp[0]) - start - shift)
            step = max(1, (hi - lo) // 4000)
            err = max(abs(exp[0][start + shift + i] - ref[mapping[0]][i]) for i in range(lo, hi, step))
            if err / peak <= tolerance:
                best = shift
                break
    verdict = "ok" if worst / peak <= tolerance else "FAIL"
    print(f"{verdict} {exported}: {frames} frames x {echans} channels, peak {peak:.4f}, largest difference "
          f"{worst:.3g} ({worst / peak:.3g} of peak) at channel {where[0]} frame {where[1]}"
          + ("" if best is None else f"; it matches when shifted by {best} more samples"))
    return 0 if verdict == "ok" else 1


def main(argv):
    if len(argv) >= 4 and argv[1] == "join":
        join(argv[2], argv[3:])
        return 0
    if len(argv) == 8 and argv[1] == "compare":
        return compare(argv[2], int(argv[3]), argv[4], int(argv[5]), float(argv[6]), argv[7])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
