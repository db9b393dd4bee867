/*
 * Turns a set of switch parameters and one root value into a filtered list of scales for
 * listeners. A parameter change enters at parameterChanged, which on the message thread first
 * reconciles the root with the selected keys, then marks the list dirty and wakes the timer; the
 * timer callback rebuilds the list and hands it out. The owner registers the records from
 * appendParamData, then calls addParameterListeners and startTimer. The choices live in the
 * parameters alone, so the getters read them afresh.
 */
#include "state/browse/AllScalesFilters.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/PropertyParameters.h"

namespace Orvanta::State
{
using namespace Core::MusicTheory;
using Core::Parameters::ParamData;

namespace
{
using ParameterType = AllScalesFilters::ParameterType;

struct Family
{
    ParameterType type;
    const char* idPrefix;
    const char* namePrefix;
};

/** In the order of ParameterType. */
constexpr std::array families {
    Family { ParameterType::KeySelected, "is_key_selected", "Key Selected" },
    Family { ParameterType::RootKey, "root_key", "Root key" },
    Family { ParameterType::ParentScaleSelected, "is_parent_scale_selected", "Parent Scale Selected" },
    Family { ParameterType::ScaleStyleSelected, "is_scale_style_selected", "Scale Style Selected" },
};

const Family& familyOf(ParameterType type)
{
    // The enum value is the position in the array, so a new ParameterType needs its Family at the
    // same place; at() throws for a value beyond the end.
    return families.at(static_cast<std::size_t>(type));
}

// Registering, listening and clearing all walk through here, so they cover the same parameters.
// The counts are asked for at run time, because two families are as long as the scale table makes
// them.
template <typename Callback>
void forEachParameter(Callback&& callback)
{
    for (const auto& family : families)
        for (auto index = 0; index < AllScalesFilters::getParameterCount(family.type); ++index)
            callback(family.type, index);
}

/** An empty filter lets every scale pass. */
struct Criteria
{
    bool accepts(const Scale& scale) const
    {
        const auto& type = *scale.getScaleType();
        const auto isChosenStyle = [this](const juce::String& style) { return styles.contains(style); };

        // The families combine with "and", the names within the parent scales or the styles with
        // "or". Keys are stricter, as all must be present: with root 0 and keys {0, 4, 7}, a scale
        // must begin on 0 and also contain 4 and 7.
        return (root == AllScalesFilters::noRoot || scale.indexOfPitch(root) == 0)
               && std::ranges::all_of(keys, [&](int key) { return scale.containsPitch(key); })
               && (parentScales.empty() || parentScales.contains(type.getParentScale()))
               && (styles.empty() || std::ranges::any_of(type.getStyles(), isChosenStyle));
    }

    /** Whether all the types of a root pass, so that the list begins as the table does. */
    bool keepsAllTypes() const { return keys.size() < 2 && parentScales.empty() && styles.empty(); }

