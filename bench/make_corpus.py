#!/usr/bin/python3
"""Writes reproducible JPEG corpora for comparing varnock-cli with other duplicate finders.

Every corpus is a function of its subcommand, its options and the seed: the same command on
the same machine (same Pillow and libjpeg-turbo) writes the same bytes and the same file
times.  Beside the pictures it writes manifest.tsv (what each file is) and corpus.json (how it
was made and what it holds).

    duplicates   wallpaper photographs at a few shared sizes with byte copies, re-encodes,
                 slightly brightened copies and distinct pictures of the same size
    scale N      N small files of mostly distinct sizes, runs of equal sizes, a few hundred copies
    bytecopies N N photographs, each with byte copies only
    onesize N    N files of one size (640x480) with a few hundred byte copies and re-encodes
    onesize320 N N crops of 320x240 with their own colours, 2 % of them copies
    camera N     N distinct 12-megapixel photographs in year/month folders with copies
    wallpapers N N photographs at 2560x1600, each with byte copies, re-encodes at quality 80-95
                 and slightly brightened copies, so that most have several similar partners
    nearclusters N  N crops of 320x240 (--size) in clusters of one picture with small colour
                 changes, some with a patch in the bottom rows, which the sample grid passes over
    damaged N    N pictures of 1024x768 in near-duplicate pairs, some of them truncated
    progressive-scans N  N 12-megapixel progressive files with hundreds of scans each
    samebytes N  N distinct pictures of one pixel size, padded to one byte size
    huge N       N pictures of 12000x12000 in near-duplicate pairs
    diamond L    L levels of folders, each linked twice to the next
    trashchain N a chain of N nested empty folders of one name

Needs Debian's python3-pil, mate-backgrounds and plasma-workspace-wallpapers.
"""

import argparse
import io
import json
import os
import random
import re
import shutil
import subprocess
import sys
from multiprocessing import Pool

try:
    from PIL import Image, features
except ImportError:
    sys.exit("make_corpus.py: needs Pillow: apt-get install python3-pil (and run /usr/bin/python3)")

SOURCE_ROOTS = ("/usr/share/backgrounds", "/usr/share/wallpapers")
SOURCE_PACKAGES = "mate-backgrounds plasma-workspace-wallpapers"
SOURCE_SUFFIXES = (".jpg", ".jpeg", ".png")
MANIFEST_NAME = "manifest.tsv"
DESCRIPTION_NAME = "corpus.json"
MANIFEST_COLUMNS = ("path", "kind", "group", "width", "height", "copy_of")

# File times start here (2020-09-13) so that a copy is always newer than what it copies.
BASE_TIME = 1_600_000_000
SECONDS_PER_PICTURE = 3600
SECONDS_PER_COPY = 60

QUALITY = 92
REENCODE_QUALITY = 80
BRIGHTEN_LEVELS = 3

# The scale and onesize corpora draw their pictures from a few photographs kept small in memory.
SMALL_SOURCE_WIDTH = 1024
SMALL_SOURCE_COUNT = 8
# Share of a smooth random colour field blended into each generated picture, so that two crops
# of the same calm sky can never be similar by accident.
FIELD_SHARE = 0.4
FIELD_COLUMNS = 4
FIELD_ROWS = 3

FILES_PER_FOLDER = 1000
SMALLEST_SIDE = 8
ONESIZE = (640, 480)
ONESIZE320 = (320, 240)
ONESIZE320_COPY_PERCENT = 2
DAMAGED_SIZE = (1024, 768)
# Marks of 16 blocks of 64x48 cover the top of a 1024x768 picture; each block holds sampled pixels.
MARK_BITS = 16
MARK_BLOCK = (64, 48)
SAMEBYTES_SIZE = (1024, 768)


def fail(message):
    sys.exit(f"make_corpus.py: {message}")


def parse_size(text):
    match = re.fullmatch(r"(\d+)x(\d+)", text)
    if not match or int(match.group(1)) < 1 or int(match.group(2)) < 1:
        raise argparse.ArgumentTypeError(f"not a size WIDTHxHEIGHT: {text}")
    return int(match.group(1)), int(match.group(2))


def parse_sizes(text):
    return [parse_size(part) for part in text.split(",") if part]


def size_text(size):
    return f"{size[0]}x{size[1]}"


# ---------------------------------------------------------------------------------------------
# Source photographs


def source_key(path):
    """Files that show the same wallpaper at other sizes share a key."""
    folder, name = os.path.split(path)
    stem = os.path.splitext(name)[0]
    if re.fullmatch(r"\d+x\d+", stem):
        return folder
    return os.path.join(folder, re.sub(r"_\d+x\d+$", "", stem))


def find_sources():
    """One landscape file per distinct wallpaper, largest first within its key, sorted by path."""
    best = {}
    for root in SOURCE_ROOTS:
        for folder, subfolders, names in os.walk(root):
            subfolders.sort()
            for name in sorted(names):
                if not name.lower().endswith(SOURCE_SUFFIXES) or name.startswith("screenshot"):
                    continue
                path = os.path.join(folder, name)
                try:
                    with Image.open(path) as image:
                        width, height = image.size
                except OSError:
                    continue
                if width <= height:
                    continue
                key = source_key(path)
                if key not in best or width * height > best[key][1]:
                    best[key] = (path, width * height)
    sources = sorted(path for path, _ in best.values())
    if not sources:
        fail(f"no wallpapers under {' '.join(SOURCE_ROOTS)}: apt-get install {SOURCE_PACKAGES}")
    return sources


def fill_size(image, size):
    """The image cropped about its centre to the aspect of size and scaled to it."""
    width, height = size
    source_width, source_height = image.size
    if source_width * height > source_height * width:
        crop_width, crop_height = source_height * width // height, source_height
    else:
        crop_width, crop_height = source_width, source_width * height // width
    left = (source_width - crop_width) // 2
    top = (source_height - crop_height) // 2
    box = (left, top, left + crop_width, top + crop_height)
    return image.resize(size, Image.LANCZOS, box=box)


