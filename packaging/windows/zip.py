#!/usr/bin/env python3
"""Zips a folder as one folder of the same name, marking names as UTF-8 so that Windows' own extractor keeps
data/Vroké.mp3 as it is (Info-ZIP's zip does not). Usage: zip.py OUT.zip FOLDER"""
import os
import sys
import zipfile


def main():
    if len(sys.argv) != 3 or not os.path.isdir(sys.argv[2]):
        sys.exit(__doc__)
    out, folder = sys.argv[1], os.path.normpath(sys.argv[2])
    root = os.path.basename(folder)
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for parent, folders, files in os.walk(folder):
            folders.sort()
            for name in sorted(files):
                path = os.path.join(parent, name)
                archive.write(path, os.path.join(root, os.path.relpath(path, folder)))
    os.replace(partial, out)


main()
