#!/usr/bin/env python3
"""Draws the program's icons and the tool bar strips from the pixel art below and writes them as
16-colour .ico and .bmp files into res/. Run from anywhere: python3 res/tools/make_images.py

Every picture is a grid of characters, one per pixel, in the palette below. '.' is the
background: transparent in icons, light grey in the tool bar strip (the tool bar maps that grey
to the button face colour, so the images sit on any face colour).

Each picture is made at every display scaling the program picks images for (SCALES): one tool bar
strip per scaling, and every icon holds each of its sizes. The program takes the set made for
its display and never stretches an image itself. A new tool bar button is one more entry in
TOOLBAR."""

import os
import struct
import sys

# The 16 colours of the standard palette, in palette order (R, G, B).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Pixel letters: K black, m maroon, g green, o olive, n navy, p purple, t teal, s silver,
# G grey, r red, l lime, y yellow, b blue, f fuchsia, c cyan, w white; '.' background.
INDEX = {c: i for i, c in enumerate("Kmgontps" "Grlybfcw")}
BACKGROUND = 7  # silver

# ---- Small pieces the pictures are built from ------------------------------------------------

# A 3 x 5 pixel font for the letters on buttons and icons.
FONT = {
    "A": [".K.", "K.K", "KKK", "K.K", "K.K"],
    "B": ["KK.", "K.K", "KK.", "K.K", "KK."],
    "D": ["KK.", "K.K", "K.K", "K.K", "KK."],
    "E": ["KKK", "K..", "KK.", "K..", "KKK"],
    "G": [".KK", "K..", "K.K", "K.K", ".KK"],
    "L": ["K..", "K..", "K..", "K..", "KKK"],
    "N": ["K.K", "KKK", "KKK", "KKK", "K.K"],
    "O": ["KKK", "K.K", "K.K", "K.K", "KKK"],
    "P": ["KK.", "K.K", "KK.", "K..", "K.."],
    "R": ["KK.", "K.K", "KK.", "K.K", "K.K"],
    "S": [".KK", "K..", ".K.", "..K", "KK."],
    "U": ["K.K", "K.K", "K.K", "K.K", "KKK"],
    "/": ["..K", "..K", ".K.", "K..", "K.."],
}


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[None] * width for _ in range(height)]  # None = background

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height and colour != ".":
            self.px[y][x] = INDEX[colour]

    def sprite(self, x, y, rows, recolour=None):
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if recolour and c in recolour:
                    c = recolour[c]
                self.put(x + dx, y + dy, c)

    def text(self, x, y, word, colour="K"):
        for ch in word:
            self.sprite(x, y, FONT[ch], {"K": colour})
            x += 4

    def rows(self):
        return self.px


def text_width(word):
    return len(word) * 4 - 1


