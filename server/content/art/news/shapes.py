"""Drawn objects for the news pictures.

Every object is drawn around its own origin: x from about -50 to 50, standing on y = 0 and
rising to about y = -100. The scene places it with a translate and a scale; the outline width
is set by the scene so that every picture has the same line weight whatever the scale.
"""

import math

# A limited warm palette, shared by every picture.
INK = "#5b3a29"
CREAM = "#f7ecd9"
BACKDROP = "#f1d8b6"
TABLE = "#e2b487"
TABLE_EDGE = "#c98f5c"
WHITE = "#fff8ec"
RED = "#d9553b"
DARK_RED = "#a8323a"
ORANGE = "#ee8a3c"
YELLOW = "#f2c14e"
LIGHT_GREEN = "#b3c46a"
GREEN = "#7f9f45"
DARK_GREEN = "#55753a"
BROWN = "#a8683f"
LIGHT_BROWN = "#d39d64"
PURPLE = "#8e3b5a"
PINK = "#f0a38c"
WATER = "#a9d2cb"
GREY = "#cbbba6"
BERRY_BLUE = "#5a557f"


def f(x):
    """Short numbers keep the SVG small."""
    return ("%.1f" % x).rstrip("0").rstrip(".")


def highlight(cx, cy, rx, ry, rot=-20):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="#ffffff" '
            f'opacity="0.45" stroke="none" transform="rotate({rot} {f(cx)} {f(cy)})"/>')


def leaf(x, y, length, angle, color=GREEN):
    """A pointed leaf from (x, y) along angle (degrees, 0 = right, -90 = up)."""
    w = length * 0.32
    return (f'<g transform="translate({f(x)} {f(y)}) rotate({f(angle)})">'
            f'<path d="M0,0 C{f(length*0.3)},{f(-w)} {f(length*0.75)},{f(-w)} {f(length)},0 '
            f'C{f(length*0.75)},{f(w)} {f(length*0.3)},{f(w)} 0,0Z" fill="{color}"/>'
            f'<path d="M{f(length*0.1)},0 L{f(length*0.8)},0" fill="none" opacity="0.6"/></g>')


def steam(x, y, n=3, height=50, gap=16):
    out = []
    for i in range(n):
        sx = x + (i - (n - 1) / 2) * gap
        out.append(f'<path d="M{f(sx)},{f(y)} c-8,{f(-height*0.2)} 8,{f(-height*0.4)} 0,{f(-height*0.6)} '
                   f'c-8,{f(-height*0.2)} 6,{f(-height*0.3)} 0,{f(-height*0.4)}" fill="none" '
                   f'stroke="{WHITE}" stroke-width="1.6" opacity="0.95"/>')
        out.append(f'<path d="M{f(sx)},{f(y)} c-8,{f(-height*0.2)} 8,{f(-height*0.4)} 0,{f(-height*0.6)} '
                   f'c-8,{f(-height*0.2)} 6,{f(-height*0.3)} 0,{f(-height*0.4)}" fill="none" opacity="0.35"/>')
    return "".join(out)


# ---- fruit and vegetables -------------------------------------------------------------------

def apple(color=RED):
    return (f'<path d="M0,-68 C-20,-84 -50,-78 -50,-44 C-50,-14 -28,0 -13,0 C-6,0 -4,-3 0,-3 '
            f'C4,-3 6,0 13,0 C28,0 50,-14 50,-44 C50,-78 20,-84 0,-68Z" fill="{color}"/>'
            + highlight(-28, -48, 6, 13)
            + '<path d="M0,-68 C0,-78 2,-86 7,-94" fill="none"/>'
            + leaf(5, -84, 30, -25))


def pear(color="#cdb84a"):
    return (f'<path d="M0,-92 C-12,-92 -16,-78 -18,-64 C-20,-50 -44,-42 -44,-22 C-44,-6 -25,0 0,0 '
            f'C25,0 44,-6 44,-22 C44,-42 20,-50 18,-64 C16,-78 12,-92 0,-92Z" fill="{color}"/>'
            + highlight(-24, -30, 6, 12)
            + '<path d="M0,-92 C0,-98 2,-104 6,-108" fill="none"/>' + leaf(4, -100, 24, -20))


def tomato(color=RED):
    star = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        star.append(f'{f(30*math.cos(a))},{f(-74 + 12*math.sin(a))}')
        a2 = math.radians(-90 + i * 72 + 36)
        star.append(f'{f(7*math.cos(a2))},{f(-74 + 4*math.sin(a2))}')
    return (f'<ellipse cx="0" cy="-38" rx="50" ry="38" fill="{color}"/>'
            f'<path d="M-20,-70 C-30,-50 -28,-20 -18,-4 M20,-70 C30,-50 28,-20 18,-4" fill="none" opacity="0.35"/>'
            + highlight(-26, -50, 7, 12)
            + f'<polygon points="{" ".join(star)}" fill="{GREEN}"/>'
            + '<path d="M0,-76 L2,-88" fill="none"/>')


def citrus(color=ORANGE, r=40, leafy=True):
    dots = "".join(f'<circle cx="{f(r*0.55*math.cos(a))}" cy="{f(-r + r*0.55*math.sin(a))}" r="1.6" '
                   f'fill="{INK}" stroke="none" opacity="0.25"/>'
                   for a in [i * 0.9 for i in range(7)])
    out = f'<circle cx="0" cy="{f(-r)}" r="{f(r)}" fill="{color}"/>' + dots + highlight(-r*0.45, -r*1.3, 5, 9)
    if leafy:
        out += f'<path d="M0,{f(-2*r)} L2,{f(-2*r-8)}" fill="none"/>' + leaf(2, -2*r - 6, 26, -30, DARK_GREEN)
    return out


def lemon():
    return (f'<path d="M-50,-30 C-44,-50 -20,-62 0,-62 C20,-62 44,-50 50,-30 C44,-10 20,0 0,0 '
            f'C-20,0 -44,-10 -50,-30Z" fill="{YELLOW}"/>'
            + highlight(-18, -46, 14, 5, 0) + leaf(8, -60, 26, -40, DARK_GREEN))


