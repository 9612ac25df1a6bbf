#!/usr/bin/env python3
"""Makes the Windows Installer package from the release package's staged
folder (what the zip holds), with wixl, then adds with msibuild what wixl
cannot write.

    scripts/package_msi.py STAGE_DIR VERSION OUT.msi --actions TavrinoSetup.dll
        [--publisher TEXT] [--help-link URL] [--contact TEXT]

What the MSI does, and why each piece is as it is
  * Per machine, 64-bit, into Program Files\\TavrinoLink: both programs,
    the release notes, the guide and the handout, and TavrinoLink.ini made
    from the sample. The Start menu gets the guide and the agents' handout.
    The rehearsal folder (the demo customer application, whose window is
    titled like Tavrino's) is a feature of its own, installed only with
    REHEARSAL=1: a link must never find a demo on an agent's PC.
  * One UpgradeCode for ever; a new ProductCode each build. A later version
    replaces an earlier one in place (the Upgrade table finds it); an earlier
    version refuses to install over a later one.
  * Components keep their GUID from version to version (it is derived from
    the file's path), as a major upgrade that removes the old product after
    installing the new one requires: a file both versions hold stays
    installed throughout, and the versioned programs are replaced because
    theirs is higher.
  * The settings file is the key path of a component of its own marked
    never-overwrite: when TavrinoLink.ini is already there (the
    administrator's, or the one an earlier version installed and the
    administrator changed), neither an upgrade nor a repair writes it. Windows
    Installer's own rule for unversioned files would not be enough: it keeps
    a file only when its modified date is later than its created date, and a
    settings file copied into place keeps its old modified date, so it would
    be replaced. The product still registers as the component's client, so
    the file stays through the upgrade's removal of the old product and goes
    with the last uninstall.
  * SETTINGSFILE=<path> copies that file over TavrinoLink.ini (the MoveFile
    table, after InstallFiles), at an install and at every upgrade, repair or
    re-push that names it (on this product installed it asks for a reinstall
    of the programs, with which the copy goes). Windows Installer skips a missing source without a word,
    so the custom action in TavrinoSetup.dll (installer/) fails the install
    first, before anything is written, with one line in the install log.
  * The choices URLPROTOCOL (the tavrinolink: scheme for the machine,
    HKLM\\Software\\Classes) and REHEARSAL are remembered: each feature's
    component writes HKLM\\Software\\TavrinoLink\\<name>=1, which a
    registry search reads back into the property when the command line does
    not give it, so an upgrade or a repair keeps what the first install chose.
    On a PC where this very product is installed, =1 adds the feature and =0
    removes it (ADDLOCAL and REMOVE set for it), so a re-push changes it.
  * The Application event log's source TavrinoLink, with the message table
    compiled into TavrinoLink.exe (EventMessageFile), is registered with the
    programs and removed with them.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import quoteattr

# Never change: Windows Installer finds the installed product by it.
UPGRADE_CODE = "{6F0C2A47-3D5B-4E8A-9C61-2B7D4A1E8F30}"
# The namespace of the component GUIDs derived from each file's path.
COMPONENT_NAMESPACE = uuid.UUID("9a4d2c61-7e35-4b08-8f1a-3c6e5d2b7a94")
SETTINGS_SAMPLE = "TavrinoLink.sample.ini"
SETTINGS_FILE = "TavrinoLink.ini"
# Component attributes: msidbComponentAttributesNeverOverwrite.
NEVER_OVERWRITE = 0x80
# Component attributes wixl writes for a 64-bit component with a file key path.
COMPONENT_64BIT = 0x100
SCHEME_COMMAND = '"[INSTALLDIR]TavrinoLink.exe" "%1"'
# Where the choices of the command line are remembered for the next version.
CHOICES_KEY = "Software\\TavrinoLink"
# (property, feature, value under CHOICES_KEY): a feature installed only when
# its property is 1, remembered across upgrades and repairs.
CHOICES = [("URLPROTOCOL", "UrlProtocol", "UrlProtocol"), ("REHEARSAL", "Rehearsal", "Rehearsal")]
REHEARSAL_FOLDER = "rehearsal/"
# The Application log's source; its messages are TavrinoLink.exe's message
# table (app/event_messages.mc).
EVENT_SOURCE_KEY = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\TavrinoLink"
# Error, warning and information.
EVENT_TYPES_SUPPORTED = 7
# The installer's own custom action (installer/settings_file_check.cpp).
ACTIONS_BINARY = "TavrinoSetup"
SETTINGS_CHECK_ACTION = "CheckSettingsFile"
# After CostFinalize, before InstallValidate: nothing is written yet.
SETTINGS_CHECK_SEQUENCE = 1010
# MoveFiles after InstallFiles: the site's file is copied over the sample the
# same install may just have written.
MOVE_FILES_SEQUENCE = 4010
# After AppSearch (50), before CostInitialize: the remembered choices and the
# feature requests they make are in place when the features are costed.
CHOICE_SEQUENCE_START = 60
# When the scheme's feature is out of reach (level 0): in a first install
# whose command line does not say URLPROTOCOL=1. Its own level is 1, so in
# every later run on the product (an uninstall, a repair) it stays within reach
# and keeps its state: Wine evaluates feature conditions only while the
# product is not installed, and a feature at level 0 would never be removed.
# An upgrade is a new install: it registers the scheme when its own command
# line says so (a deployment passes the same properties to every version).
SCHEME_OFF_CONDITION = 'URLPROTOCOL<>"1" AND NOT Installed'
GUIDE_SHORTCUT_NAME = "TavrinoLink 管理者ガイド"
HANDOUT_SHORTCUT_NAME = "TavrinoLink オペレーター向けのご案内"
DEFAULT_PUBLISHER = "TavrinoLink developers"
DOWNGRADE_MESSAGE = "より新しいバージョンの TavrinoLink がインストール済みのため、戻すには先にアンインストールしてください。"
# The language of the programs' version resources (Japanese).
PROGRAM_LANGUAGE = "1041"
# Upgrade.Attributes: migrate feature states, and the maximum version
# inclusive, so that a rebuilt MSI of the same version replaces the installed
# one too (a new ProductCode each build keeps them apart).
UPGRADE_ATTRIBUTES = 0x1 | 0x200
# InstallExecuteSequence: the old product is removed after the new one's
# files are in place (after InstallExecute), so a component both hold is never
# removed in between: the settings file stays on disk throughout.
INSTALL_EXECUTE = 6500
REMOVE_EXISTING_PRODUCTS = 6550
FIXED_FILE_INFO_SIGNATURE = b"\xbd\x04\xef\xfe"


def file_version(path):
    """The file version of a program's version resource, "a.b.c.d", or None.

    wixl leaves the File table's Version empty; without it Windows Installer
    treats a program as user data and may keep an old copy."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"MZ":
        return None
    # The resource's key right before the signature: either alone also occurs
    # in the code of a program that reads version resources (the inspector).
    key = "VS_VERSION_INFO".encode("utf-16-le")
    at = -1
    for found in re.finditer(re.escape(key), data):
        at = data.find(FIXED_FILE_INFO_SIGNATURE, found.end(), found.end() + 8)
        if at >= 0:
            break
    if at < 0:
        return None
    high, low = struct.unpack_from("<II", data, at + 8)
    return "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)


