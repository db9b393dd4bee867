/*
 * Packs pattern descriptions into zip archives held in memory and runs them through the expression
 * importer, so the tests need no files on disk. A pattern becomes JSON text, makeArchive names
 * that text after the pattern's uuid, and zip turns the name and text pairs into one block.
 * importArchive then hands the block and a catalogue text to the parser as two streams.
 */
#include "PatternArchive.h"

namespace Orvanta::Testing
{

juce::String PatternFile::toJson() const
{
    juce::StringArray noteNumbers, events;

    for (const auto note : notes)
    {
        noteNumbers.add(juce::String(note));
        // The size of events is read before the add, so the notes 60, 64, 67 get ids 1, 2, 3,
        // indices 0, 1, 2 and positions 0, 96, 192.
        events.add(juce::String::formatted(R"({"noteId": %d, "noteIndex": %d, "noteNumber": %d, "velocity": 90,
                                               "position": %d, "duration": 48})",
                                           events.size() + 1, events.size(), note, events.size() * 96));
    }

    return R"({"name": ")" + name + R"(", "folder": ")" + folder + R"(", "subfolder": ")" + subfolder
           + R"(", "uuid": ")" + uuid.toDashedString() + R"(", "octaveDiff": -2, "expressionsData": {"metaData":
               {"ticksPerBeat": 96, "lastPosition": 384, "allNotesNumber": [)"
           + noteNumbers.joinIntoString(",") + R"(]}, "events": [)" + events.joinIntoString(",") + "]}}";
}

juce::MemoryBlock zip(const std::vector<std::pair<juce::String, juce::String>>& namesAndTexts)
{
    juce::ZipFile::Builder builder;

    // The builder takes ownership of the stream, and the fixed time keeps the current date out of
    // the archive.
    for (const auto& [name, text] : namesAndTexts)
        builder.addEntry(new juce::MemoryInputStream(toBlock(text)), 1, name, juce::Time(2020, 0, 1, 0, 0));

    juce::MemoryOutputStream stream;
    builder.writeToStream(stream, nullptr);
    return stream.getMemoryBlock();
}

juce::MemoryBlock makeArchive(const std::vector<PatternFile>& patterns)
{
    std::vector<std::pair<juce::String, juce::String>> files;

    for (const auto& pattern : patterns)
        files.emplace_back(pattern.uuid.toString() + ".json", pattern.toJson());

    return zip(files);
}

juce::MemoryBlock toBlock(const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

Core::Data::ExpressionContents importArchive(const juce::MemoryBlock& archive, const juce::String& catalogue)
{
    // Passing false makes the stream read the caller's block in place, which works because parsing
    // ends before this function returns.
    juce::MemoryInputStream archiveStream(archive, false);
    juce::MemoryInputStream catalogueStream(toBlock(catalogue));
    return Core::Data::ExpressionImport::parseArchive(archiveStream, catalogueStream);
}

juce::String namesOf(const Core::Data::ExpressionSetList& sets)
{
    juce::StringArray names;

    for (const auto& set : sets)
        names.add(set->name);

    return names.joinIntoString(",");
}

} // namespace Orvanta::Testing
