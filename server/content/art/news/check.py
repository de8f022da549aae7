#!/usr/bin/python3
"""Checks the news content before the server imports it.

    server/content/art/news/check.py              # check server/content
    server/content/art/news/check.py DIR          # check another content folder
    server/content/art/news/check.py --self-test  # show that each fault is caught

For every news/items/NNN.txt (numbered from 001 without gaps): UTF-8 with LF line ends, a title
on line 1, a picture file name on line 2 that exists in news/pictures/, an empty line 3, then at
least three paragraphs separated by one empty line. Each picture is a real PNG or JPEG whose
pixel size is the size its drawing (art/news/svg/<name>.svg) declares, no larger than 150 KB;
no picture is left over or used twice. Exit status 0 when all is well, 1 with one line per fault.
"""

import os
import re
import shutil
import struct
import sys
import tempfile

TITLE_MAX = 60
BODY_MIN, BODY_MAX = 500, 1200  # characters of paragraph text
MIN_PARAGRAPHS = 3
PICTURE_MAX_BYTES = 150 * 1024


def image_size(data):
    """(kind, width, height) of a PNG or JPEG, or None when it is neither."""
    if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
        w, h = struct.unpack(">II", data[16:24])
        return "png", w, h
    if data[:2] == b"\xff\xd8":
        i = 2
        while i + 9 < len(data):
            if data[i] != 0xFF:
                return None
            marker = data[i + 1]
            length = struct.unpack(">H", data[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF):
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return "jpeg", w, h
            i += 2 + length
    return None


def drawing_size(svg_path):
    with open(svg_path, encoding="utf-8") as fh:
        head = fh.read(400)
    m = re.search(r'<svg[^>]*\bwidth="(\d+)"[^>]*\bheight="(\d+)"', head)
    return (int(m.group(1)), int(m.group(2))) if m else None


def check_item(path, pictures_dir):
    """Faults of one item file; also returns the picture it names (or None)."""
    name = os.path.basename(path)
    faults = []
    with open(path, "rb") as fh:
        raw = fh.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        return [f"{name}: not UTF-8"], None
    if text.startswith("\ufeff"):
        faults.append(f"{name}: starts with a byte order mark")
    if "\r" in text:
        faults.append(f"{name}: has CR line ends")
    lines = text.rstrip("\n").split("\n")
    if len(lines) < 4:
        return faults + [f"{name}: needs a title, a picture, an empty line and paragraphs"], None
    title, picture, gap = lines[0].strip(), lines[1].strip(), lines[2]
    if not title:
        faults.append(f"{name}: empty title")
    elif len(title) > TITLE_MAX:
        faults.append(f"{name}: title longer than {TITLE_MAX} characters")
    if gap.strip():
        faults.append(f"{name}: line 3 is not empty")
    if not re.fullmatch(r"[a-z0-9][a-z0-9-]*\.(png|jpg|jpeg)", picture):
        faults.append(f"{name}: picture name '{picture}' is not a plain .png/.jpg file name")
        picture = None
    elif not os.path.isfile(os.path.join(pictures_dir, picture)):
        faults.append(f"{name}: picture {picture} does not exist")
    body = "\n".join(lines[3:])
    if "\n\n\n" in body or body.startswith("\n"):
        faults.append(f"{name}: paragraphs must be separated by exactly one empty line")
    paragraphs = [p for p in body.split("\n\n") if p.strip()]
    if len(paragraphs) < MIN_PARAGRAPHS:
        faults.append(f"{name}: {len(paragraphs)} paragraphs, needs at least {MIN_PARAGRAPHS}")
    if "<br>" in body:
        faults.append(f"{name}: '<br>' inside the text would split a paragraph")
    length = sum(len(p) for p in paragraphs)
    if not BODY_MIN <= length <= BODY_MAX:
        faults.append(f"{name}: body has {length} characters, wants {BODY_MIN}-{BODY_MAX}")
    return faults, picture


def check_picture(picture, pictures_dir, svg_dir):
    path = os.path.join(pictures_dir, picture)
    with open(path, "rb") as fh:
        data = fh.read()
    info = image_size(data)
    if info is None:
        return [f"{picture}: neither PNG nor JPEG"]
    kind, w, h = info
    faults = []
    if (kind == "png") != picture.endswith(".png"):
        faults.append(f"{picture}: is a {kind} file under another extension")
    if len(data) > PICTURE_MAX_BYTES:
        faults.append(f"{picture}: {len(data)} bytes, over {PICTURE_MAX_BYTES}")
    svg = os.path.join(svg_dir, os.path.splitext(picture)[0] + ".svg")
    if not os.path.isfile(svg):
        faults.append(f"{picture}: no drawing {os.path.relpath(svg, os.path.dirname(svg_dir))}")
    else:
        declared = drawing_size(svg)
        if declared != (w, h):
            faults.append(f"{picture}: is {w}x{h}, its drawing says {declared}")
    return faults


def check(content):
    items_dir = os.path.join(content, "news", "items")
    pictures_dir = os.path.join(content, "news", "pictures")
    svg_dir = os.path.join(content, "art", "news", "svg")
    faults = []
    names = sorted(n for n in os.listdir(items_dir) if not n.startswith("."))
    for n in names:
        if not re.fullmatch(r"\d{3}\.txt", n):
            faults.append(f"{n}: item files are named NNN.txt")
    numbered = [n for n in names if re.fullmatch(r"\d{3}\.txt", n)]
    expected = [f"{i:03d}.txt" for i in range(1, len(numbered) + 1)]
    if numbered != expected:
        missing = sorted(set(expected) - set(numbered))
        faults.append(f"items are not numbered 001..{len(numbered):03d} without gaps (missing {', '.join(missing) or 'none'})")
    used = {}
    for n in numbered:
        item_faults, picture = check_item(os.path.join(items_dir, n), pictures_dir)
        faults += item_faults
        if picture:
            if picture in used:
                faults.append(f"{n}: picture {picture} is already used by {used[picture]}")
            used.setdefault(picture, n)
    for picture in sorted(used):
        if os.path.isfile(os.path.join(pictures_dir, picture)):
            faults += check_picture(picture, pictures_dir, svg_dir)
    for extra in sorted(set(os.listdir(pictures_dir)) - set(used)):
        faults.append(f"{extra}: picture used by no item")
    if len({check_picture_shape(pictures_dir, p) for p in used if os.path.isfile(os.path.join(pictures_dir, p))} - {None}) < 3:
        faults.append("pictures need varied proportions (at least three different sizes)")
    return faults, len(numbered)


def check_picture_shape(pictures_dir, picture):
    with open(os.path.join(pictures_dir, picture), "rb") as fh:
        info = image_size(fh.read(65536))
    return info[1:] if info else None


def self_test():
    """Breaks a copy of the content in known ways; every break must be reported."""
    here = os.path.dirname(os.path.abspath(__file__))
    content = os.path.normpath(os.path.join(here, "..", ".."))
    faults, _ = check(content)
    if faults:
        print("the shipped content has faults; fix them first", file=sys.stderr)
        return 1

    def edit_item(root, n, change):
        p = os.path.join(root, "news", "items", n)
        with open(p, encoding="utf-8") as fh:
            t = fh.read()
        with open(p, "w", encoding="utf-8") as fh:
            fh.write(change(t))

    def picture_of(root, n):
        with open(os.path.join(root, "news", "items", n), encoding="utf-8") as fh:
            return fh.read().split("\n")[1]

    def two_paragraphs(t):
        head, body = t.split("\n\n", 1)
        return head + "\n\n" + "\n\n".join(body.rstrip("\n").split("\n\n")[:2]) + "\n"

    def wrong_size(root):
        stem = os.path.splitext(picture_of(root, "003.txt"))[0]
        svg = os.path.join(root, "art", "news", "svg", stem + ".svg")
        with open(svg, encoding="utf-8") as fh:
            t = fh.read()
        with open(svg, "w", encoding="utf-8") as fh:
            fh.write(re.sub(r'width="(\d+)"', lambda m: f'width="{int(m.group(1)) + 1}"', t, count=1))

    cases = [
        ("missing picture", lambda r: os.remove(os.path.join(r, "news", "pictures", picture_of(r, "002.txt"))), "does not exist"),
        ("two paragraphs", lambda r: edit_item(r, "004.txt", two_paragraphs), "paragraphs, needs"),
        ("empty title", lambda r: edit_item(r, "005.txt", lambda t: "\n" + t.split("\n", 1)[1]), "empty title"),
        ("size differs from drawing", wrong_size, "its drawing says"),
        ("gap in numbering", lambda r: os.rename(os.path.join(r, "news", "items", "006.txt"),
                                                 os.path.join(r, "news", "items", "099.txt")), "without gaps"),
        ("picture not an image", lambda r: open(os.path.join(r, "news", "pictures", picture_of(r, "007.txt")), "wb").write(b"GIF89a" + b"\0" * 40),
         "neither PNG nor JPEG"),
        ("text with markup", lambda r: edit_item(r, "008.txt", lambda t: t.replace("\n\n", "<br>", 2).replace("<br>", "\n\n", 1)), "'<br>'"),
    ]
    failed = 0
    for label, breakit, expect in cases:
        tmp = tempfile.mkdtemp()
        try:
            for part in (os.path.join("news", "items"), os.path.join("news", "pictures"), os.path.join("art", "news", "svg")):
                shutil.copytree(os.path.join(content, part), os.path.join(tmp, part))
            breakit(tmp)
            got, _ = check(tmp)
            ok = any(expect in g for g in got)
            print(("caught " if ok else "MISSED ") + label)
            failed += not ok
        finally:
            shutil.rmtree(tmp)
    return 1 if failed else 0


def main(argv):
    if argv[:1] == ["--self-test"]:
        return self_test()
    here = os.path.dirname(os.path.abspath(__file__))
    content = argv[0] if argv else os.path.normpath(os.path.join(here, "..", ".."))
    faults, count = check(content)
    for line in faults:
        print(line)
    if not faults:
        print(f"{count} news items, all well formed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