def load_rgb(path):
    with Image.open(path) as image:
        if image.mode in ("RGBA", "LA") or "transparency" in image.info:
            # Some wallpapers are white shapes on transparency: dropping the alpha would leave
            # them all plain white, and so all alike.
            layer = image.convert("RGBA")
            background = Image.new("RGBA", layer.size, (0, 0, 0, 255))
            return Image.alpha_composite(background, layer).convert("RGB")
        return image.convert("RGB")


def photograph(path, size):
    return fill_size(load_rgb(path), size)


# ---------------------------------------------------------------------------------------------
# Writing files


class Corpus:
    """The output folder, its manifest rows and its counters."""

    def __init__(self, folder):
        self.folder = folder
        self.rows = []

    def add_rows(self, rows):
        self.rows.extend(rows)

    def finish(self, command, options):
        rows = sorted(self.rows, key=lambda row: row[0])
        with open(os.path.join(self.folder, MANIFEST_NAME), "w", encoding="utf-8") as manifest:
            manifest.write("\t".join(MANIFEST_COLUMNS) + "\n")
            for row in rows:
                manifest.write("\t".join(str(value) for value in row) + "\n")
        kinds = {}
        for row in rows:
            kinds[row[1]] = kinds.get(row[1], 0) + 1
        sizes = {}
        for row in rows:
            sizes[(row[3], row[4])] = sizes.get((row[3], row[4]), 0) + 1
        description = {
            "command": command,
            "options": options,
            "files": len(rows),
            "kinds": dict(sorted(kinds.items())),
            "distinct_sizes": len(sizes),
            "files_sharing_a_size": sum(count for count in sizes.values() if count > 1),
            "pillow": Image.__version__,
            "libjpeg_turbo": features.version("libjpeg_turbo"),
        }
        with open(os.path.join(self.folder, DESCRIPTION_NAME), "w", encoding="utf-8") as file:
            json.dump(description, file, indent=2)
            file.write("\n")
        for name in (MANIFEST_NAME, DESCRIPTION_NAME):
            os.utime(os.path.join(self.folder, name), (BASE_TIME, BASE_TIME))
        return description


def write_jpeg(image, path, quality, stamp):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, "JPEG", quality=quality)
    os.utime(path, (stamp, stamp))


def byte_copy(source, path, stamp):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copyfile(source, path)
    os.utime(path, (stamp, stamp))


def reencode(source, path, quality, stamp):
    write_jpeg(load_rgb(source), path, quality, stamp)


def brighten(source, path, quality, levels, stamp):
    image = load_rgb(source).point(lambda value: min(255, value + levels))
    write_jpeg(image, path, quality, stamp)


def picture_stamp(index):
    return BASE_TIME + index * SECONDS_PER_PICTURE


def copy_stamp(index, copy_number):
    return picture_stamp(index) + (copy_number + 1) * SECONDS_PER_COPY


def write_copies(folder, index, group, original, size, copies, options):
    """Writes each (kind, relative path) copy of original; returns their manifest rows."""
    rows = []
    for copy_number, (kind, relative) in enumerate(copies):
        path = os.path.join(folder, relative)
        stamp = copy_stamp(index, copy_number)
        if kind == "byte-copy":
            byte_copy(os.path.join(folder, original), path, stamp)
        elif kind == "re-encode":
            reencode(os.path.join(folder, original), path, options["reencode_quality"], stamp)
        elif kind == "brightened":
            brighten(os.path.join(folder, original), path, options["quality"],
                     options["brighten"], stamp)
        else:
            raise AssertionError(f"unknown copy kind {kind}")
        rows.append((relative, kind, group, size[0], size[1], original))
    return rows


def picture_rows(original, group, size, copies):
    kind = "original" if copies else "distinct"
    return [(original, kind, group, size[0], size[1], "")]