    int root;
    std::set<int> keys;
    std::set<juce::String> parentScales;
    std::set<juce::String> styles;
};

/** The table begins with the modes of the major scale, of which the minor scale is the sixth. */
void moveMinorNextToMajor(ScaleList& scales)
{
    constexpr auto minorPosition = 5;
    constexpr std::size_t shortestListToReorder = 8;

    // The rotation turns positions 0 1 2 3 4 5 6 into 0 5 1 2 3 4 6. It needs at least six
    // entries, which the length check guarantees.
    if (scales.size() >= shortestListToReorder)
        std::rotate(scales.begin() + 1, scales.begin() + minorPosition, scales.begin() + minorPosition + 1);
}
} // namespace

AllScalesFilters::~AllScalesFilters()
{
    removeParameterListeners();
}

void AllScalesFilters::appendParamData(std::vector<ParamData>& records)
{
    forEachParameter([&](ParameterType type, int index) { records.push_back(createParamData(type, index)); });
}

ParamData AllScalesFilters::createParamData(ParameterType type, int index)
{
    const auto id = getParameterId(type, index);
    const auto name = familyOf(type).namePrefix + juce::String(index);

    // The root's range starts at noRoot, so -1 is a legal stored value as well as the default. The
    // other filters are switches that start off.
    auto record = type == ParameterType::RootKey
                      ? Core::Parameters::makeIntParameter(id, name, noRoot, semitonesPerOctave - 1, noRoot)
                      : Core::Parameters::makeBoolParameter(id, name, false);
    record.isHostParameter = false;
    return record;
}

int AllScalesFilters::getParameterCount(ParameterType type)
{
    switch (type)
    {
        case ParameterType::KeySelected:
            return semitonesPerOctave;
        case ParameterType::RootKey:
            return 1;
        case ParameterType::ParentScaleSelected:
            return static_cast<int>(ScalesData::getInstance()->getParentScales().size());
        case ParameterType::ScaleStyleSelected:
            return static_cast<int>(ScalesData::getInstance()->getScaleStyles().size());
    }

    return 0;
}

juce::String AllScalesFilters::getParameterId(ParameterType type, int index)
{
    const juce::String prefix = familyOf(type).idPrefix;
    // A family of one uses its bare prefix, "root_key", while key 4 becomes "is_key_selected4".
    return getParameterCount(type) > 1 ? prefix + juce::String(index) : prefix;
}

void AllScalesFilters::addParameterListeners()
{
    forEachParameter([this](ParameterType type, int index)
                     { parameters.addListener(getParameterId(type, index), this); });
    // Values may have changed while nothing was listening, as in a restore, so the list is due for
    // a rebuild.
    markDirty();
}

void AllScalesFilters::removeParameterListeners()
{
    forEachParameter([this](ParameterType type, int index)
                     { parameters.removeListener(getParameterId(type, index), this); });
}

float AllScalesFilters::getFilterValue(ParameterType type, int index) const
{
    return parameters.getValue(getParameterId(type, index));
}

void AllScalesFilters::setFilterValue(ParameterType type, int index, float value)
{
    parameters.setValue(getParameterId(type, index), value);
}

void AllScalesFilters::clearFilters()
{
    // The root must go first. With keys {0, 4, 7} and root 0, switching key 0 off would otherwise
    // make updateRootKey select it again, and it would outlast the loop.
    setRootKey(noRoot);

    forEachParameter(
        [this](ParameterType type, int index)
        {
            if (type != ParameterType::RootKey)
                setFilterValue(type, index, 0.0f);
        });
}

std::set<int> AllScalesFilters::getSelected(ParameterType type) const
{
    std::set<int> selected;

    for (auto index = 0; index < getParameterCount(type); ++index)
        if (parameters.isOn(getParameterId(type, index)))
            selected.insert(index);

    return selected;
}

std::set<juce::String> AllScalesFilters::getSelectedNames(ParameterType type,
                                                          const std::set<juce::String>& allNames) const
{
    std::set<juce::String> names;

    // An index counts through the sorted set, so a name added to the table shifts the switches of
    // the names that sort after it.
    for (const auto index : getSelected(type))
        names.insert(*std::next(allNames.begin(), index));

    return names;
}

int AllScalesFilters::getRootKey() const
{
    return parameters.getInt(getParameterId(ParameterType::RootKey));
}

void AllScalesFilters::setRootKey(int pitchClass)
{
    if (pitchClass != getRootKey())
        setFilterValue(ParameterType::RootKey, 0, static_cast<float>(pitchClass));
}

// When updateRootKey writes the root, the change comes back here, but its id lacks the key prefix,
// so it only marks the list dirty.
void AllScalesFilters::parameterChanged(const juce::String& id, float)
{
    // The audio thread only repeats changes that the message thread has made and dealt with.
    if (id.startsWith(familyOf(ParameterType::KeySelected).idPrefix)
        && juce::MessageManager::existsAndIsCurrentThread())
        updateRootKey(id);

    markDirty();
}

void AllScalesFilters::markDirty()
{
    // Set before started is read, while startTimer sets started before it wakes the timer.
    // Whichever thread comes first, a change is not left waiting without a wake.
    dirty = true;

    if (started)
        wake();
}

void AllScalesFilters::startTimer(int intervalMs)
{
    setTimerInterval(intervalMs);
    started = true;
    wake();
}

void AllScalesFilters::updateRootKey(const juce::String& changedId)
{
    const auto keys = getSelectedKeys();
    const auto root = getRootKey();
    // With noRoot there is nothing to switch off, so -1 does not count as a root that is off.
    const auto rootIsOff = root >= 0 && !keys.contains(root);

    if (keys.empty())
    {
        setRootKey(noRoot);
    }
    else if (rootIsOff && changedId == getParameterId(ParameterType::KeySelected, root))
    {
        // With keys {0, 4, 7} and root 0, a click on 0 leaves {4, 7}; key 0 is selected again and
        // the root cleared. The nested callback finds the root selected among several keys and
        // changes nothing.
        setFilterValue(ParameterType::KeySelected, root, 1.0f);
        setRootKey(noRoot);
    }
    else if (rootIsOff || keys.size() == 1)
    {
        // Takes the lowest selected key, either as the only one left or because the root is no
        // longer among the keys.
        setRootKey(*keys.begin());
    }
}

ScaleList AllScalesFilters::computeFilteredScales() const
{
    const auto& table = *ScalesData::getInstance();
    const Criteria criteria {
        .root = getRootKey(),
        .keys = getSelectedKeys(),
        .parentScales = getSelectedNames(ParameterType::ParentScaleSelected, table.getParentScales()),
        .styles = getSelectedNames(ParameterType::ScaleStyleSelected, table.getScaleStyles()),
    };

    ScaleList scales;
    std::ranges::copy_if(table.getAllScales(), std::back_inserter(scales),
                         [&](const ScalePtr& scale) { return criteria.accepts(*scale); });

    if (criteria.keepsAllTypes())
        moveMinorNextToMajor(scales);

    return scales;
}

void AllScalesFilters::timerCallback()
{
    // The flag is cleared before the work, so a change that arrives during the rebuild sets it
    // again and leads to another list.
    if (dirty.exchange(false))
    {
        filteredScales = computeFilteredScales();
        listeners.call([this](Listener& listener) { listener.filteredScalesChanged(filteredScales); });
    }

    sleepUnless([this] { return dirty.load(); });
}
} // namespace Orvanta::State