def citrus_half(color=ORANGE, r=42):
    """A halved orange lying cut side to the viewer."""
    segs = "".join(f'<path d="M0,{f(-r)} L{f(r*0.78*math.cos(math.radians(a)))},{f(-r + r*0.78*math.sin(math.radians(a)))}" '
                   f'fill="none" stroke="{WHITE}" stroke-width="2.4"/>' for a in range(0, 360, 45))
    return (f'<circle cx="0" cy="{f(-r)}" r="{f(r)}" fill="{color}"/>'
            f'<circle cx="0" cy="{f(-r)}" r="{f(r*0.82)}" fill="{YELLOW}" stroke="{WHITE}" stroke-width="4"/>'
            + segs + f'<circle cx="0" cy="{f(-r)}" r="{f(r*0.82)}" fill="none"/>')


def carrot():
    return ('<path d="M-16,-80 C-16,-50 -6,-15 0,0 C6,-15 16,-50 16,-80 C8,-84 -8,-84 -16,-80Z" '
            f'fill="{ORANGE}"/>'
            '<path d="M-12,-60 L-4,-60 M5,-45 L12,-45 M-9,-32 L-2,-32 M3,-18 L7,-18" fill="none" opacity="0.5"/>'
            + leaf(0, -82, 30, -120, GREEN) + leaf(0, -82, 32, -90, DARK_GREEN) + leaf(0, -82, 28, -60, GREEN))


def cucumber(color=GREEN):
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="1.8" fill="{LIGHT_GREEN}" stroke="none"/>'
                   for x, y in [(-30, -18), (-12, -10), (6, -19), (22, -9), (36, -17), (-40, -9)])
    return (f'<rect x="-55" y="-28" width="110" height="28" rx="14" fill="{color}"/>' + dots
            + '<path d="M-40,-22 L30,-22" fill="none" stroke="#ffffff" stroke-width="2.5" opacity="0.35"/>'
            + '<path d="M55,-14 L62,-16" fill="none"/>')


def zucchini():
    return (f'<path d="M-58,-16 C-58,-30 -30,-34 10,-32 C40,-31 50,-26 54,-20 L62,-20 L62,-12 L54,-12 '
            f'C50,-4 40,0 10,0 C-30,0 -58,-2 -58,-16Z" fill="{DARK_GREEN}"/>'
            '<path d="M-44,-20 C-20,-24 20,-24 40,-20" fill="none" stroke="#ffffff" stroke-width="2.5" opacity="0.3"/>')


def cabbage(color=LIGHT_GREEN):
    return (f'<circle cx="0" cy="-46" r="46" fill="{color}"/>'
            f'<path d="M-30,-10 C-44,-40 -30,-80 0,-86 M30,-10 C44,-40 30,-80 0,-86 M0,-4 C-10,-30 -8,-60 0,-86" '
            'fill="none" opacity="0.6"/>'
            f'<path d="M-46,-46 C-50,-20 -30,2 0,0 C-20,-14 -34,-30 -46,-46Z" fill="{GREEN}"/>'
            f'<path d="M46,-46 C50,-20 30,2 0,0 C20,-14 34,-30 46,-46Z" fill="{GREEN}"/>'
            + highlight(-16, -70, 10, 6))


def pumpkin():
    return (f'<ellipse cx="-26" cy="-36" rx="30" ry="36" fill="{ORANGE}"/>'
            f'<ellipse cx="26" cy="-36" rx="30" ry="36" fill="{ORANGE}"/>'
            f'<ellipse cx="0" cy="-38" rx="24" ry="38" fill="#f59c4c"/>'
            f'<path d="M-4,-74 C-4,-84 0,-90 8,-94 L12,-88 C6,-84 5,-80 5,-74Z" fill="{BROWN}"/>'
            + leaf(6, -80, 26, -15, GREEN) + highlight(-8, -56, 4, 12, 0))


def strawberry():
    seeds = "".join(f'<ellipse cx="{x}" cy="{y}" rx="1.6" ry="2.6" fill="{YELLOW}" stroke="none"/>'
                    for x, y in [(-18, -50), (0, -54), (18, -50), (-10, -36), (10, -36), (-20, -26), (20, -30), (0, -22), (-6, -10), (8, -14)])
    return ('<path d="M0,0 C-30,-18 -36,-50 -30,-60 C-20,-72 20,-72 30,-60 C36,-50 30,-18 0,0Z" '
            f'fill="{RED}"/>' + seeds
            + leaf(0, -64, 20, -160, GREEN) + leaf(0, -64, 20, -20, GREEN) + leaf(0, -64, 18, -90, DARK_GREEN))


def cherries():
    return (f'<path d="M-18,-30 C-14,-60 -4,-80 6,-94 M18,-30 C16,-58 10,-80 6,-94" fill="none"/>'
            + leaf(6, -94, 30, -10, GREEN)
            + f'<circle cx="-18" cy="-18" r="18" fill="{DARK_RED}"/><circle cx="18" cy="-18" r="18" fill="{DARK_RED}"/>'
            + highlight(-24, -24, 4, 6) + highlight(12, -24, 4, 6))


def plum():
    return (f'<ellipse cx="0" cy="-36" rx="32" ry="36" fill="{PURPLE}"/>'
            '<path d="M4,-70 C14,-50 14,-20 4,-2" fill="none" opacity="0.4"/>'
            + highlight(-14, -50, 5, 10) + '<path d="M0,-72 L3,-82" fill="none"/>')


def potato():
    return (f'<path d="M-50,-24 C-50,-44 -20,-50 6,-48 C34,-46 52,-38 50,-20 C48,-4 26,0 0,0 C-30,0 -50,-6 -50,-24Z" '
            f'fill="#c9a05a"/>'
            + "".join(f'<ellipse cx="{x}" cy="{y}" rx="3" ry="2" fill="{BROWN}" stroke="none"/>'
                      for x, y in [(-30, -28), (-4, -36), (24, -24), (8, -12), (-18, -12), (36, -34)])
            + highlight(-30, -36, 10, 4, -10))


def onion():
    return (f'<path d="M0,-86 C-4,-70 -44,-58 -44,-30 C-44,-8 -22,0 0,0 C22,0 44,-8 44,-30 C44,-58 4,-70 0,-86Z" '
            f'fill="#d98e4a"/>'
            '<path d="M-2,-80 C-22,-60 -26,-26 -10,-2 M2,-80 C22,-60 26,-26 10,-2" fill="none" opacity="0.45"/>'
            '<path d="M0,-86 L-3,-98 M0,-86 L5,-97" fill="none"/>' + highlight(-24, -34, 4, 10))


