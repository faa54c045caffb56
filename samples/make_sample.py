#!/usr/bin/python3
"""Writes samples/sample.xlsx, the workbook the README's main job imports.

Run with Debian's python3-xlsxwriter:  /usr/bin/python3 samples/make_sample.py
The file is kept in the repository; rerun this script only to change it.
"""
import datetime
import io
import os
import struct
import zlib

import xlsxwriter


def small_png(width=24, height=16):
    """A small RGB picture (a blue pipe on a grey ground), made here so that no file is needed."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b""
    for y in range(height):
        row = b"\x00"  # filter: none
        for x in range(width):
            inside = height // 4 <= y < height - height // 4 and 2 <= x < width - 2
            row += bytes((0x1F, 0x4E, 0x79) if inside else (0xD9, 0xD9, 0xD9))
        rows += row
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample.xlsx")
wb = xlsxwriter.Workbook(path)
wb.set_properties({"created": datetime.datetime(2025, 4, 10, 8, 0, 0)})  # the same file at every run
ws = wb.add_worksheet("Pipe schedule")

title = wb.add_format({"font_name": "Arial", "font_size": 14, "bold": True, "align": "center"})
header = wb.add_format({"font_name": "Arial", "font_size": 10, "bold": True, "bg_color": "#D9D9D9",
                        "border": 1, "top": 2, "bottom": 2, "align": "center", "valign": "vcenter",
                        "text_wrap": True})
text = wb.add_format({"font_name": "Arial", "font_size": 10, "border": 1})
length = wb.add_format({"font_name": "Arial", "font_size": 10, "border": 1, "num_format": "0.00"})
mass = wb.add_format({"font_name": "Arial", "font_size": 10, "border": 1, "num_format": "#,##0.0"})
date = wb.add_format({"font_name": "Arial", "font_size": 10, "border": 1, "num_format": "yyyy-mm-dd"})
total_text = wb.add_format({"font_name": "Arial", "font_size": 10, "bold": True, "top": 2, "bottom": 2,
                            "left": 1, "right": 1})
total_length = wb.add_format({"font_name": "Arial", "font_size": 10, "top": 2, "bottom": 2, "left": 1,
                              "right": 1, "num_format": "0.00"})
total_mass = wb.add_format({"font_name": "Arial", "font_size": 10, "top": 2, "bottom": 2, "left": 1,
                            "right": 1, "num_format": "#,##0.0"})
subscript = wb.add_format({"font_name": "Arial", "font_size": 10, "font_script": 2})
plain = wb.add_format({"font_name": "Arial", "font_size": 10})
rotated = wb.add_format({"font_name": "Arial", "font_size": 10, "bold": True, "bg_color": "#D9D9D9",
                         "border": 1, "top": 2, "bottom": 2, "rotation": 90})
red_fill = wb.add_format({"bg_color": "#FFC7CE", "font_color": "#9C0006"})

ws.merge_range("A1:F1", "Pipe schedule {Unit 3}", title)
for col, name in enumerate(["Tag", "DN", "Length [m]", "Mass [kg]", "Installed", "Remarks"]):
    ws.write(1, col, name, rotated if name == "DN" else header)

rows = [
    ("P-101", 50, 12.5, 3.56, datetime.date(2025, 3, 14), "Carbon steel"),
    ("P-102", 80, 7.25, 5.31, datetime.date(2025, 3, 15), "Stainless \\ 316L"),
    ("P-103", 100, 21.0, 10.8, datetime.date(2025, 4, 2), "Insulated"),
    ("P-104", 150, 4.75, 18.4, datetime.date(2025, 4, 9), ""),
]
for i, (tag, dn, length_m, mass_kg, installed, remark) in enumerate(rows):
    r = i + 2
    ws.write_string(r, 0, tag, text)
    ws.write_number(r, 1, dn, text)
    ws.write_number(r, 2, length_m, length)
    ws.write_number(r, 3, mass_kg, mass)
    ws.write_datetime(r, 4, datetime.datetime.combine(installed, datetime.time()), date)
    ws.write(r, 5, remark, text)
    ws.write_formula(r, 6, f"=C{r + 1}*D{r + 1}", None, length_m * mass_kg)  # helper, hidden

last = len(rows) + 2
ws.write_string(last, 0, "Total", total_text)
ws.write_blank(last, 1, None, total_text)
ws.write_formula(last, 2, f"=SUM(C3:C{last})", total_length, sum(r[2] for r in rows))
ws.write_formula(last, 3, f"=SUM(D3:D{last})", total_mass, sum(r[3] for r in rows))
ws.write_blank(last, 4, None, total_text)
ws.write_rich_string(last, 5, plain, "Flushed with H", subscript, "2", plain, "O", total_text)

ws.set_column("A:A", 10)
ws.set_column("C:C", 12)
ws.set_column("E:E", 11)   # room for a yyyy-mm-dd date
ws.set_column("F:F", 24)
ws.set_column("G:G", None, None, {"hidden": True})
ws.set_row(1, 30)

# Lengths over 20 m stand out.
ws.conditional_format("C3:C6", {"type": "cell", "criteria": ">", "value": 20, "format": red_fill})

wb.define_name("Pipes", "='Pipe schedule'!$A$2:$F$6")
ws.print_area("A1:F7")
ws.activate()
ws.set_selection("A2:F6")

# Drawing objects over and beside the table: a note of three paragraphs (it goes as MText), a
# plain label, a small picture and a column chart of the lengths.
note_font = {"name": "Arial", "size": 10}
ws.insert_textbox("H2", "Pipe schedule of Unit 3\nLengths in metres\nChecked 2025-04-10",
                  {"width": 160, "height": 60, "font": note_font})
ws.insert_textbox("E7", "Rev. B", {"width": 48, "height": 18, "x_offset": 12, "y_offset": 1,
                                   "font": note_font, "line": {"none": True}, "fill": {"none": True}})
ws.insert_image("H6", "pipe.png", {"image_data": io.BytesIO(small_png())})
chart = wb.add_chart({"type": "column"})
chart.add_series({"name": "Length [m]", "categories": "='Pipe schedule'!$A$3:$A$6",
                  "values": "='Pipe schedule'!$C$3:$C$6"})
chart.set_title({"name": "Lengths"})
chart.set_legend({"none": True})
ws.insert_chart("A9", chart, {"x_scale": 0.75, "y_scale": 0.75})

notes = wb.add_worksheet("Notes")
notes.write("A1", "Lengths are centre-line lengths.")
wb.close()
