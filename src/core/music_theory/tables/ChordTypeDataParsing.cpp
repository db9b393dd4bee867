/*
 * Turns typed text into a root and a ranked list of chord types. parseChordName() splits off the
 * root and passes the rest to matchChordTypes(), which shortens quality words, strips delimiters
 * and grades every type with matchLevel(). Type names and superscripts are stripped the same way
 * before the comparison, so spacing and parentheses make no difference.
 */
#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/NotesData.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
struct QualityAbbreviation
{
    const char* longWord;
    const char* shortWord;
};

constexpr auto qualityAbbreviations = std::to_array<QualityAbbreviation>({
    { "major", "maj" },
    { "minor", "min" },
    { "suspended", "sus" },
    { "diminished", "dim" },
    { "augmented", "aug" },
});

/** How much of a long word has to be typed before it is taken for that word. */
constexpr int shortestQualityWord = 4;

// The long word has to begin with what was typed: "dimin" becomes "dim", while "maj" is too short
// and "majors" too long, so both stay. Case matters.
juce::String abbreviate(const juce::String& word)
{
    if (word.length() >= shortestQualityWord)
        for (const auto& [longWord, shortWord] : qualityAbbreviations)
            if (juce::String(longWord).startsWith(word))
                return shortWord;

    return word;
}

juce::String withoutDelimiters(const juce::String& text)
{
    return text.trim().removeCharacters(TheoryNames::ignoredInChordTypeNames);
}
} // namespace

ChordTypeData::ParsedChordName ChordTypeData::parseChordName(const juce::String& text) const
{
    const auto name = text.trim();

    if (const auto root = getRootPrefix(name); root.isNotEmpty())
    {
        const auto typeText = name.substring(root.length()).trimStart();

        // A root alone is accepted without types. Otherwise the split counts only if the rest
        // matches something: "Aug" first reads as A with "ug", and if no type fits that, the whole
        // text is tried.
        if (auto types = matchChordTypes(typeText); typeText.isEmpty() || !types.empty())
            return { .root = root, .types = std::move(types) };
    }

    // What looked like a root may be the beginning of a type's name.
    return { .root = {}, .types = matchChordTypes(name) };
}

std::vector<ChordTypePtr> ChordTypeData::matchChordTypes(const juce::String& typeText) const
{
    // Words are shortened while blanks still part them: "minor major 7" becomes "min maj 7", then
    // "minmaj7". Stripped first, "minormajor" would be one unknown word.
    const auto query = withoutDelimiters(expandQualityWords(typeText));
    std::vector<ChordTypePtr> matches, prefixMatches;

    for (const auto& type : chordTypes)
    {
        if (const auto level = matchLevel(*type, query); level == MatchLevel::exact)
            matches.push_back(type);
        else if (level == MatchLevel::prefix)
            prefixMatches.push_back(type);
    }

    // Both groups keep the order of the table, with exact matches in front.
    matches.insert(matches.end(), prefixMatches.begin(), prefixMatches.end());
    return matches;
}

juce::String ChordTypeData::getRootPrefix(const juce::String& text)
{
    if (NotesData::indexOfLetter(text) < 0)
        return {};

    // The sign after the letter always goes to the root: "Bb5" is Bb with "5", not B with "b5". In
    // a text of one letter, the character at 1 is the terminating zero.
    const auto hasAccidental = text[1] == 'b' || text[1] == '#';
    return text.substring(0, hasAccidental ? 2 : 1);
}

juce::String ChordTypeData::expandQualityWords(const juce::String& text)
{
    juce::String result, word;

    for (const auto character : text)
    {
        if (juce::CharacterFunctions::isLetter(character))
        {
            word += character;
        }
        else
        {
            // The exchange hands over the word and empties it for the next one. Digits, blanks and
            // signs end a word and are copied unchanged.
            result += abbreviate(std::exchange(word, {}));
            result += character;
        }
    }

    // A word at the very end has no character after it to end it, so it is added here.
    return result + abbreviate(word);
}

ChordTypeData::MatchLevel ChordTypeData::matchLevel(const ChordType& type, const juce::String& query)
{
    // Every name begins with an empty text, so without this check a bare root would match the
    // whole table as prefixes.
    if (query.isEmpty())
        return MatchLevel::none;

    const auto name = withoutDelimiters(type.getName());
    const auto superscript = withoutDelimiters(type.getSuperscript());

    if (name == query || superscript == query)
        return MatchLevel::exact;

    // Case is ignored only for the beginning of a superscript. A query "m" thus reaches a
    // superscript starting with "M", but ranks below exact matches.
    return name.startsWith(query) || superscript.startsWithIgnoreCase(query) ? MatchLevel::prefix : MatchLevel::none;
}
} // namespace Orvanta::Core::MusicTheory