def garlic():
    return (f'<path d="M0,-80 C-6,-64 -40,-56 -40,-28 C-40,-6 -20,0 0,0 C20,0 40,-6 40,-28 C40,-56 6,-64 0,-80Z" '
            f'fill="{WHITE}"/>'
            '<path d="M-2,-74 C-24,-56 -24,-20 -14,-2 M2,-74 C24,-56 24,-20 14,-2 M0,-72 L0,-2" fill="none" opacity="0.45"/>'
            '<path d="M-8,2 L-6,6 M0,2 L0,7 M8,2 L6,6" fill="none"/>')


def beet():
    return (f'<path d="M0,-80 C-30,-80 -40,-56 -40,-40 C-40,-16 -18,-4 0,8 C18,-4 40,-16 40,-40 C40,-56 30,-80 0,-80Z" '
            f'fill="{PURPLE}" transform="translate(0 -8)"/>'
            '<path d="M0,0 C2,6 0,10 4,14" fill="none"/>'
            + highlight(-20, -58, 5, 10)
            + leaf(-4, -88, 34, -115, DARK_GREEN) + leaf(4, -88, 34, -65, GREEN))


def pepper(color=RED):
    return (f'<path d="M-6,-78 C-30,-86 -46,-70 -44,-44 C-42,-18 -30,0 -14,0 C-6,0 -4,-6 0,-6 '
            f'C4,-6 6,0 14,0 C30,0 42,-18 44,-44 C46,-70 30,-86 6,-78 C3,-76 -3,-76 -6,-78Z" fill="{color}"/>'
            f'<path d="M0,-78 C-2,-88 2,-94 8,-96" fill="none" stroke-width="6" stroke="{DARK_GREEN}"/>'
            + '<path d="M0,-70 L0,-12" fill="none" opacity="0.35"/>' + highlight(-26, -48, 5, 14))


def broccoli():
    flor = [(-26, -64, 20), (0, -76, 22), (26, -64, 20), (-12, -56, 18), (14, -56, 18)]
    return (f'<path d="M-12,0 L-8,-44 L8,-44 L12,0Z" fill="{LIGHT_GREEN}"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{GREEN if i % 2 else DARK_GREEN}"/>'
                      for i, (x, y, r) in enumerate(flor)))


def greens():
    out = ""
    for a, c, l in [(-130, GREEN, 70), (-112, DARK_GREEN, 80), (-90, GREEN, 88), (-68, DARK_GREEN, 80), (-50, GREEN, 70)]:
        out += f'<path d="M0,0 L{f(math.cos(math.radians(a))*l*0.5)},{f(math.sin(math.radians(a))*l*0.5)}" fill="none"/>'
        out += leaf(math.cos(math.radians(a)) * l * 0.45, math.sin(math.radians(a)) * l * 0.45, l * 0.6, a, c)
    return out + f'<rect x="-9" y="-20" width="18" height="9" rx="3" fill="{RED}"/>'


def radish():
    return (f'<circle cx="0" cy="-30" r="24" fill="#d8465a"/>'
            f'<path d="M-8,-8 C-4,0 -2,6 0,12 C2,6 4,0 8,-8Z" fill="{WHITE}"/>'
            + highlight(-10, -38, 4, 7)
            + leaf(0, -52, 36, -115, GREEN) + leaf(0, -52, 40, -70, DARK_GREEN))


def corn():
    grid = "".join(f'<path d="M-14,{y} L14,{y}" fill="none" opacity="0.35"/>' for y in range(-86, -20, 10))
    grid += '<path d="M-7,-94 L-7,-24 M7,-94 L7,-24" fill="none" opacity="0.35"/>'
    return (f'<ellipse cx="0" cy="-58" rx="20" ry="42" fill="{YELLOW}"/>' + grid
            + f'<path d="M0,0 C-30,-10 -36,-50 -22,-80 C-18,-50 -12,-26 0,-12Z" fill="{GREEN}"/>'
            + f'<path d="M0,0 C30,-10 36,-50 22,-80 C18,-50 12,-26 0,-12Z" fill="{DARK_GREEN}"/>')


def mushroom():
    return (f'<path d="M-14,-40 C-16,-20 -18,-6 -14,0 L14,0 C18,-6 16,-20 14,-40Z" fill="{WHITE}"/>'
            f'<path d="M-48,-40 C-48,-70 -24,-86 0,-86 C24,-86 48,-70 48,-40 C30,-34 -30,-34 -48,-40Z" fill="{BROWN}"/>'
            + highlight(-20, -70, 10, 5))


def watermelon():
    # A slice lying on its rind: the cut edge on top, the arc down to the table.
    return (f'<path d="M-62,-62 A62,62 0 0 0 62,-62Z" fill="{GREEN}"/>'
            f'<path d="M-54,-62 A54,54 0 0 0 54,-62Z" fill="{WHITE}" stroke="none"/>'
            f'<path d="M-48,-62 A48,48 0 0 0 48,-62Z" fill="#e8585a"/>'
            + "".join(f'<ellipse cx="{x}" cy="{y}" rx="2.4" ry="4" fill="{INK}" stroke="none"/>'
                      for x, y in [(-26, -50), (0, -38), (26, -50), (-12, -26), (12, -26)]))


def avocado():
    return (f'<path d="M0,-96 C-18,-96 -22,-70 -30,-54 C-40,-36 -40,0 0,0 C40,0 40,-36 30,-54 C22,-70 18,-96 0,-96Z" '
            f'fill="{DARK_GREEN}"/>'
            f'<path d="M0,-88 C-13,-88 -16,-66 -23,-52 C-31,-36 -31,-7 0,-7 C31,-7 31,-36 23,-52 C16,-66 13,-88 0,-88Z" '
            f'fill="#d9dc8a" stroke="none"/>'
            f'<circle cx="0" cy="-32" r="15" fill="{BROWN}"/>' + highlight(-5, -38, 3, 5))


def banana():
    return (f'<path d="M-56,-52 C-46,-10 40,-6 58,-48 C60,-52 54,-56 50,-52 C30,-26 -26,-26 -46,-58 C-50,-62 -58,-58 -56,-52Z" '
            f'fill="{YELLOW}"/>'
            '<path d="M-50,-54 C-30,-18 30,-18 52,-50" fill="none" opacity="0.35"/>'
            f'<path d="M-50,-58 L-56,-66" fill="none" stroke-width="5"/>')


