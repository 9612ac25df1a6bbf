/*
 * Turns the command line into one InspectorOptions and holds the usage text. ParseOptions walks
 * the arguments once, left to right, and gives up with nullopt at the first one it cannot accept,
 * so a caller gets either a complete set of options or none. The helpers check the numbers that
 * follow --seconds and --log. Settings that depend on each other are settled after the loop, so
 * the order of --seconds, --pick and --no-overlay does not matter.
 */
#include "inspector/options.h"

namespace tavrino {
namespace {

// Accepts 0 to kMaxOverlaySeconds in plain digits; a sign, a blank or an empty text gives nullopt.
// The limit of four characters keeps the sum at 9999 or less, so it cannot overflow, but it also
// refuses "00010".
std::optional<int> ParseSeconds(const std::string& text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // "90" goes 0, 9, 90.
    value = value * 10 + (c - '0');
  }
  if (value > kMaxOverlaySeconds) return std::nullopt;
  return value;
}

bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Call it only with text that passed IsDigits: std::stoi throws on an empty or non-numeric string.
// The length check comes first so that a long run of digits cannot throw out_of_range either. "0"
// and "12345" both give nullopt.
std::optional<int> ParseLogBlocks(const std::string& text) {
  if (text.size() > 4) return std::nullopt;
  const int value = std::stoi(text);
  if (value < 1 || value > kMaxLogBlocks) return std::nullopt;
  return value;
}

}  // namespace

std::optional<InspectorOptions> ParseOptions(const std::vector<std::string>& args) {
  InspectorOptions options;
  bool pathSeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The argument after an option that takes one; nullptr at the end of the line.
    const auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (arg == "--help" || arg == "-h" || arg == "/?") {
      // Parsing goes on after this, so a bad argument later in the line still makes the whole
      // result nullopt.
      options.Help = true;
    } else if (arg == "--pick") {
      // Pick and Log exclude each other in either order, while repeating the same option is
      // harmless.
      if (options.Mode == InspectorMode::Log) return std::nullopt;
      options.Mode = InspectorMode::Pick;
    } else if (arg == "--no-overlay") {
      options.Overlay = false;
    } else if (arg == "--no-wait") {
      options.NoWait = true;
    } else if (arg == "--seconds") {
      const std::string* text = value();
      const auto seconds = text ? ParseSeconds(*text) : std::nullopt;
      if (!seconds) return std::nullopt;
      options.OverlaySeconds = *seconds;
    } else if (arg == "--log") {
      if (options.Mode == InspectorMode::Pick) return std::nullopt;
      options.Mode = InspectorMode::Log;
      // The count may be left out: only digits make one, so a settings file
      // may follow (a file named "12" is written .\12).
      if (i + 1 < args.size() && IsDigits(args[i + 1])) {
        const auto count = ParseLogBlocks(args[++i]);
        if (!count) return std::nullopt;
        options.LogBlocks = *count;
      }
    } else if (arg.starts_with("--")) {
      return std::nullopt;
    } else {
      // One path at most. An empty argument is refused because an empty SettingsPath already means
      // the default file. A single dash is not treated as an option, so "-x" arrives here as a
      // path.
      if (pathSeen || arg.empty()) return std::nullopt;
      options.SettingsPath = arg;
      pathSeen = true;
    }
  }
  // Zero seconds of markers is no markers; the pick mode shows none, as
  // they would lie over the controls being pointed at.
  if (options.OverlaySeconds == 0 || options.Mode == InspectorMode::Pick) options.Overlay = false;
  return options;
}

// The ranges, defaults and key names are written out in the text: 3600, 10, 9999 and 3 repeat the
// constants in options.h and must be changed together with them.
std::string UsageText() {
  return "使い方: TavrinoLinkCheck.exe [--pick] [--seconds N] [--no-overlay] [--no-wait] [設定ファイル]\n"
         "        TavrinoLinkCheck.exe --log [N] [--no-wait] [設定ファイル]\n"
         "\n"
         "TavrinoLink と同じ設定ファイルを読み、TavrinoLink が行うウィンドウの検出を同じ順に行って結果を表示します。\n"
         "タヴリノには何も入力せず、最前面にも固定せず、何も変更しません。\n"
         "\n"
         "  設定ファイル    読む設定ファイル。省略すると、このプログラムと同じフォルダーの TavrinoLink.ini\n"
         "  --pick          位置の記録: 尋ねられる順 (メインメニューのボタン、クリアボタン、電話番号欄、\n"
         "                  検索ボタン) に部品を指して F8 キーを押すと、その部品の設定行を表示し、4 つそろうと\n"
         "                  [COMMON] セクションの全体を表示する。F10 キーで終わる。記録の間、F8 と F10 は\n"
         "                  ほかのプログラムに届かない。印は表示しない\n"
         "  --seconds N     クリック位置の印を画面に表示する秒数 (0〜3600、既定 10、0 は表示しない)\n"
         "  --no-overlay    クリック位置の印を表示しない\n"
         "  --no-wait       終わりに Enter キーを待たない (エクスプローラーから起動したときは、\n"
         "                  コンソールの画面がすぐに閉じないように Enter キーを待ちます)\n"
         "  --help          この説明を表示する\n"
         "  --log [N]       点検はせず、設定ファイルの [LOG] FILE の診断ログから最後の N 回分の記録を\n"
         "                  表示する (1〜9999、既定 3)。ログがないときの終了コードは 1\n"
         "\n"
         "レポートはコンソールに表示します。出力をファイルやパイプにリダイレクトしたときは、\n"
         "メモ帳で開けるように BOM 付きの UTF-8 で書きます。\n"
         "部品の中身 (電話番号や氏名など、発信者の情報のことがあります) は表示せず、文字数だけを示します。\n"
         "\n"
         "終了コード:\n"
         "  0   すべてのウィンドウの検出が成功し、すべてのクリック位置が正しいウィンドウに当たる (--pick では、記録を終えた)\n"
         "  1   ウィンドウの検出が失敗する (TavrinoLink はエラーメッセージを表示する)\n"
         "  2   正しいウィンドウに当たらないクリック位置、または画面の外のクリック位置がある\n"
         "  3   メインメニューが開いていて検索画面がまだないため、2〜4 の位置を確かめられない\n"
         "  4   --pick: F8 か F10 をほかのプログラムが使っているため、位置の記録を始められない\n"
         "  64  コマンドラインが正しくない\n";
}

}  // namespace tavrino
