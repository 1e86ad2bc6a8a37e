#!/usr/bin/env python3
"""Draws the palette's button pictures as small SVG files and writes palette.qrc.

Each picture is listed under an alias ending in ".png": the buttons name their pictures
without a suffix and the image reader tries ".png", then reads the SVG by its content.
Run from this folder after changing a picture; the output is kept in the repository.
"""
import re
from pathlib import Path

HERE = Path(__file__).resolve().parent
CATALOGUE = HERE.parent / "qfloattoolbar_catalogue.cpp"
# Pictures the program already carries in its shell resources stay one file.
SHELL_HAS = {"transPen", "line", "text", "pen", "logo"}
# The pen-type and stamp pictures belong to the popups (popups/resources): one file each.
POPUPS_HAS = {"normalPen", "transPen", "brushPen", "flatPen", "texturePen", "stamp"}
NO_IMAGE = {"attachPreview", "insertPageBefor", "insertPageLast", "textureCust", "text1", "text2", "text3",
            "text4", "text5", "text6", "textCust", "options", "about", "dockPos"}
FIXED = ["left", "controlMode", "windowModel", "commentModel", "fullScreenModel", "lineWidth", "lineStyle",
         "opacity", "setup", "init"]

INK = "#2b4a6f"
ACCENT = "#d9822b"


def tile(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
            '<rect x="1" y="1" width="22" height="22" rx="4" fill="#f4f6f9" stroke="#9aa8ba"/>'
            + body + '</svg>\n')


def label(text, size=9):
    return (f'<text x="12" y="{12 + size * 0.35:.1f}" font-family="sans-serif" font-size="{size}" '
            f'font-weight="bold" text-anchor="middle" fill="{INK}">{text}</text>')


def pen(colour, width=2):
    return (f'<path d="M6 18 L16 6 L18 8 L8 20 Z" fill="{colour}" stroke="{INK}" stroke-width="0.8"/>'
            f'<path d="M4 21 Q9 17 20 20" fill="none" stroke="{colour}" stroke-width="{width}"/>')


def arrow(direction):
    paths = {"up": "M12 5 L18 12 L14 12 L14 19 L10 19 L10 12 L6 12 Z",
             "down": "M12 19 L18 12 L14 12 L14 5 L10 5 L10 12 L6 12 Z",
             "left": "M5 12 L12 6 L12 10 L19 10 L19 14 L12 14 L12 18 Z",
             "right": "M19 12 L12 6 L12 10 L5 10 L5 14 L12 14 L12 18 Z"}
    return f'<path d="{paths[direction]}" fill="{INK}"/>'


SHAPES = {
    "rectangle2": '<rect x="5" y="7" width="14" height="10" fill="none" stroke="{c}" stroke-width="2"/>',
    "ellipse2": '<ellipse cx="12" cy="12" rx="8" ry="5" fill="none" stroke="{c}" stroke-width="2"/>',
    "circle2": '<circle cx="12" cy="12" r="7" fill="none" stroke="{c}" stroke-width="2"/>',
    "triangle2": '<path d="M12 5 L19 18 L5 18 Z" fill="none" stroke="{c}" stroke-width="2"/>',
    "diamond2": '<path d="M12 4 L19 12 L12 20 L5 12 Z" fill="none" stroke="{c}" stroke-width="2"/>',
    "trapezia2": '<path d="M8 7 L16 7 L19 17 L5 17 Z" fill="none" stroke="{c}" stroke-width="2"/>',
    "parallelogram2": '<path d="M8 7 L20 7 L16 17 L4 17 Z" fill="none" stroke="{c}" stroke-width="2"/>',
    "hexagon2": '<path d="M8 5 L16 5 L20 12 L16 19 L8 19 L4 12 Z" fill="none" stroke="{c}" stroke-width="2"/>',
}

LINES = {"lineA": ("", 1), "lineB": ("", 2), "lineC": ("", 3), "lineD": ("4 2", 2),
         "lineE": ("1 2", 2), "lineF": ("6 2 1 2", 2), "lineG": ("", 2), "lineH": ("", 2)}