def berries(colors=(BERRY_BLUE, "#c8405e")):
    pos = [(-20, -12), (0, -12), (20, -12), (-10, -28), (10, -28), (0, -44), (-30, -26), (30, -26)]
    return "".join(f'<circle cx="{x}" cy="{y}" r="12" fill="{colors[i % len(colors)]}"/>'
                   for i, (x, y) in enumerate(pos)) + highlight(-4, -50, 2, 4)


def sprouts():
    """A pot of greens on a window sill."""
    out = f'<path d="M-36,-40 L36,-40 L28,0 L-28,0Z" fill="{RED}"/><rect x="-40" y="-48" width="80" height="10" rx="3" fill="{RED}"/>'
    for x, a in [(-20, -110), (-8, -95), (4, -80), (16, -70), (-26, -130), (24, -55)]:
        out += f'<path d="M{x},-48 L{x + (a + 90) * 0.25},-78" fill="none"/>'
        out += leaf(x + (a + 90) * 0.25, -78, 20, a, GREEN) + leaf(x + (a + 90) * 0.25, -78, 18, a + 150, DARK_GREEN)
    return out


def nuts():
    out = ""
    for x, y, r in [(-32, -14, -20), (0, -16, 10), (30, -14, 30), (-16, -36, 40), (16, -38, -30)]:
        out += (f'<g transform="translate({x} {y}) rotate({r})"><path d="M0,-16 C12,-16 14,-4 14,0 C14,10 6,16 0,16 '
                f'C-6,16 -14,10 -14,0 C-14,-4 -12,-16 0,-16Z" fill="{LIGHT_BROWN}"/>'
                '<path d="M0,-12 C4,-4 4,6 0,12" fill="none" opacity="0.5"/></g>')
    return out


# ---- drinks -------------------------------------------------------------------------------

def glass(level=0.7, drink=WATER, ice=False):
    top = -100 + (1 - level) * 96
    wt = 30 - (top + 100) * 0.06
    out = (f'<path d="M{f(-wt)},{f(top)} L{f(wt)},{f(top)} L24,-4 C24,-1 22,0 20,0 L-20,0 C-22,0 -24,-1 -24,-4Z" '
           f'fill="{drink}" stroke="none"/>')
    if ice:
        out += (f'<rect x="-16" y="{f(top + 4)}" width="16" height="16" rx="3" fill="#ffffff" opacity="0.7" transform="rotate(12 -8 {f(top+12)})"/>'
                f'<rect x="2" y="{f(top + 10)}" width="15" height="15" rx="3" fill="#ffffff" opacity="0.7" transform="rotate(-10 9 {f(top+17)})"/>')
    out += (f'<path d="M{f(-wt)},{f(top)} L{f(wt)},{f(top)}" fill="none" opacity="0.6"/>'
            '<path d="M-30,-100 L-24,-4 C-24,-1 -22,0 -20,0 L20,0 C22,0 24,-1 24,-4 L30,-100" fill="#ffffff" fill-opacity="0.25"/>'
            '<path d="M-20,-88 L-16,-14" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.7"/>')
    return out


def jug(drink=WATER):
    return (f'<path d="M-34,-70 L34,-70 L38,-10 C38,-4 34,0 28,0 L-28,0 C-34,0 -38,-4 -38,-10Z" fill="{drink}" stroke="none"/>'
            '<path d="M-30,-110 L30,-110 L44,-124 L40,-108 C36,-90 38,-40 38,-10 C38,-4 34,0 28,0 L-28,0 C-34,0 -38,-4 -38,-10 '
            'C-38,-40 -36,-90 -30,-110Z" fill="#ffffff" fill-opacity="0.3"/>'
            '<path d="M38,-96 C64,-96 66,-40 38,-30" fill="none" stroke-width="7"/>'
            '<path d="M-34,-70 L34,-70" fill="none" opacity="0.5"/>'
            '<path d="M-24,-96 L-24,-16" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.7"/>')


def bottle(drink=WATER, cap=ORANGE):
    return (f'<path d="M-12,-118 L12,-118 L12,-104 C12,-94 30,-88 30,-70 L30,-8 C30,-3 26,0 22,0 L-22,0 '
            f'C-26,0 -30,-3 -30,-8 L-30,-70 C-30,-88 -12,-94 -12,-104Z" fill="{drink}"/>'
            f'<rect x="-14" y="-132" width="28" height="16" rx="4" fill="{cap}"/>'
            f'<rect x="-30" y="-64" width="60" height="28" fill="{WHITE}"/>'
            '<path d="M-20,-54 L20,-54 M-20,-45 L8,-45" fill="none" opacity="0.5"/>'
            '<path d="M-20,-84 L-20,-72 M-20,-28 L-20,-10" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.7"/>')


def oil_bottle():
    return bottle(drink="#e9c253", cap=DARK_GREEN)


def mug(color=RED, drink=BROWN, hot=True):
    out = (f'<path d="M34,-62 C58,-62 58,-22 34,-24" fill="none" stroke-width="7"/>'
           f'<path d="M-36,-74 L36,-74 L32,-8 C32,-3 28,0 22,0 L-22,0 C-28,0 -32,-3 -32,-8Z" fill="{color}"/>'
           f'<ellipse cx="0" cy="-74" rx="36" ry="7" fill="{drink}"/>'
           '<path d="M-24,-60 L-22,-16" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.5"/>')
    if hot:
        out += steam(0, -88, 3, 48)
    return out


def teapot(color=ORANGE):
    return (f'<path d="M40,-46 C58,-50 62,-72 72,-78" fill="none" stroke-width="9" stroke="{INK}"/>'
            f'<path d="M40,-46 C58,-50 62,-72 72,-78" fill="none" stroke-width="4" stroke="{color}"/>'
            f'<path d="M-42,-68 C-66,-70 -66,-26 -40,-28" fill="none" stroke-width="7"/>'
            f'<path d="M-46,-40 C-46,-72 -24,-80 0,-80 C24,-80 46,-72 46,-40 C46,-14 30,0 0,0 C-30,0 -46,-14 -46,-40Z" fill="{color}"/>'
            f'<path d="M-24,-80 C-20,-92 20,-92 24,-80Z" fill="{WHITE}"/><circle cx="0" cy="-94" r="6" fill="{WHITE}"/>'
            f'<path d="M-44,-44 C-20,-36 20,-36 44,-44" fill="none" stroke="{WHITE}" stroke-width="5"/>'
            + highlight(-26, -58, 5, 10))


