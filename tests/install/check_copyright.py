"""Checks an installed copyright file with python3-debian's parser of
Debian's machine-readable format (strict: an unknown field or a malformed
paragraph is an error): every file of the package is under GPL-3+, whose
text the file gives in full.

Usage: check_copyright.py FILE
"""

import sys

from debian.copyright import Copyright, Error


def main():
    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            copyright = Copyright(f, strict=True)
    except (OSError, ValueError, Error) as error:
        print(f"{sys.argv[1]}: {error}", file=sys.stderr)
        return 1
    problems = []
    header = copyright.header
    if header.upstream_name != "Grifograf":
        problems.append(f"Upstream-Name is {header.upstream_name!r}")
    if not header.upstream_contact:
        problems.append("no Upstream-Contact")
    files = list(copyright.all_files_paragraphs())
    if [p.files for p in files] != [("*",)]:
        problems.append(f"Files paragraphs: {[p.files for p in files]}")
    for paragraph in files:
        if paragraph.license.synopsis != "GPL-3+":
            problems.append(f"Files {paragraph.files} under {paragraph.license.synopsis}")
        if not paragraph.copyright:
            problems.append(f"Files {paragraph.files} name no copyright holder")
    texts = {p.license.synopsis: p.license.text for p in copyright.all_license_paragraphs()}
    text = texts.get("GPL-3+", "")
    if "either version 3 of the License, or" not in text or \
            "/usr/share/common-licenses/GPL-3" not in text:
        problems.append("the GPL-3+ paragraph does not give the licence's terms")
    for problem in problems:
        print(f"{sys.argv[1]}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
