#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The three forms a Russian noun takes after a number: after 1, 21, 101... ("реагент"), after 2-4,
// 22-24... ("реагента"), and after 0, 5-20, 25-30... ("реагентов"); 11-14 take the last one.
struct TRussianNoun {
    std::string_view One;
    std::string_view Few;
    std::string_view Many;
};

// "из 21 варианта", "из 25 вариантов": variants in the genitive, after "из" and a number.
inline constexpr TRussianNoun VariantsGenitive{"варианта", "вариантов", "вариантов"};

// The form of Noun that goes after Count.
std::string_view NounAfter(std::uint64_t Count, const TRussianNoun& Noun);
// Count and the form of Noun that goes with it: "1 реагент", "3 реагента", "11 реагентов".
std::string CountedNoun(std::uint64_t Count, const TRussianNoun& Noun);