def can(color=RED):
    return (f'<rect x="-28" y="-96" width="56" height="96" rx="8" fill="{color}"/>'
            f'<ellipse cx="0" cy="-96" rx="28" ry="6" fill="{GREY}"/>'
            f'<path d="M-28,-60 C-10,-50 10,-70 28,-58 L28,-38 C10,-50 -10,-30 -28,-40Z" fill="{WHITE}"/>'
            '<path d="M-18,-84 L-18,-12" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.45"/>')


def juice_box(color=ORANGE):
    return (f'<path d="M-30,-96 L30,-96 L30,0 L-30,0Z" fill="{color}"/>'
            f'<path d="M-30,-96 L-22,-106 L38,-106 L30,-96Z" fill="{YELLOW}"/>'
            f'<path d="M30,-96 L38,-106 L38,-10 L30,0Z" fill="#d4732e"/>'
            f'<path d="M20,-106 L26,-130 L34,-132" fill="none" stroke-width="4"/>'
            f'<circle cx="0" cy="-48" r="16" fill="{YELLOW}"/>' + highlight(-6, -54, 3, 5))


# ---- kitchen things -----------------------------------------------------------------------

def pan(hot=True):
    out = (f'<path d="M52,-30 L120,-40 C126,-41 128,-33 122,-31 L54,-18Z" fill="{INK}"/>'
           f'<path d="M-62,-34 L62,-34 L56,-6 C54,-2 50,0 44,0 L-44,0 C-50,0 -54,-2 -56,-6Z" fill="#6f6b73"/>'
           f'<ellipse cx="0" cy="-34" rx="62" ry="10" fill="#8d8890"/>'
           f'<path d="M-56,-24 L56,-24" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.3"/>')
    if hot:
        out += steam(0, -48, 3, 52, 22)
    return out


def pot(color=RED, hot=True):
    out = (f'<rect x="-70" y="-70" width="20" height="10" rx="5" fill="{INK}"/><rect x="50" y="-70" width="20" height="10" rx="5" fill="{INK}"/>'
           f'<path d="M-56,-80 L56,-80 L54,-8 C54,-3 50,0 44,0 L-44,0 C-50,0 -54,-3 -54,-8Z" fill="{color}"/>'
           f'<path d="M-60,-80 C-50,-96 50,-96 60,-80Z" fill="{WHITE}"/><rect x="-10" y="-100" width="20" height="10" rx="5" fill="{INK}"/>'
           '<path d="M-42,-66 L-42,-14" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.35"/>')
    if hot:
        out += steam(0, -106, 3, 44, 26)
    return out


def steamer():
    """A pot with a basket of vegetables on top."""
    basket = (f'<path d="M-54,-106 L54,-106 L50,-80 L-50,-80Z" fill="{LIGHT_BROWN}"/>'
              '<path d="M-40,-104 L-38,-82 M-20,-104 L-19,-82 M0,-104 L0,-82 M20,-104 L19,-82 M40,-104 L38,-82" fill="none" opacity="0.45"/>')
    veg = (f'<circle cx="-28" cy="-114" r="14" fill="{DARK_GREEN}"/><circle cx="-12" cy="-120" r="14" fill="{GREEN}"/>'
           f'<circle cx="16" cy="-112" r="12" fill="{ORANGE}"/><circle cx="34" cy="-114" r="10" fill="{ORANGE}"/>')
    body = (f'<rect x="-70" y="-62" width="20" height="10" rx="5" fill="{INK}"/><rect x="50" y="-62" width="20" height="10" rx="5" fill="{INK}"/>'
            f'<path d="M-56,-80 L56,-80 L54,-8 C54,-3 50,0 44,0 L-44,0 C-50,0 -54,-3 -54,-8Z" fill="#8d8890"/>')
    return body + veg + basket + steam(0, -130, 3, 40, 30)


def plate(rx=70):
    return (f'<ellipse cx="0" cy="-16" rx="{rx}" ry="{rx*0.24}" fill="{WHITE}"/>'
            f'<ellipse cx="0" cy="-18" rx="{rx*0.66}" ry="{rx*0.15}" fill="none" opacity="0.35"/>')


def plate_top(parts=((0.5, GREEN), (0.25, LIGHT_BROWN), (0.25, PINK)), r=70):
    """A plate seen from above, split into shares (the plate method)."""
    out = f'<circle cx="0" cy="{-r}" r="{r}" fill="{WHITE}"/>'
    a0 = -90.0
    ri = r * 0.78
    for share, color in parts:
        a1 = a0 + share * 360
        x0, y0 = ri * math.cos(math.radians(a0)), -r + ri * math.sin(math.radians(a0))
        x1, y1 = ri * math.cos(math.radians(a1)), -r + ri * math.sin(math.radians(a1))
        large = 1 if share > 0.5 else 0
        out += f'<path d="M0,{-r} L{f(x0)},{f(y0)} A{f(ri)},{f(ri)} 0 {large} 1 {f(x1)},{f(y1)}Z" fill="{color}"/>'
        a0 = a1
    return out


def bowl(content=WHITE, topping=()):
    out = (f'<ellipse cx="0" cy="-52" rx="58" ry="12" fill="{content}"/>'
           + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>' for x, y, r, c in topping)
           + f'<path d="M-60,-52 C-60,-20 -34,0 0,0 C34,0 60,-20 60,-52 C40,-44 -40,-44 -60,-52Z" fill="{ORANGE}"/>'
           f'<path d="M-46,-30 C-20,-20 20,-20 46,-30" fill="none" stroke="{WHITE}" stroke-width="5"/>')
    return out


def porridge():
    return bowl("#f3dfb3", [(-20, -58, 7, BERRY_BLUE), (-6, -60, 7, "#c8405e"), (10, -57, 7, BERRY_BLUE), (26, -58, 6, YELLOW)])


def beans_bowl():
    beans = "".join(f'<ellipse cx="{x}" cy="{y}" rx="8" ry="5" fill="{c}" transform="rotate({r} {x} {y})"/>'
                    for x, y, r, c in [(-34, -54, 20, BROWN), (-18, -58, -10, DARK_RED), (-2, -54, 30, BROWN),
                                       (14, -58, -20, DARK_RED), (30, -54, 10, BROWN), (-8, -62, 0, "#e0c089"), (20, -63, 40, "#e0c089")])
    return bowl("#c77a48").replace('<path d="M-60', beans + '<path d="M-60', 1)


