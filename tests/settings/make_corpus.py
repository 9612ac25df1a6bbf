#!/usr/bin/env python3
"""Writes the settings corpus in corpus/ (Shift-JIS bytes, CRLF and LF line
ends as each file needs). The files are committed; run this only to change them."""

import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def sj(text):
    return text.encode("cp932")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def lines(*parts, end=b"\r\n"):
    return end.join(p if isinstance(p, bytes) else sj(p) for p in parts) + end


write("full.ini", lines(
    "[COMMON]", "AUTO_LINK=0", "WAIT_SEC=5", "MAIN_CAPTION=タヴリノ 顧客管理", "MAIN_CLASS=TfrmMain",
    "MENU_CAPTION=メインメニュー", "MENU_CLASS=TfrmMenu", "MENU_BUTTON_POS_X=120", "MENU_BUTTON_POS_Y=-8",
    "FIND_CAPTION=顧客検索", "FIND_CLASS=TfrmFind", "TEL_POS_X=$40", "TEL_POS_Y=0x1F",
    "CLEAR_BUTTON_POS_X=300", "CLEAR_BUTTON_POS_Y=20", "FIND_BUTTON_POS_X=380", "FIND_BUTTON_POS_Y=20",
    "[CHECK]", "STOP_STEP=2"))

write("lower_case.ini", lines(
    "[common]", "auto_link=1", "wait_sec=12", "main_caption=Tavrino", "Main_Class=TfrmMain",
    "menu_button_pos_x=7", "[Check]", "stop_step=4", end=b"\n"))

write("blanks_quotes.ini", lines(
    "[COMMON]", "  MAIN_CAPTION   =   タヴリノ   ", "MAIN_CLASS\t=\t\" TfrmMain \"\t",
    "MENU_CAPTION='メニュー'", "MENU_CLASS=\"TfrmMenu'", "FIND_CAPTION=\"\"", "FIND_CLASS=''x''",
    "WAIT_SEC=\" 12\"", "AUTO_LINK=\"0 \"", "TEL_POS_X= 0x10 ", "TEL_POS_Y=\t-$10",
    "CLEAR_BUTTON_POS_X=a\"b", "CLEAR_BUTTON_POS_Y=\"", "FIND_BUTTON_POS_X=\x0b12\x0c",
    b"FIND_BUTTON_POS_Y=\x1a7\x1a", "[ CHECK ]", "STOP_STEP = 3",
    "[EXTRA]", "K1=  ", "K2", "K3==x=y", "K4=value ; not a comment", "K5=\x01ctl\x1f"))

write("comments.ini", lines(
    "; settings for the link", ";[COMMON]", "[COMMON]", ";MAIN_CLASS=Commented", "MAIN_CLASS=TfrmMain",
    "  ; indented comment", "STOP_STEP=2", "# not a comment marker", "[CHECK]", ";STOP_STEP=1",
    end=b"\n"))

write("duplicates.ini", lines(
    "TOP=above every section", "[COMMON]", "MAIN_CLASS=First", "MAIN_CLASS=Second", "WAIT_SEC", "WAIT_SEC=9",
    "[CHECK]", "STOP_STEP=1", "[common]", "MAIN_CAPTION=In the second COMMON", "AUTO_LINK=0",
    "[CHECK]", "STOP_STEP=4", "[[NESTED]]", "K1=nested", "[EXTRA", "K1=not a section"))

write("line_ends.ini", b"[COMMON]\r\nMAIN_CLASS=Crlf\r\nMENU_CLASS=Lf\nFIND_CLASS=Cr\rWAIT_SEC=4\r\n\r\n\n"
      b"[CHECK]\rSTOP_STEP=3")

long_sjis = "顧" * 1500            # a double-byte character across the 2047-byte cut
write("long_value.ini", lines(
    "[COMMON]", "MAIN_CAPTION=" + "A" * 3000, "MAIN_CLASS=\"" + "B" * 2999 + "\"",
    "MENU_CAPTION=" + "C" * 2047, "MENU_CLASS=" + "D" * 2048, "FIND_CAPTION=" + long_sjis,
    "FIND_CLASS=x" + long_sjis, "WAIT_SEC=" + "0" * 3000 + "7"))

write("shift_jis.ini", lines(
    "[COMMON]", "MAIN_CAPTION=ソフト表示 能力", "MAIN_CLASS=ｶﾀｶﾅ ｸﾗｽ", "MENU_CAPTION=\u3000全角空白\u3000",
    "MENU_CLASS=①②Ⅲ㈱", "FIND_CAPTION=検索［電話］", "WAIT_SEC=１２",
    "[EXTRA]", "K1=予］", "K2=" + "ー" * 10, "K3=\\" + "ソ",
    b"K4=\x81 lead before a blank", b"K5=end lead\x81", b"K6=\x80\xa0\xfd\xfe\xff", "K7=最後"))

write("integers.ini", lines(
    "[COMMON]", "AUTO_LINK=0x1", "WAIT_SEC=2147483648", "MENU_BUTTON_POS_X=2147483647",
    "MENU_BUTTON_POS_Y=-2147483648", "TEL_POS_X=$FFFFFFFF", "TEL_POS_Y=x1F", "CLEAR_BUTTON_POS_X=1.5",
    "CLEAR_BUTTON_POS_Y=1,000", "FIND_BUTTON_POS_X=- 12", "FIND_BUTTON_POS_Y=$100000000",
    "[CHECK]", "STOP_STEP=0x"))

write("log.ini", lines(
    "[COMMON]", "WAIT_SEC=", "AUTO_LINK=yes", "MAIN_CLASS=", "MENU_CLASS", "TEL_POS_X=12abc",
    "[log]", "file = \"%LOCALAPPDATA%\\TavrinoLink\\リンク.log\" ", "FULL_NUMBER=0x1",
    "[EXTRA]", "K1=", "K2", "K3=<absent>", "K4=\"\"", "K5=' '"))
