/*
 * Picks a Russian noun's form by the number's last digits. The 11 to 14 check must come first: 112
 * takes Many, though 122 takes Few.
 */
#include "presentation/RussianPlural.h"

std::string_view NounAfter(std::uint64_t Count, const TRussianNoun& Noun) {
    const std::uint64_t LastTwo = Count % 100;
    if (LastTwo >= 11 && LastTwo <= 14)
        return Noun.Many;
    const std::uint64_t Last = Count % 10;
    if (Last == 1)
        return Noun.One;
    if (Last >= 2 && Last <= 4)
        return Noun.Few;
    return Noun.Many;
}

std::string CountedNoun(std::uint64_t Count, const TRussianNoun& Noun) {
    std::string Text = std::to_string(Count);
    Text += ' ';
    Text += NounAfter(Count, Noun);
    return Text;
}