def bread():
    return (f'<path d="M-70,-6 C-74,-40 -50,-62 0,-62 C50,-62 74,-40 70,-6 C68,-2 64,0 60,0 L-60,0 C-64,0 -68,-2 -70,-6Z" fill="{LIGHT_BROWN}"/>'
            '<path d="M-40,-44 C-34,-36 -30,-32 -24,-28 M-10,-52 C-4,-44 0,-40 6,-36 M22,-50 C28,-42 32,-38 38,-34" fill="none"/>'
            + highlight(-40, -40, 12, 5, -15))


def bread_slice(crumb="#f0d9a8"):
    return (f'<path d="M-40,0 L-40,-66 C-58,-70 -58,-100 -30,-104 C-14,-118 14,-118 30,-104 C58,-100 58,-70 40,-66 L40,0Z" fill="{BROWN}"/>'
            f'<path d="M-33,-6 L-33,-70 C-48,-74 -48,-96 -26,-98 C-12,-110 12,-110 26,-98 C48,-96 48,-74 33,-70 L33,-6Z" fill="{crumb}" stroke="none"/>'
            + "".join(f'<ellipse cx="{x}" cy="{y}" rx="3" ry="2" fill="{BROWN}" stroke="none" opacity="0.7"/>'
                      for x, y in [(-16, -80), (10, -90), (18, -50), (-12, -30), (0, -60), (-20, -55), (14, -20)]))


def fish(color="#e59a70"):
    return (f'<path d="M46,-30 L72,-50 L68,-30 L72,-10Z" fill="{color}"/>'
            f'<path d="M-62,-30 C-44,-58 20,-60 48,-30 C20,0 -44,-2 -62,-30Z" fill="{color}"/>'
            f'<path d="M-10,-52 C0,-64 14,-60 20,-50Z" fill="{color}"/>'
            '<path d="M-30,-48 C-24,-38 -24,-22 -30,-12" fill="none"/>'
            f'<circle cx="-44" cy="-34" r="4" fill="{INK}"/>'
            '<path d="M-8,-34 q5,-5 10,0 M6,-26 q5,-5 10,0 M-4,-20 q5,-5 10,0" fill="none" opacity="0.5"/>'
            + highlight(-14, -44, 16, 3, 0))


def egg(color=WHITE):
    return f'<path d="M0,-76 C-24,-76 -34,-38 -34,-24 C-34,-6 -18,0 0,0 C18,0 34,-6 34,-24 C34,-38 24,-76 0,-76Z" fill="{color}"/>' + highlight(-14, -48, 5, 10)


def eggs():
    return ('<g transform="translate(-22 0)">' + egg("#f2dcc0") + '</g><g transform="translate(24 0) scale(0.92)">' + egg() + '</g>')


def fried_egg():
    return (f'<path d="M-56,-10 C-66,-26 -40,-34 -20,-32 C0,-44 40,-36 52,-22 C64,-10 40,0 10,0 C-20,2 -50,2 -56,-10Z" fill="#ffffff"/>'
            f'<ellipse cx="0" cy="-20" rx="16" ry="9" fill="{YELLOW}"/>' + highlight(-5, -23, 5, 2, 0))


def cheese():
    holes = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r*0.8}" fill="#e1a93c"/>' for x, y, r in [(-30, -24, 6), (-6, -14, 5), (16, -28, 7), (34, -12, 4)])
    return (f'<path d="M-50,-44 L50,-64 L50,0 L-50,0Z" fill="{YELLOW}"/>'
            f'<path d="M-50,-44 L50,-64 L66,-56 L-30,-40Z" fill="#f7d57a"/>'
            f'<path d="M50,-64 L66,-56 L66,-6 L50,0Z" fill="#e1a93c"/>' + holes)


def milk():
    return (f'<path d="M-30,-80 L30,-80 L30,0 L-30,0Z" fill="{WHITE}"/>'
            f'<path d="M-30,-80 L-16,-108 L16,-108 L30,-80Z" fill="#e9e0cf"/>'
            f'<rect x="-12" y="-118" width="24" height="10" fill="{WHITE}"/>'
            f'<path d="M-30,-50 C-10,-40 10,-60 30,-48 L30,0 L-30,0Z" fill="{WATER}"/>'
            f'<path d="M0,-72 C-8,-62 -8,-56 0,-56 C8,-56 8,-62 0,-72Z" fill="{WATER}"/>')


def yogurt():
    return (f'<path d="M-32,-62 L32,-62 L24,0 L-24,0Z" fill="{WHITE}"/>'
            f'<ellipse cx="0" cy="-62" rx="34" ry="8" fill="{PINK}"/>'
            f'<path d="M-29,-38 L29,-38 L27,-22 L-27,-22Z" fill="{PINK}"/>')


def drumstick():
    return (f'<path d="M16,-40 L52,-66" fill="none" stroke-width="14" stroke="{INK}"/>'
            f'<path d="M16,-40 L52,-66" fill="none" stroke-width="8" stroke="{WHITE}"/>'
            f'<circle cx="54" cy="-72" r="8" fill="{WHITE}"/><circle cx="60" cy="-64" r="8" fill="{WHITE}"/>'
            f'<path d="M-50,-24 C-58,-50 -30,-72 -4,-62 C14,-56 28,-40 24,-28 C18,-10 -40,4 -50,-24Z" fill="{BROWN}"/>'
            + highlight(-30, -48, 10, 5, -30))


def salt_shaker():
    holes = "".join(f'<circle cx="{x}" cy="-86" r="2" fill="{INK}" stroke="none"/>' for x in (-10, 0, 10))
    return (f'<path d="M-26,-70 L26,-70 L30,-8 C30,-3 26,0 20,0 L-20,0 C-26,0 -30,-3 -30,-8Z" fill="{WHITE}"/>'
            f'<path d="M-24,-70 C-24,-96 24,-96 24,-70Z" fill="{GREY}"/>' + holes
            + '<path d="M-16,-56 L-16,-14" fill="none" stroke="#ffffff" stroke-width="4"/>'
            + "".join(f'<rect x="{x}" y="{y}" width="3" height="3" fill="{WHITE}" stroke="none"/>'
                      for x, y in [(40, -6), (48, -3), (56, -8), (-50, -4)]))


