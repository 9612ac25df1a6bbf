/*
 * Looks up a customer in a fixed table by telephone number. FindCustomer reduces the typed text
 * and the stored numbers to their digits with DigitsOf and compares them in full, so hyphens don't
 * matter but part of a number finds nobody. The pointer it returns, like the span from
 * SampleCustomers, refers to the static table and stays valid while the program runs.
 */
#include "demo/customers.h"

namespace tavrino::demo {

namespace {

// Invented people at invented addresses; the numbers follow the usual
// Japanese forms (area code, mobile).
constexpr Customer kCustomers[] = {
    {"C001", "03-1234-5678", L"山田　太郎", L"ヤマダ　タロウ", L"東京都千代田区丸の内一丁目1番1号"},
    {"C002", "06-6234-5678", L"佐藤　花子", L"サトウ　ハナコ", L"大阪府大阪市北区梅田二丁目2番2号"},
    {"C003", "052-123-4567", L"鈴木　一郎", L"スズキ　イチロウ", L"愛知県名古屋市中区栄三丁目3番3号"},
    {"C004", "090-1234-5678", L"高橋　美咲", L"タカハシ　ミサキ", L"福岡県福岡市博多区博多駅前四丁目4番4号"},
    {"C005", "011-222-3333", L"田中　健", L"タナカ　ケン", L"北海道札幌市中央区北一条西五丁目5番5号"},
};

}  // namespace

std::span<const Customer> SampleCustomers()
{
    return kCustomers;
}

std::wstring DigitsOf(const std::wstring& text)
{
    std::wstring digits;
    for (const wchar_t c : text) {
        if (c >= L'0' && c <= L'9') {
            digits += c;
        }
    }
    return digits;
}

const Customer* FindCustomer(const std::wstring& typed)
{
    const std::wstring wanted = DigitsOf(typed);
    // Full-width digits are dropped by DigitsOf too, so they end here.
    if (wanted.empty()) {
        return nullptr;
    }
    for (const Customer& c : kCustomers) {
        std::wstring tel;
        for (const char* p = c.tel; *p; ++p) {
            tel += static_cast<wchar_t>(*p);
        }
        if (DigitsOf(tel) == wanted) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace tavrino::demo
