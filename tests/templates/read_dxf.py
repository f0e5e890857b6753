"""Reads a DXF file with ezdxf, an independent reader, and prints what it
found as one JSON object for the template tests to compare with the
geometry: the header, the layers, the auditor's findings and every entity of
the model space. Exit code 1 when ezdxf cannot read the file at all.

Usage: read_dxf.py FILE
"""

import json
import sys

import ezdxf


def point(p):
    return [p[0], p[1], p[2]]


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except (IOError, ezdxf.DXFError) as error:
        print(f"ezdxf cannot read {sys.argv[1]}: {error}", file=sys.stderr)
        return 1

    lines, polylines, texts, others = [], [], [], []
    for entity in doc.modelspace():
        kind = entity.dxftype()
        layer = entity.dxf.layer
        if kind == "LINE":
            lines.append({"layer": layer, "start": point(entity.dxf.start),
                          "end": point(entity.dxf.end)})
        elif kind == "LWPOLYLINE":
            polylines.append({"layer": layer, "closed": entity.closed,
                              "points": [[x, y, bulge] for x, y, _, _, bulge
                                         in entity.get_points()]})
        elif kind == "TEXT":
            texts.append({"layer": layer, "text": entity.dxf.text,
                          "height": entity.dxf.height,
                          "rotation": entity.dxf.get("rotation", 0.0),
                          "at": point(entity.dxf.align_point
                                      if entity.dxf.hasattr("align_point")
                                      else entity.dxf.insert)})
        else:
            others.append(kind)

    # Read first, audited after: the auditor repairs what it finds.
    auditor = doc.audit()
    header = doc.header
    print(json.dumps({
        "version": doc.dxfversion,
        "insunits": header.get("$INSUNITS"),
        "measurement": header.get("$MEASUREMENT"),
        "codepage": header.get("$DWGCODEPAGE"),
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "errors": [entry.message for entry in auditor.errors],
        "fixes": [entry.message for entry in auditor.fixes],
        "lines": lines,
        "polylines": polylines,
        "texts": texts,
        "others": others,
    }, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