def component_guid(key):
    return "{%s}" % str(uuid.uuid5(COMPONENT_NAMESPACE, key)).upper()


def identifier(prefix, relative):
    """A table key for a path: letters, digits, '_' and '.', at most 72."""
    name = re.sub(r"[^A-Za-z0-9_.]", "_", relative)
    return (prefix + name)[:60] + "_" + uuid.uuid5(COMPONENT_NAMESPACE, relative).hex[:8]


def doc_file(stage, base):
    """The page the Start menu opens: the HTML one when there is one."""
    docs = sorted(os.listdir(os.path.join(stage, "docs")))
    for name in [base + ".html", base + ".md"]:
        if name in docs:
            return "docs/" + name
    return None


def feature_of(relative):
    return "Rehearsal" if relative.startswith(REHEARSAL_FOLDER) else "Complete"


def files_under(stage):
    """Every file of the staged package, as paths relative to it with '/'."""
    found = []
    for folder, _, names in os.walk(stage):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), stage).replace(os.sep, "/"))
    return sorted(found)


def directory_xml(tree, stage, indent, guide):
    """The Directory elements below INSTALLDIR, one component per file."""
    lines = []
    for relative in tree.get("", []):
        lines += file_component(relative, stage, indent, guide)
    for sub in sorted(k for k in tree if k):
        if "/" in sub:
            continue
        lines.append("%s<Directory Id=%s Name=%s>" % (indent, quoteattr(identifier("Dir_", sub)), quoteattr(sub)))
        subtree = {}
        for key, value in tree.items():
            if key == sub:
                subtree[""] = value
            elif key.startswith(sub + "/"):
                subtree[key[len(sub) + 1:]] = value
        lines += directory_xml(subtree, stage, indent + "  ", guide)
        lines.append("%s</Directory>" % indent)
    return lines


