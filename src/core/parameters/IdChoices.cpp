/*
 * Builds a list of choices without repeated ids and looks up positions in it. The constructor
 * fixes the list once, and getAll() is the one way in which indexOf() reads it.
 */
#include "core/parameters/IdChoices.h"

#include "core/parameters/ParamData.h"

#include <algorithm>
#include <set>

namespace Orvanta::Core::Parameters
{

IdChoices::IdChoices(std::vector<IdChoice> choicesInOrder)
{
    std::set<IdValue> seen;
    std::vector<IdChoice> distinct;

    // Ids 7, 3, 7 leave 7, 3, so positions count the kept choices, not those passed in.
    for (auto& choice : choicesInOrder)
        if (seen.insert(choice.id).second)
            distinct.push_back(std::move(choice));

    choices = std::make_shared<const std::vector<IdChoice>>(std::move(distinct));
}

IdChoices IdChoices::numbered(const juce::StringArray& texts)
{
    std::vector<IdChoice> options;

    for (int number = 0; number < texts.size(); ++number)
        options.push_back({ ParamData::intToId(number), texts[number] });

    return IdChoices(std::move(options));
}

std::span<const IdChoice> IdChoices::getAll() const
{
    // A default-constructed object has no list at all, which reads as an empty one.
    return choices != nullptr ? std::span(*choices) : std::span<const IdChoice>();
}

std::optional<int> IdChoices::indexOf(const IdValue& id) const
{
    const auto all = getAll();
    const auto found = std::ranges::find(all, id, &IdChoice::id);

    if (found == all.end())
        return std::nullopt;

    return static_cast<int>(found - all.begin());
}

} // namespace Orvanta::Core::Parameters
