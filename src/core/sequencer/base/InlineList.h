#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace Orvanta::Core::Sequencer
{

/** A list whose first N elements are held in place, and only those after them in a block of their own: for the
    few things that each of a song's tens of thousands of objects keeps, where a block each would cost an allocation
    per object. T is default-constructible and copyable; a slot that is not in use holds a default T. */
template <typename T, std::size_t N>
class InlineList final
{
public:
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

    T& operator[](std::size_t index) { return index < N ? inlined[index] : overflow[index - N]; }
    const T& operator[](std::size_t index) const { return index < N ? inlined[index] : overflow[index - N]; }

    void push_back(T element)
    {
        if (count < N)
            inlined[count] = std::move(element);
        else
            overflow.push_back(std::move(element));

        ++count;
    }

    /** Keeps the order of those that stay. */
    template <typename Predicate>
    void eraseIf(Predicate&& shouldErase)
    {
        std::size_t kept = 0;

        for (std::size_t index = 0; index < count; ++index)
            if (!shouldErase(std::as_const((*this)[index])))
            {
                if (kept != index)
                    (*this)[kept] = std::move((*this)[index]);

                ++kept;
            }

        for (auto index = kept; index < std::min(count, N); ++index)
            inlined[index] = T {};

        overflow.resize(kept > N ? kept - N : 0);
        count = kept;
    }

    /** The first index whose element's key is not below the key, for elements in ascending order of their keys. */
    template <typename Key, typename KeyOf>
    std::size_t lowerBound(const Key& key, KeyOf&& keyOf) const
    {
        std::size_t first = 0, length = count;

        while (length > 0)
        {
            const auto half = length / 2;

            if (keyOf((*this)[first + half]) < key)
            {
                first += half + 1;
                length -= half + 1;
            }
            else
                length = half;
        }

        return first;
    }

private:
    std::array<T, N> inlined {};
    std::vector<T> overflow;
    std::size_t count = 0;
};

} // namespace Orvanta::Core::Sequencer
