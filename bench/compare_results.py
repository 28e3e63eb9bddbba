#!/usr/bin/python3
"""Turns the outputs that run_comparison.sh collected into one Markdown report.

Each tool's output becomes groups of files it holds for the same picture; the corpus manifest
says what each file really is, so the report can say how many byte copies, re-encodes and
brightened copies each tool found and how many of its groups join different pictures.
"""

import argparse
import json
import os
import sys

COPY_KINDS = ("byte-copy", "re-encode", "brightened")
TIMEOUT_STATUS = 124


# ---------------------------------------------------------------------------------------------
# Reading


def read_manifest(corpus):
    path = os.path.join(corpus, "manifest.tsv")
    entries = {}
    with open(path, encoding="utf-8") as manifest:
        columns = manifest.readline().rstrip("\n").split("\t")
        for line in manifest:
            row = dict(zip(columns, line.rstrip("\n").split("\t")))
            entries[row["path"]] = row
    return entries


def read_measurement(work, name):
    """Wall, CPU and peak memory from GNU time's "%e %U %S %M %x" line, or None."""
    try:
        with open(os.path.join(work, f"{name}.time"), encoding="utf-8") as file:
            lines = [line.split() for line in file if line.strip()]
    except FileNotFoundError:
        return None
    # GNU time writes "Command exited with non-zero status N" before its own line.
    fields = next((line for line in reversed(lines) if len(line) == 5), None)
    if fields is None:
        return None
    wall, user, system, peak_kib, status = fields
    return {"wall": float(wall), "cpu": float(user) + float(system),
            "peak_mib": int(peak_kib) / 1024, "status": int(status)}


def read_text(work, name, suffix):
    try:
        with open(os.path.join(work, f"{name}.{suffix}"), encoding="utf-8",
                  errors="surrogateescape") as file:
            return file.read()
    except FileNotFoundError:
        return ""


class Groups:
    """Union of files a tool holds for one picture."""

    def __init__(self):
        self.parent = {}

    def find(self, item):
        self.parent.setdefault(item, item)
        root = item
        while self.parent[root] != root:
            root = self.parent[root]
        while self.parent[item] != root:
            self.parent[item], item = root, self.parent[item]
        return root

    def join(self, items):
        items = list(items)
        for item in items[1:]:
            self.parent[self.find(item)] = self.find(items[0])

    def sets(self):
        result = {}
        for item in self.parent:
            result.setdefault(self.find(item), []).append(item)
        return [sorted(members) for members in result.values() if len(members) > 1]


def varnock_groups(text, notes):
    groups = Groups()
    passes = []
    events = []
    results = {}
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip():
            continue
        try:
            event = json.loads(line)
        except json.JSONDecodeError:
            notes.append(f"varnock-cli: line {number} is not JSON: {line[:120]!r}")
            continue
        if event.get("event") == "delete":
            events.append(event)
            results[event.get("result")] = results.get(event.get("result"), 0) + 1
            groups.join((event["kept"], event["deleted"]))
        elif event.get("event") == "pass":
            passes.append(event)
        else:
            notes.append(f"varnock-cli: line {number} has an unknown event: {line[:120]!r}")
    details = {"delete_events": len(events), "events": events, "passes": passes,
               "results": results}
    return groups.sets(), details


def findimagedupes_groups(text):
    # One group a line, names separated by spaces (the corpus names have none).
    return [sorted(line.split()) for line in text.splitlines() if len(line.split()) > 1]


def jdupes_groups(text):
    groups, current = [], []
    for line in text.splitlines() + [""]:
        if line:
            current.append(line)
            continue
        if len(current) > 1:
            groups.append(sorted(current))
        current = []
    return groups


def rmlint_groups(work, notes):
    try:
        with open(os.path.join(work, "rmlint.json"), encoding="utf-8") as file:
            records = json.load(file)
    except (FileNotFoundError, json.JSONDecodeError) as error:
        notes.append(f"rmlint: no readable rmlint.json ({error})")
        return []
    by_digest = {}
    for record in records:
        if record.get("type") == "duplicate_file":
            by_digest.setdefault(record["checksum"], []).append(record["path"])
    return [sorted(paths) for paths in by_digest.values() if len(paths) > 1]


# ---------------------------------------------------------------------------------------------
# Judging groups against the manifest


def relative(corpus, path):
    return os.path.relpath(os.path.realpath(path), corpus)


