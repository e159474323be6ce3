#!/usr/bin/env python3
"""Checks that each delivered .exe of the Windows builds is what a school's IT person expects of it: the right
machine type, stripped, the emblem as its icon in the usual sizes, Russian version information with the project's
version, and an application manifest without elevation: for the editions with themed controls and the DPI awareness
the build asked for, for the results tool (a console program) with long paths and UTF-8 as its code page.

Usage: tests/windows/check_resources.py BUILD_FOLDER...
Each folder is a configured and built Windows build; its CMakeCache.txt says the version and the DPI option,
and its toolchain's triplet the machine type. Exits non-zero naming every fault found.
"""
import pathlib
import struct
import sys
import xml.etree.ElementTree as ET

PRODUCT = "Программа электронного анкетирования"
EDITIONS = {
    "anketa-student.exe": PRODUCT + ": Социальный опыт 6 класс, Обучающийся",
    "anketa-parent.exe": PRODUCT + ": Социальный опыт 6 класс, Родитель",
}
TOOLS = {"survey-results.exe": PRODUCT + ": сбор, проверка и обработка файлов результатов"}
PROGRAMS = {**EDITIONS, **TOOLS}
# Where a build puts each program, beside its folder's name.
PLACES = {"survey-results.exe": "survey-results/survey-results.exe"}
MACHINES = {"x86_64": 0x8664, "i686": 0x14C}
ICON_SIZES = {16, 32, 48, 256}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
RUSSIAN_UNICODE = (0x0419, 1200)
ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"


