/*
 * Keeps the options of a colour row in tables and uses them to list, label, step through and store
 * a setting. The category table is expanded once into a flat list of offered options, which both
 * stepping and the lists by category read. An option's place in the Subcategory variant picks its
 * entry in optionKinds, and its enumerator number picks the label. Storing writes the kind's name
 * and that number under suffixed keys, and loading goes back through the same table.
 */
#include "state/colours/ColourSettings.h"

#include "core/parameters/StateIds.h"
#include "state/colours/ColourTables.h"

#include <map>
#include <span>

namespace Orvanta::State
{
namespace
{
using namespace ColourTables;
using Subcategory = ColourSettings::Subcategory;

constexpr auto noOptionLabel = "Colour";

// In this and the four tables below, a label stands at the number of its enumerator, so
// Extension::ninths, number 2, shows "EXT: 9ths". A new enumerator needs its label at the same
// position.
constexpr std::array extensionLabels {
    "EXT: Triads",
    "EXT: 7ths",
    "EXT: 9ths",
    "EXT: 11ths",
    "EXT: 13ths",
    "EXT: Suspended",
    "EXT: 6ths & 7ths",
    "EXT: Minor 7ths & 9ths",
    "EXT: Suspended 4ths, 7ths & 9ths",
};

constexpr std::array inversionLabels {
    "INV: 1st Inversion", "INV: 2nd Inversion",           "INV: Drop 2",          "INV: Drop 2 & 3",
    "INV: 7ths Inverted", "INV: Octaves & Inverted 3rds", "INV: Triads Inverted",
};

constexpr std::array variationLabels {
    "VAR: Tonic",    "VAR: SuperTonic", "VAR: Mediant",      "VAR: Subdominant",
    "VAR: Dominant", "VAR: Submediant", "VAR: Leading Tone",
};

constexpr std::array substitutionLabels {
    "SUB: Parallel", "SUB: Negative Harmony", "SUB: Dominant",   "SUB: Subdominant", "SUB: Dorian",
    "SUB: Phrygian", "SUB: Lydian",           "SUB: Mixolydian", "SUB: Locrian",
};

constexpr std::array voicingLabels {
    "VOI: Voicing 1", "VOI: Voicing 2",      "VOI: Voicing 3", "VOI: Voicing 4", "VOI: Voicing 5", "VOI: Voicing 6",
    "VOI: Voicing 7", "VOI: Octaves & 3rds", "VOI: Open 1",    "VOI: Open 2",    "VOI: Open 3",
};

struct OptionKind
{
    // Written to projects and compared on loading, so a changed name would make saved options read
    // as no option.
    const char* storedName;
    std::span<const char* const> labels;
    Subcategory (*makeOption)(int number);
};

// Turns a plain number into a typed option without a range check. The functions share one
// signature, so that a table entry can point to the one for its enum.
template <typename Option>
Subcategory makeOption(int number)
{
    return static_cast<Option>(number);
}

/** In the order of the alternatives of Subcategory. */
constexpr std::array optionKinds {
    OptionKind { "Extension", extensionLabels, makeOption<Extension> },
    OptionKind { "Inversion", inversionLabels, makeOption<Inversion> },
    OptionKind { "Variation", variationLabels, makeOption<Variation> },
    OptionKind { "Substitution", substitutionLabels, makeOption<Substitution> },
    OptionKind { "Voicing", voicingLabels, makeOption<Voicing> },
};

/** An option that is no longer offered, and what projects that hold it get. */
constexpr ColourSettings retiredColour { Category::Inversion, Inversion::triadsInverted };
constexpr ColourSettings retiredColourReplacement { Category::Voicing, Voicing::open3 };

/** Null for no option. */
const OptionKind* kindOf(const Subcategory& option)
{
    // std::monostate is the sixth alternative, index 5, just past the five entries of optionKinds,
    // and so yields null.
    return option.index() < optionKinds.size() ? &optionKinds[option.index()] : nullptr;
}

int numberOf(const Subcategory& option)
{
    return std::visit(
        []<typename Option>([[maybe_unused]] Option value)
        {
            // Only std::monostate takes the other branch. Its 0 is also the number of a first
            // option, so callers need kindOf to tell the two apart.
            if constexpr (std::is_enum_v<Option>)
                return static_cast<int>(value);
            else
                return 0;
        },
        option);
}

/** Every offered option of every category, in the order of stepping. */
const std::vector<ColourSettings>& getOfferedColours()
{
    static const auto offered = []
    {
        std::vector<ColourSettings> colours;

        // `last` is included. For Inversion it is octavesAndInvertedThirds, number 5, which gives
        // six options and leaves out triadsInverted, number 6.
        for (const auto& [category, last] : categories)
            for (auto number = 0; number <= numberOf(last); ++number)
                colours.push_back({ category, kindOf(last)->makeOption(number) });

        return colours;
    }();

    return offered;
}

ColourSettings step(const ColourSettings& from, int direction)
{
    const auto& offered = getOfferedColours();

    // The list holds 42 options. Stepping back from position 0 gives -1, which wraps to 41, and
    // stepping on from 41 gives 42, which wraps to 0.
    if (const auto found = std::ranges::find(offered, from); found != offered.end())
        return offered.begin()[juce::negativeAwareModulo(found - offered.begin() + direction, std::ssize(offered))];

    // The direction plays no part here. Category::None has no offered option, so a row without a
    // colour goes to the very first one, the triads.
    const auto firstOfCategory = std::ranges::find(offered, from.category, &ColourSettings::category);
    return firstOfCategory != offered.end() ? *firstOfCategory : offered.front();
}

struct StoredKeys
{
    explicit StoredKeys(int suffix)
        : category(StateIds::Colour::category + juce::String(suffix)),
          kind(StateIds::Colour::subcategoryType + juce::String(suffix)),
          number(StateIds::Colour::subcategory + juce::String(suffix))
    {
    }

