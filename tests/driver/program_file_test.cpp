#include "driver/program_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrino {
namespace {

// Shift-JIS: ソ is 0x83 0x5C, its trail byte the code of "\"; ア is 0x83 0x41
// and ヂ 0x83 0x61, trail bytes that read as "A" and "a".
const std::string kSo = "\x83\x5C";
const std::string kA = "\x83\x41";
const std::string kDi = "\x83\x61";
const std::string kFuto = "\x83\x74\x83\x67";  // フト

TEST(ProgramFileName, IsWhatFollowsTheLastFolder) {
  const struct {
    std::string path;
    std::string name;
  } cases[] = {
      {"Tavrino.exe", "Tavrino.exe"},
      {"C:\\Program Files\\Tavrino\\Tavrino.exe", "Tavrino.exe"},
      {"C:/Tavrino/Tavrino.exe", "Tavrino.exe"},
      {"C:Tavrino.exe", "Tavrino.exe"},
      {"\\\\server\\share\\Tavrino.exe", "Tavrino.exe"},
      {"C:\\Tavrino\\", ""},
      {"", ""},
      // A trail byte that reads as "\" is part of its character.
      {"C:\\" + kSo + "\\" + kSo + kFuto + ".exe", kSo + kFuto + ".exe"},
      {kSo + ".exe", kSo + ".exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ProgramFileName(c.path), c.name);
  }
}

TEST(SameProgramFile, ComparesFileNamesLetterCaseAside) {
  const struct {
    std::string setting;
    std::string file;
    bool same;
  } cases[] = {
      {"Tavrino.exe", "Tavrino.exe", true},
      {"tavrino.EXE", "TAVRINO.exe", true},
      {"C:\\Program Files\\Tavrino\\Tavrino.exe", "Tavrino.exe", true},
      {"Tavrino.exe", "C:\\Tavrino\\tavrino.exe", true},
      {"Tavrino.exe", "TavrinoDemo.exe", false},
      {"Tavrino.exe", "Tavrino.exe.exe", false},
      {"Tavrino", "Tavrino.exe", false},
      {"Tavrino.exe", "", false},
      {"", "", false},
      {"", "Tavrino.exe", false},
      {"C:\\Tavrino\\", "Tavrino.exe", false},
      // Double-byte characters are compared as they are: the trail byte of ア
      // folded would be that of ヂ.
      {kA + ".exe", kA + ".exe", true},
      {kA + ".exe", kDi + ".exe", false},
      {kSo + kFuto + ".EXE", kSo + kFuto + ".exe", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting + " / " + c.file);
    EXPECT_EQ(SameProgramFile(c.setting, c.file), c.same);
  }
}

TEST(BelowMediumIntegrity, OnlyALevelReadBelowMedium) {
  EXPECT_TRUE(BelowMediumIntegrity(0x1000));   // low
  EXPECT_TRUE(BelowMediumIntegrity(0x0000));   // untrusted
  EXPECT_FALSE(BelowMediumIntegrity(0x2000));  // medium
  EXPECT_FALSE(BelowMediumIntegrity(0x2100));  // medium plus
  EXPECT_FALSE(BelowMediumIntegrity(0x3000));  // high
  EXPECT_FALSE(BelowMediumIntegrity(std::nullopt));
}

}  // namespace
}  // namespace tavrino
