/*
 * Turns the list's text into pages in one pass over its lines. A page line opens a new page, and
 * the lines after it fill in that page until the next one. The first line that does not fit ends
 * the reading and leaves its number and the reason in the error.
 */
#include "PageList.h"

namespace Orvanta::Tutorial
{
PageList PageList::read(const juce::File& file)
{
    // A file that cannot be read gives an empty text, which ends in the error for a list without
    // pages.
    return parse(file.loadFileAsString());
}

PageList PageList::parse(const juce::String& text)
{
    PageList list;
    auto lineNumber = 0;

    // The list returned still holds the pages read so far, so the error has to be looked at first.
    const auto fail = [&list, &lineNumber](const juce::String& why)
    {
        list.error = "line " + juce::String(lineNumber) + ": " + why;
        return list;
    };

    for (const auto& rawLine : juce::StringArray::fromLines(text))
    {
        ++lineNumber;
        const auto line = rawLine.trim();

        if (line.isEmpty() || line.startsWith("#"))
            continue;

        const auto keyword = line.upToFirstOccurrenceOf(" ", false, false);
        const auto rest = line.fromFirstOccurrenceOf(" ", false, false).trim();

        if (keyword == "page")
        {
            const auto number = rest.getIntValue();

            // After two pages only 3 passes; a missing number reads as 0 and fails too.
            if (number != static_cast<int>(list.pages.size()) + 1)
                return fail("pages are numbered from 1 in order");

            list.pages.push_back({ .number = number });
            continue;
        }

        if (list.pages.empty())
            return fail("a page starts with \"page 1\"");

        auto& page = list.pages.back();

        if (keyword == "do")
        {
            // Quotes keep spaces within one word and stay on it until the loop below strips them.
            auto words = juce::StringArray::fromTokens(rest, " ", "\"");
            words.removeEmptyStrings();

            if (words.isEmpty())
                return fail("a step needs a verb");

            for (auto& word : words)
                word = word.unquoted();

            Step step { words[0], {} };
            words.remove(0);
            step.arguments = words;
            page.steps.push_back(std::move(step));
        }
        else if (keyword == "highlight")
        {
            auto numbers = juce::StringArray::fromTokens(rest, " ", "");
            numbers.removeEmptyStrings();

            if (numbers.size() != 4)
                return fail("a highlight is x, y, width and height");

            page.highlight = juce::Rectangle<int>(numbers[0].getIntValue(), numbers[1].getIntValue(),
                                                  numbers[2].getIntValue(), numbers[3].getIntValue());
        }
        else if (keyword == "title")
        {
            page.title = rest;
        }
        else if (keyword == "caption")
        {
            // The trim drops the space before the first caption line.
            page.caption = (page.caption + " " + rest).trim();
        }
        else
        {
            return fail("unknown keyword \"" + keyword + "\"");
        }
    }

    if (list.pages.empty())
        return fail("no pages");

    return list;
}
} // namespace Orvanta::Tutorial