class PeImage:
    """The headers, sections and resources of a PE file."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an MZ executable")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe : pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, _, self.symbol_table, self.symbols, optional_size, _) = struct.unpack_from(
            "<HHIIIHH", data, pe + 4
        )
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + {0x10B: 96, 0x20B: 112}[magic]
        self.resource_rva, self.resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, vsize, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("latin-1"), rva, max(vsize, raw_size), raw))

    def at(self, rva, size):
        for _, start, length, raw in self.sections:
            if start <= rva and rva + size <= start + length:
                return self.data[raw + rva - start : raw + rva - start + size]
        raise ValueError(f"RVA {rva:#x} is outside every section")

    def resources(self):
        """{(type, id): bytes} of the resources with numeric type and id, any language."""
        found = {}
        if not self.resource_rva:
            return found
        base = self.resource_rva
        tree = self.at(base, self.resource_size)

        def entries(offset):
            named, numbered = struct.unpack_from("<HH", tree, offset + 12)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", tree, offset + 16 + 8 * i)
                yield key, target

        for kind, types in entries(0):
            for ident, names in entries(types & 0x7FFFFFFF):
                for _, leaf in entries(names & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", tree, leaf)
                    if not (kind | ident) & 0x80000000:
                        found[(kind, ident)] = self.at(rva, size)
        return found


def version_blocks(data, offset, end):
    """The children of a version resource block: (key, value bytes, value type, children range)."""
    while offset + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            break
        key_end = offset + 6
        while data[key_end : key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6 : key_end].decode("utf-16-le")
        value = (key_end + 2 + 3) & ~3
        value_bytes = value_length * 2 if kind == 1 else value_length
        children = (value + value_bytes + 3) & ~3
        yield key, data[value : value + value_bytes], kind, (children, offset + length)
        offset = (offset + length + 3) & ~3


def check_icon(resources, faults):
    group = resources.get((RT_GROUP_ICON, 1))
    if group is None:
        faults.append("no icon group 1 (the icon Explorer shows)")
        return
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    if (reserved, kind) != (0, 1):
        faults.append("the icon group has a wrong header")
        return
    sizes = set()
    for i in range(count):
        width, height, _, _, _, _, length, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        width, height = width or 256, height or 256
        image = resources.get((RT_ICON, ident))
        if image is None or len(image) != length:
            faults.append(f"icon image {ident} ({width}x{height}) is missing or of the wrong length")
            continue
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            actual = struct.unpack_from(">II", image, 16)
        else:
            header, bmp_width, bmp_height = struct.unpack_from("<Iii", image, 0)
            actual = (bmp_width, bmp_height // 2) if header == 40 else None
        if actual != (width, height):
            faults.append(f"icon image {ident} is {actual}, its group says {width}x{height}")
        sizes.add(width)
    if sizes != ICON_SIZES:
        faults.append(f"icon sizes {sorted(sizes)}, expected {sorted(ICON_SIZES)}")


def check_version(resources, name, version, faults):
    data = resources.get((RT_VERSION, 1))
    if data is None:
        faults.append("no version information")
        return
    root = list(version_blocks(data, 0, len(data)))
    if not root or root[0][0] != "VS_VERSION_INFO":
        faults.append("the version resource is not VS_VERSION_INFO")
        return
    _, fixed, _, (start, end) = root[0]
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed, 0)
    quad = [int(part) for part in version.split(".")] + [0] * (4 - len(version.split(".")))
    packed = ((quad[0] << 16) | quad[1], (quad[2] << 16) | quad[3])
    if signature != 0xFEEF04BD:
        faults.append("the fixed version information has a wrong signature")
    if (file_ms, file_ls) != packed or (product_ms, product_ls) != packed:
        faults.append(f"the fixed file and product versions are not {'.'.join(map(str, quad))}")
    strings, translations = {}, []
    for key, _, _, (child_start, child_end) in version_blocks(data, start, end):
        for table, table_value, _, (table_start, table_end) in version_blocks(data, child_start, child_end):
            if key == "StringFileInfo":
                for entry, value, _, _ in version_blocks(data, table_start, table_end):
                    strings[(table, entry)] = value.decode("utf-16-le").rstrip("\0")
            elif key == "VarFileInfo" and table == "Translation":
                translations = list(struct.iter_unpack("<HH", table_value))
    table = "%04X%04X" % RUSSIAN_UNICODE
    expected = {
        "ProductName": PRODUCT,
        "ProductVersion": version,
        "FileVersion": version,
        "FileDescription": PROGRAMS[name],
        "OriginalFilename": name,
    }
    for entry, text in expected.items():
        actual = strings.get((table, entry))
        if actual != text:
            faults.append(f'version string {entry} of table {table} is {actual!r}, expected "{text}"')
    if RUSSIAN_UNICODE not in translations:
        faults.append(f"the version information does not declare Russian, Unicode: {translations}")


def check_manifest(resources, name, version, dpi_aware, faults):
    data = resources.get((RT_MANIFEST, 1))
    if data is None:
        faults.append("no application manifest (resource 24/1)")
        return
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        faults.append(f"the manifest is not XML: {error}")
        return
    identity = root.find(ASM1 + "assemblyIdentity")
    quad = ".".join((version.split(".") + ["0"] * 4)[:4])
    if identity is None or identity.get("version") != quad:
        faults.append(f"the manifest's own version is not {quad}")
    controls = [
        d.attrib
        for d in root.iter(ASM1 + "assemblyIdentity")
        if d.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    levels = [e.get("level") for e in root.iter(ASM3 + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        faults.append(f"the manifest's execution level is {levels}, expected asInvoker")
    awareness = [e.text for e in root.iter() if e.tag.endswith("}dpiAwareness")]
    if name in TOOLS:
        settings = {e.tag.split("}")[-1]: (e.text or "").strip() for e in root.iter() if "}" in e.tag}
        if settings.get("longPathAware") != "true":
            faults.append("the tool's manifest does not declare long paths (longPathAware)")
        if settings.get("activeCodePage") != "UTF-8":
            faults.append("the tool's manifest does not make UTF-8 its code page (activeCodePage)")
        if awareness:
            faults.append(f"a console program declares DPI awareness {awareness}")
        return
    if not controls or controls[0].get("version") != "6.0.0.0":
        faults.append("the manifest does not ask for common controls 6 (themed controls)")
    if dpi_aware and awareness != ["PerMonitorV2"]:
        faults.append(f"the build asks for DPI awareness, the manifest declares {awareness}")
    if not dpi_aware and awareness:
        faults.append(f"the build does not scale by DPI, yet the manifest declares {awareness}")


def check_exe(path, machine, version, dpi_aware):
    faults = []
    image = PeImage(path.read_bytes())
    if image.machine != machine:
        faults.append(f"machine type {image.machine:#x}, expected {machine:#x}")
    debug = [name for name, *_ in image.sections if name.startswith((".debug", "/"))]
    if image.symbol_table or image.symbols or debug:
        faults.append(f"not stripped: {image.symbols} symbols, sections {debug}")
    resources = image.resources()
    check_icon(resources, faults)
    check_version(resources, path.name, version, faults)
    check_manifest(resources, path.name, version, dpi_aware, faults)
    return faults


def cache(folder):
    values = {}
    for line in (folder / "CMakeCache.txt").read_text().splitlines():
        if ":" in line and "=" in line and not line.startswith(("//", "#")):
            key, value = line.split("=", 1)
            values[key.split(":")[0]] = value
    return values


def main(folders):
    if not folders:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failed = passed = 0
    for folder in map(pathlib.Path, folders):
        settings = cache(folder)
        machine = MACHINES[settings["ANKETA_MINGW_PREFIX"].split("-")[0]]
        dpi_aware = settings.get("ANKETA_WIN32_DPI_AWARE", "ON").upper() in ("ON", "TRUE", "1", "YES")
        for name in PROGRAMS:
            path = folder / PLACES.get(name, name)
            faults = check_exe(path, machine, settings["CMAKE_PROJECT_VERSION"], dpi_aware) if path.exists() else [
                "not built"
            ]
            for fault in faults:
                print(f"{path}: {fault}")
            if faults:
                failed += 1
            else:
                passed += 1
                print(f"{path}: icon, version {settings['CMAKE_PROJECT_VERSION']} and manifest are right")
    print(f"resources: {passed} programs right, {failed} with faults")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
