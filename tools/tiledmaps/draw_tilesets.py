#!/usr/bin/python3
"""Draws the tile-set images of the test maps that tools/tiledmaps/export
hands to the Tiled map editor.

ground.png: 128 x 128, eight columns and rows of 16 x 16 tiles (64 frames).
Tile n fills with sand of its own shade, so a test reading a drawn pixel
can tell which frame landed there; tile 63 is dark rock, the maps' solid
tile. props.png: 32 x 16, two 16 x 16 frames, a crate and a cactus. Every
tile keeps a one-pixel darker rim and a flat inside, so the centre of a
drawn tile is its colour exactly. Deterministic: rerunning it rewrites the
same bytes.

Needs Pillow from Debian (python3-pil); run with /usr/bin/python3.

Usage: tools/tiledmaps/draw_tilesets.py [output folder]
"""
import os
import sys

from PIL import Image, ImageDraw

TILE = 16
ROCK = (70, 60, 55)
CRATE = (150, 90, 40)
CACTUS = (40, 140, 60)


def ground_colour(index):
    if index == 63:
        return ROCK
    column, row = index % 8, index // 8
    return (160 + 8 * column, 120 + 8 * row, 60 + 4 * (column + row))


def draw_tile(draw, column, row, colour):
    left, top = column * TILE, row * TILE
    rim = tuple(channel // 2 for channel in colour)
    draw.rectangle([left, top, left + TILE - 1, top + TILE - 1], fill=rim)
    draw.rectangle([left + 1, top + 1, left + TILE - 2, top + TILE - 2], fill=colour)


def draw_set(path, columns, rows, colours):
    image = Image.new("RGBA", (columns * TILE, rows * TILE))
    draw = ImageDraw.Draw(image)
    for index, colour in enumerate(colours):
        draw_tile(draw, index % columns, index // columns, colour + (255,))
    image.save(path, optimize=False)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/data/tiled_maps"
    draw_set(os.path.join(folder, "ground.png"), 8, 8, [ground_colour(index) for index in range(64)])
    draw_set(os.path.join(folder, "props.png"), 2, 1, [CRATE, CACTUS])


if __name__ == "__main__":
    main()
