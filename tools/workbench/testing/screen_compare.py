"""Screenshots of the workbench read back and compared across screen resolutions.

A form drawn at 144 dpi should look like its 96-dpi drawing enlarged 1.5 times. Text
is laid out by the font at each size, so the comparison allows each pixel to match
anything its reference shows within a pixel around the same place, and counts what
matches nothing there: a piece drawn at the wrong scale leaves lines and areas with
no counterpart, which that count shows."""
import struct
import zlib


class Image:
    """RGB pixels, rows top to bottom, each pixel an (r, g, b) tuple."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def crop(self, left, top, width, height):
        return Image(width, height, [row[left:left + width] for row in self.rows[top:top + height]])

    def grey(self):
        return [[(r * 30 + g * 59 + b * 11) // 100 for r, g, b in row] for row in self.rows]


def read_png(path):
    """The workbench's PNGs: 8-bit truecolour, not interlaced (any row filter)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 2, 0):
                raise ValueError(path + ": only 8-bit RGB without interlace")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = previous[i]
            c = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        previous = line
    return Image(width, height, rows)


def _spans(source, target):
    """For each target pixel along an axis: (first source pixel, weights)."""
    step = source / target
    spans = []
    for i in range(target):
        begin, end = i * step, min((i + 1) * step, source)
        first = int(begin)
        weights, s = [], first
        while s < end and s < source:
            weights.append((min(end, s + 1) - max(begin, s)) / (end - begin))
            s += 1
        spans.append((first, weights))
    return spans


def scale(image, width, height):
    """Area-averaged resampling: each new pixel is the mean of what it covers."""
    across, down = _spans(image.width, width), _spans(image.height, height)
    rows = []
    for row in image.rows:
        out = []
        for first, weights in across:
            out.append(tuple(sum(w * row[first + k][c] for k, w in enumerate(weights)) for c in range(3)))
        rows.append(out)
    result = []
    for first, weights in down:
        result.append([tuple(int(round(sum(w * rows[first + k][x][c] for k, w in enumerate(weights))))
                             for c in range(3)) for x in range(width)])
    return Image(width, height, result)


def largest_difference(a, b):
    """The largest channel difference between two images of one size."""
    assert (a.width, a.height) == (b.width, b.height), "sizes differ"
    return max((abs(p - q) for ra, rb in zip(a.rows, b.rows) for pa, pb in zip(ra, rb)
                for p, q in zip(pa, pb)), default=0)


def _spread(grey, radius, pick):
    """Each pixel's min (or max) over the square of `radius` around it."""
    height, width = len(grey), len(grey[0])
    across = [[pick(row[max(0, x - radius):x + radius + 1]) for x in range(width)] for row in grey]
    out = []
    for y in range(height):
        window = across[max(0, y - radius):y + radius + 1]
        out.append(list(map(pick, *window)) if len(window) > 1 else window[0][:])
    return out


def _unmatched(reference, shot, factor, radius, tolerance):
    """Pixels of `shot` that nothing near their place in `reference` matches; `shot` is
    `factor` times the size of `reference`."""
    low = _spread(reference, radius, min)
    high = _spread(reference, radius, max)
    rh, rw = len(reference), len(reference[0])
    xs = [min(int((x + 0.5) / factor), rw - 1) for x in range(len(shot[0]))]
    count = 0
    for y, row in enumerate(shot):
        ry = min(int((y + 0.5) / factor), rh - 1)
        lo, hi = low[ry], high[ry]
        count += sum(1 for x, v in enumerate(row) if v < lo[xs[x]] - tolerance or v > hi[xs[x]] + tolerance)
    return count


def unmatched_share(reference, shot, factor, tolerance=64):
    """How much of each drawing has no counterpart in the other, as a share of its
    pixels: (of the enlarged drawing, of the reference). `shot` shows what `reference`
    shows, `factor` times larger."""
    small, large = reference.grey(), shot.grey()
    forward = _unmatched(small, large, factor, 1, tolerance)
    backward = _unmatched(large, small, 1 / factor, int(factor + 0.999), tolerance)
    return forward / (shot.width * shot.height), backward / (reference.width * reference.height)


def form_unmatched_share(shot, dump, reference, reference_dump, factor, form="AppForm"):
    """unmatched_share of the plug-in's form alone in two screenshots, each cropped to
    the form's pixels as its run's --dump reported them: the host's own frame is the
    system's drawing, not ours."""
    here, there = dump[form]["pixels"], reference_dump[form]["pixels"]
    shot = shot.crop(here["screenLeft"], here["screenTop"], here["width"], here["height"])
    reference = reference.crop(there["screenLeft"], there["screenTop"], there["width"], there["height"])
    return unmatched_share(reference, shot, factor)