def judge(groups, corpus, manifest):
    """What the groups found, counted per kind of copy."""
    found = {kind: 0 for kind in COPY_KINDS}
    found_paths = set()
    mixed = 0
    unknown = set()
    files = 0
    for members in groups:
        files += len(members)
        pictures = {}
        for path in members:
            entry = manifest.get(relative(corpus, path))
            if entry is None:
                unknown.add(path)
                continue
            pictures.setdefault(entry["group"], []).append(entry)
        if len(pictures) > 1:
            mixed += 1
        for entries in pictures.values():
            if len(entries) < 2:
                continue
            for entry in entries:
                if entry["kind"] in found:
                    found[entry["kind"]] += 1
                    found_paths.add(entry["path"])
    return {"groups": len(groups), "files": files, "found": found, "mixed": mixed,
            "unknown": sorted(unknown), "found_paths": found_paths}


def expected(manifest):
    pictures = {}
    for entry in manifest.values():
        pictures.setdefault(entry["group"], []).append(entry)
    copied = [entries for entries in pictures.values() if len(entries) > 1]
    found = {kind: sum(1 for entry in manifest.values() if entry["kind"] == kind)
             for kind in COPY_KINDS}
    return {"groups": len(copied), "files": sum(len(entries) for entries in copied),
            "found": found, "mixed": 0}


def pixel_check(corpus, manifest, threshold):
    """Which copies an exact search at threshold must find, decoding with Pillow (the same
    libjpeg-turbo) and comparing every pixel of every pair inside each manifest group."""
    try:
        import numpy
        from PIL import Image
    except ImportError:
        return None
    pictures = {}
    for entry in manifest.values():
        pictures.setdefault(entry["group"], []).append(entry)
    groups = []
    for entries in pictures.values():
        if len(entries) < 2:
            continue
        pixels = []
        for entry in entries:
            with Image.open(os.path.join(corpus, entry["path"])) as image:
                pixels.append(numpy.asarray(image.convert("RGB"), dtype=numpy.int32))
        similar = Groups()
        for first in range(len(entries)):
            for second in range(first + 1, len(entries)):
                difference = pixels[first] - pixels[second]
                distance = (difference * difference).sum(axis=2).max()
                if distance < threshold:
                    similar.join((entries[first]["path"], entries[second]["path"]))
        groups.extend(similar.sets())
    return judge([[os.path.join(corpus, path) for path in members] for members in groups],
                 corpus, manifest)


# ---------------------------------------------------------------------------------------------
# Writing


def ratio(value, base):
    if value is None or not base:
        return "—"
    return f"{value / base:.2f}×"


def number(value, digits):
    return "—" if value is None else f"{value:.{digits}f}"


def status_text(measurement):
    if measurement is None:
        return "not run"
    if measurement["status"] == TIMEOUT_STATUS:
        return "timed out"
    if measurement["status"] != 0:
        return f"exit {measurement['status']}"
    return "ok"


def found_cells(judgement, totals):
    if judgement is None:
        return ["—"] * 6
    cells = [str(judgement["groups"]), str(judgement["files"])]
    for kind in COPY_KINDS:
        cells.append(f"{judgement['found'][kind]}/{totals['found'][kind]}")
    cells.append(str(judgement["mixed"]))
    return cells


TOOLS = (
    # name in the work folder, row title
    ("varnock", "varnock-cli find --json (dry run)"),
    ("findimagedupes", "findimagedupes"),
    ("rmlint", "rmlint -T df"),
    ("jdupes", "jdupes -r"),
    ("read-floor", "floor: walk + read 4 KiB of each .jpg"),
    ("decode-floor", "floor: libjpeg-turbo decode of each size-colliding file"),
    ("djpeg-floor", "floor: djpeg per size-colliding file"),
)


def check_catalog(work, corpus, manifest, notes):
    """varnock-cli catalog's sizes against the manifest's."""
    text = read_text(work, "catalog", "out")
    listed = 0
    wrong = []
    for line in text.splitlines():
        parts = line.split("\t")
        if len(parts) != 3:
            continue
        listed += 1
        entry = manifest.get(relative(corpus, parts[2]))
        if entry is None:
            continue
        if (parts[0], parts[1]) != (entry["width"], entry["height"]):
            wrong.append(f"{parts[2]}: {parts[0]}x{parts[1]}, made {entry['width']}x{entry['height']}")
    jpegs = sum(1 for path in manifest if path.lower().endswith(".jpg"))
    if listed != jpegs:
        notes.append(f"varnock-cli catalog listed {listed} files; the corpus has {jpegs}")
    if wrong:
        notes.append(f"varnock-cli catalog gave {len(wrong)} wrong sizes, e.g. {wrong[0]}")