def run_tasks(worker, tasks, jobs, initializer=None, initargs=()):
    """Runs worker over tasks in order on jobs processes; yields each task's rows."""
    if jobs <= 1:
        if initializer:
            initializer(*initargs)
        for task in tasks:
            yield worker(task)
        return
    with Pool(jobs, initializer=initializer, initargs=initargs) as pool:
        chunk = max(1, min(256, len(tasks) // (jobs * 8)))
        yield from pool.imap(worker, tasks, chunksize=chunk)


def spread_path(prefix, index):
    """Keeps folders to FILES_PER_FOLDER files, as a photo library's would be."""
    return f"{prefix}/{index // FILES_PER_FOLDER:03d}/{prefix[0]}{index:07d}.jpg"


# ---------------------------------------------------------------------------------------------
# duplicates: real photographs and their copies

# Which copies picture k gets, by k modulo the table's length.
DUPLICATE_PATTERN = (
    ("byte-copy",),
    ("re-encode",),
    ("brightened",),
    ("byte-copy", "re-encode", "brightened"),
    (),
)


def duplicate_copy_path(kind, name, size, options):
    if kind == "byte-copy":
        return f"backup/{size_text(size)}/{name}.jpg"
    if kind == "re-encode":
        return f"exported/{name}_q{options['reencode_quality']}.jpg"
    # Cameras and editors often write the upper-case extension; the search must still see it.
    return f"edited/{name}_bright.JPG"


def duplicates_worker(task):
    folder, index, source, size, name, options = task
    group = f"p{index:04d}"
    original = f"photos/{size_text(size)}/{name}.jpg"
    write_jpeg(photograph(source, size), os.path.join(folder, original), options["quality"],
               picture_stamp(index))
    kinds = DUPLICATE_PATTERN[index % len(DUPLICATE_PATTERN)]
    copies = [(kind, duplicate_copy_path(kind, name, size, options)) for kind in kinds]
    return picture_rows(original, group, size, copies) + write_copies(
        folder, index, group, original, size, copies, options)


def picture_name(index, source):
    folder, name = os.path.split(source)
    stem = os.path.splitext(name)[0]
    if re.fullmatch(r"\d+x\d+", stem):
        # Plasma keeps NAME/contents/images[_dark]/WIDTHxHEIGHT.jpg.
        variant = os.path.basename(folder)
        stem = os.path.basename(os.path.dirname(os.path.dirname(folder)))
        if variant.endswith("_dark"):
            stem += "-dark"
    return f"{index:04d}-{stem}"


def make_duplicates(arguments, corpus):
    sources = find_sources()
    pictures = arguments.pictures or len(sources)
    options = {"quality": arguments.quality, "reencode_quality": arguments.reencode_quality,
               "brighten": arguments.brighten}
    tasks = []
    for index in range(pictures):
        source = sources[index % len(sources)]
        if arguments.large_every and index % arguments.large_every == arguments.large_every - 1:
            size = arguments.large_size
        else:
            # A source used again goes to another size, so it never meets itself.
            size = arguments.sizes[(index + index // len(sources)) % len(arguments.sizes)]
        tasks.append((corpus.folder, index, source, size, picture_name(index, source), options))
    for rows in run_tasks(duplicates_worker, tasks, arguments.jobs):
        corpus.add_rows(rows)
    return {"pictures": pictures, "sources": len(sources), **options,
            "sizes": [size_text(size) for size in arguments.sizes],
            "large_size": size_text(arguments.large_size), "large_every": arguments.large_every}


# ---------------------------------------------------------------------------------------------
# bytecopies: photographs with byte copies only

BYTECOPY_SIZES = ((1920, 1080), (2560, 1600), (1280, 800), (1600, 900), (1024, 768),
                  (1366, 768), (3840, 2160), (800, 600))


def bytecopies_worker(task):
    folder, index, source, size, name, copy_count, options = task
    group = f"p{index:04d}"
    original = f"photos/{size_text(size)}/{name}.jpg"
    write_jpeg(photograph(source, size), os.path.join(folder, original), options["quality"],
               picture_stamp(index))
    copies = [("byte-copy", f"copy{number + 1}/{size_text(size)}/{name}.jpg")
              for number in range(copy_count)]
    return picture_rows(original, group, size, copies) + write_copies(
        folder, index, group, original, size, copies, options)


def make_bytecopies(arguments, corpus):
    sources = find_sources()
    limit = len(sources) * len(BYTECOPY_SIZES)
    if arguments.count > limit:
        fail(f"bytecopies makes at most {limit} pictures from the {len(sources)} wallpapers")
    options = {"quality": arguments.quality}
    tasks = []
    for index in range(arguments.count):
        source = sources[index % len(sources)]
        # Each source meets each size once, and the first pictures already spread over them.
        size_index = index % len(sources) + index // len(sources)
        size = BYTECOPY_SIZES[size_index % len(BYTECOPY_SIZES)]
        # Every fifth picture has three copies, the rest one.
        copy_count = 3 if index % 5 == 4 else 1
        tasks.append((corpus.folder, index, source, size, picture_name(index, source),
                      copy_count, options))
    for rows in run_tasks(bytecopies_worker, tasks, arguments.jobs):
        corpus.add_rows(rows)
    return {"pictures": arguments.count, **options}


# ---------------------------------------------------------------------------------------------
# scale and onesize: many generated pictures

small_sources = []


def load_small_sources(paths):
    """Pool initialiser: each process keeps the few photographs it crops from."""
    small_sources.clear()
    for path in paths:
        image = load_rgb(path)
        height = image.size[1] * SMALL_SOURCE_WIDTH // image.size[0]
        small_sources.append(image.resize((SMALL_SOURCE_WIDTH, height), Image.LANCZOS))


def pick_small_sources(sources):
    """The first few photographs that are JPEG files, whose decode is quick."""
    chosen = [path for path in sources if path.lower().endswith((".jpg", ".jpeg"))]
    return (chosen or sources)[:SMALL_SOURCE_COUNT]


def generated_picture(seed, index, size):
    """A crop of a photograph blended with a smooth colour field; index alone decides it."""
    generator = random.Random(f"{seed}:{index}")
    source = small_sources[generator.randrange(len(small_sources))]
    width, height = size
    source_width, source_height = source.size
    crop_width = generator.randint(min(source_width, max(width, 48)), source_width)
    crop_height = crop_width * height // width
    if crop_height > source_height:
        crop_height = source_height
        crop_width = max(1, crop_height * width // height)
    left = generator.randint(0, source_width - crop_width)
    top = generator.randint(0, source_height - crop_height)
    crop = source.resize(size, Image.BILINEAR, box=(left, top, left + crop_width, top + crop_height))
    field = Image.frombytes("RGB", (FIELD_COLUMNS, FIELD_ROWS),
                            bytes(generator.randrange(256)
                                  for _ in range(FIELD_COLUMNS * FIELD_ROWS * 3)))
    return Image.blend(crop, field.resize(size, Image.BILINEAR), FIELD_SHARE)


def mark_picture(picture, index):
    """Black and white blocks spelling index: two marked pictures differ by a full black-to-white
    step somewhere, far beyond any tolerance, where crops of a few photographs might not."""
    block_width, block_height = MARK_BLOCK
    for bit in range(MARK_BITS):
        colour = (255, 255, 255) if index >> bit & 1 else (0, 0, 0)
        left = bit * block_width
        picture.paste(colour, (left, 0, left + block_width, block_height))
    return picture


def generated_worker(task):
    folder, index, seed, size, original, copies, options = task
    group = f"g{index:07d}"
    picture = generated_picture(seed, index, size)
    if options.get("marked"):
        picture = mark_picture(picture, index)
    write_jpeg(picture, os.path.join(folder, original), options["quality"], picture_stamp(index))
    return picture_rows(original, group, size, copies) + write_copies(
        folder, index, group, original, size, copies, options)


def distinct_sizes(count, generator):
    """count distinct sizes, the smallest areas first (walking the diagonals w + h), shuffled."""
    sizes = []
    total = 2 * SMALLEST_SIDE
    while len(sizes) < count:
        for width in range(SMALLEST_SIDE, total - SMALLEST_SIDE + 1):
            sizes.append((width, total - width))
        total += 1
    sizes = sizes[:count]
    generator.shuffle(sizes)
    return sizes


def plan_copies(picture_count, copy_count, generator):
    """Which pictures get a copy: alternately a byte copy and a re-encode."""
    chosen = sorted(generator.sample(range(picture_count), copy_count))
    return {index: ("byte-copy" if number % 2 == 0 else "re-encode")
            for number, index in enumerate(chosen)}


def generated_tasks(corpus, seed, sizes, copy_plan, options):
    tasks = []
    for index, size in enumerate(sizes):
        original = spread_path("pictures", index)
        copies = []
        if index in copy_plan:
            copies.append((copy_plan[index], spread_path("copies", index)))
        tasks.append((corpus.folder, index, seed, size, original, copies, options))
    return tasks


def make_generated(corpus, arguments, sizes, copy_plan, options):
    sources = pick_small_sources(find_sources())
    tasks = generated_tasks(corpus, arguments.seed, sizes, copy_plan, options)
    for rows in run_tasks(generated_worker, tasks, arguments.jobs, load_small_sources,
                          (sources,)):
        corpus.add_rows(rows)
    return sources


def make_scale(arguments, corpus):
    generator = random.Random(arguments.seed)
    runs = arguments.runs if arguments.runs is not None else max(1, arguments.count // 2000)
    copies = (arguments.copies if arguments.copies is not None
              else max(10, arguments.count * 3 // 1000))
    pictures = arguments.count - copies
    unique = pictures - runs * arguments.run_length
    if unique < 0 or copies < 0:
        fail("scale: too few files for the runs and copies asked for")
    shared = distinct_sizes(unique + runs, generator)
    sizes = shared[:unique]
    for run in range(runs):
        sizes.extend([shared[unique + run]] * arguments.run_length)
    # Interleave the runs with the rest, as a real library's files would be.
    generator.shuffle(sizes)
    copy_plan = plan_copies(pictures, copies, generator)
    options = {"quality": arguments.quality, "reencode_quality": arguments.reencode_quality}
    sources = make_generated(corpus, arguments, sizes, copy_plan, options)
    return {"count": arguments.count, "seed": arguments.seed, "runs": runs,
            "run_length": arguments.run_length, "copies": copies, "sources": sources, **options}


def make_onesize(arguments, corpus, size=ONESIZE):
    generator = random.Random(arguments.seed)
    copies = arguments.copies if arguments.copies is not None else max(10, arguments.count // 100)
    pictures = arguments.count - copies
    if pictures < copies:
        fail("onesize: too few files for the copies asked for")
    copy_plan = plan_copies(pictures, copies, generator)
    options = {"quality": arguments.quality, "reencode_quality": arguments.reencode_quality}
    sources = make_generated(corpus, arguments, [size] * pictures, copy_plan, options)
    return {"count": arguments.count, "seed": arguments.seed, "copies": copies,
            "size": size_text(size), "sources": sources, **options}


def make_onesize320(arguments, corpus):
    arguments.copies = (arguments.copies if arguments.copies is not None
                        else max(10, arguments.count * ONESIZE320_COPY_PERCENT // 100))
    return make_onesize(arguments, corpus, ONESIZE320)


# ---------------------------------------------------------------------------------------------
# camera, huge and progressive-scans: large photographs

# Distinct large pictures from a few dozen wallpapers: each is its own crop of one, mirrored by
# turns, under its own colour field, so that two pictures of one wallpaper are far apart.
CAMERA_SIZE = (4032, 3024)
CAMERA_FIELD_SHARE = 0.25
GRAIN_SIGMA = 40
GRAIN_SHARE = 0.1
CAMERA_REENCODE_QUALITY = 90
CAMERA_COPY_PERCENT = 5
HUGE_SIDE = 12000
# jpegtran -scans takes at most 100 scans; this rewrites a file with any number.
RESCAN = os.path.join(os.environ.get("VARNOCK_BUILD", os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "build")), "bench", "bench_rescan")
large_source_cache = {}


def large_picture(seed, index, sources, size, field_share, grain_share=GRAIN_SHARE):
    generator = random.Random(f"{seed}:{index}")
    path = sources[index % len(sources)]
    if path not in large_source_cache:
        large_source_cache.clear()
        large_source_cache[path] = load_rgb(path)
    source = large_source_cache[path]
    width, height = size
    source_width, source_height = source.size
    zoom = generator.uniform(0.55, 1.0)
    crop_width = min(source_width, int(source_height * width / height)) * zoom
    crop_height = crop_width * height / width
    left = generator.uniform(0, source_width - crop_width)
    top = generator.uniform(0, source_height - crop_height)
    picture = source.resize(size, Image.BILINEAR,
                            box=(left, top, left + crop_width, top + crop_height))
    if index // len(sources) % 2:
        picture = picture.transpose(Image.FLIP_LEFT_RIGHT)
    field = Image.frombytes("RGB", (FIELD_COLUMNS, FIELD_ROWS),
                            bytes(generator.randrange(256)
                                  for _ in range(FIELD_COLUMNS * FIELD_ROWS * 3)))
    picture = Image.blend(picture, field.resize(size, Image.BILINEAR), field_share)
    # A sensor's grain, without which a scaled-up wallpaper would compress to a fifth of a
    # camera file's bytes and decode faster than one.
    if not grain_share:
        return picture
    grain = Image.effect_noise(size, GRAIN_SIGMA).convert("RGB")
    return Image.blend(picture, grain, grain_share)


def camera_path(prefix, index):
    """Year/month folders as a phone's archive keeps them, about 40 pictures a month."""
    month = index // 40
    return f"{prefix}/{2019 + month // 12}/{month % 12 + 1:02d}/IMG_{index:05d}.jpg"


def large_worker(task):
    folder, index, seed, sources, size, original, copies, options = task
    group = f"c{index:05d}"
    picture = large_picture(seed, index, sources, size, options["field_share"],
                            options.get("grain_share", GRAIN_SHARE))
    write_jpeg(picture, os.path.join(folder, original), options["quality"], picture_stamp(index))
    del picture
    return picture_rows(original, group, size, copies) + write_copies(
        folder, index, group, original, size, copies, options)


def make_large(corpus, arguments, size, pictures, copy_plan, path_of, options, jobs):
    sources = find_sources()
    tasks = []
    for index in range(pictures):
        copies = [(kind, path_of(kind, index)) for kind in copy_plan.get(index, ())]
        tasks.append((corpus.folder, index, arguments.seed, sources, size, path_of(None, index),
                      copies, options))
    for rows in run_tasks(large_worker, tasks, jobs):
        corpus.add_rows(rows)
    return len(sources)


def truncate_some(corpus, count, generator, keep_share):
    """Cuts count files to keep_share of their bytes, as a copy broken off part way would be."""
    chosen = sorted(generator.sample(range(len(corpus.rows)), count))
    for number in chosen:
        row = corpus.rows[number]
        path = os.path.join(corpus.folder, row[0])
        stamp = os.stat(path).st_mtime
        os.truncate(path, int(os.path.getsize(path) * keep_share))
        os.utime(path, (stamp, stamp))
        corpus.rows[number] = (row[0], "truncated") + tuple(row[2:])
    return len(chosen)


def make_camera(arguments, corpus):
    generator = random.Random(arguments.seed)
    copies = max(1, arguments.count * CAMERA_COPY_PERCENT // 100)
    chosen = generator.sample(range(arguments.count), 2 * copies)
    copy_plan = {index: ("byte-copy",) for index in chosen[:copies]}
    copy_plan.update({index: ("re-encode",) for index in chosen[copies:]})

    def path_of(kind, index):
        prefix = {None: "DCIM", "byte-copy": "backup", "re-encode": "exported"}[kind]
        return camera_path(prefix, index)

    options = {"quality": arguments.quality, "reencode_quality": CAMERA_REENCODE_QUALITY,
               "field_share": CAMERA_FIELD_SHARE, "grain_share": arguments.grain_share}
    sources = make_large(corpus, arguments, CAMERA_SIZE, arguments.count, copy_plan, path_of,
                         options, arguments.jobs)
    cut = round(len(corpus.rows) * arguments.cut_percent / 100)
    cut = truncate_some(corpus, cut, generator, 0.5) if cut else 0
    return {"count": arguments.count, "seed": arguments.seed, "byte_copies": copies,
            "re_encodes": copies, "cut_in_half": cut, "sources": sources,
            "size": size_text(CAMERA_SIZE), **options}


def make_huge(arguments, corpus):
    if arguments.count < 2 or arguments.count % 2:
        fail("huge: give an even number of files, two of each picture")
    copy_plan = {index: ("re-encode",) for index in range(arguments.count // 2)}

    def path_of(kind, index):
        return f"{'copies' if kind else 'pictures'}/huge{index:03d}.jpg"

    options = {"quality": arguments.quality, "reencode_quality": REENCODE_QUALITY,
               "field_share": CAMERA_FIELD_SHARE}
    size = (HUGE_SIDE, HUGE_SIDE)
    # Pillow warns of a decompression bomb when it reads the originals back to re-encode them.
    Image.MAX_IMAGE_PIXELS = None
    # Each process holds a few pictures of 432 MB while it writes.
    make_large(corpus, arguments, size, arguments.count // 2, copy_plan, path_of, options,
               min(arguments.jobs, 3))
    return {"count": arguments.count, "seed": arguments.seed, "size": size_text(size), **options}


def scan_script(scans):
    """A valid progressive scan script with exactly scans scans, for three components.

    The DC scan comes first; then each component's AC coefficients are coded in three passes of
    successive approximation (bits 2, 1 and 0), each pass split into bands so that the passes
    together hold the scans asked for."""
    passes = 9
    ac_scans = scans - 1
    if not passes <= ac_scans <= passes * 63:
        fail(f"progressive-scans: between {passes + 1} and {passes * 63 + 1} scans")
    lines = ["0,1,2: 0-0, 0, 0;"]
    for component in range(3):
        for level, (high, low) in enumerate(((0, 2), (2, 1), (1, 0))):
            number = component * 3 + level
            bands = ac_scans // passes + (1 if number < ac_scans % passes else 0)
            edges = [1 + 63 * band // bands for band in range(bands + 1)]
            lines.extend(f"{component}: {start}-{end - 1}, {high}, {low};"
                         for start, end in zip(edges, edges[1:]))
    return "\n".join(lines) + "\n"


def progressive_worker(task):
    folder, relative, script = task
    path = os.path.join(folder, relative)
    stamp = os.stat(path).st_mtime
    layered = path + ".progressive"
    subprocess.run([RESCAN, script, path, layered], check=True)
    os.replace(layered, path)
    os.utime(path, (stamp, stamp))


def make_progressive_scans(arguments, corpus):
    if not os.access(RESCAN, os.X_OK):
        fail(f"progressive-scans needs {RESCAN}: build with -DVARNOCK_BENCH=ON, or set VARNOCK_BUILD")

    def path_of(kind, index):
        return camera_path("DCIM", index)

    options = {"quality": arguments.quality, "field_share": CAMERA_FIELD_SHARE}
    sources = make_large(corpus, arguments, CAMERA_SIZE, arguments.count, {}, path_of, options,
                         arguments.jobs)
    script = os.path.join(corpus.folder, "scans.txt")
    with open(script, "w", encoding="utf-8") as file:
        file.write(scan_script(arguments.scans))
    tasks = [(corpus.folder, row[0], script) for row in corpus.rows]
    list(run_tasks(progressive_worker, tasks, arguments.jobs))
    os.remove(script)
    return {"count": arguments.count, "seed": arguments.seed, "scans": arguments.scans,
            "sources": sources, **options}


# ---------------------------------------------------------------------------------------------
# wallpapers and nearclusters: pictures with many near partners

WALLPAPER_SIZE = (2560, 1600)
WALLPAPER_REENCODE_QUALITIES = (80, 95)
WALLPAPER_BRIGHTEN_LEVELS = (1, 4)


def wallpapers_worker(task):
    folder, index, seed, source, name, options = task
    generator = random.Random(f"{seed}:wallpaper:{index}")
    group = f"w{index:04d}"
    size = WALLPAPER_SIZE
    original = f"photos/{name}.jpg"
    write_jpeg(photograph(source, size), os.path.join(folder, original), options["quality"],
               picture_stamp(index))
    picture = load_rgb(os.path.join(folder, original))
    rows = []
    copies = [("byte-copy", f"backup{number + 1}/{name}.jpg")
              for number in range(generator.randint(1, 2))]
    rows.extend(write_copies(folder, index, group, original, size, copies, options))
    number = len(copies)
    for copy in range(generator.randint(2, 3)):
        quality = generator.randint(*WALLPAPER_REENCODE_QUALITIES)
        relative = f"exported/{name}_q{quality}_{copy}.jpg"
        write_jpeg(picture, os.path.join(folder, relative), quality, copy_stamp(index, number))
        rows.append((relative, "re-encode", group, size[0], size[1], original))
        number += 1
    for copy in range(generator.randint(1, 2)):
        levels = generator.randint(*WALLPAPER_BRIGHTEN_LEVELS) * generator.choice((-1, 1))
        relative = f"edited/{name}_{levels:+d}.JPG"
        edited = picture.point(lambda value: max(0, min(255, value + levels)))
        write_jpeg(edited, os.path.join(folder, relative), options["quality"],
                   copy_stamp(index, number))
        rows.append((relative, "brightened", group, size[0], size[1], original))
        number += 1
    return picture_rows(original, group, size, rows) + rows


def make_wallpapers(arguments, corpus):
    sources = find_sources()
    if arguments.count > len(sources):
        fail(f"wallpapers makes at most {len(sources)} pictures, one per wallpaper")
    options = {"quality": arguments.quality}
    tasks = [(corpus.folder, index, arguments.seed, sources[index],
              picture_name(index, sources[index]), options) for index in range(arguments.count)]
    for rows in run_tasks(wallpapers_worker, tasks, arguments.jobs):
        corpus.add_rows(rows)
    return {"count": arguments.count, "seed": arguments.seed, "size": size_text(WALLPAPER_SIZE),
            "reencode_qualities": WALLPAPER_REENCODE_QUALITIES,
            "brighten_levels": WALLPAPER_BRIGHTEN_LEVELS, **options}


NEAR_SIZE = (320, 240)
# Offsets of each channel of a near picture: the pictures of a cluster stay alike everywhere.
NEAR_OFFSET = 4
# Gain of one channel of a tinted picture: alike in the dark, apart in the bright parts.
TINT_GAINS = (1.08, 1.2)
# A square in the bottom rows, below the last sampled row of 240, brighter or darker by this.
PATCH_SIDE = 5
PATCH_LEVELS = 90


def grid_end(side):
    """Just past the last sampled row or column of a side, as the search's sample grid has it."""
    if side <= 32:
        return side
    step = side // 32
    return (side - 32 * step) // 2 + 32 * step


def shifted_colours(picture, offsets, gains=(1.0, 1.0, 1.0)):
    bands = [band.point(lambda value, gain=gain, offset=offset:
                        max(0, min(255, round(value * gain + offset))))
             for band, gain, offset in zip(picture.split(), gains, offsets)]
    return Image.merge("RGB", bands)


def with_patch(picture, generator):
    """A square in the rows below the sample grid's last row, at a column of its own."""
    width, height = picture.size
    top = grid_end(height) + 1
    left = generator.randrange(width - PATCH_SIDE)
    box = (left, top, left + PATCH_SIDE, min(height, top + PATCH_SIDE))
    patch = picture.crop(box).point(
        lambda value: max(0, min(255, value + generator.choice((-1, 1)) * PATCH_LEVELS)))
    picture = picture.copy()
    picture.paste(patch, box)
    return picture


def nearclusters_worker(task):
    folder, cluster, seed, members, size, options = task
    generator = random.Random(f"{seed}:near:{cluster}")
    group = f"c{cluster:06d}"
    base = generated_picture(seed, cluster, size)
    original = spread_path("pictures", cluster)
    write_jpeg(base, os.path.join(folder, original), options["quality"], picture_stamp(cluster))
    rows = []
    for member in range(1, members):
        offsets = [generator.randint(-NEAR_OFFSET, NEAR_OFFSET) for _ in range(3)]
        kind = generator.choice(("near", "patched", "patched", "tinted"))
        gains = [1.0, 1.0, 1.0]
        if kind == "tinted":
            gains[generator.randrange(3)] = generator.uniform(*TINT_GAINS)
        picture = shifted_colours(base, offsets, gains)
        if kind == "patched":
            picture = with_patch(picture, generator)
        relative = f"{kind}/{cluster // FILES_PER_FOLDER:03d}/c{cluster:06d}_{member}.jpg"
        write_jpeg(picture, os.path.join(folder, relative), options["quality"],
                   copy_stamp(cluster, member))
        rows.append((relative, kind, group, size[0], size[1], original))
    return picture_rows(original, group, size, rows) + rows


def make_nearclusters(arguments, corpus):
    size = arguments.cluster_size
    if size < 2 or arguments.count < size:
        fail("nearclusters: give at least one cluster of at least two files")
    clusters = arguments.count // size
    options = {"quality": arguments.quality}
    tasks = [(corpus.folder, cluster, arguments.seed,
              size + (1 if cluster < arguments.count % size else 0), arguments.size, options)
             for cluster in range(clusters)]
    sources = pick_small_sources(find_sources())
    for rows in run_tasks(nearclusters_worker, tasks, arguments.jobs, load_small_sources,
                          (sources,)):
        corpus.add_rows(rows)
    return {"count": arguments.count, "seed": arguments.seed, "cluster_size": size,
            "size": size_text(arguments.size), "near_offset": NEAR_OFFSET, "tint_gains": TINT_GAINS,
            "patch_side": PATCH_SIDE, "patch_levels": PATCH_LEVELS, "sources": sources,
            **options}


# ---------------------------------------------------------------------------------------------
# flat: one colour in many files, every pair of them similar

FLAT_SIZE = (64, 48)
FLAT_COLOUR = (90, 120, 30)
FLAT_QUALITIES = range(60, 97)
FILES_PER_FOLDER = 100


def make_flat(arguments, corpus):
    rows = []
    for index in range(arguments.count):
        # Three shades a level apart, and each quality its own bytes.
        red, green, blue = FLAT_COLOUR
        image = Image.new("RGB", FLAT_SIZE, (red + index % 3, green, blue))
        quality = FLAT_QUALITIES[index % len(FLAT_QUALITIES)]
        relative = os.path.join(f"{index // FILES_PER_FOLDER:03d}", f"f{index:05d}.jpg")
        write_jpeg(image, os.path.join(corpus.folder, relative), quality, picture_stamp(index))
        rows.append((relative, "flat", "flat", *FLAT_SIZE, ""))
    corpus.add_rows(rows)
    return {"count": arguments.count, "size": size_text(FLAT_SIZE),
            "qualities": [FLAT_QUALITIES.start, FLAT_QUALITIES.stop - 1]}


# ---------------------------------------------------------------------------------------------
# damaged and samebytes: generated pictures of one size, then changed


def make_damaged(arguments, corpus):
    if arguments.count % 2:
        fail("damaged: give an even number of files, two of each picture")
    generator = random.Random(arguments.seed)
    pictures = arguments.count // 2
    copy_plan = {index: "re-encode" for index in range(pictures)}
    # Compared at tolerance 96, where crops of the few source photographs pass for each other.
    options = {"quality": arguments.quality, "reencode_quality": REENCODE_QUALITY, "marked": True}
    sources = make_generated(corpus, arguments, [DAMAGED_SIZE] * pictures, copy_plan, options)
    truncated = truncate_some(corpus, arguments.truncated, generator, 0.5)
    return {"count": arguments.count, "seed": arguments.seed, "truncated": truncated,
            "size": size_text(DAMAGED_SIZE), "sources": sources, **options}


def pad_to(path, size):
    """Trailing bytes after the end-of-image marker, which decoders pass over."""
    stamp = os.stat(path).st_mtime
    length = os.path.getsize(path)
    if length > size:
        fail(f"samebytes: {path} has {length} bytes, more than --bytes {size}")
    with open(path, "ab") as file:
        file.write(b"\0" * (size - length))
    os.utime(path, (stamp, stamp))


def make_samebytes(arguments, corpus):
    options = {"quality": arguments.quality, "reencode_quality": REENCODE_QUALITY}
    sources = make_generated(corpus, arguments, [SAMEBYTES_SIZE] * arguments.count, {}, options)
    for row in corpus.rows:
        pad_to(os.path.join(corpus.folder, row[0]), arguments.bytes)
    return {"count": arguments.count, "seed": arguments.seed, "bytes": arguments.bytes,
            "size": size_text(SAMEBYTES_SIZE), "sources": sources, **options}


# ---------------------------------------------------------------------------------------------
# trashchain: a folder shape


def make_trashchain(arguments, corpus):
    """Made through folder descriptors: the deepest path is far longer than PATH_MAX."""
    descriptor = os.open(corpus.folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        for _ in range(arguments.count):
            os.mkdir(arguments.name, dir_fd=descriptor)
            inner = os.open(arguments.name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=descriptor)
            os.close(descriptor)
            descriptor = inner
    finally:
        os.close(descriptor)
    return {"count": arguments.count, "name": arguments.name}


def make_diamond(arguments, corpus):
    """Levels of folders, each with two links to the next: 2^levels paths lead to the last one."""
    size = (64, 48)
    levels = arguments.levels
    rows = []
    for level in range(levels + 1):
        folder = f"level{level:02d}"
        relative = f"{folder}/picture.jpg"
        colour = ((level * 37) % 256, (level * 91) % 256, (level * 53) % 256)
        write_jpeg(Image.new("RGB", size, colour), os.path.join(corpus.folder, relative),
                   arguments.quality, picture_stamp(level))
        rows.append((relative, "original" if level == 0 else "distinct", f"g{level:07d}",
                     size[0], size[1], ""))
        if level < levels:
            for name in ("a", "b"):
                os.symlink(f"../level{level + 1:02d}", os.path.join(corpus.folder, folder, name))
    # One pair for the search to find, at the far end of every path.
    original = rows[0][0]
    copy = f"level{levels:02d}/copy.jpg"
    byte_copy(os.path.join(corpus.folder, original), os.path.join(corpus.folder, copy),
              copy_stamp(0, 0))
    rows.append((copy, "byte-copy", rows[0][2], size[0], size[1], original))
    corpus.add_rows(rows)
    return {"levels": levels}


# ---------------------------------------------------------------------------------------------


def prepare_folder(folder):
    folder = os.path.realpath(folder)
    repository = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    if folder == repository or folder.startswith(repository + os.sep):
        fail(f"{folder} is inside the repository {repository}; write the corpus elsewhere")
    if os.path.exists(folder) and (not os.path.isdir(folder) or os.listdir(folder)):
        fail(f"{folder} exists and is not an empty folder")
    os.makedirs(folder, exist_ok=True)
    return folder


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--output", "-o", required=True, help="folder to write (new or empty)")
    parser.add_argument("--jobs", "-j", type=int, default=os.cpu_count() or 1,
                        help="processes that write files (the output does not depend on it)")
    parser.add_argument("--quality", type=int, default=QUALITY)
    commands = parser.add_subparsers(dest="command", required=True)

    duplicates = commands.add_parser("duplicates", help="photographs and their copies")
    duplicates.add_argument("--pictures", type=int, default=0,
                            help="pictures to make (default: one per wallpaper)")
    duplicates.add_argument("--sizes", type=parse_sizes,
                            default=parse_sizes("1920x1080,2560x1600,1280x800"))
    duplicates.add_argument("--large-size", type=parse_size, default=parse_size("4032x3024"))
    duplicates.add_argument("--large-every", type=int, default=10,
                            help="every Nth picture gets the large size (0: none)")
    duplicates.add_argument("--reencode-quality", type=int, default=REENCODE_QUALITY)
    duplicates.add_argument("--brighten", type=int, default=BRIGHTEN_LEVELS)

    bytecopies = commands.add_parser("bytecopies", help="photographs with byte copies only")
    bytecopies.add_argument("count", type=int, nargs="?", default=100, help="pictures")

    for name, help_text in (("scale", "many small files of mostly distinct sizes"),
                            ("onesize", "many files of one size"),
                            ("onesize320", "many 320x240 crops of one size"),
                            ("damaged", "near-duplicate pairs, some of them truncated"),
                            ("samebytes", "pictures of one pixel size and one byte size"),
                            ("camera", "12-megapixel photographs and their copies"),
                            ("progressive-scans", "12-megapixel files with many scans"),
                            ("huge", "pairs of 12000x12000 pictures"),
                            ("wallpapers", "2560x1600 photographs with many near copies"),
                            ("nearclusters", "320x240 clusters of near pictures")):
        command = commands.add_parser(name, help=help_text)
        command.add_argument("count", type=int, help="files to write, copies included")
        command.add_argument("--seed", type=int, default=1)
        command.add_argument("--copies", type=int, default=None,
                             help="byte copies and re-encodes among them")
        command.add_argument("--reencode-quality", type=int, default=REENCODE_QUALITY)
        if name == "scale":
            command.add_argument("--runs", type=int, default=None,
                                 help="runs of equal sizes (default: one per 2000 files)")
            command.add_argument("--run-length", type=int, default=50)
        if name == "damaged":
            command.add_argument("--truncated", type=int, default=100,
                                 help="files cut to half their bytes")
        if name == "samebytes":
            command.add_argument("--bytes", type=int, default=1_000_000,
                                 help="the byte size of every file")
        if name == "camera":
            command.add_argument("--cut-percent", type=float, default=0,
                                 help="share of the files cut to half their bytes")
            command.add_argument("--grain-share", type=float, default=GRAIN_SHARE,
                                 help="how much sensor grain each picture gets (0: none, "
                                      "smoother pictures in fewer bytes)")
        if name == "progressive-scans":
            command.add_argument("--scans", type=int, default=490)
        if name == "nearclusters":
            command.add_argument("--cluster-size", type=int, default=8,
                                 help="files made from each picture")
            command.add_argument("--size", type=parse_size, default=NEAR_SIZE)


    flat = commands.add_parser("flat", help="one flat colour in many small files")
    flat.add_argument("count", type=int)

    diamond = commands.add_parser("diamond", help="levels of folders linked twice to the next")
    diamond.add_argument("levels", type=int, nargs="?", default=20)
    trashchain = commands.add_parser("trashchain", help="nested empty folders of one name")
    trashchain.add_argument("count", type=int)
    trashchain.add_argument("--name", default="x")
    return parser.parse_args(argv)


def main(argv):
    arguments = parse_arguments(argv)
    corpus = Corpus(prepare_folder(arguments.output))
    makers = {"duplicates": make_duplicates, "bytecopies": make_bytecopies,
              "scale": make_scale, "onesize": make_onesize, "onesize320": make_onesize320,
              "camera": make_camera, "damaged": make_damaged,
              "progressive-scans": make_progressive_scans, "samebytes": make_samebytes,
              "huge": make_huge, "wallpapers": make_wallpapers,
              "nearclusters": make_nearclusters, "flat": make_flat, "diamond": make_diamond,
              "trashchain": make_trashchain}
    options = makers[arguments.command](arguments, corpus)
    description = corpus.finish(arguments.command, options)
    kinds = ", ".join(f"{count} {kind}" for kind, count in description["kinds"].items())
    print(f"{corpus.folder}: {description['files']} files ({kinds}); "
          f"{description['distinct_sizes']} sizes, "
          f"{description['files_sharing_a_size']} files share a size")


if __name__ == "__main__":
    main(sys.argv[1:])