LABELS = {
    "pgUp": "PU", "pgDn": "PD", "new": "N", "open": "O", "save": "S", "esc": "Esc", "enter": "Ent", "copy": "C",
    "saveAs": "SA", "autoSave": "AS", "printPreview": "PP", "print": "P", "toImage": "Im", "toHtml": "H",
    "toResource": "R", "sendEmail": "@", "exit": "X", "cut": "Ct", "paste": "Pa", "clone": "Cl", "delete": "D",
    "selectAll": "All", "clearPage": "CP", "deletePage": "DP", "pagePreview": "PV", "resPreview": "RV",
    "firstPage": "|<", "lastPage": ">|", "replayPage": "RP", "replaySpecialPage": "RS", "zoom50": "50",
    "zoom75": "75", "zoom100": "100", "zoom150": "150", "zoom200": "200", "insertLastPage": "+P",
    "clonePage": "2P", "mediaFromRes": "MR", "mediaFromImage": "MI", "mediaFromFile": "MF",
    "insertHyperlink": "URL", "pageTopic": "T", "pageGrid": "#", "showGrid": "#", "gridStyle": "G",
    "background": "Bg", "multiSelect": "MS", "stamp": "*", "smartPen": "SP", "lineCust": "L+",
    "floatSpray": "Sp", "award": "Aw", "awardCover": "Ac", "screenShade": "Sh", "movePage": "Mv",
    "magnifier": "Mg", "spotLight": "SL", "camera": "Ca", "keyboard": "Kb", "calculator": "=",
    "digitalClock": "Ck", "protractor": "Pr", "ruler": "Ru", "compass": "Co", "externTool": "Ex",
    "help": "?", "floatGeometrics": "Gm", "lineWidth": "W", "lineStyle": "St", "color": "Co", "opacity": "Op",
    "controlMode": "C", "erease": "E", "file": "F", "edit": "Ed", "view": "V", "tool": "To", "draw": "Dr",
    "insert": "In", "format": "Fm", "awardAll": "Aw", "zoom": "Z", "insertRes": "IM", "insertTempl": "IT",
    "texturePen": "Tx", "shortcutKey": "Key", "fullScreenModel": "FS", "windowModel": "W",
    "commentModel": "A", "setup": "Op", "init": "Re", "undo": "Un", "redo": "Re", "arrow": "",
}


def picture(name):
    if name in SHAPES:
        return tile(SHAPES[name].format(c=INK))
    if name in LINES:
        dash, width = LINES[name]
        dash_attr = f' stroke-dasharray="{dash}"' if dash else ""
        caps = ""
        if name == "lineG":
            caps = f'<path d="M19 5 L13 6 L18 11 Z" fill="{INK}"/>'
        if name == "lineH":
            caps = f'<circle cx="5" cy="19" r="2" fill="{INK}"/><circle cx="19" cy="5" r="2" fill="{INK}"/>'
        return tile(f'<path d="M5 19 L19 5" stroke="{INK}" stroke-width="{width}"{dash_attr}/>' + caps)
    if name.startswith("erease1"):
        size = int(name[-1]) * 3 + 3
        return tile(f'<rect x="{12 - size / 2}" y="{12 - size / 2}" width="{size}" height="{size}" rx="1" '
                    f'fill="#f2b8c6" stroke="{INK}"/>')
    if name == "arrow":
        return tile(f'<path d="M7 4 L7 19 L11 15 L14 21 L16 20 L13 14 L18 14 Z" fill="{INK}"/>')
    if name == "floatPreviousPage":
        return tile(arrow("left"))
    if name == "floatNextPage":
        return tile(arrow("right"))
    if name == "left":
        return tile(arrow("left"))
    if name in ("undo", "redo"):
        flip = ' transform="translate(24 0) scale(-1 1)"' if name == "redo" else ""
        return tile(f'<g{flip}><path d="M8 9 L4 12 L8 15 Z" fill="{INK}"/>'
                    f'<path d="M6 12 L14 12 Q19 12 19 16 Q19 19 15 19" fill="none" stroke="{INK}" stroke-width="2"/></g>')
    if name == "pgUp":
        return tile(arrow("up"))
    if name == "pgDn":
        return tile(arrow("down"))
    text = LABELS.get(name, name[:2])
    size = 9 if len(text) <= 2 else 7
    return tile(label(text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;"), size))


def main():
    source = CATALOGUE.read_text()
    names = []
    for key, icon in re.findall(r'\{\d+, "(\w+)", QT_TRANSLATE_NOOP\("QFloatToolBar", "[^"]*"\), ([^}]*)\}', source):
        if key in NO_IMAGE:
            continue
        path = key if icon.strip() == "nullptr" else icon.strip().strip('"')[2:]
        path = path[:-4] if path.endswith(".png") else path
        if path not in SHELL_HAS and path not in POPUPS_HAS and path not in names:
            names.append(path)
    for name in FIXED:
        if name not in names:
            names.append(name)
    for old in HERE.glob("*.svg"):
        old.unlink()
    for name in names:
        (HERE / f"{name}.svg").write_text(picture(name))
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/">']
    lines += [f'    <file alias="{name}.png">{name}.svg</file>' for name in names]
    lines += ['</qresource>', '</RCC>', '']
    (HERE / "palette.qrc").write_text("\n".join(lines))
    print(len(names), "pictures")


if __name__ == "__main__":
    main()
