#!/usr/bin/python3
"""Renders the screen-text fixtures of the offline recognition tests.

Each fixture is two or three short lines of English text in one font and pixel size,
dark on light or light on dark, anti-aliased as a screen shows it, saved as a
24-bit BMP beside a manifest (fixtures.txt) that holds the expected lines.
Run once by hand with Debian's python3-pil and fonts-dejavu / fonts-wqy-microhei;
the results are committed.

    tools/screen_text/render_fixtures.py tests/data/screen_text
"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONTS = {
    "sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "serif": "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "mono": "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "hei": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
}
SIZES = [11, 13, 16]
THEMES = {
    "light": ((255, 255, 255), (32, 32, 32)),
    "dark": ((30, 30, 30), (220, 220, 220)),
}
# Two lines per font, with letters that are easily confused (l, I, 1, O, 0,
# rn, m, cl, d) and the punctuation of everyday screen text.
TEXTS = {
    "sans": ["Open the file menu and choose Save As.", "Error 404: page not found at line 17."],
    "serif": ["The quick brown fox jumps over the lazy dog.", "Illegal value in column 10, row 31."],
    "mono": ["Modern windows load slowly, clearly.", "Total: 2048 items (97% done)"],
    "hei": ["Please enter your name and password.", "Click Next to continue the setup."],
}
MARGIN = 4
# The benchmarks' selection of three 13-pixel lines.
THREE_LINES = ("sans", 13, "light", [
    "Recognition runs on this machine alone,",
    "with no account and no network at all.",
    "Select a few lines and press the button.",
])


def render(font_path, size, lines, background, foreground):
    font = ImageFont.truetype(font_path, size)
    ascent, descent = font.getmetrics()
    line_height = ascent + descent + max(2, size // 4)
    width = max(int(font.getlength(line)) for line in lines) + 2 * MARGIN
    height = line_height * len(lines) + 2 * MARGIN
    image = Image.new("RGB", (width, height), background)
    draw = ImageDraw.Draw(image)
    for i, line in enumerate(lines):
        draw.text((MARGIN, MARGIN + i * line_height), line, font=font, fill=foreground)
    return image


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    manifest = []
    for name, path in FONTS.items():
        for size in SIZES:
            for theme, (background, foreground) in THEMES.items():
                file = f"{name}-{size}-{theme}.bmp"
                render(path, size, TEXTS[name], background, foreground).save(out / file, "BMP")
                manifest.append("|".join([file, str(size), theme] + TEXTS[name]))
    name, size, theme, lines = THREE_LINES
    render(FONTS[name], size, lines, *THEMES[theme]).save(out / "three-lines-13.bmp", "BMP")
    manifest.append("|".join(["three-lines-13.bmp", str(size), theme] + lines))
    (out / "fixtures.txt").write_text(
        "# file|pixel size|theme|line|line...\n" + "\n".join(manifest) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
