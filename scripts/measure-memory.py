#!/usr/bin/env python3
"""Peak memory (maximum resident set size) of `vellicor` on files that claim huge sizes.

    /usr/bin/python3 scripts/measure-memory.py [VELLICOR] [--keep DIR]

VELLICOR defaults to build/native/tools/vellicor. Writes the files into a temporary folder (or
DIR, kept afterwards) and runs one process per case, reading its peak from wait4():

  - a workbook whose sheet is a real 2 GiB zip bomb: 2 MiB of deflate that inflates to 2 GiB of
    zeros, with the true size and CRC in its headers; the same bomb claiming 4 KiB; the sample
    workbook for comparison;
  - an option file of eleven bytes whose first string claims 1 GiB; an option file of 1 GiB
    (sparse: it takes no disk); a saved option file for comparison.

Needs only Python's standard library and the C compiler that builds the project.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MIB = 1 << 20
GIB = 1 << 30

PARTS = {
    "[Content_Types].xml": (
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        "</Types>"),
    "_rels/.rels": (
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
        "</Relationships>"),
    "xl/workbook.xml": (
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'),
    "xl/_rels/workbook.xml.rels": (
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        "</Relationships>"),
}


def deflate_zeros(size):
    """Raw deflate of `size` zeros: one fully flushed mebibyte repeated, then the last block."""
    def piece(n, last):
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        return c.compress(bytes(n)) + c.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH)
    one = piece(MIB, False)
    return one * (size // MIB) + piece(size % MIB, True)


def crc_of_zeros(size):
    crc, block = 0, bytes(MIB)
    for _ in range(size // MIB):
        crc = zlib.crc32(block, crc)
    return zlib.crc32(bytes(size % MIB), crc)


def zip_file(entries):
    """entries: (name, compressed bytes, declared size, crc), all deflated."""
    out, directory = bytearray(), bytearray()
    for name, data, size, crc in entries:
        n = name.encode()
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0x21, crc, len(data), size, len(n), 0) + n + data
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0x21, crc, len(data), size,
                                 len(n), 0, 0, 0, 0, 0, offset) + n
    start = len(out)
    out += directory
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), start, 0)
    return bytes(out)


def workbook(sheet_compressed, sheet_size, sheet_crc):
    entries = []
    for name, text in PARTS.items():
        raw = text.encode()
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        entries.append((name, c.compress(raw) + c.flush(), len(raw), zlib.crc32(raw)))
    entries.append(("xl/worksheets/sheet1.xml", sheet_compressed, sheet_size, sheet_crc))
    return zip_file(entries)


# The peak of a process includes that of the process it was forked from, up to the exec: from
# this script it would be Python's. A small C program starts each case instead and reports it.
PEAK_C = r"""
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  pid_t pid = fork();
  if (pid == 0) { execv(argv[1], argv + 1); _exit(127); }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return 2;
  fprintf(stderr, "peak-kib %ld status %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
"""


def build_peak(folder):
    source, program = os.path.join(folder, "peak.c"), os.path.join(folder, "peak")
    with open(source, "w") as f:
        f.write(PEAK_C)
    subprocess.run(["cc", "-O2", "-o", program, source], check=True)
    return program


def run(peak, args):
    """Runs a process; returns (exit status, peak RSS in KiB, last other line of its error output)."""
    result = subprocess.run([peak] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    lines = [l for l in result.stderr.decode(errors="replace").splitlines() if l.strip()]
    _, kib, _, status = lines.pop().split()
    return int(status), int(kib), lines[-1] if lines else ""


def main():
    args = sys.argv[1:]
    keep = None
    if "--keep" in args:
        i = args.index("--keep")
        keep = args[i + 1]
        del args[i:i + 2]
    vellicor = args[0] if args else os.path.join(ROOT, "build/native/tools/vellicor")
    if not os.access(vellicor, os.X_OK):
        sys.exit(f"measure-memory: no program at {vellicor} (build it first, or name it)")

    holder = None
    if keep:
        os.makedirs(keep, exist_ok=True)
        folder = keep
    else:
        holder = tempfile.TemporaryDirectory(prefix="vellicor-memory-")
        folder = holder.name
    path = lambda name: os.path.join(folder, name)
    settings = path("registry.reg")

    bomb = deflate_zeros(2 * GIB)
    crc = crc_of_zeros(2 * GIB)
    with open(path("bomb.xlsx"), "wb") as f:
        f.write(workbook(bomb, 2 * GIB, crc))
    with open(path("bomb-claims-4k.xlsx"), "wb") as f:
        f.write(workbook(bomb, 4096, crc))
    # FF FE FF: a wide string; FF, FFFF: a 32-bit length follows; 0x20000000 characters = 1 GiB.
    with open(path("claims-1g.opt"), "wb") as f:
        f.write(bytes([0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x20]) + b"x")
    with open(path("huge-1g.opt"), "wb") as f:
        f.truncate(GIB)
    env_home = {**os.environ, "HOME": folder, "XDG_CONFIG_HOME": folder}

    cases = [
        ("sample workbook (for comparison)", [vellicor, "import", os.path.join(ROOT, "samples/sample.xlsx"), "--no-companion", "--settings", settings]),
        (f"2 GiB zip bomb ({len(bomb) / MIB:.1f} MiB of deflate)", [vellicor, "import", path("bomb.xlsx"), "--no-companion", "--settings", settings]),
        ("the same bomb claiming 4 KiB", [vellicor, "import", path("bomb-claims-4k.xlsx"), "--no-companion", "--settings", settings]),
        ("option file saved by the sheet (for comparison)", None),
        ("option file of 11 bytes claiming a 1 GiB string", [vellicor, "options", "load", path("claims-1g.opt"), "--settings", settings]),
        ("option file of 1 GiB (sparse)", [vellicor, "options", "load", path("huge-1g.opt"), "--settings", settings]),
    ]
    subprocess.run([vellicor, "options", "save", path("saved.opt"), "--settings", settings], env=env_home,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    cases[3] = (cases[3][0], [vellicor, "options", "load", path("saved.opt"), "--settings", settings])

    peak = build_peak(folder)
    print("| input | exit status | max RSS | last message |")
    print("|---|---|---|---|")
    for what, command in cases:
        status, rss_kib, message = run(peak, command)
        print(f"| {what} | {status} | {rss_kib / 1024:.1f} MiB | {message.replace('|', '/')} |")
    if holder:
        holder.cleanup()


if __name__ == "__main__":
    main()