def grid(rows):
    """A canvas from a complete pixel grid."""
    c = Canvas(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        assert len(row) == c.width, (y, row)
        for x, ch in enumerate(row):
            c.put(x, y, ch)
    return c


FLOPPY = [  # 10 x 9, navy with a white label and the metal shutter below
    "nnnnnnnnnn",
    "nwwwwwwwwn",
    "nwGGGGGGwn",
    "nwwwwwwwwn",
    "nnnnnnnnnn",
    "nnnwwwwnnn",
    "nnnwKwwnnn",
    "nnnwKwwnnn",
    ".nnnnnnnnn",
]

SMILE = [  # 9 x 9 yellow face
    "..KKKKK..",
    ".KyyyyyK.",
    "KyyKyKyyK",
    "KyyKyKyyK",
    "KyyyyyyyK",
    "KyKyyyKyK",
    "KyyKKKyyK",
    ".KyyyyyK.",
    "..KKKKK..",
]

SMALL_SMILE = [  # 7 x 7 yellow face for the combined user marks
    ".KKKKK.",
    "KyyyyyK",
    "KyKyKyK",
    "KyyyyyK",
    "KKyyyKK",
    "KyKKKyK",
    ".KKKKK.",
]

BINOCULARS = [  # 11 x 8 black binoculars
    ".KKK...KKK.",
    ".KKK...KKK.",
    "KKKKKKKKKKK",
    "KKKKKGKKKKK",
    "KKKK...KKKK",
    "KGGK...KGGK",
    "KKKK...KKKK",
    ".KK.....KK.",
]

SMALL_BINOCULARS = [  # 7 x 5 black binoculars for the combined user marks
    "KK...KK",
    "KKKKKKK",
    "KKK.KKK",
    "KcK.KcK",
    "KKK.KKK",
]

# The scalings images are made for, in percent of 96 DPI, and the tool bar strip of each.
SCALES = [(100, "toolbar.bmp"), (150, "toolbar_150.bmp"), (200, "toolbar_200.bmp")]
BUTTON_WIDTH, BUTTON_HEIGHT = 16, 15  # at 100 %, as the tool bar resource says


def at_percent(length, percent):
    """A length at a scaling, rounded half up as the program rounds it."""
    return (length * percent + 50) // 100


def scaled(canvas, width, height):
    """The picture drawn on a grid of width x height: each pixel of the art becomes a block of
    whole pixels, so edges stay sharp and no colour is mixed."""
    c = Canvas(width, height)
    for y in range(height):
        for x in range(width):
            c.px[y][x] = canvas.px[y * canvas.height // height][x * canvas.width // width]
    return c


# ---- The tool bar images, 16 x 15 each at 100 %, in button order -------------------------------


def floppy_over(word):
    c = Canvas(16, 15)
    c.sprite(3, 0, FLOPPY)
    c.text((16 - text_width(word)) // 2, 10, word)
    return c


UNDO = grid([
    "................",
    "................",
    "....n...........",
    "...nn...........",
    "..nnnnnnnnnn....",
    ".nnnnnnnnnnnnn..",
    "..nnn......nnnn.",
    "...nn.......nnn.",
    "....n........nnn",
    ".............nnn",
    ".............nnn",
    "............nnn.",
    "..........nnnn..",
    ".......nnnnnn...",
    "................",
])

SCISSORS = grid([
    "....K.....K.....",
    "....K.....K.....",
    "....KK...KK.....",
    ".....K...K......",
    ".....KK.KK......",
    "......K.K.......",
    "......KKK.......",
    ".......G........",
    "......KKK.......",
    ".....rr.rr......",
    "...rrrr.rrrr....",
    "..r..r...r..r...",
    "..r..r...r..r...",
    "..r..r...r..r...",
    "...rr.....rr....",
])

COPY = grid([
    "KKKKKK..........",
    "KwwwwKK.........",
    "KwKKwKwK........",
    "KwwwwKKKK.......",
    "KwKKKKKKKK......",
    "KwwwwKwwwKK.....",
    "KwKKKKwKwKwK....",
    "KwwwwKwwwKKKK...",
    "KwKKKKwKKKKwK...",
    "KwwwwKwwwwwwK...",
    "KKKKKKwKKKKwK...",
    ".....KwwwwwwK...",
    ".....KwKKKKwK...",
    ".....KwwwwwwK...",
    ".....KKKKKKKK...",
])

PASTE = grid([
    ".....KKKK.......",
    ".KKKKGssGKKKK...",
    "KooooKKKKooooK..",
    "KooooooooooooK..",
    "KooooooooooooK..",
    "KooooooKKKKKK...",
    "KooooooKwwwwKK..",
    "KooooooKwKKwKwK.",
    "KooooooKwwwwKKKK",
    "KooooooKwKKKKKwK",
    "KooooooKwwwwwwwK",
    "KooooooKwKKKKKwK",
    ".KKKKKKKwwwwwwwK",
    ".......KKKKKKKKK",
    "................",
])

BACK_SCROLL = grid([
    "KKKKKKKKKKKKKKKK",
    "KnnnnnnnnnnnnnnK",
    "KKKKKKKKKKKKKKKK",
    "KwwwwwwwwwwwwwwK",
    "KwwwwwwKKwwwwwwK",
    "KwwwwwKKKKwwwwwK",
    "KwwwwKKKKKKwwwwK",
    "KwwwwwwwwwwwwwwK",
    "KwwwwwwwwwwwwwwK",
    "KwwwwwwwwwwwwwwK",
    "KwwwwKKKKKKwwwwK",
    "KwwwwwKKKKwwwwwK",
    "KwwwwwwKKwwwwwwK",
    "KwwwwwwwwwwwwwwK",
    "KKKKKKKKKKKKKKKK",
])

BIG_H = grid([
    "................",
    "...KKK....KKK...",
    "...KKK....KKK...",
    "...KKK....KKK...",
    "...KKK....KKK...",
    "...KKK....KKK...",
    "...KKKKKKKKKK...",
    "...KKKKKKKKKK...",
    "...KKK....KKK...",
    "...KKK....KKK...",
    "...KKK....KKK...",
    "...KKK....KKK...",
    "...KKK....KKK...",
    "................",
    "................",
])

USR = grid([
    "................",
    "................",
    "................",
    "................",
    "KK.KK.KKKK.KKKK.",
    "KK.KK.KK...KK.KK",
    "KK.KK.KK...KK.KK",
    "KK.KK.KKKK.KKKK.",
    "KK.KK...KK.KK.KK",
    "KK.KK...KK.KK.KK",
    "KKKKK.KKKK.KK.KK",
    "................",
    "................",
    "................",
    "................",
])


MAGNIFIER = grid([
    "................",
    "....KKKK........",
    "..KKwwwwKK......",
    ".KwwccwwwwK.....",
    ".KwcwwwwwwK.....",
    "KwwcwwwwwwwK....",
    "KwwwwwwwwwwK....",
    "KwwwwwwwwwwK....",
    "KwwwwwwwwwwK....",
    ".KwwwwwwwwK.....",
    ".KwwwwwwwwKK....",
    "..KKwwwwKKKKK...",
    "....KKKK..KKKK..",
    "...........KKKK.",
    "............KK..",
])


def word_over_face(word):
    c = Canvas(16, 15)
    c.text((16 - text_width(word)) // 2, 0, word)
    c.sprite(3, 6, SMILE)
    return c


QUESTION = grid([
    "................",
    ".....nnnnnn.....",
    "....nnnnnnnn....",
    "...nnn....nnn...",
    "...nnn....nnn...",
    "..........nnn...",
    ".........nnn....",
    "........nnn.....",
    ".......nnn......",
    ".......nnn......",
    ".......nnn......",
    "................",
    ".......nnn......",
    ".......nnn......",
    "................",
])

CONTEXT_HELP = grid([
    "K...............",
    "KK..............",
    "KwK.............",
    "KwwK......nnnn..",
    "KwwwK....nn..nn.",
    "KwwwwK...nn..nn.",
    "KwwwwwK......nn.",
    "KwwwwwwK....nn..",
    "KwwwwKKKK..nn...",
    "KwwKwwK....nn...",
    "KwK.KwwK........",
    "KK..KwwK...nn...",
    "K....KwwK..nn...",
    ".....KwwK.......",
    "......KK........",
])

TOOLBAR = [
    floppy_over("LOG"),    # 40000 log on/off
    floppy_over("UPL"),    # 40010 upload
    UNDO,                  # 57643 undo
    SCISSORS,              # 57635 cut
    COPY,                  # 57634 copy
    PASTE,                 # 57637 paste
    BACK_SCROLL,           # 40200 back-scroll pane
    MAGNIFIER,             # 40130 find in the chat
    BIG_H,                 # 40210 handle list
    USR,                   # 40211 user list
    word_over_face("PAGE"),  # 40212 PAGE list
    word_over_face("SEND"),  # 40213 SEND list
    QUESTION,              # 57664 about
    CONTEXT_HELP,          # 57669 context help
]

# ---- The application icon: two chat balloons ------------------------------------------------------

APP_32 = grid([
    "................................",
    "................................",
    "..KKKKKKKKKKKKKKKKKKKK..........",
    ".KwwwwwwwwwwwwwwwwwwwwK.........",
    "KwwwwwwwwwwwwwwwwwwwwwwK........",
    "KwwwnnnnnnnnnnnnnnnnwwwK........",
    "KwwwwwwwwwwwwwwwwwwwwwwK........",
    "KwwwnnnnnnnnnnnnwwwwwwwK........",
    "KwwwwwwwwwwwwwwwwwwwwwwK........",
    "KwwwnnnnnnnnnnnnnnnnwwwK........",
    "KwwwwwwwwwwwwwwwwwwwwwwK........",
    "KwwwnnnnnnnnwwwwwwwwwwwK........",
    ".KwwwwwwwwwwwwwwwwwwwwK.........",
    "..KKKKwwwKKKKKKKKKKKKK..........",
    "......KwwK......................",
    ".......KwK..KKKKKKKKKKKKKKKKKK..",
    "........KK.KyyyyyyyyyyyyyyyyyyK.",
    ".........KKyyyyyyyyyyyyyyyyyyyyK",
    "..........KyyymmmmmmmmmmmmmyyyyK",
    "..........KyyyyyyyyyyyyyyyyyyyyK",
    "..........KyyymmmmmmmmmmyyyyyyyK",
    "..........KyyyyyyyyyyyyyyyyyyyyK",
    "..........KyyymmmmmmmmmmmmmmyyyK",
    "..........KyyyyyyyyyyyyyyyyyyyyK",
    "...........KyyyyyyyyyyyyyyyyyyK.",
    "............KKKKKKKKKKKKyyyKKK..",
    "......................KyyK......",
    "......................KyK.......",
    "......................KK........",
    "................................",
    "................................",
    "................................",
])

APP_16 = grid([
    "................",
    ".KKKKKKKKKK.....",
    "KwwwwwwwwwwK....",
    "KwnnnnnnnwwK....",
    "KwwwwwwwwwwK....",
    "KwnnnnnwwwwK....",
    ".KKwwKKKKKK.....",
    "...KwK..........",
    "....KK.KKKKKKKK.",
    "......KyyyyyyyyK",
    "......KymmmmmyyK",
    "......KyyyyyyyyK",
    "......KymmmyyyyK",
    ".......KKKKKyyK.",
    "............KyK.",
    ".............KK.",
])

# ---- The user list marks, 16 x 16 --------------------------------------------------------------


def word_over_face_mark(word):
    c = Canvas(16, 16)
    c.text((16 - text_width(word)) // 2, 0, word, "n")
    c.sprite(3, 7, SMILE)
    return c


def face_with_binoculars(letters):
    # The partner letters at the top left, the binoculars at the top right, the face below.
    c = Canvas(16, 16)
    c.text(0, 0, letters, "n")
    c.sprite(9, 0, SMALL_BINOCULARS)
    c.sprite(3, 7, SMILE)
    return c


def binoculars_only():
    c = Canvas(16, 16)
    c.sprite(2, 4, BINOCULARS)
    return c


MARKS = [
    ("registered", binoculars_only()),              # 600
    ("page", word_over_face_mark("PAGE")),          # 601
    ("registered_page", face_with_binoculars("P")),  # 602
    ("send", word_over_face_mark("SEND")),          # 603
    ("registered_send", face_with_binoculars("S")),  # 604
    ("page_send", word_over_face_mark("P/S")),      # 605
    ("all", face_with_binoculars("PS")),            # 606
]

# ---- File writers ------------------------------------------------------------------------------


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def pack4(rows, width, background):
    """Bottom-up 4-bit rows, each padded to 4 bytes."""
    out = bytearray()
    stride = ((width * 4 + 31) // 32) * 4
    for row in reversed(rows):
        line = bytearray(stride)
        for x in range(width):
            v = background if row[x] is None else row[x]
            if x % 2 == 0:
                line[x // 2] |= v << 4
            else:
                line[x // 2] |= v
        out += line
    return bytes(out)


def pack_mask(rows, width):
    """Bottom-up 1-bit AND mask: 1 where the background shows through."""
    out = bytearray()
    stride = ((width + 31) // 32) * 4
    for row in reversed(rows):
        line = bytearray(stride)
        for x in range(width):
            if row[x] is None:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def bitmap_info(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 16)


def write_bmp(path, rows, width, height):
    bits = pack4(rows, width, BACKGROUND)
    header_size = 14 + 40 + 64
    data = bitmap_info(width, height, len(bits)) + palette_bytes() + bits
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", header_size + len(bits), 0, 0, header_size))
        f.write(data)


def write_ico(path, canvases):
    images = []
    for c in canvases:
        xor = pack4(c.rows(), c.width, 0)  # transparent pixels are black under the mask
        mask = pack_mask(c.rows(), c.width)
        images.append(bitmap_info(c.width, c.height * 2, len(xor) + len(mask)) + palette_bytes()
                      + xor + mask)
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for c, img in zip(canvases, images):
        out += struct.pack("<BBBBHHII", c.width, c.height, 16, 0, 1, 4, len(img), offset)
        offset += len(img)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def toolbar_strip(percent):
    width, height = at_percent(BUTTON_WIDTH, percent), at_percent(BUTTON_HEIGHT, percent)
    strip = Canvas(width * len(TOOLBAR), height)
    for i, button in enumerate(TOOLBAR):
        assert (button.width, button.height) == (BUTTON_WIDTH, BUTTON_HEIGHT)
        picture = scaled(button, width, height)
        for y in range(height):
            for x in range(width):
                strip.px[y][width * i + x] = picture.px[y][x]
    return strip


def icon_sizes(canvas):
    """An icon's pictures at every scaling, the drawn size first."""
    return [scaled(canvas, at_percent(canvas.width, p), at_percent(canvas.height, p))
            for p, _ in SCALES]


def main():
    res = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for percent, name in SCALES:
        strip = toolbar_strip(percent)
        write_bmp(os.path.join(res, name), strip.rows(), strip.width, strip.height)
    # The window's icons: 16 and 32 as drawn, 24 and 48 for 150 %; 32 serves 200 % small too.
    write_ico(os.path.join(res, "Tarvo95.ico"),
              [APP_32, APP_16, scaled(APP_16, 24, 24), scaled(APP_32, 48, 48)])
    for name, mark in MARKS:
        write_ico(os.path.join(res, "mark_%s.ico" % name), icon_sizes(mark))
    return 0


if __name__ == "__main__":
    sys.exit(main())
