"""Reads DXF files with ezdxf, an independent reader, and prints what it
found in each as one JSON object on a line of its own, for the template
tests to compare with the geometry: the header, the layers and their colours, the auditor's
findings and every entity of the model space. A file ezdxf cannot read at
all gives {"unreadable": why} and exit code 1.

Usage: read_dxf.py FILE...
"""

import json
import sys

import ezdxf


def point(p):
    return [p[0], p[1], p[2]]


def read(name):
    try:
        doc = ezdxf.readfile(name)
    except (IOError, ezdxf.DXFError) as error:
        return {"unreadable": f"ezdxf cannot read {name}: {error}"}

    lines, polylines, circles, texts, others = [], [], [], [], []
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
        elif kind == "CIRCLE":
            circles.append({"layer": layer, "centre": point(entity.dxf.center),
                            "radius": entity.dxf.radius})
        elif kind == "TEXT":
            texts.append({"layer": layer, "text": entity.dxf.text,
                          "height": entity.dxf.height,
                          "rotation": entity.dxf.get("rotation", 0.0),
                          "halign": entity.dxf.get("halign", 0),
                          "valign": entity.dxf.get("valign", 0),
                          "at": point(entity.dxf.align_point
                                      if entity.dxf.hasattr("align_point")
                                      else entity.dxf.insert)})
        else:
            others.append(kind)

    # Read first, audited after: the auditor repairs what it finds.
    auditor = doc.audit()
    header = doc.header
    return {
        "version": doc.dxfversion,
        "insunits": header.get("$INSUNITS"),
        "measurement": header.get("$MEASUREMENT"),
        "codepage": header.get("$DWGCODEPAGE"),
        "layers": sorted(layer.dxf.name for layer in doc.layers),
        "layer_colours": {layer.dxf.name: layer.dxf.color
                          for layer in doc.layers},
        "errors": [entry.message for entry in auditor.errors],
        "fixes": [entry.message for entry in auditor.fixes],
        "lines": lines,
        "polylines": polylines,
        "circles": circles,
        "texts": texts,
        "others": others,
    }


def main():
    status = 0
    for name in sys.argv[1:]:
        found = read(name)
        status = 1 if "unreadable" in found else status
        print(json.dumps(found, ensure_ascii=False))
    return status


if __name__ == "__main__":
    sys.exit(main())
