#!/usr/bin/env python3
"""Writes a large English/Russian pair of message files for the check benchmark.

Usage: make-pair.py ORIGINAL TRANSLATION PO SIZE_MIB

ORIGINAL holds English lines {KEY}{}{TEXT} (Windows-1251, ASCII in practice), TRANSLATION the same
keys in another order with Russian texts in Windows-1251, together about SIZE_MIB MiB. The texts have
printf placeholders, XML tags, quotes, numbers, brackets and blanks at their ends, and about one
translation in twenty-five has a fault that one of the checks finds. The same seed gives the same
files every time.

PO is "-" for none, or the pair as a PO file (msgctxt the key, msgid the original's TEXT, msgstr the translation's),
read back from the two message files, as msg2po writes it; it stands in for msg2po until that is in
the tree.
"""

import random
import re
import sys

NOUNS = [("caps", "крышек"), ("stimpaks", "стимуляторов"), ("rounds", "патронов"), ("rads", "рад"),
         ("points", "очков"), ("items", "предметов"), ("minutes", "минут"), ("hours", "часов")]
NAMES = [("the guard", "охранник"), ("the doctor", "доктор"), ("the trader", "торговец"),
         ("the mayor", "мэр"), ("a raider", "налётчик"), ("the scribe", "писарь")]
PLACES = [("Vault City", "Город-Убежище"), ("the Hub", "Хаб"), ("Junktown", "Свалка"),
          ("the Glow", "Сияние"), ("New Reno", "Нью-Рино")]


def pick(rng, table):
    return table[rng.randrange(len(table))]


def message(rng):
    """An English text and its Russian translation."""
    n = rng.randrange(1, 1000)
    noun, noun_ru = pick(rng, NOUNS)
    name, name_ru = pick(rng, NAMES)
    place, place_ru = pick(rng, PLACES)
    kind = rng.randrange(10)
    if kind == 0:
        return f"You have %d {noun}.", f"У вас %d {noun_ru}."
    if kind == 1:
        return (f"<b>Warning:</b> {noun} left: {n}.", f"<b>Внимание:</b> осталось {noun_ru}: {n}.")
    if kind == 2:
        return (f"\"Welcome to {place},\" {name} says.",
                f"\"Добро пожаловать в {place_ru}\", говорит {name_ru}.")
    if kind == 3:
        return "%s hits %s for %d points of damage.", "%s попадает по %s: %d ед. урона."
    if kind == 4:
        return f"Press [Enter] to talk to {name}", f"Нажмите [Enter], чтобы поговорить: {name_ru}"
    if kind == 5:
        return f"Distance to {place}: ", f"Расстояние до {place_ru}: "
    if kind == 6:
        return f"Level {n} reached!", f"Достигнут уровень {n}!"
    if kind == 7:
        return f"%1$s gives you %2$d {noun}", f"%1$s даёт вам %2$d {noun_ru}"
    if kind == 8:
        return f"Travel to {place} takes {n} hours...", f"Дорога до {place_ru} займёт {n} ч..."
    return f"Trade with {name} ({n} {noun})", f"Торговать: {name_ru} ({n} {noun_ru})"


def spoil(rng, original, text):
    """The translation with one fault."""
    kind = rng.randrange(9)
    if kind == 0 and text and text[-1] in ".!":
        return text[:-1]
    if kind == 1:
        return text[:1].lower() + text[1:]
    if kind == 2 and "%d" in text:
        return text.replace("%d", "", 1)
    if kind == 3:
        return text.replace(" ", "  ", 1)
    if kind == 4:
        return original
    if kind == 5 and "(" in text:
        return text.replace("(", "", 1)
    if kind == 6 and "<b>" in text:
        return text.replace("<b>", "", 1)
    if kind == 7 and re.search(r"\d", text):
        return re.sub(r"\d", lambda digit: str((int(digit.group()) + 1) % 10), text, count=1)
    return text + " "


def write_pair(original, translation, size):
    rng = random.Random(12)
    entries = []
    total = 0
    while total < size:
        key = 100000 + len(entries)
        en, ru = message(rng)
        if rng.randrange(25) == 0:
            ru = spoil(rng, en, ru)
        en_line = f"{{{key}}}{{}}{{{en}}}\r\n".encode("cp1251")
        ru_line = f"{{{key}}}{{}}{{{ru}}}\r\n".encode("cp1251")
        entries.append((en_line, ru_line))
        total += len(en_line) + len(ru_line)
    with open(original, "wb") as out:
        for i, (en_line, _) in enumerate(entries):
            if i % 50 == 0:
                out.write(f"# Section {i // 50}\r\n".encode("cp1251"))
            out.write(en_line)
    order = list(range(len(entries)))
    rng.shuffle(order)
    with open(translation, "wb") as out:
        for i in order:
            out.write(entries[i][1])
    return len(entries)


def texts(path):
    found = {}
    for line in open(path, "rb").read().decode("cp1251").split("\r\n"):
        match = re.match(r"^\{([^}]*)\}\{([^}]*)\}\{(.*)\}$", line)
        if match:
            found[match.group(1)] = match.group(3)
    return found


def po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t") + '"'


def write_po(original, translation, po):
    first = texts(original)
    second = texts(translation)
    with open(po, "w", encoding="utf-8") as out:
        out.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for key, text in first.items():
            out.write(f"msgctxt {po_string(key)}\nmsgid {po_string(text)}\n"
                      f"msgstr {po_string(second.get(key, ''))}\n\n")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.split("\n\n")[1])
    original, translation, po, size = sys.argv[1:]
    count = write_pair(original, translation, int(float(size) * 1024 * 1024))
    if po != "-":
        write_po(original, translation, po)
    print(f"{count} keys")


main()
