#!/usr/bin/env python3
"""Writes README.txt for the release files from the user's sections of README.md.

The text before the first section, then the sections named below in the
README's order, as plain text with Windows line ends. A named section that is
missing is an error, so a renamed heading cannot drop a section silently.
Usage: readme-text.py README.md README.txt
"""
import re
import sys

USER_SECTIONS = [
    "Installing Vellumap",
    "Steering the map",
    "Opening a path, the keyboard and the Window menu",
    "The largest files window",
    "Saved scans in the window",
    "Saved scans and diff",
]


def sections(lines):
    """(heading, lines) for the introduction (heading None) and each '## ' section."""
    heading, body = None, []
    for line in lines:
        if line.startswith("## "):
            yield heading, body
            heading, body = line[3:].strip(), []
        else:
            body.append(line)
    yield heading, body


def plain(lines):
    out, in_code, skip_caption, in_caption = [], False, False, False
    for line in lines:
        if line.startswith("```"):
            in_code = not in_code
            continue
        if in_code:
            out.append("    " + line)
            continue
        # A picture and its caption mean nothing in plain text.
        # The caption is the first paragraph after the picture.
        if line.startswith("!["):
            skip_caption, in_caption = True, False
            continue
        if skip_caption:
            if line.strip():
                in_caption = True
            elif in_caption:
                skip_caption = False
            continue
        if line.startswith("#"):
            level = len(line) - len(line.lstrip("#"))
            title = line.lstrip("#").strip()
            out += [title, ("=" if level <= 2 else "-") * len(title)]
            continue
        line = re.sub(r"\*\*(.+?)\*\*", r"\1", line)
        line = re.sub(r"`([^`]*)`", r"\1", line)
        out.append(line)
    return out


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    found = dict((h, body) for h, body in sections(lines))
    missing = [name for name in USER_SECTIONS if name not in found]
    if missing:
        sys.exit("readme-text.py: no section " + ", ".join(missing) + " in " + source)
    text = []
    for heading, body in sections(lines):
        if heading is None:
            text += body
        elif heading in USER_SECTIONS:
            text += ["## " + heading] + body
    result = "\r\n".join(plain(text)).strip() + "\r\n"
    # Dropped pictures leave runs of blank lines.
    result = re.sub(r"(\r\n){3,}", "\r\n\r\n", result)
    with open(target, "w", encoding="utf-8", newline="") as f:
        f.write(result)


if __name__ == "__main__":
    main()