def check_events(details, groups, corpus, manifest, notes):
    """Each delete event against the manifest and the default policy (delete the older)."""
    wrong_size, newer_deleted = [], []
    for event in details["events"]:
        for role in ("kept", "deleted"):
            entry = manifest.get(relative(corpus, event[role]))
            if entry and (str(event.get("width")), str(event.get("height"))) != (
                    entry["width"], entry["height"]):
                wrong_size.append(event[role])
        try:
            if os.stat(event["deleted"]).st_mtime > os.stat(event["kept"]).st_mtime:
                newer_deleted.append(event["deleted"])
        except OSError:
            pass
    if wrong_size:
        notes.append(f"varnock-cli delete events with a size other than the file's: "
                     f"{len(wrong_size)}, e.g. {wrong_size[0]}")
    if newer_deleted:
        notes.append(f"varnock-cli would delete the newer file of a pair: {len(newer_deleted)}, "
                     f"e.g. {newer_deleted[0]}")
    deleted = {event["deleted"] for event in details["events"]}
    if len(deleted) != len(details["events"]):
        notes.append(f"varnock-cli would delete {len(details['events']) - len(deleted)} files "
                     f"twice")
    survivors = [sum(1 for path in members if path not in deleted) for members in groups]
    if any(count != 1 for count in survivors):
        notes.append(f"varnock-cli groups that would not keep exactly one file: "
                     f"{sum(1 for count in survivors if count != 1)}")


def check_varnock(details, manifest, notes):
    jpegs = sum(1 for path in manifest if path.lower().endswith(".jpg"))
    first = next((p for p in details["passes"] if p.get("pass") == 1), None)
    if len(details["passes"]) != 3:
        notes.append(f"varnock-cli printed {len(details['passes'])} pass lines, not 3")
    if first is None:
        return
    if first.get("loaded") != jpegs:
        notes.append(f"varnock-cli pass 1 loaded {first.get('loaded')} of {jpegs} .jpg files")
    if first.get("deleted") != details["delete_events"]:
        notes.append(f"varnock-cli pass 1 says deleted {first.get('deleted')} but printed "
                     f"{details['delete_events']} delete events")
    if first.get("failed"):
        notes.append(f"varnock-cli pass 1 counted {first.get('failed')} failures")
    other = {result: count for result, count in details["results"].items() if result != "dry-run"}
    if other:
        notes.append(f"varnock-cli delete events not marked dry-run: {other}")


def check_against_pixels(judgement, predicted, manifest, notes):
    missed = sorted(predicted["found_paths"] - judgement["found_paths"])
    extra = sorted(judgement["found_paths"] - predicted["found_paths"])
    for paths, what in ((missed, "missed copies that the pixel check finds within tolerance"),
                        (extra, "found copies that the pixel check puts beyond tolerance")):
        if paths:
            shown = ", ".join(f"{path} ({manifest[path]['kind']})" for path in paths[:5])
            notes.append(f"varnock-cli {what}: {len(paths)}, e.g. {shown}")