def sugar_cubes():
    def cube(x, y):
        return (f'<g transform="translate({x} {y})"><path d="M-14,-20 L14,-20 L14,0 L-14,0Z" fill="{WHITE}"/>'
                f'<path d="M-14,-20 L-6,-28 L22,-28 L14,-20Z" fill="#ffffff"/><path d="M14,-20 L22,-28 L22,-8 L14,0Z" fill="#e9e0cf"/></g>')
    return cube(-30, 0) + cube(4, 0) + cube(-14, -20)


def jar(content=GREEN, pieces=LIGHT_GREEN):
    return (f'<path d="M-36,-84 L36,-84 C42,-84 44,-80 44,-74 L44,-8 C44,-3 40,0 34,0 L-34,0 C-40,0 -44,-3 -44,-8 L-44,-74 C-44,-80 -42,-84 -36,-84Z" fill="{content}"/>'
            + "".join(f'<ellipse cx="{x}" cy="{y}" rx="10" ry="5" fill="{pieces}" transform="rotate({r} {x} {y})"/>'
                      for x, y, r in [(-20, -60, 20), (10, -66, -20), (24, -40, 40), (-14, -30, -30), (8, -18, 10)])
            + f'<rect x="-38" y="-100" width="76" height="18" rx="4" fill="{RED}"/>'
            + '<path d="M-32,-72 L-32,-12" fill="none" stroke="#ffffff" stroke-width="5" opacity="0.5"/>')


def fridge():
    return (f'<rect x="-50" y="-200" width="100" height="200" rx="10" fill="{WHITE}"/>'
            '<path d="M-50,-130 L50,-130" fill="none"/>'
            f'<rect x="-40" y="-190" width="6" height="40" rx="3" fill="{GREY}"/><rect x="-40" y="-120" width="6" height="50" rx="3" fill="{GREY}"/>'
            f'<rect x="-44" y="6" width="14" height="4" fill="{INK}"/><rect x="30" y="6" width="14" height="4" fill="{INK}"/>'
            f'<circle cx="20" cy="-170" r="6" fill="{RED}"/><rect x="6" y="-100" width="26" height="18" fill="{YELLOW}" transform="rotate(-8 19 -91)"/>')


def snowflake(r=30, color=WHITE):
    out = ""
    for a in range(0, 180, 60):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        out += f'<path d="M{f(-r*c)},{f(-r*s)} L{f(r*c)},{f(r*s)}" fill="none" stroke="{color}" stroke-width="5"/>'
        for sign in (1, -1):
            bx, by = sign * r * 0.6 * c, sign * r * 0.6 * s
            for da in (35, -35):
                a2 = math.radians(a + da + (180 if sign < 0 else 0))
                out += f'<path d="M{f(bx)},{f(by)} L{f(bx + 10*math.cos(a2))},{f(by + 10*math.sin(a2))}" fill="none" stroke="{color}" stroke-width="4"/>'
    return out


def freezer_bag(content=BERRY_BLUE):
    return (f'<path d="M-44,-96 L44,-96 L46,-6 C46,-2 42,0 38,0 L-38,0 C-42,0 -46,-2 -46,-6Z" fill="#e4f0ec" fill-opacity="0.85"/>'
            f'<rect x="-44" y="-104" width="88" height="10" rx="3" fill="{RED}"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="10" fill="{content}"/>' for x, y in
                      [(-26, -14), (-4, -12), (20, -14), (34, -30), (-16, -32), (8, -34), (-30, -48), (22, -52), (-4, -56)])
            + '<g transform="translate(14 -78) scale(0.45)">' + snowflake(30, BERRY_BLUE) + '</g>')


def cutting_board(width=260):
    hw = width / 2
    return (f'<rect x="{f(-hw)}" y="-22" width="{f(width)}" height="22" rx="10" fill="{LIGHT_BROWN}"/>'
            f'<rect x="{f(-hw)}" y="-30" width="{f(width)}" height="16" rx="8" fill="#e6b57e"/>'
            f'<circle cx="{f(hw - 22)}" cy="-22" r="5" fill="{TABLE_EDGE}"/>')


def knife():
    return (f'<path d="M-70,-8 L10,-8 L10,0 L-60,0 C-66,0 -70,-4 -70,-8Z" fill="#dcd6d0"/>'
            f'<rect x="10" y="-10" width="54" height="12" rx="5" fill="{BROWN}"/>')


def spoon():
    return (f'<ellipse cx="-46" cy="-8" rx="20" ry="9" fill="#dcd6d0"/>'
            f'<path d="M-28,-9 L50,-6 C54,-6 54,0 50,0 L-28,-6Z" fill="#dcd6d0"/>')


def fork():
    return (f'<path d="M-20,-8 L50,-6 C54,-6 54,0 50,0 L-20,-2Z" fill="#dcd6d0"/>'
            f'<path d="M-20,-10 L-40,-12 M-20,-7 L-42,-7 M-20,-4 L-40,-2 M-20,-10 C-26,-10 -26,-2 -20,-2" fill="none"/>')


def label_card(rows=7):
    """A nutrition label: heading bar, rows with values."""
    out = (f'<rect x="-60" y="-160" width="120" height="160" rx="6" fill="{WHITE}"/>'
           f'<rect x="-50" y="-150" width="100" height="14" rx="3" fill="{INK}" stroke="none"/>')
    y = -126
    for i in range(rows):
        wl = [56, 40, 62, 48, 36, 54, 44, 50][i % 8]
        out += (f'<rect x="-50" y="{y}" width="{wl}" height="6" rx="3" fill="{GREY}" stroke="none"/>'
                f'<rect x="{36 - (i % 3) * 6}" y="{y}" width="{14 + (i % 3) * 6}" height="6" rx="3" fill="{LIGHT_BROWN}" stroke="none"/>'
                f'<path d="M-50,{y + 11} L50,{y + 11}" fill="none" stroke-width="1.2" opacity="0.3"/>')
        y += 16
    return out


def magnifier():
    return (f'<path d="M26,-26 L66,14" fill="none" stroke-width="14" stroke="{INK}"/>'
            f'<path d="M30,-22 L64,12" fill="none" stroke-width="8" stroke="{BROWN}"/>'
            f'<circle cx="0" cy="-54" r="40" fill="#ffffff" fill-opacity="0.35" stroke-width="9"/>'
            f'<circle cx="0" cy="-54" r="40" fill="none" stroke="{ORANGE}" stroke-width="4"/>'
            + highlight(-14, -70, 10, 5, -40))


