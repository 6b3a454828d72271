"""PNG files for the generators: 8-bit RGB or RGBA pixels, no interlace, every row unfiltered,
deflated at the highest level (so a generator run again writes the same bytes)."""
import struct
import zlib


def encode(width, height, rows, channels):
    """PNG bytes of `rows`, each a bytes object of `width` pixels of `channels` (3: RGB, 4: RGBA), row 0 at the top."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
