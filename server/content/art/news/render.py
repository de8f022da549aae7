#!/usr/bin/python3
"""Composes the news pictures as SVG from the drawn objects in shapes.py and renders them to PNG.

    server/content/art/news/render.py            # every picture
    server/content/art/news/render.py fish-twice-week salt    # only these

Each picture is named by line 2 of its news item; the scene for it is looked up here by the
file name without its extension. SVGs go to art/news/svg/, PNGs to news/pictures/.
Needs rsvg-convert (Debian: librsvg2-bin).
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the content folder free of caches
import shapes as S  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", ".."))
ITEMS = os.path.join(CONTENT, "news", "items")
PICTURES = os.path.join(CONTENT, "news", "pictures")
SVG_DIR = os.path.join(HERE, "svg")

LINE = 4.0  # outline width in pixels on a 600-pixel side; scaled with the picture

# A placement: (object, x, y, size, options). x and y are fractions of the picture's width and
# height (y is where the object stands); size 1 draws the object about a sixth of the picture's
# shorter side tall. Options go to the object's function, except "wall" (no shadow), "flip"
# (mirrored) and "rot" (degrees).
SCENES = {
    "january-citrus": (800, 600, "snow", [
        ("jar", 0.30, 0.84, 2.2, {"content": "#e3d58c", "pieces": "#f4ecbe"}),
        ("citrus", 0.55, 0.86, 1.6, {}), ("citrus_half", 0.73, 0.88, 1.4, {}), ("lemon", 0.86, 0.90, 1.0, {})]),
    "february-roots": (720, 720, "snow", [
        ("cutting_board", 0.50, 0.90, 1.7, {}), ("beet", 0.34, 0.85, 1.7, {}),
        ("carrot", 0.50, 0.85, 1.9, {"rot": -8}), ("onion", 0.65, 0.85, 1.5, {}), ("garlic", 0.80, 0.88, 0.9, {})]),
    "march-sprouts": (640, 800, "sun", [
        ("window", 0.50, 0.735, 2.2, {"wall": True}), ("sprouts", 0.36, 0.73, 1.3, {"wall": True}),
        ("sprouts", 0.64, 0.73, 1.1, {"wall": True, "flip": True})]),
    "april-radish": (960, 540, "sun", [
        ("cutting_board", 0.46, 0.90, 2.0, {}), ("radish", 0.30, 0.85, 1.4, {}), ("radish", 0.40, 0.85, 1.2, {"flip": True}),
        ("greens", 0.56, 0.85, 1.6, {}), ("knife", 0.76, 0.89, 1.2, {})]),
    "may-greens": (600, 450, "sun", [
        ("greens", 0.30, 0.86, 1.8, {}), ("bowl", 0.62, 0.88, 1.4, {"content": S.GREEN,
                                                                      "topping": [(-20, -56, 8, S.DARK_GREEN), (6, -58, 9, S.LIGHT_GREEN), (26, -55, 7, S.DARK_GREEN)]}),
        ("radish", 0.84, 0.88, 0.9, {})]),
    "june-strawberry": (800, 600, "sun", [
        ("bowl", 0.36, 0.86, 1.7, {"content": S.WHITE, "topping": [(-22, -60, 10, S.RED), (0, -64, 11, S.RED), (22, -60, 10, S.RED)]}),
        ("strawberry", 0.60, 0.86, 1.3, {}), ("strawberry", 0.70, 0.88, 1.1, {"rot": 15}), ("cherries", 0.84, 0.88, 1.3, {})]),
    "july-berries": (720, 720, "sun", [
        ("bowl", 0.42, 0.85, 2.0, {"content": S.WHITE, "topping": [(-30, -58, 9, S.BERRY_BLUE), (-12, -62, 9, "#c8405e"), (6, -60, 9, S.BERRY_BLUE),
                                                                   (24, -62, 9, "#c8405e"), (38, -56, 8, S.DARK_RED), (-4, -70, 9, S.DARK_RED)]}),
        ("berries", 0.76, 0.88, 1.2, {})]),
    "august-melon": (960, 540, "sun", [
        ("watermelon", 0.30, 0.88, 1.5, {}), ("corn", 0.52, 0.87, 1.6, {"rot": -12}),
        ("tomato", 0.66, 0.88, 1.2, {}), ("zucchini", 0.82, 0.89, 1.0, {})]),
    "september-apples": (640, 800, "leaf", [
        ("apple", 0.28, 0.86, 1.5, {}), ("pear", 0.50, 0.84, 1.6, {}), ("apple", 0.70, 0.87, 1.3, {"color": S.LIGHT_GREEN}),
        ("plum", 0.40, 0.92, 0.9, {}), ("plum", 0.60, 0.93, 0.8, {})]),
    "october-pumpkin": (800, 600, "leaf", [
        ("pumpkin", 0.40, 0.87, 2.2, {}), ("beet", 0.66, 0.87, 1.3, {}), ("potato", 0.82, 0.89, 1.0, {})]),
    "november-cabbage": (600, 450, "leaf", [
        ("cabbage", 0.34, 0.86, 1.9, {}), ("bowl", 0.70, 0.88, 1.3, {"content": S.WHITE, "topping": [(-22, -58, 8, S.DARK_RED), (-6, -62, 8, S.RED),
                                                                                                       (10, -58, 8, S.DARK_RED), (26, -60, 8, S.RED)]})]),
    "december-tangerines": (720, 720, "snow", [
        ("citrus", 0.32, 0.86, 1.3, {}), ("citrus", 0.50, 0.86, 1.3, {"leafy": False}), ("citrus", 0.42, 0.78, 1.2, {}),
        ("nuts", 0.72, 0.87, 1.4, {})]),
    "label-ingredients": (800, 600, "none", [
        ("label_card", 0.44, 0.88, 2.5, {"rot": -4}), ("magnifier", 0.58, 0.60, 2.0, {"wall": True})]),
    "label-per-100g": (640, 800, "none", [
        ("label_card", 0.36, 0.86, 2.4, {"rot": -3}), ("kitchen_scale", 0.70, 0.88, 1.6, {"display": "100"})]),
    "best-before": (960, 540, "none", [
        ("calendar", 0.24, 0.68, 1.45, {"wall": True, "marks": (12, 13)}), ("milk", 0.52, 0.87, 1.5, {}),
        ("yogurt", 0.68, 0.88, 1.2, {}), ("cheese", 0.84, 0.89, 1.0, {})]),
    "water-how-much": (720, 720, "drop", [
        ("jug", 0.32, 0.86, 2.0, {}), ("glass", 0.62, 0.87, 1.6, {"level": 0.75}), ("glass", 0.82, 0.88, 1.4, {"level": 0.4})]),
    "sweet-drinks": (800, 600, "none", [
        ("can", 0.30, 0.86, 1.7, {}), ("juice_box", 0.52, 0.86, 1.6, {}), ("sugar_cubes", 0.74, 0.88, 1.5, {})]),
    "tea-coffee": (600, 450, "none", [
        ("teapot", 0.36, 0.86, 1.6, {}), ("mug", 0.72, 0.88, 1.3, {"color": S.WHITE})]),
    "cooking-vitamins": (960, 540, "none", [
        ("pot", 0.36, 0.88, 1.8, {}), ("carrot", 0.62, 0.88, 1.3, {"rot": -30}), ("broccoli", 0.76, 0.88, 1.3, {})]),
    "steaming": (800, 600, "none", [
        ("steamer", 0.40, 0.88, 1.9, {}), ("pepper", 0.72, 0.88, 1.3, {}), ("pepper", 0.86, 0.89, 1.0, {"color": S.YELLOW})]),
    "portion-size": (720, 720, "none", [
        ("plate", 0.48, 0.86, 2.2, {}), ("drumstick", 0.40, 0.80, 1.1, {}), ("broccoli", 0.58, 0.80, 0.9, {}),
        ("fork", 0.86, 0.92, 1.1, {})]),
    "plate-method": (640, 800, "none", [
        ("plate_top", 0.50, 0.80, 2.6, {"wall": True}), ("fork", 0.20, 0.93, 1.4, {}), ("knife", 0.78, 0.94, 1.3, {})]),
    "breakfast": (800, 600, "sun", [
        ("porridge", 0.34, 0.87, 1.6, {}), ("mug", 0.60, 0.87, 1.4, {}), ("banana", 0.82, 0.90, 1.1, {})]),
    "porridge": (600, 450, "none", [
        ("jar", 0.26, 0.85, 1.5, {"content": "#eedcb0", "pieces": S.LIGHT_BROWN}), ("porridge", 0.60, 0.88, 1.5, {}),
        ("spoon", 0.86, 0.93, 1.1, {"rot": -15})]),
    "fibre": (960, 540, "leaf", [
        ("bread", 0.24, 0.88, 1.5, {}), ("beans_bowl", 0.48, 0.88, 1.4, {}), ("apple", 0.66, 0.88, 1.1, {}), ("broccoli", 0.82, 0.88, 1.3, {})]),
    "wholegrain-bread": (720, 720, "none", [
        ("bread_slice", 0.36, 0.86, 1.9, {"crumb": "#c9955f"}), ("bread", 0.66, 0.88, 1.3, {}),
        ("magnifier", 0.42, 0.66, 1.2, {"wall": True})]),
    "salt": (800, 600, "none", [
        ("salt_shaker", 0.30, 0.86, 1.7, {}), ("spoon", 0.50, 0.91, 1.4, {}), ("jar", 0.70, 0.86, 1.4, {}), ("cheese", 0.88, 0.88, 0.8, {})]),
    "hidden-sugar": (640, 800, "none", [
        ("yogurt", 0.28, 0.87, 1.5, {}), ("juice_box", 0.52, 0.87, 1.5, {}), ("sugar_cubes", 0.76, 0.88, 1.3, {}),
        ("magnifier", 0.40, 0.62, 1.3, {"wall": True})]),
    "animal-protein": (960, 540, "none", [
        ("drumstick", 0.16, 0.88, 1.2, {}), ("fish", 0.41, 0.88, 1.3, {}), ("eggs", 0.65, 0.88, 1.1, {}), ("cheese", 0.85, 0.89, 1.0, {})]),
    "legumes": (720, 720, "none", [
        ("beans_bowl", 0.38, 0.86, 2.0, {}), ("jar", 0.74, 0.86, 1.4, {"content": "#e9d4a8", "pieces": S.BROWN})]),
    "fish-twice-week": (800, 600, "none", [
        ("cutting_board", 0.44, 0.90, 1.8, {}), ("fish", 0.42, 0.85, 1.8, {}), ("lemon", 0.80, 0.89, 1.0, {}),
        ("greens", 0.91, 0.89, 0.9, {})]),
    "eggs-myth": (600, 450, "none", [
        ("eggs", 0.32, 0.86, 1.6, {}), ("pan", 0.66, 0.88, 1.0, {"hot": False}), ("fried_egg", 0.62, 0.827, 0.8, {"wall": True})]),
    "myth-after-six": (640, 800, "moon", [
        ("clock", 0.50, 0.48, 2.0, {"wall": True, "hours": 6, "minutes": 0}), ("plate", 0.44, 0.88, 1.6, {}),
        ("apple", 0.42, 0.845, 0.9, {"wall": True}), ("glass", 0.78, 0.88, 1.1, {"level": 0.6, "drink": S.WHITE})]),
    "myth-detox": (800, 600, "none", [
        ("glass", 0.34, 0.87, 1.8, {"level": 0.8, "drink": S.LIGHT_GREEN}), ("cucumber", 0.58, 0.89, 1.2, {}),
        ("lemon", 0.78, 0.89, 1.0, {}), ("drop", 0.88, 0.40, 0.8, {"wall": True})]),
    "juice-vs-fruit": (720, 720, "none", [
        ("glass", 0.34, 0.86, 1.9, {"level": 0.85, "drink": S.ORANGE}), ("citrus", 0.62, 0.87, 1.3, {}),
        ("citrus_half", 0.82, 0.88, 1.0, {})]),
    "fridge-storage": (640, 800, "snow", [
        ("fridge", 0.40, 0.88, 1.9, {}), ("milk", 0.78, 0.88, 1.2, {})]),
    "freezing": (960, 540, "snow", [
        ("freezer_bag", 0.34, 0.88, 1.5, {}), ("freezer_bag", 0.58, 0.88, 1.4, {"content": S.GREEN}), ("strawberry", 0.78, 0.88, 1.0, {})]),
    "storing-bread-grains": (800, 600, "none", [
        ("bread", 0.28, 0.88, 1.6, {}), ("jar", 0.56, 0.86, 1.5, {"content": "#eedcb0", "pieces": S.LIGHT_BROWN}),
        ("jar", 0.78, 0.86, 1.3, {"content": "#e9d4a8", "pieces": S.BROWN})]),
    "calcium": (600, 450, "none", [
        ("milk", 0.26, 0.86, 1.5, {}), ("cheese", 0.54, 0.87, 1.2, {}), ("yogurt", 0.80, 0.88, 1.1, {})]),
    "nuts-seeds": (720, 720, "leaf", [
        ("kitchen_scale", 0.42, 0.88, 2.0, {"display": "30"}), ("nuts", 0.42, 0.72, 0.9, {"wall": True}), ("nuts", 0.80, 0.89, 0.9, {})]),
    "snacks": (800, 600, "none", [
        ("apple", 0.22, 0.86, 1.3, {}), ("yogurt", 0.42, 0.87, 1.2, {}), ("nuts", 0.62, 0.88, 1.1, {}), ("banana", 0.84, 0.89, 1.0, {})]),
    "fats-oils": (960, 540, "none", [
        ("oil_bottle", 0.28, 0.87, 1.5, {}), ("avocado", 0.48, 0.88, 1.3, {}), ("fish", 0.70, 0.89, 1.1, {}), ("nuts", 0.88, 0.89, 0.8, {})]),
    "mushrooms": (960, 540, "leaf", [
        ("cutting_board", 0.42, 0.90, 1.9, {}), ("mushroom", 0.30, 0.85, 1.4, {}), ("mushroom", 0.44, 0.85, 1.1, {"flip": True}),
        ("mushroom", 0.56, 0.85, 0.8, {}), ("knife", 0.78, 0.89, 1.1, {})]),
    "eat-slowly": (640, 800, "none", [
        ("clock", 0.50, 0.50, 2.2, {"wall": True, "hours": 1, "minutes": 20}), ("plate", 0.46, 0.90, 2.2, {}),
        ("fish", 0.46, 0.855, 1.05, {"wall": True}), ("fork", 0.86, 0.945, 1.3, {})]),
    "kitchen-scale": (800, 600, "none", [
        ("kitchen_scale", 0.42, 0.88, 2.2, {"display": "152"}), ("apple", 0.42, 0.585, 1.0, {"wall": True}),
        ("apple", 0.76, 0.88, 1.0, {"color": S.LIGHT_GREEN}), ("nuts", 0.88, 0.90, 0.7, {})]),
    "potato": (720, 720, "leaf", [
        ("pot", 0.34, 0.86, 1.5, {}), ("potato", 0.66, 0.88, 1.1, {}), ("potato", 0.82, 0.91, 0.8, {"flip": True}),
        ("potato", 0.74, 0.80, 0.8, {"wall": True})]),
}

DECO = {
    "sun": lambda w, h, u: f'<g transform="translate({S.f(w*0.84)} {S.f(h*0.2)}) scale({S.f(u*0.8)})">{S.sun()}</g>',
    "moon": lambda w, h, u: f'<g transform="translate({S.f(w*0.82)} {S.f(h*0.14)}) scale({S.f(u)})">{S.moon()}</g>',
    "snow": lambda w, h, u: "".join(f'<g transform="translate({S.f(w*x)} {S.f(h*y)}) scale({S.f(u*s)})" opacity="0.9">{S.snowflake()}</g>'
                                    for x, y, s in [(0.12, 0.16, 0.9), (0.86, 0.2, 0.7), (0.74, 0.09, 0.45)]),
    "drop": lambda w, h, u: "".join(f'<g transform="translate({S.f(w*x)} {S.f(h*y)}) scale({S.f(u*s)})" opacity="0.85" stroke="none">{S.drop()}</g>'
                                    for x, y, s in [(0.14, 0.3, 0.5), (0.84, 0.24, 0.35)]),
    "leaf": lambda w, h, u: "".join(f'<g opacity="0.8">{S.leaf(w*x, h*y, 60*u*s, a, c)}</g>'
                                    for x, y, s, a, c in [(0.1, 0.14, 0.9, 30, S.ORANGE), (0.84, 0.1, 0.8, 120, S.YELLOW), (0.9, 0.3, 0.6, 70, S.RED)]),
    "none": lambda w, h, u: "",
}


def compose(w, h, deco, placements):
    u = lw = min(w, h) / 600.0  # one unit in pixels; lw keeps the line weight the same everywhere
    if w / h > 1.6:
        u *= 1.3  # wide pictures have room for larger objects
    table = h * 0.74
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
           f'<rect width="{w}" height="{h}" fill="{S.CREAM}"/>',
           f'<circle cx="{S.f(w/2)}" cy="{S.f(h*0.5)}" r="{S.f(min(w, h)*0.42)}" fill="{S.BACKDROP}"/>',
           # a few soft dots keep the backdrop from looking empty, in the same places everywhere
           "".join(f'<circle cx="{S.f(w*x)}" cy="{S.f(h*y)}" r="{S.f(u*r)}" fill="{S.BACKDROP}"/>'
                   for x, y, r in [(0.08, 0.42, 14), (0.92, 0.5, 10), (0.2, 0.08, 8), (0.66, 0.06, 6)]),
           DECO[deco](w, h, u),
           f'<rect y="{S.f(table)}" width="{w}" height="{S.f(h-table)}" fill="{S.TABLE}"/>',
           f'<rect y="{S.f(table)}" width="{w}" height="{S.f(10*lw)}" fill="{S.TABLE_EDGE}"/>',
           f'<path d="M0,{S.f(table)} L{w},{S.f(table)}" stroke="{S.INK}" stroke-width="{S.f(LINE*lw)}"/>',
           # faint wood grain on the table top
           "".join(f'<path d="M{S.f(w*x0)},{S.f(table + (h-table)*y)} L{S.f(w*x1)},{S.f(table + (h-table)*y)}" '
                   f'stroke="{S.TABLE_EDGE}" stroke-width="{S.f(3*lw)}" stroke-linecap="round" opacity="0.55"/>'
                   for x0, x1, y in [(0.04, 0.22, 0.5), (0.62, 0.9, 0.78), (0.3, 0.44, 0.86)])]
    for name, x, y, size, opts in placements:
        opts = dict(opts)
        wall = opts.pop("wall", False)
        flip = opts.pop("flip", False)
        rot = opts.pop("rot", 0)
        scale = size * u * 1.1
        px, py = w * x, h * y
        if not wall and name in S.SHADOW:
            sw = S.SHADOW[name] * scale
            out.append(f'<ellipse cx="{S.f(px + 6*u)}" cy="{S.f(py + 2*u)}" rx="{S.f(sw)}" ry="{S.f(max(5*u, sw*0.12))}" '
                       f'fill="{S.INK}" opacity="0.16"/>')
        body = getattr(S, name)(**opts)
        sx = -scale if flip else scale
        out.append(f'<g transform="translate({S.f(px)} {S.f(py)}) rotate({rot}) scale({S.f(sx)} {S.f(scale)})" '
                   f'stroke="{S.INK}" stroke-width="{S.f(LINE*lw/scale)}" stroke-linejoin="round" stroke-linecap="round">'
                   f'{body}</g>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def pictures_named_by_items():
    names = []
    for item in sorted(os.listdir(ITEMS)):
        if item.endswith(".txt"):
            with open(os.path.join(ITEMS, item), encoding="utf-8") as fh:
                lines = fh.read().split("\n")
            if len(lines) > 1:
                names.append(lines[1].strip())
    return names


def main(argv):
    os.makedirs(SVG_DIR, exist_ok=True)
    os.makedirs(PICTURES, exist_ok=True)
    failed = 0
    for picture in [stem + ".png" for stem in argv] or pictures_named_by_items():
        stem, _ = os.path.splitext(picture)
        if stem not in SCENES:
            print(f"no scene for {picture}", file=sys.stderr)
            failed += 1
            continue
        svg_path = os.path.join(SVG_DIR, stem + ".svg")
        with open(svg_path, "w", encoding="utf-8") as fh:
            fh.write(compose(*SCENES[stem]))
        subprocess.run(["rsvg-convert", "-f", "png", "-o", os.path.join(PICTURES, picture), svg_path], check=True)
        print(picture)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