def kitchen_scale(display="250"):
    return (f'<ellipse cx="0" cy="-70" rx="66" ry="10" fill="#dcd6d0"/>'
            f'<path d="M-10,-64 L10,-64 L8,-52 L-8,-52Z" fill="{GREY}"/>'
            f'<path d="M-56,-52 L56,-52 C62,-52 64,-48 64,-42 L60,-6 C60,-2 56,0 52,0 L-52,0 C-56,0 -60,-2 -60,-6 L-64,-42 C-64,-48 -62,-52 -56,-52Z" fill="{ORANGE}"/>'
            f'<rect x="-30" y="-40" width="60" height="24" rx="4" fill="{INK}"/>'
            + _digits(display, -22, -22, 8))


_SEG = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
        "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def _digits(text, x, y, w):
    """Seven-segment digits, baseline at y, each w wide."""
    out = ""
    h = w * 1.6
    for ch in text:
        pts = {"a": (0, -h, w, -h), "b": (w, -h, w, -h/2), "c": (w, -h/2, w, 0), "d": (0, 0, w, 0),
               "e": (0, -h/2, 0, 0), "f": (0, -h, 0, -h/2), "g": (0, -h/2, w, -h/2)}
        for s in _SEG.get(ch, ""):
            x0, y0, x1, y1 = pts[s]
            out += f'<path d="M{f(x+x0)},{f(y+y0)} L{f(x+x1)},{f(y+y1)}" fill="none" stroke="{YELLOW}" stroke-width="2.4"/>'
        x += w * 1.8
    return out


def calendar(accent=RED, marks=(3, 9, 10, 17, 24)):
    out = (f'<rect x="-70" y="-150" width="140" height="150" rx="8" fill="{WHITE}"/>'
           f'<path d="M-70,-118 L-70,-142 C-70,-147 -66,-150 -62,-150 L62,-150 C66,-150 70,-147 70,-142 L70,-118Z" fill="{accent}"/>'
           f'<rect x="-40" y="-160" width="8" height="22" rx="4" fill="{INK}"/><rect x="32" y="-160" width="8" height="22" rx="4" fill="{INK}"/>')
    for i in range(28):
        cx, cy = -56 + (i % 7) * 18.6, -104 + (i // 7) * 24
        fill = accent if i in marks else GREY
        op = "1" if i in marks else "0.55"
        out += f'<rect x="{f(cx)}" y="{f(cy)}" width="12" height="12" rx="3" fill="{fill}" stroke="none" opacity="{op}"/>'
    return out


def clock(hours=6, minutes=0):
    ha = math.radians(hours * 30 + minutes * 0.5 - 90)
    ma = math.radians(minutes * 6 - 90)
    return (f'<circle cx="0" cy="-56" r="58" fill="{BROWN}"/><circle cx="0" cy="-56" r="50" fill="{WHITE}"/>'
            + "".join(f'<path d="M{f(40*math.cos(math.radians(a)))},{f(-56+40*math.sin(math.radians(a)))} '
                      f'L{f(46*math.cos(math.radians(a)))},{f(-56+46*math.sin(math.radians(a)))}" fill="none"/>' for a in range(0, 360, 30))
            + f'<path d="M0,-56 L{f(24*math.cos(ha))},{f(-56+24*math.sin(ha))}" fill="none" stroke-width="5"/>'
            + f'<path d="M0,-56 L{f(36*math.cos(ma))},{f(-56+36*math.sin(ma))}" fill="none" stroke-width="3.5"/>'
            + f'<circle cx="0" cy="-56" r="5" fill="{RED}"/>')


def drop(color=WATER):
    return f'<path d="M0,-90 C-20,-60 -34,-44 -34,-28 C-34,-10 -18,0 0,0 C18,0 34,-10 34,-28 C34,-44 20,-60 0,-90Z" fill="{color}"/>' + highlight(-14, -30, 5, 10)


def sun(r=34):
    rays = "".join(f'<path d="M{f((r+8)*math.cos(math.radians(a)))},{f((r+8)*math.sin(math.radians(a)))} '
                   f'L{f((r+22)*math.cos(math.radians(a)))},{f((r+22)*math.sin(math.radians(a)))}" fill="none" stroke="{YELLOW}" stroke-width="7"/>'
                   for a in range(0, 360, 45))
    return rays + f'<circle cx="0" cy="0" r="{r}" fill="{YELLOW}" stroke="none"/>'


def moon():
    return f'<path d="M0,-40 A40,40 0 0 0 0,40 A22,40 0 0 1 0,-40Z" fill="{YELLOW}" stroke="none"/>'


def window():
    return (f'<rect x="-90" y="-160" width="180" height="160" rx="6" fill="#cfe6e0"/>'
            '<path d="M0,-160 L0,0 M-90,-80 L90,-80" fill="none" stroke-width="8"/>'
            f'<rect x="-104" y="-6" width="208" height="14" rx="4" fill="{WHITE}"/>')


# Objects that stand on the table cast a soft shadow this wide (half-width); others cast none.
SHADOW = {
    "apple": 44, "pear": 40, "tomato": 46, "citrus": 36, "lemon": 44, "citrus_half": 40, "carrot": 18,
    "cucumber": 52, "zucchini": 56, "cabbage": 44, "pumpkin": 54, "strawberry": 22, "cherries": 34,
    "plum": 30, "potato": 48, "onion": 40, "garlic": 36, "beet": 34, "pepper": 42,
    "broccoli": 30, "greens": 30, "radish": 22, "corn": 26, "mushroom": 30, "watermelon": 60,
    "avocado": 34, "banana": 52, "berries": 40, "sprouts": 34, "nuts": 46, "glass": 28, "jug": 42,
    "bottle": 30, "oil_bottle": 30, "mug": 40, "teapot": 50, "can": 28, "juice_box": 34, "pan": 80,
    "pot": 62, "steamer": 62, "plate": 70, "plate_top": 70, "bowl": 58, "porridge": 58,
    "beans_bowl": 58, "bread": 70, "bread_slice": 42, "fish": 62, "egg": 32, "eggs": 56,
    "fried_egg": 60, "cheese": 62, "milk": 32, "yogurt": 30, "drumstick": 52, "salt_shaker": 30,
    "sugar_cubes": 44, "jar": 44, "fridge": 54, "freezer_bag": 46, "cutting_board": 130,
    "knife": 68, "spoon": 66, "fork": 62, "kitchen_scale": 64, "clock": 40, 
    "label_card": 60,
}