def file_component(relative, stage, indent, guide, install_name=None, component_id=None):
    source = relative  # wixl reads it from its working folder, the stage
    name = install_name or os.path.basename(relative)
    key = os.path.dirname(relative) + "/" + name if os.path.dirname(relative) else name
    cid = component_id or identifier("C_", key)
    lines = ["%s<Component Id=%s Guid=%s Win64=\"yes\">" % (indent, quoteattr(cid), quoteattr(component_guid(key)))]
    lines.append("%s  <File Id=%s Name=%s Source=%s KeyPath=\"yes\" />" %
                 (indent, quoteattr(identifier("F_", key)), quoteattr(name), quoteattr(source)))
    lines.append("%s</Component>" % indent)
    return lines


def wxs_text(stage, version, actions):
    files = files_under(stage)
    tree = {}
    for relative in files:
        tree.setdefault(os.path.dirname(relative), []).append(relative)
    guide = doc_file(stage, "admin-guide")
    handout = doc_file(stage, "agent-handout")
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">',
           '  <Product Id="*" Name="TavrinoLink" Language="1041" Codepage="932" Version=%s '
           'Manufacturer="TavrinoLink" UpgradeCode=%s>' % (quoteattr(version), quoteattr(UPGRADE_CODE)),
           '    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine" '
           'Languages="1041" SummaryCodepage="932" Description="TavrinoLink %s" Manufacturer="TavrinoLink" />'
           % version,
           '    <Media Id="1" Cabinet="tavrino.cab" EmbedCab="yes" />',
           '    <MajorUpgrade DowngradeErrorMessage="DOWNGRADE" />',
           '    <Property Id="ARPNOMODIFY" Value="1" />',
           '    <Directory Id="TARGETDIR" Name="SourceDir">',
           '      <Directory Id="ProgramFiles64Folder">',
           '        <Directory Id="INSTALLDIR" Name="TavrinoLink">']
    out += file_component(SETTINGS_SAMPLE, stage, "          ", guide, install_name=SETTINGS_FILE,
                          component_id="SettingsFile")
    out += directory_xml(tree, stage, "          ", guide)
    out += ['          <Component Id="UrlScheme" Guid=%s Win64="yes">' % quoteattr(component_guid("tavrinolink:")),
            '            <RegistryValue Root="HKLM" Key="Software\\Classes\\tavrinolink" Type="string" '
            'Value="URL:TavrinoLink" KeyPath="yes" />',
            '            <RegistryValue Root="HKLM" Key="Software\\Classes\\tavrinolink" Name="URL Protocol" '
            'Type="string" Value="" />',
            '            <RegistryValue Root="HKLM" Key="Software\\Classes\\tavrinolink\\DefaultIcon" '
            'Type="string" Value=%s />' % quoteattr('"[INSTALLDIR]TavrinoLink.exe",0'),
            '            <RegistryValue Root="HKLM" Key="Software\\Classes\\tavrinolink\\shell\\open\\command" '
            'Type="string" Value=%s />' % quoteattr(SCHEME_COMMAND),
            '            <RegistryValue Root="HKLM" Key=%s Name="UrlProtocol" Type="string" Value="1" />'
            % quoteattr(CHOICES_KEY),
            '          </Component>',
            '          <Component Id="RehearsalChoice" Guid=%s Win64="yes">' % quoteattr(component_guid("rehearsal")),
            '            <RegistryValue Root="HKLM" Key=%s Name="Rehearsal" Type="string" Value="1" KeyPath="yes" />'
            % quoteattr(CHOICES_KEY),
            '          </Component>',
            '          <Component Id="EventSource" Guid=%s Win64="yes">' % quoteattr(component_guid("event source")),
            '            <RegistryValue Root="HKLM" Key=%s Name="EventMessageFile" Type="string" '
            'Value="[INSTALLDIR]TavrinoLink.exe" KeyPath="yes" />' % quoteattr(EVENT_SOURCE_KEY),
            '            <RegistryValue Root="HKLM" Key=%s Name="TypesSupported" Type="integer" Value="%d" />'
            % (quoteattr(EVENT_SOURCE_KEY), EVENT_TYPES_SUPPORTED),
            '          </Component>',
            '        </Directory>',
            '      </Directory>',
            '      <Directory Id="ProgramMenuFolder">',
            '        <Directory Id="ProgramMenuDir" Name="TavrinoLink">',
            '          <Component Id="ProgramMenuDir" Guid=%s Win64="yes">' % quoteattr(component_guid("menu")),
            '            <Shortcut Id="GuideShortcut" Directory="ProgramMenuDir" Name="Guide" Target=%s />'
            % quoteattr("[#%s]" % identifier("F_", guide)),
            '            <Shortcut Id="HandoutShortcut" Directory="ProgramMenuDir" Name="Handout" Target=%s />'
            % quoteattr("[#%s]" % identifier("F_", handout)),
            '            <RemoveFolder Id="ProgramMenuDir" On="uninstall" />',
            '            <RegistryValue Root="HKLM" Key="Software\\TavrinoLink" Name="StartMenu" Type="integer" '
            'Value="1" KeyPath="yes" />',
            '          </Component>',
            '        </Directory>',
            '      </Directory>',
            '    </Directory>',
            '    <Feature Id="Complete" Level="1" Title="TavrinoLink" Absent="disallow">']
    components = re.findall(r'<Component Id="([^"]+)"', "\n".join(out))
    rehearsal = {identifier("C_", f) for f in files if feature_of(f) == "Rehearsal"} | {"RehearsalChoice"}
    out += ['      <ComponentRef Id=%s />' % quoteattr(c) for c in components
            if c != "UrlScheme" and c not in rehearsal]
    out += ['    </Feature>',
            '    <Feature Id="UrlProtocol" Level="1" Title="tavrinolink:">',
            '      <ComponentRef Id="UrlScheme" />',
            '    </Feature>',
            '    <Feature Id="Rehearsal" Level="1" Title="Rehearsal">']
    out += ['      <ComponentRef Id=%s />' % quoteattr(c) for c in components if c in rehearsal]
    out += ['    </Feature>']
    # The remembered choices: read back by a registry search.
    for prop, _, value in CHOICES:
        out += ['    <Property Id="%s_KEPT">' % prop,
                '      <RegistrySearch Id="%sKept" Root="HKLM" Key=%s Name=%s Type="raw" Win64="yes" />'
                % (prop.capitalize(), quoteattr(CHOICES_KEY), quoteattr(value)),
                '    </Property>']
    # A PC installed by a build from before the choice was remembered has the
    # scheme's key and no choice: that key is its choice. (wixl writes no
    # RegLocator row for a key's default value: main() adds it.)
    out += ['    <Property Id="URLPROTOCOL_SCHEME">',
            '      <RegistrySearch Id="UrlSchemeFound" Root="HKLM" Key="Software\\Classes\\tavrinolink\\shell\\open\\command" '
            'Type="raw" Win64="yes" />',
            '    </Property>']
    out += ['    <Binary Id="%s" SourceFile=%s />' % (ACTIONS_BINARY, quoteattr(os.path.relpath(actions, stage))),
            '    <CustomAction Id="%s" BinaryKey="%s" DllEntry="%s" Execute="immediate" Return="check" />'
            % (SETTINGS_CHECK_ACTION, ACTIONS_BINARY, SETTINGS_CHECK_ACTION),
            '  </Product>',
            '</Wix>']
    return "\n".join(out) + "\n"


