#!/usr/bin/env python3
"""Draws the popups' own pictures as small SVG files and writes presetpictures.qrc.

The pen-type pictures are 23 x 23: their width enters the preview painter's geometry. Each
picture is listed under an alias ending in ".png", so it is found with and without the suffix.
Run from this folder after changing a picture; the output is kept in the repository.
"""
from pathlib import Path

HERE = Path(__file__).resolve().parent
INK = "#2b4a6f"


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">' + body + '</svg>\n')


def pen_tile(body):
    return svg(23, 23, '<rect x="0.5" y="0.5" width="22" height="22" rx="4" fill="#f4f6f9" stroke="#9aa8ba"/>'
               + body)


def nib(colour):
    return (f'<path d="M5 17 L15 5 L18 8 L8 20 Z" fill="{colour}" stroke="{INK}" stroke-width="0.8"/>'
            f'<path d="M5 17 L8 20 L4 21 Z" fill="{INK}"/>')


PENS = {
    "normalPen": pen_tile(nib("#1f5fbf")),
    "transPen": pen_tile('<path d="M3 19 Q11 14 20 18" fill="none" stroke="#f2e14c" stroke-width="5" '
                         'stroke-opacity="0.7"/>' + nib("#f2c94c")),
    "brushPen": pen_tile('<path d="M4 20 Q7 15 11 14 Q14 16 12 19 Q9 21 4 20 Z" fill="#7a3db8"/>'
                         '<path d="M11 14 L18 4 L20 6 L13 16 Z" fill="#c9a36b" stroke="' + INK + '" stroke-width="0.8"/>'),
    "flatPen": pen_tile('<path d="M3 18 L14 18 L18 21 L7 21 Z" fill="#2e8b57"/>' + nib("#2e8b57")),
    "texturePen": pen_tile('<path d="M3 19 Q11 13 20 18" fill="none" stroke="#d9822b" stroke-width="5"/>'
                           '<path d="M5 20 L7 16 M9 18 L11 14 M13 17 L15 14 M17 18 L19 15" stroke="#7a4a1b" '
                           'stroke-width="1.2"/>' + nib("#d9822b")),
}

STAMP = svg(30, 30, '<rect x="0.5" y="0.5" width="29" height="29" rx="5" fill="#f4f6f9" stroke="#9aa8ba"/>'
            '<rect x="11" y="4" width="8" height="10" rx="3" fill="#8a5a2b"/>'
            '<rect x="6" y="14" width="18" height="5" rx="1" fill="#8a5a2b"/>'
            f'<rect x="5" y="21" width="20" height="4" fill="{INK}"/>')


def eraser(index):
    # Small, medium and big erasers, then the area eraser; the area one is taller.
    height = 52 if index == 4 else 48
    if index == 4:
        body = (f'<rect x="8" y="8" width="44" height="30" fill="none" stroke="{INK}" stroke-width="2" '
                'stroke-dasharray="4 3"/><rect x="34" y="26" width="18" height="18" rx="2" fill="#f2b8c6" '
                f'stroke="{INK}"/>')
    else:
        size = 10 + index * 8
        body = (f'<rect x="{30 - size / 2}" y="{24 - size / 2}" width="{size}" height="{size}" rx="3" '
                f'fill="#f2b8c6" stroke="{INK}" stroke-width="1.5"/>')
    return svg(60, height, body)


SHAPES = {
    "rectangle": '<rect x="6" y="12" width="36" height="24"/>',
    "ellipse": '<ellipse cx="24" cy="24" rx="18" ry="12"/>',
    "circle": '<circle cx="24" cy="24" r="17"/>',
    "triangle": '<path d="M24 7 L41 39 L7 39 Z"/>',
    "diamond": '<path d="M24 6 L42 24 L24 42 L6 24 Z"/>',
    "trapezia": '<path d="M15 12 L33 12 L42 36 L6 36 Z"/>',
    "parallelogram": '<path d="M15 12 L43 12 L33 36 L5 36 Z"/>',
    "hexagon": '<path d="M15 8 L33 8 L42 24 L33 40 L15 40 L6 24 Z"/>',
}


def shape(name):
    return svg(48, 48, f'<g fill="none" stroke="{INK}" stroke-width="2.5">{SHAPES[name]}</g>')


def main():
    pictures = dict(PENS)
    pictures["stamp"] = STAMP
    for i in range(1, 5):
        pictures[f"erease{i}"] = eraser(i)
    for name in SHAPES:
        pictures[name] = shape(name)
    for name, text in pictures.items():
        (HERE / f"{name}.svg").write_text(text)
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">']
    lines += [f'    <file alias="{name}.png">{name}.svg</file>' for name in pictures]
    lines += ['</qresource>', '</RCC>', '']
    (HERE / "presetpictures.qrc").write_text("\n".join(lines))
    print(len(pictures), "pictures")


if __name__ == "__main__":
    main()
