#include "inspector/report.h"

#include <gtest/gtest.h>

namespace tavrino {
namespace {

// One floor of PCs, copies made at different times: the header says which
// TavrinoLink.exe sits beside the inspector, or that none does.
TEST(FormatHeader, NamesTheLinkProgramsVersionOrWhyItHasNone) {
  const struct {
    LinkExeState state;
    const char* version;
    const char* line;
  } cases[] = {
      {LinkExeState::Found, "1.0.0", "TavrinoLink.exe 1.0.0\n"},
      {LinkExeState::Found, "0.9.2",
       "TavrinoLink.exe 0.9.2  ※ 点検ツールとバージョンが違います。同じバージョンをそろえてください。\n"},
      {LinkExeState::Missing, "", "TavrinoLink.exe が見つかりません (点検ツールと同じフォルダーに置きます)。\n"},
      {LinkExeState::NoVersion, "", "TavrinoLink.exe のバージョンを読み取れません。\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ReportHeader header;
    header.Version = "1.0.0";
    header.LinkExe = c.state;
    header.LinkExeVersion = c.version;
    header.SettingsPathUtf8 = "C:\\TavrinoLink\\TavrinoLink.ini";
    EXPECT_EQ(FormatHeader(header), std::string("TavrinoLinkCheck 1.0.0  タヴリノ連携の点検ツール\n") + c.line +
                                        "設定ファイル: C:\\TavrinoLink\\TavrinoLink.ini\n");
  }
}

// How telephony's number becomes the one typed is part of the settings shown.
TEST(FormatReport, ShowsTheNumberSettings) {
  ReportHeader header;
  header.Version = "1.0.0";
  const auto report = [&] {
    return FormatReport(header, LinkSettings{}, Inspection{}, [](const std::string& t) { return t; });
  };
  EXPECT_NE(report().find(
                "  [NUMBER] REMOVE=\"\"  PREFIX_FROM=\"\"  PREFIX_TO=\"\"  (電話番号は受け取ったとおりに入力します)\n"),
            std::string::npos);
  header.Number = {"-", "+81", "0"};
  EXPECT_NE(report().find("  [NUMBER] REMOVE=\"-\"  PREFIX_FROM=\"+81\"  PREFIX_TO=\"0\"\n"), std::string::npos);
  // The withheld words and the repeat window change nothing in the number typed.
  header.Number = {};
  header.Number.Withheld = "Anonymous";
  header.Number.RepeatSec = 10;
  EXPECT_NE(report().find("  (電話番号は受け取ったとおりに入力します)\n"), std::string::npos);
}

}  // namespace
}  // namespace tavrino