def report(arguments):
    corpus = os.path.realpath(arguments.corpus)
    work = arguments.work
    manifest = read_manifest(corpus)
    with open(os.path.join(corpus, "corpus.json"), encoding="utf-8") as file:
        description = json.load(file)
    totals = expected(manifest)
    notes = []
    predicted = pixel_check(corpus, manifest, arguments.threshold) if arguments.pixel_check else None

    measurements = {name: read_measurement(work, name) for name, _ in TOOLS}
    judgements = {}
    varnock_details = None
    for name, _ in TOOLS:
        measurement = measurements[name]
        if measurement is None or measurement["status"] == TIMEOUT_STATUS:
            continue
        output = read_text(work, name, "out")
        if name == "varnock":
            groups, varnock_details = varnock_groups(output, notes)
            check_events(varnock_details, groups, corpus, manifest, notes)
        elif name == "findimagedupes":
            groups = findimagedupes_groups(output)
        elif name == "jdupes":
            groups = jdupes_groups(output)
        elif name == "rmlint":
            groups = rmlint_groups(work, notes)
        else:
            continue
        judgements[name] = judge(groups, corpus, manifest)
        if judgements[name]["unknown"]:
            notes.append(f"{name}: {len(judgements[name]['unknown'])} grouped files are not in "
                         f"the manifest, e.g. {judgements[name]['unknown'][0]}")
        if measurement["status"] != 0:
            error = read_text(work, name, "err").strip().splitlines()
            notes.append(f"{name} exited with {measurement['status']}"
                         + (f": {error[-1][:200]}" if error else ""))
    if varnock_details is not None:
        check_varnock(varnock_details, manifest, notes)
    check_catalog(work, corpus, manifest, notes)
    if predicted is not None and "varnock" in judgements:
        check_against_pixels(judgements["varnock"], predicted, manifest, notes)

    base = measurements.get("varnock")
    lines = []
    kinds = ", ".join(f"{count} {kind}" for kind, count in description["kinds"].items())
    lines.append(f"### Corpus `{description['command']}`: {description['files']} files")
    lines.append("")
    lines.append(f"- {kinds}; {description['distinct_sizes']} distinct sizes, "
                 f"{description['files_sharing_a_size']} files share a size with another")
    options = ", ".join(
        f"{key} {','.join(value) if isinstance(value, list) else value}"
        for key, value in description["options"].items() if key != "sources")
    lines.append(f"- made with: {options}")
    lines.append(f"- command: `{arguments.command_line}`")
    lines.append(f"- machine: {arguments.machine}")
    lines.append("")
    lines.append("| tool | status | wall s | × varnock | CPU s | × varnock | peak MiB | × varnock "
                 "| groups | files in groups | byte copies | re-encodes | brightened "
                 "| groups joining distinct pictures |")
    lines.append("|" + "---|" * 14)
    lines.append("| corpus (expected) | | | | | | | | "
                 + " | ".join(found_cells(totals, totals)) + " |")
    if predicted is not None:
        lines.append(f"| pixel check: within tolerance {arguments.tolerance} | | | | | | | | "
                     + " | ".join(found_cells(predicted, totals)) + " |")
    base_wall = base["wall"] if base else None
    base_cpu = base["cpu"] if base else None
    base_peak = base["peak_mib"] if base else None
    for name, title in TOOLS:
        measurement = measurements[name]
        wall = measurement["wall"] if measurement else None
        cpu = measurement["cpu"] if measurement else None
        peak = measurement["peak_mib"] if measurement else None
        cells = [title, status_text(measurement), number(wall, 2), ratio(wall, base_wall),
                 number(cpu, 2), ratio(cpu, base_cpu), number(peak, 1), ratio(peak, base_peak)]
        cells += found_cells(judgements.get(name), totals)
        lines.append("| " + " | ".join(cells) + " |")
    lines.append("")
    floor_texts = [f"{name}: {read_text(work, name, 'out').strip()}"
                   for name in ("read-floor", "decode-floor", "djpeg-floor")
                   if measurements[name] and read_text(work, name, "out").strip()]
    if floor_texts:
        lines.append("Floors: " + "; ".join(floor_texts) + ".")
    if varnock_details is not None:
        passes = "; ".join(
            f"pass {p.get('pass')}: loaded {p.get('loaded')}, compared {p.get('compared')}, "
            f"hits {p.get('hits')}, deleted {p.get('deleted')}, failed {p.get('failed')}"
            for p in varnock_details["passes"])
        lines.append(f"varnock-cli: {varnock_details['delete_events']} delete events; {passes}.")
    lines.append("")
    lines.append("Found counts are copies that a tool put in one group with another file of the "
                 "same picture; a tool that groups by content digest (rmlint, jdupes) can only "
                 "find byte copies. \"groups joining distinct pictures\" are groups that hold "
                 "files of two or more different pictures.")
    if notes:
        lines.append("")
        lines.append("Checks that failed:")
        lines.extend(f"- {note}" for note in notes)
    lines.append("")
    print("\n".join(lines))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--command-line", required=True)
    parser.add_argument("--machine", required=True)
    parser.add_argument("--tolerance", type=int, default=32,
                        help="the tolerance varnock-cli ran with, for the pixel check")
    parser.add_argument("--no-pixel-check", dest="pixel_check", action="store_false",
                        help="skip decoding the manifest's copies (needs python3-numpy)")
    arguments = parser.parse_args(argv)
    # Two pixels match when their squared colour distance is below tolerance² · 3.
    arguments.threshold = arguments.tolerance * arguments.tolerance * 3
    report(arguments)


if __name__ == "__main__":
    main(sys.argv[1:])
