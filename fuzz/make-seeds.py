#!/usr/bin/python3
"""Writes the fuzz targets' seeds (fuzz/seeds/<target>/) from samples/sample.xlsx and small
inputs made here: a few per target, a few hundred KB in all. Run from anywhere; it replaces the
seed folders (regressions are never touched).

    /usr/bin/python3 fuzz/make-seeds.py
"""
import io
import os
import shutil
import struct
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEEDS = os.path.join(ROOT, "fuzz", "seeds")
SAMPLE = os.path.join(ROOT, "samples", "sample.xlsx")

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"


def write(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def parts_list(parts):
    """The parts-list format of fuzz/PartsList.h."""
    out = bytearray()
    for name, data in parts:
        name = name.encode("utf-8")
        data = data if isinstance(data, bytes) else data.encode("utf-8")
        out += bytes([len(name)]) + name + struct.pack("<I", len(data)) + data
    return bytes(out)


def rels(*items):
    return ('<Relationships xmlns="%s">' % PKG + "".join(
        '<Relationship Id="%s" Type="%s/%s" Target="%s"/>' % (i, REL, t, target) for i, t, target in items) +
        "</Relationships>")


def minimal_package(sheet_data, before="", after="", extra=(), sheet_rels=None, styles=None, strings=None):
    """A workbook of one sheet, as the loader's tests build them."""
    parts = [
        ("[Content_Types].xml",
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/xl/workbook.xml" '
         'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>'),
        ("_rels/.rels", rels(("rId1", "officeDocument", "xl/workbook.xml"))),
        ("xl/workbook.xml",
         '<workbook xmlns="%s" xmlns:r="%s"><workbookPr date1904="0"/><bookViews><workbookView activeTab="0"/>'
         '</bookViews><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets><definedNames>'
         '<definedName name="_xlnm.Print_Area" localSheetId="0">Sheet1!$A$1:$C$4</definedName>'
         '<definedName name="Rate">0.05</definedName></definedNames></workbook>' % (MAIN, REL)),
        ("xl/_rels/workbook.xml.rels",
         rels(("rId1", "worksheet", "worksheets/sheet1.xml"), ("rId2", "styles", "styles.xml"),
              ("rId3", "sharedStrings", "sharedStrings.xml"))),
        ("xl/styles.xml", styles or
         '<styleSheet xmlns="%s"><numFmts count="1"><numFmt numFmtId="164" formatCode="#,##0.00;[Red]-0.0"/>'
         '</numFmts><fonts count="2"><font><sz val="11"/><color theme="1"/><name val="Calibri"/></font>'
         '<font><b/><i/><u val="double"/><sz val="14"/><color rgb="FF0000FF"/><name val="Arial"/></font></fonts>'
         '<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/>'
         '</fill><fill><patternFill patternType="solid"><fgColor indexed="10"/></patternFill></fill></fills>'
         '<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border><border diagonalUp="1">'
         '<left style="thin"><color auto="1"/></left><right style="double"/><top style="medium"/>'
         '<bottom style="dashDot"/><diagonal style="hair"/></border></borders><cellXfs count="3">'
         '<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/><xf numFmtId="164" fontId="1" fillId="2" '
         'borderId="1" applyAlignment="1"><alignment horizontal="center" vertical="top" wrapText="1" '
         'textRotation="45" indent="2"/></xf><xf numFmtId="14" fontId="0" fillId="0" borderId="0"/></cellXfs>'
         '<dxfs count="1"><dxf><font><b/></font><fill><patternFill><bgColor rgb="FFFFFF00"/></patternFill></fill>'
         '</dxf></dxfs></styleSheet>' % MAIN),
        ("xl/sharedStrings.xml", strings or
         '<sst xmlns="%s" count="2" uniqueCount="2"><si><t xml:space="preserve"> plain &amp; text </t></si>'
         '<si><r><rPr><b/><sz val="9"/><color rgb="FFFF0000"/><rFont val="Arial"/><vertAlign val="superscript"/>'
         '</rPr><t>rich</t></r><r><t>&#x263A;</t></r></si></sst>' % MAIN),
        ("xl/worksheets/sheet1.xml",
         '<worksheet xmlns="%s" xmlns:r="%s">' % (MAIN, REL) + before + "<sheetData>" + sheet_data +
         "</sheetData>" + after + "</worksheet>"),
    ]
    if sheet_rels:
        parts.append(("xl/worksheets/_rels/sheet1.xml.rels", sheet_rels))
    parts.extend(extra)
    return parts


CELLS = ('<row r="1" ht="30" customHeight="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>-1234.5</v></c>'
         '<c r="C1" t="s"><v>1</v></c></row><row r="2" hidden="1"><c r="A2" t="b"><v>1</v></c>'
         '<c r="B2" t="e"><v>#DIV/0!</v></c><c r="C2" t="str"><f>A1&amp;"x"</f><v>x</v></c></row>'
         '<row r="4"><c r="A4" s="2"><v>45000.5</v></c><c r="C4" t="inlineStr"><is><t>inline</t></is></c>'
         '<c r="D4"><f t="shared" ref="D4:D6" si="0">A4*2</f><v>90001</v></c></row>'
         '<row r="5"><c r="D5"><f t="shared" si="0"/><v>0</v></c></row>')
SHEET_BEFORE = ('<sheetViews><sheetView tabSelected="1"><selection activeCell="B2" sqref="B2:C3 E5"/></sheetView>'
                '</sheetViews><sheetFormatPr defaultRowHeight="15"/><cols><col min="2" max="3" width="20" '
                'customWidth="1"/><col min="5" max="5" hidden="1"/></cols>')
SHEET_AFTER = ('<mergeCells count="1"><mergeCell ref="A6:C7"/></mergeCells>'
               '<conditionalFormatting sqref="A1:B4"><cfRule type="cellIs" dxfId="0" priority="1" operator="between">'
               '<formula>1</formula><formula>$A$1+10</formula></cfRule><cfRule type="expression" dxfId="0" '
               'priority="2"><formula>ISTEXT(A1)</formula></cfRule></conditionalFormatting>')

VML = ('<xml xmlns:v="urn:schemas-microsoft-com:vml"\n xmlns:o="urn:schemas-microsoft-com:office:office"\n'
       ' xmlns:x="urn:schemas-microsoft-com:office:excel">\n <o:shapelayout v:ext="edit">\n'
       '  <o:idmap v:ext="edit" data=1/>\n </o:shapelayout>'
       '<v:shape id="_x0000_s1025" type="#_x0000_t201" style=\'position:absolute\'>'
       '<v:textbox style=\'mso-direction-alt:auto\'><div style=\'text-align:center\'><font face="Segoe UI" '
       'size="160" color="#FF0000">Press<br>me &amp; go</font></div></v:textbox>'
       '<x:ClientData ObjectType="Button"><x:Anchor>1, 10, 0, 4, 2, 0, 2, 0</x:Anchor>'
       '<x:FmlaMacro>[0]!Go</x:FmlaMacro></x:ClientData></v:shape>'
       '<v:shape id="_x0000_s1026" type="#_x0000_t201" style=\'position:absolute;visibility:hidden\'>'
       '<x:ClientData ObjectType="Checkbox"><x:Anchor>0, 0, 2, 0, 1, 0, 3, 0</x:Anchor><x:Checked>1</x:Checked>'
       '</x:ClientData></v:shape><v:shape id="_x0000_s1027" type="#_x0000_t201" style=\'position:absolute\'>'
       '<x:ClientData ObjectType="Drop"><x:Anchor>0, 0, 0, 0, 1, 0, 1, 0</x:Anchor><x:Sel>2</x:Sel>'
       '<x:FmlaRange>$A$1:$A$5</x:FmlaRange></x:ClientData></v:shape></xml>')
CTRL_PROP = ('<formControlPr xmlns="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" '
             'objectType="CheckBox" checked="Checked" fmlaLink="$A$1"/>')
SHAPES = ('<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
          'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="%s">'
          '<xdr:absoluteAnchor><xdr:pos x="127000" y="254000"/><xdr:ext cx="1270000" cy="635000"/>'
          '<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="2" name="Box"/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr><xdr:spPr>'
          '<a:xfrm rot="5400000" flipH="1"><a:off x="127000" y="254000"/><a:ext cx="1270000" cy="635000"/></a:xfrm>'
          '<a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 25000"/></a:avLst></a:prstGeom>'
          '<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>'
          '<a:ln w="19050"><a:solidFill><a:srgbClr val="FF0000"><a:alpha val="50000"/></a:srgbClr></a:solidFill>'
          '<a:prstDash val="dash"/><a:headEnd type="triangle"/></a:ln></xdr:spPr><xdr:txBody><a:bodyPr/>'
          '<a:p><a:pPr algn="ctr"><a:buAutoNum type="arabicPeriod"/></a:pPr><a:r><a:rPr lang="en-US" sz="1400" b="1">'
          '<a:latin typeface="Arial"/></a:rPr><a:t>First</a:t></a:r></a:p><a:p><a:pPr lvl="1"><a:buChar char="*"/>'
          '</a:pPr><a:r><a:t>Second</a:t></a:r></a:p></xdr:txBody></xdr:sp><xdr:clientData/></xdr:absoluteAnchor>'
          '<xdr:oneCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>'
          '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="635000" cy="635000"/><xdr:grpSp><xdr:nvGrpSpPr>'
          '<xdr:cNvPr id="4" name="Group"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr><a:xfrm><a:off x="0" y="0"/>'
          '<a:ext cx="635000" cy="635000"/><a:chOff x="0" y="0"/><a:chExt cx="1270000" cy="1270000"/></a:xfrm>'
          '</xdr:grpSpPr><xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr id="5" name="Line"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr>'
          '<xdr:spPr><a:xfrm flipV="1"><a:off x="0" y="0"/><a:ext cx="1270000" cy="1270000"/></a:xfrm>'
          '<a:prstGeom prst="bentConnector3"><a:avLst/></a:prstGeom><a:ln><a:tailEnd type="arrow" w="lg"/></a:ln>'
          '</xdr:spPr></xdr:cxnSp></xdr:grpSp><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>' % REL)


def sample_parts():
    with zipfile.ZipFile(SAMPLE) as z:
        return [(i.filename, z.read(i.filename)) for i in z.infolist() if not i.filename.startswith("docProps/")]


def zip_bytes(parts, compression=zipfile.ZIP_DEFLATED, zip64=False):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", compression) as z:
        for name, data in parts:
            with z.open(name, "w", force_zip64=zip64) as f:
                f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
    return buf.getvalue()


def main():
    shutil.rmtree(SEEDS, ignore_errors=True)
    sample = sample_parts()
    sample_dict = dict(sample)
    full = minimal_package(CELLS, SHEET_BEFORE, SHEET_AFTER + '<legacyDrawing r:id="rId2"/>',
                           extra=[("xl/drawings/vmlDrawing1.vml", VML)],
                           sheet_rels=rels(("rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml")))
    shapes = minimal_package('<row r="1"><c r="A1"><v>42</v></c></row>', after='<drawing r:id="rId1"/>',
                             extra=[("xl/drawings/drawing1.xml", SHAPES)],
                             sheet_rels=rels(("rId1", "drawing", "../drawings/drawing1.xml")))

    # The whole loader, raw bytes.
    with open(SAMPLE, "rb") as f:
        write("xlsx", "sample.xlsx", f.read())
    write("xlsx", "cells.xlsx", zip_bytes(full))
    write("xlsx", "shapes-stored.xlsx", zip_bytes(shapes, zipfile.ZIP_STORED))

    # The loader from a list of parts.
    write("xlsx_parts", "sample", parts_list(sample))
    write("xlsx_parts", "cells", parts_list(full))
    write("xlsx_parts", "shapes", parts_list(shapes))

    # The zip container alone.
    write("zip", "deflated.zip", zip_bytes([("a.xml", "<a>" + "x" * 300 + "</a>"), ("b/c.bin", b"\x00\x01\x02")]))
    write("zip", "stored-zip64.zip", zip_bytes([("a.xml", "<a/>"), ("b.txt", "hello")], zipfile.ZIP_STORED, True))
    write("zip", "empty.zip", zip_bytes([]))

    # The XML tokenizer.
    write("xml", "sheet.xml", sample_dict["xl/worksheets/sheet1.xml"])
    write("xml", "references.xml",
          '<?xml version="1.0" encoding="UTF-8"?>\n<!-- c --><a:r xmlns:a="%s" xmlns:r="%s" r:id="x">'
          '<b val="&lt;&#65;&#x263A;&amp;&quot;&apos;&gt;">t<![CDATA[<raw>]]>&#10;<?pi x?><c/></b></a:r>' % (MAIN, REL))
    write("xml", "utf16.xml", b"\xff\xfe" + '<a x="1">\u00e9\U0001F600</a>'.encode("utf-16-le"))

    # The drawing part reader: the drawing first, then the parts its relationship ids name.
    drawing = sample_dict["xl/drawings/drawing1.xml"]
    write("drawing_part", "sample", parts_list([("drawing", drawing), ("rId1", sample_dict["xl/media/image1.png"]),
                                                ("rId2", sample_dict["xl/charts/chart1.xml"])]))
    write("drawing_part", "shapes", parts_list([("drawing", SHAPES), ("legacy.vml", VML), ("ctrlProp1", CTRL_PROP)]))

    # Number formats: flags, an IEEE double, the code.
    for name, flags, value, code in [
        ("grouped", 0, -1234.5678, '#,##0.00_);[Red](#,##0.00);"zero";@'),
        ("date", 1, 45000.75, "[$-409]dddd, mmmm dd, yyyy h:mm:ss.000 AM/PM"),
        ("elapsed", 0, 1.5, "[h]:mm:ss;@"),
        ("fraction", 0, 3.14159, "# ??/??"),
        ("scientific", 0, 6.02e23, "0.00E+00"),
        ("conditions", 0, 42, '[>=100][Blue]0.0;[<0]"neg "0;[Color10]0%'),
        ("currency", 0, 1e15, "[$\u20ac-407] #,##0.00,,\" M\"*-"),
        ("general", 0, 1 / 3, "General"),
    ]:
        write("numfmt", name, bytes([flags]) + struct.pack("<d", value) + code.encode("utf-8"))
    write("numfmt", "utf16", bytes([2]) + struct.pack("<d", 0.5) + "0.0 \"\ud800\"".encode("utf-16-le", "surrogatepass"))

    # Formulas: where they stand, then the text.
    for name, where, text in [
        ("arithmetic", 0, '=-(1+2)*3^2/4&"x"%'),
        ("references", 3, "=SUM(Data!$A$1:A8, 'Other sheet'!A1, C:C 2:3, (A1,B2))"),
        ("names", 1, "=Rate*Total+NextColumn+Local+Loop"),
        ("functions", 0, '=IF(AND(ISTEXT(A3),A1>0),VLOOKUP("apple",C1:D9,2,FALSE),IFERROR(1/0,#N/A))'),
        ("text", 0, '=CONCATENATE(LEFT("Grain",2),MID(B1,3,4),TEXT(A1,"0.00"),COUNTIF(C1:C6,">2"))'),
        ("dates", 8, "=DATE(2023,3,15)+TODAY()-NOW()+YEAR(B3)+WEEKDAY(B3,2)"),
    ]:
        write("formula", name, bytes([where]) + text.encode("utf-8"))

    # The registry export file: UTF-16 with a byte-order mark as written, and UTF-8.
    reg = ("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\software\\Zemtra\\Vellicor]\r\n"
           '@="x"\r\n"Path"="C:\\\\a \\"b\\""\r\n"Count"=dword:0000002a\r\n"Bad"=hex(1):61,00,62,00\r\n'
           '"Blob"=hex:01,ff,\\\r\n  02\r\n"Big"=hex(b):01,02,03,04,05,06,07,08\r\n"Gone"=-\r\n\r\n'
           "[HKEY_CURRENT_USER\\software\\Zemtra\\Vellicor\\CurrentOptions]\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zemtra]\r\n\"Path\"=\"C:\\\\Program Files\"\r\n")
    write("regfile", "utf16.reg", b"\xff\xfe" + reg.encode("utf-16-le"))
    write("regfile", "utf8.reg", reg.replace("\r\n", "\n"))

    # Option files: versions 6 and 1, and narrow strings.
    def opt(version, narrow=False):
        out = bytearray()

        def string(s):
            if narrow:
                out.extend(bytes([len(s)]) + s.encode("latin-1"))
            else:
                out.extend(b"\xff\xfe\xff" + bytes([len(s)]) + s.encode("utf-16-le"))

        def i32(v):
            out.extend(struct.pack("<i", v))

        def real(v):
            out.extend(struct.pack("<d", v))

        string("Vellicor Options")
        i32(version)
        string("Walls")
        string("T\u00e9xt" if narrow else "Text")
        if version >= 2:
            string("S")
            string("I")
        if version >= 3:
            string("F")
        if version >= 4:
            i32(1)
        for v in (2, 0, 5, 6, 7, 8, 0, 3):
            i32(v)
        real(2.5)
        real(36)
        i32(1)
        i32(4)
        real(1.5)
        real(18)
        for v in (1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0):
            i32(v)
        if version >= 5:
            for v in (0x181, 1, 1):
                i32(v)
        if version >= 6:
            for v in (0, 0, 1):
                i32(v)
        if version >= 2:
            real(15)
            i32(2)
            string("pics")
            i32(1)
            string("xy")
            real(30)
            real(0.75)
        return bytes(out)

    write("option_file", "version6.opt", opt(6))
    write("option_file", "version1.opt", opt(1))
    write("option_file", "narrow-version4.opt", opt(4, narrow=True))

    # The drawing-data text.
    layer = "9E8AD1F9-1A5E-48c9-BB9E-20FBA39AA9DB"
    colour = "0D48CF1C-0FF1-4e58-B770-C6D63E9BF408"
    text = layer + "\t0|*Walls||Doors\n" + colour + "|255| 65280x|junk|-1|16777216\n\nuntagged\n"
    write("drawing_data", "layers-colours", text.encode("utf-16-le"))


if __name__ == "__main__":
    main()
