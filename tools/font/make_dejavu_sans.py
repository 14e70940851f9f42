#!/usr/bin/python3
"""Writes assets/dejavu_sans.ttf, the framework's built-in font.

A subset of DejaVu Sans (Debian package fonts-dejavu-core) with printable
ASCII, the Latin-1 supplement and the euro sign. The text rasteriser reads
kerning from the classic 'kern' table, so that table is kept and the
OpenType layout tables (GPOS, GSUB, GDEF) are dropped; hinting is dropped
too since glyphs are rasterised unhinted. Deterministic: rerunning it with
the same fontTools and source font rewrites the same bytes.

Needs fontTools from Debian (python3-fonttools); run with /usr/bin/python3.

Usage: tools/font/make_dejavu_sans.py [output path]
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
UNICODES = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + [0x20AC]


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "assets/dejavu_sans.ttf"
    options = subset.Options()
    options.legacy_kern = True
    options.hinting = False
    options.layout_features = []
    options.drop_tables += ["GPOS", "GSUB", "GDEF", "MATH", "FFTM"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    font = TTFont(SOURCE, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)
    font.save(output)


if __name__ == "__main__":
    main()
