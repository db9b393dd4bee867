#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string_view>

/** Reading files and messages that may be huge or nested without end. Every reader of outside data takes its bytes
    through here: no more than its kind may hold are ever read, and what is nested deeper than any file of ours is
    refused before a parser, all of which recurse once per level, sees it. Any thread but the audio thread. */
namespace Orvanta::Platform
{
/** How large a file or message of each kind may be, each far above the largest that the program writes. */
namespace ReadLimits
{
inline constexpr std::int64_t kibibyte = 1024;
inline constexpr std::int64_t mebibyte = 1024 * kibibyte;

/** The Live Sync registry: one short line for each running instance. */
inline constexpr std::int64_t registry = 64 * kibibyte;

/** Lists of lines: the scanner's ignore list and its extra folders. */
inline constexpr std::int64_t lineList = 4 * mebibyte;

/** One chord set, of a few hundred chords at most. */
inline constexpr std::int64_t chordSet = 8 * mebibyte;

/** The list of known plug-ins and the probe's answer: a description takes some 600 bytes, so that this holds tens of
    thousands. */
inline constexpr std::int64_t pluginList = 64 * mebibyte;

/** The preferences with all favourites, and the standalone program's settings. */
inline constexpr std::int64_t settings = 16 * mebibyte;

/** A host state or a preset. The states of hosted plug-ins travel inside, and a sampler's may hold its samples. */
inline constexpr std::int64_t songState = 256 * mebibyte;

/** A standard MIDI file: a long song with many tracks takes a few. */
inline constexpr std::int64_t midiFile = 32 * mebibyte;

/** One sample file of the sampler's sounds: of the longest notes, in the widest formats, a few dozen. */
inline constexpr std::int64_t sample = 256 * mebibyte;

/** The expression library's cache. */
inline constexpr std::int64_t cache = 64 * mebibyte;
} // namespace ReadLimits

/** Deeper than any tree of ours (the document needs about ten levels), far too shallow to exhaust the stack. */
inline constexpr int maxNesting = 64;

/** The bytes of the file, or nothing when it is no file, cannot be opened or holds more than `maxBytes`. Never reads
    more than that, whatever the file's size says or becomes meanwhile, and never waits for a pipe: what is judged is
    what was opened, also when another process has put something else in the file's place since it was looked at. */
std::optional<juce::MemoryBlock> readFileWithin(const juce::File& file, std::int64_t maxBytes);

/** Whether a file of this size is within the limit, and is no pipe or device; it says nothing of whether it can be
 * read. */
bool isFileWithin(const juce::File& file, std::int64_t maxBytes);

/** Whether no element of the XML text lies deeper than `maxDepth`, counted without parsing. Texts that are not
    well-formed may pass; the parser refuses them. */
bool isXmlNestedWithin(std::string_view text, int maxDepth = maxNesting);

/** Whether no object or array of the JSON text lies deeper than `maxDepth`. */
bool isJsonNestedWithin(std::string_view text, int maxDepth = maxNesting);

/** The XML document of the text, or nothing when it is nested deeper than `maxNesting` or does not parse. */
std::unique_ptr<juce::XmlElement> parseXmlText(const juce::String& text);

/** The JSON value of the text; void when it is nested deeper than `maxNesting` or does not parse. */
juce::var parseJsonText(const juce::String& text);
} // namespace Orvanta::Platform
