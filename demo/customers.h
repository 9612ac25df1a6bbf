// The demo application's bundled sample of customers.
#pragma once

#include <span>
#include <string>

namespace tavrino::demo {

struct Customer {
    const char* id;
    const char* tel;      // as printed on the record; the search compares digits only
    const wchar_t* name;
    const wchar_t* kana;
    const wchar_t* address;
};

std::span<const Customer> SampleCustomers();

// Keeps the ASCII digits of a telephone number: "03-1234-5678" -> "0312345678".
std::wstring DigitsOf(const std::wstring& text);

// The customer whose number has the same digits as the typed text; null when
// none has, or when the text holds no digit at all.
const Customer* FindCustomer(const std::wstring& typed);

}  // namespace tavrino::demo