    juce::Identifier category, kind, number;
};

Subcategory readOption(const juce::ValueTree& tree, const StoredKeys& keys)
{
    // A missing number or an unknown kind name ends as no option.
    if (tree.hasProperty(keys.number))
        for (const auto& kind : optionKinds)
            if (tree[keys.kind].toString() == kind.storedName)
                return kind.makeOption(tree[keys.number]);

    return std::monostate {};
}
} // namespace

const std::vector<Subcategory>& ColourSettings::getSubcategories(Category categoryToList)
{
    static const std::vector<Subcategory> none;
    // Built on the first call and kept, so the returned reference stays valid. Each list keeps the
    // stepping order.
    static const auto optionsByCategory = []
    {
        std::map<Category, std::vector<Subcategory>> options;

        for (const auto& colour : getOfferedColours())
            options[colour.category].push_back(colour.subcategory);

        return options;
    }();

    const auto found = optionsByCategory.find(categoryToList);
    return found != optionsByCategory.end() ? found->second : none;
}

int ColourSettings::indexOfSubcategory(const std::vector<Subcategory>& list, const Subcategory& option)
{
    // Variants are equal only if kind and value both match, so Extension::triads and
    // Voicing::voicing1 differ although both are number 0.
    const auto found = std::ranges::find(list, option);
    return found != list.end() ? static_cast<int>(found - list.begin()) : -1;
}

std::string ColourSettings::getLabel(const Subcategory& option)
{
    const auto* kind = kindOf(option);
    const auto index = static_cast<std::size_t>(numberOf(option));
    // The bounds check also catches a negative number, which becomes a huge index when cast to
    // size_t.
    return kind != nullptr && index < kind->labels.size() ? kind->labels[index] : noOptionLabel;
}

ColourSettings ColourSettings::next() const
{
    return step(*this, 1);
}

ColourSettings ColourSettings::previous() const
{
    return step(*this, -1);
}

juce::ValueTree ColourSettings::serialize(juce::ValueTree tree, int suffix) const
{
    const StoredKeys keys(suffix);
    tree.setProperty(keys.category, static_cast<int>(category), nullptr);

    // Without an option only the category is written, and readOption takes the absent number as no
    // option.
    if (const auto* kind = kindOf(subcategory))
    {
        tree.setProperty(keys.kind, kind->storedName, nullptr);
        tree.setProperty(keys.number, numberOf(subcategory), nullptr);
    }

    return tree;
}

void ColourSettings::deserialize(const juce::ValueTree& tree, int suffix)
{
    const StoredKeys keys(suffix);
    const int storedCategory = tree.getProperty(keys.category, static_cast<int>(Category::None));
    // Category and option are compared together with the retired colour, so triadsInverted under
    // another category is kept as it is.
    const ColourSettings stored { static_cast<Category>(storedCategory), readOption(tree, keys) };

    *this = stored == retiredColour ? retiredColourReplacement : stored;
}
} // namespace Orvanta::State
