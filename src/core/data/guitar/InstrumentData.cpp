/*
 * Parses the compiled-in tunings on first use and finds them by id or uuid. The parsed list is a
 * constant that lives until the program exits, so references into it stay valid. Both lookups
 * share one linear search, and a miss yields an empty tuning instead of an error.
 */
#include "core/data/guitar/InstrumentData.h"

#include <GuitarResources.h>

#include <algorithm>

namespace Orvanta::Core::Data
{
namespace
{
using Tuning = InstrumentData::Tuning;

Tuning readTuning(const juce::var& row)
{
    // A missing key reads as void, which gives an empty name or an id of 0.
    Tuning tuning { .name = row["name"].toString(),
                    .category = row["category"].toString(),
                    .uuid = juce::Uuid(row["uuid"].toString()),
                    .id = row["id"] };

    if (const auto* pitches = row["openStringMIDIPitchs"].getArray())
        tuning.openStringPitches.assign(pitches->begin(), pitches->end());

    return tuning;
}

std::vector<Tuning> loadTunings()
{
    using namespace Resources::Guitar;
    const auto json = juce::JSON::parse(juce::String::fromUTF8(tunings_json, tunings_jsonSize));
    std::vector<Tuning> tunings;

    if (const auto* rows = json.getArray())
        std::ranges::transform(*rows, std::back_inserter(tunings), readTuning);

    return tunings;
}

template <typename Key>
const Tuning& findTuning(Key Tuning::*field, const Key& key)
{
    // Static because callers get a reference; its id of 0 is what getTuningId() returns for an
    // unknown uuid.
    static const Tuning none;
    const auto& tunings = InstrumentData::getTunings();
    const auto found = std::ranges::find(tunings, key, field);
    return found != tunings.end() ? *found : none;
}
} // namespace

const std::vector<Tuning>& InstrumentData::getTunings()
{
    static const auto tunings = loadTunings();
    return tunings;
}

const Tuning& InstrumentData::getTuning(int id)
{
    return findTuning(&Tuning::id, id);
}

int InstrumentData::getTuningId(const juce::Uuid& uuid)
{
    return findTuning(&Tuning::uuid, uuid).id;
}
} // namespace Orvanta::Core::Data
