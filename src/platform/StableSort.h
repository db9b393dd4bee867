#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace Orvanta::Platform
{
/** A stable sort, as std::ranges::stable_sort, that borrows its room from `scratch`: it allocates only when that has
    less capacity than there are items. Whatever `scratch` held is lost. */
template <typename T, typename Less = std::ranges::less, typename Projection = std::identity>
void stableSort(std::vector<T>& items, std::vector<T>& scratch, Less less = {}, Projection projection = {})
{
    const auto size = items.size();

    if (size < 2)
        return;

    const auto before = [&](const T& a, const T& b)
    { return std::invoke(less, std::invoke(projection, a), std::invoke(projection, b)); };

    scratch.resize(size);
    auto* source = &items;
    auto* target = &scratch;

    // Runs of one width are merged pairwise into the other vector; a merge takes from the first run on ties.
    for (std::size_t width = 1; width < size; width *= 2)
    {
        const auto at = [](std::vector<T>& vector, std::size_t index)
        { return vector.begin() + static_cast<std::ptrdiff_t>(index); };

        for (std::size_t start = 0; start < size; start += 2 * width)
        {
            const auto middle = std::min(start + width, size);
            const auto end = std::min(start + 2 * width, size);
            std::merge(std::make_move_iterator(at(*source, start)), std::make_move_iterator(at(*source, middle)),
                       std::make_move_iterator(at(*source, middle)), std::make_move_iterator(at(*source, end)),
                       at(*target, start), before);
        }

        std::swap(source, target);
    }

    if (source != &items)
        std::ranges::move(*source, items.begin());
}
} // namespace Orvanta::Platform
