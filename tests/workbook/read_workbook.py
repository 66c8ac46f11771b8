"""Reads an .xlsx workbook with openpyxl and prints what it holds, one item a line:
  S<TAB>sheet name                        each sheet, in workbook order
  C<TAB>row<TAB>column<TAB>n|s<TAB>value    each cell of the sheet above (1-based); numbers
                                          in Python's shortest round-trip form
  K<TAB>sheet name<TAB>charts              charts anchored on a sheet
  F<TAB>formula                           every cell range a chart draws from
  T<TAB>text                              every text run of a chart (titles)
"""
import re
import sys
import zipfile

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path, read_only=False)
    out = sys.stdout
    for sheet in book.worksheets:
        out.write("S\t%s\n" % sheet.title)
        for row in sheet.iter_rows():
            for cell in row:
                value = cell.value
                if value is None:
                    continue
                if isinstance(value, (int, float)) and not isinstance(value, bool):
                    out.write("C\t%d\t%d\tn\t%r\n" % (cell.row, cell.column, float(value)))
                else:
                    out.write("C\t%d\t%d\ts\t%s\n" % (cell.row, cell.column, value))
        out.write("K\t%s\t%d\n" % (sheet.title, len(sheet._charts)))
    with zipfile.ZipFile(path) as archive:
        for name in sorted(archive.namelist()):
            if re.match(r"xl/charts/chart\d+\.xml$", name):
                xml = archive.read(name).decode("utf-8")
                for formula in re.findall(r"<c:f>([^<]*)</c:f>", xml):
                    out.write("F\t%s\n" % formula.replace("&apos;", "'"))
                for text in re.findall(r"<a:t>([^<]*)</a:t>", xml):
                    out.write("T\t%s\n" % text)


if __name__ == "__main__":
    main(sys.argv[1])
