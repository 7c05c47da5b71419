#!/usr/bin/env python3
"""Writes QR symbols with qrtool and reads each back with ZXingReader and zbarimg.

Every case must decode, with both readers, to exactly the bytes given to qrtool. The
cases cover every version with each of the four levels, the masks 0 to 7 in every
version class and level, the mask chosen by penalty score (the default), standard
input and output through pipes, automatic versions, the largest inputs that fit, kanji,
UTF-8 Chinese, the empty input and Structured Append sequences of 1, 3 and 16 symbols
(whose positions and count ZXingReader must report).
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

LEVELS = "LMQH"

INPUTS = {
    "numeric": b"01234567890123456789012345",
    "alphanumeric": b"TEL:13812345678 PARCEL $%*+-./:",
    "lower-case": b"courier outlet contact card",
    "mixed": b"Waybill SF1234567890, 3 PARCELS to room 1207/B; call 021-55558888",
    "kanji": "日本語のテキスト、漢字モード".encode("shift_jis"),
    "kanji as bytes": "日本語のテキスト、漢字モード".encode("shift_jis"),
    "utf-8 chinese": "收件人：张三，上海市浦东新区世纪大道100号".encode("utf-8"),
    "empty": b"",
}
# Inputs that qrtool is told are Shift JIS text.
SHIFT_JIS = {"kanji"}


class Checker:
    def __init__(self, args):
        self.qrtool = args.qrtool
        self.zxing = args.zxing
        self.zbar = args.zbar
        self.work = args.work
        self.failures = []
        self.checked = 0

    def fail(self, message):
        self.failures.append(message)

    def pipe_case(self, name, options, data):
        """qrtool reading standard input and writing the PNG to standard output."""
        result = subprocess.run([self.qrtool, *options, "-i", "-", "-o", "-"], input=data, capture_output=True)
        if result.returncode != 0 or not result.stdout.startswith(b"\x89PNG"):
            self.fail(f"{name}: qrtool exit {result.returncode}: {result.stderr.decode('utf-8', 'replace')}")
            return
        image = os.path.join(self.work, re.sub(r"[^A-Za-z0-9.-]+", "_", name) + ".png")
        with open(image, "wb") as f:
            f.write(result.stdout)
        self.decode_both(name, image, data)

    def run_qrtool(self, options, data, output):
        """Runs qrtool on data (passed as a file, so any bytes survive); returns the exit code."""
        source = output + ".in"
        with open(source, "wb") as f:
            f.write(data)
        result = subprocess.run([self.qrtool, *options, "-o", output, "-i", source],
                                capture_output=True)
        return result.returncode, result.stderr.decode("utf-8", "replace").strip()

    def zxing_read(self, image):
        result = subprocess.run([self.zxing, "-bytes", "-format", "QRCode", image], capture_output=True)
        return result.returncode, result.stdout

    def zxing_details(self, image):
        result = subprocess.run([self.zxing, "-format", "QRCode", image], capture_output=True)
        return result.stdout.decode("utf-8", "replace")

    def zbar_read(self, image):
        # Raw bytes, no charset guessing: -Sbinary keeps the symbol's bytes as they are.
        result = subprocess.run([self.zbar, "--nodbus", "--raw", "-q", "-Sbinary", image],
                                capture_output=True)
        return result.returncode, result.stdout

    def decode_both(self, name, image, expected):
        self.checked += 1
        code, data = self.zxing_read(image)
        if code != 0 or data != expected:
            self.fail(f"{name}: ZXingReader read {data[:60]!r} (exit {code}), expected {expected[:60]!r}")
        code, data = self.zbar_read(image)
        if code != 0 or data != expected:
            self.fail(f"{name}: zbarimg read {data[:60]!r} (exit {code}), expected {expected[:60]!r}")

    def encode_and_decode(self, name, options, data):
        image = os.path.join(self.work, re.sub(r"[^A-Za-z0-9.-]+", "_", name) + ".png")
        code, message = self.run_qrtool(options, data, image)
        if code != 0:
            self.fail(f"{name}: qrtool exit {code}: {message}")
            return
        self.decode_both(name, image, data)

    def largest_prefix(self, options, data, tag):
        """The longest prefix of data that qrtool fits, found with its exit codes."""
        image = os.path.join(self.work, f"probe-{tag}.png")
        low, high = 0, len(data)
        while low < high:
            middle = (low + high + 1) // 2
            code, message = self.run_qrtool(options, data[:middle], image)
            if code == 0:
                low = middle
            elif code == 1:
                high = middle - 1
            else:
                self.fail(f"probe {tag}: qrtool exit {code}: {message}")
                return None
        return data[:low]

    def version_grid_case(self, version, level_index):
        """One symbol of this version and level; the mask and the input rotate so that
        every class sees every mask at every level. An input too long for a small
        version is cut to the largest part that fits."""
        level = LEVELS[level_index]
        mask = (version + 3 * level_index) % 8
        names = list(INPUTS)
        input_name = names[(version + level_index) % len(names)]
        data = INPUTS[input_name] * (1 + version // 4)
        options = ["-v", str(version), "-l", level, "-m", str(mask)]
        if input_name in SHIFT_JIS:
            options.append("-k")
        tag = f"v{version}-{level}-m{mask}"
        fitted = self.largest_prefix(options, data, tag)
        if fitted is None:
            return
        if not fitted and data:
            self.fail(f"{tag}: nothing of {input_name} fits")
            return
        self.encode_and_decode(f"{tag} {input_name} ({len(fitted)} bytes)", options, fitted)

    def largest_case(self, level, fill, tag):
        """The largest input of one kind that fits any version, and that one byte more
        is refused with exit code 1."""
        options = ["-l", level]
        fitted = self.largest_prefix(options, fill * 8000, f"largest-{tag}-{level}")
        if fitted is None:
            return
        code, _ = self.run_qrtool(options, fitted + fill, os.path.join(self.work, f"over-{tag}-{level}.png"))
        if code != 1:
            self.fail(f"largest {tag} {level}: one byte more gave exit {code}, expected 1")
        self.encode_and_decode(f"largest {tag} at {level} ({len(fitted)} bytes)", options, fitted)

    def sequence_case(self, tag, options, data, expected_count, exact):
        """A Structured Append sequence: every symbol read alone by ZXingReader, which
        must report its position, the count and the parity; zbarimg, which only joins
        a sequence seen in one image, reads all symbols placed side by side."""
        base = os.path.join(self.work, f"sequence-{tag}")
        code, message = self.run_qrtool([*options, "-t", "png"], data, base + ".png")
        code_pbm, _ = self.run_qrtool([*options, "-t", "pbm"], data, base + ".pbm")
        if code != 0 or code_pbm != 0:
            self.fail(f"sequence {tag}: qrtool exit {code}/{code_pbm}: {message}")
            return
        count = 0
        while os.path.exists(f"{base}-{count + 1}.png"):
            count += 1
        if count != expected_count if exact else not 1 <= count <= expected_count:
            self.fail(f"sequence {tag}: {count} symbols written, expected "
                      f"{'' if exact else 'at most '}{expected_count}")
            return
        parity = 0
        for b in data:
            parity ^= b
        joined = b""
        for position in range(1, count + 1):
            details = self.zxing_details(f"{base}-{position}.png")
            match = re.search(r"Structured Append: symbol (\d+) of (\d+) \(parity/id: '(\d+)'\)", details)
            if not match or match.groups() != (str(position), str(count), str(parity)):
                self.fail(f"sequence {tag}, symbol {position}: ZXingReader reported "
                          f"{match.group(0) if match else 'no Structured Append'}")
            # The first result is the symbol itself; a complete sequence adds a merged one.
            hex_bytes = re.search(r"^Bytes:[ \t]*(.*)$", details, re.MULTILINE)
            joined += bytes.fromhex(hex_bytes.group(1)) if hex_bytes else b""
        self.checked += count
        if joined != data:
            self.fail(f"sequence {tag}: ZXingReader parts join to {joined[:60]!r}..., expected {data[:60]!r}...")
        montage = base + "-all.pbm"
        write_montage([f"{base}-{k}.pbm" for k in range(1, count + 1)], montage)
        code, got = self.zbar_read(montage)
        if code != 0 or got != data:
            self.fail(f"sequence {tag}: zbarimg read {got[:60]!r} (exit {code}), expected {data[:60]!r}...")


def read_pbm(path):
    with open(path, "rb") as f:
        magic, size, pixels = f.read().split(b"\n", 2)
    assert magic == b"P4", path
    width, height = map(int, size.split())
    return width, height, pixels


def write_montage(paths, output, per_row=4):
    """Places binary PBM images in a grid, light between them, as one binary PBM."""
    images = [read_pbm(p) for p in paths]
    cell = max(max(w, h) for w, h, _ in images)
    columns = min(per_row, len(images))
    rows = (len(images) + columns - 1) // columns
    width, height = columns * cell, rows * cell
    stride = (width + 7) // 8
    canvas = bytearray(stride * height)
    for index, (w, h, pixels) in enumerate(images):
        left, top = (index % columns) * cell, (index // columns) * cell
        source_stride = (w + 7) // 8
        for y in range(h):
            for x in range(w):
                if pixels[y * source_stride + x // 8] >> (7 - x % 8) & 1:
                    canvas[(top + y) * stride + (left + x) // 8] |= 0x80 >> ((left + x) % 8)
    with open(output, "wb") as f:
        f.write(b"P4\n%d %d\n" % (width, height) + bytes(canvas))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--qrtool", required=True)
    parser.add_argument("--zxing", default="ZXingReader")
    parser.add_argument("--zbar", default="zbarimg")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    # The set-up script installs both decoders; without them nothing here is checked.
    missing = [tool for tool in (args.zxing, args.zbar) if not shutil.which(tool)]
    if missing:
        print("FAIL decoders missing (run tools/setup.sh):", ", ".join(missing))
        return 1
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    checker = Checker(args)

    jobs = []
    for version in range(1, 41):
        for level_index in range(4):
            jobs.append((checker.version_grid_case, version, level_index))
    for name, data in INPUTS.items():
        for level in LEVELS:
            options = ["-l", level] + (["-k"] if name in SHIFT_JIS else [])
            jobs.append((checker.encode_and_decode, f"auto {name} {level}", options, data))
    # The mask chosen by penalty score, said explicitly, at every level and from
    # version 1 to versions with version information.
    for level in LEVELS:
        for repeat in (0, 1, 3, 10, 15):
            data = INPUTS["mixed"] * repeat or b"TEL:13812345678"
            jobs.append((checker.encode_and_decode, f"auto mask x{repeat} {level}",
                         ["-m", "auto", "-l", level], data))
    for name in ("alphanumeric", "utf-8 chinese", "empty"):
        jobs.append((checker.pipe_case, f"pipe {name}", [], INPUTS[name]))
    jobs.append((checker.pipe_case, "pipe binary", ["-l", "H"], bytes(range(256)) + b"\r\n\x1a"))
    for level in LEVELS:
        for fill, tag in ((b"7", "numeric"), (b"Z", "alphanumeric"), (b"z", "byte")):
            jobs.append((checker.largest_case, level, fill, tag))
    jobs.append((checker.largest_case, "L", "漢".encode("shift_jis"), "kanji-as-bytes"))
    message = b"Structured Append: " + "收件人 张三 ".encode("utf-8") + b"0123456789 PARCEL desk " * 3
    jobs.append((checker.sequence_case, "one", ["-n", "1"], message, 1, True))
    jobs.append((checker.sequence_case, "three", ["-n", "3", "-l", "Q", "-m", "2"], message, 3, True))
    # Version 1-L holds 15 bytes beside the header, so 240 bytes take exactly 16 symbols.
    jobs.append((checker.sequence_case, "sixteen", ["-v", "1", "-l", "L", "-m", "5", "-n", "auto"],
                 b"parcel desk " * 20, 16, True))
    jobs.append((checker.sequence_case, "up-to-sixteen", ["-n", "16", "-l", "H", "-m", "7"],
                 message * 12, 16, False))

    with concurrent.futures.ThreadPoolExecutor(max_workers=2 * (os.cpu_count() or 2)) as pool:
        for future in [pool.submit(job, *rest) for job, *rest in jobs]:
            future.result()

    for failure in checker.failures:
        print("FAIL", failure)
    print(f"{checker.checked} symbols checked with both readers, {len(checker.failures)} failures")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