def idt(path, columns, types, table, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\t".join(columns) + "\r\n")
        f.write("\t".join(types) + "\r\n")
        f.write(table + "\r\n")
        for row in rows:
            f.write("\t".join(row) + "\r\n")


def msibuild(msi, *queries):
    for query in queries:
        subprocess.run(["msibuild", msi, "-q", query], check=True)


def sql_text(text):
    """A text as a quoted SQL literal (Windows Installer's SQL has no escapes:
    a quote cannot be written at all)."""
    if "'" in text:
        raise SystemExit("package_msi: a quote cannot go into the MSI: %r" % text)
    return "'%s'" % text


def choice_actions():
    """The custom actions and sequence rows of the remembered choices and of
    SETTINGSFILE: [(action, type, source, target, condition)], in the order
    they run."""
    actions = [
        # SETTINGSFILE given to this product already installed: without a
        # reinstall the programs' component does nothing, and MoveFile with it.
        ("SettingsFileReinstall", 51, "REINSTALL", "Complete",
         'Installed AND SETTINGSFILE AND NOT REINSTALL AND NOT REMOVE~="ALL"'),
    ]
    actions.append(("UrlProtocolFromScheme", 51, "URLPROTOCOL", "1",
                    "NOT URLPROTOCOL AND NOT URLPROTOCOL_KEPT AND URLPROTOCOL_SCHEME"))
    for prop, feature, _ in CHOICES:
        given = 'Installed AND NOT REMOVE~="ALL" AND %s="%s"'
        actions += [
            # The remembered choice, when the command line makes none.
            ("%sFromKept" % feature, 51, prop, "[%s_KEPT]" % prop, "NOT %s AND %s_KEPT" % (prop, prop)),
            # On this product already installed, =1 adds the feature and =0
            # removes it: without a feature request an /i of an installed
            # product changes no feature, whatever its properties say.
            ("%sAddMore" % feature, 51, "ADDLOCAL", "[ADDLOCAL],%s" % feature,
             (given % (prop, "1")) + " AND ADDLOCAL"),
            ("%sAdd" % feature, 51, "ADDLOCAL", feature, (given % (prop, "1")) + " AND NOT ADDLOCAL"),
            ("%sRemoveMore" % feature, 51, "REMOVE", "[REMOVE],%s" % feature, (given % (prop, "0")) + " AND REMOVE"),
            ("%sRemove" % feature, 51, "REMOVE", feature, (given % (prop, "0")) + " AND NOT REMOVE"),
        ]
    return actions


def main():
    parser = argparse.ArgumentParser(description="Makes TavrinoLink's MSI from the staged package.")
    parser.add_argument("stage")
    parser.add_argument("version")
    parser.add_argument("msi")
    parser.add_argument("--actions", required=True, help="TavrinoSetup.dll, the installer's custom action")
    parser.add_argument("--publisher", default=DEFAULT_PUBLISHER, help="Apps and features: the publisher")
    parser.add_argument("--help-link", default="", help="Apps and features: the support link")
    parser.add_argument("--contact", default="", help="Apps and features: the support contact")
    args = parser.parse_args()
    stage, version, msi = args.stage, args.version, args.msi
    if not os.path.isfile(args.actions):
        sys.exit("package_msi: no custom action DLL at %s (the Windows build makes TavrinoSetup.dll)" % args.actions)
    versions = {}
    for relative in files_under(stage):
        found = file_version(os.path.join(stage, relative))
        if found:
            versions[identifier("F_", relative)] = found
    exe_component = identifier("C_", "TavrinoLink.exe")
    with tempfile.TemporaryDirectory() as work:
        wxs = os.path.join(work, "TavrinoLink.wxs")
        with open(wxs, "w", encoding="utf-8") as f:
            f.write(wxs_text(stage, version, args.actions))
        subprocess.run(["wixl", "-a", "x64", "-o", os.path.abspath(msi), wxs], cwd=stage, check=True)
        # The Condition table: a chosen feature is installed by a first
        # install only when the command line, or the remembered choice, says 1.
        condition = os.path.join(work, "Condition.idt")
        idt(condition, ["Feature_", "Level", "Condition"], ["s38", "i2", "S255"], "Condition\tFeature_\tLevel",
            [[feature, "0", '%s<>"1" AND NOT Installed' % prop] for prop, feature, _ in CHOICES])
        subprocess.run(["msibuild", msi, "-i", condition], check=True)
        # SETTINGSFILE: the file it names (SourceName empty: the property is
        # the whole path) copied over TavrinoLink.ini whenever the programs
        # are installed, upgraded or repaired.
        move_file = os.path.join(work, "MoveFile.idt")
        idt(move_file, ["FileKey", "Component_", "SourceName", "DestName", "SourceFolder", "DestFolder", "Options"],
            ["s72", "s72", "L255", "L255", "S72", "s72", "i2"], "MoveFile\tFileKey",
            [["SiteSettings", exe_component, "", SETTINGS_FILE, "SETTINGSFILE", "INSTALLDIR", "0"]])
        subprocess.run(["msibuild", msi, "-i", move_file], check=True)
        # The database's code page, before the Japanese texts go in (wixl
        # leaves it neutral, and then cannot write them).
        codepage = os.path.join(work, "_ForceCodepage.idt")
        with open(codepage, "w", newline="") as f:
            f.write("\r\n\r\n932\t_ForceCodepage\r\n")
        subprocess.run(["msibuild", msi, "-i", codepage], check=True)
        # The summary's platform and language: wixl writes English (1033).
        subprocess.run(["msibuild", msi, "-s", "TavrinoLink %s" % version, args.publisher,
                        "x64;" + PROGRAM_LANGUAGE], check=True)
        queries = [
            "UPDATE `Component` SET `Attributes` = %d WHERE `Component` = 'SettingsFile'"
            % (COMPONENT_64BIT | NEVER_OVERWRITE),
            # Attributes is part of the key: the row is replaced.
            "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'",
            "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) "
            "VALUES ('%s', '%s', %d, 'WIX_UPGRADE_DETECTED')" % (UPGRADE_CODE, version, UPGRADE_ATTRIBUTES),
            "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('InstallExecute', %d)"
            % INSTALL_EXECUTE,
            "UPDATE `InstallExecuteSequence` SET `Sequence` = %d WHERE `Action` = 'RemoveExistingProducts'"
            % REMOVE_EXISTING_PRODUCTS,
            "INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('%s', %s, %d)"
            % (SETTINGS_CHECK_ACTION, sql_text('SETTINGSFILE AND NOT REMOVE~="ALL"'), SETTINGS_CHECK_SEQUENCE),
            "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('MoveFiles', %d)"
            % MOVE_FILES_SEQUENCE,
            # The event source's message file may name %ProgramFiles%-style
            # paths: an expandable string, as Windows' own sources have it.
            "UPDATE `Registry` SET `Value` = '#%[INSTALLDIR]TavrinoLink.exe' WHERE `Name` = 'EventMessageFile'",
            # The scheme's command, the default value of its key (a raw, 64-bit search).
            "INSERT INTO `RegLocator` (`Signature_`, `Root`, `Key`, `Type`) VALUES ('UrlSchemeFound', 2, %s, 18)"
            % sql_text("Software\\Classes\\tavrinolink\\shell\\open\\command"),
            # "-": the source's key goes whole with the component.
            "INSERT INTO `Registry` (`Registry`, `Root`, `Key`, `Name`, `Component_`) "
            "VALUES ('EventSourceKey', 2, %s, '-', 'EventSource')" % sql_text(EVENT_SOURCE_KEY),
            # wixl cannot write Japanese texts.
            "UPDATE `LaunchCondition` SET `Description` = '%s' WHERE `Condition` = 'NOT WIX_DOWNGRADE_DETECTED'"
            % DOWNGRADE_MESSAGE,
            "UPDATE `Shortcut` SET `Name` = '%s' WHERE `Shortcut` = 'GuideShortcut'" % GUIDE_SHORTCUT_NAME,
            "UPDATE `Shortcut` SET `Name` = '%s' WHERE `Shortcut` = 'HandoutShortcut'" % HANDOUT_SHORTCUT_NAME,
            # Properties the command line gives that must reach the elevated
            # part of an install pushed to a PC by its management tool.
            "UPDATE `Property` SET `Value` = '%s' WHERE `Property` = 'SecureCustomProperties'"
            % ";".join(["WIX_DOWNGRADE_DETECTED", "WIX_UPGRADE_DETECTED", "SETTINGSFILE"]
                       + [p for prop, _, _ in CHOICES for p in (prop, prop + "_KEPT")] + ["URLPROTOCOL_SCHEME"]),
            # Apps and features: who made it and where to ask.
            "UPDATE `Property` SET `Value` = %s WHERE `Property` = 'Manufacturer'" % sql_text(args.publisher),
        ]
        for name, value in [("ARPHELPLINK", args.help_link), ("ARPCONTACT", args.contact)]:
            if value:
                queries.append("INSERT INTO `Property` (`Property`, `Value`) VALUES ('%s', %s)" % (name, sql_text(value)))
        sequence = CHOICE_SEQUENCE_START
        for action, kind, source, target, when in choice_actions():
            queries.append("INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('%s', %d, '%s', %s)"
                           % (action, kind, source, sql_text(target)))
            for table in ["InstallExecuteSequence", "InstallUISequence"]:
                queries.append("INSERT INTO `%s` (`Action`, `Condition`, `Sequence`) VALUES ('%s', %s, %d)"
                               % (table, action, sql_text(when), sequence))
            sequence += 1
        queries += ["UPDATE `File` SET `Version` = '%s', `Language` = '%s' WHERE `File` = '%s'"
                    % (v, PROGRAM_LANGUAGE, f) for f, v in sorted(versions.items())]
        msibuild(msi, *queries)


if __name__ == "__main__":
    main()
