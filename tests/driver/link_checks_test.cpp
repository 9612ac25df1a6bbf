/*
 * Calls two of the link's functions directly, with no link run: the test for numbers that must not
 * be typed, and the wording of the message shown for an outcome. The cases pass in everything as
 * arguments, so they need no fake Tavrino and do not depend on each other's order.
 */
#include "driver/link_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/messages.h"
#include "tests/driver/link_test_calls.h"
#include "tests/support/fake_tavrino.h"

namespace tavrino {
namespace {

using namespace link_test;

// The length limit is inclusive: 64 characters pass and 65 are refused.
TEST(IsRefusedNumber, OnlyControlCharactersAndOverlongNumbersAreRefused) {
  const struct {
    // A std::string rather than a C string, because one case has a NUL as its third byte: built
    // with its length of 4 it keeps all four bytes, where a C string would end after 03.
    std::string telNo;
    bool refused;
  } cases[] = {
      {"0312345678", false},
      {"+81 3-1234-5678", false},
      {"\x82\x4f"
       "312",
       false},  // a full-width digit: bytes above 127 are typed
      {"abc", false},
      {"", false},
      {std::string(64, '1'), false},
      {std::string(65, '1'), true},
      {"0312\t5678", true},
      {"0312345678\r\n", true},
      {std::string("03\0"
                   "1",
                   4),
       true},
      {"03\x7f", true},
      {"\x16"
       "0312",
       true},  // Ctrl+V
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VisibleNumber(c.telNo));
    EXPECT_EQ(IsRefusedNumber(c.telNo), c.refused);
  }
}

TEST(MessageOf, NamesTheNumberAsReceivedAndTheStep) {
  EXPECT_EQ(
      MessageOf(LinkOutcome::Failed(LinkFailure::NumberRefused, "03\t12\x7f"), Identity),
      "電話番号「03<09>12<7F>」は入力できない文字を含むか、長すぎます。この電話の顧客は手動で検索し、電話システムの"
      "設定について管理者に連絡してください。");
  EXPECT_EQ(
      MessageOf(LinkOutcome::Failed(LinkFailure::PointOffTavrino, "0312", LinkStep::SearchButton), Identity),
      "検索ボタンの位置がほかのプログラムの画面に隠れているか、タヴリノの画面の外にあるため、クリックせずに中止しました。"
      "電話番号 0312 の顧客は手動で検索してください。何度も出るときは管理者に連絡してください。");
  // The number goes through the conversion from the system's code page.
  EXPECT_EQ(MessageOf(LinkOutcome::Failed(LinkFailure::TurnTimedOut, "0312"),
                      [](const std::string& text) { return "[" + text + "]"; }),
            "前の連携が終わらないため、連携を中止しました。電話番号 [0312] の顧客は手動で検索してください。");
  // The original messages name nothing and stay as they are.
  EXPECT_EQ(MessageOf(LinkOutcome::Failed(LinkFailure::NotVisible, "0312"), Identity), kMessageNotVisible);
  // A halt is no failure, so it has no message.
  EXPECT_EQ(MessageOf(LinkOutcome::HaltedAt(LinkStep::TelField), Identity), "");
}

}  // namespace
}  // namespace tavrino
