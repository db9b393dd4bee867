#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace Orvanta::Tutorial
{
/** One thing to do to the editor before its picture is taken, such as "click 120 300". */
struct Step
{
    juce::String verb;
    juce::StringArray arguments;
};

/** One page of the tutorial: how to reach its state, what to point at and what to say. */
struct Page
{
    int number = 0;
    std::vector<Step> steps;
    /** In the editor's logical pixels; none for a page about the whole window. */
    std::optional<juce::Rectangle<int>> highlight;
    juce::String title;
    juce::String caption;
};

/** The list of pages, read from a text file:

    @code
    page 3
      do set main_tabs 1
      do click 80 140
      highlight 20 60 300 500
      title The Create page
      caption Build progressions with the tools on the left.
    @endcode

    Lines that start with "#" are comments; "caption" lines follow one another as one text. */
struct PageList
{
    static PageList read(const juce::File& file);
    static PageList parse(const juce::String& text);

    std::vector<Page> pages;
    /** Empty when the whole list was read. */
    juce::String error;
};
} // namespace Orvanta::Tutorial
