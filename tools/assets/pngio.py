"""Minimal PNG writer and reader (8-bit RGBA only) on the standard library."""
import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _bytewise_sub(x, y, n, h, m):
    """Per-byte (x - y) mod 256 over n-byte big-endian integers, without borrows between bytes."""
    return (((x | h) - (y & (m ^ h))) ^ ((x ^ (m ^ y)) & h)).to_bytes(n, "big")


def encode(width, height, rgba):
    """rgba: bytes-like of width*height*4 straight-alpha bytes, top row first."""
    stride = width * 4
    h = int.from_bytes(b"\x80" * stride, "big")
    m = (1 << (8 * stride)) - 1
    raw = bytearray()
    prev = 0
    for y in range(height):
        row = bytes(rgba[y * stride:(y + 1) * stride])
        x = int.from_bytes(row, "big")
        # Per row, keep whichever of "none", "sub" and "up" leaves the most zero bytes.
        cands = ((0, row), (1, _bytewise_sub(x, x >> 32, stride, h, m)), (2, _bytewise_sub(x, prev, stride, h, m)))
        best = max(cands, key=lambda c: c[1].count(0))
        raw.append(best[0])
        raw += best[1]
        prev = x
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (_SIGNATURE + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            _chunk(b"IEND", b""))


def write(path, width, height, rgba):
    with open(path, "wb") as f:
        f.write(encode(width, height, rgba))


def read(path):
    """Returns (width, height, bytearray rgba). Handles the RGBA/RGB 8-bit files this tool writes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != _SIGNATURE:
        raise ValueError(path + ": not a PNG")
    pos, idat = 8, bytearray()
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(path + ": only 8-bit RGB/RGBA is read")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif ftype == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 0xFF
        for x in range(width):
            o = (y * width + x) * 4
            out[o:o + channels] = line[x * channels:(x + 1) * channels]
            if channels == 3:
                out[o + 3] = 255
        prev = line
    return width, height, out
