/*
 * Times the building of a chord set library together with guitar chord positions from JSON text on
 * every iteration, and the building of a library on the built-in catalogue once that has been
 * asked for before. The first case needs input of a full library's size, so the built-in JSON is
 * parsed, padded with variations and turned back into text before the timing starts. Both cases
 * end in makeLibrary(), which joins a catalogue to the user and detection folders.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "core/data/tags/BuiltInTags.h"
#include "core/data/tags/TagCatalogue.h"
#include "platform/Folders.h"
#include "support/Target.h"

#include <ChordSetsResources.h>
#include <GuitarResources.h>

namespace Orvanta::Core::Data
{
namespace
{
// Counts song sets and explore sets together, as the padding loop starts from the sum of both.
constexpr int fullLibrarySets = 1150;
constexpr int fullLibraryTagRows = 2000;

struct FullLibrary
{
    juce::String catalogue, tags;
};

/** A song set under a new name, with the chords in another order so that it teaches other transitions. */
juce::var makeVariation(const juce::var& entry, int number, juce::Random& random)
{
    // Copying a juce::var that holds an object only shares that object, so without the clone the
    // edits below would change the model too.
    auto variation = entry.clone();
    auto& voicings = *variation["voicings"].getArray();
    voicings.swap(random.nextInt(voicings.size()), random.nextInt(voicings.size()));
    variation.getDynamicObject()->setProperty("name", "Set " + juce::String(number));
    variation.getDynamicObject()->setProperty("uuid", juce::Uuid().toDashedString());
    return variation;
}

juce::var makeTagRow(const juce::var& model, const juce::var& entry)
{
    auto row = model.clone();
    row.getDynamicObject()->setProperty("Type", ChordSetCategory::songSets);
    row.getDynamicObject()->setProperty("Name", entry["name"]);
    row.getDynamicObject()->setProperty("Sub Category", entry["subfolder"]);
    return row;
}

/** The built-in sets and tag rows, filled up with variations where they are fewer than a full library's. */
FullLibrary makeFullLibrary()
{
    // Used only for its counts. The sets to copy come from the parsed JSON, whose arrays the
    // references below extend in place, so that the text written at the end holds the additions.
    const auto builtIn = ChordSetCatalogue::getBuiltIn();
    const auto catalogue = juce::JSON::parse(Resources::ChordSets::chordsets_json);
    const auto tags = juce::JSON::parse(getBuiltInTags().toString());
    auto& songs = *catalogue[ChordSetCategory::songSets].getArray();
    auto& rows = *tags.getArray();

    // A copy of the array, so that removing the common progressions from the models leaves them in
    // the catalogue itself.
    auto models = songs;
    models.removeIf([](const juce::var& entry) { return entry["subfolder"] == ChordSetCategory::commonProgressions; });
    // A fixed seed, so that each run draws the same sequence of picks.
    juce::Random random(1);

    // With 1000 built-in sets, for example, this would add 150, named "Set 1000" to "Set 1149";
    // with 1150 or more it adds none.
    for (auto number = static_cast<int>(builtIn->getSets().size() + builtIn->getExploreSets().size());
         number < fullLibrarySets; ++number)
    {
        songs.add(makeVariation(models[number % models.size()], number, random));
        // The row takes its name and subfolder from the variation just added, which is why the
        // song is added first.
        rows.add(makeTagRow(rows[random.nextInt(rows.size())], songs.getLast()));
    }

    while (rows.size() < fullLibraryTagRows)
        rows.add(rows[random.nextInt(rows.size())]);

    return { .catalogue = juce::JSON::toString(catalogue, true), .tags = juce::JSON::toString(tags, true) };
}

juce::MemoryInputStream streamOf(const char* text)
{
    // The stream reads the text where it lies, without a copy, so the text must be null-terminated
    // and outlive the stream.
    return { text, std::strlen(text), false };
}

ChordSets makeLibrary(std::shared_ptr<const ChordSetCatalogue> catalogue)
{
    const auto folder = Platform::dataFolder();
    return { folder.getChildFile("User"), folder.getChildFile("Detection"), std::move(catalogue) };
}

void firstLibraryOfTheProcess(benchmark::State& state)
{
    const auto full = makeFullLibrary();

    for (auto _ : state)
    {
        // New streams on each iteration, because reading one moves its position to the end.
        auto tags = streamOf(full.tags.toRawUTF8());
        auto sets = streamOf(full.catalogue.toRawUTF8());
        auto explore = streamOf(Resources::ChordSets::explorechords_json);
        auto shapes = streamOf(Resources::Guitar::chord_positions_json);

        auto library = makeLibrary(std::make_shared<ChordSetCatalogue>(TagCatalogue(tags), sets, explore));
        GuitarChordPositions positions(shapes);
        benchmark::DoNotOptimize(&library);
        benchmark::DoNotOptimize(&positions);
    }

    Testing::setTarget(state, "under 300 ms");
}

void secondLibraryOfTheProcess(benchmark::State& state)
{
    // Asks for the built-in catalogue before the loop, which keeps the first request for it out of
    // the figure.
    const auto first = makeLibrary(ChordSetCatalogue::getBuiltIn());

    for (auto _ : state)
    {
        auto library = makeLibrary(ChordSetCatalogue::getBuiltIn());
        benchmark::DoNotOptimize(&library);
    }

    Testing::setTarget(state, "under 10 ms");
}
} // namespace

BENCHMARK(firstLibraryOfTheProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(secondLibraryOfTheProcess)->Unit(benchmark::kMillisecond);
} // namespace Orvanta::Core::Data
