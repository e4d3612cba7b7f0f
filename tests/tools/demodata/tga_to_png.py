#!/usr/bin/env python3
"""tga_to_png.py IN.tga OUT.png: an uncompressed 16-bit TGA (5-5-5, as the game's screenshots are
written) as an RGB PNG, so that the kept screenshots open anywhere."""
import struct
import sys
import zlib


def main(src, dst):
    d = open(src, 'rb').read()
    if len(d) < 18:
        sys.exit(f'{src}: no TGA head')
    id_length, image_type = d[0], d[2]
    width, height, bits, descriptor = struct.unpack('<HHBB', d[12:18])
    if image_type != 2 or bits != 16:
        sys.exit(f'{src}: not an uncompressed 16-bit TGA')
    first = 18 + id_length
    if len(d) < first + width * height * 2:
        sys.exit(f'{src}: shorter than its pixels')
    rows = []
    for y in range(height):
        at = first + (y if descriptor & 0x20 else height - 1 - y) * width * 2
        row = bytearray([0])
        for x in range(width):
            v = d[at + 2 * x] | d[at + 2 * x + 1] << 8
            row += bytes(((v >> 10 & 31) * 255 // 31, (v >> 5 & 31) * 255 // 31, (v & 31) * 255 // 31))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    head = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    with open(dst, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) +
                  chunk(b'IEND', b''))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
