"""The Pillow twin of scene.ol: the same 200 frames of an 800 x 600 scene with
the nearest Pillow operations, text in DejaVu Sans at 18 pixels (font 0) and
Pillow's built-in bitmap font (standing for fonts 1 to 3)."""
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = sys.argv[1] if len(sys.argv) > 1 else "third_party/fonts/DejaVuSans.ttf"


def main():
    im = Image.new("RGBA", (800, 600))
    draw = ImageDraw.Draw(im, "RGBA")
    sans = ImageFont.truetype(FONT, 18)
    bitmap = ImageFont.load_default()
    bg = (245, 245, 240, 255)
    red = (220, 38, 38, 255)
    blue = (37, 99, 235, 255)
    green = (22, 163, 74, 200)
    ink = (17, 24, 39, 255)
    shade = (0, 0, 0, 120)
    top, bottom = (14, 165, 233), (236, 72, 153)
    text = "The quick brown fox jumps over the lazy dog 0123456789"
    frame = 0
    while frame < 200:
        draw.rectangle((0, 0, 799, 599), fill=bg)
        row = 0
        while row < 80:
            t = row / 80
            c = tuple(round(t * b + (1 - t) * a) for a, b in zip(top, bottom)) + (255,)
            draw.line((0, row, 799, row), fill=c)
            row = row + 1
        i = 0
        while i < 20:
            x = (i * 37 + frame) % 760
            y = 100 + (i * 53) % 380
            draw.rectangle((x, y, x + 29, y + 19), fill=red)
            draw.ellipse((x + 7, y + 32, x + 23, y + 48), fill=blue)
            draw.ellipse((x + 30, y + 10, x + 50, y + 30), fill=green)
            draw.line((x, y, x + 60, y + 45), fill=ink)
            i = i + 1
        i = 0
        while i < 10:
            x = 40 + i * 75
            draw.line((x, 300, x + 50, 380), fill=blue, width=3)
            draw.line((x, 400, x + 40, 420), fill=green, width=11, joint="curve")
            for grow, alpha in ((8, 48), (5, 32), (3, 27)):
                draw.rounded_rectangle((x - grow // 2, 453 - grow // 2, x + 59 + grow - grow // 2,
                                        492 + grow - grow // 2), radius=8 + grow // 2, fill=shade[:3] + (alpha,))
            draw.rounded_rectangle((x, 450, x + 59, 489), radius=8, fill=(255, 255, 255, 255))
            draw.rounded_rectangle((x, 450, x + 59, 489), radius=8, outline=blue, width=2)
            i = i + 1
        draw.text((10, 510), text, font=sans, fill=ink)
        draw.text((10, 540), text, font=bitmap, fill=ink)
        draw.text((10, 555), text, font=bitmap, fill=ink)
        draw.text((10, 570), text, font=bitmap, fill=ink)
        frame = frame + 1
    print("frames", frame, "size", im.width, im.height)


main()
