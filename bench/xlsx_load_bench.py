#!/usr/bin/python3
"""Loading and importing a large workbook, side by side with openpyxl in one run.

    /usr/bin/python3 bench/xlsx_load_bench.py [--vellicor build/native/tools/vellicor] [--rows N]

Writes (once) a workbook of N rows x 20 columns (default 10,000 x 20 = 200,000 cells) with
shared strings, numbers, dates and several styles, then measures in separate processes:
  * `vellicor import FILE --no-companion`: load the .xlsx into the stand-in host and run the
    whole import (every cell read through the object model into its record);
  * `vellicor import FILE --no-companion --select A1` minus nothing: the load alone is shown by
    importing a single cell;
  * openpyxl in read-only mode reading every cell's value and number format.
Prints cells per second, peak memory (max RSS) and the ratios, and the sheet's uncompressed XML.
Needs Debian's python3-openpyxl and python3-xlsxwriter.
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def make_workbook(path, rows, cols):
    import datetime
    import xlsxwriter
    wb = xlsxwriter.Workbook(path, {"constant_memory": True})
    ws = wb.add_worksheet("Data")
    formats = [
        wb.add_format({"num_format": "0.00"}),
        wb.add_format({"num_format": "#,##0", "bold": True}),
        wb.add_format({"num_format": "yyyy-mm-dd", "italic": True}),
        wb.add_format({"bg_color": "#DDEEFF", "border": 1}),
        wb.add_format({"num_format": "0.0%", "font_color": "#C00000"}),
    ]
    words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"]
    base = datetime.datetime(2024, 1, 1)
    for r in range(rows):
        for c in range(cols):
            kind = (r + c) % 5
            fmt = formats[(r * 7 + c) % len(formats)]
            if kind == 0:
                ws.write_string(r, c, f"{words[(r + c) % len(words)]} {c}", fmt)
            elif kind == 1:
                ws.write_number(r, c, r * 0.25 + c, fmt)
            elif kind == 2:
                ws.write_datetime(r, c, base + datetime.timedelta(days=r % 3650), formats[2])
            elif kind == 3:
                ws.write_number(r, c, (r * c) % 1000, fmt)
            else:
                ws.write_string(r, c, words[r % len(words)], fmt)
    wb.close()


OPENPYXL_READER = r"""
import sys
from openpyxl import load_workbook
wb = load_workbook(sys.argv[1], read_only=True)
n = 0
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for cell in row:
            v = cell.value
            f = cell.number_format
            n += 1
print(n)
"""


def run(cmd):
    """Runs one process; returns its wall time, its own peak RSS (KiB) and its output."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=out, stderr=err)
        _, status, usage = os.wait4(proc.pid, 0)
        elapsed = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        if proc.returncode != 0:
            sys.exit(f"{cmd[0]} failed: {err.read().decode(errors='replace').strip()}")
        return elapsed, usage.ru_maxrss, out.read().decode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vellicor", default=os.path.join(ROOT, "build", "native", "tools", "vellicor"))
    parser.add_argument("--rows", type=int, default=10000)
    parser.add_argument("--cols", type=int, default=20)
    args = parser.parse_args()

    cache = os.path.join(ROOT, "build", "bench")
    os.makedirs(cache, exist_ok=True)
    path = os.path.join(cache, f"large_{args.rows}x{args.cols}.xlsx")
    if not os.path.exists(path):
        make_workbook(path, args.rows, args.cols)
    cells = args.rows * args.cols
    with zipfile.ZipFile(path) as z:
        sheet_xml = sum(i.file_size for i in z.infolist() if i.filename.startswith("xl/worksheets/"))
        all_xml = sum(i.file_size for i in z.infolist())

    settings = tempfile.NamedTemporaryFile(suffix=".reg", delete=False).name
    os.unlink(settings)
    env_cmd = [args.vellicor, "import", path, "--no-companion", "--settings", settings]
    t_load, peak_load, _ = run(env_cmd + ["--select", "A1"])
    t_import, peak_import, _ = run(env_cmd)
    t_py, peak_py, out = run(["/usr/bin/python3", "-c", OPENPYXL_READER, path])
    if int(out.strip()) != cells:
        sys.exit(f"openpyxl read {out.strip()} cells, expected {cells}")

    def mb(kib):
        return kib / 1024.0

    print(f"workbook: {os.path.basename(path)}, {cells:,} cells, sheet XML {sheet_xml / 1e6:.1f} MB "
          f"(all parts {all_xml / 1e6:.1f} MB uncompressed)")
    print(f"{'run':44} {'seconds':>8} {'cells/s':>12} {'peak MB':>8}")
    print(f"{'vellicor: load + import of one cell':44} {t_load:8.2f} {cells / t_load:12,.0f} {mb(peak_load):8.1f}")
    print(f"{'vellicor: load + import of every cell':44} {t_import:8.2f} {cells / t_import:12,.0f} {mb(peak_import):8.1f}")
    print(f"{'openpyxl read-only: values + number formats':44} {t_py:8.2f} {cells / t_py:12,.0f} {mb(peak_py):8.1f}")
    print(f"speed, load vs openpyxl: {t_py / t_load:.1f}x; load + full import vs openpyxl: {t_py / t_import:.1f}x")
    print(f"peak memory of the load / uncompressed sheet XML: {peak_load * 1024 / sheet_xml:.2f}x; "
          f"of the full import: {peak_import * 1024 / sheet_xml:.2f}x")
    os.path.exists(settings) and os.unlink(settings)


if __name__ == "__main__":
    main()
