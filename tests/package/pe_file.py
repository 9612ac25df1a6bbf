"""Reads what the package check needs from a 64-bit Windows executable: its
machine and subsystem, the DLLs it imports, its version resource and its
manifest.

Standard library only, so the check runs wherever the tests run.

    python3 pe_file.py TavrinoLink.exe    prints what it read, as JSON
"""

import json
import struct
import sys

IMAGE_FILE_MACHINE_AMD64 = 0x8664
PE32_PLUS_MAGIC = 0x20B
SUBSYSTEM_NAMES = {2: "gui", 3: "console"}
RT_MESSAGETABLE = 11
RT_VERSION = 16
RT_MANIFEST = 24
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD


class PeError(Exception):
    pass


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        (pe_offset,) = struct.unpack_from("<I", data, 0x3C)
        if data[pe_offset:pe_offset + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        coff = pe_offset + 4
        self.machine, section_count = struct.unpack_from("<HH", data, coff)
        (optional_size,) = struct.unpack_from("<H", data, coff + 16)
        optional = coff + 20
        (self.magic,) = struct.unpack_from("<H", data, optional)
        if self.magic != PE32_PLUS_MAGIC:
            raise PeError("not PE32+ (optional header magic 0x%X)" % self.magic)
        (self.subsystem,) = struct.unpack_from("<H", data, optional + 68)
        (directory_count,) = struct.unpack_from("<I", data, optional + 108)
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * i)
                            for i in range(directory_count)]
        self.sections = []
        table = optional + optional_size
        for i in range(section_count):
            at = table + 40 * i
            virtual_size, virtual_address, raw_size, raw_pointer = struct.unpack_from(
                "<IIII", data, at + 8)
            self.sections.append((virtual_address, max(virtual_size, raw_size), raw_pointer))

    def offset(self, rva):
        for virtual_address, size, raw_pointer in self.sections:
            if virtual_address <= rva < virtual_address + size:
                return raw_pointer + rva - virtual_address
        raise PeError("address 0x%X lies in no section" % rva)

    def directory(self, index):
        if index >= len(self.directories):
            return (0, 0)
        return self.directories[index]

    def c_string(self, at):
        end = self.data.index(b"\0", at)
        return self.data[at:end].decode("latin-1")

    def imported_dlls(self):
        rva, _ = self.directory(1)
        names = []
        if not rva:
            return names
        at = self.offset(rva)
        while True:
            descriptor = struct.unpack_from("<IIIII", self.data, at)
            if not any(descriptor):
                return names
            names.append(self.c_string(self.offset(descriptor[3])))
            at += 20

    def version_resource(self):
        """The raw VS_VERSIONINFO block, or None when the file has none."""
        return self.resource(RT_VERSION)

    def manifest(self):
        """The embedded manifest's text, or None when the file has none."""
        block = self.resource(RT_MANIFEST)
        return block.decode("utf-8-sig") if block is not None else None

    def message_table(self):
        """{id: text} of the first message table, or None when the file has none."""
        block = self.resource(RT_MESSAGETABLE)
        return parse_message_table(block) if block is not None else None

    def resource_languages(self, type_id):
        """The language ids of the resources of a numbered type (its first name)."""
        rva, _ = self.directory(2)
        if not rva:
            return []
        base = self.offset(rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
            return [struct.unpack_from("<II", self.data, directory + 16 + 8 * i) for i in range(named + numbered)]

        for name, target in entries(base):
            if name == type_id and target & 0x80000000:
                names = entries(base + (target & 0x7FFFFFFF))
                if names and names[0][1] & 0x80000000:
                    return [language for language, _ in entries(base + (names[0][1] & 0x7FFFFFFF))]
        return []

    def resource(self, type_id):
        """The raw data of the first resource of a numbered type, or None."""
        rva, _ = self.directory(2)
        if not rva:
            return None
        base = self.offset(rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
                yield name, target

        def first_leaf(target):
            # Below the type come a name level and a language level: any will do.
            while target & 0x80000000:
                directory = base + (target & 0x7FFFFFFF)
                children = list(entries(directory))
                if not children:
                    return None
                target = children[0][1]
            data_rva, size = struct.unpack_from("<II", self.data, base + target)
            at = self.offset(data_rva)
            return self.data[at:at + size]

        for name, target in entries(base):
            if name == type_id:
                return first_leaf(target)
        return None


def parse_message_table(block):
    """A MESSAGE_RESOURCE_DATA block as {id: text}: its blocks of ids, each
    entry UTF-16 (flag 1) or 8-bit, with its trailing line end kept."""
    (count,) = struct.unpack_from("<I", block, 0)
    messages = {}
    for index in range(count):
        low, high, at = struct.unpack_from("<III", block, 4 + 12 * index)
        for message_id in range(low, high + 1):
            length, flags = struct.unpack_from("<HH", block, at)
            raw = block[at + 4:at + length]
            messages[message_id] = (raw.decode("utf-16-le") if flags & 1 else raw.decode("cp932")).rstrip("\0")
            at += length
    return messages


def _align4(n):
    return (n + 3) & ~3


def _read_block(block, at):
    """One node of the version tree: (key, value bytes, is_text, children, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", block, at)
    end = at + length
    key_at = at + 6
    key_end = key_at
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[key_at:key_end].decode("utf-16-le")
    value_at = _align4(key_end + 2)
    is_text = value_type == 1
    value_size = value_length * 2 if is_text else value_length
    value = block[value_at:min(value_at + value_size, end)]
    children = []
    child_at = _align4(value_at + value_size)
    while child_at + 6 <= end:
        child = _read_block(block, child_at)
        if child[4] <= child_at:
            break
        children.append(child)
        child_at = _align4(child[4])
    return key, value, is_text, children, end


def _text(value):
    text = value.decode("utf-16-le", errors="replace")
    return text.split("\0", 1)[0]


def parse_version_info(block):
    """Fixed file and product versions as 4-tuples, and the strings of the
    first string table, from a VS_VERSIONINFO block."""
    key, value, _, children, _ = _read_block(block, 0)
    if key != "VS_VERSION_INFO":
        raise PeError("version resource key is %r" % key)
    result = {"file_version": None, "product_version": None, "strings": {}}
    if len(value) >= 52:
        fields = struct.unpack_from("<13I", value, 0)
        if fields[0] != FIXED_FILE_INFO_SIGNATURE:
            raise PeError("VS_FIXEDFILEINFO signature 0x%08X" % fields[0])

        def split(ms, ls):
            return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

        result["file_version"] = split(fields[2], fields[3])
        result["product_version"] = split(fields[4], fields[5])
    for child_key, _, _, tables, _ in children:
        if child_key != "StringFileInfo" or not tables:
            continue
        for string_key, string_value, _, _, _ in tables[0][3]:
            result["strings"][string_key] = _text(string_value)
    return result


def describe(path):
    with open(path, "rb") as f:
        pe = PeFile(f.read())
    block = pe.version_resource()
    return {
        "machine": pe.machine,
        "subsystem": SUBSYSTEM_NAMES.get(pe.subsystem, str(pe.subsystem)),
        "imports": pe.imported_dlls(),
        "version": parse_version_info(block) if block else None,
    }


if __name__ == "__main__":
    for argument in sys.argv[1:]:
        print(json.dumps(describe(argument), ensure_ascii=False, indent=2))
