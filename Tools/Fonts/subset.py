"""Cuts a font down to the characters the game needs, in a form whose kerning stb_truetype can read.

Usage: subset.py SOURCE.ttf TARGET.ttf CODE-POINT-RANGES
"""
import sys

from fontTools import subset

EXTENSION_LOOKUP = 9


def unwrap_extension_lookups(font):
    """Large fonts wrap their kerning in extension lookups, which stb_truetype skips. A subset needs no wrapping."""
    for lookup in font["GPOS"].table.LookupList.Lookup:
        if lookup.LookupType == EXTENSION_LOOKUP:
            lookup.LookupType = lookup.SubTable[0].ExtensionLookupType
            lookup.SubTable = [wrapper.ExtSubTable for wrapper in lookup.SubTable]


def main(source, target, ranges):
    options = subset.Options(layout_features=["kern"], hinting=False, notdef_outline=True)
    options.drop_tables += ["FFTM", "GSUB", "MATH"]
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(ranges))
    subsetter.subset(font)
    unwrap_extension_lookups(font)
    subset.save_font(font, target, options)


if __name__ == "__main__":
    main(*sys.argv[1:])
